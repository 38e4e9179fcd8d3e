// The account's records: chaxun.php lists those of one kind in a span of days, or finds one by its
// number.
#include <algorithm>
#include <vector>

#include "rules/Clock.h"
#include "rules/Money.h"
#include "rules/TypedText.h"
#include "scripts/Answer.h"
#include "scripts/Scripts.h"

namespace velmora::service {
namespace {

constexpr std::string_view kNothingFoundWord = "没有找到记录";
// The last line of a listing; the client looks for it and does not show it.
constexpr std::string_view kListingDoneWord = "查找完成";
constexpr std::string_view kLineBreak = "\r\n";
// The most record lines one answer carries (the newest).
constexpr std::size_t kMaxRecordLines = 500;

constexpr std::string_view kByNumberKind = "指定订单号";

struct ListingKind {
    std::string_view text;
    RecordKind kind;
};
constexpr ListingKind kListingKinds[] = {
    {"缴费充值记录", RecordKind::Orders},  {"签到收入记录", RecordKind::SignIns},
    {"账户充值记录", RecordKind::TopUps},  {"资金提现记录", RecordKind::Withdrawals},
    {"综合查询记录", RecordKind::Queries}, {"开通升级记录", RecordKind::LevelChanges},
};

// A span of whole local days, counted back from today.
struct DaySpan {
    std::string_view text;
    int firstDaysAgo;
    int lastDaysAgo;
};
constexpr DaySpan kDaySpans[] = {
    {"今天", 0, 0},
    {"昨天", 1, 1},
    {"最近一周", 6, 0},
    {"最近三十天", 29, 0},
};
// From the start time to the end time the request sends ("2024-03-05 00:00:00").
constexpr std::string_view kCustomSpan = "自定义日期";

// Seconds since the epoch, both ends included.
struct TimeSpan {
    std::int64_t from = 0;
    std::int64_t to = 0;
};

// ---- record lines ---------------------------------------------------------------------------

// A record line has 13 fields, numbered from 1; these mean the same for every kind.
constexpr std::size_t kLineFields = 13;
constexpr std::size_t kNumberField = 1;
constexpr std::size_t kKindField = 2;
constexpr std::size_t kAmountField = 8;
constexpr std::size_t kStateField = 9;
constexpr std::size_t kTimeField = 10;

// A field keeps no "#" and no control character: the client splits the answer into lines at CR
// LF and each line into fields at "#<>#", and with no "#" inside a field every "#<>#" is a
// separator.
std::string LineText(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (char c : text) {
        if (c != '#' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            plain += c;
        }
    }
    return plain;
}

// One record: its number, kind word, amount, state and time, and the fields its kind adds; a
// field nothing applies to stays empty.
class RecordLine {
public:
    RecordLine(std::string_view number, std::string_view kindWord, std::int64_t amountFen,
               std::string_view state, std::string_view time) {
        set(kNumberField, number);
        set(kKindField, kindWord);
        set(kAmountField, FormatFen(amountFen));
        set(kStateField, state);
        set(kTimeField, time);
    }

    RecordLine& set(std::size_t field, std::string_view text) {
        fields_.at(field - 1) = LineText(text);
        return *this;
    }

