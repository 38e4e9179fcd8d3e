/*
 * Shows a small modal window that asks for the payment password of one order, either a recharge or
 * a paid information check, and sends that order once the password is given. Open keeps at most
 * one such window through a guarded static slot and closes any earlier one first. The constructor
 * copies the order from the pane it belongs to and watches that pane, so hiding the pane closes
 * the window. Submit routes to SubmitRecharge ("chongzhijiekou.php"), which hands a lost answer to
 * the lost-order settling, or to SubmitVerification ("bianminchaxun.php"), which shows the result
 * on the matching query page; each updates the credit and closes on success.
 */
#include "recharge/PaymentPasswordDialog.h"

#include <QEvent>
#include <QImage>
#include <QScreen>
#include <QShortcut>

#include "queries/EnterpriseQueryPage.h"
#include "queries/IdCardQueryPage.h"
#include "queries/ThreeElementQueryPage.h"
#include "queries/VerificationPane.h"
#include "queries/VerificationResults.h"
#include "recharge/OrderFollowUp.h"
#include "recharge/RechargePane.h"
#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "shell/Clock.h"
#include "shell/MainWindow.h"
#include "shell/Prompter.h"
#include "shell/ScriptOperation.h"
#include "shell/Session.h"
#include "ui/Artwork.h"
#include "ui/HintEdit.h"
#include "ui/Palette.h"
#include "ui/ProgramFiles.h"
#include "ui/SkinDialogButton.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

// One slot shared by Open and Current. Because it is a QPointer, it reads null once the dialog is
// deleted (it is deleted on close), so Current never hands out a dangling pointer.
QPointer<PaymentPasswordDialog>& OpenDialog() {
    static QPointer<PaymentPasswordDialog> dialog;
    return dialog;
}

QImage Background() {
    return QImage(ProgramFile(QString::fromLatin1(PaymentPasswordDialog::BackgroundFile)));
}

}  // namespace

PaymentPasswordDialog* PaymentPasswordDialog::Open(ClientContext& context, const QString& kind) {
    // Closing the older dialog deletes it, and the slot is overwritten just below, so only the
    // newest dialog is ever current.
    if (PaymentPasswordDialog* older = OpenDialog()) {
        older->close();
    }
    auto* dialog = new PaymentPasswordDialog(context, context.panes.mainWindow, kind);
    OpenDialog() = dialog;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // The payment password is typed at once, from the keyboard too.
    dialog->passwordBox()->setFocus(Qt::OtherFocusReason);
    return dialog;
}

PaymentPasswordDialog* PaymentPasswordDialog::Current() {
    return OpenDialog();
}

