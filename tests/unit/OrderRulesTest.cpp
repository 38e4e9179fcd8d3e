// The rules of the kept recharge orders that need no window: reading a records listing, matching
// a record to an order, the end of an order by its status word, and the pauses between polls.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "protocol/Gbk.h"
#include "protocol/Response.h"
#include "recharge/OrderBook.h"

namespace velmora {
namespace {

// Builds an answer from the bytes the service would send, turning UTF-8 text into GBK first, so
// the cases can be written in readable Chinese.
ServerResponse Answer(const std::string& utf8) {
    return ServerResponse::FromBytes(Utf8ToGbk(utf8));
}

// A moment on the client's own clock, in the machine's local zone. It is used for submission times
// and for the time passed to Add.
QDateTime At(int hour, int minute, int second = 0) {
    return QDateTime(QDate(2026, 12, 13), QTime(hour, minute, second));
}

// A wall time as the service writes it, in the digits of a UTC QDateTime.
QDateTime Wall(int hour, int minute, int second = 0) {
    // Tagging the digits as UTC keeps every comparison with them the same in whatever zone the
    // test machine runs.
    return QDateTime(QDate(2026, 12, 13), QTime(hour, minute, second), Qt::UTC);
}

TEST(OrderRulesTest, AListingGivesItsRechargeRecordsOnly) {
    // The answer has a heading line, one record per CRLF-ended line split by the separator, and a
    // closing line. In each record the number, kind word and target come first, the face value is
    // the seventh field, the status the ninth and the submission time the tenth.
    const ServerResponse listing = Answer(
        "缴费充值记录\r\n"
        "2026121312000001#<>#手机充值#<>#13800138000#<>##<>##<>##<>#100#<>#98.5#<>#充值中#<>#"
        "2026-12-13 12:00:00#<>#0000-00-00 00:00:00\r\n"
        "2026121312000002#<>#签到#<>#手动#<>##<>#PC#<>##<>##<>#0.5#<>#成功#<>#2026-12-13 "
        "09:00:00\r\n"
        "2026121312000003#<>#宽带充值#<>#021-88888888#<>##<>##<>##<>#100#<>#98.5#<>#失败#<>#"
        "2026-12-13 11:00:00#<>#2026-12-13 11:00:05\r\n"
        "查找完成");
    const std::vector<RecordedOrder> records = ReadRecordedOrders(listing);
    // Only the first and third lines become records; the middle line's kind word is not a recharge
    // kind, so that line is left out and the third line becomes records[1].
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].number, QStringLiteral("2026121312000001"));
    EXPECT_EQ(records[0].target, QStringLiteral("13800138000"));
    EXPECT_EQ(records[0].faceValue, QStringLiteral("100"));
    EXPECT_EQ(records[0].status, QStringLiteral("充值中"));
    // The submission time keeps the service's wall digits, tagged UTC, with no zone applied.
    EXPECT_EQ(records[0].submittedAt, Wall(12, 0));
    EXPECT_EQ(records[1].kindWord, QStringLiteral("宽带充值"));
    // An answer with no record lines, whether it reports nothing found or a failure, gives an
    // empty list.
    EXPECT_TRUE(ReadRecordedOrders(Answer("没有找到记录")).empty());
    EXPECT_TRUE(ReadRecordedOrders(Answer("登录失败")).empty());
}

TEST(OrderRulesTest, KindsFaceValuesAndStatusWords) {
    // An order's kind name and the word the service writes in its records differ. 话费充值 orders
    // match 手机充值 records and 固话充值 orders match 宽带充值 records, but 话费充值 does not match 流量充值.
    EXPECT_TRUE(RecordKindMatches(QStringLiteral("话费充值"), QStringLiteral("手机充值")));
    EXPECT_TRUE(RecordKindMatches(QStringLiteral("固话充值"), QStringLiteral("宽带充值")));
    EXPECT_FALSE(RecordKindMatches(QStringLiteral("话费充值"), QStringLiteral("流量充值")));
    // Face values compare by amount, so 50 equals 50.00 but not 500, while a value with letters
    // such as 1G still matches the same text.
    EXPECT_TRUE(SameFaceValue(QStringLiteral("50"), QStringLiteral("50.00")));
    EXPECT_FALSE(SameFaceValue(QStringLiteral("50"), QStringLiteral("500")));
    EXPECT_TRUE(SameFaceValue(QStringLiteral("1G"), QStringLiteral("1G")));

    // An empty status counts as still pending, and each of the failure and refund words counts as
    // refunded.
    const struct {
        const char* status;
        RecordOutcome outcome;
    } words[] = {
        {"充值中", RecordOutcome::Pending},  {"处理中", RecordOutcome::Pending},
        {"", RecordOutcome::Pending},        {"成功", RecordOutcome::Succeeded},
        {"失败", RecordOutcome::Refunded},   {"充值失败", RecordOutcome::Refunded},
        {"已退款", RecordOutcome::Refunded},
    };
    for (const auto& word : words) {
        EXPECT_EQ(OutcomeOfStatus(QString::fromUtf8(word.status)), word.outcome) << word.status;
    }
    // The pause doubles from 10 to 40 over the first polls and then holds at 60 for the later
    // polls checked here.
    const int pauses[] = {10, 20, 40, 60, 60, 60};
    for (int polls = 0; polls < 6; ++polls) {
        EXPECT_EQ(PauseBeforePoll(polls), pauses[polls]) << polls;
    }
}

