/*
 * Builds the main window and every pane into `context.panes`, fills the shell's pane lists and the
 * cross-pane requests, and binds two window shortcuts. The other functions read the panes back
 * through `context.panes` and do nothing while the main window (or the tracker, for today's
 * orders) is null, so they are meant for after `BuildClientWindows`. Every lambda here captures
 * `context` by reference, so the context has to outlive the main window, its shortcuts and the
 * tracker's notifier.
 */
#include "app/ClientWindows.h"

#include <QGuiApplication>
#include <QShortcut>

#include "account/LoginPane.h"
#include "account/PasswordChangePane.h"
#include "account/RegisterPane.h"
#include "app/OrderEntries.h"
#include "app/TodaysOrdersWindow.h"
#include "centre/FeaturePane.h"
#include "centre/FundsOverviewPane.h"
#include "centre/PersonalCentrePane.h"
#include "centre/ServiceOpeningPane.h"
#include "centre/UpgradePane.h"
#include "funds/CreditTransferPane.h"
#include "funds/FundManagementPane.h"
#include "funds/WithdrawalPane.h"
#include "queries/VerificationPane.h"
#include "recharge/GameCardPane.h"
#include "recharge/OrderNotifier.h"
#include "recharge/OrderTracker.h"
#include "recharge/RechargePane.h"
#include "records/AccountRecordsPane.h"
#include "records/StatisticsPane.h"
#include "rewards/AutoSignInDialog.h"
#include "rewards/CustomerServiceWindow.h"
#include "rewards/TaskWindow.h"
#include "shell/MainWindow.h"
#include "tools/ToolsPane.h"
#include "ui/HintEdit.h"

namespace velmora {
namespace {

// Content panes fill the main window's pane area; the centre pane gets the same rectangle with its
// bottom edge moved down by one pixel.
const QRect kContentPlace = MainWindow::PaneArea;
const QRect kCentrePlace = MainWindow::PaneArea.adjusted(0, 0, 0, 1);
// These two places are in the coordinates of the parent pane (personal centre, fund management or
// recharge), not of the main window.
const QRect kSubPanePlace(181, 0, 705, 477);
const QRect kGameCardPlace(158, 0, 717, 477);

}  // namespace

MainWindow* BuildClientWindows(ClientContext& context) {
    Panes& p = context.panes;
    // The window comes first because every top-level pane takes it as its parent.
    auto* window = new MainWindow(context);
    p.mainWindow = window;
    p.personalCentre = new PersonalCentrePane(context, window, kCentrePlace);
    p.recharge = new RechargePane(context, window, kContentPlace);
    p.statistics = new StatisticsPane(context, window, kContentPlace);
    p.verification = new VerificationPane(context, window, kContentPlace);
    p.accountRecords = new AccountRecordsPane(context, window, kContentPlace);
    p.tools = new ToolsPane(context, window, kContentPlace);
    p.login = new LoginPane(context, window, kContentPlace);
    p.registration = new RegisterPane(context, window, kContentPlace);
    // Sub-panes come after the panes they sit in, since each takes its container pane as its
    // parent.
    p.feature = new FeaturePane(context, p.personalCentre, kSubPanePlace);
    p.fundsOverview = new FundsOverviewPane(context, p.personalCentre, kSubPanePlace);
    p.serviceOpening = new ServiceOpeningPane(context, p.personalCentre, kSubPanePlace);
    p.upgrade = new UpgradePane(context, p.personalCentre, kSubPanePlace);
    p.passwordChange = new PasswordChangePane(context, p.personalCentre, kSubPanePlace);
    p.fundManagement = new FundManagementPane(context, window, kContentPlace);
    p.withdrawal = new WithdrawalPane(context, p.fundManagement, kSubPanePlace);
    p.creditTransfer = new CreditTransferPane(context, p.fundManagement, kSubPanePlace);
    p.gameCard = new GameCardPane(context, p.recharge, kGameCardPlace);
    // The tracker is made after the panes, so a notice's action can find the records pane already
    // built.
    p.orders = new OrderTracker(context, window);
    // A notice about one order offers it: "查看订单" brings the window up on it.
    p.orders->setNotifier(std::make_unique<DesktopNotifier>(
        [&context](const QString& number, const QByteArray& activationToken) {
            ShowNotifiedOrder(context, number, activationToken);
        }));

    ShellPanes& shell = p.shell;
    // These lists only point at panes made above; one pane may be in several of them (statistics
    // and fund management are in all three).
    shell.navigation = {p.personalCentre, p.recharge,       p.verification,  p.tools,
                        p.statistics,     p.fundManagement, p.accountRecords};
    shell.login = p.login;
    shell.centreHome = p.fundsOverview;
    shell.passwordChange = p.passwordChange;
    shell.loginInput = p.login->userNameBox();
    shell.accountOrder = {p.fundsOverview,  p.personalCentre, p.withdrawal,
                          p.creditTransfer, p.serviceOpening, p.upgrade,
                          p.statistics,     p.feature,        p.fundManagement};
    shell.sessionLook = {p.verification, p.accountRecords, p.recharge,      p.statistics,
                         p.withdrawal,   p.creditTransfer, p.fundManagement};

    // What one pane opens of another subsystem.
    PaneRequests& requests = p.requests;
    // Each request makes a fresh dialog or window on every call, parented to the main window; none
    // is reused.
    requests.openAutoSignIn = [&context, window] {
        (new AutoSignInDialog(context, window))->show();
    };
    requests.openTasks = [&context, window] { (new TaskWindow(context, window))->show(); };
    requests.openCustomerService = [&context, window] {
        (new CustomerServiceWindow(context, window))->show();
    };
    // The fund pane is looked up when the request runs rather than captured, so the call still
    // works if the pointer in `context.panes` is null.
    requests.openFundTab = [&context](int tab) {
        SelectNavigation(context, NavPane::FundManagement);
        if (FundManagementPane* funds = context.panes.fundManagement) {
            funds->SelectFundTab(tab);
        }
    };
    requests.repeatOrder = [&context](const PendingOrder& order) {
        if (RechargePane* recharge = context.panes.recharge) {
            recharge->RepeatOrder(order);
        }
    };
    requests.openTodaysOrders = [&context] { OpenTodaysOrders(context); };

    // The month's chart from anywhere in the main window.
    auto* chart = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), window);
    // The statistics pane is the connection's context: the shortcut stops reaching it once that
    // pane is deleted.
    QObject::connect(chart, &QShortcut::activated, p.statistics,
                     [statistics = p.statistics] { statistics->OpenSpendChart(); });
    // Today's orders, where the desktop has no tray to list them ("D" as in 订单, dìngdān).
    auto* orders = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), window);
    QObject::connect(orders, &QShortcut::activated, window,
                     [&context] { OpenTodaysOrders(context); });
    return window;
}

