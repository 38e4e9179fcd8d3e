/*
 * Moves value between account funds and credit points through two mirrored halves, each with an
 * amount box and a button. Both buttons lead to one Transfer routine, driven by a Direction
 * record. That record names the box, the button, the minimum, the messages, the script and which
 * balance sets the limit. A successful call returns both new balances, which replace those in the
 * shared account state before it is applied. WriteSessionState zeroes and locks the pane while
 * logged out, and BuildControls starts the pane in that state.
 */
#include "funds/CreditTransferPane.h"

#include "funds/AmountRules.h"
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

// Shown in both balance labels while no account is loaded.
const QString kZero = QStringLiteral("0.00");

}  // namespace

CreditTransferPane::CreditTransferPane(ClientContext& context, QWidget* parent,
                                       const QRect& geometry)
    : Pane(context, parent, geometry) {}

void CreditTransferPane::BuildControls() {
    auto* host = new SkinHost(this);
    new SkinPanel(this, QRect(5, 5, 693, 467), Palette::Surface, Palette::Rule);
    new SkinLabel(this, QRect(39, 11, 200, 30), QStringLiteral("账户资金余额转入为信用点"),
                  Palette::Price, QString(), 14);
    new SkinLabel(this, QRect(10, 83, 112, 80), QStringLiteral("可转入资金"), Palette::Caption,
                  QString(), 14);
    funds_ =
        new SkinLabel(this, QRect(120, 82, 200, 80), kZero, Palette::Price, Palette::Face(), 30);
    in_ = AddAmountBox(QPoint(390, 98));
    inButton_ = new SkinPictureButton(
        this, QRect(560, 105, 115, 36), QStringLiteral("转 入"),
        SinglePictureButtonStyle(QStringLiteral(":/client/funds/transfer_in.svg"), QSize(115, 36),
                                 14));
    new SkinLabel(this, QRect(20, 200, 400, 30),
                  QStringLiteral("*账户资金余额可用于账户开通、账户升级、资金提现等操作"),
                  Palette::Note, Palette::Face(), 12);
    new SkinPanel(this, QRect(8, 234, 688, 1), Palette::Rule, Palette::Rule);
    new SkinLabel(this, QRect(39, 241, 200, 30), QStringLiteral("信用点转出为账户资金"),
                  Palette::Credit, QString(), 14);
    new SkinLabel(this, QRect(10, 313, 112, 80), QStringLiteral("可转出信用点"), Palette::Caption,
                  QString(), 14);
    credit_ =
        new SkinLabel(this, QRect(120, 312, 200, 80), kZero, Palette::Credit, Palette::Face(), 30);
    out_ = AddAmountBox(QPoint(390, 329));
    outButton_ = new SkinPictureButton(
        this, QRect(560, 335, 115, 36), QStringLiteral("转 出"),
        SinglePictureButtonStyle(QStringLiteral(":/client/funds/transfer_out.svg"), QSize(115, 36),
                                 14));
    LabelStyle note;
    note.colour = Palette::Note;
    note.pixelSize = 12;
    note.wordWrap = true;
    new SkinLabel(this, QRect(20, 420, 650, 40),
                  QStringLiteral("*信用点可用于综合查询缴费系列服务的消费，与判断每日签到(自动签到)"
                                 "时的预计当日综合消费依据,可间接影响每日签到收入的多少"),
                  note);
    const QPixmap arrow =
        RenderArtwork(QStringLiteral(":/client/funds/transfer_arrow.svg"), QSize(40, 39));
    new SkinImage(this, QRect(327, 103, 40, 39), arrow);
    new SkinImage(this, QRect(327, 334, 40, 39), arrow);
    const QPixmap mark =
        RenderArtwork(QStringLiteral(":/client/funds/transfer_mark.svg"), QSize(20, 13));
    new SkinImage(this, QRect(19, 18, 20, 13), mark);
    new SkinImage(this, QRect(19, 248, 20, 13), mark);
    // Over the lower arrow: this way the points go back into funds.
    new SkinImage(this, QRect(342, 340, 20, 13),
                  RenderArtwork(QStringLiteral(":/client/funds/transfer_back.svg"), QSize(20, 13)));

    host->onClick([this](SkinControl& control) { OnClick(control); });
    // Enter in an amount box presses its own button.
    connect(in_, &QLineEdit::returnPressed, inButton_, &SkinControl::activate);
    connect(out_, &QLineEdit::returnPressed, outButton_, &SkinControl::activate);
    // Starts logged out: zeros are shown and both buttons stay disabled until a session state
    // enables them.
    WriteSessionState(true);
}

HintEdit* CreditTransferPane::AddAmountBox(const QPoint& frame) {
    new SkinPanel(this, QRect(frame, QSize(152, 51)), Palette::Surface, Palette::BoxFrame);
    EditStyle style;
    style.frame = QColor();
    style.typingColour = Palette::Price;
    style.fontFamily = Palette::Face();
    style.pixelSize = 20;
    auto* box =
        new HintEdit(this, QRect(frame + QPoint(8, 3), QSize(136, 42)), QString(), false, style);
    // Twelve characters at most, with sign and decimals included.
    box->setMaxLength(12);
    box->setAccessibleName(QStringLiteral("金额"));
    return box;
}

