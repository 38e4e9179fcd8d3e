#pragma once

#include <QByteArray>
#include <QString>

#include "protocol/Money.h"

namespace velmora {

class ServerResponse;

// The service levels, lowest first.
namespace Level {
inline const QString Personal = QStringLiteral("个人普通版");
inline const QString Professional = QStringLiteral("个人专业版");
inline const QString EnterpriseStandard = QStringLiteral("企业标准版");
inline const QString EnterpriseCustom = QStringLiteral("企业定制版");
inline const QString EnterpriseFlagship = QStringLiteral("企业旗舰版");
}  // namespace Level

// The one record of the logged-in account. A login fills it, a refresh and single operations
// rewrite their fields; after each, `ApplyAccountState` writes it into every pane that shows it.
// Before the first login every text is empty, every number and amount 0 and every flag false.
struct AccountState {
    bool LoggedIn = false;
    QString UserName;
    QString LoginPassword;  // repeated by every request; held in memory only
    QString LevelName;

    Money AccountFunds;
    Money FrozenCredit;
    Money WithdrawingFunds;
    Money AvailableCredit;
    Money TransferringCredit;

    QString RealName;
    QString MobileNumber;
    QString BankName;
    QString BankCardNumber;  // empty: no withdrawal card bound
    QString BankCardRemark;

    bool SignInEnabled = false;
    bool ToolsDisabled = false;
    bool SignedInToday = false;
    bool AutoSignIn = false;
    int SignInCount = 0;
    Money SignInIncomeTotal;
    QString SignInAmount;  // a number as text
    QString WithdrawalArrivalTime;

    QString TaskCodes;     // two codes joined by "#"
    QString TaskProgress;  // an integer out of 999
    QString ShopAddress;
    QString WapShopAddress;
    QString AndroidAppAddress;
    QString IosAppAddress;

    QString RegistrationDate;
    QString SignInSummaryAmount;
    QString SignInSummaryText;
    QString AvatarSwitch;  // "1": the account has an avatar file to fetch
    QString MoodText;
    QString ServiceManagerName;
    QString ServiceManagerQq;
    QByteArray Avatar;

    // The upgrade target chosen on the upgrade pane, kept beside the record.
    QString UpgradeTargetLevel;
    Money UpgradeTargetFee;
    Money CurrentLevelFee;
};

// Fills the record from a login answer (fields 3 to 36). Field 2, the echoed user name, is the
// caller's to check; `UserName` and `LoginPassword` are the caller's to set.
void LoadAccountState(AccountState& account, const ServerResponse& login);

// Rewrites the fields a refresh answer carries.
void LoadRefreshedAccountState(AccountState& account, const ServerResponse& refresh);

// What a refresh answer ("shuaxin.php") was. Only a whole answer for the logged-in user is
// loaded into the record; an answer for another account must end the program.
enum class RefreshReading { Loaded, Refused, Incomplete, OtherAccount };
RefreshReading ReadRefreshAnswer(AccountState& account, const ServerResponse& refresh);

// Logout: the whole record goes back to how it was before the first login (nothing of the
// account stays in memory); the password's text is overwritten first.
void ClearAccountState(AccountState& account);

// Overwrites a secret's characters, where `text` alone holds them, and empties it.
void WipeText(QString& text);

// Two decimals with thousands separators: 4990 gives "4,990.00", 0.5 gives "0.50".
QString FormatAmount(Money amount);

// The shortest decimal form of an amount: 1600 gives "1600", 4990.5 gives "4990.5".
QString ShortestAmount(Money amount);

// The fee of a level, 0 for "个人普通版" and for any unknown level.
Money LevelFee(const QString& levelName);

// Chooses upgrade target n (1 "企业标准版", 2 "企业定制版", 3 "企业旗舰版"): sets the target level
// and fee, and the current level's fee when the current level has one. Returns the price of the
// upgrade (target fee minus current fee). Any other n changes nothing and returns 0.
Money SelectUpgradeTargetFee(AccountState& account, int n);

}  // namespace velmora
