#include "ui/SkinHost.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "ui/Artwork.h"
#include "ui/SkinControl.h"

namespace velmora {

SkinHost::SkinHost(QWidget* window, const QString& artwork, const QSize& size, int opacity)
    : SkinHost(
          window, [artwork, size](qreal ratio) { return RenderArtworkImage(artwork, size, ratio); },
          opacity) {}

SkinHost::SkinHost(QWidget* window, Drawing draw, int opacity)
    : SkinHost(window, QImage(), opacity) {
    draw_ = std::move(draw);
}

SkinHost::SkinHost(QWidget* window, const QImage& background, int opacity)
    : QObject(window), window_(window) {
    setObjectName(QStringLiteral("SkinHost"));
    if (window) {
        // A newer host takes over the window; the older one stops painting and dispatching.
        if (SkinHost* older = of(window); older && older != this) {
            window->removeEventFilter(older);
            older->window_ = nullptr;
            older->setParent(nullptr);
            older->deleteLater();
        }
        window->installEventFilter(this);
    }
    setBackground(background, opacity);
}

void SkinHost::setBackground(const QImage& background, int opacity) {
    background_ = background;
    draw_ = nullptr;
    opacity_ = std::clamp(opacity, 0, 255);
    refresh();
}

const QImage& SkinHost::background() const {
    return backgroundAt(window_ ? window_->devicePixelRatioF() : 1.0);
}

const QImage& SkinHost::backgroundAt(qreal ratio) const {
    if (!draw_) {
        FollowRatio(background_, ratio);
    } else if (background_.isNull() || !qFuzzyCompare(background_.devicePixelRatio(), ratio)) {
        background_ = QImage();  // the picture of the other ratio goes before this one is drawn
        background_ = draw_(ratio);
    }
    return background_;
}

void SkinHost::onClick(Handler handler) {
    click_ = std::move(handler);
}

void SkinHost::onRightButtonUp(Handler handler) {
    rightButtonUp_ = std::move(handler);
}

void SkinHost::refresh() {
    if (window_) {
        window_->update();
    }
}

SkinHost* SkinHost::of(QWidget* window) {
    if (!window) {
        return nullptr;
    }
    for (QObject* child : window->children()) {
        if (auto* host = qobject_cast<SkinHost*>(child); host && host->window_ == window) {
            return host;
        }
    }
    return nullptr;
}

SkinHost* SkinHost::nearest(const QWidget* widget) {
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (SkinHost* host = of(w)) {
            return host;
        }
    }
    return nullptr;
}

void SkinHost::dispatchClick(SkinControl& control) {
    if (click_) {
        // A copy, so that a handler that replaces the handler does not destroy itself mid-call.
        Handler handler = click_;
        handler(control);
    }
}

void SkinHost::dispatchRightButtonUp(SkinControl& control) {
    if (rightButtonUp_) {
        Handler handler = rightButtonUp_;
        handler(control);
    }
}

bool SkinHost::eventFilter(QObject* watched, QEvent* event) {
    // Painting in the filter runs inside the window's paint event, before the window's own
    // paintEvent, so the picture lies under whatever the window and its children draw.
    if (watched == window_ && event->type() == QEvent::Paint && (draw_ || !background_.isNull())) {
        QPainter painter(window_);
        const QImage& shown = backgroundAt(PaintRatio(painter));
        painter.setClipRegion(static_cast<QPaintEvent*>(event)->region());
        painter.setOpacity(opacity_ / 255.0);
        DrawPicture(painter, QRectF(QPointF(0, 0), shown.deviceIndependentSize()), shown);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace velmora
