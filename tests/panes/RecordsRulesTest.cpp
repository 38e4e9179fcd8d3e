// The records subsystem's plain rules: how answer lines become rows, the custom date span, the
// days of use, and the colours file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "records/GridColours.h"
#include "records/RecordRows.h"
#include "records/StatisticsPane.h"
#include "records/StoredColour.h"

namespace velmora {
namespace {

// Joins fields with the "#<>#" separator that every record line in these tests uses, so
// RecordRowFill sees the same shape it is given elsewhere.
QString Line(const QStringList& fields) {
    return fields.join(QStringLiteral("#<>#"));
}

// Thirteen fields f1..f13 with the kind word in field 2 and the given overrides.
QString NumberedLine(const QString& word, const QMap<int, QString>& overrides = {}) {
    // Overrides are keyed 1-based like the f-names, so {{11, zero}} replaces "f11"; for example,
    // NumberedLine("签到") gives "f1#<>#签到#<>#f3#<>#…#<>#f13".
    QStringList fields;
    for (int i = 1; i <= 13; ++i) {
        fields.append(overrides.value(i, QStringLiteral("f%1").arg(i)));
    }
    // Field 2 is list index 1, and it is set after the loop, so the kind word wins over any
    // override given for key 2.
    fields[1] = word;
    return Line(fields);
}

// Each expected cell list names which numbered field lands in each column, e.g. for "提现" the third
// cell is f8 and the last f13; empty strings and fixed words are cells the fill does not take from
// a field.
TEST(RecordRowFillTest, EachKindWordFillsItsColumnsFromItsFields) {
    struct Case {
        const char* word;
        const char* kind;
        QStringList cells;  // after the title-less first column
    };
    const std::vector<Case> cases = {
        {"提现", "资金提现记录", {"f1", "提现", "f8", "f5", "f9", "f10", "f13"}},
        {"开通", "开通升级记录", {"f1", "开通", "f8", "f3", "f4", "f9", "f10"}},
        {"升级", "开通升级记录", {"f1", "升级", "f8", "f3", "f4", "f9", "f10"}},
        {"手机充值", "缴费充值记录", {"f1", "手机充值", "f3", "f7", "f8", "f9", "f10", "f11"}},
        {"流量充值", "缴费充值记录", {"f1", "流量充值", "f3", "f7", "f8", "f9", "f10", "f11"}},
        {"油卡充值", "缴费充值记录", {"f1", "油卡充值", "f3", "f7", "f8", "f9", "f10", "f11"}},
        {"腾讯充值", "缴费充值记录", {"f1", "腾讯充值", "f3", "f7", "f8", "f9", "f10", "f11"}},
        {"固话充值", "缴费充值记录", {"f1", "固话充值", "f3", "f7", "f8", "f9", "f10", "f11"}},
        {"宽带充值", "缴费充值记录", {"f1", "宽带充值", "f3", "f7", "f8", "f9", "f10", "f11"}},
        {"身份证效验",
         "综合查询记录",
         {"f1", "身份证效验", "f3", "f5", "", "f8", "f9", "f10", "f13"}},
        {"手机号效验",
         "综合查询记录",
         {"f1", "手机号效验", "f3", "f5", "f6", "f8", "f9", "f10", "f13"}},
        {"银行卡效验",
         "综合查询记录",
         {"f1", "银行卡效验", "f3", "f5", "f6", "f8", "f9", "f10", "f13"}},
        {"企业工商查询",
         "综合查询记录",
         {"f1", "企业工商查询", "f6", "", "", "f8", "f9", "f10", "结果不保存"}},
        {"签到", "签到收入记录", {"f1", "f8", "f3", "f5", "信用账户", "成功", "f10"}},
        {"存入", "账户充值记录", {"f1", "f8", "f6", "余额账户", "成功", "f11", "f5"}},
    };
    for (const Case& c : cases) {
        const QString word = QString::fromUtf8(c.word);
        const std::optional<RecordRow> row = RecordRowFill(NumberedLine(word));
        ASSERT_TRUE(row) << c.word;
        EXPECT_EQ(row->kind, QString::fromUtf8(c.kind)) << c.word;
        // The expected list gets one empty QString in front for the title-less first column, which
        // the case table leaves out.
        EXPECT_EQ(row->cells, QStringList{QString()} + c.cells) << c.word;
        // Every row has a cell for each column of its set.
        EXPECT_EQ(static_cast<std::size_t>(row->cells.size()), RecordColumns(row->kind).size())
            << c.word;
        // RecordKindOfWord must agree with the kind RecordRowFill picked, so the two lookups name
        // the same kind for each word.
        EXPECT_EQ(RecordKindOfWord(word), row->kind) << c.word;
    }
}

TEST(RecordRowFillTest, TheFeedbackTimeStaysEmptyUntilThereIsOne) {
    const QString zero = QStringLiteral("0000-00-00 00:00:00");
    const std::optional<RecordRow> waiting =
        RecordRowFill(NumberedLine(QStringLiteral("手机充值"), {{11, zero}}));
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->cells.last(), QString());
    const std::optional<RecordRow> answered = RecordRowFill(
        NumberedLine(QStringLiteral("固话充值"), {{11, QStringLiteral("2026-12-13 10:00:00")}}));
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->cells.last(), QStringLiteral("2026-12-13 10:00:00"));
    // Only the recharge kinds know a feedback time: a top-up keeps what its field 11 says.
    const std::optional<RecordRow> topUp =
        RecordRowFill(NumberedLine(QStringLiteral("存入"), {{11, zero}}));
    ASSERT_TRUE(topUp);
    // Index 6 counts the empty first column: "", f1, f8, f6, 余额账户, 成功, f11, so cell 6 holds field
    // 11 unchanged.
    EXPECT_EQ(topUp->cells.at(6), zero);
}

