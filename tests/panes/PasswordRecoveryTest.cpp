/*
 * Tests the password recovery window, which opens as a frameless, non-modal window parented to the
 * main window and fetches its verification picture. The picture is fetched on a worker when the
 * window opens and after each failed attempt, and on the user-interface thread when the picture is
 * clicked. SharedTransport wraps the scripted transport in one mutex and can hold worker picture
 * fetches, so tests can close the window, start a newer fetch or destroy the main window while a
 * worker is still inside the transport. The fixture routes the window through its own context,
 * which uses that transport and shares the account, prompter, clock and panes with the main one.
 */
#include <QBuffer>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "ClientFixture.h"
#include "account/CaptchaFetcher.h"
#include "account/PasswordRecoveryPane.h"
#include "protocol/Message.h"
#include "ui/HintEdit.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinPictureButton.h"

namespace velmora::testing {
namespace {

// Encodes a 114-by-49 image of one colour as PNG bytes, the same size as the picture control, for
// answerBytes.
std::string Png(const QColor& colour) {
    QImage image(114, 49, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The scripted transport made safe for the picture workers: every exchange is taken under a
// lock, and the workers' picture fetches can be held back until the test lets them go (a held
// fetch ends early, with nothing, once its cancel flag is set, as the real transport does).
class SharedTransport final : public Transport {
public:
    // The lock is held for the whole exchange, including the scripted call, so workers and the
    // test never touch the script at once. A picture fetch records its thread and wakes
    // WaitForPictures before it may wait.
    std::string HttpTransport(const HttpRequest& request, ExchangeNotes* notes,
                              const CancelFlag* cancel) override {
        std::unique_lock lock(mutex_);
        if (ScriptedTransport::ScriptName(request.url) == "zhyzm.php") {
            const bool onUiThread = QThread::currentThread() == qApp->thread();
            ++picturesStarted_;
            onUiThread_.push_back(onUiThread);
            changed_.notify_all();
            // Only worker fetches are held; a fetch on the user-interface thread passes straight
            // through. The wait is in 5 ms slices because setting the cancel flag does not notify
            // the condition variable, so the flag is polled. wait_for releases the mutex while
            // waiting, which lets Release and the counters run.
            while (held_ && !onUiThread && !(cancel != nullptr && cancel->load())) {
                changed_.wait_for(lock, std::chrono::milliseconds(5));
            }
            // A cancelled fetch returns empty before reaching the script, so it consumes no
            // scripted answer and leaves that answer for the next fetch.
            if (cancel != nullptr && cancel->load()) {
                ++picturesCancelled_;
                return {};
            }
        }
        return scripted.HttpTransport(request, notes, cancel);
    }
    std::string FetchUrl(const std::string& url, const CancelFlag* cancel) override {
        std::lock_guard lock(mutex_);
        return scripted.FetchUrl(url, cancel);
    }

    void Hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    // Waits until `count` picture fetches have reached the transport.
    bool WaitForPictures(int count) {
        std::unique_lock lock(mutex_);
        // The ten-second limit makes a stalled worker fail the ASSERT instead of hanging the test.
        return changed_.wait_for(lock, std::chrono::seconds(10),
                                 [&] { return picturesStarted_ >= count; });
    }
    int picturesStarted() {
        std::lock_guard lock(mutex_);
        return picturesStarted_;
    }
    int picturesCancelled() {
        std::lock_guard lock(mutex_);
        return picturesCancelled_;
    }
    std::vector<bool> onUiThread() {
        std::lock_guard lock(mutex_);
        return onUiThread_;
    }
    std::vector<ScriptedTransport::Exchange> exchangesWith(const std::string& script) {
        std::lock_guard lock(mutex_);
        return scripted.exchangesWith(script);
    }

    ScriptedTransport scripted;  // script its answers before any worker runs

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    int picturesStarted_ = 0;
    int picturesCancelled_ = 0;
    std::vector<bool> onUiThread_;
};

class PasswordRecoveryTest : public ClientFixture {
protected:
    // own is built in the initializer list with the shared transport; its panes are filled in
    // SetUp, since they exist only after BuildWindows.
    PasswordRecoveryTest() : own{account, context.endpoints, shared, prompter, clock, {}} {}

    void SetUp() override {
        BuildWindows();
        own.panes = context.panes;
    }
    // The main window, with the fetcher that joins the workers, goes before the transport.
    void TearDown() override { window.reset(); }

    // Opens a window and waits for its first picture.
    PasswordRecoveryPane* OpenLoaded() {
        // Making the window active lets the focus checks work. The wait covers the opening fetch;
        // a timeout is recorded but still returns the window.
        PasswordRecoveryPane* recovery = PasswordRecoveryPane::Open(own);
        QApplication::setActiveWindow(recovery);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !recovery->fetchRunning(); }));
        return recovery;
    }

