#include "shell/StartupWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QResource>
#include <QScreen>

#include <utility>

namespace velmora {
namespace {

// Drawn from splash.svg when the program was built and stored as raw pixels, at the window's
// size and at twice it: the splash shows before anything else of the client is loaded, and
// shows them where they lie in the program (not even marked with their ratio, which would copy
// them).
QImage StoredPicture(int scale) {
    const QResource stored(scale == 2 ? QStringLiteral(":/start/splash@2x.argb")
                                      : QStringLiteral(":/start/splash.argb"));
    const QSize size = StartupWindow::Size * scale;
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
      picture_(StoredPicture(1)) {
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

QImage StartupWindow::pictureFor(qreal ratio) const {
    if (ratio > 1.0) {
        if (QImage doubled = StoredPicture(2); !doubled.isNull()) {
            return doubled;
        }
    }
    return picture_;
}

void StartupWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const QImage shown = pictureFor(ratio);
    // Over the window's size: one to one at 1 and 2, scaled smoothly by Qt at a ratio between
    // (or above).
    painter.setRenderHint(QPainter::SmoothPixmapTransform,
                          !qFuzzyCompare(ratio * picture_.width(), qreal(shown.width())));
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(Size)), shown, QRectF(shown.rect()));
    if (onFirstPaint_) {
        // After this paint has reached the screen.
        QTimer::singleShot(0, this, std::exchange(onFirstPaint_, nullptr));
    }
}

void StartupWindow::setOnFirstPaint(std::function<void()> onFirstPaint) {
    onFirstPaint_ = std::move(onFirstPaint);
}

}  // namespace velmora
