/*
 * Draws a QR code from a payment link with libqrencode and shows it in a layer covering the main
 * window. Show deletes any earlier layer, builds a new one, records it in a process-wide QPointer
 * so that Current can return it, then fills in its code image and shows it. The constructor grabs
 * the main window's picture once, and paintEvent redraws that picture, dimmed, under the payment
 * box. Closing the layer deletes it, which sets the QPointer back to null.
 */
#include "funds/QrPaymentWindow.h"

#include <qrencode.h>

#include <QImage>
#include <QPainter>
#include <QPointer>

#include <memory>

#include "shell/ClientContext.h"
#include "shell/MainWindow.h"
#include "ui/Artwork.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

// Holds the layer shown now. A QPointer becomes null when its window is destroyed, so Current
// never returns a deleted layer.
QPointer<QrPaymentWindow>& Shown() {
    static QPointer<QrPaymentWindow> shown;
    return shown;
}

// The code is drawn as large as the outside QR pages draw theirs, then scaled into its frame.
constexpr int kCodePixels = 300;
// The quiet-zone width in modules, added on each side of the code.
constexpr int kQuietModules = 4;

// Lets the unique_ptr release the encoded code with QRcode_free on every return path.
struct QrCodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

// Encodes the UTF-8 bytes in 8-bit mode at error-correction level M. Version 0 lets the library
// choose the smallest version that fits.
QImage QrPaymentWindow::DrawCode(const QString& link, int size) {
    const QByteArray bytes = link.toUtf8();
    if (bytes.isEmpty() || size <= 0) {
        return {};
    }
    const std::unique_ptr<QRcode, QrCodeDeleter> code(QRcode_encodeData(
        static_cast<int>(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()),
        0, QR_ECLEVEL_M));
    if (!code) {
        return {};
    }
    // For example, a 25-module code with 4 quiet modules on each side is 33 modules wide. With a
    // size of 300 the scale is 9 (297 pixels), and the offset is (300 − 297) / 2 + 4·9 = 1 + 36 =
    // 37.
    const int modules = code->width + 2 * kQuietModules;
    const int scale = size / modules;
    // A code too wide for the size gives no image, rather than modules smaller than one pixel.
    if (scale < 1) {
        return {};
    }
    const int offset = (size - modules * scale) / 2 + kQuietModules * scale;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The low bit of each byte marks a dark module.
            if ((code->data[y * code->width + x] & 1) != 0) {
                painter.fillRect(offset + x * scale, offset + y * scale, scale, scale, Qt::black);
            }
        }
    }
    return image;
}

QrPaymentWindow* QrPaymentWindow::Current() {
    return Shown();
}

QrPaymentWindow* QrPaymentWindow::Show(ClientContext& context, const QString& link,
                                       const QString& title, const QString& amount) {
    // Only one layer exists at a time. The earlier layer is deleted later, from the event loop.
    if (QrPaymentWindow* older = Shown()) {
        older->deleteLater();
    }
    QWidget* main = context.panes.mainWindow;
    auto* layer = new QrPaymentWindow(main, title, amount);
    Shown() = layer;
    // A link too long for any code leaves the code empty; the window shows all the same.
    layer->code_->setPixmap(QPixmap::fromImage(DrawCode(link, kCodePixels)));
    layer->show();
    layer->raise();
    return layer;
}

QrPaymentWindow::QrPaymentWindow(QWidget* mainWindow, const QString& title, const QString& amount)
    : QWidget(mainWindow) {
    // Covers 902 by 641 pixels from the parent's corner, the same area that is grabbed below.
    setGeometry(0, 0, 902, 641);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Velmora"));
    if (mainWindow != nullptr) {
        // Grabbed while the layer isn't shown yet, so the picture is the main window alone.
        // Without a main window the background stays empty.
        background_ = mainWindow->grab(QRect(0, 0, 902, 641));
    }
    auto* host = new SkinHost(this);
    auto* box = new SkinPanel(this, QRect(251, 136, 576, 453), Palette::Surface, Palette::QrDark);
    title_ = new SkinLabel(box, QRect(8, 9, 568, 24), title, Palette::Value, Palette::Face(), 16);
    title_->setAlignment(Qt::AlignCenter);
    auto* frame = new SkinImage(
        box, QRect(160, 37, 250, 250),
        RenderArtwork(QStringLiteral(":/client/funds/qr_frame.svg"), QSize(250, 250)));
    code_ = new SkinImage(frame, QRect(18, 16, 218, 218), QPixmap(), Qt::white);
    code_->setFit(SkinImage::Fit::Scale);
    code_->setAccessibleName(QStringLiteral("二维码"));
    new SkinLabel(box, QRect(216, 292, 72, 16), QStringLiteral("支付金额："), Palette::Caption,
                  Palette::Face(), 13);
    amount_ = new SkinLabel(box, QRect(304, 292, 85, 16), amount + QStringLiteral("元"),
                            Palette::Price, Palette::Face(), 13);
    LabelStyle text;
    text.colour = Palette::Caption;
    text.fontFamily = Palette::Face();
    text.pixelSize = 13;
    text.wordWrap = true;
    text.alignment = Qt::AlignHCenter | Qt::AlignTop;
    new SkinLabel(box, QRect(8, 326, 560, 56),
                  QStringLiteral("请打开手机扫一扫进行支付\r\n\r\n请在支付成功后关闭二维码窗口，"
                                 "并刷新账户。"),
                  text);
    close_ = new SkinPictureButton(
        box, QRect(208, 392, 160, 32), QStringLiteral("关闭二维码窗口"),
        PictureButtonStyle::Sidebar(SkinPictureButton::LoadButtonStateImages()));
    // Only the close button acts. Closing deletes the layer because of WA_DeleteOnClose.
    host->onClick([this](SkinControl& control) {
        if (&control == close_) {
            close();
        }
    });
}

// Paints the stored picture each time, so the dimmed backdrop doesn't follow later changes in the
// main window.
void QrPaymentWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
    // The main window dimmed under the payment box.
    painter.fillRect(rect(), Palette::Faded(Palette::QrDark, 140));
}

}  // namespace velmora
