/*
 * Reads the service's login and refresh answers into the account record by field position. It also
 * sorts refresh answers into their kinds, resets the record on logout, and works out level fees
 * and upgrade prices. Login and refresh answers hold the same data at different field numbers, so
 * each loader has its own map. ReadRefreshAnswer checks the success marker, the field count and
 * the echoed user name before LoadRefreshedAccountState writes anything. SelectUpgradeTargetFee
 * stores the chosen target in the record and derives the price from LevelFee.
 */
#include "shell/AccountState.h"

#include "protocol/Response.h"
#include "shell/Constants.h"

namespace velmora {
namespace {

// fromStdString reads the field's bytes as UTF-8.
QString Text(const ServerResponse& answer, std::size_t n) {
    return QString::fromStdString(answer.field(n));
}

}  // namespace

void LoadAccountState(AccountState& account, const ServerResponse& login) {
    // Only fields from 3 onward are read. LoggedIn, UserName, LoginPassword, Avatar and the
    // upgrade choice keep whatever they held.
    account.LevelName = Text(login, 3);
    account.AccountFunds = login.amount(4);
    account.FrozenCredit = login.amount(5);
    account.WithdrawingFunds = login.amount(6);
    account.AvailableCredit = login.amount(7);
    account.TransferringCredit = login.amount(8);
    account.RealName = Text(login, 9);
    account.MobileNumber = Text(login, 10);
    account.BankName = Text(login, 11);
    account.BankCardNumber = Text(login, 12);
    // Fields 13 and 15 are flags the client does not use.
    account.SignInEnabled = login.flag(14);
    account.ToolsDisabled = login.flag(16);
    account.SignedInToday = login.flag(17);
    account.AutoSignIn = login.flag(18);
    account.SignInCount = login.count(19);
    account.SignInIncomeTotal = login.amount(20);
    account.BankCardRemark = Text(login, 21);
    account.WithdrawalArrivalTime = Text(login, 22);
    account.TaskCodes = Text(login, 23);
    account.TaskProgress = Text(login, 24);
    account.ShopAddress = Text(login, 25);
    account.WapShopAddress = Text(login, 26);
    account.AndroidAppAddress = Text(login, 27);
    account.IosAppAddress = Text(login, 28);
    account.SignInAmount = Text(login, 29);
    account.RegistrationDate = Text(login, 30);
    account.SignInSummaryAmount = Text(login, 31);
    account.SignInSummaryText = Text(login, 32);
    account.AvatarSwitch = Text(login, 33);
    account.MoodText = Text(login, 34);
    account.ServiceManagerName = Text(login, 35);
    account.ServiceManagerQq = Text(login, 36);
}

// A refresh rewrites only these fields, and field 10 is skipped. Names, bank details, task data,
// addresses and the service manager keep their login values.
void LoadRefreshedAccountState(AccountState& account, const ServerResponse& refresh) {
    account.LevelName = Text(refresh, 3);
    account.AccountFunds = refresh.amount(4);
    account.FrozenCredit = refresh.amount(5);
    account.WithdrawingFunds = refresh.amount(6);
    account.AvailableCredit = refresh.amount(7);
    account.TransferringCredit = refresh.amount(8);
    account.SignInEnabled = refresh.flag(9);
    account.SignedInToday = refresh.flag(11);
    account.AutoSignIn = refresh.flag(12);
    account.SignInCount = refresh.count(13);
    account.SignInIncomeTotal = refresh.amount(14);
    account.WithdrawalArrivalTime = Text(refresh, 15);
    account.SignInAmount = Text(refresh, 16);
}

RefreshReading ReadRefreshAnswer(AccountState& account, const ServerResponse& refresh) {
    // A refresh answer holds 16 fields; the last two (arrival time, today's sign-in) may be empty
    // and empty trailing fields are not counted, so 14 is the least a whole answer holds.
    constexpr std::size_t kRefreshFieldCount = 14;
    // The order of the tests decides the reading when several apply. An answer without the marker
    // is Refused even when it is also short.
    if (!refresh.contains("刷新成功")) {
        return RefreshReading::Refused;
    }
    // An answer with 13 fields gives Incomplete, and the record is left untouched.
    if (refresh.fieldCount() < kRefreshFieldCount) {
        return RefreshReading::Incomplete;
    }
    // The echoed name must equal the stored user name exactly; there is no trimming and no case
    // folding.
    if (Text(refresh, 2) != account.UserName) {
        return RefreshReading::OtherAccount;
    }
    LoadRefreshedAccountState(account, refresh);
    return RefreshReading::Loaded;
}

void WipeText(QString& text) {
    // Overwritten where this record alone holds it; a copy shared elsewhere is that holder's.
    if (text.isDetached()) {
        text.fill(QChar(u'\0'));
    }
    text.clear();
}

void ClearAccountState(AccountState& account) {
    WipeText(account.LoginPassword);
    // Assigning a default record resets every field, LoggedIn and the upgrade choice included. The
    // password is wiped before this, because the assignment alone would only drop the reference.
    account = AccountState{};
}

QString FormatAmount(Money amount) {
    return QString::fromStdString(amount.Grouped());
}

QString ShortestAmount(Money amount) {
    return QString::fromStdString(amount.Shortest());
}

// Levels are compared as exact strings. "个人普通版" and any unknown name fall through to a default
// Money.
Money LevelFee(const QString& levelName) {
    if (levelName == Level::Professional) {
        return ProfessionalFee;
    }
    if (levelName == Level::EnterpriseStandard) {
        return EnterpriseStandardFee;
    }
    if (levelName == Level::EnterpriseCustom) {
        return EnterpriseCustomFee;
    }
    if (levelName == Level::EnterpriseFlagship) {
        return EnterpriseFlagshipFee;
    }
    return {};
}

Money SelectUpgradeTargetFee(AccountState& account, int n) {
    // n - 1 indexes this table: 1 gives "企业标准版", 3 gives "企业旗舰版".
    static const QString* const targets[] = {&Level::EnterpriseStandard, &Level::EnterpriseCustom,
                                             &Level::EnterpriseFlagship};
    if (n < 1 || n > 3) {
        return {};
    }
    account.UpgradeTargetLevel = *targets[n - 1];
    account.UpgradeTargetFee = LevelFee(account.UpgradeTargetLevel);
    // For a "个人普通版" or "企业旗舰版" account, CurrentLevelFee keeps its previous value, which is zero in
    // a record that was never given one. So a personal account pays the full target fee.
    if (account.LevelName == Level::Professional ||
        account.LevelName == Level::EnterpriseStandard ||
        account.LevelName == Level::EnterpriseCustom) {
        account.CurrentLevelFee = LevelFee(account.LevelName);
    }
    // For example, "个人专业版" choosing n = 3 pays EnterpriseFlagshipFee minus ProfessionalFee.
    return account.UpgradeTargetFee - account.CurrentLevelFee;
}

}  // namespace velmora
