/*
 * Checks two multi-line texts built from account data, the holder's details and the sign-in
 * receipt. Each puts a label and its value on one line with a blank line between, using CRLF line
 * ends, and the values appear as received.
 */
#include <gtest/gtest.h>

#include "centre/CentreTexts.h"
#include "shell/AccountState.h"

namespace velmora {
namespace {

TEST(MyInfoText, ShowsTheHolderWithTheMobileNumberMasked) {
    AccountState account;
    account.RealName = QStringLiteral("张三");
    account.MobileNumber = QStringLiteral("13800138000");
    account.BankName = QStringLiteral("中国工商银行");
    account.BankCardNumber = QStringLiteral("6222020200112233445");
    EXPECT_EQ(MyInfoText(account),
              QStringLiteral("姓名：张三\r\n\r\n手机：138001380**\r\n\r\n银行：中国工商银行\r\n\r\n"
                             "卡号：6222020200112233445\r\n"));
}

// The last two characters become **, and a number shorter than three characters becomes ** alone,
// so even an empty number shows the mask.
TEST(MaskedMobileNumber, HidesTheLastTwoCharacters) {
    const struct {
        const char* number;
        const char* masked;
    } cases[] = {
        {"13800138000", "138001380**"}, {"12", "**"}, {"1", "**"}, {"", "**"}, {"123", "1**"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MaskedMobileNumber(QString::fromUtf8(c.number)), QString::fromUtf8(c.masked));
    }
}

TEST(SignInReceiptText, QuotesTheAmountAndTimeAsReceived) {
    EXPECT_EQ(
        SignInReceiptText(QStringLiteral("0.50"), QStringLiteral("2026-12-13 10:00:01")),
        QStringLiteral("领取金额：0.50\r\n\r\n入账账户：信用账户\r\n\r\n到账状态：成功\r\n\r\n"
                       "到账时间：2026-12-13 10:00:01\r\n"));
}

}  // namespace
}  // namespace velmora