TEST(RecordRowFillTest, ShortLinesUnknownWordsAndTheSearchOrder) {
    // Fields the line does not have are empty cells, never a crash.
    const std::optional<RecordRow> shortLine = RecordRowFill(QStringLiteral("N1#<>#提现"));
    ASSERT_TRUE(shortLine);
    // The line has only two fields, yet the "提现" set still yields eight cells: the empty first
    // column, N1, the word, and five empty cells for f8, f5, f9, f10 and f13.
    EXPECT_EQ(shortLine->cells, (QStringList{"", "N1", "提现", "", "", "", "", ""}));
    // No kind word after a separator: no row.
    EXPECT_FALSE(RecordRowFill(QStringLiteral("N1#<>#转账#<>#x")));
    // The word stands in field 1, before any separator, so even a known kind word there gives no
    // row.
    EXPECT_FALSE(RecordRowFill(QStringLiteral("提现#<>#手机")));
    EXPECT_FALSE(RecordRowFill(QString()));
    // The words are looked for anywhere in the line, in their fixed order: "提现" before "签到".
    const std::optional<RecordRow> both =
        RecordRowFill(QStringLiteral("N1#<>#签到#<>#x#<>#提现"));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->kind, QStringLiteral("资金提现记录"));
    EXPECT_EQ(RecordKindOfWord(QStringLiteral("转账")), QString());
}

TEST(RecordListingTest, TheFirstAndLastLinesAreNeverRows) {
    const QString answer = QStringLiteral("升级\r\n") + NumberedLine(QStringLiteral("升级")) +
                           QStringLiteral("\r\nnot a record\r\n") +
                           NumberedLine(QStringLiteral("开通")) + QStringLiteral("\r\n查找完成");
    // The first line becomes the header, the last line is dropped, and a middle line that yields
    // no row ("not a record") is skipped, so two of the three middle lines are rows.
    const RecordListing listing = ReadRecordListing(answer);
    EXPECT_EQ(listing.header, QStringLiteral("升级"));
    ASSERT_EQ(listing.rows.size(), 2u);
    // Cell 2 is the kind word, after the title-less column and field 1.
    EXPECT_EQ(listing.rows[0].cells.at(2), QStringLiteral("升级"));
    EXPECT_EQ(listing.rows[1].cells.at(2), QStringLiteral("开通"));

    // With only two lines, or one, there are no middle lines, so there can be no rows.
    EXPECT_TRUE(ReadRecordListing(QStringLiteral("头\r\n查找完成")).rows.empty());
    EXPECT_TRUE(ReadRecordListing(QStringLiteral("查找完成")).rows.empty());
    // A record in the last line is not shown.
    EXPECT_TRUE(ReadRecordListing(QStringLiteral("头\r\n") + NumberedLine(QStringLiteral("签到")))
                    .rows.empty());
}

