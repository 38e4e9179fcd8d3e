/*
 * Draws link text whose look changes while the pointer is over an enabled link: the font is
 * underlined and the hover colour is used. A disabled link uses the palette's disabled text
 * colour. Setters edit the stored style or alignment and schedule a repaint.
 */
#include "ui/SkinLinkLabel.h"

#include <QPainter>

#include "ui/Palette.h"
#include "ui/SkinFont.h"
#include "ui/SkinText.h"

namespace velmora {

SkinLinkLabel::SkinLinkLabel(QWidget* parent, const QRect& geometry, const QString& text,
                             const QColor& colour, const QColor& hoverColour,
                             const QString& fontName, int size)
    : SkinLinkLabel(parent, geometry, text, LinkStyle{colour, hoverColour, fontName, size}) {}

SkinLinkLabel::SkinLinkLabel(QWidget* parent, const QRect& geometry, const QString& text,
                             const LinkStyle& style)
    : SkinControl(parent, geometry), style_(style) {
    SkinControl::setTextColour(style.colour);
    SkinControl::setText(text);
    // The pointing-hand cursor and keyboard focus are set up for every link when it is built.
    setHandCursor(true);
    setKeyboardFocusable(true);
}

void SkinLinkLabel::setTextColour(const QColor& colour) {
    style_.colour = colour;
    SkinControl::setTextColour(colour);
}

void SkinLinkLabel::setHoverColour(const QColor& colour) {
    style_.hoverColour = colour;
    update();
}

void SkinLinkLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void SkinLinkLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool hover = isHot() && isEnabled();
    QFont font = SkinFont(style_.fontFamily, style_.pixelSize);
    font.setUnderline(hover);
    // An invalid hover colour keeps the normal colour while hovered, so the underline alone shows
    // the hover.
    QColor colour = hover && style_.hoverColour.isValid() ? style_.hoverColour : style_.colour;
    if (!isEnabled()) {
        colour = Palette::DisabledText;
    }
    DrawSkinText(p, rect(), static_cast<int>(alignment_), text(), font, colour);
}

}  // namespace velmora
