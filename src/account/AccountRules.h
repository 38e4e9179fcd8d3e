#pragma once

#include <QString>

namespace velmora {

// The rules for new user names and passwords, as plain checks: each gives the message that
// refuses the text, or the empty text when the text is acceptable. Empty boxes and placeholders
// are the panes' to test first; lengths are counted in GBK bytes, as the service counts them.

// The length of a text in GBK bytes (a Chinese character counts 2).
int GbkLength(const QString& text);

// Only "0"–"9" and "a"–"z" (capitals are refused too).
bool IsLowerAlphanumeric(const QString& text);

// A new user name, already converted to lower case: 4 to 16 bytes of digits and letters.
QString NewUserNameProblem(const QString& name);

// A new login password at registration: 4 to 20 bytes of digits and lower-case letters.
QString NewPasswordProblem(const QString& password);

// A new payment password at registration: not the login password (tested first), 6 to 20 bytes
// of digits and lower-case letters.
QString NewPaymentPasswordProblem(const QString& payment, const QString& loginPassword);

// A changed login password: 4 to 20 bytes of digits and lower-case letters.
QString LoginPasswordRuleProblem(const QString& password);

// A changed payment password: 6 to 20 bytes of digits and lower-case letters.
QString PaymentPasswordRuleProblem(const QString& password);

}  // namespace velmora