TEST(RecordColumnsTest, SixSetsEachBehindATitleLessColumn) {
    for (const QString& kind : RecordKinds()) {
        const std::vector<RecordColumn>& columns = RecordColumns(kind);
        // OrderNumberKind is listed among the kinds but has no column set of its own, so it is the
        // one kind exempt from the shape checks below.
        if (kind == OrderNumberKind) {
            EXPECT_TRUE(columns.empty());
            continue;
        }
        ASSERT_FALSE(columns.empty()) << kind.toStdString();
        EXPECT_EQ(columns[0].title, QString());
        EXPECT_EQ(columns[0].width, 0);
        EXPECT_EQ(columns[1].title, QStringLiteral("订单号"));
    }
    // Ten columns match the ten cells a 综合查询记录 row gets in the fill table: one empty cell plus
    // nine.
    EXPECT_EQ(RecordColumns(QStringLiteral("综合查询记录")).size(), 10u);
    EXPECT_EQ(RecordColumns(QStringLiteral("综合查询记录")).back().title, QStringLiteral("结果"));
    // An unknown kind gives an empty set, not a failure.
    EXPECT_TRUE(RecordColumns(QStringLiteral("其他")).empty());
}

TEST(CustomSpanTest, AtMostThirtyTwoDaysAndNothingAfterToday) {
    // "Today" is fixed at 2017-03-10, so the future-date cases do not depend on the clock.
    const QDateTime now(QDate(2017, 3, 10), QTime(9, 30));
    const QString tooLong = QStringLiteral("查询的日期间隔不能超过一个月");
    const QString startAhead = QStringLiteral("起始日期不能大于今日");
    const QString endAhead = QStringLiteral("结束日期不能大于今日");
    struct Case {
        QDate start;
        QDate end;
        std::optional<QString> refusal;
    };
    // The limit is on the difference of the dates: 1 Jan to 2 Feb is 31 + 1 = 32 days and passes,
    // while one more day is refused.
    const std::vector<Case> cases = {
        {QDate(2017, 1, 1), QDate(2017, 2, 2), std::nullopt},  // 32 days
        {QDate(2017, 1, 1), QDate(2017, 2, 3), tooLong},       // 33 days
        {QDate(2017, 3, 10), QDate(2017, 3, 10), std::nullopt},
        {QDate(2017, 3, 11), QDate(2017, 3, 11), startAhead},
        {QDate(2017, 3, 1), QDate(2017, 3, 11), endAhead},
        {QDate(2017, 3, 11), QDate(2017, 5, 1), tooLong},  // the span is checked first
        {QDate(2017, 3, 5), QDate(2017, 3, 1), std::nullopt},  // an end before the start is let be
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CustomSpanRefusal(c.start, c.end, now), c.refusal)
            << c.start.toString().toStdString() << " " << c.end.toString().toStdString();
    }
    // The start and end texts together cover the whole chosen day, from 00:00:00 to 23:59:59.
    EXPECT_EQ(SpanStartText(QDate(2017, 1, 2)), QStringLiteral("2017-01-02 00:00:00"));
    EXPECT_EQ(SpanEndText(QDate(2017, 1, 2)), QStringLiteral("2017-01-02 23:59:59"));
}