TEST(OrderRulesTest, TheServiceClockIsLearnedFromItsAnswers) {
    // A fresh clock knows no offset and gives back the client moment unchanged.
    ServiceClock clock;
    const QDateTime client = QDateTime(QDate(2026, 12, 13), QTime(12, 0), Qt::UTC);
    EXPECT_FALSE(clock.known());
    EXPECT_EQ(clock.ServiceMoment(client), client);
    // The service's clock 3 minutes behind: its answer dated 11:57:00 arrives at 12:00:00.
    clock.Observe(client.addSecs(-180).toSecsSinceEpoch(), client);
    EXPECT_TRUE(clock.known());
    // Trace: the answer's whole-second date is 180 s behind, and the learned offset is half a
    // second less. So client time 12:01:00 maps to 11:59:00 plus 500 ms.
    EXPECT_EQ(clock.ServiceMoment(client.addSecs(60)), client.addSecs(-120).addMSecs(500));

    // Wall times are read as digits and turned into moments by a zone.
    EXPECT_EQ(ServiceClock::ReadWallTime(QStringLiteral(" 2026-12-13 23:59:58 ")),
              QDateTime(QDate(2026, 12, 13), QTime(23, 59, 58), Qt::UTC));
    // ReadWallTime trims blanks but needs a date and a time joined by a space, a real calendar day
    // and an hour below 24; anything else gives an invalid QDateTime.
    for (const char* bad :
         {"", "2026-12-13", "2026-02-30 00:00:00", "2026-12-13T12:00:00", "2026-12-13 24:00:00"}) {
        EXPECT_FALSE(ServiceClock::ReadWallTime(QString::fromUtf8(bad)).isValid()) << bad;
    }
    const QDateTime wall = Wall(8, 0);
    // MomentOf subtracts the zone offset from the wall digits, and WallTime adds it back: 08:00 on
    // a UTC+8 wall is 00:00 UTC.
    EXPECT_EQ(ServiceClock::MomentOf(wall, 8 * 3600), Wall(0, 0));
    EXPECT_EQ(ServiceClock::WallTime(Wall(0, 0), 8 * 3600), wall);
    // Offsets need not be whole hours: UTC+5:45 is accepted, while 100 seconds and 15 hours are
    // refused.
    EXPECT_TRUE(ServiceClock::IsZoneOffset(5 * 3600 + 45 * 60));
    EXPECT_FALSE(ServiceClock::IsZoneOffset(100));
    EXPECT_FALSE(ServiceClock::IsZoneOffset(15 * 3600));
}

