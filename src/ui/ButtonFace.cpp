/*
 * Works out where a button's icon and caption go inside a rectangle, then draws them there.
 * PlaceButtonFace measures the caption with the face's font and takes the icon at its
 * device-independent size. It shrinks the icon when it does not fit and arranges both by the
 * face's layout: a centred column, icon at the left edge with the caption after it, or a centred
 * row. DrawButtonFace only draws what that placement gives, so the layouts can be checked through
 * PlaceButtonFace alone.
 */
#include "ui/ButtonFace.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "ui/Artwork.h"
#include "ui/SkinText.h"

namespace velmora {

namespace {
constexpr int SideGap = 6;      // between icon and caption, side by side
constexpr int StackGap = 4;     // between icon and caption, stacked
constexpr int EdgeMargin = 12;  // icon's distance from the left edge in the left-edge layout
}  // namespace

FacePlacement PlaceButtonFace(const QRect& rect, const ButtonFace& face) {
    const QFontMetrics metrics(face.font);
    // An empty caption measures 0 by 0, so no layout reserves room or a gap for it.
    const int textWidth = face.caption.isEmpty() ? 0 : metrics.horizontalAdvance(face.caption);
    const int textHeight = face.caption.isEmpty() ? 0 : metrics.height();
    QSize icon = face.icon.isNull() ? QSize() : face.icon.deviceIndependentSize().toSize();

    FacePlacement out;
    switch (face.iconLayout) {
        case IconLayout::Stacked: {
            // Height left for the icon once the caption and gap are taken, e.g. a 40-high
            // rectangle with 17-pixel text leaves 40 - 17 - 4 = 19.
            const int room = rect.height() - textHeight - (icon.isEmpty() ? 0 : StackGap);
            if (!icon.isEmpty() && (icon.height() > room || icon.width() > rect.width())) {
                // Keeps the icon's shape; the floor of 1 keeps the target height positive when the
                // caption uses the whole height. A 32 by 32 icon with room 19 becomes 19 by 19.
                icon = icon.scaled(rect.width(), std::max(room, 1), Qt::KeepAspectRatio);
            }
            const int total = icon.height() + (icon.isEmpty() ? 0 : StackGap) + textHeight;
            // Centres the icon, gap and caption as one column; a column taller than the rectangle
            // starts above its top.
            const int top = rect.top() + (rect.height() - total) / 2;
            if (!icon.isEmpty()) {
                out.icon = QRect(rect.left() + (rect.width() - icon.width()) / 2, top, icon.width(),
                                 icon.height());
            }
            // The caption spans the full width at the bottom of the column.
            out.caption = QRect(rect.left(), top + total - textHeight, rect.width(), textHeight);
            out.captionFlags = Qt::AlignHCenter | Qt::AlignTop;
            break;
        }
        case IconLayout::LeftEdge: {
            if (!icon.isEmpty() && icon.height() > rect.height()) {
                icon = icon.scaled(rect.width(), rect.height(), Qt::KeepAspectRatio);
            }
            int left = rect.left() + EdgeMargin;
            if (!icon.isEmpty()) {
                out.icon = QRect(left, rect.top() + (rect.height() - icon.height()) / 2,
                                 icon.width(), icon.height());
                // The caption starts after the icon, the side gap and two more pixels: a 16-wide
                // icon at x 12 ends at 27, so the caption starts at 27 + 1 + 6 + 2 = 36.
                left = out.icon.right() + 1 + SideGap + 2;
            }
            // The width stops at 0 when the icon reaches past the right edge.
            out.caption =
                QRect(left, rect.top(), std::max(rect.right() + 1 - left, 0), rect.height());
            out.captionFlags = Qt::AlignLeft | Qt::AlignVCenter;
            break;
        }
        default: {  // side by side, centred
            if (!icon.isEmpty() && icon.height() > rect.height()) {
                // Only a too-tall icon is scaled; a wide icon keeps its size.
                icon = icon.scaled(rect.width(), rect.height(), Qt::KeepAspectRatio);
            }
            const int gap = (icon.isEmpty() || textWidth == 0) ? 0 : SideGap;
            const int total = icon.width() + gap + textWidth;
            // Centres icon, gap and text as one row, or starts at the left edge when the row is
            // wider: 120 wide with 16 + 6 + 50 = 72 gives left 24.
            int left = rect.left() + std::max((rect.width() - total) / 2, 0);
            if (!icon.isEmpty()) {
                out.icon = QRect(left, rect.top() + (rect.height() - icon.height()) / 2,
                                 icon.width(), icon.height());
                left += icon.width() + gap;
            }
            // The width is never less than the text's, so the caption keeps its full width even
            // when it runs past the rectangle.
            out.caption = QRect(left, rect.top(), std::max(rect.right() + 1 - left, textWidth),
                                rect.height());
            out.captionFlags = Qt::AlignLeft | Qt::AlignVCenter;
            // Without an icon, the caption takes the whole rectangle, centred both ways, replacing
            // the placement above.
            if (icon.isEmpty()) {
                out.caption = rect;
                out.captionFlags = Qt::AlignCenter;
            }
            break;
        }
    }
    return out;
}

QRect DrawButtonFace(QPainter& painter, const QRect& rect, const ButtonFace& face) {
    const FacePlacement place = PlaceButtonFace(rect, face);
    if (!place.icon.isEmpty()) {
        painter.save();
        // Multiplying keeps any opacity already on the painter; save and restore keep the icon's
        // opacity off the caption.
        painter.setOpacity(painter.opacity() * face.iconOpacity);
        DrawPicture(painter, place.icon, face.icon);
        painter.restore();
    }
    // The caption is drawn even when empty; DrawSkinText receives an empty string then.
    DrawSkinText(painter, place.caption, place.captionFlags, face.caption, face.font, face.colour,
                 face.effect, face.haloColour);
    return place.icon;
}

}  // namespace velmora
