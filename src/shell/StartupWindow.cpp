#include "shell/StartupWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "ui/Artwork.h"

namespace velmora {

StartupWindow::StartupWindow(std::function<void()> onStartupTimer)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
      onStartupTimer_(std::move(onStartupTimer)),
      picture_(RenderArtworkImage(QStringLiteral(":/client/splash.svg"), QSize(350, 403))) {
    setWindowTitle(QString());
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(350, 403);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    connect(&timer_, &QTimer::timeout, this, &StartupWindow::OnStartupTimer);
    timer_.start(StartupDelayMs);
}

void StartupWindow::OnStartupTimer() {
    timer_.stop();
    if (started_) {
        return;
    }
    started_ = true;
    if (onStartupTimer_) {
        onStartupTimer_();
    }
}

void StartupWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

}  // namespace velmora
