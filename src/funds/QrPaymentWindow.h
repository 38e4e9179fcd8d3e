#pragma once

#include <QWidget>

namespace velmora {

class SkinImage;
class SkinLabel;
class SkinPictureButton;
struct ClientContext;

// The QR code of a wallet payment: a layer over the whole main window (its picture, dimmed)
// with the code to scan, the amount and a button that closes it. The client never learns the
// payment's outcome: the user closes the layer and refreshes the account.
class QrPaymentWindow : public QWidget {
    Q_OBJECT
public:
    // Builds the layer over the main window with the code of `link`, drawn here (the link
    // confirms the payment by itself, so it leaves the machine only to the payer's phone), and
    // shows it.
    static QrPaymentWindow* Show(ClientContext& context, const QString& link, const QString& title,
                                 const QString& amount);
    // The layer shown now, or null.
    static QrPaymentWindow* Current();

    // The QR code of `link` (its UTF-8 bytes), `size` pixels square: black modules on white
    // with a quiet zone of four modules, centred; a null image when the link does not fit a code.
    static QImage DrawCode(const QString& link, int size);

    SkinLabel* titleLabel() const { return title_; }
    SkinLabel* amountLabel() const { return amount_; }
    SkinImage* code() const { return code_; }
    SkinPictureButton* closeButton() const { return close_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QrPaymentWindow(QWidget* mainWindow, const QString& title, const QString& amount);

    QPixmap background_;
    SkinLabel* title_ = nullptr;
    SkinLabel* amount_ = nullptr;
    SkinImage* code_ = nullptr;
    SkinPictureButton* close_ = nullptr;
};

}  // namespace velmora
