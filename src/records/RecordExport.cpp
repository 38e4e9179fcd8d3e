/*
 * Exports a records list to a spreadsheet file. BuildExportSheet takes the list's titled columns
 * for the record kind, types each cell by its column title, sums every amount column into a total
 * row, and sizes the columns. WriteExport then writes that sheet either as CSV through QSaveFile,
 * or as an XLSX workbook through libxlsxwriter into a temporary file that is renamed over the
 * target. ExportRecords runs the two in order and returns a message on failure, or nothing on
 * success.
 */
#include "records/RecordExport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace velmora {
namespace {

// Gives the shown text of time cells, in the same shape that ReadTime accepts.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Types go by exact column title only: "金额" is an amount, while a title such as "金额(元)" would be
// text.
ExportCellType TypeOfColumn(const QString& title) {
    static const QStringList amounts = {QStringLiteral("金额"), QStringLiteral("支出")};
    static const QStringList numbers = {QStringLiteral("面额")};
    static const QStringList times = {QStringLiteral("提交时间"), QStringLiteral("反馈时间"),
                                      QStringLiteral("到账时间"), QStringLiteral("日期"),
                                      QStringLiteral("操作时间")};
    if (amounts.contains(title)) {
        return ExportCellType::Amount;
    }
    if (numbers.contains(title)) {
        return ExportCellType::Number;
    }
    if (times.contains(title)) {
        return ExportCellType::DateTime;
    }
    return ExportCellType::Text;
}

// "yyyy-MM-dd HH:mm:ss" as a local time; invalid when the text is anything else. Read by hand:
// the general format parser costs more than the rest of an export of a long list together.
QDateTime ReadTime(const QString& text) {
    // Each d stands for a digit; every other character must match exactly, so the text must be 19
    // characters with dashes, a space and colons in place.
    static constexpr std::u16string_view shape = u"dddd-dd-dd dd:dd:dd";
    if (text.size() != static_cast<qsizetype>(shape.size())) {
        return {};
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char16_t c = text.at(static_cast<qsizetype>(i)).unicode();
        // Only ASCII digits pass; full-width digits make the time invalid.
        if (shape[i] == u'd' ? (c < u'0' || c > u'9') : c != shape[i]) {
            return {};
        }
    }
    // Reads count characters from at as a decimal number; the shape check above has made sure they
    // are digits.
    const auto number = [&text](qsizetype at, qsizetype count) {
        int value = 0;
        for (qsizetype i = at; i < at + count; ++i) {
            value = value * 10 + (text.at(i).unicode() - u'0');
        }
        return value;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const int hour = number(11, 2);
    const int minute = number(14, 2);
    const int second = number(17, 2);
    // Digits that pass the shape can still name no date or time, such as month 13 or hour 24;
    // those stay invalid, and the cell stays text.
    if (!date.isValid() || !QTime::isValid(hour, minute, second)) {
        return {};
    }
    return QDateTime(date, QTime(hour, minute, second));
}

// A cell of a column's type; text the type cannot read stays text as listed.
ExportCell CellOf(ExportCellType type, const QString& listed) {
    ExportCell cell;
    cell.text = listed;
    const QString text = listed.trimmed();
    // A blank cell keeps ExportCell's default type along with its listed text.
    if (text.isEmpty()) {
        return cell;
    }
    // From here on, the cell is text unless its column's parser accepts it, so a "面额" cell reading
    // "N/A" is exported as text.
    cell.type = ExportCellType::Text;
    if (type == ExportCellType::Amount) {
        if (const std::optional<Money> amount = Money::Parse(text.toStdString())) {
            cell.type = type;
            cell.amount = *amount;
        }
    } else if (type == ExportCellType::Number) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        // A value that parses but is not finite stays text.
        if (ok && std::isfinite(value)) {
            cell.type = type;
            cell.number = value;
        }
    } else if (type == ExportCellType::DateTime) {
        const QDateTime time = ReadTime(text);
        if (time.isValid()) {
            cell.type = type;
            cell.time = time;
        }
    }
    return cell;
}

// What a spreadsheet shows of a cell, for the column widths and the CSV text.
QString ShownText(const ExportCell& cell) {
    switch (cell.type) {
        case ExportCellType::Amount:
            return QString::fromStdString(cell.amount.Text());
        case ExportCellType::DateTime:
            return cell.time.toString(kTimeFormat);
        case ExportCellType::Empty:
            return {};
        // Number cells land here too: they show their listed text, trimmed, rather than a
        // reformatted double.
        default:
            return cell.text.trimmed();
    }
}

// Columns as a spreadsheet counts them: a Chinese (wide) character takes two.
int DisplayWidth(const QString& text) {
    int width = 0;
    for (const QChar c : text) {
        // Every UTF-16 unit from U+1100 up counts as two: "订单号" is 6 wide and "abc" is 3. A
        // character outside the BMP is two units and so counts 4.
        width += c.unicode() >= 0x1100 ? 2 : 1;
    }
    return width;
}

// Summed in fen, so that a long list adds up to exactly what its rows say.
Money TotalOf(const std::vector<std::vector<ExportCell>>& rows, std::size_t column) {
    Money total;
    for (const std::vector<ExportCell>& row : rows) {
        // Only cells typed Amount are added; a text cell in an amount column is left out of the
        // total.
        if (row[column].type == ExportCellType::Amount) {
            total += row[column].amount;
        }
    }
    return total;
}

// An amount as the workbook stores it: a number, which a spreadsheet keeps as a double. Every
// amount within `Money::MaxFen` has at most 15 significant digits, which the number written
// (16 significant digits) gives back exactly.
double WorkbookNumber(Money amount) {
    // 12345 fen becomes 123.45.
    return static_cast<double>(amount.fen()) / 100;
}

QString CsvField(const ExportCell& cell) {
    QString text = ShownText(cell);
    if (cell.type == ExportCellType::Text) {
        // Eleven or more plain digits: 12345678901234 becomes ="12345678901234", and the field
        // quoting below then turns that into "=""12345678901234""".
        static const QRegularExpression longDigits(QStringLiteral("^[0-9]{11,}$"));
        if (longDigits.match(text).hasMatch()) {
            // A spreadsheet would read a long number (an order or card number) as a figure and
            // show it in exponent form, losing its last digits.
            text = QStringLiteral("=\"") + text + QStringLiteral("\"");
        } else if (!text.isEmpty() && QStringLiteral("=+-@").contains(text.front())) {
            // Text from the service never becomes a formula in the user's spreadsheet.
            text.prepend(QLatin1Char('\''));
        }
    }
    // Quoted as CSV requires when the field holds a comma, a quote or a line break, with inner
    // quotes doubled: a,b"c becomes "a,b""c".
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
        text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))) {
        text.replace(QLatin1String("\""), QLatin1String("\"\""));
        text = QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

lxw_datetime DateTimeOf(const QDateTime& time) {
    // Value-initialised, so any field not set below is zero.
    lxw_datetime value{};
    value.year = time.date().year();
    value.month = time.date().month();
    value.day = time.date().day();
    value.hour = time.time().hour();
    value.min = time.time().minute();
    value.sec = time.time().second();
    return value;
}

std::optional<QString> WriteXlsx(const ExportSheet& sheet, const QString& path) {
    // encodeName gives the path in the file system's own encoding, which the C library expects.
    const QByteArray name = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options options{};
    // With constant-memory mode off, the whole sheet is kept in memory until close. Temporary
    // files go in the target's folder, whose name in folder stays alive until this function
    // returns.
    options.constant_memory = LXW_FALSE;
    options.tmpdir = const_cast<char*>(folder.constData());
    lxw_workbook* book = workbook_new_opt(name.constData(), &options);
    if (!book) {
        return QStringLiteral("无法创建文件");
    }
    lxw_worksheet* page = workbook_add_worksheet(book, "记录");
    lxw_format* header = workbook_add_format(book);
    format_set_bold(header);
    format_set_bottom(header, LXW_BORDER_THIN);
    lxw_format* text = workbook_add_format(book);
    // The "@" number format marks text cells as text, so a spreadsheet keeps long digit strings as
    // written.
    format_set_num_format(text, "@");
    lxw_format* amount = workbook_add_format(book);
    format_set_num_format(amount, "0.00");
    lxw_format* time = workbook_add_format(book);
    format_set_num_format(time, "yyyy-mm-dd hh:mm:ss");
    lxw_format* totalText = workbook_add_format(book);
    format_set_bold(totalText);
    format_set_top(totalText, LXW_BORDER_THIN);
    lxw_format* totalAmount = workbook_add_format(book);
    format_set_bold(totalAmount);
    format_set_top(totalAmount, LXW_BORDER_THIN);
    format_set_num_format(totalAmount, "0.00");

    // Writes one cell by its type; inTotal picks the bold, top-bordered formats used for the last
    // row.
    auto write = [&](lxw_row_t row, lxw_col_t column, const ExportCell& cell, bool inTotal) {
        switch (cell.type) {
            case ExportCellType::Amount:
                worksheet_write_number(page, row, column, WorkbookNumber(cell.amount),
                                       inTotal ? totalAmount : amount);
                break;
            case ExportCellType::Number:
                // Numbers go in with no format, so the spreadsheet's default number display
                // applies.
                worksheet_write_number(page, row, column, cell.number, nullptr);
                break;
            case ExportCellType::DateTime: {
                lxw_datetime value = DateTimeOf(cell.time);
                worksheet_write_datetime(page, row, column, &value, time);
                break;
            }
            case ExportCellType::Text:
                worksheet_write_string(page, row, column, cell.text.trimmed().toUtf8().constData(),
                                       inTotal ? totalText : text);
                break;
            // An empty cell is written only in the total row, as a blank carrying the border, so
            // the rule runs the row's whole width.
            case ExportCellType::Empty:
                if (inTotal) {
                    worksheet_write_blank(page, row, column, totalText);
                }
                break;
        }
    };
    // Row 0 holds the headers. The widths come from BuildExportSheet, one per header, which this
    // loop needs.
    for (int c = 0; c < sheet.headers.size(); ++c) {
        const auto column = static_cast<lxw_col_t>(c);
        worksheet_write_string(page, 0, column, sheet.headers.at(c).toUtf8().constData(), header);
        worksheet_set_column(page, column, column, sheet.widths[static_cast<std::size_t>(c)],
                             nullptr);
    }
    lxw_row_t row = 1;
    for (const std::vector<ExportCell>& cells : sheet.rows) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            write(row, static_cast<lxw_col_t>(c), cells[c], false);
        }
        ++row;
    }
    // The total row goes directly after the last data row.
    for (std::size_t c = 0; c < sheet.total.size(); ++c) {
        write(row, static_cast<lxw_col_t>(c), sheet.total[c], true);
    }
    // Freezing one row keeps the headers in view while scrolling.
    worksheet_freeze_panes(page, 1, 0);
    // Nothing reaches the file until workbook_close, which writes it and frees the book; its error
    // code becomes the message.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        return QString::fromUtf8(lxw_strerror(closed));
    }
    return std::nullopt;
}

}  // namespace

