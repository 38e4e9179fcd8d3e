/*
 * A push button that holds an RGB colour, paints it as a swatch followed by its red, green and
 * blue numbers, and opens the colour dialog when clicked. Both the dialog and callers change the
 * colour through setColour, which repaints and signals only on a real change.
 */
#include "ui/ColourPicker.h"

#include <QColorDialog>
#include <QPainter>

#include "ui/Palette.h"

namespace velmora {

ColourPicker::ColourPicker(QWidget* parent, const QRect& geometry, const QColor& colour)
    : QPushButton(parent), colour_(colour.toRgb()) {
    setGeometry(geometry);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, &ColourPicker::Choose);
}

void ColourPicker::setColour(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    // Compared after conversion: the same colour given in another model causes no repaint and no
    // signal.
    if (rgb == colour_) {
        return;
    }
    colour_ = rgb;
    update();
    emit colourChanged(colour_);
}

void ColourPicker::Choose() {
    // The dialog's title is the button's accessible name; a cancelled dialog returns an invalid
    // colour, which leaves the colour as it was.
    const QColor chosen = QColorDialog::getColor(colour_, this, accessibleName());
    if (chosen.isValid()) {
        setColour(chosen);
    }
}

void ColourPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.setPen(hasFocus() ? Palette::Accent : Palette::BoxFrame);
    painter.setBrush(underMouse() ? Palette::PickerHover : Palette::Surface);
    painter.drawRect(frame);
    // A box 14 pixels wider than it is tall, inset by 3: a 24-high button gets an 32 by 18 swatch
    // at (3, 3).
    const QRect swatch(3, 3, height() - 6 + 14, height() - 6);
    painter.setPen(Palette::SwatchFrame);
    painter.setBrush(colour_);
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    painter.setPen(isEnabled() ? Palette::PickerText : Palette::DisabledCaption);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    // The numbers start 5 pixels past the swatch and end 3 pixels from the right edge.
    const QRect text = rect().adjusted(swatch.right() + 5, 0, -3, 0);
    painter.drawText(
        text, Qt::AlignVCenter | Qt::AlignLeft,
        QStringLiteral("%1,%2,%3").arg(colour_.red()).arg(colour_.green()).arg(colour_.blue()));
}

}  // namespace velmora