void CreditTransferPane::OnClick(const SkinControl& control) {
    if (!context().account.LoggedIn) {
        return;
    }
    if (&control == inButton_) {
        TransferToCredit();
    } else if (&control == outButton_) {
        TransferToFunds();
    }
}

void CreditTransferPane::TransferToCredit() {
    EnsureBuilt();
    // Moving funds into credit needs at least 50 yuan and is capped by the account funds.
    Transfer({in_, inButton_, 50_yuan, "单次转入资金需在50元以上", true,
              "转入的资金不能大于账户可用资金", "确认将余额账户可用资金%1元,转入至信用点账户吗？",
              "zhuanru.php", "转入成功", "已成功转入至信用点账户"});
}

void CreditTransferPane::TransferToFunds() {
    EnsureBuilt();
    // Moving credit back into funds has no minimum: a zero Money is never above a positive amount,
    // so its null message is never shown. The cap is the available credit.
    Transfer({out_, outButton_, Money(), nullptr, false, "转出的信用点不能大于账户可用信用点",
              "确认将信用点账户中可用信用点%1元,转出至账户余额吗？", "zhuanchu.php", "转出成功",
              "已成功将相应信用点转出至账户余额"});
}

void CreditTransferPane::Transfer(const Direction& direction) {
    AccountState& account = context().account;
    Prompter& prompter = context().prompter;
    // A disabled button, as while logged out, also stops a direct call.
    if (!account.LoggedIn || !direction.button->isEnabled()) {
        return;
    }
    const bool empty = direction.box->isEmptyOrHint();
    // The box is rewritten with the normalised text and the amount is read back from it, so box,
    // check and request all use the same figure. "-49.999" becomes "50", which passes the 50 yuan
    // minimum, while "-12.5" becomes "12.5" and is refused.
    const QString amountText = NormalisedAmountText(direction.box->value());
    direction.box->setValue(amountText);
    const Money amount = NormalisedAmount(amountText);
    auto refuse = [&](const char* message) {
        prompter.SkinMessage(QString::fromUtf8(message), MessageButtons::Ok, {},
                             MessageIcon::Warning);
        direction.box->setFocus(Qt::OtherFocusReason);
    };
    // Empty, hint-only, unparsable or zero input gets no message, only the focus.
    if (empty || amount == Money()) {
        direction.box->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (amount < direction.minimum) {
        refuse(direction.minimumMessage);
        return;
    }
    // The balance compared depends on the direction: account funds for transfers in, available
    // credit for transfers out.
    const Money available = direction.fromFunds ? account.AccountFunds : account.AvailableCredit;
    if (amount > available) {
        refuse(direction.tooMuchMessage);
        return;
    }
    // The normalised amount text fills %1 in the question. Only Yes continues, with focus on the
    // left button.
    if (prompter.SkinMessage(QString::fromUtf8(direction.question).arg(amountText),
                             MessageButtons::NoYes, {}, MessageIcon::Question,
                             /*focusLeft=*/true) != MessageResult::Yes) {
        return;
    }
    ScriptOperation op(context(), direction.button);
    const std::optional<ServerResponse> answer =
        op.call(QString::fromLatin1(direction.script),
                {account.UserName, account.LoginPassword, amountText});
    if (!answer) {
        return;  // the failure is already told
    }
    // Fields 2 and 3 carry the new funds and credit balances after the transfer.
    const std::optional<Money> funds = AmountField(*answer, 2);
    const std::optional<Money> credit = AmountField(*answer, 3);
    if (!answer->contains("成功") || !funds || !credit) {
        // A refusal in the service's words; a "成功" without both balances is no success.
        op.refuse(*answer);
        return;
    }
    prompter.SkinMessage(QString::fromUtf8(direction.successText), MessageButtons::Ok,
                         QString::fromUtf8(direction.successTitle), MessageIcon::Information);
    // The balances come from the service's reply rather than from subtracting the amount locally.
    account.AccountFunds = *funds;
    account.AvailableCredit = *credit;
    // The box is emptied only on success; a refusal leaves the typed amount in place for
    // correction.
    direction.box->clearToHint();
    velmora::ApplyAccountState(context());
}

void CreditTransferPane::WriteAccountState() {
    const AccountState& account = context().account;
    // Uses FormatAmount here, while logged out the labels show the fixed "0.00".
    funds_->setText(FormatAmount(account.AccountFunds));
    credit_->setText(FormatAmount(account.AvailableCredit));
}

void CreditTransferPane::WriteSessionState(bool loggedOut) {
    // Only a logout clears labels and boxes. A login just enables the buttons and leaves the
    // values to WriteAccountState.
    if (loggedOut) {
        funds_->setText(kZero);
        credit_->setText(kZero);
        in_->clearToHint();
        out_->clearToHint();
    }
    inButton_->setEnabled(!loggedOut);
    outButton_->setEnabled(!loggedOut);
}

}  // namespace velmora