std::optional<ExportSheet> BuildExportSheet(const QString& kind,
                                            const std::vector<RecordRow>& rows) {
    // An empty list gives no sheet, which ExportRecords turns into NothingToExportMessage.
    if (rows.empty()) {
        return std::nullopt;
    }
    // The list's first column has no title and no width: it is not exported.
    std::vector<int> listed;
    ExportSheet sheet;
    const std::vector<RecordColumn>& columns = RecordColumns(kind);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Only columns with a positive width are exported; listed maps each sheet column to its
        // index in the row's cells.
        if (columns[i].width > 0) {
            listed.push_back(static_cast<int>(i));
            sheet.headers.append(columns[i].title);
            sheet.columnTypes.push_back(TypeOfColumn(columns[i].title));
        }
    }
    for (const RecordRow& row : rows) {
        std::vector<ExportCell> cells;
        cells.reserve(listed.size());
        for (std::size_t c = 0; c < listed.size(); ++c) {
            // row.cells.value gives an empty string for a missing cell, so a short row exports
            // blanks.
            cells.push_back(CellOf(sheet.columnTypes[c], row.cells.value(listed[c])));
        }
        sheet.rows.push_back(std::move(cells));
    }
    // One total cell per column; all keep the default except the amount columns.
    sheet.total.resize(listed.size());
    for (std::size_t c = 0; c < listed.size(); ++c) {
        if (sheet.columnTypes[c] == ExportCellType::Amount) {
            sheet.total[c].type = ExportCellType::Amount;
            sheet.total[c].amount = TotalOf(sheet.rows, c);
            sheet.total[c].text = QString::fromStdString(sheet.total[c].amount.Text());
        }
    }
    if (!sheet.total.empty()) {
        // The first column always carries TotalCaption, which replaces the total there if the
        // first column is an amount column.
        sheet.total[0] = ExportCell{ExportCellType::Text, TotalCaption, Money(), 0, {}};
    }
    // The width is the widest of the header, the shown cells and the total, plus 2, clamped to
    // 8..60. A header 订单号 (6) over 16-digit numbers gives 18; a column at most 4 wide gets 8.
    for (std::size_t c = 0; c < listed.size(); ++c) {
        int width = DisplayWidth(sheet.headers.at(static_cast<int>(c)));
        for (const std::vector<ExportCell>& cells : sheet.rows) {
            width = std::max(width, DisplayWidth(ShownText(cells[c])));
        }
        width = std::max(width, DisplayWidth(ShownText(sheet.total[c])));
        sheet.widths.push_back(std::clamp(width + 2, 8, 60));
    }
    return sheet;
}

