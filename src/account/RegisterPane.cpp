/*
 * Builds the registration pane in BuildControls and handles its buttons and links through one
 * click handler. Asking for an SMS code locks the mobile box and the code button. A sent code
 * starts a one-second timer whose count is stored as the code button's own text; CountdownTick
 * lowers that number, and UnlockMobile ends the wait. Register runs the three field checks, then
 * checks the other boxes, asks for confirmation, and sends all six values through a
 * ScriptOperation tied to the register button. After a success the user name goes to the login
 * pane and every box is cleared. Public actions call EnsureBuilt before touching any control.
 */
#include "account/RegisterPane.h"

#include <QTimer>

#include "account/AccountBox.h"
#include "account/AccountLook.h"
#include "account/AccountRules.h"
#include "account/LoginPane.h"
#include "account/PasswordRecoveryPane.h"
#include "protocol/Script.h"
#include "shell/Prompter.h"
#include "shell/ScriptOperation.h"
#include "ui/Artwork.h"
#include "ui/HintEdit.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinLinkLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

// Both the starting text and the text put back when the countdown ends. It is not a number, so
// CountdownTick never counts down from it.
const QString kCodeCaption = QStringLiteral("获取验证码");
constexpr int kMobileBytes = 11;
constexpr int kSmsCodeBytes = 6;

// Example: "icon_user" gives ":/client/account/icon_user.svg".
QString Icon(const char* name) {
    return QStringLiteral(":/client/account/") + QLatin1String(name) + QStringLiteral(".svg");
}

}  // namespace

RegisterPane::RegisterPane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry) {}

void RegisterPane::BuildControls() {
    host_ = new SkinHost(this);
    userName_ =
        new AccountBox(this, QRect(200, 54, 303, 32), QStringLiteral("用户名"), Icon("icon_user"));
    password_ = new AccountBox(this, QRect(200, 114, 303, 32), QStringLiteral("密码"),
                               Icon("icon_lock"), true);
    paymentPassword_ = new AccountBox(this, QRect(200, 178, 303, 32), QStringLiteral("支付密码"),
                                      Icon("icon_payment"), true);
    realName_ =
        new AccountBox(this, QRect(200, 242, 303, 32), QStringLiteral("姓名"), Icon("icon_name"));
    // The mobile box is 216 wide, ending at 416, which leaves room for the code button at 421 on
    // the same row.
    mobile_ = new AccountBox(this, QRect(200, 306, 216, 32), QStringLiteral("手机号"),
                             Icon("icon_mobile"));
    // Shown while the box is locked, which lasts from a code request until UnlockMobile.
    mobile_->setLockedIcon(Icon("icon_mobile_locked"));
    // The code box is 152 wide, ending at 352, so the register button at 360 shares its row.
    smsCode_ = new AccountBox(this, QRect(200, 368, 152, 32), QStringLiteral("短信验证码"),
                              Icon("icon_code"));

    codeButton_ =
        new SkinPictureButton(this, QRect(421, 306, 82, 32), kCodeCaption, AccountButtonStyle());
    registerButton_ = new SkinPictureButton(this, QRect(360, 367, 144, 32), QStringLiteral("注册"),
                                            AccountButtonStyle());

    agreementText_ =
        new SkinLabel(this, QRect(200, 418, 180, 20),
                      QStringLiteral("点击注册即表示您已阅读并同意"), AccountTextColour);
    agreementLink_ = new SkinLinkLabel(this, QRect(380, 418, 70, 20), QStringLiteral("<注册协议>"),
                                       AccountLinkColour);
    auto* question = new SkinLabel(this, QRect(200, 442, 62, 20), QStringLiteral("已有账户?"),
                                   AccountTextColour, Palette::Face(), 13);
    question->setAccessibleName(question->text());
    loginLink_ = new SkinLinkLabel(this, QRect(262, 442, 60, 20), QStringLiteral("立即登录"),
                                   AccountLinkColour, AccountLinkHoverColour, Palette::Face(), 13);
    recoveryLink_ =
        new SkinLinkLabel(this, QRect(443, 442, 60, 20), QStringLiteral("找回密码"),
                          AccountLinkColour, AccountLinkHoverColour, Palette::Face(), 13);
    recoveryLink_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // A one-pixel-wide panel that serves as a vertical rule between the form and the artwork.
    new SkinPanel(this, QRect(560, 70, 1, 340), AccountRuleColour, AccountRuleColour);
    new SkinImage(this, QRect(595, 84, 260, 300),
                  RenderArtwork(Icon("register_art"), QSize(260, 300)));

    // Created stopped; a pending code keeps counting while the pane is hidden.
    countdown_ = new QTimer(this);
    countdown_->setInterval(1000);
    connect(countdown_, &QTimer::timeout, this, &RegisterPane::CountdownTick);

    host_->onClick([this](SkinControl& control) { OnClick(control); });
}

