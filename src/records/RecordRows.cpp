/*
 * Turns the listing answers of the record service into rows for the record list, and supplies the
 * kind list, span list and column sets that the list shows. A table of row fillers, searched in a
 * fixed order, ties each kind word to a record kind and to where each cell comes from: a numbered
 * field of the line or a fixed text. RecordRowFill picks the first filler whose word follows a
 * separator in the line, splits the line and fills the cells after an empty first cell.
 * ReadRecordListing does this for every line between the first and the last. CustomSpanRefusal and
 * the span texts check and format the dates a search sends.
 */
#include "records/RecordRows.h"

#include <map>

namespace velmora {
namespace {

// Used twice: to split a line into fields, and, put before a kind word, to find which filler a
// line belongs to.
const QString kSeparator = QStringLiteral("#<>#");
// The feedback time that recharge lines carry before any feedback arrives; such rows show an empty
// cell instead.
const QString kNoFeedbackTime = QStringLiteral("0000-00-00 00:00:00");

// Where a cell comes from: a field of the line (numbered from 1), or a fixed text.
struct CellSource {
    // Numbered from 1; only read when `fixed` is null.
    int field = 0;
    // Non-null makes the cell this text; Empty() gives an empty fixed text rather than a field.
    const char* fixed = nullptr;
};
constexpr CellSource F(int field) { return {field, nullptr}; }
constexpr CellSource T(const char* text) { return {0, text}; }
constexpr CellSource Empty() { return {0, ""}; }

// Each filler's cell count plus the leading empty cell equals its kind's column count, e.g. the
// eight recharge cells plus one give the nine columns of "缴费充值记录".
struct RowFiller {
    const char* word;  // the kind word after the separator
    const char* kind;  // the record kind whose columns the row fills
    std::vector<CellSource> cells;
    bool feedbackTime = false;  // the last cell stays empty for the "no time yet" text
};

// In the order the words are looked for.
const std::vector<RowFiller>& RowFillers() {
    // Shared by every recharge word; its last cell, field 11, is the feedback time that
    // `feedbackTime` clears.
    static const std::vector<CellSource> recharge = {F(1), F(2), F(3),  F(7),
                                                     F(8), F(9), F(10), F(11)};
    static const std::vector<CellSource> check = {F(1), F(2),  F(3),  F(5), F(6),
                                                  F(8), F(9), F(10), F(13)};
    static const std::vector<CellSource> level = {F(1), F(2), F(8), F(3), F(4), F(9), F(10)};
    // Matching is by substring, so when a line holds several of these words the one listed first
    // wins.
    static const std::vector<RowFiller> fillers = {
        {"提现", "资金提现记录", {F(1), F(2), F(8), F(5), F(9), F(10), F(13)}},
        {"开通", "开通升级记录", level},
        {"升级", "开通升级记录", level},
        {"手机充值", "缴费充值记录", recharge, true},
        {"流量充值", "缴费充值记录", recharge, true},
        {"油卡充值", "缴费充值记录", recharge, true},
        {"身份证效验",
         "综合查询记录",
         {F(1), F(2), F(3), F(5), Empty(), F(8), F(9), F(10), F(13)}},
        {"签到",
         "签到收入记录",
         {F(1), F(8), F(3), F(5), T("信用账户"), T("成功"), F(10)}},
        {"存入",
         "账户充值记录",
         {F(1), F(8), F(6), T("余额账户"), T("成功"), F(11), F(5)}},
        {"手机号效验", "综合查询记录", check},
        {"银行卡效验", "综合查询记录", check},
        {"企业工商查询",
         "综合查询记录",
         {F(1), F(2), F(6), Empty(), Empty(), F(8), F(9), F(10), T("结果不保存")}},
        {"腾讯充值", "缴费充值记录", recharge, true},
        {"固话充值", "缴费充值记录", recharge, true},
        {"宽带充值", "缴费充值记录", recharge, true},
    };
    return fillers;
}

}  // namespace

// The last kind, OrderNumberKind, has no column set of its own in RecordColumns.
QStringList RecordKinds() {
    return {QStringLiteral("缴费充值记录"), QStringLiteral("签到收入记录"),
            QStringLiteral("账户充值记录"), QStringLiteral("资金提现记录"),
            QStringLiteral("综合查询记录"), QStringLiteral("开通升级记录"), OrderNumberKind};
}

QStringList RecordSpans() {
    return {QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("最近一周"),
            QStringLiteral("最近三十天"), CustomSpan};
}

const std::vector<RecordColumn>& RecordColumns(const QString& kind) {
    static const std::map<QString, std::vector<RecordColumn>> sets = {
        {QStringLiteral("缴费充值记录"),
         {{{}, 0},
          {QStringLiteral("订单号"), 110},
          {QStringLiteral("类型"), 60},
          {QStringLiteral("号码"), 160},
          {QStringLiteral("面额"), 80},
          {QStringLiteral("支出"), 70},
          {QStringLiteral("状态"), 80},
          {QStringLiteral("提交时间"), 140},
          {QStringLiteral("反馈时间"), 140}}},
        {QStringLiteral("签到收入记录"),
         {{{}, 0},
          {QStringLiteral("订单号"), 110},
          {QStringLiteral("金额"), 100},
          {QStringLiteral("领取方式"), 120},
          {QStringLiteral("操作终端"), 120},
          {QStringLiteral("入账账户"), 120},
          {QStringLiteral("状态"), 100},
          {QStringLiteral("到账时间"), 140}}},
        {QStringLiteral("账户充值记录"),
         {{{}, 0},
          {QStringLiteral("订单号"), 110},
          {QStringLiteral("金额"), 100},
          {QStringLiteral("充值途径"), 120},
          {QStringLiteral("入账账户"), 120},
          {QStringLiteral("状态"), 100},
          {QStringLiteral("到账时间"), 140},
          {QStringLiteral("备注"), 120}}},
        {QStringLiteral("资金提现记录"),
         {{{}, 0},
          {QStringLiteral("订单号"), 110},
          {QStringLiteral("类型"), 60},
          {QStringLiteral("金额"), 100},
          {QStringLiteral("卡号"), 150},
          {QStringLiteral("状态"), 100},
          {QStringLiteral("日期"), 140},
          {QStringLiteral("备注"), 180}}},
        {QStringLiteral("综合查询记录"),
         {{{}, 0},
          {QStringLiteral("订单号"), 110},
          {QStringLiteral("类型"), 90},
          {QStringLiteral("查询信息1"), 90},
          {QStringLiteral("查询信息2"), 90},
          {QStringLiteral("查询信息3"), 90},
          {QStringLiteral("支出"), 70},
          {QStringLiteral("状态"), 80},
          {QStringLiteral("操作时间"), 140},
          {QStringLiteral("结果"), 90}}},
        {QStringLiteral("开通升级记录"),
         {{{}, 0},
          {QStringLiteral("订单号"), 110},
          {QStringLiteral("类型"), 60},
          {QStringLiteral("金额"), 100},
          {QStringLiteral("原级别"), 150},
          {QStringLiteral("开通/升级为"), 150},
          {QStringLiteral("状态"), 100},
          {QStringLiteral("日期"), 140}}},
    };
    // Static so that the reference returned for an unknown kind stays valid after the call.
    static const std::vector<RecordColumn> none;
    const auto found = sets.find(kind);
    return found == sets.end() ? none : found->second;
}

// Exact equality against each word, unlike RecordRowFill, which looks for the word inside a line.
QString RecordKindOfWord(const QString& word) {
    for (const RowFiller& filler : RowFillers()) {
        if (word == QString::fromUtf8(filler.word)) {
            return QString::fromUtf8(filler.kind);
        }
    }
    return {};
}

std::optional<RecordRow> RecordRowFill(const QString& line) {
    for (const RowFiller& filler : RowFillers()) {
        // Because the separator is put before the word, the word is only found at the start of a
        // field after the first; a word in field 1 alone gives no match.
        if (!line.contains(kSeparator + QString::fromUtf8(filler.word))) {
            continue;
        }
        const QStringList fields = line.split(kSeparator);
        auto field = [&fields](int number) {
            // A field number past the end of the line yields empty text instead of failing.
            return number >= 1 && number <= fields.size() ? fields.at(number - 1) : QString();
        };
        RecordRow row;
        row.kind = QString::fromUtf8(filler.kind);
        row.cells.append(QString());  // the title-less first column
        for (const CellSource& source : filler.cells) {
            row.cells.append(source.fixed ? QString::fromUtf8(source.fixed) : field(source.field));
        }
        // Only the recharge fillers clear it, and only when the cell equals the placeholder
        // exactly.
        if (filler.feedbackTime && row.cells.last() == kNoFeedbackTime) {
            row.cells.last().clear();
        }
        return row;
    }
    return std::nullopt;
}

RecordListing ReadRecordListing(const QString& answer) {
    const QStringList lines = answer.split(QStringLiteral("\r\n"));
    RecordListing listing;
    listing.header = lines.value(0);
    // Skips the first line (the header) and the last; for "H\r\nA\r\nB\r\nEnd" rows come from A
    // and B only, and an answer of one or two lines gives no rows. Lines matching no filler are
    // dropped.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        if (std::optional<RecordRow> row = RecordRowFill(lines.at(i))) {
            listing.rows.push_back(std::move(*row));
        }
    }
    return listing;
}

std::optional<QString> CustomSpanRefusal(const QDate& start, const QDate& end,
                                         const QDateTime& now) {
    // Up to 32 days apart is allowed: 1 March to 2 April passes, 1 March to 3 April is refused. An
    // end before the start passes this check.
    if (start.daysTo(end) > 32) {
        return QStringLiteral("查询的日期间隔不能超过一个月");
    }
    // Compares midnight of the date with now, so today passes and tomorrow is refused.
    if (QDateTime(start, QTime(0, 0)) > now) {
        return QStringLiteral("起始日期不能大于今日");
    }
    if (QDateTime(end, QTime(0, 0)) > now) {
        return QStringLiteral("结束日期不能大于今日");
    }
    return std::nullopt;
}

QString SpanStartText(const QDate& date) {
    // With SpanEndText, covers both dates as whole days.
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QString SpanEndText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
}

}  // namespace velmora