    void Fill(PasswordRecoveryPane* recovery, const QString& name, const QString& mobile,
              const QString& code) {
        recovery->userNameBox()->setValue(name);
        recovery->mobileBox()->setValue(mobile);
        recovery->codeBox()->setValue(code);
    }

    void Click(QWidget* control) {
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }

    // Counts the live workers of the fetcher attached to the main window.
    std::size_t RunningWorkers() { return CaptchaFetcher::For(window.get()).running(); }

    // shared is declared before own, so the transport exists before the context that refers to it
    // is constructed.
    SharedTransport shared;
    ClientContext own;
};

TEST_F(PasswordRecoveryTest, IsASmallWindowOwnedByTheMainWindow) {
    PasswordRecoveryPane* recovery = OpenLoaded();
    // With no box focused, every box shows its hint in grey; focusing the user name box below
    // turns its text black.
    recovery->setFocus();  // no box has the focus
    EXPECT_TRUE(recovery->isWindow());
    EXPECT_EQ(recovery->parentWidget(), window.get());
    EXPECT_FALSE(recovery->isModal());
    EXPECT_TRUE(recovery->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(recovery->size(), QSize(304, 348));

    const struct {
        HintEdit* box;
        QRect geometry;
        const char* hint;
    } boxes[] = {
        {recovery->userNameBox(), {20, 115, 270, 50}, "用户名"},
        {recovery->mobileBox(), {20, 167, 270, 50}, "手机号"},
        {recovery->codeBox(), {20, 220, 163, 50}, "验证码"},
    };
    for (const auto& b : boxes) {
        EXPECT_EQ(b.box->geometry(), b.geometry) << b.hint;
        // While a box holds no value, text() returns its hint.
        EXPECT_EQ(b.box->text(), QString::fromUtf8(b.hint));
        EXPECT_EQ(b.box->palette().color(QPalette::Text), QColor(192, 192, 192));
    }
    recovery->userNameBox()->setFocus();
    EXPECT_EQ(recovery->userNameBox()->palette().color(QPalette::Text), QColor(Qt::black));

    EXPECT_EQ(recovery->picture()->geometry(), QRect(182, 221, 114, 49));
    EXPECT_EQ(recovery->titleLabel()->geometry(), QRect(110, 25, 304, 32));
    EXPECT_EQ(recovery->titleLabel()->text(), QStringLiteral("找回密码"));
    EXPECT_EQ(recovery->titleLabel()->textColour(), QColor(96, 96, 96));
    EXPECT_EQ(recovery->titleLabel()->style().pixelSize, 16);
    EXPECT_EQ(recovery->noteLabel()->geometry().topLeft(), QPoint(21, 55));
    EXPECT_EQ(recovery->noteLabel()->text(),
              QStringLiteral("双密码将以短信形式发送至您的注册手机号中"));
    EXPECT_EQ(recovery->noteLabel()->style().pixelSize, 13);
    EXPECT_EQ(recovery->recoverButton()->geometry(), QRect(95, 290, 110, 34));
    EXPECT_EQ(recovery->recoverButton()->text(), QStringLiteral("立即找回"));
    EXPECT_EQ(recovery->recoverButton()->textColour(), QColor(Qt::white));
    EXPECT_EQ(recovery->closeButton()->geometry(), QRect(272, 16, 19, 18));
}

// One fetch, on a worker, as a GET with an empty body; the worker count must then drain to zero.
TEST_F(PasswordRecoveryTest, ThePictureIsFetchedOffTheUiThreadAtCreation) {
    shared.scripted.answerBytes("zhyzm.php", Png(Qt::darkGreen));
    PasswordRecoveryPane* recovery = OpenLoaded();
    EXPECT_FALSE(recovery->picture()->pixmap().isNull());
    EXPECT_EQ(shared.onUiThread(), std::vector<bool>{false});
    const auto fetches = shared.exchangesWith("zhyzm.php");
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0].url, "http://127.0.0.1:9523/zhyzm.php");
    EXPECT_EQ(fetches[0].method, "GET");
    EXPECT_TRUE(fetches[0].body.empty());
    QTRY_COMPARE(RunningWorkers(), 0u);
}

// The empty first answer leaves the picture null. The click fetches on the user-interface thread,
// so the second picture is in place as soon as Click returns, giving {false, true}.
TEST_F(PasswordRecoveryTest, AFailedFetchLeavesThePictureEmptyAndAClickTriesAgain) {
    shared.scripted.answer("zhyzm.php", "");
    shared.scripted.answerBytes("zhyzm.php", Png(Qt::blue));
    PasswordRecoveryPane* recovery = OpenLoaded();
    EXPECT_TRUE(recovery->picture()->pixmap().isNull());

    Click(recovery->picture());  // on the user-interface thread, the window waits
    EXPECT_FALSE(recovery->picture()->pixmap().isNull());
    EXPECT_EQ(shared.onUiThread(), (std::vector<bool>{false, true}));
}