    const std::string& kindWord() const { return fields_[kKindField - 1]; }
    std::string text() const { return JoinAnswer(fields_); }

private:
    std::vector<std::string> fields_ = std::vector<std::string>(kLineFields);
};

// A stored word and the word a record line shows for it.
struct Wording {
    std::string_view stored;
    std::string_view shown;
};

// The shown word of a stored one; a word the table does not hold is shown as it is.
template <std::size_t N>
std::string_view Shown(const Wording (&table)[N], std::string_view stored) {
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [&](const Wording& w) { return w.stored == stored; });
    return found != std::end(table) ? found->shown : stored;
}

constexpr std::string_view kDoneWord = "成功";

// Recharge orders: 3 the number recharged, 7 the face value as the order sent it (yuan; MB for
// data, 1 for 1G; the quantity for Tencent products), 8 the price, 9 the state, 10 submitted,
// 11 the feedback time.
constexpr Wording kOrderKindWords[] = {
    {"话费充值", "手机充值"}, {"流量充值", "流量充值"}, {"油卡充值", "油卡充值"},
    {"腾讯充值", "腾讯充值"}, {"固话充值", "固话充值"},
};
// A fixed-line order of the line kind "宽带" recharges a broadband line.
constexpr std::string_view kFixedLineKind = "固话充值";
constexpr std::string_view kBroadbandLine = "宽带";
constexpr std::string_view kBroadbandWord = "宽带充值";
constexpr Wording kOrderStates[] = {
    {OrderSubmitted, "充值中"}, {OrderDone, "成功"}, {OrderFailed, "失败"}};
constexpr std::string_view kNoFeedbackTime = "0000-00-00 00:00:00";

RecordLine OrderLine(const Order& o) {
    const std::string_view word = o.kind == kFixedLineKind && o.extra == kBroadbandLine
                                      ? kBroadbandWord
                                      : Shown(kOrderKindWords, o.kind);
    RecordLine line(o.number, word, o.priceFen, Shown(kOrderStates, o.state),
                    Clock::DateTime(o.submittedAt));
    line.set(3, o.target).set(7, o.faceValue);
    line.set(11, o.feedbackAt != 0 ? Clock::DateTime(o.feedbackAt) : std::string(kNoFeedbackTime));
    return line;
}

// Sign-ins: 3 the way it was claimed, 5 the terminal, 8 the amount, 10 the time.
RecordLine SignInLine(const SignInEntry& s) {
    RecordLine line(SignInNumber(s), "签到", s.amountFen, kDoneWord, s.at);
    line.set(3, s.mode).set(5, s.terminal);
    return line;
}

// Paid top-ups: 5 the remark (how it was paid), 6 the channel, 8 the amount, 10 created, 11 paid.
struct TopUpChannel {
    std::string_view stored;
    std::string_view name;
    std::string_view remark;
};
constexpr TopUpChannel kTopUpChannels[] = {
    {"kuaijie", "快捷支付", "银联无卡快捷支付"},
    {"qq", "QQ钱包", "QQ钱包扫码支付"},
    {"zhifubao", "支付宝", "支付宝扫码支付"},
    {"weixin", "微信支付", "微信扫码支付"},
};

RecordLine TopUpLine(const TopUp& t) {
    const auto channel = std::find_if(std::begin(kTopUpChannels), std::end(kTopUpChannels),
                                      [&](const TopUpChannel& c) { return c.stored == t.channel; });
    const bool known = channel != std::end(kTopUpChannels);
    RecordLine line(t.number, "存入", t.amountFen, kDoneWord, Clock::DateTime(t.createdAt));
    line.set(5, known ? channel->remark : "").set(6, known ? channel->name : t.channel);
    line.set(11, Clock::DateTime(t.paidAt));
    return line;
}

// Withdrawals: 5 the card (masked), 8 the amount, 9 the state, 10 requested, 13 the bank and the
// arrival.
constexpr Wording kWithdrawalStates[] = {{WithdrawalPending, "处理中"}, {WithdrawalDone, "成功"}};

// The first four and the last four digits, a star for each between.
std::string MaskedCard(std::string_view card) {
    if (card.size() <= 8) {
        return std::string(card.size(), '*');
    }
    return std::string(card.substr(0, 4)) + std::string(card.size() - 8, '*') +
           std::string(card.substr(card.size() - 4));
}

RecordLine WithdrawalLine(const Withdrawal& w) {
    RecordLine line(w.number, "提现", w.amountFen, Shown(kWithdrawalStates, w.state),
                    Clock::DateTime(w.requestedAt));
    line.set(5, MaskedCard(w.cardNumber));
    line.set(13, w.state == WithdrawalDone
                     ? w.bankName + " 已于" + Clock::DateTime(w.doneAt) + "到账"
                     : w.bankName + " 预计" + w.arrival + "到账");
    return line;
}

// Verification queries: 3, 5 and 6 the inputs as kept (masked), 8 the price, 10 the time, 13 the
// result. The service keeps no result, only the charge, so 13 says that it was charged.
constexpr Wording kQueryKindWords[] = {
    {"身份证查询", "身份证效验"},
    {"手机号查询", "手机号效验"},
    {"银行卡查询", "银行卡效验"},
    {"企业工商查询", "企业工商查询"},
};
constexpr std::string_view kChargedWord = "已扣费";

RecordLine QueryLine(const QueryRecord& q) {
    RecordLine line(q.number, Shown(kQueryKindWords, q.kind), q.priceFen, kDoneWord,
                    Clock::DateTime(q.at));
    line.set(3, q.personName).set(5, q.idNumber).set(6, q.detail).set(13, kChargedWord);
    return line;
}

// Openings and upgrades ("开通", "升级"): 3 the former level, 4 the new one, 8 the price.
RecordLine LevelChangeLine(const LevelChange& l) {
    RecordLine line(l.number, l.kind, l.priceFen, kDoneWord, Clock::DateTime(l.at));
    line.set(3, l.fromLevel).set(4, l.toLevel);
    return line;
}

// The lines of the records read, in their order (one kind at a time, the newest first).
std::vector<RecordLine> LinesOf(const ListedRecords& records) {
    std::vector<RecordLine> lines;
    for (const Order& o : records.orders) {
        lines.push_back(OrderLine(o));
    }
    for (const SignInEntry& s : records.signIns) {
        lines.push_back(SignInLine(s));
    }
    for (const TopUp& t : records.topUps) {
        lines.push_back(TopUpLine(t));
    }
    for (const Withdrawal& w : records.withdrawals) {
        lines.push_back(WithdrawalLine(w));
    }
    for (const QueryRecord& q : records.queries) {
        lines.push_back(QueryLine(q));
    }
    for (const LevelChange& l : records.levelChanges) {
        lines.push_back(LevelChangeLine(l));
    }
    return lines;
}

// ---- chaxun.php -----------------------------------------------------------------------------

bool IsSpanText(std::string_view text) {
    return text == kCustomSpan || std::any_of(std::begin(kDaySpans), std::end(kDaySpans),
                                              [&](const DaySpan& s) { return s.text == text; });
}

// The span field 4 names, with fields 5 and 6 for a custom one; none when a custom span's times
// are not local times as "2024-03-05 00:00:00". An end before the start is a span with nothing in
// it.
std::optional<TimeSpan> SpanOf(const ScriptCall& call) {
    const std::string& text = call.field(4);
    if (text == kCustomSpan) {
        const std::optional<std::int64_t> from = Clock::ParseDateTime(call.field(5));
        const std::optional<std::int64_t> to = Clock::ParseDateTime(call.field(6));
        if (!from || !to) {
            return std::nullopt;
        }
        return TimeSpan{*from, *to};
    }
    const auto span = std::find_if(std::begin(kDaySpans), std::end(kDaySpans),
                                   [&](const DaySpan& s) { return s.text == text; });
    if (span == std::end(kDaySpans)) {
        return std::nullopt;
    }
    const std::int64_t now = call.now();
    return TimeSpan{Clock::StartOfDay(now, -span->firstDaysAgo),
                    Clock::StartOfDay(now, 1 - span->lastDaysAgo) - 1};
}

}  // namespace

