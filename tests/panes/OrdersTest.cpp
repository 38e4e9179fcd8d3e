// The account's recharge orders: the question before a repeat, the lookup after a lost answer,
// and the following of each order until the service has finished with it.

#include <algorithm>

#include <QFile>
#include <QMenu>
#include <QTest>

#include "ClientFixture.h"
#include "account/LoginPane.h"
#include "app/OrderTray.h"
#include "centre/PersonalCentrePane.h"
#include "payment/PaymentPasswordDialog.h"
#include "protocol/Gbk.h"
#include "recharge/DataRechargePage.h"
#include "recharge/FaceValueTile.h"
#include "recharge/FixedLinePage.h"
#include "recharge/FuelCardPage.h"
#include "recharge/OrderFollowUp.h"
#include "recharge/OrderTracker.h"
#include "recharge/PhoneRechargePage.h"
#include "recharge/RechargePane.h"
#include "recharge/TencentRechargePage.h"
#include "records/AccountRecordsPane.h"
#include "records/OrderRowActions.h"
#include "shell/Session.h"
#include "ui/HintEdit.h"
#include "ui/InputHold.h"
#include "ui/SkinCheckBox.h"
#include "ui/SkinComboBox.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPictureButton.h"

namespace velmora::testing {
namespace {

// This is the prefix of the number-lookup address. SetUp appends each phone number to it and
// scripts that number's answer as GBK bytes.
const std::string kLookup = "http://127.0.0.1:9580/mobinfo.do?mobilenum=";
// This is the order number the scripted listings give to the order under test. Tests expect a
// tracked order to carry it once its record has been matched.
const std::string kNumber = "2026121312000001";

// A recharge record line as "chaxun.php" lists it.
std::string RecordLine(const std::string& number, const std::string& target,
                       const std::string& faceValue, const std::string& status,
                       const std::string& submitted) {
    // The kind word is fixed to "手机充值", the amount paid to 98.5 and the feedback time to the zero
    // time. Fields four to six stay empty, as in OrderTrayTest's RecordLine.
    return number + "#<>#手机充值#<>#" + target + "#<>##<>##<>##<>#" + faceValue + "#<>#98.5#<>#" +
           status + "#<>#" + submitted + "#<>#0000-00-00 00:00:00";
}
std::string Listing(const std::string& line) {
    // The header "缴费充值记录" is the same record kind the lookups send. Records sit one per
    // CRLF-separated line, and callers may pass several records already joined with CRLF.
    return "缴费充值记录\r\n" + line + "\r\n查找完成";
}

// The notifier keeps each notice the tracker gives, in order, so a test can read how many came and
// what each said.
class RecordingNotifier final : public OrderNotifier {
public:
    struct Note {
        QString summary;
        QString body;
        QString orderNumber;  // the order a notice offers, when it is about one
    };
    void Notify(const QString& summary, const QString& body, const QString& orderNumber) override {
        // Each call appends one Note; nothing is shown on screen.
        notes->push_back({summary, body, orderNumber});
    }
    // The vector is shared because the notifier itself is moved into the tracker in SetUp. The
    // fixture keeps a second pointer to the same vector and reads the notes through it.
    std::shared_ptr<std::vector<Note>> notes = std::make_shared<std::vector<Note>>();
};

class OrdersTest : public ClientFixture {
protected:
    // The plain tests pass false to ClientFixture. OrdersWaitingTest passes true through the
    // explicit constructor below.
    OrdersTest() : ClientFixture(false) {}
    explicit OrdersTest(bool waitLikeTheProgram) : ClientFixture(waitLikeTheProgram) {}

    void SetUp() override {
        BuildWindows();
        // Both numbers the tests use get a lookup answer, encoded to GBK before it is handed to
        // the transport.
        transport.fetchAnswer(kLookup + "13800138000", Utf8ToGbk("13800138000|北京|移动"));
        transport.fetchAnswer(kLookup + "18912345678", Utf8ToGbk("18912345678|广东 广州|电信"));
        auto notifier = std::make_unique<RecordingNotifier>();
        // The vector pointer is copied before the notifier is moved, because after std::move the
        // unique_ptr is empty.
        notes = notifier->notes;
        tracker().setNotifier(std::move(notifier));
        // The service's clock is the test's, unless a test moves it.
        transport.serviceTime = [this] { return clock.now.toSecsSinceEpoch() + serviceAhead; };
    }

    void TearDown() override {
        // A payment dialog left open by a test is deleted here, so it does not outlive the
        // fixture.
        if (PaymentPasswordDialog* dialog = PaymentPasswordDialog::Current()) {
            delete dialog;
        }
    }

    void LogIn() {
        FillAccount(SampleLoginFields());
        // Credit is set to 318.75 before the state is applied. Tests that expect no refresh check
        // that it is still 318.75 afterwards.
        account.AvailableCredit = 318.75_yuan;
        ApplyAccountState(context);
        SetPaneSessionState(context, false);
        panes().login->hide();
        // LogIn ends on the recharge pane, whose phone page and pay button the tests use.
        SelectNavigation(context, NavPane::Recharge);
    }

    OrderTracker& tracker() { return *panes().orders; }
    PhoneRechargePage& phone() { return *panes().recharge->phonePage(); }

    // The phone page priced for 100 to `number`, as the user leaves it before paying.
    void PricedPhonePage(const QString& number = QStringLiteral("13800138000")) {
        // The price answer is scripted before the number is set, and PhonePriceReady is checked
        // right after. So setting the number is what asks chaxunjinhuojia.php. The answer's 98.5
        // matches the price Order gives.
        transport.setAnswer("chaxunjinhuojia.php", "成功#<>#98.5");
        phone().numberBox()->setValue(number);
        ASSERT_TRUE(phone().PhonePriceReady());
    }

    PendingOrder Order(const QString& target, const QString& faceValue) {
        PendingOrder order;
        order.kind = OrderKind::Phone;
        order.target = target;
        order.faceValue = faceValue;
        // 98.5 is the price PricedPhonePage's answer gives. An order built here therefore matches
        // one paid from the page in target, face value and price.
        order.price = 98.5_yuan;
        return order;
    }

    PaymentPasswordDialog* PayWithPassword() {
        // A dialog closed by an earlier payment is gone before the next click.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The click may end in the repeat question instead of the dialog; the prompter's scripted
        // answer decides which.
        QTest::mouseClick(phone().payButton(), Qt::LeftButton);
        // The dialog is null when none opened, as when the repeat question is answered No. The
        // password is filled and paid only when a dialog did open.
        PaymentPasswordDialog* dialog = PaymentPasswordDialog::Current();
        if (dialog != nullptr) {
            // This is the payment password that the persistence test checks never reaches the
            // order file.
            dialog->passwordBox()->setValue(QStringLiteral("pay123456"));
            QTest::mouseClick(dialog->payButton(), Qt::LeftButton);
        }
        // The dialog may already be closed and queued for deletion when it is returned. Callers
        // that keep it therefore hold it in a QPointer.
        return dialog;
    }

    void TickAt(const QDateTime& at) {
        clock.now = at;
        // Tick may start a poll that finishes later. Waiting up to five seconds lets the poll end
        // before the caller checks counts or stages.
        tracker().Tick();
        QTRY_VERIFY_WITH_TIMEOUT(!tracker().pollRunning(), 5000);
    }

    TrackedOrder OnlyOrder() {
        // OnlyOrder expects exactly one order. On an empty book it returns a default TrackedOrder
        // instead of indexing past the end, so the test reports a failure rather than crashing.
        EXPECT_EQ(tracker().book().orders().size(), 1u);
        return tracker().book().orders().empty() ? TrackedOrder() : tracker().book().orders()[0];
    }

