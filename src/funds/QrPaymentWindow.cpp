#include "funds/QrPaymentWindow.h"

#include <QPainter>
#include <QPointer>
#include <QUrl>

#include "protocol/Transport.h"
#include "shell/ClientContext.h"
#include "shell/MainWindow.h"
#include "ui/Artwork.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

QPointer<QrPaymentWindow>& Shown() {
    static QPointer<QrPaymentWindow> shown;
    return shown;
}

const QString kYaHei = QStringLiteral("微软雅黑");

}  // namespace

std::string QrPaymentWindow::QrImageUrl(const std::string& outsideUrl, const QString& link) {
    // Encoded, so that the link's own "&" and "=" stay the link's.
    return outsideUrl +
           "share/qrcode?w=300&h=300&url=" + QUrl::toPercentEncoding(link).toStdString();
}

QrPaymentWindow* QrPaymentWindow::Current() {
    return Shown();
}

QrPaymentWindow* QrPaymentWindow::Show(ClientContext& context, const QString& link,
                                       const QString& title, const QString& amount) {
    if (QrPaymentWindow* older = Shown()) {
        older->deleteLater();
    }
    QWidget* main = context.panes.mainWindow;
    auto* layer = new QrPaymentWindow(main, title, amount);
    Shown() = layer;
    HttpRequest request;
    request.url = QrImageUrl(context.endpoints.OutsideUrl, link);
    QPointer<QrPaymentWindow> alive(layer);
    const std::string bytes = context.transport.HttpTransport(request);
    if (!alive) {
        return nullptr;
    }
    // An unreachable service leaves the code empty; the window shows all the same.
    layer->code_->setImage(QByteArray::fromStdString(bytes));
    layer->show();
    layer->raise();
    return layer;
}

QrPaymentWindow::QrPaymentWindow(QWidget* mainWindow, const QString& title, const QString& amount)
    : QWidget(mainWindow) {
    setGeometry(0, 0, 902, 641);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Velmora"));
    if (mainWindow != nullptr) {
        background_ = mainWindow->grab(QRect(0, 0, 902, 641));
    }
    auto* host = new SkinHost(this);
    auto* box =
        new SkinPanel(this, QRect(251, 136, 576, 453), QColor(255, 255, 255), QColor(14, 59, 81));
    title_ = new SkinLabel(box, QRect(8, 9, 568, 24), title, QColor(64, 64, 64), kYaHei, 16);
    title_->setAlignment(Qt::AlignCenter);
    auto* frame = new SkinImage(
        box, QRect(160, 37, 250, 250),
        RenderArtwork(QStringLiteral(":/client/funds/qr_frame.svg"), QSize(250, 250)));
    code_ = new SkinImage(frame, QRect(18, 16, 218, 218), QPixmap(), Qt::white);
    code_->setFit(SkinImage::Fit::Scale);
    code_->setAccessibleName(QStringLiteral("二维码"));
    new SkinLabel(box, QRect(216, 292, 72, 16), QStringLiteral("支付金额："), QColor(96, 96, 96),
                  kYaHei, 13);
    amount_ = new SkinLabel(box, QRect(304, 292, 85, 16), amount + QStringLiteral("元"),
                            QColor(255, 128, 0), kYaHei, 13);
    LabelStyle text;
    text.colour = QColor(96, 96, 96);
    text.fontFamily = kYaHei;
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
    host->onClick([this](SkinControl& control) {
        if (&control == close_) {
            close();
        }
    });
}

void QrPaymentWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
    // The main window dimmed under the payment box.
    painter.fillRect(rect(), QColor(14, 59, 81, 140));
}

}  // namespace velmora
