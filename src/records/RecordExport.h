#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "protocol/Money.h"
#include "records/RecordRows.h"

namespace velmora {

// What one exported cell holds. Amounts are money with two decimals and a total, summed in fen;
// numbers are other figures (a face value); order numbers, phone and card numbers stay text.
// An amount cell is one the listing shows as an amount (`Money::Parse`); anything else in an
// amount column stays text as listed, and counts in no total.
enum class ExportCellType { Empty, Text, Amount, Number, DateTime };

struct ExportCell {
    ExportCellType type = ExportCellType::Empty;
    QString text;       // as listed (text cells, and what the others were read from)
    Money amount;       // amounts
    double number = 0;  // numbers
    QDateTime time;     // date-times

    bool operator==(const ExportCell&) const = default;
};

// A listing as a sheet: the list's titled columns, one row per listed record, and a last row
// with "合计" and the total of each amount column. Widths are in characters (a Chinese character
// counts two).
struct ExportSheet {
    QStringList headers;
    std::vector<ExportCellType> columnTypes;
    std::vector<int> widths;
    std::vector<std::vector<ExportCell>> rows;
    std::vector<ExportCell> total;
};

enum class ExportFormat { Xlsx, Csv };

inline const QString NothingToExportMessage = QStringLiteral("列表中没有记录，没有可导出的内容");
inline const QString TotalCaption = QStringLiteral("合计");

// The sheet of the rows listed under the columns of `kind`; nothing when there is no row.
std::optional<ExportSheet> BuildExportSheet(const QString& kind,
                                            const std::vector<RecordRow>& rows);

// The file name a save dialog proposes: "Velmora-<kind>-<from>-<to>.xlsx" (or ".csv"), the dates
// as yyyyMMdd.
QString ExportFileName(const QString& kind, const QDate& from, const QDate& to,
                       ExportFormat format);

// Writes the sheet to `path` through a temporary file beside it that then replaces `path`, so
// that a failed export never leaves half a file. Gives why it failed, or nothing.
std::optional<QString> WriteExport(const ExportSheet& sheet, ExportFormat format,
                                   const QString& path);

// The whole export of listed rows: nothing to export, or the write's failure, as a message.
std::optional<QString> ExportRecords(const QString& kind, const std::vector<RecordRow>& rows,
                                     ExportFormat format, const QString& path);

// The CSV text of a sheet (UTF-8 with a byte-order mark, CR LF line ends).
QByteArray CsvText(const ExportSheet& sheet);

}  // namespace velmora
