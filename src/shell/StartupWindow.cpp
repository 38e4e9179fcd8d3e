#include "shell/StartupWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <utility>

namespace velmora {

StartupWindow::StartupWindow(std::function<void()> onStartupTimer)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
      onStartupTimer_(std::move(onStartupTimer)),
      // Drawn from splash.svg when the program was built: the splash shows before anything else
      // of the client is loaded.
      picture_(QStringLiteral(":/start/splash.png")) {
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
    if (onFirstPaint_) {
        // After this paint has reached the screen.
        QTimer::singleShot(0, this, std::exchange(onFirstPaint_, nullptr));
    }
}

void StartupWindow::setOnFirstPaint(std::function<void()> onFirstPaint) {
    onFirstPaint_ = std::move(onFirstPaint);
}

}  // namespace velmora
