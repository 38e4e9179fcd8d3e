#pragma once

#include <QPointer>
#include <QWidget>

#include "payment/PaidOrder.h"
#include "payment/PaymentClient.h"

namespace velmora {

class HintEdit;
class SkinControl;
class SkinHost;
class SkinLabel;
class SkinPictureButton;
struct ClientContext;

// "支付密码": the small window in which every paid order is confirmed with the account's payment
// password and submitted. It captures its order when it opens, is modal to the main window, and
// goes away once the order is in, when it is closed (its close box, Escape) or when the pane it
// was opened from is left; closing it sends nothing. It has no system frame: the band at the top
// of its picture is its caption, which moves it.
class PaymentPasswordDialog : public QWidget {
    Q_OBJECT
public:
    // The background picture, read from the program's folder; without it the window is plain.
    static constexpr const char* BackgroundFile = "58PIC58PICZ58PICkP3_1024.jpg";

    // Opens the dialog for an order of `kind`, filled from `client`, the pane that shows that
    // kind of order. A dialog that is already open is closed first: the newer order is what the
    // user asked for, and each dialog keeps the order it opened with.
    static PaymentPasswordDialog* Open(ClientContext& context, PaymentClient& client,
                                       const QString& kind);
    // The dialog open now, or null.
    static PaymentPasswordDialog* Current();

    // The action of "支付".
    void Submit();

    const PendingOrder& order() const { return order_; }
    SkinLabel* amountLabel() const { return amount_; }
    // What is paid for: the kind, the number and the face value or product.
    SkinLabel* summaryLabel() const { return summary_; }
    HintEdit* passwordBox() const { return password_; }
    SkinPictureButton* payButton() const { return pay_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PaymentPasswordDialog(ClientContext& context, PaymentClient& client, QWidget* owner,
                          const QString& kind);
    void OnClick(const SkinControl& control);
    void Pay(const QString& paymentPassword);
    // The answer "失败": the payment password was wrong; the box is emptied for another try.
    void RefusePassword();
    void Warn(const QString& text);

    ClientContext& context_;
    PaymentClient& client_;
    PendingOrder order_;
    SkinHost* host_ = nullptr;
    SkinLabel* amount_ = nullptr;
    SkinLabel* summary_ = nullptr;
    HintEdit* password_ = nullptr;
    SkinPictureButton* pay_ = nullptr;
    QPointer<QWidget> pane_;
};

}  // namespace velmora
