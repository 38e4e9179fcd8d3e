/*
 * Builds and runs the pane that opens the service at ProfessionalFee, with an optional cash
 * voucher, for the logged-in account. The voucher's state lives in the widgets: the check box says
 * whether one is meant, and a disabled "使用" button marks it verified (see voucher()). OpenService
 * checks the price against AccountFunds, asks for confirmation and calls kaitong.php. On success
 * it sends the user back to login through PersonalCentrePane::ReturnToLogin.
 */
#include "centre/ServiceOpeningPane.h"

#include "centre/LevelPaneParts.h"
#include "centre/PersonalCentrePane.h"
#include "protocol/Response.h"
#include "shell/AccountState.h"
#include "shell/Constants.h"
#include "shell/Prompter.h"
#include "shell/ScriptOperation.h"
#include "ui/Artwork.h"
#include "ui/HintEdit.h"
#include "ui/ImageButtonStyle.h"
#include "ui/Palette.h"
#include "ui/SkinCheckBox.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinLinkLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

// Taken off ProfessionalFee once a voucher is verified, matching the 300 in the success message.
constexpr Money kVoucherValue = 300_yuan;
const QString kVoucherHint = QStringLiteral("请输入抵用卷密码");

}  // namespace

QString ServiceOpeningPane::OpenCaption(Money price) {
    return ShortestAmount(price) + QStringLiteral("元   开通");
}

ServiceOpeningPane::ServiceOpeningPane(ClientContext& context, QWidget* parent,
                                       const QRect& geometry)
    : Pane(context, parent, geometry) {}

void ServiceOpeningPane::BuildControls() {
    auto* host = new SkinHost(this);
    new SkinPanel(this, QRect(0, 0, 705, 477), Palette::Surface, Palette::Rule);
    LevelPaneParts::AddCaption(this, 33, QStringLiteral("开通服务："));
    new SkinImage(
        this, QRect(120, 28, 100, 47),
        RenderArtwork(QStringLiteral(":/client/funds/tile_professional.svg"), QSize(100, 47)));
    LevelPaneParts::AddCaption(this, 91, QStringLiteral("开通账号："));
    EditStyle readOnly;
    readOnly.typingColour = Palette::Caption;
    readOnly.fill = Palette::LockedFill;
    readOnly.fontFamily = Palette::Face();
    readOnly.pixelSize = 13;
    // Read-only; WriteAccountState fills it with the user name.
    account_ = new HintEdit(this, QRect(123, 95, 144, 29), QString(), false, readOnly);
    account_->setReadOnly(true);
    account_->setAccessibleName(QStringLiteral("开通账号"));
    LevelPaneParts::AddCaption(this, 149, QStringLiteral("服务费用："));
    fee_ = new SkinLabel(this, QRect(123, 158, 136, 16),
                         ShortestAmount(ProfessionalFee) + QStringLiteral("元"), Palette::Price,
                         Palette::Face(), 14);
    balance_ = LevelPaneParts::AddPaymentRow(this);

    voucherBox_ = new SkinCheckBox(this, QRect(24, 275, 90, 32), QStringLiteral("现金抵用卷"),
                                   Palette::Caption, Palette::Face(), 12);
    voucherFrame_ =
        new SkinPanel(this, QRect(120, 275, 193, 32), Palette::Surface, Palette::BoxFrame);
    EditStyle codeStyle;
    // The edit sits inside voucherFrame_, whose BoxFrame border surrounds it; its own frame is
    // given the invalid QColor().
    codeStyle.frame = QColor();
    codeStyle.fontFamily = Palette::Face();
    codeStyle.pixelSize = 13;
    code_ = new HintEdit(voucherFrame_, QRect(8, 1, 179, 30), kVoucherHint, false, codeStyle);
    code_->setMaxLength(32);
    // The voucher edit and "使用" stay hidden until the box is ticked.
    voucherFrame_->hide();
    const PictureButtonStyle use = SinglePictureButtonStyle(
        QStringLiteral(":/client/funds/use_button.svg"), QSize(70, 32), 13);
    use_ = new SkinPictureButton(this, QRect(330, 275, 70, 32), QStringLiteral("使用"), use);
    use_->hide();
    agreement_ = LevelPaneParts::AddAgreement(this, 320);
    link_ = LevelPaneParts::AddAgreementLink(this, 329);
    // Disabled from AddPayButton until the agreement is ticked.
    open_ = LevelPaneParts::AddPayButton(this, OpenCaption(ProfessionalFee));
    host->onClick([this](SkinControl& control) { OnClick(control); });
}

void ServiceOpeningPane::OnClick(const SkinControl& control) {
    // The agreement page opens even while logged out, since this test comes before the login
    // check.
    if (&control == link_) {
        LevelPaneParts::OpenAgreement(context());
        return;
    }
    if (!context().account.LoggedIn) {
        return;
    }
    if (&control == voucherBox_) {
        ToggleVoucher();
    } else if (&control == use_) {
        VerifyVoucher();
    } else if (&control == agreement_) {
        // Unticking the agreement disables the pay button again.
        open_->setEnabled(agreement_->isChecked());
    } else if (&control == open_) {
        OpenService();
    }
}

