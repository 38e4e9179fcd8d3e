/*
 * Draws an optional fill colour, then a pixmap placed by the fit mode. Each setter stores its
 * value and schedules a repaint, and paintEvent reads the pixmap, colour and fit together.
 */
#include "ui/SkinImage.h"

#include <QPainter>

#include "ui/Artwork.h"

namespace velmora {

SkinImage::SkinImage(QWidget* parent, const QRect& geometry, const QPixmap& pixmap,
                     const QColor& background)
    : SkinControl(parent, geometry), pixmap_(pixmap), background_(background) {}

void SkinImage::setPixmap(const QPixmap& pixmap) {
    pixmap_ = pixmap;
    update();
}

bool SkinImage::setImage(const QByteArray& bytes, const QColor& background) {
    if (background.isValid()) {
        background_ = background;
    }
    QPixmap pixmap;
    // An empty array or undecodable bytes clear the pixmap, so only the fill shows; an invalid
    // colour argument keeps the old fill.
    const bool read = !bytes.isEmpty() && pixmap.loadFromData(bytes);
    setPixmap(read ? pixmap : QPixmap());
    return read;
}

void SkinImage::setBackground(const QColor& background) {
    background_ = background;
    update();
}

void SkinImage::setFit(Fit fit) {
    fit_ = fit;
    update();
}

void SkinImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (background_.isValid()) {
        p.fillRect(rect(), background_);
    }
    if (pixmap_.isNull()) {
        return;
    }
    FollowRatio(pixmap_, PaintRatio(p));
    const QSizeF own = pixmap_.deviceIndependentSize();
    QRectF target;
    switch (fit_) {
        case Fit::Stretch:
            target = rect();
            break;
        case Fit::Actual:
            target = QRectF(QPointF(), own);
            break;
        case Fit::Scale:
            target = QRectF(QPointF(), own.scaled(size(), Qt::KeepAspectRatio));
            break;
    }
    // Every fit is centred. Actual puts a 40x40 picture in a 100x60 control at (30,10); Scale
    // enlarges it to 60x60 and places it at (20,0).
    target.moveCenter(QRectF(rect()).center());
    DrawPicture(p, target, pixmap_);
}

}  // namespace velmora
