// The rules of the kept recharge orders that need no window: reading a records listing, matching
// a record to an order, the end of an order by its status word, and the pauses between polls.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "protocol/Gbk.h"
#include "protocol/Response.h"
#include "recharge/OrderBook.h"

namespace velmora {
namespace {

ServerResponse Answer(const std::string& utf8) {
    return ServerResponse::FromBytes(Utf8ToGbk(utf8));
}

QDateTime At(int hour, int minute, int second = 0) {
    return QDateTime(QDate(2026, 12, 13), QTime(hour, minute, second));
}

TEST(OrderRulesTest, AListingGivesItsRechargeRecordsOnly) {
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
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].number, QStringLiteral("2026121312000001"));
    EXPECT_EQ(records[0].target, QStringLiteral("13800138000"));
    EXPECT_EQ(records[0].faceValue, QStringLiteral("100"));
    EXPECT_EQ(records[0].status, QStringLiteral("充值中"));
    EXPECT_EQ(records[0].submittedAt, At(12, 0));
    EXPECT_EQ(records[1].kindWord, QStringLiteral("宽带充值"));
    EXPECT_TRUE(ReadRecordedOrders(Answer("没有找到记录")).empty());
    EXPECT_TRUE(ReadRecordedOrders(Answer("登录失败")).empty());
}

TEST(OrderRulesTest, KindsFaceValuesAndStatusWords) {
    EXPECT_TRUE(RecordKindMatches(QStringLiteral("话费充值"), QStringLiteral("手机充值")));
    EXPECT_TRUE(RecordKindMatches(QStringLiteral("固话充值"), QStringLiteral("宽带充值")));
    EXPECT_FALSE(RecordKindMatches(QStringLiteral("话费充值"), QStringLiteral("流量充值")));
    EXPECT_TRUE(SameFaceValue(QStringLiteral("50"), QStringLiteral("50.00")));
    EXPECT_FALSE(SameFaceValue(QStringLiteral("50"), QStringLiteral("500")));
    EXPECT_TRUE(SameFaceValue(QStringLiteral("1G"), QStringLiteral("1G")));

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
    const int pauses[] = {10, 20, 40, 60, 60, 60};
    for (int polls = 0; polls < 6; ++polls) {
        EXPECT_EQ(PauseBeforePoll(polls), pauses[polls]) << polls;
    }
}

TEST(OrderRulesTest, ALostOrderIsTheNewestFittingRecordNotYetKnown) {
    QTemporaryDir folder;
    OrderBook book(folder.path(), QStringLiteral("demo"));
    TrackedOrder known;
    known.kind = QStringLiteral("话费充值");
    known.target = QStringLiteral("13800138000");
    known.faceValue = QStringLiteral("100");
    known.submittedAt = At(11, 59);
    known.number = QStringLiteral("A");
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
    const struct {
        const char* name;
        std::vector<RecordedOrder> records;
        const char* found;  // empty: none
    } cases[] = {
        {"placed just after the request",
         {record("B", "手机充值", "13800138000", "100", At(12, 0, 1))},
         "B"},
        {"two minutes before", {record("B", "手机充值", "13800138000", "100", At(11, 58))}, "B"},
        {"older than two minutes",
         {record("B", "手机充值", "13800138000", "100", At(11, 57, 59))},
         ""},
        {"already known", {record("A", "手机充值", "13800138000", "100", At(12, 0))}, ""},
        {"another kind", {record("B", "流量充值", "13800138000", "100", At(12, 0))}, ""},
        {"another value", {record("B", "手机充值", "13800138000", "50", At(12, 0))}, ""},
        {"the newest of two",
         {record("B", "手机充值", "13800138000", "100", At(12, 0)),
          record("C", "手机充值", "13800138000", "100", At(12, 0, 2))},
         "C"},
    };
    for (const auto& c : cases) {
        const std::optional<RecordedOrder> found =
            FindPlacedOrder(c.records, order, At(12, 0), book);
        EXPECT_EQ(found ? found->number : QString(), QString::fromUtf8(c.found)) << c.name;
    }
}

TEST(OrderRulesTest, TheBookFileIsNamedSafelyAndReadBack) {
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
        order.price = 496.5;
        order.option = QStringLiteral("中国石油");
        order.submittedAt = At(12, 0);
        order.number = QStringLiteral("2026121312000009");
        order.status = QStringLiteral("成功");
        order.stage = TrackedOrder::Stage::Succeeded;
        book.Add(order, At(12, 0));
    }
    const OrderBook read(folder.path(), QStringLiteral("demo"));
    ASSERT_EQ(read.orders().size(), 1u);
    const TrackedOrder& order = read.orders()[0];
    EXPECT_EQ(order.option, QStringLiteral("中国石油"));
    EXPECT_DOUBLE_EQ(order.price, 496.5);
    EXPECT_EQ(order.submittedAt, At(12, 0));
    EXPECT_EQ(order.stage, TrackedOrder::Stage::Succeeded);
    // Another account's book is another file.
    EXPECT_TRUE(OrderBook(folder.path(), QStringLiteral("other")).orders().empty());
}

}  // namespace
}  // namespace velmora
