/*
 * Builds the enterprise upgrade pane and drives it from clicks. Ticking the agreement enables the
 * upgrade button. A target radio button selects a level and shows its picture and price. The
 * upgrade button runs the paid call. WriteAccountState reads the current level from the shared
 * account state, enables only the targets above it and preselects the first of them. After a
 * successful call the user is sent back to login through the personal centre pane, if one is
 * registered.
 */
#include "centre/UpgradePane.h"

#include "centre/LevelPaneParts.h"
#include "centre/PersonalCentrePane.h"
#include "protocol/Response.h"
#include "shell/AccountState.h"
#include "shell/Prompter.h"
#include "shell/ScriptOperation.h"
#include "ui/Artwork.h"
#include "ui/Palette.h"
#include "ui/SkinCheckBox.h"
#include "ui/SkinComboBox.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinLinkLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"
#include "ui/SkinRadioButton.h"

namespace velmora {
namespace {

// Artwork for each target, indexed n-1 for targets 1 to 3. The order must match the names in
// BuildControls.
const char* const kTargetPictures[3] = {":/client/funds/target_standard.svg",
                                        ":/client/funds/target_custom.svg",
                                        ":/client/funds/target_flagship.svg"};

}  // namespace

UpgradePane::UpgradePane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry) {}

void UpgradePane::BuildControls() {
    auto* host = new SkinHost(this);
    new SkinPanel(this, QRect(0, 0, 705, 477), Palette::Surface, Palette::Rule);
    LevelPaneParts::AddCaption(this, 33, QStringLiteral("当前级别："));
    level_ = new SkinLabel(this, QRect(120, 33, 104, 32), QString(), Palette::Accent,
                           Palette::Face(), 14);
    LevelPaneParts::AddCaption(this, 91, QStringLiteral("开通级别："));
    const QString names[3] = {Level::EnterpriseStandard, Level::EnterpriseCustom,
                              Level::EnterpriseFlagship};
    // The radio buttons are stored at index n-1, so targetButton(n) maps 1 to 3 onto them.
    for (int n = 0; n < 3; ++n) {
        auto* target = new SkinRadioButton(this, QRect(113 + 95 * n, 95, 100, 25), names[n],
                                           Palette::Caption, Palette::Face(), 13);
        target->setHandCursor(true);
        target->radioButton()->setCursor(Qt::PointingHandCursor);
        targets_[static_cast<std::size_t>(n)] = target;
    }
    LevelPaneParts::AddCaption(this, 149, QStringLiteral("升级费用："));
    price_ = new SkinLabel(this, QRect(123, 158, 136, 16), QString(), Palette::Price,
                           Palette::Face(), 14);
    balance_ = LevelPaneParts::AddPaymentRow(this);
    LevelPaneParts::AddCaption(this, 272, QStringLiteral("专属客服："));
    // A single fixed choice, kept locked, so no manager can be picked here.
    manager_ = new SkinComboBox(this, QRect(120, 274, 100, 30), {QStringLiteral("随机分配")});
    manager_->setCurrentIndex(0);
    manager_->setEnabled(false);
    agreement_ = LevelPaneParts::AddAgreement(this, 327);
    link_ = LevelPaneParts::AddAgreementLink(this, 335);
    upgrade_ = LevelPaneParts::AddPayButton(this, QStringLiteral("升级"));
    picture_ = new SkinImage(this, QRect(440, 16, 224, 430));
    host->onClick([this](SkinControl& control) { OnClick(control); });
}

SkinRadioButton* UpgradePane::targetButton(int n) const {
    EnsureBuilt();
    // Any n outside 1 to 3 gives nullptr, so callers loop only over 1 to 3.
    return n >= 1 && n <= 3 ? targets_[static_cast<std::size_t>(n - 1)] : nullptr;
}

void UpgradePane::OnClick(const SkinControl& control) {
    // The agreement link works even while logged out; every other control needs a login.
    if (&control == link_) {
        LevelPaneParts::OpenAgreement(context());
        return;
    }
    if (!context().account.LoggedIn) {
        return;
    }
    for (int n = 1; n <= 3; ++n) {
        if (&control == targetButton(n)) {
            SelectUpgradeTarget(n);
            return;
        }
    }
    if (&control == agreement_) {
        // The upgrade button follows the tick. UpgradeService checks the button's enabled state,
        // so an unticked agreement also blocks direct calls.
        upgrade_->setEnabled(agreement_->isChecked());
    } else if (&control == upgrade_) {
        UpgradeService();
    }
}

