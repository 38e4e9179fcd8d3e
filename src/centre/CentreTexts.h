#pragma once

#include <QString>

namespace velmora {

struct AccountState;

// The "我的信息" box: name, mobile number with its last two characters hidden, bank and card.
QString MyInfoText(const AccountState& account);

// A mobile number with its last two characters replaced by "**"; a number shorter than two
// characters leaves only the "**".
QString MaskedMobileNumber(const QString& number);

// The receipt of a daily sign-in: the amount received and the time of the credit, as the
// service wrote them.
QString SignInReceiptText(const QString& amount, const QString& time);

}  // namespace velmora