    // The client's local day as the service writes it ("2026-12-13 00:00:00").
    static std::string DayStart(const QDate& day) {
        // For 2026-12-13 this gives "2026-12-13 00:00:00", and DayEnd gives "2026-12-13 23:59:59".
        // This is the format of the day bounds the lookups send.
        return day.toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " 00:00:00";
    }
    static std::string DayEnd(const QDate& day) {
        return day.toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " 23:59:59";
    }

    std::shared_ptr<std::vector<RecordingNotifier::Note>> notes;
    // transport.serviceTime adds this value to the client's clock. A case with the client 180 s
    // fast sets it to -180, so the service reports three minutes earlier than the client's clock.
    qint64 serviceAhead = 0;  // seconds the service's clock is ahead of the client's
};

// The question comes up for the same number and face value paid up to ten minutes ago, inclusive.
// At eleven minutes, or with another number or face value, the password dialog opens with no
// question.
TEST_F(OrdersTest, ARepeatWithinTenMinutesIsQuestionedFirst) {
    const QDateTime now = clock.now;
    const struct {
        const char* name;
        const char* earlierTarget;
        const char* earlierValue;
        int minutesAgo;
        bool asked;
    } cases[] = {
        {"same number and value 10 minutes ago", "13800138000", "100", 10, true},
        {"same number and value just now", "13800138000", "100", 0, true},
        {"11 minutes ago", "13800138000", "100", 11, false},
        {"another face value", "13800138000", "50", 1, false},
        {"another number", "18912345678", "100", 1, false},
    };
    LogIn();
    PricedPhonePage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty book, so only its own earlier order can count as a
        // repeat.
        tracker().book().orders().clear();
        // The earlier order goes in 60 × minutesAgo seconds before now. Eleven minutes is 660 s,
        // just beyond the window that ten minutes (600 s) still falls in.
        tracker().Placed(
            Order(QString::fromUtf8(c.earlierTarget), QString::fromUtf8(c.earlierValue)),
            now.addSecs(-60 * c.minutesAgo));
        prompter.messages.clear();
        // No answers the question where one is asked. Where no question is asked, the scripted
        // answer goes unused.
        prompter.skinResults = {MessageResult::No};
        QTest::mouseClick(phone().payButton(), Qt::LeftButton);
        if (!c.asked) {
            EXPECT_TRUE(prompter.messages.empty());
            // No question means the password dialog opened straight away.
            EXPECT_NE(PaymentPasswordDialog::Current(), nullptr);
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            const auto& question = *prompter.last();
            EXPECT_EQ(question.title, QStringLiteral("重复充值提醒"));
            EXPECT_TRUE(question.text.contains(QStringLiteral("13800138000")));
            EXPECT_TRUE(question.text.contains(
                now.addSecs(-60 * c.minutesAgo).toString(QStringLiteral("HH:mm:ss"))));
            EXPECT_TRUE(question.text.contains(QStringLiteral("100")));
            EXPECT_TRUE(question.text.endsWith(QStringLiteral("确定再次充值吗？")));
            // "是(&Y)" and "否(&N)", the focus (and Enter) on "否(&N)", the rightmost.
            EXPECT_EQ(question.buttons, MessageButtons::NoYes);
            // Focus, and so Enter, lands on the right-hand "否(&N)". A stray Enter therefore does
            // not pay again.
            EXPECT_FALSE(question.focusLeft);
            EXPECT_EQ(PaymentPasswordDialog::Current(), nullptr);
        }
        // This removes the dialog that a case without a question opened. Deleting a null pointer
        // does nothing in the cases where none opened.
        delete PaymentPasswordDialog::Current();
    }
    // No case sends an order: the questioned cases were answered No, and the others never got a
    // password.
    EXPECT_EQ(transport.count("chongzhijiekou.php"), 0u);
}

TEST_F(OrdersTest, NoToTheRepeatQuestionSendsNothingAndYesPaysAsUsual) {
    LogIn();
    PricedPhonePage();
    // The success answer carries the new credit and the price.
    transport.setAnswer("chongzhijiekou.php", "成功#<>#220.25#<>#98.5");
    // Ok closes the success message of the first payment.
    prompter.skinResults = {MessageResult::Ok};
    PayWithPassword();
    ASSERT_EQ(transport.count("chongzhijiekou.php"), 1u);

    prompter.skinResults = {MessageResult::No};
    // No to the repeat question leaves no dialog open and sends no second order.
    EXPECT_EQ(PayWithPassword(), nullptr);
    EXPECT_EQ(transport.count("chongzhijiekou.php"), 1u);

    // Yes answers the repeat question, and Ok closes the success message that follows.
    prompter.skinResults = {MessageResult::Yes, MessageResult::Ok};
    EXPECT_NE(PayWithPassword(), nullptr);
    EXPECT_EQ(transport.count("chongzhijiekou.php"), 2u);
    // The repeat was paid as usual, so the book holds both orders.
    EXPECT_EQ(tracker().book().orders().size(), 2u);
}

// An empty answer from chongzhijiekou.php is a lost answer, and the order is never sent again. One
// chaxun.php lookup decides whether the order was found or stays unconfirmed. Only a refused
// connection means the order was not submitted.
TEST_F(OrdersTest, ALostAnswerIsLookedUpNeverSentAgain) {
    const std::string placedAt = "2026-12-13 12:00:00";
    const std::string unconfirmed = UnconfirmedOrderMessage.toStdString();
    const struct {
        const char* name;
        bool refused;                        // the connection was refused: nothing left
        std::optional<std::string> listing;  // none: the lookup gets no answer either
        std::string message;
        bool dialogStays;
        TrackedOrder::Stage stage;  // of the order kept, unless nothing is kept
        bool kept;
    } cases[] = {
        {"found", false, Listing(RecordLine(kNumber, "13800138000", "100", "充值中", placedAt)),
         "订单提交成功，等待充值", false, TrackedOrder::Stage::Following, true},
        {"never sent", true, std::nullopt, "网络中断，订单未提交，请重新支付", true,
         TrackedOrder::Stage::Following, false},
        {"none found", false, std::string("没有找到记录"), unconfirmed, false,
         TrackedOrder::Stage::Unconfirmed, true},
        {"only an older order", false,
         Listing(RecordLine(kNumber, "13800138000", "100", "充值中", "2026-12-13 11:59:50")),
         unconfirmed, false, TrackedOrder::Stage::Unconfirmed, true},
        {"another number", false,
         Listing(RecordLine(kNumber, "18912345678", "100", "充值中", placedAt)), unconfirmed, false,
         TrackedOrder::Stage::Unconfirmed, true},
        {"lookup failed", false, std::nullopt,
         "网络中断，无法确认订单是否已提交，请在账户记录中查看后再试", false,
         TrackedOrder::Stage::Unconfirmed, true},
    };
    LogIn();
    // The service's zone is set to the client's own, so the lookup's day is the client's date,
    // 2026-12-13.
    context.serviceClock.setZoneOffset(clock.now.offsetFromUtc());
    PricedPhonePage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tracker().book().orders().clear();
        // An empty answer to the order request is the lost answer that every case starts from.
        transport.setAnswer("chongzhijiekou.php", "");
        transport.setRefused("chongzhijiekou.php", c.refused);
        // A case without a listing gets an empty lookup answer. Outside the refused case, that
        // ends in the "lookup failed" message.
        transport.setAnswer("chaxun.php", c.listing.value_or(""));
        transport.setAnswer("shuaxin.php", SampleRefreshAnswer(account.UserName, account.LevelName,
                                                               QStringLiteral("219.75")));
        const std::size_t orders = transport.count("chongzhijiekou.php");
        const std::size_t lookups = transport.count("chaxun.php");
        const std::size_t refreshes = transport.count("shuaxin.php");
        // Credit is reset on each pass, so the refresh's 219.75 shows only where an order was
        // found.
        account.AvailableCredit = 318.75_yuan;
        prompter.messages.clear();
        QPointer<PaymentPasswordDialog> dialog = PayWithPassword();

        // Each case sends the order request exactly once, because a lost answer is never sent
        // again.
        EXPECT_EQ(transport.count("chongzhijiekou.php"), orders + 1);
        if (c.refused) {
            EXPECT_EQ(transport.count("chaxun.php"), lookups);
        } else {
            ASSERT_EQ(transport.count("chaxun.php"), lookups + 1);
            // The service's own days, never "今天" by the client's clock.
            const auto lookup = transport.exchangesWith("chaxun.php").back();
            // The fields between the first and the last are: account, password, record kind, and a
            // custom date range spanning the service's whole day 2026-12-13. The range is followed
            // by an empty field.
            EXPECT_EQ(std::vector<std::string>(lookup.fields.begin() + 1, lookup.fields.end() - 1),
                      (std::vector<std::string>{"demo02", "secret", "缴费充值记录", "自定义日期",
                                                "2026-12-13 00:00:00", "2026-12-13 23:59:59", ""}));
        }
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.last()->text, QString::fromStdString(c.message));
        // Queued deletions are processed here, so a dialog that closed is gone and the QPointer
        // reads null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only the refused connection leaves the dialog open, with its pay button enabled, for the
        // user to pay again.
        EXPECT_EQ(bool(dialog), c.dialogStays);
        if (c.kept) {
            EXPECT_EQ(OnlyOrder().stage, c.stage);
            EXPECT_TRUE(OnlyOrder().following());
            // Unconfirmed or not, paying it again is questioned.
            EXPECT_TRUE(tracker().RecentRepeat(
                Order(QStringLiteral("13800138000"), QStringLiteral("100"))));
        } else {
            // A refused connection leaves no order in the book.
            EXPECT_TRUE(tracker().book().orders().empty());
        }
        // Only the found case refreshes the balances once and takes the listed order number. Every
        // other case sends no refresh and leaves the credit at 318.75.
        if (c.stage == TrackedOrder::Stage::Following && c.kept) {
            EXPECT_EQ(prompter.last()->title, QStringLiteral("成功"));
            EXPECT_EQ(transport.count("shuaxin.php"), refreshes + 1);
            EXPECT_EQ(account.AvailableCredit, 219.75_yuan);
            EXPECT_EQ(OnlyOrder().number, QString::fromStdString(kNumber));
        } else {
            EXPECT_EQ(transport.count("shuaxin.php"), refreshes);
            EXPECT_EQ(account.AvailableCredit, 318.75_yuan);
        }
        if (dialog) {
            EXPECT_TRUE(dialog->payButton()->isEnabled());
            delete dialog;
        }
    }
    // This clears the refusal that the "never sent" case set.
    transport.setRefused("chongzhijiekou.php", false);
}

