/*
 * Runs the automatic sign-in settings window. The constructor creates its widgets through
 * ShowSignInMode, which sets the button looks and the status line from AccountState and disables
 * both mode buttons for the personal level or outside the opening hours. A click on a mode button
 * calls SetSignInMode, which sends the choice to the server script and stores the accepted mode in
 * AccountState. RefreshSignInDisplay then redraws from that state and lets the rest of the client
 * follow. IsCurrentMode recognises the current mode by which picture the button shows, so it
 * depends on SetLook always assigning the same chosen_ image.
 */
#include "rewards/AutoSignInDialog.h"

#include <QLabel>

#include "shell/AccountState.h"
#include "shell/Clock.h"
#include "shell/Prompter.h"
#include "shell/ScriptOperation.h"
#include "shell/Session.h"
#include "ui/Artwork.h"
#include "ui/ImageButtonStyle.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

constexpr QSize kModeButtonSize(80, 40);

// Mode changes are taken from 10:00 to 21:59.
bool WithinOpeningHours(int hour) {
    // The hour alone is checked: 21:59 has hour 21 and passes, 22:00 has hour 22 and fails, and
    // 9:59 has hour 9 and fails.
    return hour >= 10 && hour <= 21;
}

}  // namespace

AutoSignInDialog::AutoSignInDialog(ClientContext& context, QWidget* owner)
    : FramelessWindow(owner, QStringLiteral("自动签到设置"), QSize(296, 184),
                      {QStringLiteral(":/client/rewards/autosignin_background.svg"),
                       QRect(0, 0, 296, 184), Palette::Surface, false, QColor()}),
      context_(context),
      chosen_(
          RenderArtworkImage(QStringLiteral(":/client/rewards/mode_chosen.svg"), kModeButtonSize)),
      plain_(
          RenderArtworkImage(QStringLiteral(":/client/rewards/mode_plain.svg"), kModeButtonSize)) {
    // ShowSignInMode creates the window's widgets, so it runs exactly once here; a second call
    // would stack a new set.
    ShowSignInMode();
    host()->onClick([this](SkinControl& control) { OnClick(control); });
}

void AutoSignInDialog::ShowSignInMode() {
    const AccountState& account = context_.account;
    userName_ = new SkinLabel(this, QRect(10, 4, 200, 20), account.UserName, Palette::OnAccent,
                              Palette::Face(), 15);
    close_ = new SkinPictureButton(
        this, QRect(270, 7, 18, 18), QString(),
        ImageButtonStyle(QStringLiteral(":/client/rewards/close_white"), QSize(18, 18)));
    close_->setAccessibleName(QStringLiteral("关闭"));
    close_->setHandCursor(true);

    auto* icon = new QLabel(this);
    icon->setGeometry(16, 40, 18, 18);
    icon->setPixmap(
        RenderArtwork(QStringLiteral(":/client/rewards/autosignin_icon.svg"), QSize(18, 18)));
    FollowDeviceRatio(icon);
    status_ =
        new SkinLabel(this, QRect(37, 41, 200, 20), QString(), Palette::OnAccent, QString(), 13);

    PictureButtonStyle mode;
    mode.mode = ImageMode::Stretch;
    mode.borders = {};
    mode.captionColour = Palette::Caption;
    mode.fontFamily = Palette::Face();
    mode.pixelSize = 14;
    mode.effect = TextEffect::None;
    auto_ = new SkinPictureButton(this, QRect(100, 80, 80, 40), QStringLiteral("自动"), mode);
    manual_ = new SkinPictureButton(this, QRect(200, 80, 80, 40), QStringLiteral("手动"), mode);

    new SkinLabel(this, QRect(15, 127, 60, 20), QStringLiteral("签到设置"), Palette::Caption,
                  Palette::Face(), 12);
    new SkinLabel(this, QRect(100, 127, 300, 20), QStringLiteral("该功能可用时间为10:00至22:00"),
                  Palette::Caption, Palette::Face(), 12);
    new SkinLabel(this, QRect(23, 160, 300, 20),
                  QStringLiteral("自动签到设置后可每日定时自动领取签到收入"),
                  Palette::Faded(Palette::Caption, 150));

    // Both buttons first get their plain-or-chosen looks so the personal branch below starts from
    // a defined state.
    SetModeLooks(false);
    // The personal level sees both buttons in the chosen look and disabled, with a message about
    // missing permission, and no mode or amount is shown.
    if (account.LevelName == Level::Personal) {
        SetLook(auto_, true);
        SetLook(manual_, true);
        auto_->setDisabled(true);
        manual_->setDisabled(true);
        status_->setText(QStringLiteral("您当前没有相关功能权限"));
        return;
    }
    SetModeLooks(account.AutoSignIn);
    status_->setText(
        SignInModeStatus(account.AutoSignIn, account.SignedInToday, account.SignInAmount));
    if (!WithinOpeningHours(context_.clock.Now().time().hour())) {
        // Judged once: the buttons stay unavailable while this window is open.
        auto_->setDisabled(true);
        manual_->setDisabled(true);
    }
}