ServiceOpeningPane::Voucher ServiceOpeningPane::voucher() const {
    EnsureBuilt();
    if (!voucherBox_->isChecked()) {
        return Voucher::None;
    }
    // A ticked box with "使用" still enabled counts as Entered even when nothing is typed.
    return use_->isEnabled() ? Voucher::Entered : Voucher::Verified;
}

void ServiceOpeningPane::ToggleVoucher() {
    EnsureBuilt();
    const bool ticked = voucherBox_->isChecked();
    voucherFrame_->setVisible(ticked);
    use_->setVisible(ticked);
    // Every toggle resets the voucher: "使用" is enabled and the code unlocked and cleared, so
    // unticking drops a verified voucher and it must be verified again.
    use_->setEnabled(ticked);
    code_->setEnabled(true);
    code_->clearToHint();
    if (!ticked) {
        // Only unticking restores the full-price caption; ticking leaves it until the voucher is
        // verified.
        open_->setText(OpenCaption(ProfessionalFee));
    }
}

void ServiceOpeningPane::VerifyVoucher() {
    EnsureBuilt();
    Prompter& prompter = context().prompter;
    const AccountState& account = context().account;
    if (!use_->isEnabled()) {
        return;
    }
    // An empty code, or one showing only the hint, is rejected without calling the service.
    if (code_->isEmptyOrHint()) {
        prompter.SkinMessage(QStringLiteral("请输入正确的现金抵用卷密码"), MessageButtons::Ok, {},
                             MessageIcon::Warning);
        return;
    }
    ScriptOperation op(context(), use_);
    // Refusals from the service are shown with the Information icon.
    op.refusalShownAs(MessageIcon::Information);
    const std::optional<ServerResponse> answer =
        op.call(QStringLiteral("yanzhengdyj.php"),
                {account.UserName, account.LoginPassword, code_->value()});
    if (!answer) {
        return;
    }
    if (answer->is("成功")) {
        prompter.SkinMessage(QStringLiteral("现金抵用卷验证成功,可抵用300元相关费用,"),
                             MessageButtons::Ok, QStringLiteral("恭喜"), MessageIcon::Information);
        // The caption now shows the fee less 300 yuan.
        open_->setText(OpenCaption(ProfessionalFee - kVoucherValue));
        // "使用" stays disabled and the code locked: the voucher is verified.
        op.keepButtonsDisabled();
        code_->setEnabled(false);
    } else if (answer->is("失败")) {
        prompter.SkinMessage(QStringLiteral("未找到相关信息,或现金抵用卷已被使用,请确认后重新输入"),
                             MessageButtons::Ok, {}, MessageIcon::Warning);
    } else {
        op.refuse(*answer);
    }
}

void ServiceOpeningPane::OpenService() {
    EnsureBuilt();
    AccountState& account = context().account;
    Prompter& prompter = context().prompter;
    if (!open_->isEnabled()) {
        return;
    }
    // A ticked but unverified voucher stops here.
    if (voucher() == Voucher::Entered) {
        prompter.SkinMessage(QStringLiteral("请先验证现金抵用卷"), MessageButtons::Ok, {},
                             MessageIcon::Warning);
        return;
    }
    const bool withVoucher = voucherBox_->isChecked();
    const Money price = withVoucher ? ProfessionalFee - kVoucherValue : ProfessionalFee;
    // With funds below the price, for example below ProfessionalFee less 300 yuan when a voucher
    // is ticked, the top-up is offered and nothing is sent.
    if (account.AccountFunds < price) {
        LevelPaneParts::OfferTopUp(context());
        return;
    }
    // "wu" is sent whenever no code has been typed.
    const QString code = code_->isEmptyOrHint() ? QStringLiteral("wu") : code_->value();
    if (prompter.SkinMessage(QStringLiteral("确认要开通相关服务吗？开通成功后将立即生效"),
                             MessageButtons::CancelOk, {}, MessageIcon::Question,
                             /*focusLeft=*/true) != MessageResult::Ok) {
        return;
    }
    ScriptOperation op(context(), open_);
    op.refusalShownAs(MessageIcon::Information);
    const std::optional<ServerResponse> answer =
        op.call(QStringLiteral("kaitong.php"),
                {account.UserName, account.LoginPassword, code, QStringLiteral("kt")},
                ScriptOperation::Says("成功"));
    if (!answer) {
        return;
    }
    // The pay button is given back before the message, then the centre returns to login so the
    // next login loads the new level.
    op.giveBack();
    prompter.SkinMessage(QStringLiteral("开通成功,点击确认重新登录"), MessageButtons::Ok,
                         QStringLiteral("恭喜"), MessageIcon::Information);
    if (PersonalCentrePane* centre = context().panes.personalCentre) {
        centre->ReturnToLogin();
    }
}

void ServiceOpeningPane::WriteAccountState() {
    const AccountState& account = context().account;
    // Keeps the balance line and the account field in step with the account.
    balance_->setText(LevelPaneParts::BalanceText(account.AccountFunds));
    account_->setValue(account.UserName);
}

}  // namespace velmora
