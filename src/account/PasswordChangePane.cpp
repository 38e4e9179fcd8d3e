/*
 * Lets a logged-in user change the login password or the payment password, each from three masked
 * boxes: current, new and confirmation. Each change checks its input locally, asks for
 * confirmation, then calls a server script through a ScriptOperation tied to that change's button.
 * A successful login-password change ends the program. A payment-password change clears its boxes
 * and the program goes on.
 */
#include "account/PasswordChangePane.h"

#include "account/AccountLook.h"
#include "account/AccountRules.h"
#include "shell/AccountState.h"
#include "shell/Prompter.h"
#include "shell/ScriptOperation.h"
#include "ui/Artwork.h"
#include "ui/HintEdit.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

constexpr int kBoxLeft = 289;
constexpr QSize kBoxSize(160, 24);
constexpr int kCaptionWidth = 76;
const QString kChangeTitle = QStringLiteral("修改密码");

}  // namespace

PasswordChangePane::PasswordChangePane(ClientContext& context, QWidget* parent,
                                       const QRect& geometry)
    : Pane(context, parent, geometry) {}

void PasswordChangePane::BuildControls() {
    host_ = new SkinHost(this);
    const QString current = QStringLiteral("当前密码：");
    const QString changed = QStringLiteral("修改密码：");
    const QString confirm = QStringLiteral("确认密码：");
    currentLogin_ = AddBox(current, 40);
    newLogin_ = AddBox(changed, 80);
    confirmLogin_ = AddBox(confirm, 120);
    currentPayment_ = AddBox(current, 267);
    newPayment_ = AddBox(changed, 307);
    confirmPayment_ = AddBox(confirm, 347);

    loginButton_ = new SkinPictureButton(this, QRect(kBoxLeft, 160, 160, 32),
                                         QStringLiteral("修改登录密码"), AccountButtonStyle());
    paymentButton_ = new SkinPictureButton(this, QRect(kBoxLeft, 386, 160, 32),
                                           QStringLiteral("修改支付密码"), AccountButtonStyle());
    note_ = new SkinLabel(this, QRect(kBoxLeft, 190, 304, 32),
                          QStringLiteral("登录密码修改成功后需退出程序重新登录"), Palette::Warning,
                          Palette::Face(), 11);

    const QPixmap art =
        RenderArtwork(QStringLiteral(":/client/account/password_art.svg"), QSize(150, 150));
    new SkinImage(this, QRect(30, 150, 150, 150), art);

    host_->onClick([this](SkinControl& control) { OnClick(control); });
}

// The caption sits 4 px left of the box and is right-aligned: 289 − 76 − 4 = 209, so the caption
// spans x 209 to 285. Boxes are masked and have an empty hint.
HintEdit* PasswordChangePane::AddBox(const QString& caption, int y) {
    auto* label = new SkinLabel(this, QRect(kBoxLeft - kCaptionWidth - 4, y, kCaptionWidth, 24),
                                caption, AccountTextColour, Palette::Face(), 13);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAccessibleName(caption);
    EditStyle style;
    style.focusedFrame = Palette::FocusedFrame;
    style.fontFamily = Palette::Face();
    style.pixelSize = 13;
    auto* box = new HintEdit(this, QRect(QPoint(kBoxLeft, y), kBoxSize), QString(), true, style);
    box->setAccessibleName(caption);
    return box;
}

void PasswordChangePane::OnClick(const SkinControl& control) {
    if (control.identity() == loginButton_->identity()) {
        ChangeLoginPassword();
    } else if (control.identity() == paymentButton_->identity()) {
        ChangePaymentPassword();
    }
}

void PasswordChangePane::Tell(const QString& text, int icon) {
    context().prompter.SkinMessage(text, MessageButtons::Ok, {}, icon);
}

// Only the Ok button counts as consent. Cancel or any other result returns false.
bool PasswordChangePane::ConfirmChange(const QString& question) {
    // The focus stays on the rightmost button, "取消".
    return context().prompter.SkinMessage(question, MessageButtons::CancelOk, kChangeTitle,
                                          MessageIcon::Question) == MessageResult::Ok;
}

// Shows the rule message as a warning. Returns true only when there is nothing to report.
bool PasswordChangePane::CheckLoginPasswordRules(const QString& text) {
    const QString problem = LoginPasswordRuleProblem(text);
    if (!problem.isEmpty()) {
        Tell(problem, MessageIcon::Warning);
    }
    return problem.isEmpty();
}

