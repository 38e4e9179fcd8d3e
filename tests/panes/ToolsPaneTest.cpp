// The tools pane: the catalogue and the rules of opening a tool.
#include <QListWidget>
#include <QTest>

#include "ClientFixture.h"
#include "account/LoginPane.h"
#include "shell/Session.h"
#include "tools/ToolBrowser.h"
#include "tools/ToolPageTable.h"
#include "tools/ToolsPane.h"
#include "ui/SkinMessageBox.h"

namespace velmora::testing {
namespace {

// Records the pages opened instead of starting the browser program.
class RecordingToolBrowser final : public ToolBrowser {
public:
    // The recorder holds a reference to the fixture's `opened` list, which outlives it, so the
    // tests read and clear that list directly between cases.
    explicit RecordingToolBrowser(QStringList& opened) : opened_(opened) {}
    // Each call records the tool's page and the start page it was given, then answers with
    // `works`. A false answer is what the pane reports as a browser that failed to open.
    bool Open(const QString& address, const QString& startPage) override {
        opened_.append(address);
        startPages.append(startPage);
        return works;
    }
    // Setting this false makes every later Open report failure; the last test uses it.
    bool works = true;
    QStringList startPages;

private:
    QStringList& opened_;
};

class ToolsPaneTest : public ClientFixture {
protected:
    // The recorder is installed after BuildWindows, once the pane exists. browser_ keeps a raw
    // pointer so the tests can still steer it after the unique_ptr is moved into the pane.
    void SetUp() override {
        BuildWindows();
        // Every expected address is built on this host: with "tools/6.html" it gives the express
        // lookup's page.
        context.endpoints.OutsideUrl = "http://tools.test:9580/";
        auto browser = std::make_unique<RecordingToolBrowser>(opened);
        browser_ = browser.get();
        pane().SetToolBrowser(std::move(browser));
    }

    // SetPaneSessionState takes false here and true when logged out in the rules test, so the flag
    // marks the logged-out state. The login pane is hidden to match a finished login.
    void LogIn(const QString& level) {
        FillAccount(SampleLoginFields(level));
        ApplyAccountState(context);
        SetPaneSessionState(context, false);
        panes().login->hide();
    }

    ToolsPane& pane() { return *panes().tools; }
    // The ASSERT in this void helper returns only from Choose. A name that is missing or listed
    // twice fails the test, but the caller still runs OpenTool.
    void Choose(const QString& name) {
        const QList<QListWidgetItem*> found = pane().toolList()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        pane().toolList()->setCurrentItem(found.front());
    }

