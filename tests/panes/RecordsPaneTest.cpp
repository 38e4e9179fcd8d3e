// The account records pane and the statistics pane with its colours dialog.
#include <QAction>
#include <QBarSet>
#include <QChartView>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "ClientFixture.h"
#include "account/LoginPane.h"
#include "records/AccountRecordsPane.h"
#include "records/GridColours.h"
#include "records/PersonalizationDialog.h"
#include "records/RecordExport.h"
#include "records/SpendChartWindow.h"
#include "records/StatisticsPane.h"
#include "records/StoredColour.h"
#include "shell/Session.h"
#include "ui/ColourPicker.h"
#include "ui/HintEdit.h"
#include "ui/SkinComboBox.h"
#include "ui/SkinDialogButton.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinLinkLabel.h"
#include "ui/SkinMenu.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"

namespace velmora::testing {
namespace {

// Builds the main windows before each test. The helpers drive the records pane's kind and span
// lists and read back what the fake transport received.
class RecordsTest : public ClientFixture {
protected:
    void SetUp() override { BuildWindows(); }

    // Fills the sample account at the given level, applies it, and marks the panes logged in
    // (false here; the logout test passes true) before hiding the login pane.
    void LogIn(const QString& level = QStringLiteral("个人专业版")) {
        FillAccount(SampleLoginFields(level));
        ApplyAccountState(context);
        SetPaneSessionState(context, false);
        panes().login->hide();
    }

    // Returns the fields of the n-th exchange with a script, dropping the first and the last. For
    // chaxun.php that leaves seven values: two account fields, kind, span, start, end and order
    // number. Too few exchanges is recorded as a failure and gives an empty vector.
    std::vector<std::string> Sent(const std::string& script, std::size_t n = 0) {
        const auto exchanges = transport.exchangesWith(script);
        EXPECT_GT(exchanges.size(), n) << script;
        return exchanges.size() <= n ? std::vector<std::string>()
                                     : std::vector<std::string>(exchanges[n].fields.begin() + 1,
                                                                exchanges[n].fields.end() - 1);
    }

    AccountRecordsPane& records() { return *panes().accountRecords; }
    StatisticsPane& statistics() { return *panes().statistics; }

