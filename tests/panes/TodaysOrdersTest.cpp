// Today's orders without a tray: the "今日订单" window, opened by Ctrl+D in the main window or the
// avatar menu's last entry, lists the orders with the tray's entries for the chosen one.

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "ClientFixture.h"
#include "account/LoginPane.h"
#include "app/ClientWindows.h"
#include "app/OrderTray.h"
#include "app/TodaysOrdersWindow.h"
#include "centre/PersonalCentrePane.h"
#include "recharge/OrderTracker.h"
#include "recharge/PhoneRechargePage.h"
#include "recharge/RechargePane.h"
#include "records/AccountRecordsPane.h"
#include "shell/Session.h"
#include "ui/HintEdit.h"
#include "ui/SkinImage.h"
#include "ui/SkinMenu.h"

namespace velmora::testing {
namespace {

const QString kFinished = QStringLiteral("2026121311000001");

class TodaysOrdersTest : public ClientFixture {
protected:
    void SetUp() override {
        BuildWindows();
        QApplication::setActiveWindow(window.get());
        ShowLoggedIn();
        SelectNavigation(context, NavPane::Centre);
        // One finished an hour ago, one placed just now whose record has not shown yet, and one
        // of yesterday, which is not today's.
        Place(QStringLiteral("13800138000"), QStringLiteral("100"), clock.now.addSecs(-3600),
              kFinished, TrackedOrder::Stage::Succeeded);
        Place(QStringLiteral("18912345678"), QStringLiteral("50"), clock.now.addSecs(-60), {},
              TrackedOrder::Stage::Following);
        Place(QStringLiteral("13700137000"), QStringLiteral("30"), clock.now.addDays(-1),
              QStringLiteral("2026121210000001"), TrackedOrder::Stage::Succeeded);
    }
    void TearDown() override { delete Shown(); }

    void Place(const QString& target, const QString& faceValue, const QDateTime& at,
               const QString& number, TrackedOrder::Stage stage) {
        PlaceTracked(target, faceValue, at, number).stage = stage;
    }

    TodaysOrdersWindow* Shown() const { return window->findChild<TodaysOrdersWindow*>(); }