// The lookup of a lost answer under the conditions of a real counter: the service's clock is
// not the client's, its zone need not be the shop's, midnight comes, and identical orders (the
// shop's own earlier one, another terminal's) lie near. The order ends in its own record or
// unconfirmed (followed, a repeat questioned), never told "not submitted" while the service
// holds it.
TEST_F(OrdersTest, ALostAnswerFindsItsOwnRecordWhateverTheClocks) {
    const QString found = QStringLiteral("订单提交成功，等待充值");
    const QDateTime base = clock.now;  // the client's clock when it is right
    const int own = base.offsetFromUtc();
    // For a client at UTC+8 (28800 s) the other zone is UTC+1. For a client at UTC-5 it is UTC+3.
    const int otherZone = own >= 0 ? own - 7 * 3600 : own + 8 * 3600;
    const QString mine = QStringLiteral("2026121312000001");
    const QString earlier = QStringLiteral("2026121311590002");
    const QString elsewhere = QStringLiteral("2026121311580003");
    // Each record names its order number and its submission time, counted in seconds from the
    // request on the service's clock.
    struct Record {
        const QString* number;
        int secondsFromSend;  // on the service's clock
    };
    const struct {
        const char* name;
        qint64 clientFast;     // seconds the client's clock is ahead of the service's
        int zone;              // the service's zone
        bool zoneLearned;      // learned from an earlier answered order
        QTime sentAt;          // the service's local time when the request left
        int lookupAfter;       // seconds from the request to the lookup
        bool earlierFollowed;  // the shop's own identical order 30 s earlier, still followed
        std::vector<Record> records;
        const QString* expected;  // null: unconfirmed
    } cases[] = {
        {"client 3 minutes fast", 180, own, false, QTime(12, 0), 2, false, {{&mine, 1}}, &mine},
        {"client 7 hours behind",
         -7 * 3600,
         own,
         false,
         QTime(12, 0),
         2,
         false,
         {{&mine, 1}},
         &mine},
        {"service in another zone, learned",
         0,
         otherZone,
         true,
         QTime(12, 0),
         2,
         false,
         {{&mine, 1}},
         &mine},
        {"service in another zone, not learned yet",
         0,
         otherZone,
         false,
         QTime(12, 0),
         2,
         false,
         {{&mine, 1}},
         nullptr},
        {"sent at 23:59:58, looked up after midnight",
         0,
         own,
         true,
         QTime(23, 59, 58),
         5,
         false,
         {{&mine, 1}},
         &mine},
        {"an earlier identical order followed",
         0,
         own,
         true,
         QTime(12, 0),
         2,
         true,
         {{&earlier, -30}, {&mine, 1}},
         &mine},
        {"only the earlier order's record",
         0,
         own,
         true,
         QTime(12, 0),
         2,
         true,
         {{&earlier, -30}},
         nullptr},
        {"another terminal's order 90 s earlier",
         0,
         own,
         true,
         QTime(12, 0),
         2,
         false,
         {{&elsewhere, -90}},
         nullptr},
        {"another terminal's and this one",
         0,
         own,
         true,
         QTime(12, 0),
         2,
         false,
         {{&elsewhere, -90}, {&mine, 0}},
         &mine},
    };
    LogIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The moment the request leaves, on the service's clock.
        const QDateTime sent =
            QDateTime(base.date(), c.sentAt, Qt::UTC).addSecs(-c.zone).toLocalTime();
        // sent is the instant at which the service's wall clock reads sentAt on base's date. For
        // example, 12:00 in a +8 h zone is 04:00 UTC. wall formats an instant so many seconds
        // after sending as that wall clock shows it, which is how the listed records carry their
        // times.
        const auto wall = [&](int seconds) {
            return ServiceClock::WallTime(sent.addSecs(seconds), c.zone)
                .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                .toStdString();
        };
        // The service runs clientFast seconds behind the client. With 180, the client's clock
        // reads 12:03 when the service's reads 12:00.
        serviceAhead = -c.clientFast;
        clock.now = sent.addSecs(c.clientFast);
        // Each case gets a fresh ServiceClock. Its zone is known only where the case says an
        // earlier answered order taught it.
        context.serviceClock = ServiceClock();
        context.serviceClock.setZoneOffset(c.zoneLearned ? std::optional<int>(c.zone)
                                                         : std::nullopt);
        tracker().book().orders().clear();
        // The book's remembered zone is cleared too, so no earlier case carries its zone into this
        // one.
        tracker().book().setServiceZone(std::nullopt);
        // Clearing the number first makes PricedPhonePage's setValue a change. The price is then
        // asked again, and its answer reports the service's time for this case.
        phone().numberBox()->setValue(QString());
        PricedPhonePage();  // its answer tells the service's clock
        if (c.earlierFollowed) {
            const QDateTime before = clock.now;
            // The earlier identical order is placed 30 s back on the client's clock, and then the
            // clock is put back.
            clock.now = before.addSecs(-30);
            tracker().Placed(Order(QStringLiteral("13800138000"), QStringLiteral("100")),
                             clock.now);
            clock.now = before;
        }
        std::string lines;
        // Record times are written on the service's wall clock relative to the send, so they do
        // not share the client's clock error.
        for (const Record& record : c.records) {
            lines += (lines.empty() ? "" : "\r\n") + RecordLine(record.number->toStdString(),
                                                                "13800138000", "100", "充值中",
                                                                wall(record.secondsFromSend));
        }
        transport.setAnswer("chaxun.php", Listing(lines));
        transport.setAnswer("chongzhijiekou.php", "");
        // The client's clock moves on by lookupAfter seconds as the order request is exchanged, so
        // the lookup is made later. For example, 23:59:58 plus 5 s falls on the next day.
        transport.onExchange = [&](const ScriptedTransport::Exchange& exchange) {
            if (exchange.script == "chongzhijiekou.php") {
                clock.now = clock.now.addSecs(c.lookupAfter);
            }
        };
        prompter.messages.clear();
        prompter.skinResults = {MessageResult::Yes, MessageResult::Ok};  // a repeat: yes
        QPointer<PaymentPasswordDialog> dialog = PayWithPassword();
        // The hook is removed so that later exchanges in the loop do not move the clock.
        transport.onExchange = nullptr;

        // The lookup asked for the service's days of the request.
        const auto lookup = transport.exchangesWith("chaxun.php").back();
        // day is the first ten characters of the send time on the service's wall clock,
        // "yyyy-MM-dd".
        const std::string day = wall(0).substr(0, 10);
        EXPECT_EQ(lookup.fields[4], "自定义日期");
        // The fixed-width timestamps compare correctly as strings. The range may be wider than the
        // service's day, as when a lookup after midnight covers both days, but it must contain
        // that day.
        EXPECT_LE(lookup.fields[5], day + " 00:00:00");
        EXPECT_GE(lookup.fields[6], day + " 23:59:59");

        const std::vector<TrackedOrder>& orders = tracker().book().orders();
        ASSERT_FALSE(orders.empty());
        const TrackedOrder& order = orders.back();
        ASSERT_FALSE(prompter.messages.empty());
        const QString told = prompter.last()->text;
        // No case is told that the order was not submitted, whatever the clocks show.
        EXPECT_NE(told, QStringLiteral("网络中断，订单未提交，请重新支付"));
        if (c.expected != nullptr) {
            EXPECT_EQ(told, found);
            EXPECT_EQ(order.number, *c.expected);
            EXPECT_EQ(order.stage, TrackedOrder::Stage::Following);
        } else {
            EXPECT_EQ(told, UnconfirmedOrderMessage);
            // An unconfirmed order carries no number yet.
            EXPECT_TRUE(order.number.isEmpty());
            EXPECT_EQ(order.stage, TrackedOrder::Stage::Unconfirmed);
        }
        if (c.earlierFollowed) {
            // The earlier order took its own record, before the lookup matched this one.
            ASSERT_EQ(orders.size(), 2u);
            // The earlier order, placed first, holds the front of the book and its own record's
            // number.
            EXPECT_EQ(orders.front().number, earlier);
        }
        // Deleting through the QPointer does nothing when the dialog is already gone.
        delete dialog;
    }
}

