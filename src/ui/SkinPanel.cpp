/*
 * Draws a flat panel from a PanelStyle: the fill at the style's opacity, a 1-pixel border when the
 * border colour is valid, and rounded corners when the radius is above zero.
 */
#include "ui/SkinPanel.h"

#include <QPainter>
#include <algorithm>

namespace velmora {

SkinPanel::SkinPanel(QWidget* parent, const QRect& geometry, const QColor& first,
                     const QColor& second, int alpha)
    : SkinControl(parent, geometry) {
    // Only fill, border and alpha are set here; the radius keeps PanelStyle's default of 0.
    setColours(first, second, alpha);
}

SkinPanel::SkinPanel(QWidget* parent, const QRect& geometry, const PanelStyle& style)
    : SkinControl(parent, geometry), style_(style) {}

void SkinPanel::setColours(const QColor& first, const QColor& second, int alpha) {
    style_.fill = first;
    style_.border = second;
    // 300 becomes 255 and -5 becomes 0.
    style_.alpha = std::clamp(alpha, 0, 255);
    update();
}

void SkinPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, style_.radius > 0);
    QColor fill = style_.fill;
    // The opacity scales the fill's own alpha, so a fill at 128 with a style alpha of 128 paints
    // at about a quarter.
    fill.setAlphaF(fill.alphaF() * style_.alpha / 255.0);
    p.setPen(style_.border.isValid() ? QPen(style_.border, 1.0) : QPen(Qt::NoPen));
    p.setBrush(fill);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (style_.radius > 0) {
        p.drawRoundedRect(box, style_.radius, style_.radius);
    } else {
        p.drawRect(box);
    }
}

}  // namespace velmora