PaymentPasswordDialog::PaymentPasswordDialog(ClientContext& context, QWidget* owner,
                                             const QString& kind)
    : QWidget(owner, Qt::Dialog), context_(context) {
    // Every way of closing (paying, Escape, the close box, the pane being hidden) therefore also
    // frees the dialog and clears the slot.
    setAttribute(Qt::WA_DeleteOnClose);
    // Modal to the main window: the order it shows cannot change under it, and the keys stay
    // in it until it is paid or closed.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("支付密码"));
    setFixedSize(410, 164);
    // Centred only over a shown owner. For example, an owner frame centred at (600,400) puts the
    // top-left corner at (600-205, 400-82) = (395,318).
    if (owner != nullptr && owner->isVisible()) {
        move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    }

    host_ = new SkinHost(this, Background());
    PanelStyle panel;
    panel.fill = Palette::Surface;
    panel.border = Palette::BoxFrame;
    panel.alpha = 250;
    new SkinPanel(this, QRect(4, 35, 400, 111), panel);
    new SkinLabel(this, QRect(85, 45, 72, 24), QStringLiteral("支付金额"),
                  Palette::Faded(Palette::Caption, 250), QString(), 15);
    amount_ = new SkinLabel(this, QRect(153, 45, 130, 24), QString(),
                            Palette::Faded(Palette::Price, 250), QString(), 15);
    new SkinImage(
        this, QRect(19, 77, 48, 48),
        RenderArtwork(QStringLiteral(":/client/recharge/payment_lock.svg"), QSize(48, 48)));

    PanelStyle frame;
    frame.fill = Palette::Surface;
    frame.border = Palette::BoxFrame;
    new SkinPanel(this, QRect(85, 77, 216, 48), frame);
    EditStyle box;
    box.frame = QColor();  // the frame around it is the box's frame
    box.hintColour = Palette::Hint;
    box.typingColour = Palette::Caption;
    box.pixelSize = 16;
    box.radius = 0;
    password_ =
        new HintEdit(this, QRect(92, 79, 199, 42), QStringLiteral("请输入支付密码"), true, box);
    password_->setAccessibleName(QStringLiteral("支付密码"));
    password_->setMaxLength(32);

    pay_ = new SkinPictureButton(
        this, QRect(312, 77, 69, 48), QStringLiteral("支付"),
        PictureButtonStyle::Sidebar(SkinPictureButton::LoadButtonStateImages()));

    order_.kind = kind;
    // The order is filled only from a visible pane; otherwise order_ keeps just its kind.
    if (IsRechargeKind(kind)) {
        if (RechargePane* recharge = context_.panes.recharge;
            recharge != nullptr && recharge->isVisible()) {
            recharge->FillOrder(order_);
        }
        amount_->setText(OrderPriceText(order_.price) + QStringLiteral("元"));
    } else {
        if (VerificationPane* queries = context_.panes.verification;
            queries != nullptr && queries->isVisible()) {
            queries->FillOrder(order_);
        }
        // Every kind other than a recharge shows the same fixed amount.
        amount_->setText(QStringLiteral("2元"));
    }
    // Escape and the close box close it without paying, as the window's own close does.
    DialogButtonStyle closeStyle;
    closeStyle.cross = Palette::Caption;  // the band is light at the right
    auto* closeBox =
        new SkinDialogButton(QString(), this, closeStyle, SkinDialogButton::Look::CloseBox);
    closeBox->setGeometry(376, 3, 30, 30);
    closeBox->setAccessibleName(QStringLiteral("关闭"));
    connect(closeBox, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // The dialog belongs to the pane it was opened from: leaving that pane closes it.
    pane_ = IsRechargeKind(kind) ? static_cast<QWidget*>(context_.panes.recharge)
                                 : static_cast<QWidget*>(context_.panes.verification);
    if (pane_ != nullptr) {
        pane_->installEventFilter(this);
    }

    host_->onClick([this](SkinControl& control) { OnClick(control); });
    connect(password_, &QLineEdit::returnPressed, this, [this] { Submit(); });
}

bool PaymentPasswordDialog::eventFilter(QObject* watched, QEvent* event) {
    // A pane hidden by the program (another pane chosen), not by the window being minimised.
    if (watched == pane_ && event->type() == QEvent::Hide && !event->spontaneous()) {
        close();
    }
    // The base result is returned, so the hide still reaches the pane as usual.
    return QWidget::eventFilter(watched, event);
}

void PaymentPasswordDialog::OnClick(const SkinControl& control) {
    if (&control == pay_) {
        Submit();
    }
}

void PaymentPasswordDialog::Warn(const QString& text) {
    context_.prompter.SkinMessage(text, MessageButtons::Ok, {}, MessageIcon::Warning);
}

void PaymentPasswordDialog::Submit() {
    // Pay is disabled while an exchange runs, so a second click or Return during a call is
    // ignored; a logged-out client sends nothing.
    if (!context_.account.LoggedIn || !pay_->isEnabled()) {
        return;
    }
    // An empty box, or one showing only its hint, sends nothing and gets the focus back.
    if (password_->isEmptyOrHint()) {
        password_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (IsRechargeKind(order_.kind)) {
        SubmitRecharge(password_->value());
    } else {
        SubmitVerification(password_->value());
    }
}

void PaymentPasswordDialog::RefusePassword() {
    // The warning's message box can let the dialog be closed and deleted meanwhile; self tells
    // whether password_ can still be touched.
    QPointer<PaymentPasswordDialog> self(this);
    Warn(QStringLiteral("支付密码错误,请重新输入"));
    if (self) {
        password_->clearToHint();
        password_->setFocus(Qt::OtherFocusReason);
    }
}

void PaymentPasswordDialog::SubmitRecharge(const QString& paymentPassword) {
    AccountState& account = context_.account;
    const QStringList fields =
        RechargeOrderFields(order_, account.UserName, account.LoginPassword, paymentPassword);
    QPointer<PaymentPasswordDialog> self(this);
    pay_->setEnabled(false);
    // The clock is read before the call, because the order is followed, or looked up after a lost
    // answer, by the time its request went out.
    const QDateTime sentAt = context_.clock.Now();
    const ScriptResult result =
        CallScriptOwnFailure(context_, QStringLiteral("chongzhijiekou.php"), fields);
    if (!self) {
        return;
    }
    if (result.outcome == ScriptOutcome::NetworkFailure) {
        // The order may have gone in all the same: looked up, never sent blindly again.
        const PendingOrder order = order_;
        // SettleLostOrder gets a copy of the order, since the dialog and its order_ may be deleted
        // while it runs. Afterwards the window stays open only when the order was found not
        // placed, so the user can pay again.
        const LostOrderEnd end = SettleLostOrder(context_, order, sentAt);
        if (!self) {
            return;
        }
        pay_->setEnabled(true);
        if (end != LostOrderEnd::NotPlaced) {
            close();
        }
        return;
    }
    pay_->setEnabled(true);
    if (!result.answered()) {
        return;  // the failure is already told
    }
    // The verdict carries an outcome and a message, and can carry the new available and frozen
    // credit.
    const RechargeVerdict verdict = ReadRechargeAnswer(order_.kind, result.answer);
    switch (verdict.outcome) {
        case RechargeVerdict::Outcome::Submitted:
            // Following starts before the message box, which blocks; each credit is overwritten
            // only when the answer carried it.
            FollowPlacedOrder(context_, order_, sentAt);
            context_.prompter.SkinMessage(verdict.message, MessageButtons::Ok,
                                          QStringLiteral("成功"), MessageIcon::Information);
            if (verdict.availableCredit) {
                account.AvailableCredit = *verdict.availableCredit;
            }
            if (verdict.frozenCredit) {
                account.FrozenCredit = *verdict.frozenCredit;
            }
            ApplyAccountState(context_);
            // The message box may have let the dialog be deleted, so it is closed only while it
            // still exists.
            if (self) {
                close();
            }
            return;
        // Wrong password: the box is emptied and the dialog stays for another try. Refused and
        // Other keep the dialog open with the password as typed.
        case RechargeVerdict::Outcome::WrongPassword:
            RefusePassword();
            return;
        case RechargeVerdict::Outcome::Refused:
        case RechargeVerdict::Outcome::Other:
            Warn(verdict.message);
            return;
    }
}

void PaymentPasswordDialog::SubmitVerification(const QString& paymentPassword) {
    AccountState& account = context_.account;
    const QStringList fields =
        VerificationFields(order_, account.UserName, account.LoginPassword, paymentPassword);
    ScriptOperation op(context_, pay_);
    const std::optional<ServerResponse> answer =
        op.call(QStringLiteral("bianminchaxun.php"), fields);
    op.giveBack();
    // With no answer nothing more is done here, and the dialog stays open.
    if (!answer) {
        return;
    }
    // A "失败" answer is taken as a refused payment password.
    if (answer->is("失败")) {
        RefusePassword();
        return;
    }
    // Field 1 is the check's verdict. "查询失败" is the service's own failure: its reason comes from
    // field 2, and the caption says that nothing is charged.
    const QString first = QString::fromStdString(answer->field(1));
    if (first == QStringLiteral("查询失败")) {
        context_.prompter.SkinMessage(
            VerificationFailureText(order_.kind) + QString::fromStdString(answer->field(2)),
            MessageButtons::Ok, QStringLiteral("本次查询不扣费"), MessageIcon::Warning);
        return;
    }
    VerificationPane* queries = context_.panes.verification;
    // For an ID card, "一致" carries a photo in field 2 and the remaining credit in field 3. "不一致"
    // and "无此身份证号码" are shown without a photo and leave the credit unchanged.
    if (order_.kind == OrderKind::IdCard) {
        if (first == QStringLiteral("一致")) {
            if (queries != nullptr) {
                queries->idCardPage()->ShowCheckResult(
                    order_, first, DecodeIdPhoto(QString::fromStdString(answer->field(2))));
            }
            if (const std::optional<double> credit = AmountField(*answer, 3)) {
                account.AvailableCredit = *credit;
            }
            ApplyAccountState(context_);
        } else if (first == QStringLiteral("不一致") || first == QStringLiteral("无此身份证号码")) {
            if (queries != nullptr) {
                queries->idCardPage()->ShowCheckResult(order_, first, {});
            }
        } else {
            // Not an answer of this check: said as it came, and the dialog stays.
            Warn(QString::fromStdString(answer->text()));
            return;
        }
        close();
        return;
    }
    // A result comes with the credit left after its charge; an answer without one is a refusal
    // of the service's own ("登录失败" …), said as it came, never shown as a result.
    const std::optional<double> credit = AmountField(*answer, 2);
    if (!credit) {
        Warn(QString::fromStdString(answer->text()));
        return;
    }
    // The result goes to the page of the order's kind; the enterprise page takes only the verdict.
    // The credit is updated even when the verification pane is null.
    if (queries != nullptr) {
        if (order_.kind == OrderKind::Mobile) {
            queries->mobilePage()->ShowResult(order_, first);
        } else if (order_.kind == OrderKind::BankCard) {
            queries->bankCardPage()->ShowResult(order_, first);
        } else if (order_.kind == OrderKind::Enterprise) {
            queries->enterprisePage()->ShowResult(first);
        }
    }
    account.AvailableCredit = *credit;
    context_.prompter.SystemMessage(QStringLiteral("信息查询成功"), QStringLiteral("成功"),
                                    SystemIcon::Information);
    ApplyAccountState(context_);
    if (!op.paneGone()) {
        close();
    }
}

}  // namespace velmora
