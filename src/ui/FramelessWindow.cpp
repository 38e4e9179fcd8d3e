/*
 * Builds a frameless top-level window whose background is composed for each device pixel ratio.
 * ComposeBackground fills the window's size, places the rendered artwork and can stretch the
 * artwork's outermost rows and columns out to the window edges. It can also add a frame one
 * logical pixel wide. The constructor hands that composition to a SkinHost as a function of the
 * ratio, adds dragging and centres the window. Becoming active refreshes the host.
 */
#include "ui/FramelessWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <algorithm>

#include "ui/Artwork.h"
#include "ui/SkinHost.h"
#include "ui/WindowDrag.h"

namespace velmora {

namespace {

// The window's picture at a device pixel ratio, composed in device pixels (each part on whole
// pixels, so that the extended edges meet the picture without a seam) and marked with the ratio.
QImage ComposeBackground(const QSize& size, const FramelessWindow::Picture& picture, qreal ratio) {
    // Sized in device pixels, like the artwork drawn into it.
    QImage background(size * ratio, QImage::Format_ARGB32_Premultiplied);
    background.fill(picture.fill);
    const QImage art = RenderArtworkImage(picture.resource, picture.place.size(), ratio);
    QPainter painter(&background);
    // The rendered artwork's own size sets the drawn size, so the picture is never rescaled here.
    const QRect at(DeviceRect(picture.place, ratio).topLeft(), art.size());
    if (picture.extendEdges) {
        const int w = art.width();
        const int h = art.height();
        // The artwork's first column is stretched across the left margin, e.g. 1 pixel wide to 20
        // when the picture starts at x 20; the next call does the same with the last column on the
        // right.
        painter.drawImage(QRect(0, at.top(), at.left(), h), art, QRect(0, 0, 1, h));
        painter.drawImage(QRect(at.right() + 1, at.top(), background.width() - at.right() - 1, h),
                          art, QRect(w - 1, 0, 1, h));
        // The top row fills the margin above and the bottom row the one below; the corner areas
        // keep the fill colour.
        painter.drawImage(QRect(at.left(), 0, w, at.top()), art, QRect(0, 0, w, 1));
        painter.drawImage(
            QRect(at.left(), at.bottom() + 1, w, background.height() - at.bottom() - 1), art,
            QRect(0, h - 1, w, 1));
    }
    // The picture itself is drawn last, over the stretched edges.
    painter.drawImage(at, art, art.rect());
    if (picture.frame.isValid()) {
        // One logical pixel wide.
        const int line = std::max(1, qRound(ratio));
        const QRect all = background.rect();
        painter.fillRect(QRect(0, 0, all.width(), line), picture.frame);
        painter.fillRect(QRect(0, all.height() - line, all.width(), line), picture.frame);
        // The side lines run only between the top and bottom lines, so the corners are painted
        // once.
        const int side = all.height() - 2 * line;
        painter.fillRect(QRect(0, line, line, side), picture.frame);
        painter.fillRect(QRect(all.width() - line, line, line, side), picture.frame);
    }
    painter.end();
    background.setDevicePixelRatio(ratio);
    return background;
}

}  // namespace

FramelessWindow::FramelessWindow(QWidget* owner, const QString& title, const QSize& size,
                                 const Picture& picture)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint) {
    // Closing the window deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setFixedSize(size);
    host_ = new SkinHost(
        this, [size, picture](qreal ratio) { return ComposeBackground(size, picture, ratio); });
    new WindowDrag(this);
    CentreOverOwner();
}

void FramelessWindow::CentreOverOwner() {
    QRect area;
    // The owner counts only while visible; otherwise the primary screen's free area is used, and
    // without a screen the area stays an empty rectangle.
    if (const QWidget* owner = parentWidget(); owner != nullptr && owner->isVisible()) {
        area = owner->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    CentreWindowOn(this, area);
}

void FramelessWindow::changeEvent(QEvent* event) {
    // Refreshes only when the window becomes active, not when it loses activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        host_->refresh();
    }
    QWidget::changeEvent(event);
}

}  // namespace velmora
