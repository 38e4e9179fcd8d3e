/*
 * Builds the plain texts of the personal centre: the account details with the mobile number
 * masked, and the sign-in receipt, each field on its own CRLF line with a blank line between
 * fields.
 */
#include "centre/CentreTexts.h"

#include <algorithm>

#include "shell/AccountState.h"

namespace velmora {

QString MaskedMobileNumber(const QString& number) {
    // The max keeps a one-character number from giving left(-1), which in Qt would return the
    // whole number unmasked.
    return number.left(std::max<qsizetype>(0, number.size() - 2)) + QStringLiteral("**");
}

QString MyInfoText(const AccountState& account) {
    return QStringLiteral("姓名：") + account.RealName + QStringLiteral("\r\n\r\n手机：") +
           MaskedMobileNumber(account.MobileNumber) + QStringLiteral("\r\n\r\n银行：") +
           account.BankName + QStringLiteral("\r\n\r\n卡号：") + account.BankCardNumber +
           QStringLiteral("\r\n");
}

QString SignInReceiptText(const QString& amount, const QString& time) {
    return QStringLiteral("领取金额：") + amount +
           QStringLiteral("\r\n\r\n入账账户：信用账户\r\n\r\n到账状态：成功\r\n\r\n到账时间：") +
           time + QStringLiteral("\r\n");
}

}  // namespace velmora
