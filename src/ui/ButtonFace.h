#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

#include "ui/SkinStyle.h"

class QPainter;

namespace velmora {

// What a button shows on top of its background: an optional icon and the caption, arranged by
// the icon layout (IconLayout).
struct ButtonFace {
    QPixmap icon;
    QString caption;
    QFont font;
    QColor colour;
    TextEffect effect = TextEffect::None;
    QColor haloColour;
    int iconLayout = IconLayout::SideBySide;
    qreal iconOpacity = 1.0;
};

// Draws the face inside the rectangle. Returns where the icon went (empty without an icon),
// which tests use to check the layouts.
QRect DrawButtonFace(QPainter& painter, const QRect& rect, const ButtonFace& face);

// Where the icon and the caption of a face go inside the rectangle.
struct FacePlacement {
    QRect icon;
    QRect caption;
    int captionFlags = 0;
};
FacePlacement PlaceButtonFace(const QRect& rect, const ButtonFace& face);

}  // namespace velmora
