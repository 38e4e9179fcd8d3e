/*
 * Moves frameless windows by a grip. An event filter on the window starts a platform move on a
 * left press inside the grip. Only where the platform refuses does the window follow the pointer
 * itself, tracked by following_ and offset_. The placement helpers do nothing on Wayland
 * platforms.
 */
#include "ui/WindowDrag.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace velmora {

// An empty Grip makes the filter accept a left press anywhere.
WindowDrag::WindowDrag(QWidget* window) : WindowDrag(window, Grip()) {}

WindowDrag::WindowDrag(QWidget* window, Grip grip)
    : QObject(window), window_(window), grip_(std::move(grip)) {
    window_->installEventFilter(this);
}

WindowDrag* WindowDrag::ByTopBand(QWidget* window, int height) {
    // The band test is y < height: with height 30, rows 0 to 29 grip; the returned object is owned
    // by the window.
    return new WindowDrag(window, [height](const QPoint& at) { return at.y() < height; });
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() != Qt::LeftButton ||
                (grip_ && !grip_(press->position().toPoint()))) {
                return false;
            }
            press->accept();
            // A new press first clears any earlier follow state.
            following_ = false;
            // The platform moves the window as by its title bar (and is the only one that can on
            // Wayland); the press is then the platform's, and no release may follow.
            if (QWindow* handle = window_->windowHandle();
                handle != nullptr && handle->startSystemMove()) {
                return true;
            }
            following_ = true;
            // Pointer minus frame top-left, so each later move keeps the grabbed point under the
            // pointer.
            offset_ = press->globalPosition().toPoint() - window_->frameGeometry().topLeft();
            return true;
        }
        case QEvent::MouseMove: {
            auto* move = static_cast<QMouseEvent*>(event);
            if (!following_) {
                return false;
            }
            if (!(move->buttons() & Qt::LeftButton)) {
                following_ = false;  // the release went elsewhere
                return false;
            }
            window_->move(move->globalPosition().toPoint() - offset_);
            return true;
        }
        case QEvent::MouseButtonRelease:
            // Only a release ending a self-followed drag is consumed; any other release passes on.
            if (following_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                following_ = false;
                return true;
            }
            return false;
        default:
            return false;
    }
}

bool ProgramPlacesWindows() {
    // Any platform name beginning with "wayland" counts as compositor-placed.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void CentreWindowOn(QWidget* window, const QRect& area) {
    if (area.isEmpty() || !ProgramPlacesWindows()) {
        return;
    }
    // Half the size is subtracted so the window's centre meets the area's: 400×300 on centre
    // (960,540) lands at (760,390).
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

}  // namespace velmora
