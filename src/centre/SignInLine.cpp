/*
 * Chooses the status text and label width from the flags: signed in today first, then automatic
 * sign-in, then the manual case, and puts the common prefix in front. Only the manual case can
 * allow the button, and an amount that isn't positive then shows "0" and blocks it.
 */
#include "centre/SignInLine.h"

#include "shell/TextFields.h"

namespace velmora {

SignInLine ChooseSignInLine(bool signInEnabled, bool signedInToday, bool autoSignIn,
                            const QString& amount) {
    SignInLine line;
    if (signInEnabled && signedInToday) {
        line.text = autoSignIn ? QStringLiteral("您今日已自动签到领取")
                               : QStringLiteral("您今日已手动签到领取");
        line.width = 460;
    } else if (signInEnabled && autoSignIn) {
        // The service signs in for the account in the morning; nothing to press.
        line.text = QStringLiteral("今日9点前将自动签到领取");
        line.width = 471;
    } else {
        line.text = QStringLiteral("您当前共可手动签到领取");
        line.width = 465;
        line.signInAllowed = signInEnabled;
    }
    line.text.prepend(SignInLinePrefix);

    const std::optional<Money> value = AmountFromText(amount);
    if (value && *value > Money()) {
        line.amount = amount;
    } else {
        line.amount = QStringLiteral("0");
        // This overrides any permission given by the manual branch.
        line.signInAllowed = false;
    }
    return line;
}

}  // namespace velmora
