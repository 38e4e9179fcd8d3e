#include "ui/FramelessWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include "ui/Artwork.h"
#include "ui/SkinHost.h"
#include "ui/WindowDrag.h"

namespace velmora {

namespace {

QImage ComposeBackground(const QSize& size, const FramelessWindow::Picture& picture) {
    QImage background(size, QImage::Format_ARGB32_Premultiplied);
    background.fill(picture.fill);
    const QImage art = RenderArtworkImage(picture.resource, picture.place.size());
    QPainter painter(&background);
    const QRect& at = picture.place;
    if (picture.extendEdges) {
        const int w = art.width();
        const int h = art.height();
        painter.drawImage(QRect(0, at.top(), at.left(), h), art, QRect(0, 0, 1, h));
        painter.drawImage(QRect(at.right() + 1, at.top(), size.width() - at.right() - 1, h), art,
                          QRect(w - 1, 0, 1, h));
        painter.drawImage(QRect(at.left(), 0, w, at.top()), art, QRect(0, 0, w, 1));
        painter.drawImage(QRect(at.left(), at.bottom() + 1, w, size.height() - at.bottom() - 1),
                          art, QRect(0, h - 1, w, 1));
    }
    painter.drawImage(at.topLeft(), art);
    if (picture.frame.isValid()) {
        painter.setPen(picture.frame);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
    }
    return background;
}

}  // namespace

FramelessWindow::FramelessWindow(QWidget* owner, const QString& title, const QSize& size,
                                 const Picture& picture)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setFixedSize(size);
    host_ = new SkinHost(this, ComposeBackground(size, picture));
    new WindowDrag(this);
    CentreOverOwner();
}

void FramelessWindow::CentreOverOwner() {
    QRect area;
    if (const QWidget* owner = parentWidget(); owner != nullptr && owner->isVisible()) {
        area = owner->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    CentreWindowOn(this, area);
}

void FramelessWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        host_->refresh();
    }
    QWidget::changeEvent(event);
}

}  // namespace velmora