QString ExportFileName(const QString& kind, const QDate& from, const QDate& to,
                       ExportFormat format) {
    const QString day = QStringLiteral("yyyyMMdd");
    // For example, kind 充值 as CSV gives "Velmora-充值-<from>-<to>.csv", with each day written as
    // yyyyMMdd.
    return QStringLiteral("Velmora-%1-%2-%3.%4")
        .arg(kind, from.toString(day), to.toString(day),
             format == ExportFormat::Xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv"));
}

QByteArray CsvText(const ExportSheet& sheet) {
    // Starts with the UTF-8 byte order mark, so spreadsheets read the Chinese text as UTF-8; every
    // line ends in CR LF.
    QByteArray text("\xEF\xBB\xBF");
    auto line = [&text](const QStringList& fields) {
        text += fields.join(QLatin1Char(',')).toUtf8();
        text += "\r\n";
    };
    // Headers pass through CsvField as text, so they get the same quoting and formula guard as the
    // data.
    QStringList headers;
    for (const QString& title : sheet.headers) {
        headers.append(CsvField(ExportCell{ExportCellType::Text, title, Money(), 0, {}}));
    }
    line(headers);
    auto fields = [](const std::vector<ExportCell>& cells) {
        QStringList out;
        for (const ExportCell& cell : cells) {
            out.append(CsvField(cell));
        }
        return out;
    };
    for (const std::vector<ExportCell>& cells : sheet.rows) {
        line(fields(cells));
    }
    // The total row is always written last, even when no column is an amount.
    line(fields(sheet.total));
    return text;
}

std::optional<QString> WriteExport(const ExportSheet& sheet, ExportFormat format,
                                   const QString& path) {
    const QString failed =
        QStringLiteral("导出失败，无法写入文件：") + QDir::toNativeSeparators(path);
    if (format == ExportFormat::Csv) {
        // QSaveFile writes to a temporary file, and commit replaces the target, so a failed export
        // leaves any existing file untouched.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return failed;
        }
        file.write(CsvText(sheet));
        return file.commit() ? std::nullopt : std::optional<QString>(failed);
    }
    // The workbook is written under a name of its own beside the target, then renamed over it.
    QTemporaryFile partial(path + QStringLiteral(".XXXXXX"));
    if (!partial.open()) {
        return failed;
    }
    // Closed so that libxlsxwriter can open it by name; the object still owns the name and removes
    // the file if the export stops early.
    partial.close();
    // A QTemporaryFile is created readable by its owner only; these permissions let group and
    // others read the finished export too.
    partial.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (const std::optional<QString> error = WriteXlsx(sheet, partial.fileName())) {
        return failed + QStringLiteral("（") + *error + QStringLiteral("）");
    }
    // std::rename moves the finished workbook onto the target name; on failure, the temporary file
    // is removed along with the object.
    if (std::rename(QFile::encodeName(partial.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        return failed;
    }
    partial.setAutoRemove(false);  // it is the target now
    return std::nullopt;
}

std::optional<QString> ExportRecords(const QString& kind, const std::vector<RecordRow>& rows,
                                     ExportFormat format, const QString& path) {
    // Building and writing are separate steps, so an empty list fails before any file is touched.
    const std::optional<ExportSheet> sheet = BuildExportSheet(kind, rows);
    if (!sheet) {
        return NothingToExportMessage;
    }
    return WriteExport(*sheet, format, path);
}

}  // namespace velmora