    QStringList opened;
    RecordingToolBrowser* browser_ = nullptr;
};

// The catalogue has 57 entries. The last, "等待添加", is a placeholder with no page, and each of the
// 56 real tools maps to a page of its own.
TEST_F(ToolsPaneTest, TheCatalogueListsTheToolsInOrderWithOnePagePerTool) {
    QListWidget* list = pane().toolList();
    EXPECT_EQ(list->geometry(), QRect(-5, 10, 909, 454));
    ASSERT_EQ(list->count(), 57);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("二维码生成器"));
    EXPECT_EQ(list->item(19)->text(), QStringLiteral("QQ在线/隐身查询"));
    EXPECT_EQ(list->item(55)->text(), QStringLiteral("中华草本"));
    EXPECT_EQ(list->item(56)->text(), QStringLiteral("等待添加"));
    QStringList pages;
    // Only indexes 0 to 55 are mapped; index 56 is the placeholder, checked below to have no page.
    for (int i = 0; i < 56; ++i) {
        const std::optional<QString> page = ToolPageAddress("http://h/", list->item(i)->text());
        ASSERT_TRUE(page) << i;
        pages.append(*page);
    }
    // After duplicates are removed the count is still 56, so no two tools share a page.
    pages.removeDuplicates();
    EXPECT_EQ(pages.size(), 56);
    EXPECT_EQ(pages.front(), QStringLiteral("http://h/tools/1.html"));
    EXPECT_EQ(ToolStartPage("http://h/"), pages.front());
    EXPECT_FALSE(ToolPageAddress("http://h/", QStringLiteral("等待添加")));
    EXPECT_FALSE(ToolPageAddress("http://h/", QStringLiteral("没有的工具")));
}

TEST_F(ToolsPaneTest, WhoMayOpenWhichTool) {
    const QString login = QStringLiteral("请登录后使用");
    const QString noRight = QStringLiteral("您没有使用该功能的权限");
    const QString waiting = QStringLiteral("更多功能请等待我们的添加..");
    // Case rows run in order on one fixture. Login state, ToolsDisabled, the messages and the
    // opened pages are all reset at the start of each row.
    struct Case {
        const char* level;  // null: logged out
        bool toolsDisabled;
        const char* tool;
        QString message;  // empty: none
        int icon;
        const char* page;  // null: none opened
    };
    const std::vector<Case> cases = {
        {nullptr, false, "快递查询", login, MessageIcon::Warning, nullptr},
        {nullptr, false, "等待添加", login, MessageIcon::Warning, nullptr},
        {"个人普通版", false, "快递查询", noRight, MessageIcon::Success, nullptr},
        {"个人普通版", false, "等待添加", noRight, MessageIcon::Success, nullptr},
        {"个人专业版", true, "快递查询", {}, 0, nullptr},
        {"个人专业版", true, "等待添加", {}, 0, nullptr},
        {"个人专业版", false, "等待添加", waiting, MessageIcon::Success, nullptr},
        {"个人专业版", false, "快递查询", {}, 0, "http://tools.test:9580/tools/6.html"},
        {"企业旗舰版", false, "中华草本", {}, 0, "http://tools.test:9580/tools/56.html"},
    };
    // The rows show the order of the checks: logged out warns before anything else, a personal
    // account is refused even for the placeholder, and with ToolsDisabled nothing is shown or
    // opened.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level ? c.level : "logged out") + " " + c.tool);
        if (c.level) {
            LogIn(QString::fromUtf8(c.level));
        } else {
            ClearAccountState(account);
            SetPaneSessionState(context, true);
        }
        // This is set after LogIn, so the freshly filled account cannot overwrite the row's flag.
        account.ToolsDisabled = c.toolsDisabled;
        prompter.messages.clear();
        opened.clear();
        Choose(QString::fromUtf8(c.tool));
        pane().OpenTool();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.lastText(), c.message);
            EXPECT_EQ(prompter.last()->icon, c.icon);
        }
        EXPECT_EQ(opened, c.page ? QStringList{QString::fromUtf8(c.page)} : QStringList());
        // Every window starts on the first tool's page, which the tool's replaces.
        EXPECT_EQ(browser_->startPages.size(), opened.size());
        // The pane opens each window on the first tool's page and then hands over the chosen
        // tool's page.
        for (const QString& start : browser_->startPages) {
            EXPECT_EQ(start, QStringLiteral("http://tools.test:9580/tools/1.html"));
        }
        // Only `opened` is cleared at the top of the loop, so the start pages are cleared here for
        // the next row's count.
        browser_->startPages.clear();
    }
}

TEST_F(ToolsPaneTest, NothingHappensWithoutAChosenTool) {
    // The first pass runs logged out, since SetUp does not log in. With no selection, OpenTool
    // says nothing, not even the login warning.
    for (const bool loggedIn : {false, true}) {
        if (loggedIn) {
            LogIn(QStringLiteral("个人专业版"));
        }
        pane().toolList()->clearSelection();
        pane().OpenTool();
        EXPECT_TRUE(prompter.messages.empty());
        EXPECT_TRUE(opened.isEmpty());
    }
}

TEST_F(ToolsPaneTest, DoubleClicksAndEnterOpenTheChosenToolAndAFailureIsTold) {
    LogIn(QStringLiteral("个人专业版"));
    pane().show();
    panes().mainWindow->show();
    QListWidget* list = pane().toolList();
    // The single click selects the second item and the double click opens it. processEvents lets
    // queued signals run before the check.
    const QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, QStringList{QStringLiteral("http://tools.test:9580/tools/2.html")});

    // Enter on the third row opens "tools/3.html", the second recorded page.
    list->setCurrentRow(2);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.back(), QStringLiteral("http://tools.test:9580/tools/3.html"));

    // The pane asks the browser again and turns the false answer into a warning.
    browser_->works = false;
    pane().OpenTool();
    EXPECT_EQ(prompter.last()->icon, MessageIcon::Warning);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("无法打开浏览器窗口，请检查程序是否完整安装"));
}

}  // namespace
}  // namespace velmora::testing