TEST(OrderRulesTest, TheDaysAskedForHoldTheWholeSpanOnTheServicesCalendar) {
    const struct {
        const char* name;
        std::optional<int> zone;
        QDateTime from;
        QDateTime to;
        QDate first;
        QDate last;
    } cases[] = {
        {"one day", 0, Wall(12, 0), Wall(12, 1), QDate(2026, 12, 13), QDate(2026, 12, 13)},
        {"across the service's midnight", 8 * 3600, Wall(15, 59, 55), Wall(16, 0, 5),
         QDate(2026, 12, 13), QDate(2026, 12, 14)},
        {"the zone not known: wide enough for any", std::nullopt, Wall(12, 0), Wall(12, 1),
         QDate(2026, 12, 13), QDate(2026, 12, 14)},
        {"the zone not known, early", std::nullopt, Wall(6, 0), Wall(6, 1), QDate(2026, 12, 12),
         QDate(2026, 12, 13)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceClock clock;
        // A nullopt zone leaves the clock not knowing the service's zone, so the span must hold
        // the date of every zone. At 12:00 UTC the far eastern zones are already on the 14th. At
        // 06:00 UTC the far western ones are still on the 12th and none has reached the 14th.
        clock.setZoneOffset(c.zone);
        // From and to are moments in UTC. With UTC+8 known, 15:59:55 to 16:00:05 becomes 23:59:55
        // on the 13th to 00:00:05 on the 14th, so both days are needed.
        const DaySpan days = DaysHolding(c.from, c.to, clock);
        EXPECT_EQ(days.first, c.first);
        EXPECT_EQ(days.last, c.last);
    }
}

TEST(OrderRulesTest, ALostOrderIsTheEarliestRecordInItsWindowNotYetKnown) {
    QTemporaryDir folder;
    // The book lives in a temporary folder, so its files start empty and are removed with the
    // folder.
    OrderBook book(folder.path(), QStringLiteral("demo"));
    TrackedOrder known;
    known.kind = QStringLiteral("话费充值");
    known.target = QStringLiteral("13800138000");
    known.faceValue = QStringLiteral("100");
    known.submittedAt = At(11, 59);
    known.number = QStringLiteral("A");
    // Adding order A to the book is what makes a record numbered A count as already known.
    book.Add(known, At(12, 0));

    PendingOrder order;
    order.kind = QStringLiteral("话费充值");
    order.target = QStringLiteral("13800138000");
    order.faceValue = QStringLiteral("100");
    const auto record = [](const char* number, const char* word, const char* target,
                           const char* value, const QDateTime& at) {
        return RecordedOrder{QString::fromUtf8(number), QString::fromUtf8(word),
                             QString::fromUtf8(target), QString::fromUtf8(value),
                             QStringLiteral("充值中"),  at};
    };
    // The service is in UTC+8 and its clock is known: the request left at 12:00:00 there.
    ServiceClock clock;
    clock.setZoneOffset(8 * 3600);
    // In UTC+8 this window runs from 11:59:55 to 12:01:05 on the service's wall. That is why a
    // record at 11:59:55 counts and records at 11:59:54 and 12:01:06 do not. A record at Wall(4,
    // 0), read as UTC+8 digits, falls eight hours before the window.
    const RecordWindow window{Wall(3, 59, 55), Wall(4, 1, 5)};
    const struct {
        const char* name;
        std::vector<RecordedOrder> records;
        const char* found;  // empty: none
    } cases[] = {
        {"placed just after the request",
         {record("B", "手机充值", "13800138000", "100", Wall(12, 0, 1))},
         "B"},
        {"five seconds before",
         {record("B", "手机充值", "13800138000", "100", Wall(11, 59, 55))},
         "B"},
        {"six seconds before",
         {record("B", "手机充值", "13800138000", "100", Wall(11, 59, 54))},
         ""},
        {"after the window", {record("B", "手机充值", "13800138000", "100", Wall(12, 1, 6))}, ""},
        {"the right time in the client's zone only",
         {record("B", "手机充值", "13800138000", "100", Wall(4, 0))},
         ""},
        {"already known", {record("A", "手机充值", "13800138000", "100", Wall(12, 0))}, ""},
        {"another kind", {record("B", "流量充值", "13800138000", "100", Wall(12, 0))}, ""},
        {"another value", {record("B", "手机充值", "13800138000", "50", Wall(12, 0))}, ""},
        {"the earliest of two",
         {record("C", "手机充值", "13800138000", "100", Wall(12, 0, 2)),
          record("B", "手机充值", "13800138000", "100", Wall(12, 0))},
         "B"},
    };
    for (const auto& c : cases) {
        // A record is found only if its kind word pairs with the order's kind, its target and face
        // value match, its number is not in the book, and its wall time, read in the clock's zone,
        // falls inside the window. Among several it takes the earliest, not the first listed.
        const std::optional<RecordedOrder> found =
            FindPlacedOrder(c.records, order, window, book, clock);
        // An empty expected number stands for no record found.
        EXPECT_EQ(found ? found->number : QString(), QString::fromUtf8(c.found)) << c.name;
    }
}

// Each record goes to one order; an answered order's record shows the service's zone.
TEST(OrderRulesTest, RecordsAreClaimedOnceAndTeachTheZone) {
    QTemporaryDir folder;
    OrderBook book(folder.path(), QStringLiteral("demo"));
    // Each followed order gets a ten-second record window starting at from; answered marks whether
    // its request got an answer.
    const auto followed = [&](const QDateTime& from, bool answered) {
        TrackedOrder order;
        order.kind = QStringLiteral("话费充值");
        order.target = QStringLiteral("13800138000");
        order.faceValue = QStringLiteral("100");
        order.submittedAt = At(12, 0);
        order.record = {from, from.addSecs(10)};
        order.answered = answered;
        book.Add(order, At(12, 0));
    };
    // Two identical answered orders a minute apart; the service writes UTC+5:30.
    followed(Wall(6, 29, 55), true);
    // The windows 06:29:55 to 06:30:05 and 06:30:55 to 06:31:05 UTC, read at UTC+5:30, become
    // 11:59:55 to 12:00:05 and 12:00:55 to 12:01:05. These hold FIRST and LATER; OLD at 11:50 fits
    // neither.
    followed(Wall(6, 30, 55), true);
    const auto record = [](const char* number, const QDateTime& at) {
        return RecordedOrder{QString::fromUtf8(number),     QStringLiteral("手机充值"),
                             QStringLiteral("13800138000"), QStringLiteral("100"),
                             QStringLiteral("充值中"),      at};
    };
    const std::vector<RecordedOrder> records = {
        record("LATER", Wall(12, 1)), record("FIRST", Wall(12, 0)), record("OLD", Wall(11, 50))};
    ServiceClock clock;
    // Two records are claimed and go to the orders by time, whatever their order in the list. The
    // clock starts with no zone and ends holding UTC+5:30, as does the book.
    EXPECT_EQ(book.ClaimRecords(records, clock).size(), 2u);
    EXPECT_EQ(book.orders()[0].number, QStringLiteral("FIRST"));
    EXPECT_EQ(book.orders()[1].number, QStringLiteral("LATER"));
    EXPECT_EQ(clock.zoneOffset(), 5 * 3600 + 1800);
    EXPECT_EQ(book.serviceZone(), 5 * 3600 + 1800);
    // Claimed once: nothing is left for another order, however it fits.
    followed(Wall(6, 29, 55), false);
    // The third order has the first one's window, but FIRST is taken and OLD still fits nothing,
    // so nothing is claimed and its number stays empty.
    EXPECT_TRUE(book.ClaimRecords(records, clock).empty());
    EXPECT_TRUE(book.orders()[2].number.isEmpty());

    // An order whose answer was lost never teaches a zone: the client's own is assumed.
    OrderBook other(folder.path(), QStringLiteral("other"));
    // The copy brings the third order's window, with answered false, into a book for another user.
    TrackedOrder lost = book.orders()[2];
    lost.number.clear();
    other.Add(lost, At(12, 0));
    ServiceClock fresh;
    // On a machine whose own zone is UTC+5:30, the assumed zone puts FIRST inside the window, so a
    // claim there is also accepted.
    EXPECT_TRUE(other.ClaimRecords(records, fresh).empty() ||
                fresh.ZoneOrAssumed(At(12, 0)) == 5 * 3600 + 1800);
    // Whatever was claimed, an unanswered order leaves the clock with no learned zone.
    EXPECT_FALSE(fresh.zoneOffset());
}

TEST(OrderRulesTest, TheBookFileIsNamedSafelyAndReadBack) {
    // A plain lowercase name is kept as it is. The name with a path and the one with a capital
    // letter come out as hex digits, so no name can reach outside the folder.
    EXPECT_EQ(OrderBook::FileName(QStringLiteral("demo02")), QStringLiteral("demo02.json"));
    EXPECT_EQ(OrderBook::FileName(QStringLiteral("../etc")), QStringLiteral("2e2e2f657463.json"));
    EXPECT_EQ(OrderBook::FileName(QStringLiteral("Demo")), QStringLiteral("44656d6f.json"));

    QTemporaryDir folder;
    {
        OrderBook book(folder.path(), QStringLiteral("demo"));
        TrackedOrder order;
        order.kind = QStringLiteral("油卡充值");
        order.target = QStringLiteral("9123456789012345");
        order.faceValue = QStringLiteral("500");
        order.price = 496.50_yuan;
        order.option = QStringLiteral("中国石油");
        order.submittedAt = At(12, 0);
        order.record = {Wall(4, 0), Wall(4, 0, 10)};
        order.answered = true;
        order.number = QStringLiteral("2026121312000009");
        order.status = QStringLiteral("成功");
        order.stage = TrackedOrder::Stage::Succeeded;
        // The service zone is saved with the book and checked after reading.
        book.setServiceZone(8 * 3600);
        book.Add(order, At(12, 0));
    }
    // A second book for the same user reads the file and restores every field set above, including
    // the exact price and the record window.
    const OrderBook read(folder.path(), QStringLiteral("demo"));
    ASSERT_EQ(read.orders().size(), 1u);
    const TrackedOrder& order = read.orders()[0];
    EXPECT_EQ(order.option, QStringLiteral("中国石油"));
    EXPECT_EQ(order.price, 496.50_yuan);
    EXPECT_EQ(order.submittedAt, At(12, 0));
    EXPECT_EQ(order.record.from, Wall(4, 0));
    EXPECT_EQ(order.record.to, Wall(4, 0, 10));
    EXPECT_TRUE(order.answered);
    EXPECT_EQ(order.stage, TrackedOrder::Stage::Succeeded);
    EXPECT_EQ(read.serviceZone(), 8 * 3600);
    // Another account's book is another file.
    EXPECT_TRUE(OrderBook(folder.path(), QStringLiteral("other")).orders().empty());

    // A book written before windows were kept: the window is the client's clock, widely.
    QFile old(folder.filePath(QStringLiteral("old.json")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(R"({"user":"old","orders":[{"kind":"话费充值","target":"13800138000",)"
              R"("faceValue":"100","submittedAt":"2026-12-13 12:00:00","stage":"unconfirmed"}]})");
    old.close();
    const OrderBook earlier(folder.path(), QStringLiteral("old"));
    ASSERT_EQ(earlier.orders().size(), 1u);
    // With no stored window, the window starts at the submission time in UTC moved back by
    // UnknownClockSlackSeconds. The unconfirmed stage keeps the order being followed.
    EXPECT_EQ(earlier.orders()[0].record.from,
              At(12, 0).toUTC().addSecs(-FollowTiming::UnknownClockSlackSeconds));
    EXPECT_TRUE(earlier.orders()[0].following());
    // A file without a zone entry leaves the book with no service zone.
    EXPECT_FALSE(earlier.serviceZone());
}

// The price is kept exactly in fen, and also as the yuan number that books written before held,
// so that those books still read and the builds that wrote them read the new ones.
TEST(OrderRulesTest, TheBookKeepsThePriceInFenAndReadsOlderBooks) {
    QTemporaryDir folder;
    {
        OrderBook book(folder.path(), QStringLiteral("demo"));
        TrackedOrder order;
        order.kind = QStringLiteral("话费充值");
        order.target = QStringLiteral("13800138000");
        order.faceValue = QStringLiteral("100");
        order.price = 98.55_yuan;
        order.submittedAt = At(12, 0);
        book.Add(order, At(12, 0));
    }
    // The file is opened directly below, so pending writes are flushed first.
    OrderBook::FlushWrites();
    QFile written(folder.filePath(OrderBook::FileName(QStringLiteral("demo"))));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    // The price is written twice: exactly in fen and as a yuan number.
    EXPECT_TRUE(text.contains("\"priceFen\": 9855")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"price\": 98.55")) << text.toStdString();

    // A yuan number alone is taken to the nearest fen, so 98.505 reads as 9851 fen. priceFen wins
    // when both keys are present. A price held as text, one too large for an amount, or no price
    // at all leaves the price at zero.
    const struct {
        const char* price;  // the order's price keys as a book holds them
        Money read;
    } cases[] = {
        {R"("price":98.5)", 98.50_yuan},
        {R"("price":0.3)", 0.30_yuan},
        {R"("price":1234.56)", 1234.56_yuan},
        {R"("price":100)", 100_yuan},
        // An older build kept any decimal the page showed: taken to the nearest fen.
        {R"("price":98.505)", 98.51_yuan},
        {R"("priceFen":9855,"price":1)", 98.55_yuan},
        {R"("price":"98.5")", Money()},
        {R"("price":1e300)", Money()},
        {"", Money()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        QFile old(folder.filePath(QStringLiteral("old.json")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write(QByteArray(R"({"user":"old","orders":[{"kind":"话费充值","target":"13800138000",)"
                             R"("faceValue":"100","submittedAt":"2026-12-13 12:00:00",)") +
                  c.price + (*c.price ? "," : "") + R"("stage":"succeeded"}]})");
        old.close();
        const OrderBook earlier(folder.path(), QStringLiteral("old"));
        ASSERT_EQ(earlier.orders().size(), 1u);
        EXPECT_EQ(earlier.orders()[0].price, c.read);
    }
}

}  // namespace
}  // namespace velmora
