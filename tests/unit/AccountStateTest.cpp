#include <gtest/gtest.h>

#include <QStringList>

#include "protocol/Gbk.h"
#include "protocol/Response.h"
#include "shell/AccountState.h"
#include "shell/TextFields.h"

namespace velmora {
namespace {

ServerResponse Answer(const QStringList& fields) {
    return ServerResponse::FromBytes(Utf8ToGbk(fields.join("#<>#").toStdString()));
}

QStringList FullLogin() {
    QStringList fields;
    for (int n = 1; n <= 36; ++n) {
        fields << QStringLiteral("f%1").arg(n);
    }
    fields[0] = "登录成功";
    fields[1] = "demo";
    fields[2] = "企业定制版";
    fields[3] = "4990.5";
    fields[4] = "1.25";
    fields[5] = "-5";
    fields[6] = "300";
    fields[7] = "2";
    fields[13] = "1";
    fields[15] = "1";
    fields[16] = "0";
    fields[17] = "1";
    fields[18] = "27";
    fields[19] = "13.5";
    return fields;
}

TEST(LoadAccountState, ReadsEveryFieldOfTheLoginAnswer) {
    AccountState account;
    LoadAccountState(account, Answer(FullLogin()));
    EXPECT_EQ(account.LevelName, "企业定制版");
    EXPECT_DOUBLE_EQ(account.AccountFunds, 4990.5);
    EXPECT_DOUBLE_EQ(account.FrozenCredit, 1.25);
    EXPECT_DOUBLE_EQ(account.WithdrawingFunds, -5);
    EXPECT_DOUBLE_EQ(account.AvailableCredit, 300);
    EXPECT_DOUBLE_EQ(account.TransferringCredit, 2);
    EXPECT_EQ(account.RealName, "f9");
    EXPECT_EQ(account.MobileNumber, "f10");
    EXPECT_EQ(account.BankName, "f11");
    EXPECT_EQ(account.BankCardNumber, "f12");
    EXPECT_TRUE(account.SignInEnabled);
    EXPECT_TRUE(account.ToolsDisabled);
    EXPECT_FALSE(account.SignedInToday);
    EXPECT_TRUE(account.AutoSignIn);
    EXPECT_EQ(account.SignInCount, 27);
    EXPECT_DOUBLE_EQ(account.SignInIncomeTotal, 13.5);
    EXPECT_EQ(account.BankCardRemark, "f21");
    EXPECT_EQ(account.WithdrawalArrivalTime, "f22");
    EXPECT_EQ(account.TaskCodes, "f23");
    EXPECT_EQ(account.TaskProgress, "f24");
    EXPECT_EQ(account.ShopAddress, "f25");
    EXPECT_EQ(account.WapShopAddress, "f26");
    EXPECT_EQ(account.AndroidAppAddress, "f27");
    EXPECT_EQ(account.IosAppAddress, "f28");
    EXPECT_EQ(account.SignInAmount, "f29");
    EXPECT_EQ(account.RegistrationDate, "f30");
    EXPECT_EQ(account.SignInSummaryAmount, "f31");
    EXPECT_EQ(account.SignInSummaryText, "f32");
    EXPECT_EQ(account.AvatarSwitch, "f33");
    EXPECT_EQ(account.MoodText, "f34");
    EXPECT_EQ(account.ServiceManagerName, "f35");
    EXPECT_EQ(account.ServiceManagerQq, "f36");
    // Name and password are the login's to set, not the answer's.
    EXPECT_TRUE(account.UserName.isEmpty());
}

TEST(LoadAccountState, AShortOrMalformedAnswerGivesEmptyTextsAndZeros) {
    AccountState account;
    account.AccountFunds = 99;
    account.ServiceManagerQq = "old";
    LoadAccountState(account, Answer({"登录成功", "demo", "个人普通版", "12abc"}));
    EXPECT_EQ(account.LevelName, "个人普通版");
    EXPECT_DOUBLE_EQ(account.AccountFunds, 0);
    EXPECT_DOUBLE_EQ(account.AvailableCredit, 0);
    EXPECT_EQ(account.SignInCount, 0);
    EXPECT_FALSE(account.SignInEnabled);
    EXPECT_TRUE(account.ServiceManagerQq.isEmpty());
}

TEST(LoadRefreshedAccountState, RewritesOnlyTheRefreshedFields) {
    AccountState account;
    LoadAccountState(account, Answer(FullLogin()));
    QStringList refresh = {"刷新成功", "demo", "企业旗舰版", "10", "11", "12",   "13",   "14",
                           "0",        "1",    "1",          "0",  "30", "20.5", "明天", "0.8"};
    LoadRefreshedAccountState(account, Answer(refresh));
    EXPECT_EQ(account.LevelName, "企业旗舰版");
    EXPECT_DOUBLE_EQ(account.AccountFunds, 10);
    EXPECT_DOUBLE_EQ(account.TransferringCredit, 14);
    EXPECT_FALSE(account.SignInEnabled);
    EXPECT_TRUE(account.SignedInToday);
    EXPECT_FALSE(account.AutoSignIn);
    EXPECT_EQ(account.SignInCount, 30);
    EXPECT_DOUBLE_EQ(account.SignInIncomeTotal, 20.5);
    EXPECT_EQ(account.WithdrawalArrivalTime, "明天");
    EXPECT_EQ(account.SignInAmount, "0.8");
    EXPECT_EQ(account.RealName, "f9");  // not in a refresh answer: kept
    EXPECT_EQ(account.BankCardNumber, "f12");
}

// Logout leaves nothing of the account in the record: every field is back to its default.
TEST(ClearAccountState, ForgetsTheWholeAccount) {
    AccountState account;
    account.LoggedIn = true;
    account.UserName = "demo";
    account.LoginPassword = "secret";
    account.LevelName = "个人专业版";
    account.AccountFunds = 5;
    account.AvailableCredit = 318.75;
    account.RealName = "张三";
    account.BankCardNumber = "6222020200112233445";
    account.SignInCount = 6;
    account.Avatar = QByteArray("png");
    account.UpgradeTargetLevel = "企业旗舰版";
    const QString elsewhere = account.LoginPassword;  // a copy another holder keeps
    ClearAccountState(account);
    EXPECT_FALSE(account.LoggedIn);
    EXPECT_TRUE(account.UserName.isEmpty());
    EXPECT_TRUE(account.LoginPassword.isEmpty());
    EXPECT_TRUE(account.LevelName.isEmpty());
    EXPECT_EQ(account.AccountFunds, AccountState{}.AccountFunds);
    EXPECT_EQ(account.AvailableCredit, AccountState{}.AvailableCredit);
    EXPECT_TRUE(account.RealName.isEmpty());
    EXPECT_TRUE(account.BankCardNumber.isEmpty());
    EXPECT_EQ(account.SignInCount, 0);
    EXPECT_TRUE(account.Avatar.isEmpty());
    EXPECT_TRUE(account.UpgradeTargetLevel.isEmpty());
    EXPECT_EQ(elsewhere, QStringLiteral("secret"));  // only the record's own text is wiped
}

TEST(FormatAmount, TwoDecimalsWithThousandsSeparators) {
    const struct {
        double amount;
        const char* text;
    } cases[] = {{4990, "4,990.00"},
                 {0.5, "0.50"},
                 {0, "0.00"},
                 {4990.5, "4,990.50"},
                 {999.999, "1,000.00"},
                 {-1234.5, "-1,234.50"},
                 {-0.001, "0.00"},
                 {-0.5, "-0.50"},
                 {100, "100.00"},
                 {1234567.891, "1,234,567.89"},
                 {12345678901.0, "12,345,678,901.00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatAmount(c.amount), QString::fromUtf8(c.text)) << c.amount;
    }
}

TEST(ShortestAmount, DropsTrailingZeros) {
    EXPECT_EQ(ShortestAmount(1600), "1600");
    EXPECT_EQ(ShortestAmount(4990.5), "4990.5");
    EXPECT_EQ(ShortestAmount(0.1 + 0.2), "0.3");
    EXPECT_EQ(ShortestAmount(0), "0");
}

TEST(SelectUpgradeTarget, PriceIsTargetFeeMinusCurrentFee) {
    const struct {
        const char* level;
        int target;
        double price;
    } cases[] = {{"个人专业版", 1, 2590 - 990},
                 {"企业标准版", 2, 3490 - 2590},
                 {"企业定制版", 3, 4990 - 3490},
                 {"个人专业版", 3, 4990 - 990}};
    for (const auto& c : cases) {
        AccountState account;
        account.LevelName = QString::fromUtf8(c.level);
        EXPECT_DOUBLE_EQ(SelectUpgradeTargetFee(account, c.target), c.price) << c.level;
    }
    AccountState flagship;
    flagship.LevelName = "企业旗舰版";  // no current fee of its own: stays 0
    EXPECT_DOUBLE_EQ(SelectUpgradeTargetFee(flagship, 1), 2590);
    EXPECT_EQ(flagship.UpgradeTargetLevel, "企业标准版");
    EXPECT_DOUBLE_EQ(SelectUpgradeTargetFee(flagship, 4), 0);
    EXPECT_EQ(flagship.UpgradeTargetLevel, "企业标准版");
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST(MessageBoxTextTest, LongTextsAreCutWholeCharactersFirst) {
    EXPECT_EQ(MessageBoxText(QStringLiteral("登录失败")), QStringLiteral("登录失败"));
    const QString exact(MessageTextLimit, QChar(u'x'));
    EXPECT_EQ(MessageBoxText(exact), exact);
    const QString shown = MessageBoxText(QString(1 << 20, QChar(u'x')));
    EXPECT_EQ(shown.size(), MessageTextLimit + 1);
    EXPECT_EQ(shown.back(), QChar(0x2026));
    // A character outside the basic plane straddling the limit is left out whole.
    const QString astral = QString(MessageTextLimit - 1, QChar(u'x')) +
                           QString::fromUcs4(U"\U00020BB7") + QStringLiteral("tail");
    const QString cut = MessageBoxText(astral);
    EXPECT_FALSE(cut.at(cut.size() - 2).isHighSurrogate());
}

}  // namespace
}  // namespace velmora