    QStringList Headers() {
        QStringList titles;
        QTreeWidget* list = panes().accountRecords->recordList();
        for (int i = 0; i < list->columnCount(); ++i) {
            titles.append(list->headerItem()->text(i));
        }
        return titles;
    }
    // A missing row gives "<no row>", so comparing against it fails with a readable value instead
    // of dereferencing null.
    QString Cell(int row, int column) {
        QTreeWidgetItem* item = panes().accountRecords->recordList()->topLevelItem(row);
        return item ? item->text(column) : QStringLiteral("<no row>");
    }
    void Search() { records().SearchRecords(); }
    // Selects a kind or span by its caption. A caption that is not in the list gives index -1.
    void ChooseKind(const QString& kind) {
        records().kindList()->setCurrentIndex(records().kindList()->comboBox()->findText(kind));
    }
    void ChooseSpan(const QString& span) {
        records().spanList()->setCurrentIndex(records().spanList()->comboBox()->findText(span));
    }
};

// Its feedback time is all zeros, which the list shows as an empty cell.
const std::string kRechargeLine =
    "2026121312345678#<>#手机充值#<>#13800138000#<>##<>##<>##<>#100#<>#99.50#<>#成功#<>#"
    "2026-12-13 10:00:00#<>#0000-00-00 00:00:00#<>##<>#";

TEST_F(RecordsTest, TheRecordsPaneStartsLoggedOutWithTheRechargeColumns) {
    EXPECT_EQ(records().kindList()->currentText(), QStringLiteral("缴费充值记录"));
    // Seven kinds and five spans, starting on the recharge kind and "今天".
    EXPECT_EQ(records().kindList()->count(), 7);
    EXPECT_EQ(records().spanList()->currentText(), QStringLiteral("今天"));
    EXPECT_EQ(records().spanList()->count(), 5);
    // Column 0 has a blank title, so the record's fields start at column 1.
    EXPECT_EQ(Headers(), (QStringList{"", "订单号", "类型", "号码", "面额", "支出", "状态",
                                      "提交时间", "反馈时间"}));
    EXPECT_EQ(records().recordList()->geometry(), QRect(0, 60, 886, 410));
    EXPECT_EQ(records().searchButton()->geometry(), QRect(792, 7, 80, 44));
    EXPECT_EQ(records().startDateBox()->displayFormat(), QStringLiteral("yyyy-MM-dd"));
    // The start date starts as the test clock's today.
    EXPECT_EQ(records().startDateBox()->date(), clock.now.date());
    // While logged out, the search button, the date boxes and the order-number box are all
    // disabled.
    EXPECT_FALSE(records().searchButton()->isEnabled());
    EXPECT_FALSE(records().startDateBox()->isEnabled());
    EXPECT_FALSE(records().orderNumberBox()->isEnabled());
    // Both panels of the search bar: white, with a grey border.
    int panels = 0;
    // The two search-bar panels are found by their geometry among all SkinPanel children; the
    // count below checks that both exist.
    for (SkinPanel* panel : records().findChildren<SkinPanel*>()) {
        if (panel->geometry() == QRect(2, 5, 330, 50) ||
            panel->geometry() == QRect(335, 5, 450, 50)) {
            ++panels;
            EXPECT_EQ(panel->style().fill, QColor(255, 255, 255)) << panel->geometry().x();
            EXPECT_EQ(panel->style().border, QColor(236, 236, 236)) << panel->geometry().x();
        }
    }
    EXPECT_EQ(panels, 2);

    LogIn();
    EXPECT_TRUE(records().searchButton()->isEnabled());
    // A custom span enables both date boxes and turns the start frame white.
    ChooseSpan(QStringLiteral("自定义日期"));
    EXPECT_TRUE(records().startDateBox()->isEnabled());
    EXPECT_TRUE(records().endDateBox()->isEnabled());
    EXPECT_EQ(records().startDateFrame()->style().fill, QColor(255, 255, 255));
    // Any other span disables the end box and greys its frame to 236.
    ChooseSpan(QStringLiteral("昨天"));
    EXPECT_FALSE(records().endDateBox()->isEnabled());
    EXPECT_EQ(records().endDateFrame()->style().fill, QColor(236, 236, 236));
}

TEST_F(RecordsTest, ASearchSendsTheKindSpanAndDatesAndListsTheRows) {
    LogIn();
    // The dates sent are the date boxes' days, still today, with 00:00:00 and 23:59:59 added. The
    // span goes as its caption, and the order-number field is empty.
    ChooseSpan(QStringLiteral("最近一周"));
    // An answer has a first line, one line per record and a closing "查找完成", all joined by CRLF.
    transport.setAnswer("chaxun.php", "缴费充值记录\r\n" + kRechargeLine + "\r\n查找完成");
    Search();
    EXPECT_EQ(Sent("chaxun.php"),
              (std::vector<std::string>{"demo02", "secret", "缴费充值记录", "最近一周",
                                        "2026-12-13 00:00:00", "2026-12-13 23:59:59", ""}));
    ASSERT_EQ(records().recordList()->topLevelItemCount(), 1);
    EXPECT_EQ(Cell(0, 1), QStringLiteral("2026121312345678"));
    EXPECT_EQ(Cell(0, 3), QStringLiteral("13800138000"));
    EXPECT_EQ(Cell(0, 5), QStringLiteral("99.50"));
    // Column 8 is the feedback time, empty for the all-zero time.
    EXPECT_EQ(Cell(0, 8), QString());  // no feedback time yet
    EXPECT_TRUE(records().searchButton()->isEnabled());

    // A later listing replaces the rows; a listing of no rows empties the list.
    transport.setAnswer("chaxun.php", "缴费充值记录\r\n查找完成");
    Search();
    EXPECT_EQ(records().recordList()->topLevelItemCount(), 0);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(RecordsTest, RefusalsAndBadAnswersKeepTheRowsAndGiveTheButtonBack) {
    LogIn();
    // The answer's first line may be any text and still lists the rows.
    transport.setAnswer("chaxun.php", "头\r\n" + kRechargeLine + "\r\n查找完成");
    Search();
    ASSERT_EQ(records().recordList()->topLevelItemCount(), 1);
    struct Case {
        std::string answer;
        const char* message;
        bool skinned;
    };
    // "没有找到记录" is shown as "没有找到相关记录" and other refusals as they came, all in a warning box titled
    // "提示". An empty answer gives the network message in the skinned box instead.
    const std::vector<Case> cases = {
        {"没有找到记录", "没有找到相关记录", false},
        {"登录失败", "登录失败", false},
        {"查找", "查找", false},
        {"", "网络原因导致数据传输失败,请检查网络并在稍后重试", true},
    };
    for (const Case& c : cases) {
        prompter.messages.clear();
        transport.setAnswer("chaxun.php", c.answer);
        Search();
        ASSERT_EQ(prompter.messages.size(), 1u) << c.answer;
        EXPECT_EQ(prompter.lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(prompter.last()->skinned, c.skinned) << c.answer;
        if (!c.skinned) {
            EXPECT_EQ(prompter.last()->title, QStringLiteral("提示"));
            EXPECT_EQ(prompter.last()->systemIcon, SystemIcon::Warning);
        }
        // No refusal clears the listed row, and the button is enabled again after each one.
        EXPECT_EQ(records().recordList()->topLevelItemCount(), 1) << c.answer;
        EXPECT_TRUE(records().searchButton()->isEnabled()) << c.answer;
    }
    // Text that is not GBK is shown as far as it can be read, never as a listing.
    prompter.messages.clear();
    // Bytes that are not valid GBK give exactly one message and leave the earlier row in place.
    transport.setAnswerBytes("chaxun.php", std::string("\xff\xfe\x81", 3));
    Search();
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(records().recordList()->topLevelItemCount(), 1);
}

TEST_F(RecordsTest, CustomDatesAreCheckedBeforeAnythingIsSent) {
    LogIn();
    ChooseSpan(QStringLiteral("自定义日期"));
    struct Case {
        QDate start;
        QDate end;
        const char* refusal;  // null: sent
    };
    // Today is 12-13. A gap from 11-01 to 12-04 (33 days) is refused, while 11-01 to 12-03 (32
    // days) is sent. A start or end after today is refused before anything is sent.
    const std::vector<Case> cases = {
        {QDate(2026, 11, 1), QDate(2026, 12, 4), "查询的日期间隔不能超过一个月"},
        {QDate(2026, 12, 14), QDate(2026, 12, 14), "起始日期不能大于今日"},
        {QDate(2026, 12, 1), QDate(2026, 12, 14), "结束日期不能大于今日"},
        {QDate(2026, 11, 1), QDate(2026, 12, 3), nullptr},
    };
    for (const Case& c : cases) {
        prompter.messages.clear();
        records().startDateBox()->setDate(c.start);
        records().endDateBox()->setDate(c.end);
        transport.setAnswer("chaxun.php", "没有找到记录");
        // Comparing the count before and after shows whether this search sent anything.
        const std::size_t before = transport.count("chaxun.php");
        Search();
        if (c.refusal) {
            EXPECT_EQ(transport.count("chaxun.php"), before);
            EXPECT_EQ(prompter.lastText(), QString::fromUtf8(c.refusal));
            transport.setAnswer("chaxun.php", "");
        } else {
            EXPECT_EQ(transport.count("chaxun.php"), before + 1);
        }
    }
    // The one accepted case is the last exchange; its dates are sent with the start and the end of
    // the day.
    EXPECT_EQ(Sent("chaxun.php")[4], "2026-11-01 00:00:00");
    EXPECT_EQ(Sent("chaxun.php")[5], "2026-12-03 23:59:59");
}

TEST_F(RecordsTest, OneOrderNumberKeepsTheColumnsUntilTheAnswerNamesItsKind) {
    LogIn();
    // Switching from the upgrade kind to one order number keeps the upgrade columns, with "原级别" at
    // column 4.
    ChooseKind(QStringLiteral("开通升级记录"));
    ChooseKind(QStringLiteral("指定订单号"));
    EXPECT_TRUE(records().orderNumberBox()->isEnabled());
    // Focus can only be checked while the pane is shown.
    EXPECT_TRUE(records().orderNumberBox()->hasFocus() || !records().isVisible());
    EXPECT_FALSE(records().spanList()->isEnabled());
    EXPECT_FALSE(records().startDateBox()->isEnabled());
    EXPECT_EQ(Headers().value(4), QStringLiteral("原级别"));

    // 15 and 17 digits are refused, and so is an empty box; the 16-digit number below is sent.
    for (const char* number : {"202612131234567", "20261213123456789", ""}) {
        prompter.messages.clear();
        records().orderNumberBox()->setValue(QString::fromUtf8(number));
        Search();
        EXPECT_EQ(prompter.lastText(), QStringLiteral("请输入正确的订单号")) << number;
    }
    // None of the refused numbers reached the transport.
    EXPECT_EQ(transport.count("chaxun.php"), 0u);

    // Passing through the recharge kind first makes the order-number search start with the
    // recharge columns.
    ChooseKind(QStringLiteral("缴费充值记录"));
    ChooseKind(QStringLiteral("指定订单号"));
    EXPECT_EQ(Headers().value(3), QStringLiteral("号码"));
    records().orderNumberBox()->setValue(QStringLiteral("2026121387654321"));
    // The answer's first line names the upgrade kind, and the columns switch to it, so the two
    // level names land in columns 4 and 5.
    transport.setAnswer(
        "chaxun.php",
        "升级\r\n2026121387654321#<>#升级#<>#企业标准版#<>#企业旗舰版#<>##<>##<>##<>#"
        "1500.00#<>#成功#<>#2026-12-13 09:00:00\r\n查找完成");
    Search();
    // The order number is the seventh field sent.
    EXPECT_EQ(Sent("chaxun.php")[6], "2026121387654321");
    EXPECT_EQ(Headers().value(4), QStringLiteral("原级别"));
    EXPECT_EQ(Cell(0, 4), QStringLiteral("企业标准版"));
    EXPECT_EQ(Cell(0, 5), QStringLiteral("企业旗舰版"));

    // Back to a kind: the order box is locked again and the kind's columns come back, empty.
    ChooseKind(QStringLiteral("签到收入记录"));
    EXPECT_FALSE(records().orderNumberBox()->isEnabled());
    EXPECT_TRUE(records().spanList()->isEnabled());
    EXPECT_EQ(Headers().value(3), QStringLiteral("领取方式"));
    EXPECT_EQ(records().recordList()->topLevelItemCount(), 0);
}

TEST_F(RecordsTest, LoggingOutEmptiesTheListAndLocksTheSearch) {
    LogIn();
    transport.setAnswer("chaxun.php", "头\r\n" + kRechargeLine + "\r\n查找完成");
    Search();
    ASSERT_EQ(records().recordList()->topLevelItemCount(), 1);
    // Passing true marks the panes logged out, which empties the list and locks the search.
    ClearAccountState(account);
    SetPaneSessionState(context, true);
    EXPECT_EQ(records().recordList()->topLevelItemCount(), 0);
    EXPECT_FALSE(records().searchButton()->isEnabled());
    // A search while logged out sends nothing, so the one earlier request is still the only one.
    Search();
    EXPECT_EQ(transport.count("chaxun.php"), 1u);
}

// --- the books: copying, receipts, exports ---------------------------------------------------

const std::string kQueryLine =
    "2026121311112222#<>#身份证效验#<>#张三丰#<>##<>#110101199001011234#<>##<>##<>#1.50#<>#成功#<>#"
    "2026-12-13 11:00:00#<>##<>##<>#已扣费";
const std::string kSignInLine =
    "QD2026121300001#<>#签到#<>#手动签到#<>##<>#PC客户端#<>##<>##<>#0.50#<>#成功#<>#"
    "2026-12-13 08:00:00#<>##<>##<>#";

// Adds listing, selection and menu helpers, and a temporary folder for saved files.
class RecordBooksTest : public RecordsTest {
protected:
    // Chooses the kind, then answers with the kind as the first line, the given records and the
    // closing line. The ASSERT ends only this helper, not the calling test.
    void List(const std::string& kind, const std::vector<std::string>& lines) {
        ChooseKind(QString::fromStdString(kind));
        std::string answer = kind;
        for (const std::string& line : lines) {
            answer += "\r\n" + line;
        }
        transport.setAnswer("chaxun.php", answer + "\r\n查找完成");
        Search();
        ASSERT_EQ(records().recordList()->topLevelItemCount(), static_cast<int>(lines.size()));
    }
    void Select(int row) {
        QTreeWidget* list = records().recordList();
        list->setCurrentItem(list->topLevelItem(row));
    }
    // Chooses the entry with this caption in the pop-up menu, as the keyboard does.
    void Choose(SkinMenu& menu, const QString& caption) {
        // Runs once exec's event loop is up. It makes the entry with this caption active and
        // presses Return. If the menu is still open because no caption matched, Escape closes it
        // so exec returns.
        QTimer::singleShot(0, [&menu, caption] {
            for (QAction* action : menu.menu()->actions()) {
                if (action->text() == caption) {
                    menu.menu()->setActiveAction(action);
                }
            }
            QTest::keyClick(menu.menu(), Qt::Key_Return);
            if (menu.menu()->isVisible()) {
                QTest::keyClick(menu.menu(), Qt::Key_Escape);
            }
        });
        menu.exec(QPoint(100, 100));
    }
    // Entries are numbered from 1. Separators are skipped, and each caption maps to whether it is
    // enabled.
    std::map<QString, bool> MenuEntries() {
        std::unique_ptr<SkinMenu> menu = records().BuildRecordMenu();
        std::map<QString, bool> entries;
        for (int i = 1; i <= menu->count(); ++i) {
            if (!menu->isSeparator(i)) {
                entries[menu->caption(i)] = menu->entryState(i) == SkinMenu::Enabled;
            }
        }
        return entries;
    }
    // The text of a PDF as an independent reader finds it.
    static QString PdfText(const QString& path) {
        // pdftotext with "-" writes the text to standard output; the wait gives up after 20
        // seconds.
        QProcess reader;
        reader.start(QStringLiteral("pdftotext"),
                     {QStringLiteral("-layout"), path, QStringLiteral("-")});
        EXPECT_TRUE(reader.waitForFinished(20000));
        return QString::fromUtf8(reader.readAllStandardOutput());
    }
    void SetUp() override {
        RecordsTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }
    QTemporaryDir folder;
};

TEST_F(RecordBooksTest, AWholeOrderNumberFitsItsColumnAndARowIsCopied) {
    LogIn();
    List("缴费充值记录", {kRechargeLine});
    QTreeWidget* list = records().recordList();
    // The column is as wide as the list needs to draw the whole number (its text and the item's
    // margins in the list's face), and never narrower than its usual width.
    list->ensurePolished();
    // The list draws a margin of the focus-frame horizontal metric plus one on each side, so the
    // needed width is the text's advance plus twice that.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const int needed =
        QFontMetrics(list->font()).horizontalAdvance(QStringLiteral("2026121312345678")) +
        2 * margin;
    EXPECT_GE(list->columnWidth(1), needed);
    // Column i of the list matches entry i of the kind's columns, including the blank column 0.
    const std::vector<RecordColumn>& columns = RecordColumns(QStringLiteral("缴费充值记录"));
    for (int i = 1; i < list->columnCount(); ++i) {
        EXPECT_GE(list->columnWidth(i), columns[static_cast<std::size_t>(i)].width) << i;
    }

    // The copy joins the row's cells from column 1 with tabs. The empty feedback time leaves a
    // trailing tab.
    const QString copied = QStringLiteral(
        "2026121312345678\t手机充值\t13800138000\t100\t99.50\t成功\t2026-12-13 10:00:00\t");
    // Ctrl+C on the list copies its current row.
    SelectNavigation(context, NavPane::AccountRecords);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    list->setFocus();
    Select(0);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(prompter.clipboard, copied);
    // So does the context menu's "复制".
    prompter.clipboard.clear();
    std::unique_ptr<SkinMenu> menu = records().BuildRecordMenu();
    Choose(*menu, QStringLiteral("复制"));
    EXPECT_EQ(prompter.clipboard, copied);
}

TEST_F(RecordBooksTest, TheMenuOffersReceiptsOnlyForOrdersAndQueries) {
    LogIn();
    using Entries = std::map<QString, bool>;
    // With nothing listed the exports are offered (and refuse), the row's entries are not.
    EXPECT_EQ(MenuEntries(), (Entries{{"复制", false},
                                      {"打印小票…", false},
                                      {"保存小票为PDF…", false},
                                      {"查看订单", false},
                                      {"再次充值", false},
                                      {"导出为Excel…", true},
                                      {"导出为CSV…", true}}));
    struct Case {
        const char* kind;
        std::string line;
        bool receipt;
        bool order;   // "查看订单": a row with a whole order number
        bool repeat;  // "再次充值": a recharge row
    };
    // The recharge row offers every row entry. The query row offers receipts and "查看订单" but not
    // "再次充值". The sign-in row, whose number starts with "QD", offers only copying.
    const std::vector<Case> cases = {
        {"缴费充值记录", kRechargeLine, true, true, true},
        {"综合查询记录", kQueryLine, true, true, false},
        {"签到收入记录", kSignInLine, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        List(c.kind, {c.line});
        Select(0);
        EXPECT_EQ(MenuEntries(), (Entries{{"复制", true},
                                          {"打印小票…", c.receipt},
                                          {"保存小票为PDF…", c.receipt},
                                          {"查看订单", c.order},
                                          {"再次充值", c.repeat},
                                          {"导出为Excel…", true},
                                          {"导出为CSV…", true}}));
    }
    // Another pane's entry joins with one call, for rows it applies to.
    QStringList ran;
    // Takes a caption, the action run on the current row, and a test deciding whether the entry is
    // enabled for that row.
    records().AddRowAction(
        QStringLiteral("另一项"), [&ran](const RecordRow& row) { ran.append(row.cells.value(1)); },
        [](const RecordRow& row) { return row.kind == QStringLiteral("缴费充值记录"); });
    // The sign-in row from the last case is still current, so the new entry is disabled.
    EXPECT_FALSE(MenuEntries().at(QStringLiteral("另一项")));
    List("缴费充值记录", {kRechargeLine});
    Select(0);
    std::unique_ptr<SkinMenu> menu = records().BuildRecordMenu();
    Choose(*menu, QStringLiteral("另一项"));
    // The action received the current row; its cells.value(1) is the order number.
    EXPECT_EQ(ran, QStringList{QStringLiteral("2026121312345678")});
}

TEST_F(RecordBooksTest, AReceiptIsSavedAsPdfWithItsTargetMasked) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    LogIn();
    struct Case {
        const char* kind;
        std::string line;
        QStringList shown;
        QStringList hidden;
    };
    // Each case lists text the PDF must contain and raw values it must not. The query receipt has
    // no face value at all.
    const std::vector<Case> cases = {
        {"缴费充值记录",
         kRechargeLine,
         {"demo02", "充值小票", "订单号：2026121312345678", "类型：手机充值", "号码：138****8000",
          "面额：100", "实付金额：99.50元", "状态：成功", "提交时间：2026-12-13 10:00:00",
          "反馈时间：未反馈"},
         {"13800138000"}},
        {"综合查询记录",
         kQueryLine,
         {"demo02", "查询小票", "订单号：2026121311112222", "类型：身份证效验",
          "查询对象：张*丰 110***********1234", "实付金额：1.50元",
          "查询时间：2026-12-13 11:00:00"},
         {"张三丰", "110101199001011234", "面额"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        List(c.kind, {c.line});
        Select(0);
        const QString path = folder.filePath(QString::fromUtf8(c.kind) + QStringLiteral(".pdf"));
        // The save dialog answers with this path.
        prompter.saveNames = {path};
        records().SaveRecordReceipt();
        ASSERT_FALSE(prompter.saveRequests.empty());
        // The proposed name carries the row's order number.
        EXPECT_EQ(prompter.saveRequests.back().proposed,
                  QStringLiteral("Velmora-小票-%1.pdf").arg(Cell(0, 1)));
        const QString text = PdfText(path);
        for (const QString& shown : c.shown) {
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << "\n" << text.toStdString();
        }
        for (const QString& hidden : c.hidden) {
            EXPECT_FALSE(text.contains(hidden)) << hidden.toStdString();
        }
    }
    // A folder that cannot be written is told, naming the path.
    const QString unwritable = folder.filePath(QStringLiteral("missing/receipt.pdf"));
    prompter.saveNames = {unwritable};
    records().SaveRecordReceipt();
    EXPECT_EQ(prompter.last()->icon, MessageIcon::Warning);
    // The warning names the path with the platform's separators.
    EXPECT_EQ(prompter.lastText(), QStringLiteral("小票未能保存，无法写入文件：") +
                                       QDir::toNativeSeparators(unwritable));
    // Ctrl+P prints the current row on the printer and paper the print dialog gave.
    SelectNavigation(context, NavPane::AccountRecords);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    records().recordList()->setFocus();
    prompter.printTo = folder.filePath(QStringLiteral("printed.pdf"));
    // The print dialog answers with a 58 mm-wide page written to a PDF file. The query row is
    // still listed, so its order number is printed.
    prompter.printPaper = QPageSize(QSizeF(58, 150), QPageSize::Millimeter);
    QTest::keyClick(records().recordList(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(prompter.printTitles, QStringList{QStringLiteral("打印小票")});
    EXPECT_TRUE(PdfText(prompter.printTo).contains(QStringLiteral("2026121311112222")));
}

TEST_F(RecordBooksTest, ExportsWriteEveryListedRowOrRefuseAnEmptyList) {
    LogIn();
    // With nothing listed, the refusal comes before any save dialog is asked for.
    records().ExportRecords(ExportFormat::Xlsx);
    EXPECT_EQ(prompter.lastText(), NothingToExportMessage);
    EXPECT_TRUE(prompter.saveRequests.empty());

    ChooseSpan(QStringLiteral("最近一周"));
    // Forty rows: the export writes every listed row, not only those in view.
    std::vector<std::string> lines(40, kRechargeLine);  // more than the list shows at once
    List("缴费充值记录", lines);
    struct Case {
        ExportFormat format;
        const char* file;
        const char* proposed;
        const char* start;
    };
    // The proposed names span 12-07 to 12-13, the seven days of "最近一周" ending on the clock's
    // today.
    const std::vector<Case> cases = {
        {ExportFormat::Xlsx, "records", "Velmora-缴费充值记录-20261207-20261213.xlsx", "PK"},
        {ExportFormat::Csv, "records.csv", "Velmora-缴费充值记录-20261207-20261213.csv",
         "\xEF\xBB\xBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        prompter.saveNames = {folder.filePath(QString::fromUtf8(c.file))};
        records().ExportRecords(c.format);
        EXPECT_EQ(prompter.saveRequests.back().proposed, QString::fromUtf8(c.proposed));
        // A name typed without its ending gets it.
        const QString path =
            folder.filePath(QString::fromUtf8(c.proposed).section('.', -1).prepend("records."));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_TRUE(file.read(3).startsWith(c.start));
        // A finished export is reported with an information message.
        EXPECT_EQ(prompter.last()->icon, MessageIcon::Information);
    }
    QFile csv(folder.filePath(QStringLiteral("records.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList rows =
        QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // 42 = one header line + 40 rows + one total line; SkipEmptyParts drops the empty piece after
    // the last CRLF.
    ASSERT_EQ(rows.size(), 42);  // the titles, every row, the total
    // 40 × 99.50 = 3980.00.
    EXPECT_EQ(rows.last(), QStringLiteral("合计,,,,3980.00,,,"));

    // Cancelling the dialog writes nothing; a folder that cannot be written is told.
    const std::size_t told = prompter.messages.size();
    records().ExportRecords(ExportFormat::Csv);
    EXPECT_EQ(prompter.messages.size(), told);
    prompter.saveNames = {folder.filePath(QStringLiteral("missing/records.csv"))};
    records().ExportRecords(ExportFormat::Csv);
    EXPECT_EQ(prompter.last()->icon, MessageIcon::Warning);
    EXPECT_TRUE(prompter.lastText().startsWith(QStringLiteral("导出失败")));
    // The same for a workbook, naming the path.
    const QString unwritable = folder.filePath(QStringLiteral("missing/records.xlsx"));
    prompter.saveNames = {unwritable};
    records().ExportRecords(ExportFormat::Xlsx);
    EXPECT_EQ(prompter.last()->icon, MessageIcon::Warning);
    EXPECT_TRUE(prompter.lastText().contains(QDir::toNativeSeparators(unwritable)))
        << prompter.lastText().toStdString();
}

// --- statistics -------------------------------------------------------------------------------

std::string SignInRecords(int n) {
    // Joins n records with "*&*", each holding five "#"-separated fields. For i = 1 that is
    // "QD20261213100001#手动签到#PC客户端#0.1#2026-12-11 08:07:09".
    std::string records;
    for (int i = 1; i <= n; ++i) {
        if (i > 1) {
            records += "*&*";
        }
        records += "QD20261213" + std::to_string(100000 + i) + "#手动签到#PC客户端#0." +
                   std::to_string(i) + "#2026-12-" + std::to_string(10 + i) + " 08:07:09";
    }
    return records;
}

TEST_F(RecordsTest, TheStatisticsPaneShowsTheAccountAndItsLoggedOutLook) {
    EXPECT_EQ(statistics().userNameLabel()->text(), QStringLiteral("未登录"));
    EXPECT_EQ(statistics().greetingLabel()->text(), QStringLiteral("请登录后使用相关服务.."));
    EXPECT_EQ(statistics().registrationLabel()->text(), QStringLiteral("0000:00:00"));
    EXPECT_EQ(statistics().totalLabel()->text(), QStringLiteral("0元"));
    EXPECT_EQ(statistics().countLabel()->text(), QStringLiteral("0次"));
    EXPECT_EQ(statistics().bestDayLabel()->text(), QStringLiteral("无"));
    EXPECT_FALSE(statistics().moodLink()->isVisibleTo(&statistics()));
    EXPECT_FALSE(statistics().refreshButton()->isEnabled());
    EXPECT_FALSE(statistics().signInTable()->isEnabled());
    // Row 0 is a header row inside the table; column 7's title ends with a space.
    EXPECT_EQ(statistics().signInTable()->geometry(), QRect(14, 195, 856, 274));
    EXPECT_EQ(statistics().signInTable()->item(0, 7)->text(), QStringLiteral("状态 "));

    LogIn();
    EXPECT_EQ(statistics().userNameLabel()->text(), QStringLiteral("demo02"));
    EXPECT_EQ(statistics().greetingLabel()->text(), QStringLiteral("亲爱的张三欢迎您回来.."));
    EXPECT_EQ(statistics().registrationLabel()->text(), QStringLiteral("2025-03-01"));
    // 652 is the number of days from 2025-03-01 to the clock's 2026-12-13.
    EXPECT_EQ(statistics().daysLabel()->text(), QStringLiteral("652"));
    EXPECT_EQ(statistics().countLabel()->text(), QStringLiteral("27次"));
    EXPECT_EQ(statistics().totalLabel()->text(), QStringLiteral("13.5元"));
    EXPECT_EQ(statistics().bestAmountLabel()->text(), QStringLiteral("6.8元"));
    EXPECT_EQ(statistics().bestDayLabel()->text(), QStringLiteral("本月已签到6次"));
    EXPECT_TRUE(statistics().moodLink()->isVisibleTo(&statistics()));
    EXPECT_TRUE(statistics().refreshButton()->isEnabled());
    // Logging in does not enable the table; only a refresh does.
    EXPECT_FALSE(statistics().signInTable()->isEnabled());
}

TEST_F(RecordsTest, ARefreshShowsTheTotalsAndTheFirstSevenSignIns) {
    LogIn();
    // The answer holds the result, count, total, best amount and best day, then the records.
    transport.setAnswer("qiandaojilu.php",
                        "成功#<>#9#<>#4.5#<>#0.9#<>#2026-12-19#<>#" + SignInRecords(9));
    statistics().RefreshSignInRecords();
    // A refresh sends only the two account fields.
    EXPECT_EQ(Sent("qiandaojilu.php"), (std::vector<std::string>{"demo02", "secret"}));
    EXPECT_EQ(statistics().countLabel()->text(), QStringLiteral("9次"));
    EXPECT_EQ(statistics().totalLabel()->text(), QStringLiteral("4.5元"));
    EXPECT_EQ(statistics().bestAmountLabel()->text(), QStringLiteral("0.9元"));
    EXPECT_EQ(statistics().bestDayLabel()->text(), QStringLiteral("2026-12-19"));
    EXPECT_EQ(account.SignInCount, 9);
    QTableWidget* table = statistics().signInTable();
    EXPECT_TRUE(table->isEnabled());
    // The date and the HH:mm time come from the record's one time field. "信用账户" and "成功" are not
    // in the record at all.
    const QStringList first = {"QD20261213100001", "2026-12-11", "0.1",   "手动签到",
                               "PC客户端",         "信用账户",   "08:07", "成功"};
    // Row 1 holds the first record because row 0 is the header.
    for (int column = 0; column < StatisticsPane::Columns; ++column) {
        EXPECT_EQ(table->item(1, column)->text(), first.at(column)) << column;
    }
    // Nine records are returned, but row 7, the last row, holds the seventh.
    EXPECT_EQ(table->item(7, 0)->text(), QStringLiteral("QD20261213100007"));
    EXPECT_FALSE(statistics().noRecordsPicture()->isVisibleTo(&statistics()));

    // "无记录" empties the rows and shows the picture; two records leave five rows empty.
    transport.setAnswer("qiandaojilu.php", "成功#<>#0#<>#0#<>#0#<>#无#<>#无记录");
    statistics().RefreshSignInRecords();
    EXPECT_EQ(table->item(1, 0)->text(), QString());
    EXPECT_TRUE(statistics().noRecordsPicture()->isVisibleTo(&statistics()));
    transport.setAnswer("qiandaojilu.php",
                        "成功#<>#2#<>#0.3#<>#0.2#<>#2026-12-12#<>#" + SignInRecords(2));
    statistics().RefreshSignInRecords();
    // Two records fill rows 1 and 2, and rows 3 to 7 are emptied.
    EXPECT_EQ(table->item(2, 0)->text(), QStringLiteral("QD20261213100002"));
    EXPECT_EQ(table->item(3, 0)->text(), QString());
    EXPECT_FALSE(statistics().noRecordsPicture()->isVisibleTo(&statistics()));
}

TEST_F(RecordsTest, ARefreshThatIsNoSuccessChangesNothing) {
    LogIn();
    struct Case {
        std::string answer;
        const char* message;
    };
    // Refusals are shown as they came, and an empty answer gives the network message. A "成功"
    // answer missing fields or records, or with a count or total that is not a number, gives the
    // incomplete-data message.
    const std::vector<Case> cases = {
        {"登录失败", "登录失败"},
        {"", "网络原因导致数据传输失败,请检查网络并在稍后重试"},
        {"成功", "服务返回的数据不完整,请稍后重试"},
        {"成功#<>#3#<>#1.5#<>#1#<>#2026-12-01", "服务返回的数据不完整,请稍后重试"},
        {"成功#<>#三#<>#1.5#<>#1#<>#2026-12-01#<>#无记录", "服务返回的数据不完整,请稍后重试"},
        {"成功#<>#3#<>#abc#<>#1#<>#2026-12-01#<>#无记录", "服务返回的数据不完整,请稍后重试"},
    };
    for (const Case& c : cases) {
        prompter.messages.clear();
        transport.setAnswer("qiandaojilu.php", c.answer);
        statistics().RefreshSignInRecords();
        EXPECT_EQ(prompter.lastText(), QString::fromUtf8(c.message)) << c.answer;
        EXPECT_EQ(prompter.last()->icon, MessageIcon::Warning) << c.answer;
        // None of these answers changes the count of 27 from the login, nor enables the table.
        EXPECT_EQ(account.SignInCount, 27) << c.answer;
        EXPECT_EQ(statistics().countLabel()->text(), QStringLiteral("27次")) << c.answer;
        EXPECT_FALSE(statistics().signInTable()->isEnabled()) << c.answer;
    }
    // Records too short to be records are left out; the others are shown.
    transport.setAnswer("qiandaojilu.php",
                        "成功#<>#2#<>#1#<>#1#<>#2026-12-01#<>#broken*&*" + SignInRecords(1));
    statistics().RefreshSignInRecords();
    EXPECT_EQ(statistics().signInTable()->item(1, 0)->text(), QStringLiteral("QD20261213100001"));
}

TEST_F(RecordsTest, TheMoodLineIsAtMostOneHundredGbkBytes) {
    LogIn();
    statistics().ShowMoodText(account.MoodText);       // as the login does
    // Each 中 is two bytes in GBK: fifty of them make exactly 100 bytes and fifty-one make 102.
    const QString fifty = QString(50, QChar(0x4E2D));  // 中 × 50: 100 bytes
    const QString fiftyOne = QString(51, QChar(0x4E2D));
    // The prompter answers in turn. Too long (102 bytes) and empty are both asked again, each time
    // showing the last input; the 100-byte text is sent.
    prompter.inputs = {fiftyOne, QString(), fifty};
    transport.setAnswer("shezhixinqing.php", "成功");
    statistics().SetSignature();
    ASSERT_EQ(prompter.inputRequests.size(), 3u);
    EXPECT_EQ(prompter.inputRequests[0].title, QStringLiteral("心情设置"));
    EXPECT_EQ(prompter.inputRequests[0].prompt, QStringLiteral("心情内容限制在四十个字符以内"));
    EXPECT_EQ(prompter.inputRequests[0].initial, QStringLiteral("今天也要加油"));
    EXPECT_EQ(prompter.inputRequests[1].initial, fiftyOne);
    EXPECT_EQ(prompter.inputRequests[2].initial, QString());
    EXPECT_EQ(Sent("shezhixinqing.php"),
              (std::vector<std::string>{"demo02", "secret", fifty.toStdString()}));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("心情设置成功"));
    EXPECT_EQ(statistics().moodLabel()->text(), fifty);

    // A refusal is shown as it came and the line stays; cancelling sends nothing.
    prompter.inputs = {QStringLiteral("好")};
    transport.setAnswer("shezhixinqing.php", "心情内容超过长度限制");
    statistics().SetSignature();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("心情内容超过长度限制"));
    EXPECT_EQ(statistics().moodLabel()->text(), fifty);
    // nullopt cancels the input, so the count stays at the two sends.
    prompter.inputs = {std::nullopt};
    statistics().SetSignature();
    EXPECT_EQ(transport.count("shezhixinqing.php"), 2u);
}

TEST_F(RecordsTest, TheMonthChartReadsEachKindOnceAndShowsItsDays) {
    // Logged out, the chart is refused with a message and no window is made.
    statistics().OpenSpendChart();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("请登录后查看消费统计"));
    EXPECT_EQ(statistics().spendChart(), nullptr);

    LogIn();
    // Queued answers are used in order: recharges, then queries (none found), then sign-ins.
    transport.answer("chaxun.php", "缴费充值记录\r\n" + kRechargeLine + "\r\n查找完成");
    transport.answer("chaxun.php", "没有找到记录");
    transport.answer("chaxun.php", "签到收入记录\r\n" + kSignInLine + "\r\n查找完成");
    // The statistics pane's context menu opens it.
    std::unique_ptr<SkinMenu> menu = statistics().BuildPaneMenu();
    ASSERT_EQ(menu->count(), 1);
    EXPECT_EQ(menu->caption(1), QStringLiteral("消费统计"));
    statistics().OpenSpendChart();
    SpendChartWindow* chart = statistics().spendChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->windowTitle(), QStringLiteral("消费统计"));
    // Exactly three requests, one for each kind in this order. Each asks for "最近三十天" from 11-14
    // 00:00:00 to 12-13 23:59:59.
    const auto sent = transport.exchangesWith("chaxun.php");
    ASSERT_EQ(sent.size(), 3u);
    const char* kinds[] = {"缴费充值记录", "综合查询记录", "签到收入记录"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(std::vector<std::string>(sent[i].fields.begin() + 1, sent[i].fields.end() - 1),
                  (std::vector<std::string>{"demo02", "secret", kinds[i], "最近三十天",
                                            "2026-11-14 00:00:00", "2026-12-13 23:59:59", ""}));
    }
    EXPECT_FALSE(chart->progress()->isVisibleTo(chart));
    ASSERT_TRUE(chart->chartView()->isVisibleTo(chart));
    ASSERT_EQ(chart->rechargeBars()->count(), 30);
    // Index 29 is today. It holds the one 99.50 recharge; the query kind found nothing, so its
    // bars are zero.
    EXPECT_DOUBLE_EQ(chart->rechargeBars()->at(29), 99.5);
    EXPECT_DOUBLE_EQ(chart->rechargeBars()->at(28), 0);
    EXPECT_DOUBLE_EQ(chart->queryBars()->at(29), 0);
    ASSERT_EQ(chart->signInLine()->count(), 30);
    // Sign-in points are (day index, yuan).
    EXPECT_EQ(chart->signInLine()->at(29), QPointF(29, 0.5));
    chart->ShowDay(29);
    // The day line joins the same parts as SpendDayText, but with full-width spaces instead of
    // newlines.
    EXPECT_EQ(chart->dayLabel()->text(),
              QStringLiteral("2026-12-13　充值支出：99.50元　查询支出：0.00元　签到收入：0.50元"));
    // Opening it again brings the same window forward without asking again.
    statistics().OpenSpendChart();
    EXPECT_EQ(statistics().spendChart(), chart);
    EXPECT_EQ(transport.count("chaxun.php"), 3u);
    // Flushing DeferredDelete makes the closed window go away before the next open creates a new
    // one.
    chart->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // An empty month says so; a refusal is told in the window and stops the reading.
    transport.setAnswer("chaxun.php", "没有找到记录");
    statistics().OpenSpendChart();
    EXPECT_EQ(statistics().spendChart()->statusLabel()->text(),
              QStringLiteral("最近三十天没有充值、查询支出，也没有签到收入"));
    EXPECT_FALSE(statistics().spendChart()->chartView()->isVisibleTo(statistics().spendChart()));
    statistics().spendChart()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A refusal on the first kind stops the reading, so exactly one more request is sent, and the
    // refusal's text becomes the status.
    transport.setAnswer("chaxun.php", "登录失败");
    const std::size_t before = transport.count("chaxun.php");
    statistics().OpenSpendChart();
    EXPECT_EQ(transport.count("chaxun.php"), before + 1);
    EXPECT_EQ(statistics().spendChart()->statusLabel()->text(), QStringLiteral("登录失败"));
}

TEST_F(RecordsTest, TheLowestLevelCannotOpenTheAutomaticSignIn) {
    LogIn(QStringLiteral("个人普通版"));
    QTest::mouseClick(statistics().autoSignInButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("您当前的级别不能使用该功能"));
    EXPECT_EQ(prompter.last()->icon, MessageIcon::Information);
}

// Gives the statistics pane a temporary program folder with a "configure" subfolder, where the
// colour files are written.
class GridColoursTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("configure")));
        statistics().SetProgramFolder(folder.path());
    }
    // The header colour is read from row 0 and the record colours from row 1.
    QColor HeaderBackground() {
        return panes().statistics->signInTable()->item(0, 0)->background().color();
    }
    QColor RecordText(int column) {
        return panes().statistics->signInTable()->item(1, column)->foreground().color();
    }
    void Write(const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QTemporaryDir folder;
};

TEST_F(GridColoursTest, TheFileColoursThePaneAndDefaultsFillTheGaps) {
    EXPECT_EQ(HeaderBackground(), QColor(240, 240, 240));
    EXPECT_EQ(RecordText(0), QColor(96, 96, 96));
    EXPECT_EQ(statistics().userNameLabel()->style().colour, QColor(66, 132, 245));
    EXPECT_EQ(statistics().moodLabel()->style().colour, QColor(255, 80, 128));
    // Stored colours keep red in the low byte, so 255 is red and 65280 is green. The tsshu key
    // colours columns 2 and 6 while column 0 keeps its default, and the unreadable mood value
    // gives black, not the default.
    Write(GridColourFile(folder.path()), "[tj]\nbt=255\ntsshu=65280\nxq=oops\n");
    statistics().ApplyGridColours();
    EXPECT_EQ(HeaderBackground(), QColor(255, 0, 0));
    EXPECT_EQ(RecordText(0), QColor(96, 96, 96));
    EXPECT_EQ(RecordText(2), QColor(0, 255, 0));
    EXPECT_EQ(RecordText(6), QColor(0, 255, 0));
    EXPECT_EQ(statistics().moodLabel()->style().colour, QColor(0, 0, 0));
}

TEST_F(GridColoursTest, PreviewsAreUndoneUnlessSaved) {
    {
        PersonalizationDialog dialog(statistics(), folder.path(), nullptr);
        EXPECT_EQ(dialog.size(), QSize(254, 344));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("个性化设置"));
        EXPECT_EQ(dialog.picker(GridColourKey::Mood)->geometry(), QRect(96, 222, 128, 24));
        // Setting the record-text picker also sets the special-text picker, and both columns
        // preview the colour at once.
        dialog.picker(GridColourKey::RecordText)->setColour(Qt::red);
        EXPECT_EQ(dialog.picker(GridColourKey::SpecialText)->colour(), QColor(Qt::red));
        EXPECT_EQ(RecordText(0), QColor(Qt::red));
        EXPECT_EQ(RecordText(2), QColor(Qt::red));
        dialog.picker(GridColourKey::UserName)->setColour(Qt::green);
        EXPECT_EQ(statistics().userNameLabel()->style().colour, QColor(Qt::green));
        // Rejecting undoes the previews: after a fresh apply the defaults are back and no colour
        // file exists.
        dialog.reject();  // the close box
    }
    statistics().ApplyGridColours();
    EXPECT_EQ(RecordText(0), QColor(96, 96, 96));
    EXPECT_EQ(statistics().userNameLabel()->style().colour, QColor(66, 132, 245));
    EXPECT_FALSE(QFile::exists(GridColourFile(folder.path())));

    {
        PersonalizationDialog dialog(statistics(), folder.path(), nullptr);
        dialog.picker(GridColourKey::RecordText)->setColour(Qt::red);
        // Save writes every key. 15790320 is 0xF0F0F0, the default (240, 240, 240) header
        // background.
        dialog.Save();
    }
    const GridColours saved = ReadGridColours(GridColourFile(folder.path()));
    EXPECT_EQ(saved[static_cast<std::size_t>(GridColourKey::RecordText)], 255u);
    EXPECT_EQ(saved[static_cast<std::size_t>(GridColourKey::SpecialText)], 255u);
    EXPECT_EQ(saved[static_cast<std::size_t>(GridColourKey::HeaderBackground)], 15790320u);
}

TEST_F(GridColoursTest, DefaultsThenSaveCopiesTheDefaultsFile) {
    Write(GridColourFile(folder.path()), "[tj]\nbt=1\nbtwb=2\nbxnr=3\ntsshu=4\nyhm=5\nxq=6\n");
    Write(GridColourDefaultsFile(folder.path()),
          "[tj]\nbt=11\nbtwb=12\nbxnr=13\ntsshu=14\nxq=16\n");
    PersonalizationDialog dialog(statistics(), folder.path(), nullptr);
    // The dialog starts from the file's values, not from the defaults file.
    EXPECT_EQ(dialog.picker(GridColourKey::HeaderBackground)->colour(), ColourFromStored(1));
    QTest::mouseClick(dialog.defaultsButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    // The defaults file has no yhm key, so that slot gets 16090178: 0xF58442, which with red in
    // the low byte is (66, 132, 245), the user-name label's default.
    const GridColours expected = {11, 12, 13, 14, 16090178, 16};
    EXPECT_EQ(ReadGridColours(GridColourFile(folder.path())), expected);
}

TEST_F(GridColoursTest, SettingsApartFromTheDefaultsGoToTheirOwnFolderMadeOnSave) {
    // An installed client: the defaults in the data folder, the settings in the user's folder.
    Write(GridColourDefaultsFile(folder.path()),
          "[tj]\nbt=11\nbtwb=12\nbxnr=13\ntsshu=14\nxq=16\n");
    QTemporaryDir user;
    const QString settings = QDir(user.path()).filePath(QStringLiteral("velmora"));
    // This overload takes the settings folder and then the data folder. The settings folder does
    // not exist yet, so the picker shows the built-in 240 grey until the defaults button is used.
    PersonalizationDialog dialog(statistics(), settings, folder.path(), nullptr);
    EXPECT_EQ(dialog.picker(GridColourKey::HeaderBackground)->colour(), QColor(240, 240, 240));
    QTest::mouseClick(dialog.defaultsButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    const GridColours expected = {11, 12, 13, 14, 16090178, 16};
    EXPECT_EQ(ReadGridColours(GridColourFile(settings)), expected);
    // Saving creates the settings folder and leaves the data folder without a colour file.
    EXPECT_FALSE(QFile::exists(GridColourFile(folder.path())));
}

TEST_F(GridColoursTest, TheTableOpensTheDialogOnlyAfterARefresh) {
    LogIn();
    QTableWidget* table = statistics().signInTable();
    bool opened = false;
    // Rejects any visible personalization dialog and records that one opened. Queued with
    // singleShot, it runs inside the event loop the dialog starts.
    auto watch = [&opened] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<PersonalizationDialog*>(top);
                dialog && dialog->isVisible()) {
                opened = true;
                dialog->reject();
            }
        }
    };
    // Asking directly while the table is still disabled opens nothing.
    statistics().OpenPersonalization();  // the table is still disabled
    EXPECT_FALSE(opened);
    transport.setAnswer("qiandaojilu.php",
                        "成功#<>#1#<>#0.1#<>#0.1#<>#2026-12-11#<>#" + SignInRecords(1));
    statistics().RefreshSignInRecords();
    ASSERT_TRUE(table->isEnabled());
    QTimer::singleShot(0, watch);
    // Double-clicking a record cell after a refresh opens the dialog.
    emit table->cellDoubleClicked(1, 1);
    EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace velmora::testing
