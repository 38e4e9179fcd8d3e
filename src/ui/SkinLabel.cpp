/*
 * Paints text from a LabelStyle copy that every setter edits before scheduling a repaint. The
 * colour is also handed to SkinControl. sizeHint and paintEvent build the same font from the
 * style, so measuring and drawing agree.
 */
#include "ui/SkinLabel.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/SkinFont.h"
#include "ui/SkinText.h"

namespace velmora {

SkinLabel::SkinLabel(QWidget* parent, const QRect& geometry, const QString& text,
                     const QColor& colour, const QString& fontName, int size)
    : SkinLabel(parent, geometry, text, [&] {
          // The short constructor fills only colour, face and size; the other LabelStyle fields
          // keep their own initial values.
          LabelStyle style;
          style.colour = colour;
          style.fontFamily = fontName;
          style.pixelSize = size;
          return style;
      }()) {}

SkinLabel::SkinLabel(QWidget* parent, const QRect& geometry, const QString& text,
                     const LabelStyle& style)
    : SkinControl(parent, geometry), style_(style) {
    // Calls the base versions directly, because the override of setTextColour would write the
    // style a second time.
    SkinControl::setTextColour(style.colour);
    SkinControl::setText(text);
}

void SkinLabel::setTextColour(const QColor& colour) {
    style_.colour = colour;
    SkinControl::setTextColour(colour);
}

void SkinLabel::setAlignment(Qt::Alignment alignment) {
    style_.alignment = alignment;
    update();
}

void SkinLabel::setBold(bool bold) {
    style_.bold = bold;
    update();
}

void SkinLabel::setWordWrap(bool wrap) {
    style_.wordWrap = wrap;
    update();
}

void SkinLabel::setFontFace(const QString& fontName, int size) {
    style_.fontFamily = fontName;
    style_.pixelSize = size;
    update();
}

void SkinLabel::setTextEffect(TextEffect effect) {
    style_.effect = effect;
    update();
}

int SkinLabel::textFlags() const {
    return static_cast<int>(style_.alignment) | (style_.wordWrap ? Qt::TextWordWrap : 0);
}

QSize SkinLabel::sizeHint() const {
    const QFontMetrics metrics(SkinFont(style_.fontFamily, style_.pixelSize, style_.bold));
    // Measures against the current width in a very tall box, so wrapped text reports its full
    // height.
    return metrics.boundingRect(QRect(0, 0, width(), 10000), textFlags(), text()).size();
}

void SkinLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    QColor colour = style_.colour;
    if (!isEnabled()) {
        // A disabled label halves the alpha, so an opaque colour (255) is drawn at 127.
        colour.setAlpha(colour.alpha() / 2);
    }
    const QFont font = SkinFont(style_.fontFamily, style_.pixelSize, style_.bold);
    // Only what is drawn is cut: the text read out stays whole.
    const QString shown = style_.elide != Qt::ElideNone && !style_.wordWrap
                              ? QFontMetrics(font).elidedText(text(), style_.elide, width())
                              : text();
    // Elision applies only to single-line text; with word wrap on, DrawSkinText gets the whole
    // text.
    DrawSkinText(p, rect(), textFlags(), shown, font, colour, style_.effect, style_.haloColour);
}

}  // namespace velmora