QString AutoSignInDialog::SignInModeStatus(bool autoSignIn, bool signedInToday,
                                           const QString& amount) {
    QString text;
    if (autoSignIn) {
        text = signedInToday ? QStringLiteral("今日已自动签到领取 ")
                             : QStringLiteral("今日待自动签到领取 ");
    } else {
        text = signedInToday ? QStringLiteral("今日已手动签到领取 ")
                             : QStringLiteral("今日待手动签到领取 ");
    }
    // For example, manual mode, not yet signed in and amount "5" give "今日待手动签到领取 5 元".
    return text + amount + QStringLiteral(" 元");
}

void AutoSignInDialog::SetLook(SkinPictureButton* button, bool chosen) {
    // The current mode shows the chosen look in every state; the other one lights up with it
    // only under the pointer.
    button->setStateImages(chosen ? chosen_ : plain_, chosen_, chosen_, ImageMode::Stretch, {});
}

void AutoSignInDialog::SetModeLooks(bool automatic) {
    SetLook(auto_, automatic);
    SetLook(manual_, !automatic);
}

bool AutoSignInDialog::IsCurrentMode(const SkinPictureButton* button) const {
    // Images assigned from the same QImage share a cache key, so this is true exactly when SetLook
    // last gave the button the chosen picture as its normal image.
    return button->style().normal.cacheKey() == chosen_.cacheKey();
}

void AutoSignInDialog::OnClick(const SkinControl& control) {
    if (&control == close_) {
        close();
    } else if (&control == manual_) {
        SetSignInMode(false);
    } else if (&control == auto_) {
        SetSignInMode(true);
    }
}

void AutoSignInDialog::SetSignInMode(bool automatic) {
    SkinPictureButton* pressed = automatic ? auto_ : manual_;
    // Pressing the mode that is already chosen sends nothing.
    if (IsCurrentMode(pressed)) {
        return;
    }
    AccountState& account = context_.account;
    // Only a switch to automatic is refused for the professional and personal levels; switching to
    // manual goes ahead at any level.
    if (automatic &&
        (account.LevelName == Level::Professional || account.LevelName == Level::Personal)) {
        context_.prompter.SkinMessage(QStringLiteral("您没有自动签到功能权限"), MessageButtons::Ok,
                                      QString(), MessageIcon::Warning);
        return;
    }
    // Neither mode can be asked for again while the answer is read.
    ScriptOperation op(context_, this, {auto_, manual_});
    const std::optional<ServerResponse> answer = op.call(
        QStringLiteral("moshi.php"), {account.UserName, account.LoginPassword,
                                      automatic ? QStringLiteral("1") : QStringLiteral("0")});
    op.giveBack();
    if (!answer) {
        return;
    }
    // Success needs exactly two fields, with "成功" somewhere in the first; any other answer is
    // shown as a refusal and leaves the stored mode as it was.
    if (answer->fieldCount() == 2 && answer->field(1).find("成功") != std::string::npos) {
        context_.prompter.SkinMessage(
            automatic ? QStringLiteral("自动签到设置成功") : QStringLiteral("手动签到设置成功"),
            MessageButtons::Ok, QString(), MessageIcon::Information);
        account.AutoSignIn = automatic;
    } else {
        op.refuse(*answer);
    }
    // This runs after a refusal too, which puts the button looks back to the mode still stored in
    // AccountState.
    RefreshSignInDisplay();
}

void AutoSignInDialog::RefreshSignInDisplay() {
    const AccountState& account = context_.account;
    SetModeLooks(account.AutoSignIn);
    status_->setText(
        SignInModeStatus(account.AutoSignIn, account.SignedInToday, account.SignInAmount));
    // The overview's sign-in line and the centre's sign-in button follow the new mode.
    ApplyAccountState(context_);
}

}  // namespace velmora