// Each click on the recovery link opens a new recovery window, because Open always creates one.
void RegisterPane::OnClick(const SkinControl& control) {
    const int id = control.identity();
    if (id == codeButton_->identity()) {
        RequestSmsCode();
    } else if (id == registerButton_->identity()) {
        Register();
    } else if (id == agreementLink_->identity()) {
        context().prompter.OpenInBrowser(QString::fromStdString(context().endpoints.WebUrl) +
                                         QStringLiteral("xieyi/zcxy.html"));
    } else if (id == loginLink_->identity()) {
        ShowLoginPane();
    } else if (id == recoveryLink_->identity()) {
        PasswordRecoveryPane::Open(context());
    }
}

// A warning box with only an OK button and an empty title.
void RegisterPane::Warn(const QString& text) {
    context().prompter.SkinMessage(text, MessageButtons::Ok, {}, MessageIcon::Warning);
}

void RegisterPane::UnlockMobile() {
    mobile_->setLocked(false);
    codeButton_->setDisabled(false);
}

// The pane hides itself even when no login pane is registered.
void RegisterPane::ShowLoginPane() {
    if (LoginPane* login = context().panes.login) {
        login->show();
        login->raise();
    }
    hide();
}

void RegisterPane::RequestSmsCode() {
    EnsureBuilt();
    // Also true during the countdown, since the button stays disabled until UnlockMobile.
    if (!codeButton_->isEnabled()) {
        return;
    }
    HintEdit* mobile = mobile_->edit();
    if (GbkLength(mobile->value()) != kMobileBytes) {
        Warn(QStringLiteral("请输入正确的手机号码"));
        mobile->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Locked before the exchange so that a second click while waiting finds the button disabled.
    mobile_->setLocked(true);
    codeButton_->setDisabled(true);
    // Every failure here has this pane's own words (an empty answer is a code not sent), so the
    // exchange is the quiet one and nothing is told for it.
    const ScriptResult result =
        CallScriptQuietly(context(), QStringLiteral("zcyzm.php"), {mobile->value()});
    if (result.outcome == ScriptOutcome::FieldNotCarried) {
        Warn(FieldNotCarriedMessage);
        UnlockMobile();
        return;
    }
    const ServerResponse& answer = result.answer;
    // The rate-limit answer unlocks at once. Only a sent code keeps the lock and starts the
    // countdown.
    if (answer.is("3分钟内只能发送一次验证码")) {
        Warn(QStringLiteral("同一客户端同一手机号,三分钟内只能发送一次验证码,请稍后重试"));
        UnlockMobile();
    } else if (answer.is("发送成功")) {
        // The box stays locked and the button waiting until the countdown ends.
        codeButton_->setText(QString::number(CodeWaitSeconds));
        // Example: the button shows "180", and each second CountdownTick lowers the number by one.
        countdown_->start(1000);
        context().prompter.SkinMessage(
            QStringLiteral("验证码已成功发送至您的手机,请及时查收并在三分钟内使用。"),
            MessageButtons::Ok, {}, MessageIcon::Information);
    } else if (answer.empty() || answer.is("发送失败")) {
        context().prompter.SkinMessage(
            QStringLiteral("手机号码错误或其他原因导致本次验证码发送失败,请重试."),
            MessageButtons::Ok, {}, MessageIcon::Error);
        UnlockMobile();
    } else {
        // No code is on its way: the service says why, and the user may ask again.
        Warn(QString::fromStdString(answer.text()));
        UnlockMobile();
    }
}

// Example: "1" becomes "0" on one tick. On the next tick left is 0, so the timer stops, the
// caption returns and the mobile box unlocks, roughly 181 seconds after "180" appeared. Text that
// is not a number also stops the timer on the first tick.
void RegisterPane::CountdownTick() {
    EnsureBuilt();
    bool number = false;
    const int left = codeButton_->text().toInt(&number);
    if (number && left > 0) {
        codeButton_->setText(QString::number(left - 1));
        return;
    }
    countdown_->stop();
    codeButton_->setText(kCodeCaption);
    UnlockMobile();
}

bool RegisterPane::CheckNewUserName() {
    EnsureBuilt();
    HintEdit* box = userName_->edit();
    // Skipped while the box shows its hint, so the hint text is never lowercased into a value. The
    // caret is put back because setValue would otherwise move it.
    if (!box->showsHint()) {
        const QString lowered = box->text().toLower();
        if (lowered != box->text()) {
            const int caret = box->cursorPosition();
            box->setValue(lowered);
            box->setCursorPosition(caret);
        }
    }
    // An empty name takes the focus with no message. Only a typed name that breaks a rule gets a
    // warning.
    if (box->isEmptyOrHint()) {
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const QString problem = NewUserNameProblem(box->value());
    if (!problem.isEmpty()) {
        Warn(problem);
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool RegisterPane::CheckNewPassword() {
    EnsureBuilt();
    HintEdit* box = password_->edit();
    if (box->isEmptyOrHint()) {
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const QString problem = NewPasswordProblem(box->value());
    if (!problem.isEmpty()) {
        Warn(problem);
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool RegisterPane::CheckNewPaymentPassword() {
    EnsureBuilt();
    HintEdit* box = paymentPassword_->edit();
    if (box->isEmptyOrHint()) {
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The login password is passed as well, so the payment password's rules can compare the two.
    const QString problem = NewPaymentPasswordProblem(box->value(), password_->edit()->value());
    if (!problem.isEmpty()) {
        Warn(problem);
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void RegisterPane::Register() {
    EnsureBuilt();
    if (!registerButton_->isEnabled()) {
        return;
    }
    // The checks run in screen order, and the first failure stops the rest and holds the focus.
    if (!CheckNewUserName() || !CheckNewPassword() || !CheckNewPaymentPassword()) {
        return;
    }
    HintEdit* realName = realName_->edit();
    HintEdit* mobile = mobile_->edit();
    HintEdit* code = smsCode_->edit();
    if (realName->isEmptyOrHint()) {
        realName->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (mobile->isEmptyOrHint()) {
        mobile->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The same 11-byte GbkLength rule as RequestSmsCode, checked again here because the box may
    // have been edited before registering.
    if (GbkLength(mobile->value()) != kMobileBytes) {
        Warn(QStringLiteral("请输入正确的手机号"));
        mobile->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (code->isEmptyOrHint()) {
        code->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (GbkLength(code->value()) != kSmsCodeBytes) {
        Warn(QStringLiteral("请输入正确的短信验证码"));
        code->setFocus(Qt::OtherFocusReason);
        return;
    }

    // Unavailable from the question on, so that the account is asked for once.
    ScriptOperation op(context(), registerButton_);
    // Any answer passed to op.refuse is shown as a warning titled "提示".
    op.refusalShownAs(MessageIcon::Warning, QStringLiteral("提示"));
    const int confirmed = context().prompter.SkinMessage(
        QStringLiteral("倘若姓名填写错误将导致您在使用过程中无法正常提现,是否确认姓名填写正确？"),
        MessageButtons::CancelOk, QStringLiteral("注册提示"), MessageIcon::Question, true);
    // Cancel sends nothing and leaves every box as typed.
    if (confirmed != MessageResult::Ok) {
        return;
    }
    // Read before the call because HandOverToLogin clears the boxes and still needs this name.
    const QString userName = userName_->edit()->value();
    const std::optional<ServerResponse> answer =
        op.call(QStringLiteral("zhuce.php"),
                {userName, password_->edit()->value(), paymentPassword_->edit()->value(),
                 realName->value(), mobile->value(), code->value()});
    op.giveBack();
    if (!answer) {
        return;  // reported; every box keeps what was typed
    }
    // A wrong code focuses the code box, and an existing name focuses the name box. Any other
    // answer except "注册成功" goes to op.refuse.
    if (answer->is("验证码不正确")) {
        Warn(QStringLiteral("短信验证码效验失败"));
        code->setFocus(Qt::OtherFocusReason);
    } else if (answer->is("存在")) {
        Warn(QStringLiteral("用户名已存在,请重新填写"));
        userName_->edit()->setFocus(Qt::OtherFocusReason);
    } else if (!answer->is("注册成功")) {
        op.refuse(*answer);
    } else {
        context().prompter.SkinMessage(QStringLiteral("注册成功,请牢记您的注册信息"),
                                       MessageButtons::Ok, QStringLiteral("成功"),
                                       MessageIcon::Information);
        HandOverToLogin(userName);
    }
}

// Each box is cleared twice: once while it holds the focus, and again after the login pane is
// shown and the focus is taken away. This leaves every box empty and unfocused.
void RegisterPane::HandOverToLogin(const QString& userName) {
    if (LoginPane* login = context().panes.login) {
        login->SetUserName(userName);
    }
    const AccountBox* boxes[] = {userName_, password_, paymentPassword_,
                                 realName_, mobile_,   smsCode_};
    for (const AccountBox* box : boxes) {
        box->edit()->setFocus(Qt::OtherFocusReason);
        box->edit()->clearToHint();
    }
    ShowLoginPane();
    for (const AccountBox* box : boxes) {
        box->edit()->clearFocus();
        box->edit()->clearToHint();
    }
}

}  // namespace velmora
