#include "account/LoginPane.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QUrl>

#include "account/AccountBox.h"
#include "account/AccountLook.h"
#include "account/PasswordRecoveryPane.h"
#include "account/RegisterPane.h"
#include "protocol/Response.h"
#include "shell/AccountState.h"
#include "shell/Constants.h"
#include "shell/MainWindow.h"
#include "shell/Prompter.h"
#include "shell/Session.h"
#include "ui/Artwork.h"
#include "ui/HintEdit.h"
#include "ui/InputHold.h"
#include "ui/KeyboardFocus.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinLinkLabel.h"
#include "ui/SkinMenu.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

const QString kLoginFailedTitle = QStringLiteral("登录失败");
// The login answer's mood line.
// A login answer holds 36 fields; the last three (mood, service manager and QQ) may be empty,
// and empty trailing fields are not counted, so 33 is the least a whole answer holds.
constexpr std::size_t kLoginFieldCount = 33;

}  // namespace

LoginPane::LoginPane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry) {}

void LoginPane::BuildControls() {
    host_ = new SkinHost(this);
    title_ = new SkinLabel(this, QRect(216, 104, 304, 32), QStringLiteral("Velmora系统 -- 登录"),
                           Palette::Faded(Palette::Note, 200), Palette::Face(), 18);
    userName_ = new AccountBox(this, QRect(216, 156, 303, 32), QStringLiteral("用户名"),
                               QStringLiteral(":/client/account/icon_user.svg"));
    password_ = new AccountBox(this, QRect(216, 216, 303, 32), QStringLiteral("登录密码"),
                               QStringLiteral(":/client/account/icon_lock.svg"), true);
    loginButton_ = new SkinPictureButton(this, QRect(216, 280, 303, 32), QStringLiteral("登录系统"),
                                         AccountButtonStyle());

    // The small button has no caption; Enter in either box presses it.
    smallButton_ = new QPushButton(this);
    smallButton_->setGeometry(192, 288, 16, 16);
    smallButton_->setAccessibleName(QStringLiteral("登录"));
    smallButton_->setIcon(
        RenderArtwork(QStringLiteral(":/client/account/small_button.svg"), QSize(12, 12)));
    smallButton_->setIconSize(QSize(12, 12));
    smallButton_->setAutoDefault(false);
    connect(smallButton_, &QPushButton::clicked, this, [this] {
        // A screen reader's press arrives as a delayed click: it starts nothing while an
        // answer is awaited, like every other control.
        if (InputHold::IsHeld()) {
            return;
        }
        // Taking the focus first lets the boxes put their placeholders back, as on a click.
        smallButton_->setFocus(Qt::OtherFocusReason);
        Login();
    });

    auto* question = new SkinLabel(this, QRect(216, 324, 76, 20), QStringLiteral("还没有账户?"),
                                   AccountTextColour, Palette::Face(), 13);
    question->setAccessibleName(question->text());
    registerLink_ =
        new SkinLinkLabel(this, QRect(292, 324, 60, 20), QStringLiteral("立即注册"),
                          AccountLinkColour, AccountLinkHoverColour, Palette::Face(), 13);
    recoveryLink_ =
        new SkinLinkLabel(this, QRect(459, 324, 60, 20), QStringLiteral("找回密码"),
                          AccountLinkColour, AccountLinkHoverColour, Palette::Face(), 13);
    recoveryLink_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Decoration: a thin rule between the form and the picture.
    new SkinPanel(this, QRect(566, 110, 1, 240), AccountRuleColour, AccountRuleColour);
    new SkinImage(this, QRect(600, 96, 260, 260),
                  RenderArtwork(QStringLiteral(":/client/account/login_art.svg"), QSize(260, 260)));

    // Tab moves between the two boxes only, in either direction.
    SetTabCycle({userNameBox(), passwordBox()});
    for (HintEdit* box : {userNameBox(), passwordBox()}) {
        connect(box, &QLineEdit::returnPressed, smallButton_, &QPushButton::click);
    }
    host_->onClick([this](SkinControl& control) { OnClick(control); });
}

HintEdit* LoginPane::userNameBox() const {
    EnsureBuilt();
    return userName_->edit();
}

HintEdit* LoginPane::passwordBox() const {
    EnsureBuilt();
    return password_->edit();
}

void LoginPane::SetUserName(const QString& name) {
    userNameBox()->setValue(name);
    userNameBox()->setCursorPosition(static_cast<int>(name.size()));
}

