/*
 * Tests how a login or refresh answer from the service fills the AccountState record, how logout
 * clears it, and the money formatting and parsing used to show balances. Answer builds the bytes
 * that ServerResponse::FromBytes parses, and fields are numbered from 1 with the status text as
 * field 1. LoadAccountState reads the full login answer, LoadRefreshedAccountState rewrites only
 * the refreshed subset, and ClearAccountState resets everything. Amounts are Money values written
 * with the _yuan literal and compared exactly.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <optional>

#include "protocol/Gbk.h"
#include "protocol/Response.h"
#include "shell/AccountState.h"
#include "shell/TextFields.h"

namespace velmora {
namespace {

// Joins the fields with the #<># separator and encodes them as GBK, so the parser sees the same
// kind of bytes a real answer carries.
ServerResponse Answer(const QStringList& fields) {
    return ServerResponse::FromBytes(Utf8ToGbk(fields.join("#<>#").toStdString()));
}

// Builds a 36-field login answer in which each field not overwritten below reads fN, its own
// 1-based number, so a misread index shows up as the wrong fN in an assertion.
QStringList FullLogin() {
    QStringList fields;
    for (int n = 1; n <= 36; ++n) {
        fields << QStringLiteral("f%1").arg(n);
    }
    // The list is 0-based: fields[3] is field 4, the account funds, and fields[5] is negative to
    // show that the sign survives.
    fields[0] = "登录成功";
    fields[1] = "demo";
    fields[2] = "企业定制版";
    fields[3] = "4990.5";
    fields[4] = "1.25";
    fields[5] = "-5";
    fields[6] = "300";
    fields[7] = "2";
    // The flag fields take 1 for true and 0 for false.
    fields[13] = "1";
    fields[15] = "1";
    fields[16] = "0";
    fields[17] = "1";
    // Field 19 is read as an integer, the sign-in count, and field 20 as an amount, the sign-in
    // income.
    fields[18] = "27";
    fields[19] = "13.5";
    return fields;
}

TEST(LoadAccountState, ReadsEveryFieldOfTheLoginAnswer) {
    AccountState account;
    // Field 9 onwards lands in the text fields, so RealName must read f9 and ServiceManagerQq f36.
    LoadAccountState(account, Answer(FullLogin()));
    EXPECT_EQ(account.LevelName, "企业定制版");
    EXPECT_EQ(account.AccountFunds, 4990.50_yuan);
    EXPECT_EQ(account.FrozenCredit, 1.25_yuan);
    EXPECT_EQ(account.WithdrawingFunds, -(5_yuan));
    EXPECT_EQ(account.AvailableCredit, 300_yuan);
    EXPECT_EQ(account.TransferringCredit, 2_yuan);
    EXPECT_EQ(account.RealName, "f9");
    EXPECT_EQ(account.MobileNumber, "f10");
    EXPECT_EQ(account.BankName, "f11");
    EXPECT_EQ(account.BankCardNumber, "f12");
    EXPECT_TRUE(account.SignInEnabled);
    EXPECT_TRUE(account.ToolsDisabled);
    EXPECT_FALSE(account.SignedInToday);
    EXPECT_TRUE(account.AutoSignIn);
    EXPECT_EQ(account.SignInCount, 27);
    EXPECT_EQ(account.SignInIncomeTotal, 13.50_yuan);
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
    // These values are set before loading to show that a short answer overwrites them rather than
    // keeping them: 12abc gives zero funds, and fields past the fourth are absent and give empty
    // texts, zeros and false.
    account.AccountFunds = 99_yuan;
    account.ServiceManagerQq = "old";
    LoadAccountState(account, Answer({"登录成功", "demo", "个人普通版", "12abc"}));
    EXPECT_EQ(account.LevelName, "个人普通版");
    EXPECT_EQ(account.AccountFunds, Money());
    EXPECT_EQ(account.AvailableCredit, Money());
    EXPECT_EQ(account.SignInCount, 0);
    EXPECT_FALSE(account.SignInEnabled);
    EXPECT_TRUE(account.ServiceManagerQq.isEmpty());
}

TEST(LoadRefreshedAccountState, RewritesOnlyTheRefreshedFields) {
    AccountState account;
    LoadAccountState(account, Answer(FullLogin()));
    // A refresh answer has 16 fields laid out differently from a login: funds through transferring
    // credit at fields 4 to 8, flags at 9 to 12, then the count, income, arrival time and sign-in
    // amount at 13 to 16.
    QStringList refresh = {"刷新成功", "demo", "企业旗舰版", "10", "11", "12",   "13",   "14",
                           "0",        "1",    "1",          "0",  "30", "20.5", "明天", "0.8"};
    LoadRefreshedAccountState(account, Answer(refresh));
    EXPECT_EQ(account.LevelName, "企业旗舰版");
    EXPECT_EQ(account.AccountFunds, 10_yuan);
    EXPECT_EQ(account.TransferringCredit, 14_yuan);
    EXPECT_FALSE(account.SignInEnabled);
    EXPECT_TRUE(account.SignedInToday);
    EXPECT_FALSE(account.AutoSignIn);
    EXPECT_EQ(account.SignInCount, 30);
    EXPECT_EQ(account.SignInIncomeTotal, 20.50_yuan);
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
    account.AccountFunds = 5_yuan;
    account.AvailableCredit = 318.75_yuan;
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
    // Money fields are compared with a fresh record's defaults, so this check still holds if those
    // defaults change.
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
    // Amounts as typed, rounded to the fen, and as the service writes them.
    const struct {
        const char* amount;
        const char* text;
    } cases[] = {{"4990", "4,990.00"},
                 {"0.5", "0.50"},
                 {"0", "0.00"},
                 {"4990.5", "4,990.50"},
                 {"999.999", "1,000.00"},
                 {"-1234.5", "-1,234.50"},
                 {"-0.001", "0.00"},
                 {"-0.5", "-0.50"},
                 {"100", "100.00"},
                 {"1234567.891", "1,234,567.89"},
                 {"12345678901.0", "12,345,678,901.00"}};
    // Each amount is rounded to the fen before formatting: 999.999 becomes 1,000.00, and -0.001
    // rounds to zero and prints without a sign while -0.5 keeps its sign.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatAmount(*Money::ParseRounded(c.amount)), QString::fromUtf8(c.text))
            << c.amount;
    }
}

// Trailing zeros and a bare decimal point are dropped: 4990.50 prints as 4990.5, 1600 has no
// point, and the sum of 0.10 and 0.20 must print as 0.3, not a long fraction.
TEST(ShortestAmount, DropsTrailingZeros) {
    EXPECT_EQ(ShortestAmount(1600_yuan), "1600");
    EXPECT_EQ(ShortestAmount(4990.50_yuan), "4990.5");
    EXPECT_EQ(ShortestAmount(0.10_yuan + 0.20_yuan), "0.3");
    EXPECT_EQ(ShortestAmount(0.05_yuan), "0.05");
    EXPECT_EQ(ShortestAmount(-(3_yuan)), "-3");
    EXPECT_EQ(ShortestAmount(Money()), "0");
}

// The price is the target level's fee minus the current one, and target 1 names the enterprise
// standard level. For example, 个人专业版 with target 3 costs 4990 − 990 = 4000 yuan.
TEST(SelectUpgradeTarget, PriceIsTargetFeeMinusCurrentFee) {
    const struct {
        const char* level;
        int target;
        Money price;
    } cases[] = {{"个人专业版", 1, 2590_yuan - 990_yuan},
                 {"企业标准版", 2, 3490_yuan - 2590_yuan},
                 {"企业定制版", 3, 4990_yuan - 3490_yuan},
                 {"个人专业版", 3, 4990_yuan - 990_yuan}};
    for (const auto& c : cases) {
        AccountState account;
        account.LevelName = QString::fromUtf8(c.level);
        EXPECT_EQ(SelectUpgradeTargetFee(account, c.target), c.price) << c.level;
    }
    AccountState flagship;
    flagship.LevelName = "企业旗舰版";  // no current fee of its own: stays 0
    EXPECT_EQ(SelectUpgradeTargetFee(flagship, 1), 2590_yuan);
    EXPECT_EQ(flagship.UpgradeTargetLevel, "企业标准版");
    // Target 4 is outside 1 to 3: the price is zero and UpgradeTargetLevel keeps the level chosen
    // by the call before.
    EXPECT_EQ(SelectUpgradeTargetFee(flagship, 4), Money());
    EXPECT_EQ(flagship.UpgradeTargetLevel, "企业标准版");
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A balance is only ever set from a field that is an amount and nothing else.
TEST(AmountFieldTest, TakesOnlyWholeAmounts) {
    // Blanks around a number are trimmed, so field 3 gives 7. Empty text, letters, three decimals,
    // exponent notation and thousands separators are each refused whole rather than rounded or
    // partly read.
    const ServerResponse answer =
        Answer({"成功", "12.50", " 7 ", "", "abc", "12.345", "-0.05", "1e3", "1,000.00"});
    const struct {
        std::size_t field;
        std::optional<Money> amount;
    } cases[] = {
        {2, 12.50_yuan},   {3, 7_yuan},       {4, std::nullopt},
        {5, std::nullopt}, {6, std::nullopt}, {7, -(0.05_yuan)},
        {8, std::nullopt}, {9, std::nullopt}, {10, std::nullopt},  // no such field
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AmountField(answer, c.field), c.amount) << c.field;
    }
    // The ideographic space U+3000 also counts as blank, while any character after the number
    // makes the whole text invalid.
    EXPECT_EQ(AmountFromText(QStringLiteral("\u3000 98.50 ")), 98.50_yuan);
    EXPECT_FALSE(AmountFromText(QStringLiteral("98.50元")));
}

// Texts up to MessageTextLimit come back unchanged. Longer ones are cut at the limit and an
// ellipsis is appended, so the result has MessageTextLimit + 1 UTF-16 units.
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
    // The astral character's pair starts at index limit − 1, so a split pair would leave its high
    // half just before the ellipsis.
    EXPECT_FALSE(cut.at(cut.size() - 2).isHighSurrogate());
}

}  // namespace
}  // namespace velmora
