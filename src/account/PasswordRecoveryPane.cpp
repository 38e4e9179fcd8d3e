/*
 * Builds and runs the frameless password recovery window: three input boxes, a clickable picture
 * code, a recover button and a close button, all reached through one click handler on the skin
 * host. Picture fetches go through BeginFetch and EndFetch, which keep the cancel flag of the
 * newest fetch in fetch_, raise the flag of the one it replaces, and let only the newest result
 * reach the picture. Exchanges waited for on the user-interface thread raise waiting_. While
 * waiting_ is above zero, Close only hides the window and marks it closed_, and the code returning
 * from the exchange sees closed_ and deletes the window.
 */
#include "account/PasswordRecoveryPane.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>

#include "account/AccountLook.h"
#include "account/AccountRules.h"
#include "account/CaptchaFetcher.h"
#include "protocol/Script.h"
#include "shell/ClientContext.h"
#include "shell/MainWindow.h"
#include "shell/Prompter.h"
#include "ui/Artwork.h"
#include "ui/HintEdit.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinPictureButton.h"
#include "ui/WindowDrag.h"

namespace velmora {
namespace {

constexpr QSize kWindowSize(304, 348);
// Lengths are measured by GbkLength, where each ASCII digit counts one byte, so an eleven-digit
// number gives 11 and a ten-digit one is refused.
constexpr int kMobileBytes = 11;
constexpr int kCodeBytes = 6;
const QString kFailedTitle = QStringLiteral("找回失败");
const QString kErrorTitle = QStringLiteral("错误");

// Gives the three recovery boxes one look. The hint doubles as the accessible name, so a box has a
// spoken label even once its hint is gone.
HintEdit* RecoveryBox(QWidget* parent, const QRect& geometry, const QString& hint) {
    EditStyle style;
    style.typingColour = Palette::Plain;
    style.hintColour = Palette::Hint;
    style.frame = Palette::BoxFrame;
    style.focusedFrame = Palette::FocusedFrame;
    style.fontFamily = Palette::Face();
    style.pixelSize = 16;
    style.radius = 0;
    auto* box = new HintEdit(parent, geometry, hint, false, style);
    box->setTextMargins(12, 0, 8, 0);
    box->setAccessibleName(hint);
    return box;
}

// All three states are rendered at 19 by 18, the size of the close button's rectangle, so the
// Stretch mode does not distort them.
PictureButtonStyle CloseButtonStyle() {
    PictureButtonStyle style;
    const QSize size(19, 18);
    style.normal = RenderArtworkImage(QStringLiteral(":/client/account/close_normal.svg"), size);
    style.hot = RenderArtworkImage(QStringLiteral(":/client/account/close_hot.svg"), size);
    style.pressed = RenderArtworkImage(QStringLiteral(":/client/account/close_pressed.svg"), size);
    style.mode = ImageMode::Stretch;
    style.effect = TextEffect::None;
    style.handCursor = true;
    return style;
}

}  // namespace

// The window is parented to the main window and ends through Close and deleteLater, so the caller
// does not delete the returned pointer. It is centred only when a main window exists.
PasswordRecoveryPane* PasswordRecoveryPane::Open(ClientContext& context) {
    auto* window = new PasswordRecoveryPane(context);
    if (const QWidget* owner = context.panes.mainWindow) {
        CentreWindowOn(window, owner->geometry());
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// Qt::Window makes this child of the main window a top-level window of its own. Since it has no
// frame, the WindowDrag created below is what lets the user move it.
PasswordRecoveryPane::PasswordRecoveryPane(ClientContext& context)
    : QWidget(context.panes.mainWindow, Qt::Window | Qt::FramelessWindowHint), context_(context) {
    setWindowTitle(QStringLiteral("找回密码"));
    setFixedSize(kWindowSize);
    host_ =
        new SkinHost(this, QStringLiteral(":/client/account/recovery_background.svg"), kWindowSize);
    title_ = new SkinLabel(this, QRect(110, 25, 304, 32), QStringLiteral("找回密码"),
                           AccountTextColour, Palette::Face(), 16);
    note_ = new SkinLabel(this, QRect(21, 55, 270, 20),
                          QStringLiteral("双密码将以短信形式发送至您的注册手机号中"),
                          AccountTextColour, Palette::Face(), 13);
    userName_ = RecoveryBox(this, QRect(20, 115, 270, 50), QStringLiteral("用户名"));
    mobile_ = RecoveryBox(this, QRect(20, 167, 270, 50), QStringLiteral("手机号"));
    code_ = RecoveryBox(this, QRect(20, 220, 163, 50), QStringLiteral("验证码"));
    picture_ = new SkinImage(this, QRect(182, 221, 114, 49), QPixmap(), Palette::Backdrop);
    picture_->setFit(SkinImage::Fit::Stretch);
    picture_->setHandCursor(true);
    picture_->setAccessibleName(QStringLiteral("验证码图片"));
    recover_ = new SkinPictureButton(this, QRect(95, 290, 110, 34), QStringLiteral("立即找回"),
                                     AccountButtonStyle());
    close_ = new SkinPictureButton(this, QRect(272, 16, 19, 18), QString(), CloseButtonStyle());
    close_->setAccessibleName(QStringLiteral("关闭"));
    host_->onClick([this](SkinControl& control) { OnClick(control); });
    new WindowDrag(this);

    // Started last, after picture_ exists, because EndFetch writes the result into it.
    LoadCaptchaInBackground();
}

// Raises the running fetch's flag so that its transport can stop. A background callback that
// arrives later finds its QPointer null and drops the bytes.
PasswordRecoveryPane::~PasswordRecoveryPane() {
    if (fetch_) {
        *fetch_ = true;
    }
}

void PasswordRecoveryPane::OnClick(const SkinControl& control) {
    const int id = control.identity();
    if (id == recover_->identity()) {
        RecoverPassword();
    } else if (id == picture_->identity()) {
        LoadCaptcha();
    } else if (id == close_->identity()) {
        Close();
    }
}

std::string PasswordRecoveryPane::CaptchaUrl() const {
    return context_.endpoints.PrimaryServerUrl + "zhyzm.php";
}

// Example: the window opens with fetch A, and the user clicks the picture before A returns. A's
// flag is set true and fetch_ becomes B. When A's bytes arrive, EndFetch sees A differs from
// fetch_ and drops them.
std::shared_ptr<CancelFlag> PasswordRecoveryPane::BeginFetch() {
    if (fetch_) {
        *fetch_ = true;
    }
    fetch_ = std::make_shared<CancelFlag>(false);
    return fetch_;
}

void PasswordRecoveryPane::EndFetch(const std::shared_ptr<CancelFlag>& fetch,
                                    const std::string& bytes) {
    if (fetch != fetch_) {
        return;  // a newer fetch replaced it
    }
    // Cleared before showing, so fetchRunning() is false once a picture, or an empty result, has
    // been handled.
    fetch_.reset();
    ShowCaptcha(bytes);
}

void PasswordRecoveryPane::ShowCaptcha(const std::string& bytes) {
    // A failed fetch is no picture: the picture stays empty and a click tries again.
    picture_->setImage(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Refuses while another foreground exchange is waited for. The call blocks this thread with the
// flag from BeginFetch, so a Close during the call can cancel it.
void PasswordRecoveryPane::LoadCaptcha() {
    if (waiting_ > 0) {
        return;
    }
    const std::shared_ptr<CancelFlag> fetch = BeginFetch();
    HttpRequest request;
    request.url = CaptchaUrl();
    request.method = "GET";
    ++waiting_;
    const std::string bytes = context_.transport.HttpTransport(request, nullptr, fetch.get());
    --waiting_;
    // Close saw waiting_ above zero and left the deletion here, so nothing else of the window is
    // touched.
    if (closed_) {
        deleteLater();
        return;
    }
    EndFetch(fetch, bytes);
}

// The fetcher is obtained for the parent widget when there is one, otherwise for this window. The
// callback holds only a QPointer and the shared flag, so it can safely outlive the window.
void PasswordRecoveryPane::LoadCaptchaInBackground() {
    const std::shared_ptr<CancelFlag> fetch = BeginFetch();
    QObject* owner = parentWidget() != nullptr ? static_cast<QObject*>(parentWidget()) : this;
    QPointer<PasswordRecoveryPane> self(this);
    CaptchaFetcher::For(owner).Start(context_.transport, CaptchaUrl(), fetch,
                                     [self, fetch](const std::string& bytes) {
                                         if (self) {
                                             self->EndFetch(fetch, bytes);
                                         }
                                     });
}

// Each failure brings a new picture and empties the code box for the new characters. An empty
// message skips the box but still does both.
void PasswordRecoveryPane::FailedAttempt(const QString& message) {
    LoadCaptchaInBackground();
    if (!message.isEmpty()) {
        context_.prompter.SystemMessage(message, kFailedTitle, SystemIcon::Error);
    }
    code_->clearToHint();
}

void PasswordRecoveryPane::RecoverPassword() {
    // The disabled button keeps a second click from sending while an answer is still pending.
    if (waiting_ > 0 || !recover_->isEnabled()) {
        return;
    }
    // Boxes are checked in screen order. The first empty one takes the focus without any message.
    for (HintEdit* box : {userName_, mobile_, code_}) {
        if (box->isEmptyOrHint()) {
            box->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (GbkLength(mobile_->value()) != kMobileBytes) {
        context_.prompter.SystemMessage(QStringLiteral("请输入正确的手机号"), kErrorTitle);
        mobile_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (GbkLength(code_->value()) != kCodeBytes) {
        context_.prompter.SystemMessage(QStringLiteral("请输入正确的验证码"), kErrorTitle);
        code_->setFocus(Qt::OtherFocusReason);
        return;
    }

    // The button stays disabled on the success and closed paths. Every other path ends by enabling
    // it again.
    recover_->setDisabled(true);
    ++waiting_;
    // The quiet exchange: this window tells its own failures, in standard boxes.
    const ScriptResult result =
        CallScriptQuietly(context_, QStringLiteral("zhmm.php"),
                          {userName_->value(), mobile_->value(), code_->value()});
    --waiting_;
    const QString successMessage = QStringLiteral(
        "双密码短信已发送至您的手机,为了您的账户安全,请在阅读并牢记短信内容后,删除该短信");
    // Computed before the closed_ check so that the closed path can still report a success.
    const bool recovered = result.answered() && result.answer.is("成功");
    if (closed_) {
        // Closed while the answer was read: the user still learns that the message is sent.
        if (recovered) {
            context_.prompter.SystemMessage(successMessage, QStringLiteral("找回成功"),
                                            SystemIcon::Information);
        }
        deleteLater();
        return;
    }
    // Returns without FailedAttempt, so the picture and the typed code are kept for another try.
    if (result.outcome == ScriptOutcome::FieldNotCarried) {
        context_.prompter.SystemMessage(FieldNotCarriedMessage, kFailedTitle, SystemIcon::Warning);
        recover_->setDisabled(false);
        return;
    }
    const ServerResponse& answer = result.answer;
    if (recovered) {
        context_.prompter.SystemMessage(successMessage, QStringLiteral("找回成功"),
                                        SystemIcon::Information);
        Close();
        return;
    }
    // An answer not listed here shows nothing and keeps the picture. The button is still enabled
    // again below.
    if (answer.empty()) {
        FailedAttempt({});
    } else if (answer.is("失败")) {
        FailedAttempt(QStringLiteral("用户名或注册手机号不正确,请正确填写"));
    } else if (answer.is("验证码不正确")) {
        FailedAttempt(QStringLiteral("验证码不正确,请确认后重新提交"));
    } else if (answer.is("一个小时内只能找回一次")) {
        FailedAttempt(QStringLiteral("为了您的账户安全,密码找回功能每小时仅能使用一次,请稍后再试"));
    } else if (answer.is("发送不成功")) {
        FailedAttempt(QStringLiteral("未知原因导致密码找回短信发送失败,请稍后再试,或联系管理员"));
    }
    recover_->setDisabled(false);
}

// Hides on every call, but a second call returns before the deletion logic, so deleteLater is
// requested at most once from here.
void PasswordRecoveryPane::Close() {
    if (fetch_) {
        *fetch_ = true;
        fetch_.reset();
    }
    hide();
    if (closed_) {
        return;
    }
    closed_ = true;
    // While an exchange of this window is waited for, the window goes when it returns.
    if (waiting_ == 0) {
        deleteLater();
    }
}

void PasswordRecoveryPane::closeEvent(QCloseEvent* event) {
    // Ignored so that Qt does not close the window itself, which leaves the deletion decision to
    // Close.
    event->ignore();
    Close();
}

void PasswordRecoveryPane::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace velmora
