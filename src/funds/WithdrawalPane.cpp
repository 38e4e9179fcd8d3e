/*
 * Builds the withdrawal sub-pane. It shows the bound bank card's holder, number and details with a
 * button that opens the bank-card dialog, a read-only box of available funds, an amount box, a
 * payment-password box and the withdraw button. Clicks act only while logged in. RequestWithdrawal
 * checks the input against the account state before calling tixian.php. On success it writes the
 * new funds, the amount being withdrawn and the arrival time into the account, then applies the
 * account state to the client. WriteAccountState and WriteSessionState fill or clear the labels
 * and boxes, and BuildControls starts the pane in its logged-out look.
 */
#include "funds/WithdrawalPane.h"

#include <QEvent>

#include "funds/AmountRules.h"
#include "funds/BankCardDialog.h"
#include "payment/PaidOrder.h"
#include "protocol/Response.h"
#include "shell/AccountState.h"
#include "shell/Prompter.h"
#include "shell/ScriptOperation.h"
#include "shell/Session.h"
#include "shell/TextFields.h"
#include "ui/Artwork.h"
#include "ui/HintEdit.h"
#include "ui/ImageButtonStyle.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

const QString kPrompt = QStringLiteral("提示");

// Right-aligned so that each caption ends next to its box. The caption text is also used as the
// accessible name.
SkinLabel* Caption(QWidget* pane, const QRect& place, const QString& text) {
    auto* label = new SkinLabel(pane, place, text, Palette::Caption, Palette::Face(), 13);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAccessibleName(text);
    return label;
}

// Gives the three boxes a shared look. `masked` is passed to HintEdit for the password box, and
// `fill` sets the read-only box apart from the editable ones.
HintEdit* RedBox(QWidget* pane, const QRect& place, bool masked, const QColor& fill) {
    EditStyle style;
    style.typingColour = Palette::Outgoing;
    style.fill = fill;
    style.fontFamily = Palette::Face();
    style.pixelSize = 13;
    return new HintEdit(pane, place, QString(), masked, style);
}

}  // namespace

WithdrawalPane::WithdrawalPane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry) {}

void WithdrawalPane::BuildControls() {
    auto* host = new SkinHost(this);
    new SkinPanel(this, QRect(5, 5, 693, 467), Palette::Surface, Palette::Rule);
    new SkinLabel(this, QRect(30, 30, 300, 20), QStringLiteral("提现的银行卡"), Palette::Caption);

    PictureButtonStyle card;
    card.normal = RenderArtworkImage(QStringLiteral(":/client/funds/card_button_normal.svg"),
                                     QSize(130, 110));
    card.hot =
        RenderArtworkImage(QStringLiteral(":/client/funds/card_button_hot.svg"), QSize(130, 110));
    card.pressed = SkinPictureButton::LoadButtonStateImages().pressed;
    card.captionColour = Palette::Caption;
    card.pixelSize = 12;
    card.effect = TextEffect::Halo;
    card.iconLayout = IconLayout::Stacked;
    cardButton_ =
        new SkinPictureButton(this, QRect(140, 30, 130, 110), QStringLiteral("添加银行卡"), card);
    cardButton_->setIcon(
        RenderArtwork(QStringLiteral(":/client/funds/card_icon.svg"), QSize(48, 48)));

    // The three rows are 36 pixels apart, at y = 37, 73 and 109. values[i] receives the label
    // built for caption i.
    const char* captions[] = {"持卡人:", "卡号:", "卡信息:"};
    SkinLabel** values[] = {&holder_, &card_, &cardInfo_};
    for (int i = 0; i < 3; ++i) {
        const int y = 37 + 36 * i;
        Caption(this, QRect(301, y, 70, 24), QString::fromUtf8(captions[i]));
        *values[i] = new SkinLabel(this, QRect(383, y, 300, 24), QString(), Palette::Value,
                                   Palette::Face(), 13);
    }
    new SkinPanel(this, QRect(8, 177, 688, 1), Palette::Rule, Palette::Rule);
    new SkinImage(
        this, QRect(54, 213, 150, 150),
        RenderArtwork(QStringLiteral(":/client/funds/withdrawal_art.svg"), QSize(150, 150)));

    Caption(this, QRect(227, 223, 86, 24), QStringLiteral("可提现金额:"));
    available_ = RedBox(this, QRect(330, 223, 192, 24), false, Palette::LockedFill);
    // Read-only, because it only shows the funds written by WriteAccountState.
    available_->setReadOnly(true);
    available_->setAccessibleName(QStringLiteral("可提现金额"));
    Caption(this, QRect(211, 275, 102, 24), QStringLiteral("本次提现金额:"));
    amount_ = RedBox(this, QRect(330, 275, 192, 24), false, Palette::Surface);
    amount_->setAccessibleName(QStringLiteral("本次提现金额"));
    amount_->setMaxLength(12);
    Caption(this, QRect(211, 326, 102, 24), QStringLiteral("支付密码:"));
    password_ = RedBox(this, QRect(330, 326, 192, 24), true, Palette::Surface);
    password_->setAccessibleName(QStringLiteral("支付密码"));
    password_->setMaxLength(32);

    const PictureButtonStyle withdraw = SinglePictureButtonStyle(
        QStringLiteral(":/client/funds/withdraw_button.svg"), QSize(192, 32), 13);
    withdraw_ =
        new SkinPictureButton(this, QRect(331, 372, 192, 32), QStringLiteral("提 现"), withdraw);

    // The filter lets eventFilter normalise the amount when the box loses focus.
    amount_->installEventFilter(this);
    // Enter in the amount or the password box presses "提 现".
    connect(amount_, &QLineEdit::returnPressed, withdraw_, &SkinControl::activate);
    connect(password_, &QLineEdit::returnPressed, withdraw_, &SkinControl::activate);
    host->onClick([this](SkinControl& control) { OnClick(control); });
    // Starts in the logged-out look: dashes, empty boxes and both buttons disabled until a session
    // sets the state.
    WriteSessionState(true);
}