void BringUpMainWindow(ClientContext& context, const QByteArray& activationToken) {
    MainWindow* window = context.panes.mainWindow;
    // Called before the window is built (for example by an early notice), this does nothing.
    if (window == nullptr) {
        return;
    }
    // Qt's Wayland platform activates a window with the token in XDG_ACTIVATION_TOKEN (and then
    // removes it); elsewhere the variable means nothing, and it must not reach a program the
    // client starts later.
    const bool token = !activationToken.isEmpty() &&
                       QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (token) {
        qputenv("XDG_ACTIVATION_TOKEN", activationToken);
    }
    // `showNormal` also restores a minimized or maximized window before it is raised and
    // activated.
    window->showNormal();
    window->raise();
    window->activateWindow();
    // The variable is removed whether or not Qt used it, so it never outlives this call.
    if (token) {
        qunsetenv("XDG_ACTIVATION_TOKEN");
    }
}

void OpenTodaysOrders(ClientContext& context) {
    MainWindow* window = context.panes.mainWindow;
    // The orders window lists the tracker's orders, so it needs both the window and the tracker.
    if (window == nullptr || context.panes.orders == nullptr) {
        return;
    }
    // At most one such window: `findChild` searches all of the main window's descendants, so a
    // second Ctrl+D brings the open one forward instead of stacking another.
    if (auto* open = window->findChild<TodaysOrdersWindow*>()) {
        open->showNormal();
        open->raise();
        open->activateWindow();
        return;
    }
    // The only extra entries it gets are the receipt ones; the main window owns it and deletes it
    // with itself.
    auto* orders = new TodaysOrdersWindow(context, *context.panes.orders,
                                          {[&context](QMenu& entry, const TrackedOrder& order) {
                                              AddOrderReceiptEntries(context, entry, order);
                                          }},
                                          window);
    orders->show();
    orders->activateWindow();
}

void ShowClientWindows(ClientContext& context) {
    Panes& p = context.panes;
    p.mainWindow->show();
    p.login->show();
    // Raising puts the login pane above the other panes that share its area.
    p.login->raise();
    // Without a focus of its own, the window gives the keys to its first control when it
    // becomes active: the "用户中心" button, where a typed name goes nowhere.
    if (QWidget* box = p.shell.loginInput) {
        box->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace velmora
