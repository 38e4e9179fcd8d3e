/*
 * Draws the six button state pictures in code. ColoursOf picks a state's gradient ends, border
 * colour and shine colour. DrawButtonArt paints a rounded 120 by 40 body with that gradient and
 * border, then a one-pixel shine row near the top, at any device pixel ratio. SharedButtonArt
 * passes that drawing to SharedPicture under a key per state, so each state is drawn once per
 * ratio and shared.
 */
#include "ui/ButtonArt.h"

#include "ui/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace velmora {

namespace {

// The colours of one button state; `top` and `bottom` are the two ends of the vertical fill
// gradient.
struct ArtColours {
    QColor top;
    QColor bottom;
    QColor border;
    QColor shine;  // a one-pixel light line under the top edge
};

ArtColours ColoursOf(ButtonArt art) {
    switch (art) {
        case ButtonArt::Normal:
            return {QColor(255, 255, 255, 150), QColor(246, 248, 251, 150),
                    QColor(220, 226, 234, 170), QColor(255, 255, 255, 120)};
        case ButtonArt::Hot:
            return {QColor(240, 248, 255), QColor(219, 237, 255), QColor(128, 192, 255),
                    QColor(255, 255, 255, 200)};
        case ButtonArt::Pressed:
            return {QColor(206, 229, 253), QColor(222, 238, 255), QColor(64, 158, 255),
                    QColor(190, 218, 250, 160)};
        case ButtonArt::PrimaryNormal:
            return {QColor(33, 155, 255), QColor(0, 128, 240), QColor(0, 112, 214),
                    QColor(255, 255, 255, 70)};
        case ButtonArt::PrimaryHot:
            return {QColor(66, 172, 255), QColor(20, 146, 255), QColor(0, 120, 226),
                    QColor(255, 255, 255, 90)};
        case ButtonArt::PrimaryPressed:
            return {QColor(0, 112, 214), QColor(0, 126, 236), QColor(0, 96, 190),
                    QColor(255, 255, 255, 30)};
    }
    // Reached only for a value outside the listed states; it returns four default-constructed
    // colours.
    return {};
}

}  // namespace

QImage DrawButtonArt(ButtonArt art, qreal ratio) {
    constexpr int Width = 120;
    constexpr int Height = 40;
    constexpr qreal Radius = 2.5;  // the curve ends inside the 3-pixel left and top borders
    const ArtColours c = ColoursOf(art);

    // The image is sized in device pixels (240 by 80 at ratio 2), and the painter's scale lets the
    // drawing below stay in logical 120 by 40 units.
    QImage image(QSize(Width, Height) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.scale(ratio, ratio);
        p.setRenderHint(QPainter::Antialiasing);

        // The half-pixel inset puts the centre of the one-pixel border on pixel centres, so the
        // border stays inside the image.
        const QRectF body(0.5, 0.5, Width - 1.0, Height - 1.0);
        QLinearGradient fill(0, 0, 0, Height);
        fill.setColorAt(0.0, c.top);
        fill.setColorAt(1.0, c.bottom);
        p.setPen(QPen(c.border, 1.0));
        p.setBrush(fill);
        p.drawRoundedRect(body, Radius, Radius);

        // The shine is drawn without antialiasing so that it fills whole pixels instead of
        // blending across two rows.
        p.setRenderHint(QPainter::Antialiasing, false);
        if (ratio == 1.0) {
            p.setPen(c.shine);
            // Row 1 from x 3 to 116 sits just under the top border and clear of the rounded
            // corners.
            p.drawLine(3, 1, Width - 4, 1);
        } else {
            // The one-pixel line one logical pixel high, on whole device pixels.
            p.resetTransform();
            // With the scale dropped, the logical rectangle (3, 1, 114 by 1) goes through
            // DeviceRect at the ratio and is filled directly in device pixels.
            p.fillRect(DeviceRect(QRect(3, 1, Width - 6, 1), ratio), c.shine);
        }
    }
    // Marking the ratio makes Qt draw the larger image at its logical 120 by 40 size.
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage SharedButtonArt(ButtonArt art) {
    // The key holds the state's number, so each state is cached apart; the lambda lets
    // SharedPicture draw the state again at any other ratio it is asked for.
    return SharedPicture(QStringLiteral("button-art:%1").arg(static_cast<int>(art)), InitialRatio(),
                         [art](qreal ratio) { return DrawButtonArt(art, ratio); });
}

}  // namespace velmora