// Acts only when the amount box loses focus. Every event is still passed on to Pane's filter.
bool WithdrawalPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == amount_ && event->type() == QEvent::FocusOut) {
        NormaliseAmountBox();
    }
    return Pane::eventFilter(watched, event);
}

// Clicks while logged out do nothing, in addition to the buttons being disabled by
// WriteSessionState.
void WithdrawalPane::OnClick(const SkinControl& control) {
    if (!context().account.LoggedIn) {
        return;
    }
    if (&control == cardButton_) {
        OpenBankCardDialog();
    } else if (&control == withdraw_) {
        RequestWithdrawal();
    }
}

void WithdrawalPane::OpenBankCardDialog() {
    // exec blocks until the dialog closes. The dialog is parented to this pane's top-level window.
    BankCardDialog dialog(context(), window());
    dialog.exec();
}

// A box that is empty or shows only its hint is left alone. Otherwise the typed value is replaced
// with NormalisedAmountText of itself.
void WithdrawalPane::NormaliseAmountBox() {
    EnsureBuilt();
    if (amount_->isEmptyOrHint()) {
        return;
    }
    amount_->setEnabled(false);
    amount_->setValue(NormalisedAmountText(amount_->value()));
    amount_->setEnabled(true);
}

// The checks run in a fixed order and stop at the first failure: a bound card, a non-empty amount
// other than "0", not above the funds, at least 100 yuan, at most 30000 yuan, no withdrawal
// pending, and a password given. For example, 50 yuan with funds of 30 is refused as above the
// funds before the minimum is tested.
void WithdrawalPane::RequestWithdrawal() {
    EnsureBuilt();
    AccountState& account = context().account;
    Prompter& prompter = context().prompter;
    if (!account.LoggedIn || !withdraw_->isEnabled()) {
        return;
    }
    // Shows a skin message and, when given a box, moves the focus back into it for correction.
    auto tell = [&](const QString& text, int icon, HintEdit* focus) {
        prompter.SkinMessage(text, MessageButtons::Ok, kPrompt, icon);
        if (focus != nullptr) {
            focus->setFocus(Qt::OtherFocusReason);
        }
    };
    if (account.BankCardNumber.isEmpty()) {
        tell(QStringLiteral("您尚未绑定提现银行卡,请先进行银行卡绑定"), MessageIcon::Information,
             nullptr);
        return;
    }
    if (amount_->isEmptyOrHint() || amount_->value() == QStringLiteral("0")) {
        tell(QStringLiteral("提现金额填写有误"), MessageIcon::Error, amount_);
        return;
    }
    const Money amount = NormalisedAmount(amount_->value());
    if (amount > account.AccountFunds) {
        tell(QStringLiteral("提现金额不能大于账户资金"), MessageIcon::Warning, amount_);
        return;
    }
    if (amount < 100_yuan) {
        tell(QStringLiteral("提现金额不能小于100元"), MessageIcon::Warning, amount_);
        return;
    }
    if (amount > 30000_yuan) {
        tell(QStringLiteral("单次提现金额不能大于3万元"), MessageIcon::Warning, amount_);
        return;
    }
    // Any non-zero amount already being withdrawn blocks a new request.
    if (account.WithdrawingFunds != Money()) {
        tell(QStringLiteral("为了您的账户资金安全,一个账户同时只能进行一笔资金提现,"
                            "请等待您账户中上一提现订单处理完成后再次提交"),
             MessageIcon::Information, nullptr);
        return;
    }
    if (password_->isEmptyOrHint()) {
        tell(QStringLiteral("请输入支付密码"), MessageIcon::Warning, password_);
        return;
    }
    ScriptOperation op(context(), withdraw_);
    // Failures are titled "提现失败", and the service's refusals are shown with an error icon under
    // the title 提示.
    op.failureTitle(QStringLiteral("提现失败")).refusalShownAs(MessageIcon::Error, kPrompt);
    const std::optional<ServerResponse> answer = op.call(
        QStringLiteral("tixian.php"),
        {account.UserName, account.LoginPassword, password_->value(), ShortestAmount(amount)});
    if (!answer) {
        return;  // the failure is already told
    }
    // Fields 2 and 3 are parsed before branching; a success needs both of them present.
    const std::optional<Money> funds = AmountField(*answer, 2);
    const std::optional<Money> withdrawing = AmountField(*answer, 3);
    // A "失败" answer is reported as a wrong payment password. Only the password box is cleared, so
    // the amount stays for another try.
    if (answer->is("失败")) {
        prompter.SkinMessage(QStringLiteral("支付密码验证错误,请重新填写"), MessageButtons::Ok,
                             QStringLiteral("提现失败"), MessageIcon::Error);
        password_->clearToHint();
    } else if (!answer->contains("成功") || !funds || !withdrawing) {
        // A refusal in the service's words; a "成功" without the new balances is no success.
        op.refuse(*answer);
    } else {
        // The account is updated first, so the ApplyAccountState call below works from the new
        // balances.
        account.AccountFunds = *funds;
        account.WithdrawingFunds = *withdrawing;
        account.WithdrawalArrivalTime = QString::fromStdString(answer->field(4));
        prompter.SkinMessage(QStringLiteral("提现成功,您的提现资金将在一个工作日被处理"),
                             MessageButtons::Ok, QStringLiteral("操作成功"),
                             MessageIcon::Information);
        velmora::ApplyAccountState(context());
        // Cleared after the apply, so both boxes end up empty.
        password_->clearToHint();
        amount_->clearToHint();
    }
}