    static QStringList Column(const QTreeWidget* list, int column) {
        QStringList texts;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            texts << list->topLevelItem(row)->text(column);
        }
        return texts;
    }
    static QStringList Captions(const std::vector<QPushButton*>& buttons) {
        QStringList captions;
        for (const QPushButton* button : buttons) {
            captions << button->text() + (button->isEnabled() ? QString() : QStringLiteral("×"));
        }
        return captions;
    }
};

// Ctrl+D reaches the window wherever the focus is in the main window, a text box included.
TEST_F(TodaysOrdersTest, CtrlDOpensTheWindowWithTodaysOrders) {
    const struct {
        const char* name;
        std::function<QWidget*()> focus;
    } cases[] = {
        {"the personal centre", [this] { return panes().personalCentre->avatar(); }},
        {"a text box",
         [this] {
             SelectNavigation(context, NavPane::Recharge);
             return static_cast<QWidget*>(panes().recharge->phonePage()->numberBox());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete Shown();
        QApplication::setActiveWindow(window.get());
        QWidget* focus = c.focus();
        focus->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(focus, Qt::Key_D, Qt::ControlModifier);
        TodaysOrdersWindow* orders = Shown();
        ASSERT_NE(orders, nullptr);
        EXPECT_TRUE(orders->isVisible());
        EXPECT_EQ(orders->windowTitle(), QStringLiteral("今日订单"));
        // Newest first; yesterday's is not listed.
        EXPECT_EQ(Column(orders->list(), 2), (QStringList{"18912345678", "13800138000"}));
        EXPECT_EQ(Column(orders->list(), 3), (QStringList{"50", "100"}));
        EXPECT_EQ(Column(orders->list(), 4), (QStringList{"充值中", "充值成功"}));
        EXPECT_EQ(Column(orders->list(), 5), (QStringList{"", kFinished}));
        // Pressed again: the same window, not a second.
        QApplication::setActiveWindow(window.get());
        QTest::keyClick(focus, Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(window->findChildren<TodaysOrdersWindow*>().size(), 1);
    }
}

TEST_F(TodaysOrdersTest, TheAvatarMenusLastEntryOpensTheWindow) {
    QTimer::singleShot(0, [this] {
        QMenu* menu = panes().personalCentre->avatarMenu()->menu();
        QTest::keyClick(menu, Qt::Key_Up);  // round to the last entry
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(panes().personalCentre->avatar(), Qt::LeftButton);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_TRUE(Shown()->isVisible());
    EXPECT_EQ(Shown()->list()->topLevelItemCount(), 2);
}

// The chosen order's entries are its tray submenu's, as buttons; Enter shows it in the records.
TEST_F(TodaysOrdersTest, TheChosenOrdersEntriesAreTheTraysAndEnterShowsIt) {
    OpenTodaysOrders(context);
    TodaysOrdersWindow* orders = Shown();
    ASSERT_NE(orders, nullptr);
    OrderTray tray(context, *panes().orders, nullptr);
    tray.AddEntryActions([this](QMenu& entry, const TrackedOrder& order) {
        AddOrderReceiptEntries(context, entry, order);
    });
    const auto trayEntries = [&tray](const QString& target) {
        QStringList captions;
        for (QAction* entry : tray.menu()->actions()) {
            if (entry->menu() != nullptr && entry->text().contains(target)) {
                for (QAction* action : entry->menu()->actions()) {
                    captions << action->text() + (action->isEnabled() ? QString() : "×");
                }
            }
        }
        return captions;
    };

    // The newest is chosen first; its number is not known yet.
    EXPECT_EQ(Captions(orders->buttons()), (QStringList{"查看订单×", "再次充值"}));
    EXPECT_EQ(Captions(orders->buttons()), trayEntries(QStringLiteral("18912345678")));
    QTest::keyClick(orders->list(), Qt::Key_Down);
    EXPECT_EQ(Captions(orders->buttons()),
              (QStringList{"查看订单", "再次充值", "打印小票…", "保存小票为PDF…"}));
    EXPECT_EQ(Captions(orders->buttons()), trayEntries(QStringLiteral("13800138000")));

    transport.setAnswer("chaxun.php", "没有找到记录");
    QTest::keyClick(orders->list(), Qt::Key_Return);
    ASSERT_EQ(transport.count("chaxun.php"), 1u);
    const std::vector<std::string> sent = transport.exchangesWith("chaxun.php").back().fields;
    EXPECT_EQ(sent[3], "指定订单号");
    EXPECT_EQ(sent[7], kFinished.toStdString());
    EXPECT_TRUE(panes().accountRecords->isVisible());

    // A change of the tracker lists the orders again, the chosen one kept.
    panes().orders->book().orders()[1].number = QStringLiteral("2026121311000002");
    emit panes().orders->changed();
    EXPECT_EQ(Column(orders->list(), 5), (QStringList{"2026121311000002", kFinished}));
    EXPECT_EQ(orders->list()->currentItem()->text(2), QStringLiteral("13800138000"));

    // "再次充值" of the other fills its recharge page.
    QTest::keyClick(orders->list(), Qt::Key_Up);
    QPushButton* again = orders->buttons().at(1);
    ASSERT_EQ(again->text(), QStringLiteral("再次充值"));
    transport.setAnswer("chaxunjinhuojia.php", "成功#<>#49.25");
    QTest::mouseClick(again, Qt::LeftButton);
    EXPECT_TRUE(panes().recharge->isVisible());
    EXPECT_EQ(panes().recharge->phonePage()->numberBox()->value(), QStringLiteral("18912345678"));
}

TEST_F(TodaysOrdersTest, WithoutOrdersTheWindowSaysSo) {
    panes().orders->book().orders().clear();
    OpenTodaysOrders(context);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_FALSE(Shown()->list()->isVisible());
    EXPECT_TRUE(Shown()->buttons().empty());
    const auto labels = Shown()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_TRUE(labels.front()->isVisible());
    EXPECT_EQ(labels.front()->text(), QStringLiteral("今天没有充值订单"));
}

}  // namespace
}  // namespace velmora::testing