// Each case fails one check and moves the focus to the offending box. An empty box, or a mobile
// value equal to its own hint, fails silently. Ten digits fail the mobile check while eleven pass,
// and five or seven characters fail the code check while six pass. Focus is moved to the window
// before each click, so any box focus must come from the check.
TEST_F(PasswordRecoveryTest, EmptyBoxesAndWrongLengthsAreRefusedBeforeSending) {
    PasswordRecoveryPane* recovery = OpenLoaded();
    const struct {
        const char* name;
        const char* mobile;
        const char* code;
        const char* message;  // in a system box titled "错误"; empty: none
        // A pointer to the getter of the box that must end up focused, called through ->*.
        HintEdit* (PasswordRecoveryPane::*focused)() const;
    } cases[] = {
        {"", "13800000000", "ABCDEF", "", &PasswordRecoveryPane::userNameBox},
        {"zhuanye01", "手机号", "ABCDEF", "", &PasswordRecoveryPane::mobileBox},
        {"zhuanye01", "13800000000", "", "", &PasswordRecoveryPane::codeBox},
        {"zhuanye01", "1380000000", "ABCDEF", "请输入正确的手机号",
         &PasswordRecoveryPane::mobileBox},
        {"zhuanye01", "13800000000", "ABCDE", "请输入正确的验证码", &PasswordRecoveryPane::codeBox},
        {"zhuanye01", "13800000000", "ABCDEFG", "请输入正确的验证码",
         &PasswordRecoveryPane::codeBox},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.mobile + " / " + c.code);
        prompter.messages.clear();
        recovery->setFocus();
        Fill(recovery, QString::fromUtf8(c.name), QString::fromUtf8(c.mobile),
             QString::fromUtf8(c.code));
        Click(recovery->recoverButton());
        if (*c.message == '\0') {
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_FALSE(prompter.messages[0].skinned);
            EXPECT_EQ(prompter.messages[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(prompter.messages[0].title, QStringLiteral("错误"));
            EXPECT_EQ(prompter.messages[0].systemIcon, SystemIcon::None);
        }
        EXPECT_TRUE((recovery->*c.focused)()->hasFocus());
    }
    EXPECT_TRUE(shared.exchangesWith("zhmm.php").empty());
}

TEST_F(PasswordRecoveryTest, SendsNameMobileAndCodeSigned) {
    shared.scripted.answer("zhmm.php", "失败");
    PasswordRecoveryPane* recovery = OpenLoaded();
    Fill(recovery, QStringLiteral("zhuanye01"), QStringLiteral("13800000000"),
         QStringLiteral("ab12CD"));
    Click(recovery->recoverButton());
    const auto sent = shared.exchangesWith("zhmm.php");
    ASSERT_EQ(sent.size(), 1u);
    // Sent as POST, with the same signed field layout as the password change requests.
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].fields,
              (std::vector<std::string>{"zb_", "zhuanye01", "13800000000", "ab12CD",
                                        SignRequest("zb_#<>#zhuanye01#<>#13800000000#<>#ab12CD")}));
}