void WithdrawalPane::SetCardLabels(const QString& holder, const QString& card,
                                   const QString& info) {
    holder_->setText(holder);
    card_->setText(card);
    cardInfo_->setText(info);
}

// With no bound card, the labels show dashes and the button offers to add a card. With a card,
// they show the holder, the number, and the bank plus its remark, and the button offers to change
// it. The amount and password boxes are cleared on every call.
void WithdrawalPane::WriteAccountState() {
    const AccountState& account = context().account;
    if (account.BankCardNumber.isEmpty()) {
        const QString none = QStringLiteral("------");
        SetCardLabels(none, none, none);
        cardButton_->setText(QStringLiteral("添加银行卡"));
    } else {
        SetCardLabels(account.RealName, account.BankCardNumber,
                      account.BankName + QStringLiteral(" ") + account.BankCardRemark);
        cardButton_->setText(QStringLiteral("修改银行卡"));
    }
    // Uses FormatAmount with a space before "元".
    available_->setValue(FormatAmount(account.AccountFunds) + QStringLiteral(" 元"));
    amount_->clearToHint();
    password_->clearToHint();
}

// Logout clears the labels and boxes. The buttons follow the session either way, enabled only
// while logged in.
void WithdrawalPane::WriteSessionState(bool loggedOut) {
    if (loggedOut) {
        const QString dash = QStringLiteral("-");
        SetCardLabels(dash, dash, dash);
        available_->clearToHint();
        amount_->clearToHint();
        password_->clearToHint();
    }
    cardButton_->setEnabled(!loggedOut);
    withdraw_->setEnabled(!loggedOut);
}

}  // namespace velmora