void LoginPane::OnClick(const SkinControl& control) {
    Panes& panes = context().panes;
    if (control.identity() == loginButton_->identity()) {
        Login();
    } else if (control.identity() == registerLink_->identity()) {
        if (panes.registration != nullptr) {
            panes.registration->show();
            panes.registration->raise();
        }
        hide();
    } else if (control.identity() == recoveryLink_->identity()) {
        PasswordRecoveryPane::Open(context());
    }
}

void LoginPane::SetButtonsEnabled(bool enabled) {
    loginButton_->setDisabled(!enabled);
    smallButton_->setDisabled(!enabled);
}

void LoginPane::RefuseLogin(const QString& text, bool emptyPassword) {
    context().prompter.SkinMessage(text, MessageButtons::Ok, kLoginFailedTitle,
                                   MessageIcon::Warning);
    SetButtonsEnabled(true);
    if (emptyPassword) {
        // The message box took the activation; typing goes on in this window's password box.
        window()->activateWindow();
        passwordBox()->clearToHint();
        passwordBox()->setFocus(Qt::OtherFocusReason);
    }
}

void LoginPane::Login() {
    EnsureBuilt();
    if (!loginButton_->isEnabled()) {
        return;  // an answer is being read
    }
    if (userNameBox()->isEmptyOrHint()) {
        userNameBox()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (passwordBox()->isEmptyOrHint()) {
        passwordBox()->setFocus(Qt::OtherFocusReason);
        return;
    }
    SetButtonsEnabled(false);
    const QStringList fields = {
        userNameBox()->value(), passwordBox()->value(),
        QString::fromUtf8(ClientVersion.data(), static_cast<qsizetype>(ClientVersion.size())),
        QStringLiteral("PC")};
    // The empty answer, and a field the protocol cannot carry, are reported under the same title.
    const std::optional<ServerResponse> answer =
        CallScript(context(), QStringLiteral("denglu.php"), fields, kLoginFailedTitle);
    if (!answer) {
        SetButtonsEnabled(true);
        return;
    }
    if (answer->is("版本不正确")) {
        context().prompter.SkinMessage(QStringLiteral("版本不正确，请到官方网站下载最新版本"),
                                       MessageButtons::Ok, {}, MessageIcon::Error);
        SetButtonsEnabled(true);
        return;
    }
    if (answer->is("登录失败")) {
        RefuseLogin(QStringLiteral("用户名或密码有误,请确认后重新登录"), true);
        return;
    }
    if (!answer->contains("登录成功")) {
        RefuseLogin(QString::fromStdString(answer->text()), true);
        return;
    }
    CompleteLogin(*answer);
}

void LoginPane::CompleteLogin(const ServerResponse& answer) {
    AccountState& account = context().account;
    Panes& panes = context().panes;
    // A success word without the account's data: nothing of it is taken.
    if (answer.fieldCount() < kLoginFieldCount) {
        RefuseLogin(IncompleteAnswerMessage, false);
        return;
    }
    // An answer for another account than the one typed: the program cannot go on with it.
    if (QString::fromStdString(answer.field(2)) != userNameBox()->value()) {
        context().prompter.EndProgram();
        return;
    }
    account.UserName = userNameBox()->value();
    account.LoginPassword = passwordBox()->value();
    // The mood, the avatar and the customer-service entry reach their panes through the record.
    LoadAccountState(account, answer);
    LoadAvatar();

    SetButtonsEnabled(true);
    for (HintEdit* box : {userNameBox(), passwordBox()}) {
        box->setFocus(Qt::OtherFocusReason);
        box->clearToHint();
    }

    account.LoggedIn = true;
    ++context().logins;
    velmora::ApplyAccountState(context());
    SetPaneSessionState(context(), false);

    // The personal centre with its funds overview, whichever pane was in front before.
    if (panes.mainWindow != nullptr) {
        SelectNavigation(context(), NavPane::Centre);
    } else if (QWidget* centre = NavigationPane(context(), NavPane::Centre)) {
        centre->show();
    }
    hide();
    for (HintEdit* box : {userNameBox(), passwordBox()}) {
        box->clearFocus();
        box->clearToHint();
    }
    // The keys go on in the pane now shown, from its first control.
    if (panes.mainWindow != nullptr) {
        FocusFirstControl(NavigationPane(context(), NavPane::Centre));
    }
}

void LoginPane::LoadAvatar() {
    AccountState& account = context().account;
    if (account.AvatarSwitch == QStringLiteral("1")) {
        // The name goes into the address as one path piece, whatever it holds.
        const std::string url = context().endpoints.FileServerUrl + "zb_" +
                                QUrl::toPercentEncoding(account.UserName).toStdString() + ".a";
        const std::string bytes = context().transport.FetchUrl(url);
        account.Avatar = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    } else {
        account.Avatar = DefaultAvatarPng();
    }
}

}  // namespace velmora
