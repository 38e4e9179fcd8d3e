// Input held while an answer is awaited: what is dropped, what is delivered later, and to whom.
#include <QtTest/qtestspontaneevent.h>
#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>

#include <functional>

#include "UiTestSupport.h"
#include "ui/InputHold.h"
#include "ui/SkinHost.h"
#include "ui/SkinPictureButton.h"

namespace velmora::testing {
namespace {

class InputHoldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(300, 200);
        edit = new QLineEdit(window.get());
        edit->setGeometry(10, 10, 200, 24);
        other = new QLineEdit(window.get());
        other->setGeometry(10, 40, 200, 24);
        button = new QPushButton(QStringLiteral("支付"), window.get());
        button->setGeometry(10, 70, 80, 24);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        skin = new SkinPictureButton(window.get(), QRect(100, 70, 80, 24), QStringLiteral("刷 新"),
                                     PictureButtonStyle());
        QObject::connect(skin, &SkinControl::clicked, [this] { ++skinClicks; });
        window->show();
        edit->setFocus();
    }

    void TearDown() override {
        window.reset();  // before the application goes
        UiTest::TearDown();
    }

    // Sends an event as the platform does (spontaneous), which is what a hold stops.
    static bool Spontaneous(QObject* receiver, QEvent* event) {
        QSpontaneKeyEvent::setSpontaneous(event);
        return QCoreApplication::instance()->notify(receiver, event);
    }

    // Typed as the platform types: at the window, whose focus takes each key.
    static void TypeAt(QWindow* at, const char* text) {
        for (; *text != '\0'; ++text) {
            QTest::keyClick(at, *text);
        }
    }

    std::unique_ptr<QWidget> window;
    QLineEdit* edit = nullptr;
    QLineEdit* other = nullptr;
    QPushButton* button = nullptr;
    SkinPictureButton* skin = nullptr;
    int clicks = 0;
    int skinClicks = 0;
};

TEST_F(InputHoldTest, HoldsNestAndEndWithTheirObjects) {
    EXPECT_FALSE(InputHold::IsHeld());
    {
        const InputHold outer;
        EXPECT_TRUE(InputHold::IsHeld());
        {
            const InputHold inner;
            EXPECT_TRUE(InputHold::IsHeld());
        }
        EXPECT_TRUE(InputHold::IsHeld());
    }
    EXPECT_FALSE(InputHold::IsHeld());
}

TEST_F(InputHoldTest, ClicksAndScreenReaderPressesAreDroppedForGood) {
    {
        const InputHold hold;
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseDClick(button, Qt::LeftButton);
        QTest::mouseClick(skin, Qt::LeftButton);
        skin->activate();
        QTest::qWait(20);
    }
    QTest::qWait(20);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(skinClicks, 0);
    // Afterwards clicks work again.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(skin, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(skinClicks, 1);
}

TEST_F(InputHoldTest, KeystrokesArriveAfterTheHoldInOrderWhereTheyWereTyped) {
    QTest::keyClicks(edit, QStringLiteral("138"));
    {
        const InputHold hold;
        QTest::keyClicks(edit, QStringLiteral("0013"));
        QTest::keyClicks(other, QStringLiteral("ab"));
        QTest::qWait(20);
        EXPECT_EQ(edit->text(), QStringLiteral("138"));
        EXPECT_TRUE(other->text().isEmpty());
        EXPECT_EQ(InputHold::KeptKeystrokes(), 12);  // a press and a release each
    }
    // A keystroke typed after the hold but before delivery queues behind the kept ones.
    QTest::keyClicks(edit, QStringLiteral("8"));
    EXPECT_EQ(edit->text(), QStringLiteral("138"));
    QTest::qWait(20);
    EXPECT_EQ(edit->text(), QStringLiteral("13800138"));
    EXPECT_EQ(other->text(), QStringLiteral("ab"));
    EXPECT_EQ(InputHold::KeptKeystrokes(), 0);
}

