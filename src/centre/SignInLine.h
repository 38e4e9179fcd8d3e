#pragma once

#include <QString>

namespace velmora {

// What the funds overview's sign-in line shows for the account's sign-in flags and today's
// amount: the status text, the width of its label, whether the personal centre's "签 到" button
// may be pressed, and the amount to show (and keep) after "0" has replaced an amount that is not
// worth claiming.
struct SignInLine {
    QString text;
    int width = 0;
    bool signInAllowed = false;
    QString amount;
};

// Every status text begins with this.
inline const QString SignInLinePrefix =
    QStringLiteral("根据您昨日商城/APP/PC/全部缴费统计，与今日预缴费统计，");

// The line for the flags and the amount text. An amount that is empty, no amount
// (`AmountFromText`), zero or negative becomes "0" and the button stays unavailable.
SignInLine ChooseSignInLine(bool signInEnabled, bool signedInToday, bool autoSignIn,
                            const QString& amount);

}  // namespace velmora