// Both a known order and the lost one share the same target and face value. The record already
// known by number is not handed to the new order.
TEST_F(OrdersTest, AnOrderAlreadyKnownIsNotTakenForTheLostOne) {
    LogIn();
    PricedPhonePage();
    // This order is placed 30 s ago with kNumber already assigned. The only listed record is that
    // order's own, at 11:59:30.
    tracker().Placed(Order(QStringLiteral("13800138000"), QStringLiteral("100")),
                     clock.now.addSecs(-30), QString::fromStdString(kNumber));
    // The earlier identical order makes this payment a repeat, so Yes lets it go ahead.
    prompter.skinResults = {MessageResult::Yes};  // the repeat question
    transport.setAnswer("chaxun.php", Listing(RecordLine(kNumber, "13800138000", "100", "充值中",
                                                         "2026-12-13 11:59:30")));
    PayWithPassword();
    EXPECT_EQ(prompter.lastText(), UnconfirmedOrderMessage);
    ASSERT_EQ(tracker().book().orders().size(), 2u);
    // The new order stays unconfirmed with no number instead of taking the known record.
    EXPECT_TRUE(tracker().book().orders().back().number.isEmpty());
}

TEST_F(OrdersTest, FollowingMatchesTheRecordBacksOffAndTellsTheEnd) {
    const struct {
        const char* status;
        const char* summary;
    } ends[] = {{"成功", "充值成功"}, {"失败", "充值失败，已退款"}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.status);
        LogIn();
        // placed is fixed at 2026-12-13 12:00 local time, so the record times below fall just
        // before and just after placing.
        const QDateTime placed = clock.now = QDateTime(QDate(2026, 12, 13), QTime(12, 0));
        tracker().book().orders().clear();
        notes->clear();
        tracker().Placed(Order(QStringLiteral("13800138000"), QStringLiteral("100")), placed);
        // The first record finished at 11:40, before the order was placed. The second was
        // submitted a second after placing and carries face value "100.00" for the order's "100";
        // it is the one that must match.
        transport.setAnswer("chaxun.php", Listing(RecordLine("2026121311000009", "13800138000",
                                                             "100", "成功", "2026-12-13 11:40:00") +
                                                  "\r\n" +
                                                  RecordLine(kNumber, "13800138000", "100.00",
                                                             "充值中", "2026-12-13 12:00:01")));
        const std::size_t before = transport.count("chaxun.php");
        // Asked 10, 20, 40 and then every 60 seconds after the last time.
        const int askedAt[] = {10, 30, 70, 130, 190};
        int second = 0;
        // The gaps between asks are 10, 20, 40, 60 and 60 seconds. Each is checked from both
        // sides.
        for (std::size_t i = 0; i < std::size(askedAt); ++i) {
            second = askedAt[i];
            // A tick one second early sends nothing new. The tick at the exact second sends one
            // more lookup.
            TickAt(placed.addSecs(second - 1));
            EXPECT_EQ(transport.count("chaxun.php"), before + i) << second;
            TickAt(placed.addSecs(second));
            EXPECT_EQ(transport.count("chaxun.php"), before + i + 1) << second;
        }
        // The first answer showed the service's zone: later polls ask for its day alone.
        EXPECT_EQ(context.serviceClock.zoneOffset(), placed.offsetFromUtc());
        // The last poll's fields from the fourth on name the record kind and the service's single
        // day, 2026-12-13.
        const auto poll = transport.exchangesWith("chaxun.php").back();
        EXPECT_EQ(std::vector<std::string>(poll.fields.begin() + 3, poll.fields.end() - 1),
                  (std::vector<std::string>{"缴费充值记录", "自定义日期", "2026-12-13 00:00:00",
                                            "2026-12-13 23:59:59", ""}));
        // The earlier, finished record is not this order's.
        EXPECT_EQ(OnlyOrder().number, QString::fromStdString(kNumber));
        // The order is still in progress, so no notice has been given yet.
        EXPECT_EQ(OnlyOrder().status, QStringLiteral("充值中"));
        EXPECT_TRUE(notes->empty());

        transport.setAnswer("chaxun.php", Listing(RecordLine(kNumber, "13800138000", "100",
                                                             end.status, "2026-12-13 12:00:01")));
        // The next ask is due 60 s after the last one, at 250 s.
        TickAt(placed.addSecs(second + 60));
        ASSERT_EQ(notes->size(), 1u);
        EXPECT_EQ(notes->front().summary, QString::fromUtf8(end.summary));
        // The body names the kind, target, face value and order number.
        EXPECT_EQ(notes->front().body, QStringLiteral("话费充值 13800138000 面值100 订单号") +
                                           QString::fromStdString(kNumber));
        EXPECT_EQ(notes->front().orderNumber, QString::fromStdString(kNumber));
        EXPECT_FALSE(OnlyOrder().following());
        // Finishing an order asks for the balances to be refreshed.
        EXPECT_TRUE(tracker().refreshWanted());

        // Once finished it is asked for no more; the balances come the usual way when idle.
        transport.setAnswer("shuaxin.php", SampleRefreshAnswer(account.UserName, account.LevelName,
                                                               QStringLiteral("77.5")));
        const std::size_t asked = transport.count("chaxun.php");
        const std::size_t refreshes = transport.count("shuaxin.php");
        // At 790 s the idle tick refreshes the balances and takes 77.5.
        TickAt(placed.addSecs(second + 600));
        EXPECT_EQ(transport.count("shuaxin.php"), refreshes + 1);
        EXPECT_EQ(account.AvailableCredit, 77.5_yuan);
        // Another tick at 1390 s sends no lookup for the finished order and gives no further
        // notice.
        TickAt(placed.addSecs(second + 1200));
        EXPECT_EQ(transport.count("chaxun.php"), asked);
        EXPECT_EQ(notes->size(), 1u);
    }
}

