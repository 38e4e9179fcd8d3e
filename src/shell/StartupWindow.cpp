#include "shell/StartupWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QResource>
#include <QScreen>

#include <utility>

namespace velmora {
namespace {

// Drawn from splash.svg when the program was built and stored as raw pixels: the splash shows
// before anything else of the client is loaded, and shows them where they lie in the program.
QImage StoredPicture() {
    const QResource stored(QStringLiteral(":/start/splash.argb"));
    constexpr QSize size = StartupWindow::Size;
    if (stored.compressionAlgorithm() != QResource::NoCompression ||
        stored.size() != qint64{size.width()} * size.height() * 4) {
        return {};
    }
    return QImage(stored.data(), size.width(), size.height(), size.width() * 4,
                  QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

StartupWindow::StartupWindow(std::function<void()> onStartupTimer)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
      onStartupTimer_(std::move(onStartupTimer)),
      picture_(StoredPicture()) {
    setWindowTitle(QString());
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(Size);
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