void UpgradePane::SelectUpgradeTarget(int n) {
    EnsureBuilt();
    if (n < 1 || n > 3) {
        return;
    }
    selected_ = n;
    // Only the chosen target stays checked, bold and in the target colour. The other two are
    // reset, so switching targets leaves exactly one marked.
    for (int i = 1; i <= 3; ++i) {
        SkinRadioButton* target = targetButton(i);
        target->setChecked(i == n);
        target->setTextColour(i == n ? Palette::Target : Palette::Caption);
        QFont font = target->radioButton()->font();
        font.setBold(i == n);
        target->radioButton()->setFont(font);
    }
    picture_->setPixmap(
        RenderArtwork(QString::fromLatin1(kTargetPictures[n - 1]), QSize(224, 430)));
    const Money price = SelectUpgradeTargetFee(context().account, n);
    price_->setText(ShortestAmount(price) + QStringLiteral("元"));
}

void UpgradePane::UpgradeService() {
    EnsureBuilt();
    AccountState& account = context().account;
    Prompter& prompter = context().prompter;
    if (!account.LoggedIn || !upgrade_->isEnabled() || account.UpgradeTargetLevel.isEmpty()) {
        return;
    }
    // Only the difference between the two fees is charged. With a target fee of 3000 and a current
    // fee of 990, the price is 2010, and funds of 2000 lead to the top-up offer instead.
    const Money price = account.UpgradeTargetFee - account.CurrentLevelFee;
    if (account.AccountFunds < price) {
        LevelPaneParts::OfferTopUp(context());
        return;
    }
    // Nothing is sent unless the user answers Ok. Focus starts on the left button.
    if (prompter.SkinMessage(QStringLiteral("确认要升级相关服务级别吗？开通成功后将立即生效,"
                                            "且无法撤回"),
                             MessageButtons::CancelOk, {}, MessageIcon::Question,
                             /*focusLeft=*/true) != MessageResult::Ok) {
        return;
    }
    ScriptOperation op(context(), upgrade_);
    const std::optional<ServerResponse> answer =
        op.call(QStringLiteral("shengji.php"),
                {account.UserName, account.LoginPassword, QStringLiteral("升级"),
                 account.UpgradeTargetLevel},
                ScriptOperation::Says("成功"));
    // With no answer the login is left as it was.
    if (!answer) {
        return;
    }
    op.giveBack();
    prompter.SkinMessage(QStringLiteral("升级成功,点击确认重新登录"), MessageButtons::Ok,
                         QStringLiteral("恭喜"), MessageIcon::Information);
    // The personal centre pane may not be registered; in that case there is no return to login.
    if (PersonalCentrePane* centre = context().panes.personalCentre) {
        centre->ReturnToLogin();
    }
}

void UpgradePane::WriteAccountState() {
    AccountState& account = context().account;
    level_->setText(account.LevelName);
    balance_->setText(LevelPaneParts::BalanceText(account.AccountFunds));
    int firstOpen = 0;
    // firstOpen is the lowest target above the current level: the professional level opens all
    // three targets, standard opens custom and flagship, and custom opens only flagship.
    if (account.LevelName == Level::Professional) {
        firstOpen = 1;
    } else if (account.LevelName == Level::EnterpriseStandard) {
        firstOpen = 2;
    } else if (account.LevelName == Level::EnterpriseCustom) {
        firstOpen = 3;
    } else if (account.LevelName == Level::EnterpriseFlagship) {
        // At the top level all targets are enabled but none is selected, so no price is written.
        for (int n = 1; n <= 3; ++n) {
            targetButton(n)->setEnabled(true);
        }
        return;
    } else {
        // Any other level name leaves the targets and the price untouched.
        return;
    }
    for (int n = 1; n <= 3; ++n) {
        targetButton(n)->setEnabled(n >= firstOpen);
    }
    // Preselecting the target writes the price and picture for the first open target.
    SelectUpgradeTarget(firstOpen);
}

}  // namespace velmora