TEST_F(OrdersTest, AnOrderStillPendingAfterHalfAnHourIsGivenUpWithANotification) {
    LogIn();
    const QDateTime placed = clock.now;
    tracker().Placed(Order(QStringLiteral("13800138000"), QStringLiteral("100")), placed);
    transport.setAnswer("chaxun.php", Listing(RecordLine(kNumber, "13800138000", "100", "充值中",
                                                         "2026-12-13 12:00:00")));
    // One second short of thirty minutes nothing is said. At thirty minutes exactly, the order is
    // given up with one notice.
    TickAt(placed.addSecs(29 * 60 + 59));
    EXPECT_TRUE(notes->empty());
    TickAt(placed.addSecs(30 * 60));
    ASSERT_EQ(notes->size(), 1u);
    EXPECT_EQ(notes->front().summary, QStringLiteral("订单仍在充值中"));
    EXPECT_TRUE(notes->front().body.contains(QStringLiteral("账户记录")));
    EXPECT_EQ(notes->front().orderNumber, QString::fromStdString(kNumber));
    EXPECT_EQ(OnlyOrder().stage, TrackedOrder::Stage::GivenUp);
    const std::size_t asked = transport.count("chaxun.php");
    // A given-up order is asked for no more.
    TickAt(placed.addSecs(40 * 60));
    EXPECT_EQ(transport.count("chaxun.php"), asked);
}

// An order whose record was not found at once is followed all the same: its record may show
// later, and the user is told then; one that never shows is told as not found.
TEST_F(OrdersTest, AnUnconfirmedOrderIsFollowedUntilItsRecordShows) {
    LogIn();
    // The service's zone is set to the client's, so the polls' day range is the client's date.
    context.serviceClock.setZoneOffset(clock.now.offsetFromUtc());
    const QDateTime placed = clock.now;
    // The order is recorded through Unconfirmed, without a number, so only a poll can find its
    // record.
    tracker().Unconfirmed(Order(QStringLiteral("13800138000"), QStringLiteral("100")), placed,
                          placed.addSecs(3));
    transport.setAnswer("chaxun.php", "没有找到记录");
    // With no record found, the order stays unconfirmed and nothing is said.
    TickAt(placed.addSecs(10));
    EXPECT_EQ(OnlyOrder().stage, TrackedOrder::Stage::Unconfirmed);
    EXPECT_TRUE(notes->empty());

    // The service wrote it a moment after the exchange broke off.
    transport.setAnswer("chaxun.php", Listing(RecordLine(kNumber, "13800138000", "100", "充值中",
                                                         "2026-12-13 12:00:30")));
    // The record listed at 12:00:30 is taken as this order's. The order becomes Following with
    // kNumber, and one notice offers it.
    TickAt(placed.addSecs(30));
    EXPECT_EQ(OnlyOrder().stage, TrackedOrder::Stage::Following);
    EXPECT_EQ(OnlyOrder().number, QString::fromStdString(kNumber));
    ASSERT_EQ(notes->size(), 1u);
    EXPECT_EQ(notes->front().summary, QStringLiteral("订单已提交"));
    EXPECT_EQ(notes->front().orderNumber, QString::fromStdString(kNumber));

    transport.setAnswer("chaxun.php", Listing(RecordLine(kNumber, "13800138000", "100", "成功",
                                                         "2026-12-13 12:00:30")));
    // Its success then gives the second notice.
    TickAt(placed.addSecs(70));
    ASSERT_EQ(notes->size(), 2u);
    EXPECT_EQ(notes->back().summary, QStringLiteral("充值成功"));

    // Another that never shows is given up as not found after the following time.
    tracker().book().orders().clear();
    notes->clear();
    clock.now = placed;
    // The second order, with face value 50, is never listed.
    tracker().Unconfirmed(Order(QStringLiteral("13800138000"), QStringLiteral("50")), placed,
                          placed);
    // At thirty minutes the order ends NotFound, with one notice.
    TickAt(placed.addSecs(30 * 60));
    EXPECT_EQ(OnlyOrder().stage, TrackedOrder::Stage::NotFound);
    ASSERT_EQ(notes->size(), 1u);
    EXPECT_EQ(notes->front().summary, QStringLiteral("未找到订单记录"));
    // No record, no number: nothing to show.
    EXPECT_TRUE(notes->front().orderNumber.isEmpty());
    // Half an hour on, a repeat is no longer questioned.
    EXPECT_FALSE(
        tracker().RecentRepeat(Order(QStringLiteral("13800138000"), QStringLiteral("50"))));
}

// The password changed elsewhere: the first refused poll stops every background exchange of
// this login (each would count as a wrong password against the account), and tells the user
// once. The next login takes the following up again.
TEST_F(OrdersTest, ARefusedPollStopsFollowingUntilTheNextLogin) {
    LogIn();
    const QDateTime placed = clock.now;
    tracker().Placed(Order(QStringLiteral("13800138000"), QStringLiteral("100")), placed);
    // This is a refused answer to the poll.
    transport.setAnswer("chaxun.php", "登录失败");
    TickAt(placed.addSecs(10));
    EXPECT_EQ(transport.count("chaxun.php"), 1u);
    // One refused poll is enough to stop following for this login.
    EXPECT_TRUE(tracker().stoppedForLogin());
    ASSERT_EQ(notes->size(), 1u);
    EXPECT_EQ(notes->front().body, QStringLiteral("登录信息已失效，已停止跟踪订单，请重新登录"));
    EXPECT_TRUE(notes->front().orderNumber.isEmpty());

    // Later ticks at times when asks would be due send no lookup and no refresh, and give no
    // further notice.
    for (int second : {30, 70, 130, 600}) {
        TickAt(placed.addSecs(second));
    }
    EXPECT_EQ(transport.count("chaxun.php"), 1u);
    EXPECT_EQ(transport.count("shuaxin.php"), 0u);
    EXPECT_EQ(notes->size(), 1u);
    // The order itself is still Following, waiting for the next login.
    EXPECT_TRUE(OnlyOrder().following());

    // After the login count changes, the next tick resumes following.
    ++context.logins;  // the user logs in again, with the new password
    transport.setAnswer("chaxun.php", Listing(RecordLine(kNumber, "13800138000", "100", "成功",
                                                         "2026-12-13 12:00:00")));
    // Once resumed, the poll sends its second lookup and the order ends Succeeded.
    TickAt(placed.addSecs(660));
    EXPECT_FALSE(tracker().stoppedForLogin());
    EXPECT_EQ(transport.count("chaxun.php"), 2u);
    EXPECT_EQ(OnlyOrder().stage, TrackedOrder::Stage::Succeeded);
}

