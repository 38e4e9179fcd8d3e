#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace velmora {

// One column of the record list: its title and width in pixels.
struct RecordColumn {
    QString title;
    int width = 0;
};

// The record kinds of the kind list, in order; the last one looks for one order number.
QStringList RecordKinds();
inline const QString OrderNumberKind = QStringLiteral("指定订单号");
// The time spans of the span list, in order; the last one uses the two date boxes.
QStringList RecordSpans();
inline const QString CustomSpan = QStringLiteral("自定义日期");

// The columns listed for a record kind, a title-less column of width 0 first; none for any
// other text (such as "指定订单号").
const std::vector<RecordColumn>& RecordColumns(const QString& kind);

// The record kind whose columns show records of `word` ("提现" → "资金提现记录"); empty for a
// word the list does not know.
QString RecordKindOfWord(const QString& word);

// One row of the list: the kind whose columns it fills, and its cells in their order (the first,
// title-less column included).
struct RecordRow {
    QString kind;
    QStringList cells;
};

// The row of one record line of the service's answer: fields joined by "#<>#", numbered from 1
// (1 the order number, 2 the kind word, 8 the amount, 9 the status, 10 the time). The first kind
// word found after a separator decides how the cells are filled; a line with none gives no row.
std::optional<RecordRow> RecordRowFill(const QString& line);

// A listing answer: its first line (the found order's kind word when one order number was
// searched), and the rows of the lines between the first and the last.
struct RecordListing {
    QString header;
    std::vector<RecordRow> rows;
};
RecordListing ReadRecordListing(const QString& answer);

// Why a custom date span cannot be searched ("查询的日期间隔不能超过一个月" and the like), or
// nothing when it can. `now` is the local time.
std::optional<QString> CustomSpanRefusal(const QDate& start, const QDate& end,
                                         const QDateTime& now);

// The span limits as sent: "yyyy-MM-dd 00:00:00" and "yyyy-MM-dd 23:59:59".
QString SpanStartText(const QDate& date);
QString SpanEndText(const QDate& date);

}  // namespace velmora
