/*
 * Paints captions, optionally over a halo. For a halo, DrawSkinText draws the text five times
 * (once in place and once shifted by one pixel in each direction) into a transparent, padded,
 * premultiplied image. BoxBlur softens that image, which is then drawn under the caption before
 * the caption itself. The image is sized in device pixels, so the blur radius is scaled by the
 * painter's device pixel ratio too. The painter's state is saved and restored, so the caller's
 * font and pen are left unchanged.
 */
#include "ui/SkinText.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <vector>

#include "ui/Palette.h"

namespace velmora {

namespace {

// Halo blur size in logical pixels; the glow image is padded by three times this on every side, 9
// pixels here, so the blurred edge is not clipped.
constexpr int HaloRadius = 3;

// One horizontal and one vertical box-blur pass over premultiplied pixels; two rounds give a
// soft, nearly Gaussian falloff.
void BoxBlur(QImage& image, int radius) {
    const int width = image.width();
    const int height = image.height();
    // One scratch buffer long enough for a row or a column; each line is copied into it first, so
    // the sliding sums read only unblurred values while the image is overwritten.
    std::vector<QRgb> line(static_cast<size_t>(std::max(width, height)));
    // Blurs one line through get/set accessors so the same code serves rows and columns; running
    // sums of each channel over a window of 2*radius+1 pixels give constant work per pixel
    // whatever the radius.
    auto blurLine = [&](auto get, auto set, int length) {
        for (int i = 0; i < length; ++i) {
            line[static_cast<size_t>(i)] = get(i);
        }
        const int span = 2 * radius + 1;
        int a = 0, r = 0, g = 0, b = 0;
        // Primes the sums with the window centred on index 0; positions outside the line count as
        // transparent black, so edges fade out rather than repeat.
        for (int i = -radius; i <= radius; ++i) {
            const QRgb p = (i >= 0 && i < length) ? line[static_cast<size_t>(i)] : 0;
            a += qAlpha(p), r += qRed(p), g += qGreen(p), b += qBlue(p);
        }
        // Each output is the window mean, then the window slides one step: the pixel at i-radius
        // leaves and the one at i+radius+1 enters. With radius 2 (span 5), output 0 averages
        // indexes -2..2, two of them zero. Since every premultiplied input has colour no greater
        // than alpha, the truncated means keep that rule.
        for (int i = 0; i < length; ++i) {
            set(i, qRgba(r / span, g / span, b / span, a / span));
            const int out = i - radius;
            const int in = i + radius + 1;
            const QRgb po = (out >= 0) ? line[static_cast<size_t>(out)] : 0;
            const QRgb pi = (in < length) ? line[static_cast<size_t>(in)] : 0;
            a += qAlpha(pi) - qAlpha(po), r += qRed(pi) - qRed(po);
            g += qGreen(pi) - qGreen(po), b += qBlue(pi) - qBlue(po);
        }
    };
    // Two rounds, each a horizontal pass over all rows and then a vertical pass over all columns.
    for (int round = 0; round < 2; ++round) {
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            blurLine([row](int i) { return row[i]; }, [row](int i, QRgb v) { row[i] = v; }, width);
        }
        for (int x = 0; x < width; ++x) {
            blurLine(
                [&image, x](int i) {
                    return reinterpret_cast<const QRgb*>(image.constScanLine(i))[x];
                },
                [&image, x](int i, QRgb v) { reinterpret_cast<QRgb*>(image.scanLine(i))[x] = v; },
                height);
        }
    }
}

}  // namespace

// Lightness is on QColor's 0–255 scale: a caption of lightness 200 gets HaloDark, one of exactly
// 160 gets HaloLight.
QColor DefaultHaloColour(const QColor& caption) {
    return caption.lightness() > 160 ? Palette::HaloDark : Palette::HaloLight;
}

void DrawSkinText(QPainter& painter, const QRectF& rect, int flags, const QString& text,
                  const QFont& font, const QColor& colour, TextEffect effect,
                  const QColor& haloColour) {
    // Empty text returns before save(), so nothing is drawn and the painter is untouched.
    if (text.isEmpty()) {
        return;
    }
    painter.save();
    painter.setFont(font);
    if (effect == TextEffect::Halo) {
        // An invalid colour, the default QColor(), means no halo colour was chosen.
        const QColor halo = haloColour.isValid() ? haloColour : DefaultHaloColour(colour);
        // Without a paint device the ratio falls back to 1.
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const int pad = HaloRadius * 3;
        const QRectF area = rect.adjusted(-pad, -pad, pad, pad);
        // Size in device pixels: with pad 9 and ratio 2, a 100×20 rect gives a 118×38 area and a
        // 236×76 image; setDevicePixelRatio lets it be drawn back at logical size.
        QImage glow((area.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        glow.setDevicePixelRatio(ratio);
        glow.fill(Qt::transparent);
        {
            // This painter lives only in this block, so it has finished with the image before
            // BoxBlur reads and rewrites its pixels.
            QPainter gp(&glow);
            gp.setRenderHint(QPainter::Antialiasing);
            gp.setFont(font);
            gp.setPen(QPen(halo, 2.0));
            // Placing the text at (pad, pad) lines it up with rect once the image is drawn at the
            // area's top-left.
            gp.drawText(QRectF(QPointF(pad, pad), rect.size()), flags, text);
            // A thickened copy of the glyphs gives the halo body before it is softened.
            gp.translate(1, 0);
            gp.drawText(QRectF(QPointF(pad, pad), rect.size()), flags, text);
            gp.translate(-2, 0);
            gp.drawText(QRectF(QPointF(pad, pad), rect.size()), flags, text);
            gp.translate(1, 1);
            gp.drawText(QRectF(QPointF(pad, pad), rect.size()), flags, text);
            gp.translate(0, -2);
            gp.drawText(QRectF(QPointF(pad, pad), rect.size()), flags, text);
        }
        // Blur radius in device pixels: at ratio 1, 3/2+1 truncates to 2; at ratio 2, it is 3+1 =
        // 4.
        BoxBlur(glow, static_cast<int>(HaloRadius * ratio / 2 + 1));
        painter.drawImage(area.topLeft(), glow);
    }
    // The caption is drawn last so it lies over the halo.
    painter.setPen(colour);
    painter.drawText(rect, flags, text);
    painter.restore();
}

}  // namespace velmora
