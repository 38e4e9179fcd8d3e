// The shop's books without a widget: the receipt's masking and lines, the export's cells and
// files, and the month's chart figures from listed rows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "records/Receipt.h"
#include "records/RecordExport.h"
#include "records/RecordRows.h"
#include "records/SpendSeries.h"

namespace velmora {
namespace {

// Parses one listed line through RecordRowFill; a line it rejects is marked as a test failure that
// names the line, and an empty RecordRow comes back so the test carries on instead of throwing
// from value().
RecordRow Row(const char* line) {
    const std::optional<RecordRow> row = RecordRowFill(QString::fromUtf8(line));
    EXPECT_TRUE(row.has_value()) << line;
    return row.value_or(RecordRow{});
}

// Lines as the service lists them: 13 fields joined by "#<>#".
const char* const kPhoneOrder =
    "2026121312345678#<>#手机充值#<>#13800008000#<>##<>##<>##<>#100#<>#99.50#<>#成功#<>#"
    "2026-12-13 10:00:00#<>#2026-12-13 10:02:05#<>##<>#";
// A data recharge whose feedback time is all zeros; both the receipt ("未反馈") and the export (an
// Empty cell) read this as no feedback yet.
const char* const kDataOrder =
    "2026121287654321#<>#流量充值#<>#13912345678#<>##<>##<>##<>#500#<>#30.10#<>#充值中#<>#"
    "2026-12-12 09:30:00#<>#0000-00-00 00:00:00#<>##<>#";
// A query row: the name is in the third field, the ID number in the fifth, the face-value field is
// empty, and a thirteenth field is filled.
const char* const kIdCheck =
    "2026121311112222#<>#身份证效验#<>#张三丰#<>##<>#110101199001011234#<>##<>##<>#1.50#<>#"
    "成功#<>#2026-12-13 11:00:00#<>##<>##<>#已扣费";

// The masked text keeps the trimmed input's length. Eleven to nineteen characters keep three at
// the front and four at the end, seven to nine keep two and two, six keep one and one, and three
// keep one and one. Two characters keep only the first, and one character or none stays as it is.
TEST(ReceiptTest, TargetsShowOnlyTheirEnds) {
    struct Case {
        const char* target;
        const char* masked;
    };
    // Worked example: "13800008000" has 11 characters, so 3 are kept, 4 are starred and 4 are
    // kept, giving "138****8000".
    const std::vector<Case> cases = {
        {"13800008000", "138****8000"},                // a mobile number
        {"110101199001011234", "110***********1234"},  // an ID number
        {"6222021234567890123", "622************0123"},
        {"123456789", "12*****89"},  // a QQ number
        {"1234567", "12***67"},
        {"123456", "1****6"},
        {"张三丰", "张*丰"},
        {"张三", "张*"},
        {"张", "张"},
        {" 13800008000 ", "138****8000"},
        {"", ""},
    };
    // Each failure names the input that caused it, so one bad case does not hide the others.
    for (const Case& c : cases) {
        EXPECT_EQ(MaskedTarget(QString::fromUtf8(c.target)), QString::fromUtf8(c.masked))
            << c.target;
    }
}

TEST(ReceiptTest, RechargeAndQueryRowsGiveTheirLinesAndOtherRowsNone) {
    // The merchant name passed here becomes the receipt's first line.
    const std::optional<Receipt> order = ReceiptOfRow(Row(kPhoneOrder), QStringLiteral("shop01"));
    ASSERT_TRUE(order);
    EXPECT_EQ(ReceiptTitle(*order), QStringLiteral("充值小票"));
    // Comparing whole vectors checks the order of the lines as well as their text. The number is
    // masked, the paid amount gains "元", and the face value keeps the listed text.
    const std::vector<std::pair<QString, QString>> orderLines = {
        {"商户", "shop01"},
        {"订单号", "2026121312345678"},
        {"类型", "手机充值"},
        {"号码", "138****8000"},
        {"面额", "100"},
        {"实付金额", "99.50元"},
        {"状态", "成功"},
        {"提交时间", "2026-12-13 10:00:00"},
        {"反馈时间", "2026-12-13 10:02:05"},
    };
    EXPECT_EQ(ReceiptLines(*order), orderLines);
    // No feedback yet.
    EXPECT_EQ(ReceiptLines(*ReceiptOfRow(Row(kDataOrder), QString())).back().second,
              QStringLiteral("未反馈"));

    const std::optional<Receipt> check = ReceiptOfRow(Row(kIdCheck), QStringLiteral("shop01"));
    ASSERT_TRUE(check);
    EXPECT_EQ(ReceiptTitle(*check), QStringLiteral("查询小票"));
    // A query receipt has no face-value line. The masked name and the masked ID number share one
    // "查询对象" line, separated by a space, and the one time is labelled "查询时间" with no feedback
    // line.
    const std::vector<std::pair<QString, QString>> checkLines = {
        {"商户", "shop01"},
        {"订单号", "2026121311112222"},
        {"类型", "身份证效验"},
        {"查询对象", "张*丰 110***********1234"},
        {"实付金额", "1.50元"},
        {"状态", "成功"},
        {"查询时间", "2026-12-13 11:00:00"},
    };
    EXPECT_EQ(ReceiptLines(*check), checkLines);

    // A sign-in row and a withdrawal row: ReceiptOfRow gives no receipt for either kind.
    for (const char* other : {
             "QD2026121300001#<>#签到#<>#手动签到#<>##<>#PC客户端#<>##<>##<>#0.50#<>#成功#<>#"
             "2026-12-13 08:00:00#<>##<>##<>#",
             "2026121300000009#<>#提现#<>##<>##<>#6222****0123#<>##<>##<>#50.00#<>#处理中#<>#"
             "2026-12-13 08:00:00#<>##<>##<>#银行",
         }) {
        EXPECT_FALSE(ReceiptOfRow(Row(other), QString())) << other;
    }
}

// The layout follows the page width in millimetres. An 80 mm roll stays Roll80 even at a height of
// 3276 mm, and both A4 (210) and Letter (216) map to A4.
TEST(ReceiptTest, ThePageWidthChoosesTheLayout) {
    EXPECT_EQ(ReceiptPaperOf(QSizeF(58, 200)), ReceiptPaper::Roll58);
    EXPECT_EQ(ReceiptPaperOf(QSizeF(80, 3276)), ReceiptPaper::Roll80);
    EXPECT_EQ(ReceiptPaperOf(QSizeF(210, 297)), ReceiptPaper::A4);
    EXPECT_EQ(ReceiptPaperOf(QSizeF(216, 279)), ReceiptPaper::A4);  // Letter
}

TEST(RecordExportTest, CellsAreTypedByColumnWithATotalRow) {
    const std::vector<RecordRow> rows = {Row(kPhoneOrder), Row(kDataOrder)};
    // The title picks the kind's columns. For the recharge kind they match the listed columns
    // without the list's leading blank one.
    const std::optional<ExportSheet> sheet = BuildExportSheet(QStringLiteral("缴费充值记录"), rows);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->headers, (QStringList{"订单号", "类型", "号码", "面额", "支出", "状态",
                                           "提交时间", "反馈时间"}));
    ASSERT_EQ(sheet->rows.size(), 2u);
    using T = ExportCellType;
    // text is what the cell shows. number is only meaningful for Number cells and amount only for
    // Amount cells; the others are expected to hold 0 or an empty Money.
    struct Case {
        std::size_t row;
        std::size_t column;
        T type;
        const char* text;
        double number;
        Money amount;
    };
    // Long digit strings such as the order and phone numbers stay Text, while the short face value
    // 100 becomes a Number. The all-zero feedback time of the second row becomes an Empty cell
    // with no text.
    const std::vector<Case> cases = {
        {0, 0, T::Text, "2026121312345678", 0, {}},  // order numbers stay text
        {0, 2, T::Text, "13800008000", 0, {}},
        {0, 3, T::Number, "100", 100, {}},
        {0, 4, T::Amount, "99.50", 0, 99.50_yuan},
        {1, 4, T::Amount, "30.10", 0, 30.10_yuan},
        {0, 6, T::DateTime, "2026-12-13 10:00:00", 0, {}},
        {1, 7, T::Empty, "", 0, {}},  // no feedback yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.row << "," << c.column);
        const ExportCell& cell = sheet->rows[c.row][c.column];
        EXPECT_EQ(cell.type, c.type);
        EXPECT_EQ(cell.text, QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(cell.number, c.number);
        EXPECT_EQ(cell.amount, c.amount);
    }
    // A DateTime cell also carries the parsed moment, here 2026-12-13 10:00.
    EXPECT_EQ(sheet->rows[0][6].time, QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    // The total of the amount column only, added in fen.
    EXPECT_EQ(sheet->total[0].text, QStringLiteral("合计"));
    EXPECT_EQ(sheet->total[4].type, T::Amount);
    // 99.50 + 30.10 = 129.60, checked both as Money and as its two-decimal text.
    EXPECT_EQ(sheet->total[4].amount, 129.60_yuan);
    EXPECT_EQ(sheet->total[4].text, QStringLiteral("129.60"));
    // The face-value column holds Number cells but gets no total; only the amount column is
    // summed.
    EXPECT_EQ(sheet->total[3].type, T::Empty);
    // Widths fit the longest shown text (a Chinese character counts two).
    EXPECT_GE(sheet->widths[0], 16);
    // 16 is the digit count of the order number, and 19 is the length of "2026-12-13 10:00:00".
    EXPECT_GE(sheet->widths[6], 19);

    // No rows means no sheet at all, not one holding only headers and a total.
    EXPECT_FALSE(BuildExportSheet(QStringLiteral("缴费充值记录"), {}));
}

TEST(RecordExportTest, UnreadableAmountsStayTextAndCountNowhere) {
    // In the sign-in kind the amount is column 1 and the submit time column 6. The middle row has
    // neither a readable amount ("abc") nor a readable time.
    const std::vector<RecordRow> rows = {
        Row("1#<>#签到#<>#手动签到#<>##<>#PC#<>##<>##<>#0.10#<>#成功#<>#2026-12-01 "
            "08:00:00#<>##<>##<>#"),
        Row("2#<>#签到#<>#手动签到#<>##<>#PC#<>##<>##<>#abc#<>#成功#<>#昨天#<>##<>##<>#"),
        Row("3#<>#签到#<>#手动签到#<>##<>#PC#<>##<>##<>#0.20#<>#成功#<>#2026-12-02 "
            "08:00:00#<>##<>##<>#"),
    };
    // Dereferenced without a check: three rows always give a sheet.
    const ExportSheet sheet = *BuildExportSheet(QStringLiteral("签到收入记录"), rows);
    EXPECT_EQ(sheet.rows[1][1].type, ExportCellType::Text);
    EXPECT_EQ(sheet.rows[1][6].type, ExportCellType::Text);
    // Only the readable amounts count: 0.10 + 0.20 = 0.30, with the unreadable "abc" left out.
    EXPECT_EQ(sheet.total[1].amount, 0.30_yuan);
}

// The total row adds the rows' amounts in fen: what it shows is what the rows add up to, however
// many there are, where adding them as doubles drifts off the last decimal.
TEST(RecordExportTest, TotalsAddUpExactlyWhereDoublesDrift) {
    // Each case lists amounts, a repeat count and the expected total as text.
    const struct {
        std::vector<const char*> amounts;
        int copies;  // each amount this many times
        const char* total;
    } cases[] = {
        {{"0.10"}, 1000, "100.00"},
        {{"0.01"}, 10000, "100.00"},
        {{"1.10", "2.20", "3.30"}, 1, "6.60"},
        {{"0.10", "0.20"}, 1, "0.30"},
        {{"9999999.99", "0.01"}, 3, "30000000.00"},
        {{"12.50", "-12.49"}, 1, "0.01"},
        // A fraction of a fen is no amount: it stays text and counts nowhere.
        {{"0.105", "0.20"}, 1, "0.20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        std::vector<RecordRow> rows;
        // Rows are built in copy order, so each case yields copies × amounts.size() rows.
        for (int copy = 0; copy < c.copies; ++copy) {
            for (const char* amount : c.amounts) {
                const std::string line =
                    std::string("1#<>#签到#<>#手动签到#<>##<>#PC#<>##<>##<>#") + amount +
                    "#<>#成功#<>#2026-12-01 08:00:00#<>##<>##<>#";
                rows.push_back(Row(line.c_str()));
            }
        }
        const ExportSheet sheet = *BuildExportSheet(QStringLiteral("签到收入记录"), rows);
        EXPECT_EQ(sheet.total[1].type, ExportCellType::Amount);
        EXPECT_EQ(sheet.total[1].text, QString::fromUtf8(c.total));
        // The total must equal what Money::Parse reads from the expected text, not only print the
        // same way.
        EXPECT_EQ(sheet.total[1].amount, Money::Parse(c.total));
        // The CSV's lines end with CRLF, so splitting leaves an empty last piece. The total row is
        // therefore second from the end, and its second field is the amount.
        const QStringList lines = QString::fromUtf8(CsvText(sheet)).split(QStringLiteral("\r\n"));
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines.at(lines.size() - 2).split(QLatin1Char(',')).value(1),
                  QString::fromUtf8(c.total));
    }
}

// Only a whole "yyyy-MM-dd HH:mm:ss" that names a real moment becomes a date-time.
TEST(RecordExportTest, SubmitTimesAreReadOnlyInTheirOneForm) {
    struct Case {
        const char* submitted;
        bool dateTime;
    };
    // Surrounding spaces are trimmed. Refused forms include an impossible date (30 February), hour
    // 24, second 60, a missing seconds field, slashes, a "T" separator, a full-width digit, the
    // all-zero time and a trailing character.
    const std::vector<Case> cases = {
        {"2026-12-13 23:59:59", true},   {" 2026-12-13 10:00:00 ", true},
        {"2026-02-30 10:00:00", false},  {"2026-12-13 24:00:00", false},
        {"2026-12-13 10:00:60", false},  {"2026-12-13 10:00", false},
        {"2026/12/13 10:00:00", false},  {"2026-12-13T10:00:00", false},
        {"２026-12-13 10:00:00", false}, {"0000-00-00 00:00:00", false},
        {"2026-12-13 10:00:00x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.submitted);
        const std::string line =
            std::string(
                "2026121312345678#<>#手机充值#<>#13800008000#<>##<>##<>##<>#100#<>#99.50#<>#"
                "成功#<>#") +
            c.submitted + "#<>##<>##<>#";
        const ExportSheet sheet =
            *BuildExportSheet(QStringLiteral("缴费充值记录"), {Row(line.c_str())});
        // Column 6 is the submit time in the recharge kind.
        const ExportCell& cell = sheet.rows[0][6];
        EXPECT_EQ(cell.type, c.dateTime ? ExportCellType::DateTime : ExportCellType::Text);
        if (c.dateTime) {
            // A parsed time, printed back in the same format, gives the trimmed input.
            EXPECT_EQ(cell.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                      QString::fromUtf8(c.submitted).trimmed());
        }
    }
}

TEST(RecordExportTest, CsvKeepsLongNumbersAsTextAndNoFormulaFromTheService) {
    const std::vector<RecordRow> rows = {
        Row(kPhoneOrder),
        Row("2026121300000009#<>#提现#<>##<>##<>#6222****0123#<>##<>##<>#50.00#<>#处理中#<>#"
            "2026-12-13 08:00:00#<>##<>##<>#=HYPERLINK(\"x\"), 银行"),
    };
    // Only the first row is exported here; the withdrawal row is exported on its own below.
    const QByteArray csv = CsvText(*BuildExportSheet(QStringLiteral("缴费充值记录"), {rows[0]}));
    // The file opens with the UTF-8 byte-order mark, which is three bytes.
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    // The mark is skipped before the text is split into CRLF-ended lines.
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0), QStringLiteral("订单号,类型,号码,面额,支出,状态,提交时间,反馈时间"));
    // The quotes of `="…"` are doubled inside the quoted field, as CSV quotes them.
    EXPECT_EQ(lines.value(1), QStringLiteral("\"=\"\"2026121312345678\"\"\",手机充值,"
                                             "\"=\"\"13800008000\"\"\",100,99.50,成功,"
                                             "2026-12-13 10:00:00,2026-12-13 10:02:05"));
    // In the total row, "合计" fills the first field and the amount the fifth; the empty fields keep
    // their commas.
    EXPECT_EQ(lines.value(2), QStringLiteral("合计,,,,99.50,,,"));

    // The withdrawal's last field starts with "=". It is written with a leading apostrophe, inside
    // quotes because it holds a comma and quotes, with its inner quotes doubled.
    const QByteArray withdrawal =
        CsvText(*BuildExportSheet(QStringLiteral("资金提现记录"), {rows[1]}));
    EXPECT_TRUE(QString::fromUtf8(withdrawal)
                    .contains(QStringLiteral(",\"'=HYPERLINK(\"\"x\"\"), 银行\"\r\n")))
        << withdrawal.toStdString();
}

TEST(RecordExportTest, FilesAreWrittenWholeOrNotAtAll) {
    QTemporaryDir folder;
    const std::vector<RecordRow> rows = {Row(kPhoneOrder)};
    const QString kind = QStringLiteral("缴费充值记录");
    // The name joins the "Velmora" prefix, the kind and the two dates as yyyyMMdd, and the format
    // decides the extension.
    EXPECT_EQ(ExportFileName(kind, QDate(2026, 11, 14), QDate(2026, 12, 13), ExportFormat::Xlsx),
              QStringLiteral("Velmora-缴费充值记录-20261114-20261213.xlsx"));
    for (const ExportFormat format : {ExportFormat::Xlsx, ExportFormat::Csv}) {
        const QString path = folder.filePath(format == ExportFormat::Xlsx ? "a.xlsx" : "a.csv");
        {
            // A three-byte file already stands at the path, so an untouched file can be told apart
            // from one that was rewritten.
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        // An empty list returns NothingToExportMessage before the path is touched, so the old file
        // keeps its 3 bytes.
        EXPECT_EQ(ExportRecords(kind, {}, format, path), NothingToExportMessage);
        EXPECT_EQ(QFile(path).size(), 3);  // an empty list leaves the file alone
        // No message means the file was written.
        EXPECT_FALSE(ExportRecords(kind, rows, format, path));
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // A workbook is a zip archive and starts with "PK"; the CSV starts with the byte-order
        // mark.
        EXPECT_TRUE(
            written.read(4).startsWith(format == ExportFormat::Xlsx ? "PK" : "\xEF\xBB\xBF"));
        // A folder that does not exist: a message, and nothing left behind.
        EXPECT_TRUE(ExportRecords(kind, rows, format, folder.filePath("missing/b.xlsx")));
    }
    // Exactly the two exported files remain, so a failed or finished export leaves no other file
    // in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);  // no temporary file left
}

TEST(SpendSeriesTest, RowsAddUpOnTheirDaysOverThirtyDays) {
    const QDate today(2026, 12, 13);
    // Builds a recharge row with the given price, state and submit time; the feedback time is
    // always all zeros.
    auto order = [](const char* price, const char* state, const char* time) {
        return Row(
            QStringLiteral("1#<>#手机充值#<>#13800008000#<>##<>##<>##<>#100#<>#%1#<>#%2#<>#%3#<>#"
                           "0000-00-00 00:00:00#<>##<>#")
                .arg(price, QString::fromUtf8(state), time)
                .toUtf8()
                .constData());
    };
    // On the last day, 99.50 + 0.10 + 0.20 = 99.80. The in-progress order counts and the failed
    // one does not. 11-14 is today minus 29 days, while the 11-13 order and the unreadable time
    // fall outside every day.
    const std::vector<RecordRow> recharges = {
        order("99.50", "成功", "2026-12-13 10:00:00"),
        order("0.10", "充值中", "2026-12-13 23:59:59"),
        order("0.20", "成功", "2026-12-13 09:00:00"),
        order("30.00", "失败", "2026-12-13 09:00:00"),  // refunded
        order("12.00", "成功", "2026-11-14 00:00:00"),  // the first day
        order("50.00", "成功", "2026-11-13 23:59:59"),  // before the month
        order("7.00", "成功", "不是时间"),
    };
    const std::vector<RecordRow> queries = {Row(kIdCheck)};
    const std::vector<RecordRow> signIns = {
        Row("Q1#<>#签到#<>#手动签到#<>##<>#PC#<>##<>##<>#0.50#<>#成功#<>#2026-12-10 "
            "08:00:00#<>##<>##<>#"),
    };
    // Thirty days, ending today.
    const std::vector<SpendDay> days = MonthSeries(today, recharges, queries, signIns);
    ASSERT_EQ(days.size(), 30u);
    EXPECT_EQ(days.front().day, QDate(2026, 11, 14));
    EXPECT_EQ(days.back().day, today);
    EXPECT_EQ(days.back().recharges, 99.80_yuan);
    EXPECT_EQ(days.back().queries, 1.50_yuan);
    EXPECT_EQ(days.front().recharges, 12_yuan);
    // Index 26 is 11-14 plus 26 days, which is 12-10.
    EXPECT_EQ(days[26].signIns, 0.50_yuan);  // 12-10
    Money elsewhere;
    // Adds every inner day, leaving out the one sign-in already checked on day 26.
    for (std::size_t i = 1; i + 1 < days.size(); ++i) {
        elsewhere += days[i].recharges + days[i].queries + (i == 26 ? Money() : days[i].signIns);
    }
    EXPECT_EQ(elsewhere, Money());  // empty days are zero
    EXPECT_FALSE(IsEmptyMonth(days));
    // With no rows at all, every day is zero and the month counts as empty.
    EXPECT_TRUE(IsEmptyMonth(MonthSeries(today, {}, {}, {})));
    // The date line and three amount lines are joined by newlines, each amount with two decimals
    // and "元". There is no sign-in on 12-13, so that line reads 0.00.
    EXPECT_EQ(SpendDayText(days.back()),
              QStringLiteral("2026-12-13\n充值支出：99.80元\n查询支出：1.50元\n签到收入：0.00元"));
}

}  // namespace
}  // namespace velmora