// Every answer except the last shows its message (or none, for an empty answer), empties the code
// box and starts a fresh picture on a worker. The counter starts at 1 for the opening fetch, so
// after the five failures it reads 6, matching the six worker entries checked at the end. The last
// answer shows nothing, keeps the code and fetches no picture.
TEST_F(PasswordRecoveryTest, EveryFailedAttemptShowsAFreshPicture) {
    const struct {
        const char* answer;
        const char* message;  // system box titled "找回失败", error icon; empty: none
        bool failed;          // a new picture, the code box emptied
    } cases[] = {
        {"", "", true},
        {"失败", "用户名或注册手机号不正确,请正确填写", true},
        {"验证码不正确", "验证码不正确,请确认后重新提交", true},
        {"一个小时内只能找回一次", "为了您的账户安全,密码找回功能每小时仅能使用一次,请稍后再试",
         true},
        {"发送不成功", "未知原因导致密码找回短信发送失败,请稍后再试,或联系管理员", true},
        {"请求格式错误", "", false},
    };
    for (const auto& c : cases) {
        shared.scripted.answer("zhmm.php", c.answer);
    }
    PasswordRecoveryPane* recovery = OpenLoaded();
    int pictures = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        prompter.messages.clear();
        Fill(recovery, QStringLiteral("zhuanye01"), QStringLiteral("13800000000"),
             QStringLiteral("ABCDEF"));
        Click(recovery->recoverButton());
        // Waiting for the reload to finish makes picturesStarted final for this case.
        QTRY_VERIFY(!recovery->fetchRunning());
        pictures += c.failed ? 1 : 0;
        EXPECT_EQ(shared.picturesStarted(), pictures);
        if (*c.message == '\0') {
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_FALSE(prompter.messages[0].skinned);
            EXPECT_EQ(prompter.messages[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(prompter.messages[0].title, QStringLiteral("找回失败"));
            EXPECT_EQ(prompter.messages[0].systemIcon, SystemIcon::Error);
        }
        EXPECT_EQ(recovery->codeBox()->value().isEmpty(), c.failed);
        EXPECT_TRUE(recovery->recoverButton()->isEnabled());
        EXPECT_TRUE(recovery->isVisible());
    }
    EXPECT_EQ(shared.onUiThread(), std::vector<bool>(6, false));  // every reload on a worker
}

TEST_F(PasswordRecoveryTest, ASuccessTellsTheUserAndClosesTheWindow) {
    shared.scripted.answer("zhmm.php", "成功");
    // QPointer turns null once the window is deleted, so the check below can wait for the close
    // without a dangling pointer.
    QPointer<PasswordRecoveryPane> recovery = OpenLoaded();
    Fill(recovery, QStringLiteral("zhuanye01"), QStringLiteral("13800000000"),
         QStringLiteral("ABCDEF"));
    Click(recovery->recoverButton());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("双密码短信已发送至您的手机,为了您的账户安全,"
                             "请在阅读并牢记短信内容后,删除该短信"));
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("找回成功"));
    EXPECT_EQ(prompter.messages[0].systemIcon, SystemIcon::Information);
    EXPECT_EQ(shared.picturesStarted(), 1);  // no new picture
    // The window's deletion is processed by the event loop, so the check polls rather than tests
    // once.
    QTRY_VERIFY(recovery.isNull());
}

TEST_F(PasswordRecoveryTest, AFieldHoldingTheSeparatorIsRefusedAndTheButtonComesBack) {
    PasswordRecoveryPane* recovery = OpenLoaded();
    Fill(recovery, QStringLiteral("a#<>#b"), QStringLiteral("13800000000"),
         QStringLiteral("ABCDEF"));
    Click(recovery->recoverButton());
    // A user name holding the separator is refused before any request is sent, and the button is
    // enabled again.
    EXPECT_TRUE(shared.exchangesWith("zhmm.php").empty());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, FieldNotCarriedMessage);
    EXPECT_TRUE(recovery->recoverButton()->isEnabled());
}

TEST_F(PasswordRecoveryTest, ClosingWhileThePictureLoadsNeverTouchesTheWindow) {
    // Holding makes the opening worker sit in the transport, so the close happens mid-fetch.
    shared.Hold();
    QPointer<PasswordRecoveryPane> recovery = PasswordRecoveryPane::Open(own);
    // Close only after the worker is in the transport, or the fetch could finish before the close
    // and the test would prove nothing.
    ASSERT_TRUE(shared.WaitForPictures(1));
    Click(recovery->closeButton());
    QTRY_VERIFY(recovery.isNull());
    // The held worker sees its cancel flag and ends on its own; nothing waits for it.
    QTRY_COMPARE(RunningWorkers(), 0u);
    EXPECT_EQ(shared.picturesCancelled(), 1);
    // Unholds the transport so nothing later waits on it.
    shared.Release();
}

TEST_F(PasswordRecoveryTest, AFetchOverTakenByANewerOneIsDropped) {
    shared.scripted.answerBytes("zhyzm.php", Png(Qt::darkGreen));
    // The held opening worker has not consumed the green answer, so the click's fetch on the
    // user-interface thread, which is never held, gets it. That is why the picture is set while
    // the older fetch counts as cancelled.
    shared.Hold();
    PasswordRecoveryPane* recovery = PasswordRecoveryPane::Open(own);
    ASSERT_TRUE(shared.WaitForPictures(1));
    Click(recovery->picture());  // the newer picture, on the user-interface thread
    QTRY_COMPARE(RunningWorkers(), 0u);
    EXPECT_EQ(shared.picturesCancelled(), 1);
    EXPECT_FALSE(recovery->fetchRunning());
    EXPECT_FALSE(recovery->picture()->pixmap().isNull());
}

TEST_F(PasswordRecoveryTest, TheMainWindowGoingAwayEndsHeldFetches) {
    shared.Hold();
    PasswordRecoveryPane::Open(own);
    // Two windows leave two workers held in the transport at once.
    PasswordRecoveryPane::Open(own);  // each link click opens a window of its own
    ASSERT_TRUE(shared.WaitForPictures(2));
    // The transport stays held, so only the cancel flags let the two workers leave; since reset
    // joins them, both counts are final without waiting.
    window.reset();  // cancels and joins: returns once both workers have ended
    EXPECT_EQ(shared.picturesCancelled(), 2);
}

}  // namespace
}  // namespace velmora::testing