TEST_F(OrdersTest, TheOrderListIsKeptPerAccountWithoutAPasswordAndResumes) {
    LogIn();
    PricedPhonePage();
    transport.setAnswer("chongzhijiekou.php", "成功#<>#220.25#<>#98.5");
    PayWithPassword();
    ASSERT_EQ(transport.count("chongzhijiekou.php"), 1u);

    // This waits for the background write before the file is read.
    OrderBook::FlushWrites();  // the book is written off the user-interface thread
    // There is one file per account, named after the user name demo02, in OrderBook's default
    // folder.
    QFile file(OrderBook::DefaultFolder() + QStringLiteral("/demo02.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The folder lies under the test's dataHome.
    EXPECT_TRUE(file.fileName().startsWith(dataHome.path()));
    const QByteArray kept = file.readAll();
    EXPECT_TRUE(kept.contains("13800138000"));
    // Neither the login password "secret" nor the payment password appears in the file.
    EXPECT_FALSE(kept.contains("secret"));
    EXPECT_FALSE(kept.contains("pay123456"));

    // After a restart the order is followed on, and a repeat is still questioned.
    OrderTracker restarted(context, nullptr);
    // A second tracker on the same context reads the same file back and finds the one order still
    // followed.
    ASSERT_EQ(restarted.book().orders().size(), 1u);
    EXPECT_TRUE(restarted.book().orders()[0].following());
    EXPECT_TRUE(
        restarted.RecentRepeat(Order(QStringLiteral("13800138000"), QStringLiteral("100"))));
    // The expected file name for "../x" contains neither a '/' nor "..".
    EXPECT_EQ(OrderBook::FileName(QStringLiteral("../x")), QStringLiteral("2e2e2f78.json"));
}

TEST_F(OrdersTest, NoPollStartsWhileTheUsersExchangeIsPending) {
    LogIn();
    tracker().Placed(Order(QStringLiteral("13800138000"), QStringLiteral("100")), clock.now);
    {
        // While an InputHold is alive, Tick starts no poll, even though the order is 10 s old and
        // its first lookup is due.
        const InputHold hold;
        clock.now = clock.now.addSecs(10);
        tracker().Tick();
        EXPECT_FALSE(tracker().pollRunning());
    }
    // Nothing was sent while the hold lasted. The first Tick after the hold ends sends the lookup.
    EXPECT_EQ(transport.count("chaxun.php"), 0u);
    tracker().Tick();
    QTRY_VERIFY(!tracker().pollRunning());
    EXPECT_EQ(transport.count("chaxun.php"), 1u);
}

class OrdersWaitingTest : public OrdersTest {
protected:
    // These tests pass true to ClientFixture.
    OrdersWaitingTest() : OrdersTest(true) {}
};

TEST_F(OrdersWaitingTest, APollNeverDelaysTheUsersExchangeNorWritesTheAccount) {
    LogIn();
    tracker().Placed(Order(QStringLiteral("13800138000"), QStringLiteral("100")), clock.now);
    transport.setAnswer("chaxun.php", Listing(RecordLine(kNumber, "13800138000", "100", "成功",
                                                         "2026-12-13 12:00:00")));
    transport.setAnswer("shuaxin.php", SampleRefreshAnswer(account.UserName, account.LevelName,
                                                           QStringLiteral("66.6")));
    // Long enough for the user's exchange to go and come back inside it on a loaded machine.
    slow.delay("chaxun.php", 1500);
    clock.now = clock.now.addSecs(10);
    // The tick starts the poll and returns while the poll's delayed exchange is still out.
    tracker().Tick();
    ASSERT_TRUE(tracker().pollRunning());
    EXPECT_FALSE(InputHold::IsHeld());  // the poll holds no input
    // The poll's request is out (its thread may start late on a busy machine).
    const auto pollSent = [&] {
        const std::vector<std::string> sent = slow.log();
        return std::find(sent.begin(), sent.end(), "start chaxun.php") != sent.end();
    };
    // This waits until the poll's request has actually started, before the user's exchange begins.
    QTRY_VERIFY(pollSent());

    // The user's refresh runs to its end while the poll is still waiting, and takes 66.6.
    panes().personalCentre->RefreshAccount();  // the user's exchange, while the poll is out
    EXPECT_EQ(account.AvailableCredit, 66.6_yuan);
    QTRY_VERIFY(!tracker().pollRunning());
    const std::vector<std::string> log = slow.log();
    const auto at = [&](const std::string& what) {
        return std::find(log.begin(), log.end(), what) - log.begin();
    };
    // The log shows that the refresh started after the poll and ended before it, so the poll did
    // not hold up the user's exchange.
    EXPECT_LT(at("start chaxun.php"), at("start shuaxin.php"));
    EXPECT_LT(at("end shuaxin.php"), at("end chaxun.php"));
    // The poll's late answer finished the order, and nothing more.
    EXPECT_EQ(OnlyOrder().stage, TrackedOrder::Stage::Succeeded);
    // The late poll finished the order with one notice but left the credit as the refresh wrote
    // it.
    EXPECT_EQ(account.AvailableCredit, 66.6_yuan);
    EXPECT_EQ(notes->size(), 1u);
}

// The refresh after a finished order is the client's own work: it holds no input, and its answer
// is not written over a newer one that the user's exchange brought meanwhile; it is asked again
// at the next idle moment instead.
TEST_F(OrdersWaitingTest, TheRefreshAfterAnOrderHoldsNoInputAndNeverOverwritesANewerAnswer) {
    LogIn();
    // The account is marked as not signed in today and at the standard enterprise level before the
    // state is applied. The centre pane is then selected, where the sign-in button is clicked
    // below.
    account.SignedInToday = false;
    account.LevelName = Level::EnterpriseStandard;
    ApplyAccountState(context);
    SelectNavigation(context, NavPane::Centre);
    tracker().Placed(Order(QStringLiteral("13800138000"), QStringLiteral("100")), clock.now);
    transport.setAnswer("chaxun.php", Listing(RecordLine(kNumber, "13800138000", "100", "成功",
                                                         "2026-12-13 12:00:00")));
    // The order finishes on the first poll, which leaves a refresh wanted.
    TickAt(clock.now.addSecs(10));
    ASSERT_TRUE(tracker().refreshWanted());

    transport.setAnswer("shuaxin.php", SampleRefreshAnswer(account.UserName, account.LevelName,
                                                           QStringLiteral("66.6")));
    // The refresh is held for 400 ms, so the user's sign-in can come and go while it is out.
    slow.delay("shuaxin.php", 400);
    // This tick sends the wanted refresh as background work, holding no input.
    tracker().Tick();
    ASSERT_TRUE(tracker().pollRunning());
    EXPECT_FALSE(InputHold::IsHeld());
    const auto refreshSent = [&] {
        const std::vector<std::string> sent = slow.log();
        return std::find(sent.begin(), sent.end(), "start shuaxin.php") != sent.end();
    };
    QTRY_VERIFY(refreshSent());

    // The user signs in meanwhile; that answer is newer than the refresh's.
    transport.answer("qiandao.php",
                     "签到成功#<>#330.25#<>#0.50#<>#信用账户#<>#2026-12-13 10:00:01");
    // The sign-in answer brings 330.25, which is newer than the refresh still out.
    QTest::mouseClick(panes().personalCentre->signInButton(), Qt::LeftButton);
    EXPECT_EQ(account.AvailableCredit, 330.25_yuan);
    QTRY_VERIFY(!tracker().pollRunning());
    // The refresh's older 66.6 is dropped when it arrives, and the refresh stays wanted.
    EXPECT_EQ(account.AvailableCredit, 330.25_yuan);
    EXPECT_TRUE(tracker().refreshWanted());

    // At the next idle moment the balances are asked again, and this answer is taken.
    slow.delay("shuaxin.php", 0);
    // With no delay, the next idle tick asks again, and this answer is taken.
    TickAt(clock.now.addSecs(20));
    EXPECT_EQ(account.AvailableCredit, 66.6_yuan);
    EXPECT_FALSE(tracker().refreshWanted());
}

TEST_F(OrdersTest, ARecordsRowOffersItsOrderAndARepeat) {
    LogIn();
    // In a recharge row the first cell is empty. The cells then hold the order number, kind word,
    // target, face value, amount paid and status.
    const QStringList recharge = {QString(),
                                  QString::fromStdString(kNumber),
                                  QStringLiteral("手机充值"),
                                  QStringLiteral("18912345678"),
                                  QStringLiteral("50"),
                                  QStringLiteral("49.3"),
                                  QStringLiteral("成功")};
    // A sign-in row holds a number, an amount and a kind word, with no target.
    const QStringList signIn = {QString(), QStringLiteral("2026121312000002"),
                                QStringLiteral("0.5"), QStringLiteral("手动")};
    const struct {
        const char* name;
        QStringList cells;
        QStringList entries;
    } rows[] = {
        {"recharge", recharge, {QStringLiteral("查看订单"), QStringLiteral("再次充值")}},
        {"sign-in", signIn, {QStringLiteral("查看订单")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QMenu menu;
        // A recharge row's menu gets both entries, and a sign-in row's menu gets only "查看订单".
        AddOrderRowActions(context, menu, row.cells);
        QStringList entries;
        for (QAction* action : menu.actions()) {
            entries.append(action->text());
        }
        EXPECT_EQ(entries, row.entries);
    }

    QMenu menu;
    AddOrderRowActions(context, menu, recharge);
    transport.setAnswer("chaxun.php", Listing(RecordLine(kNumber, "18912345678", "50", "成功",
                                                         "2026-12-13 11:00:00")));
    // The first entry shows the records pane set to look up that order number, which is sent in
    // field 7.
    menu.actions().at(0)->trigger();
    AccountRecordsPane& records = *panes().accountRecords;
    EXPECT_TRUE(records.isVisible());
    EXPECT_EQ(records.kindList()->currentText(), QStringLiteral("指定订单号"));
    ASSERT_EQ(transport.count("chaxun.php"), 1u);
    EXPECT_EQ(transport.exchangesWith("chaxun.php")[0].fields[7], kNumber);

    // The price answer is scripted before the repeat entry fires, because the repeat asks the
    // price once.
    transport.setAnswer("chaxunjinhuojia.php", "成功#<>#49.3");
    // The second entry opens the recharge pane with the row's number.
    menu.actions().at(1)->trigger();
    EXPECT_TRUE(panes().recharge->isVisible());
    EXPECT_EQ(phone().numberBox()->value(), QStringLiteral("18912345678"));
    ASSERT_EQ(transport.count("chaxunjinhuojia.php"), 1u);
    EXPECT_TRUE(phone().PhonePriceReady());
    PendingOrder order;
    order.kind = OrderKind::Phone;
    // Taking an order from the page gives the row's face value, 50.
    panes().recharge->FillOrder(order);
    EXPECT_EQ(order.faceValue, QStringLiteral("50"));
}

// "再次充值" fills the fuel-card and fixed-line pages too, and asks the price once.
TEST_F(OrdersTest, ARepeatFillsTheFuelCardAndFixedLinePages) {
    LogIn();
    RechargePane& recharge = *panes().recharge;
    const struct {
        const char* name;
        QString kind, target, faceValue, extra;
        std::vector<std::string> priceFields;  // what the price query must carry
    } cases[] = {
        {"Sinopec card, company from its number",
         OrderKind::Fuel,
         QStringLiteral("1000113200001234567"),
         QStringLiteral("200"),
         QString(),
         {"中国石化", "200"}},
        {"broadband line",
         OrderKind::FixedLine,
         QStringLiteral("02161234567"),
         QStringLiteral("100"),
         QStringLiteral("宽带"),
         {"100", "02161234567"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t asked = transport.count("chaxunjinhuojia.php");
        PendingOrder order;
        order.kind = c.kind;
        order.target = c.target;
        order.faceValue = c.faceValue;
        order.extra = c.extra;
        // RepeatOrder returns true for a filled page and shows the recharge pane. The fuel company
        // is not given in the order; it comes from the card number.
        ASSERT_TRUE(recharge.RepeatOrder(order));
        EXPECT_TRUE(recharge.isVisible());
        ASSERT_EQ(transport.count("chaxunjinhuojia.php"), asked + 1);
        const std::vector<std::string> sent =
            transport.exchangesWith("chaxunjinhuojia.php").back().fields;
        // Each listed field must appear somewhere in the price query; its position is not checked.
        for (const std::string& field : c.priceFields) {
            EXPECT_NE(std::find(sent.begin(), sent.end(), field), sent.end()) << field;
        }
    }
    // These checks run after both cases, so each page still holds what its own repeat filled.
    EXPECT_EQ(recharge.fuelPage()->cardBox()->value(), QStringLiteral("1000113200001234567"));
    EXPECT_EQ(recharge.fuelPage()->FuelCompany(), QStringLiteral("中国石化"));
    EXPECT_EQ(recharge.fuelPage()->FuelFaceValue(), QStringLiteral("200"));
    EXPECT_EQ(recharge.fixedLinePage()->numberBox()->value(), QStringLiteral("02161234567"));
    EXPECT_EQ(recharge.fixedLinePage()->FixedLineKind(), QStringLiteral("宽带"));
}

// "再次充值" of a Tencent or data order (as the tray keeps it) fills its page with everything the
// order names, asks its price once, and an order taken from that page is the same order again.
TEST_F(OrdersTest, ARepeatFillsTheTencentAndDataPagesWithTheWholeOrder) {
    LogIn();
    RechargePane& recharge = *panes().recharge;
    TencentRechargePage& tencent = *recharge.tencentPage();
    const struct {
        const char* name;
        QString kind, target, faceValue, option, extra;
        int page;
        std::vector<std::string> priceFields;  // the price query's fields from the kind word on
    } cases[] = {
        {"Q coins",
         OrderKind::Tencent,
         QStringLiteral("123456789"),
         QStringLiteral("20"),
         QStringLiteral("Q币充值"),
         QStringLiteral("220612"),
         3,
         {"腾讯系列", "220612", "20"}},
        {"a membership, after the Q coins",
         OrderKind::Tencent,
         QStringLiteral("987654321"),
         QStringLiteral("3"),
         QStringLiteral("QQ超级会员20元直充"),
         QStringLiteral("2244800"),
         3,
         {"腾讯系列", "2244800", "3"}},
        {"1G of data",
         OrderKind::Data,
         QStringLiteral("18912345678"),
         QStringLiteral("1"),
         QStringLiteral("电信"),
         QString(),
         2,
         {"流量", "电信", "1"}},
    };
    // One price answer serves all three cases.
    transport.setAnswer("chaxunjinhuojia.php", "成功#<>#19.4");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t asked = transport.count("chaxunjinhuojia.php");
        PendingOrder order;
        order.kind = c.kind;
        order.target = c.target;
        order.faceValue = c.faceValue;
        order.option = c.option;
        order.extra = c.extra;
        ASSERT_TRUE(recharge.RepeatOrder(order));
        EXPECT_TRUE(recharge.isVisible());
        // The page index follows the order kind: 3 for Tencent and 2 for data.
        EXPECT_EQ(recharge.selectedPage(), c.page);
        ASSERT_EQ(transport.count("chaxunjinhuojia.php"), asked + 1);
        const std::vector<std::string> sent =
            transport.exchangesWith("chaxunjinhuojia.php").back().fields;
        // Unlike the fuel and fixed-line test, the fields from the fourth to the one before the
        // last must match exactly and in order.
        EXPECT_EQ(std::vector<std::string>(sent.begin() + 3, sent.end() - 1), c.priceFields);
        EXPECT_TRUE(recharge.page(c.page)->priceReady());

        // Taking an order back from the filled page yields the same target, face value, option and
        // extra, so the round trip loses nothing.
        PendingOrder again;
        again.kind = c.kind;
        recharge.FillOrder(again);
        EXPECT_EQ(again.target, c.target);
        EXPECT_EQ(again.faceValue, c.faceValue);
        EXPECT_EQ(again.option, c.option);
        EXPECT_EQ(again.extra, c.extra);
    }
    // What shows: the membership ticked with its list item and months; the data size's tile.
    EXPECT_TRUE(tencent.membershipBox()->isChecked());
    // The membership case came second and replaced the Q-coin case on the Tencent page. The data
    // page keeps what its own repeat filled.
    EXPECT_EQ(tencent.productList()->currentText(), QStringLiteral("QQ超级会员20元直充"));
    EXPECT_EQ(tencent.monthsBox()->value(), QStringLiteral("3"));
    EXPECT_EQ(tencent.quantityBox()->value(), QStringLiteral("20"));
    EXPECT_EQ(recharge.dataPage()->numberBox()->value(), QStringLiteral("18912345678"));
    EXPECT_EQ(recharge.dataPage()->tiles()->markedValue(), QStringLiteral("1"));

    // A records row names no product: the number and the quantity are filled, the product is
    // left to the user and no price is asked for a guess.
    PendingOrder row;
    QString number;
    // The row has five cells: empty, order number, kind word "腾讯充值", QQ number and quantity. The
    // call fills the order from them and returns true.
    ASSERT_TRUE(
        RechargeOrderOfRow({QString(), QString::fromStdString(kNumber), QStringLiteral("腾讯充值"),
                            QStringLiteral("55555555"), QStringLiteral("6")},
                           row, number));
    const std::size_t asked = transport.count("chaxunjinhuojia.php");
    ASSERT_TRUE(recharge.RepeatOrder(row));
    // No product is named, so no price query is sent and the price label reads "--".
    EXPECT_EQ(transport.count("chaxunjinhuojia.php"), asked);
    EXPECT_EQ(tencent.qqBox()->value(), QStringLiteral("55555555"));
    EXPECT_EQ(tencent.monthsBox()->value(), QStringLiteral("6"));
    EXPECT_FALSE(tencent.TencentPriceReady());
    EXPECT_EQ(tencent.priceLabel()->text(), QStringLiteral("--"));
}

TEST_F(OrdersTest, TheTrayListsTodaysOrdersEachWithItsActions) {
    LogIn();
    const QDateTime now = clock.now;
    // This order is placed a day earlier, so it is not among today's orders.
    tracker().Placed(Order(QStringLiteral("18912345678"), QStringLiteral("50")), now.addDays(-1),
                     QStringLiteral("2026121212000001"));
    tracker().Placed(Order(QStringLiteral("13800138000"), QStringLiteral("100")),
                     now.addSecs(-3600), QString::fromStdString(kNumber));
    // Only the second order is finished, and the third is placed without a number.
    tracker().book().orders().back().stage = TrackedOrder::Stage::Succeeded;
    tracker().Placed(Order(QStringLiteral("18912345678"), QStringLiteral("30")), now.addSecs(-60));
    OrderTray tray(context, tracker(), nullptr);
    // A later addition for completed orders, such as a receipt.
    tray.AddEntryActions([](QMenu& entry, const TrackedOrder& order) {
        if (order.stage == TrackedOrder::Stage::Succeeded) {
            entry.addAction(QStringLiteral("打印小票"));
        }
    });

    // The orders' submenus, between the tray's own entries.
    const auto orderEntries = [&tray] {
        QList<QAction*> orders;
        for (QAction* action : tray.menu()->actions()) {
            // Only actions that carry a submenu are orders. The tray's own entries and separators
            // carry none.
            if (action->menu() != nullptr) {
                orders << action;
            }
        }
        return orders;
    };
    const QList<QAction*> entries = orderEntries();
    ASSERT_EQ(entries.size(), 2);  // yesterday's order is not listed
    // Entries are listed newest first, so the 11:59 order precedes the 11:00 one. Each caption
    // gives time, kind, target, face value and status.
    EXPECT_EQ(entries[0]->text(), QStringLiteral("11:59  话费充值 18912345678 30  充值中"));
    EXPECT_EQ(entries[1]->text(), QStringLiteral("11:00  话费充值 13800138000 100  充值成功"));
    const auto captions = [](QAction* entry) {
        QStringList list;
        for (QAction* action : entry->menu()->actions()) {
            // A disabled action is marked " (off)", so its enabled state is compared along with
            // its caption.
            list.append(action->text() + (action->isEnabled() ? "" : " (off)"));
        }
        return list;
    };
    // Without its order number yet, the order cannot be opened in the records.
    EXPECT_EQ(captions(entries[0]), (QStringList{"查看订单 (off)", "再次充值"}));
    EXPECT_EQ(captions(entries[1]), (QStringList{"查看订单", "再次充值", "打印小票"}));

    transport.setAnswer("chaxun.php", Listing(RecordLine(kNumber, "13800138000", "100", "成功",
                                                         "2026-12-13 11:00:00")));
    // Opening the finished order asks chaxun.php by order number, with the query kind in field 3
    // and the number in field 7.
    entries[1]->menu()->actions().at(0)->trigger();
    EXPECT_TRUE(panes().accountRecords->isVisible());
    ASSERT_EQ(transport.count("chaxun.php"), 1u);
    EXPECT_EQ(transport.exchangesWith("chaxun.php")[0].fields[3], "指定订单号");
    EXPECT_EQ(transport.exchangesWith("chaxun.php")[0].fields[7], kNumber);

    // A new order shows at once.
    tracker().Placed(Order(QStringLiteral("13800138000"), QStringLiteral("50")), now);
    // The third order's entry appears after Placed alone, with no Rebuild call.
    EXPECT_EQ(orderEntries().size(), 3);
}

}  // namespace
}  // namespace velmora::testing