// chaxun.php: user name, password, record kind, time span, start time, end time, order number.
// The answer's lines, joined by CR LF: a header (the kind asked for, or the kind word of the
// record a number found), one line per record, "查找完成"; or "没有找到记录" alone.
std::string ListRecords(ScriptCall& call) {
    const std::optional<Account> account = call.Authenticate();
    if (!account) {
        return std::string(LoginFailedWord);
    }
    const std::string& kindText = call.field(3);
    const auto kind = std::find_if(std::begin(kListingKinds), std::end(kListingKinds),
                                   [&](const ListingKind& k) { return k.text == kindText; });
    const bool byNumber = kindText == kByNumberKind;
    if ((kind == std::end(kListingKinds) && !byNumber) || !IsSpanText(call.field(4))) {
        return std::string(UnknownKindWord);
    }

    std::vector<RecordLine> lines;
    if (byNumber) {
        // A number names one record whenever it was made: the span and its times are not read.
        lines = LinesOf(call.store().FindRecord(account->id, Trimmed(call.field(7))));
    } else {
        const std::optional<TimeSpan> span = SpanOf(call);
        if (!span) {
            return std::string(UnknownKindWord);
        }
        lines = LinesOf(call.store().ListRecords(account->id, kind->kind, span->from, span->to,
                                                 kMaxRecordLines));
    }
    if (lines.empty()) {
        return std::string(kNothingFoundWord);
    }
    std::string answer = byNumber ? lines.front().kindWord() : kindText;
    for (const RecordLine& line : lines) {
        answer.append(kLineBreak).append(line.text());
    }
    answer.append(kLineBreak).append(kListingDoneWord);
    return answer;
}

}  // namespace velmora::service