bool PasswordChangePane::CheckPaymentPasswordRules(const QString& text) {
    const QString problem = PaymentPasswordRuleProblem(text);
    if (!problem.isEmpty()) {
        Tell(problem, MessageIcon::Warning);
    }
    return problem.isEmpty();
}

void PasswordChangePane::ChangeLoginPassword() {
    EnsureBuilt();
    const AccountState& account = context().account;
    // Not logged in, or the button is disabled: the call does nothing.
    if (!account.LoggedIn || !loginButton_->isEnabled()) {
        return;
    }
    const QString current = currentLogin_->value();
    const QString changed = newLogin_->value();
    const QString confirmation = confirmLogin_->value();
    // Any empty box stops the change silently, with no message.
    if (current.isEmpty() || changed.isEmpty() || confirmation.isEmpty()) {
        return;
    }
    if (changed != confirmation) {
        Tell(QStringLiteral("两次输入的密码不同"), MessageIcon::Information);
        return;
    }
    if (!CheckLoginPasswordRules(changed)) {
        return;
    }
    // The current password is checked against the one stored at login, before anything is sent to
    // the server.
    if (current != account.LoginPassword) {
        Tell(QStringLiteral("原密码输入有误,请重新输入"), MessageIcon::Warning);
        return;
    }
    if (changed == account.LoginPassword) {
        Tell(QStringLiteral("要修改的密码不能与原密码相同"), MessageIcon::Warning);
        return;
    }
    if (!ConfirmChange(QStringLiteral("确定修改当前账户的登录密码吗？"))) {
        return;
    }
    ScriptOperation op(context(), loginButton_);
    const std::optional<ServerResponse> answer =
        op.call(QStringLiteral("xgmm.php"), {account.UserName, current, changed},
                ScriptOperation::Says("成功"));
    if (!answer) {
        return;
    }
    // The new password only works after a new login.
    op.keepButtonsDisabled();
    Tell(QStringLiteral("密码修改成功并已生效，请重新登录"), MessageIcon::Information);
    // Ends the program after the message instead of keeping the old session.
    context().prompter.EndProgram();
}

void PasswordChangePane::ChangePaymentPassword() {
    EnsureBuilt();
    // There is no stored payment password, so the current one is checked only by the server.
    const AccountState& account = context().account;
    if (!account.LoggedIn || !paymentButton_->isEnabled()) {
        return;
    }
    const QString current = currentPayment_->value();
    const QString changed = newPayment_->value();
    const QString confirmation = confirmPayment_->value();
    if (current.isEmpty() || changed.isEmpty() || confirmation.isEmpty()) {
        return;
    }
    if (changed != confirmation) {
        Tell(QStringLiteral("两次输入的密码不同"), MessageIcon::Information);
        return;
    }
    if (!CheckPaymentPasswordRules(changed)) {
        return;
    }
    // The new payment password is compared with the login password before it is compared with the
    // current payment password.
    if (changed == account.LoginPassword) {
        Tell(QStringLiteral("要修改的支付密码不能与登录密码相同"), MessageIcon::Warning);
        return;
    }
    if (changed == current) {
        Tell(QStringLiteral("新密码不能与原密码相同"), MessageIcon::Information);
        return;
    }
    if (!ConfirmChange(QStringLiteral("确定修改当前账户的支付密码吗？"))) {
        return;
    }
    ScriptOperation op(context(), paymentButton_);
    // Sends the login password as well as the current and new payment passwords.
    const std::optional<ServerResponse> answer = op.call(
        QStringLiteral("xgzfmm.php"), {account.UserName, account.LoginPassword, current, changed});
    if (!answer) {
        return;
    }
    if (answer->is("成功")) {
        Tell(QStringLiteral("支付密码修改成功并已实时生效,请牢记新密码"), MessageIcon::Information);
        for (HintEdit* box : {currentPayment_, newPayment_, confirmPayment_}) {
            box->clearToHint();
        }
    } else if (answer->is("失败")) {
        // The server's "失败" is read as a wrong current payment password. Only that box is cleared,
        // so the new and confirmation boxes keep what was typed.
        Tell(QStringLiteral("原支付密码验证错误,请重新输入"), MessageIcon::Error);
        currentPayment_->clearToHint();
    } else {
        // Any answer other than "成功" or "失败" goes to the operation's refuse().
        op.refuse(*answer);
    }
}

}  // namespace velmora