TEST_F(InputHoldTest, KeystrokesForAWidgetThatWentAwayAreDropped) {
    struct Case {
        const char* name;
        std::function<void(QLineEdit*)> meanwhile;
    };
    const Case cases[] = {
        {"hidden", [](QLineEdit* box) { box->hide(); }},
        {"disabled", [](QLineEdit* box) { box->setEnabled(false); }},
        {"deleted", [](QLineEdit* box) { delete box; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* box = new QLineEdit(window.get());
        box->show();
        QPointer<QLineEdit> alive(box);
        {
            const InputHold hold;
            QTest::keyClicks(box, QStringLiteral("12"));
            c.meanwhile(box);
        }
        QTest::qWait(20);
        if (alive) {
            EXPECT_TRUE(alive->text().isEmpty());
            delete alive;
        }
        EXPECT_EQ(InputHold::KeptKeystrokes(), 0);
    }
}

TEST_F(InputHoldTest, KeystrokesWaitForALaterHoldToEnd) {
    {
        const InputHold first;
        QTest::keyClicks(edit, QStringLiteral("1"));
    }
    {
        // A second exchange starts before the kept keystroke could be delivered.
        const InputHold second;
        QTest::qWait(20);
        EXPECT_TRUE(edit->text().isEmpty());
    }
    QTest::qWait(20);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
}

TEST_F(InputHoldTest, OnlyTheProgramWindowClosesDuringAHold) {
    QWidget second;
    second.show();
    InputHold::SetProgramWindow(window.get());
    {
        const InputHold hold;
        // The window manager's close button reaches the window first.
        QCloseEvent refused;
        Spontaneous(second.windowHandle(), &refused);
        EXPECT_TRUE(second.isVisible());
        QCloseEvent ending;
        Spontaneous(window->windowHandle(), &ending);
        EXPECT_FALSE(window->isVisible());
    }
    InputHold::SetProgramWindow(nullptr);
    second.close();
    EXPECT_FALSE(second.isVisible());
}

// A shortcut goes to a shortcut object or an action, neither a window nor a widget: during a
// hold it must start nothing all the same, and work again afterwards.
TEST_F(InputHoldTest, ShortcutsStartNothingDuringAHold) {
    int switched = 0;
    int printed = 0;
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_1), window.get());
    QObject::connect(shortcut, &QShortcut::activated, [&switched] { ++switched; });
    auto* print = new QAction(window.get());
    print->setShortcut(QKeySequence::Print);
    window->addAction(print);
    QObject::connect(print, &QAction::triggered, [&printed] { ++printed; });
    window->activateWindow();

    const struct {
        const char* name;
        std::function<void()> press;
    } cases[] = {
        {"at the window",
         [this] { QTest::keyClick(window->windowHandle(), Qt::Key_1, Qt::ControlModifier); }},
        {"at the focus", [this] { QTest::keyClick(edit, Qt::Key_1, Qt::ControlModifier); }},
        {"an action's", [this] { QTest::keyClick(edit, Qt::Key_P, Qt::ControlModifier); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            const InputHold hold;
            c.press();
            QTest::qWait(20);
        }
        QTest::qWait(20);
        EXPECT_EQ(switched, 0);
        EXPECT_EQ(printed, 0);
        EXPECT_TRUE(edit->text().isEmpty());
    }
    QTest::keyClick(edit, Qt::Key_1, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(printed, 1);
}

// Kept keystrokes go where the focus is when they are delivered: a Tab typed ahead moves what
// follows it to the next box, as it would have without the wait.
TEST_F(InputHoldTest, TypingAheadAcrossATabFillsEachBox) {
    QWindow* platform = window->windowHandle();
    {
        const InputHold hold;
        TypeAt(platform, "12");
        QTest::keyClick(platform, Qt::Key_Tab);
        TypeAt(platform, "34");
        QTest::qWait(20);
        EXPECT_TRUE(edit->text().isEmpty());
    }
    QTest::qWait(20);
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_EQ(other->text(), QStringLiteral("34"));
    EXPECT_EQ(window->focusWidget(), other);
}

// An input method's text comes as the program's own event, not the platform's: it is kept in
// line with the keystrokes typed before it.
TEST_F(InputHoldTest, AnInputMethodsTextKeepsItsPlaceAmongTheKeystrokes) {
    {
        const InputHold hold;
        TypeAt(window->windowHandle(), "3");
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("张"));
        QCoreApplication::sendEvent(edit, &commit);
        QTest::qWait(20);
        EXPECT_TRUE(edit->text().isEmpty());
    }
    QTest::qWait(20);
    EXPECT_EQ(edit->text(), QStringLiteral("3张"));
}

// The program may end a dialog during a hold (an answer, a timer): that close goes through,
// while the user's close of the same dialog waits.
TEST_F(InputHoldTest, ADialogTheProgramEndsClosesDuringAHold) {
    const struct {
        const char* name;
        std::function<void(QDialog&)> end;
        int result;
    } cases[] = {
        {"accept", [](QDialog& d) { d.accept(); }, QDialog::Accepted},
        {"reject", [](QDialog& d) { d.reject(); }, QDialog::Rejected},
        {"done", [](QDialog& d) { d.done(7); }, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog dialog(window.get());
        int finished = -1;
        QObject::connect(&dialog, &QDialog::finished, [&finished](int r) { finished = r; });
        dialog.show();
        {
            const InputHold hold;
            QCloseEvent user;
            Spontaneous(dialog.windowHandle(), &user);
            EXPECT_TRUE(dialog.isVisible());
            c.end(dialog);
            EXPECT_FALSE(dialog.isVisible());
        }
        EXPECT_EQ(finished, c.result);
        EXPECT_EQ(dialog.result(), c.result);
    }
    // A dialog run modally and hidden without being ended reads as rejected, as always.
    QDialog hidden(window.get());
    QTimer::singleShot(20, &hidden, [&hidden] { hidden.hide(); });
    EXPECT_EQ(hidden.exec(), QDialog::Rejected);
}

TEST_F(InputHoldTest, TheBusyCursorShowsAfterAMomentAndGoesWithTheHold) {
    {
        const InputHold hold;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        QTest::qWait(InputHold::BusyCursorDelayMs + 100);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        const InputHold quick;  // a fast exchange shows no busy cursor at all
    }
    QTest::qWait(InputHold::BusyCursorDelayMs + 100);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace velmora::testing
