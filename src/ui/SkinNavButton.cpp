/*
 * Paints a navigation button: a rounded plate chosen by selection, press and hover, an optional
 * accent bar at the left edge, then the icon and caption through DrawButtonFace. The style is
 * copied at construction and the setters edit that copy. setSelected pushes the new caption colour
 * to the base control, while paintEvent reads colour and size afresh on each paint.
 */
#include "ui/SkinNavButton.h"

#include <QPainter>

#include "ui/Artwork.h"
#include "ui/ButtonFace.h"
#include "ui/SkinFont.h"

namespace velmora {

SkinNavButton::SkinNavButton(QWidget* parent, const QRect& geometry, const QString& caption,
                             const NavButtonStyle& style)
    : SkinControl(parent, geometry), style_(style) {
    SkinControl::setTextColour(style.colour);
    SkinControl::setText(caption);
    setHandCursor(true);
    setKeyboardFocusable(true);
    setFocusRingColour(style.focusRing);
}

void SkinNavButton::setSelected(bool selected) {
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    // The base control's text colour is kept in step with captionColour, so the caption switches
    // between the style's normal and selected colours.
    SkinControl::setTextColour(captionColour());
}

void SkinNavButton::setIconLayout(int layout) {
    style_.iconLayout = layout;
    update();
}

// Both colours take the one value, so selecting the button no longer changes the caption colour;
// the plate and size still change.
void SkinNavButton::setTextColour(const QColor& colour) {
    style_.colour = colour;
    style_.selectedColour = colour;
    SkinControl::setTextColour(colour);
}

void SkinNavButton::setTextEffect(TextEffect effect) {
    style_.effect = effect;
    update();
}

QColor SkinNavButton::captionColour() const {
    return selected_ ? style_.selectedColour : style_.colour;
}

int SkinNavButton::captionPixelSize() const {
    // A selectedPixelSize of 0 or less means the normal size: SideBar gives 16 when selected and
    // 15 otherwise, while TopBar, with 0, gives 13 both ways.
    return selected_ && style_.selectedPixelSize > 0 ? style_.selectedPixelSize : style_.pixelSize;
}

void SkinNavButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    followRatio(PaintRatio(p));
    p.setRenderHint(QPainter::Antialiasing);
    // The 1.5 inset centres the 1-pixel outline on a half-pixel line, so it covers whole pixels
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QColor plate;
    // A pressed button shows the selected plate even when unselected. A style without a selected
    // plate falls back to the hover plate, and an invalid plate draws nothing.
    if (selected_ || isPressed()) {
        plate = style_.selectedPlate.isValid() ? style_.selectedPlate : style_.hoverPlate;
    } else if (isHot() && isEnabled()) {
        plate = style_.hoverPlate;
    }
    if (plate.isValid()) {
        const bool outline = selected_ && style_.plateBorder.isValid();
        p.setPen(outline ? QPen(style_.plateBorder, 1.0) : QPen(Qt::NoPen));
        p.setBrush(plate);
        p.drawRoundedRect(box, style_.plateRadius, style_.plateRadius);
    }
    if (selected_ && style_.accentBar.isValid()) {
        // The bar is 3 pixels wide over the full height and is painted over the plate.
        p.fillRect(QRect(0, 0, 3, height()), style_.accentBar);
    }

    ButtonFace face;
    face.icon = icon();
    face.caption = text();
    face.font = SkinFont(style_.fontFamily, captionPixelSize());
    face.colour = captionColour();
    if (!isEnabled()) {
        // A disabled button halves the caption's alpha (255 becomes 127) and the icon's opacity.
        face.colour.setAlpha(face.colour.alpha() / 2);
        face.iconOpacity = 0.5;
    }
    face.effect = style_.effect;
    face.haloColour = style_.haloColour;
    face.iconLayout = style_.iconLayout;
    DrawButtonFace(p, rect(), face);
}

}  // namespace velmora
