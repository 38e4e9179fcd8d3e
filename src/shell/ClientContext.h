#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "protocol/Response.h"
#include "protocol/Script.h"
#include "shell/Endpoints.h"
#include "shell/ServiceClock.h"

class QWidget;

namespace velmora {

struct AccountState;
class Clock;
class Prompter;
class Transport;

class MainWindow;
class PersonalCentrePane;
class RechargePane;
class StatisticsPane;
class VerificationPane;
class AccountRecordsPane;
class ToolsPane;
class LoginPane;
class RegisterPane;
class FeaturePane;
class FundsOverviewPane;
class ServiceOpeningPane;
class UpgradePane;
class PasswordChangePane;
class FundManagementPane;
class WithdrawalPane;
class CreditTransferPane;
class GameCardPane;
class OrderTracker;
class Pane;
struct PendingOrder;

// The panes as the shell itself sees them: through their common base only, so that the shell
// never depends on a subsystem. The composition fills it beside the typed pointers.
struct ShellPanes {
    std::array<Pane*, 7> navigation{};  // the pane of each navigation button, in button order
    Pane* login = nullptr;              // shown for button 1 while nobody is logged in
    Pane* centreHome = nullptr;         // the personal centre's first sub-pane
    std::vector<Pane*> accountOrder;    // written by `ApplyAccountState`, in this order
    std::vector<Pane*> sessionLook;     // switched by `SetPaneSessionState`
    Pane* passwordChange = nullptr;     // the personal centre's password sub-pane
    QWidget* loginInput = nullptr;      // where typing goes on when the login pane comes back
};

// What a pane asks of another subsystem's windows. The composition fills these, so that a pane
// never knows the class that answers; one left empty does nothing.
struct PaneRequests {
    std::function<void()> openAutoSignIn;                  // the sign-in mode window
    std::function<void()> openTasks;                       // the task window
    std::function<void()> openCustomerService;             // the customer-service window
    std::function<void(int tab)> openFundTab;              // fund management, at tab 1 to 3
    std::function<void(const PendingOrder&)> repeatOrder;  // "再次充值" on the recharge pane
    std::function<void()> openTodaysOrders;                // the "今日订单" window
};

// The windows that account updates, session changes and navigation write into. They live until
// the program ends; a pointer is null only before the main window is built.
struct Panes {
    MainWindow* mainWindow = nullptr;
    PersonalCentrePane* personalCentre = nullptr;
    RechargePane* recharge = nullptr;
    StatisticsPane* statistics = nullptr;
    VerificationPane* verification = nullptr;
    AccountRecordsPane* accountRecords = nullptr;
    ToolsPane* tools = nullptr;
    LoginPane* login = nullptr;
    RegisterPane* registration = nullptr;
    FeaturePane* feature = nullptr;
    FundsOverviewPane* fundsOverview = nullptr;
    ServiceOpeningPane* serviceOpening = nullptr;
    UpgradePane* upgrade = nullptr;
    PasswordChangePane* passwordChange = nullptr;
    FundManagementPane* fundManagement = nullptr;
    WithdrawalPane* withdrawal = nullptr;
    CreditTransferPane* creditTransfer = nullptr;
    GameCardPane* gameCard = nullptr;
    // The account's recharge orders, followed until they finish (not a window; it lives as long).
    OrderTracker* orders = nullptr;
    ShellPanes shell;
    PaneRequests requests;
};

// What every pane and window is built on: the account record, where the service is, how HTTP,
// the user and the time are reached, and the other panes.
struct ClientContext {
    AccountState& account;
    Endpoints endpoints;
    Transport& transport;
    Prompter& prompter;
    Clock& clock;
    Panes panes;
    // The service's clock as its answers tell it (every exchange through `CallScriptQuietly`
    // keeps it up to date).
    ServiceClock serviceClock{};
    // Logins completed since the program started: work bound to one login (the following of
    // orders after its password was refused) knows when a new one begins.
    unsigned logins = 0;
};

// The message of an exchange that brought nothing back.
inline const QString NetworkFailureMessage =
    QStringLiteral("网络原因导致数据传输失败,请检查网络并在稍后重试");
// The message of an answer that announces a success but lacks the data that goes with it.
inline const QString IncompleteAnswerMessage = QStringLiteral("服务返回的数据不完整,请稍后重试");
// The message of a request that was not sent because a field holds the field separator.
inline const QString FieldNotCarriedMessage =
    QStringLiteral("输入的内容不能包含“#<>#”，请修改后重试");

// One exchange with a service script for a pane's handler: the fields (after "zb_") as typed.
// A network failure or a field the protocol cannot carry is reported at once in a warning box
// over the main window (with `failureTitle`, or the default title) and gives no value; any
// answer is handed back for the handler to test.
std::optional<ServerResponse> CallScript(ClientContext& context, const QString& script,
                                         const QStringList& fields,
                                         const QString& failureTitle = {});

// The same exchange for work nobody asked for on screen (following an order): nothing is shown,
// the outcome is the caller's. The answer's time teaches `serviceClock`.
ScriptResult CallScriptQuietly(ClientContext& context, const QString& script,
                               const QStringList& fields);

// Fields as the protocol library takes them (UTF-8).
std::vector<std::string> Utf8Fields(const QStringList& fields);

}  // namespace velmora
