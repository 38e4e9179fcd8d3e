#include "payment/PaymentPasswordDialog.h"

#include <QEvent>
#include <QImage>
#include <QScreen>
#include <QShortcut>

#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "shell/Clock.h"
#include "shell/Constants.h"
#include "shell/MainWindow.h"
#include "shell/Prompter.h"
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
#include "ui/WindowDrag.h"

namespace velmora {
namespace {

// The band above the panel, with the close box at its right: the window's caption.
constexpr int kCaptionHeight = 35;

QPointer<PaymentPasswordDialog>& OpenDialog() {
    static QPointer<PaymentPasswordDialog> dialog;
    return dialog;
}

QImage Background() {
    return QImage(ProgramFile(QString::fromLatin1(PaymentPasswordDialog::BackgroundFile)));
}

}  // namespace

PaymentPasswordDialog* PaymentPasswordDialog::Open(ClientContext& context, PaymentClient& client,
                                                   const QString& kind) {
    if (PaymentPasswordDialog* older = OpenDialog()) {
        older->close();
    }
    auto* dialog = new PaymentPasswordDialog(context, client, context.panes.mainWindow, kind);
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

PaymentPasswordDialog::PaymentPasswordDialog(ClientContext& context, PaymentClient& client,
                                             QWidget* owner, const QString& kind)
    : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint), context_(context), client_(client) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Modal to the main window: the order it shows cannot change under it, and the keys stay
    // in it until it is paid or closed.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("支付密码"));
    setFixedSize(410, 164);
    if (owner != nullptr && owner->isVisible()) {
        CentreWindowOn(this, owner->frameGeometry());
    }
    // Its picture draws its caption, as on the other skinned windows: a system frame would add a
    // second one above it.
    WindowDrag::ByTopBand(this, kCaptionHeight);

    host_ = new SkinHost(this, Background());
    PanelStyle panel;
    panel.fill = Palette::Surface;
    panel.border = Palette::BoxFrame;
    panel.alpha = 250;
    new SkinPanel(this, QRect(4, kCaptionHeight, 400, 111), panel);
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
    // The dialog belongs to the pane it was opened from: leaving that pane closes it.
    pane_ = client_.PaymentPane();
    if (pane_ != nullptr && pane_->isVisible()) {
        client_.FillOrder(order_);
    }
    amount_->setText(
        (IsRechargeKind(kind) ? OrderPriceText(order_.price) : ShortestAmount(VerificationFee)) +
        QStringLiteral("元"));
    // Under the password row, across the panel: the user sees what the password pays for.
    LabelStyle summary;
    summary.colour = Palette::Faded(Palette::Note, 250);
    summary.pixelSize = 12;
    summary.elide = Qt::ElideRight;
    summary_ = new SkinLabel(this, QRect(19, 126, 362, 19), OrderSummary(order_), summary);
    summary_->setToolTip(summary_->text());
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
    if (!context_.account.LoggedIn || !pay_->isEnabled()) {
        return;
    }
    if (password_->isEmptyOrHint()) {
        password_->setFocus(Qt::OtherFocusReason);
        return;
    }
    Pay(password_->value());
}

void PaymentPasswordDialog::RefusePassword() {
    QPointer<PaymentPasswordDialog> self(this);
    Warn(QStringLiteral("支付密码错误,请重新输入"));
    if (self) {
        password_->clearToHint();
        password_->setFocus(Qt::OtherFocusReason);
    }
}

void PaymentPasswordDialog::Pay(const QString& paymentPassword) {
    const PaymentClient::PaymentRequest request =
        client_.PaymentRequestFor(order_, paymentPassword);
    QPointer<PaymentPasswordDialog> self(this);
    pay_->setEnabled(false);
    const QDateTime sentAt = context_.clock.Now();
    const ScriptResult result = CallScriptQuietly(context_, request.script, request.fields);
    if (!self) {
        return;
    }
    PaymentClient::PaymentEnd end = PaymentClient::PaymentEnd::Stays;
    switch (result.outcome) {
        case ScriptOutcome::FieldNotCarried:
            Warn(FieldNotCarriedMessage);
            if (!self) {
                return;
            }
            pay_->setEnabled(true);
            return;
        case ScriptOutcome::NetworkFailure: {
            // The order may have gone in all the same: the pane finds out, never sends it blindly
            // again.
            const PendingOrder order = order_;
            end = client_.PaymentLost(order, sentAt, result.neverSent);
            if (!self) {
                return;
            }
            pay_->setEnabled(true);
            break;
        }
        case ScriptOutcome::Answered:
            pay_->setEnabled(true);
            end = client_.PaymentAnswered(order_, result.answer, sentAt);
            if (!self) {
                return;
            }
            break;
    }
    switch (end) {
        case PaymentClient::PaymentEnd::Paid:
            close();
            return;
        case PaymentClient::PaymentEnd::WrongPassword:
            RefusePassword();
            return;
        case PaymentClient::PaymentEnd::Stays:
            return;
    }
}

}  // namespace velmora