// Only the date part counts: "2025-12-13 08:00:00" to 2026-12-13 gives 365, since 2026 has no 29
// February. A future date, an unreadable date and an empty string all give 0 rather than a
// negative or error value.
TEST(DaysOfUseTest, WholeDaysFromTheRegistrationDate) {
    const QDate today(2026, 12, 13);
    EXPECT_EQ(DaysOfUse(QStringLiteral("2026-12-13"), today), 0);
    EXPECT_EQ(DaysOfUse(QStringLiteral("2026-12-01"), today), 12);
    EXPECT_EQ(DaysOfUse(QStringLiteral("2025-12-13 08:00:00"), today), 365);
    EXPECT_EQ(DaysOfUse(QStringLiteral("2027-01-01"), today), 0);
    EXPECT_EQ(DaysOfUse(QStringLiteral("0000:00:00"), today), 0);
    EXPECT_EQ(DaysOfUse(QString(), today), 0);
}

// Each test gets a fresh temporary folder holding a "configure" subfolder; QTemporaryDir removes
// the folder when the fixture is destroyed.
class GridColourFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("configure")));
    }
    void WriteFile(const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QTemporaryDir folder;
    // GridColourFile derives the colour file path from the temporary folder, so tests never touch
    // a real settings file.
    QString file() const { return GridColourFile(folder.path()); }
};

TEST_F(GridColourFileTest, MissingFileOrKeysGiveTheDefaultsAndTextReadsAsBlack) {
    const GridColours defaults = DefaultGridColours();
    EXPECT_EQ(ReadGridColours(file()), defaults);
    EXPECT_EQ(ColourFromStored(defaults[0]), QColor(240, 240, 240));
    EXPECT_EQ(ColourFromStored(defaults[4]), QColor(66, 132, 245));
    EXPECT_EQ(ColourFromStored(defaults[5]), QColor(255, 80, 128));

    // In [tj], bt=255 fills slot 0, the text "blue" in bxnr and the empty tsshu both read as 0,
    // and slots whose keys are absent keep their defaults.
    WriteFile(file(), "[tj]\nbt=255\nbxnr=blue\ntsshu=\n");
    const GridColours read = ReadGridColours(file());
    EXPECT_EQ(read[0], 255u);  // red
    EXPECT_EQ(read[1], defaults[1]);
    EXPECT_EQ(read[2], 0u);
    EXPECT_EQ(read[3], 0u);
    EXPECT_EQ(read[5], defaults[5]);
}

TEST_F(GridColourFileTest, SavedColoursReadBackAndStayAStandardIniFile) {
    // A section other than [tj] is written first to prove that saving leaves it in place.
    WriteFile(file(), "[other]\nkeep=1\n");
    GridColours colours = DefaultGridColours();
    // Stored red is 255, the same value that bt=255 decoded to in the previous test, so the file
    // below holds bxnr=255 and tsshu=255.
    colours[2] = StoredFromColour(QColor(255, 0, 0));
    colours[3] = colours[2];
    ASSERT_TRUE(WriteGridColours(file(), colours));
    EXPECT_EQ(ReadGridColours(file()), colours);
    QFile written(file());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_TRUE(text.contains("[tj]"));
    EXPECT_TRUE(text.contains("bxnr=255"));
    EXPECT_TRUE(text.contains("tsshu=255"));
    EXPECT_TRUE(text.contains("keep=1"));  // the rest of the file is kept
}

TEST_F(GridColourFileTest, NothingIsWrittenWithoutTheConfigureFolder) {
    ASSERT_TRUE(QDir(folder.path()).rmdir(QStringLiteral("configure")));
    // Without the configure folder the write fails and does not create the folder; reading then
    // falls back to the defaults.
    EXPECT_FALSE(WriteGridColours(file(), DefaultGridColours()));
    EXPECT_FALSE(QDir(folder.path()).exists(QStringLiteral("configure")));
    EXPECT_EQ(ReadGridColours(file()), DefaultGridColours());
}

}  // namespace
}  // namespace velmora
