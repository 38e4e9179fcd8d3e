/*
 * Renders a picture code as an RGB PNG. It tints the background, scatters 160 random dots, and
 * draws each character's 5 x 7 glyph scaled 3 x 4 into its own horizontal slot with a random
 * offset, slant and ink. One sine wave bends the whole line of text, and three crossing lines in
 * the characters' own inks are drawn on top. Every pixel goes through Plot, which drops writes
 * outside the image, so offsets that push strokes past an edge only clip them.
 */
#include "images/CaptchaImage.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "images/BitmapFont.h"
#include "images/PngImage.h"

namespace velmora::service {
namespace {

// Each glyph becomes 15 pixels wide and 28 high.
constexpr int kScaleX = 3;
constexpr int kScaleY = 4;

struct Colour {
    std::uint8_t r, g, b;
};

void Plot(PngImage& image, int x, int y, Colour colour) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        return;
    }
    std::uint8_t* pixel = image.at(x, y);
    pixel[0] = colour.r;
    pixel[1] = colour.g;
    pixel[2] = colour.b;
}

void Line(PngImage& image, double x0, double y0, double x1, double y1, int thickness,
          Colour colour) {
    // There is one step per pixel along the longer axis, so consecutive points never skip a pixel.
    // A line across all 114 columns gets 114 steps and therefore 115 points.
    const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
        const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
        // Thickness extends the line downwards from each point only.
        for (int d = 0; d < thickness; ++d) {
            Plot(image, x, y + d, colour);
        }
    }
}

}  // namespace

std::string DrawCaptcha(std::string_view code) {
    // The look only needs to vary, not to be unpredictable: the code itself comes from a
    // cryptographic source.
    std::mt19937 random(std::random_device{}());
    auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };

    const auto tint = static_cast<std::uint8_t>(between(236, 252));
    PngImage image(CaptchaWidth, CaptchaHeight, 3, tint);

    for (int i = 0; i < 160; ++i) {
        const auto grey = static_cast<std::uint8_t>(between(120, 210));
        Plot(image, between(0, CaptchaWidth - 1), between(0, CaptchaHeight - 1),
             {grey, static_cast<std::uint8_t>(between(120, 210)), grey});
    }

    const int glyphPixelsWide = GlyphWidth * kScaleX;
    const int glyphPixelsHigh = GlyphHeight * kScaleY;
    // The width minus a 3-pixel margin on each side is split evenly. Four characters get (114 - 6)
    // / 4 = 27 pixels each.
    const int slot = (CaptchaWidth - 6) / static_cast<int>(code.empty() ? 1 : code.size());
    // The whole line of text rides on one wave, so characters do not sit on a common baseline.
    const double waveHeight = between(1, 2);
    const double waveLength = between(28, 48);
    // The phase runs from 0 to 6.28 radians, which is about one full period.
    const double wavePhase = between(0, 628) / 100.0;
    std::vector<Colour> inks;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const Colour ink{static_cast<std::uint8_t>(between(10, 130)),
                         static_cast<std::uint8_t>(between(10, 130)),
                         static_cast<std::uint8_t>(between(30, 160))};
        inks.push_back(ink);
        const int left =
            3 + static_cast<int>(i) * slot + between(0, std::max(0, slot - glyphPixelsWide));
        // The glyph is centred vertically, (49 - 28) / 2 = 10, and then moved up to 5 pixels
        // either way.
        const int top = (CaptchaHeight - glyphPixelsHigh) / 2 + between(-5, 5);
        const double slant = between(-35, 35) / 100.0;
        for (int gy = 0; gy < GlyphHeight; ++gy) {
            for (int gx = 0; gx < GlyphWidth; ++gx) {
                if (!GlyphPixel(code[i], gx, gy)) {
                    continue;
                }
                for (int py = 0; py < kScaleY; ++py) {
                    const int y = top + gy * kScaleY + py;
                    // Each row shifts in proportion to its distance from the image's middle row.
                    // With a slant of 0.35, a row 10 below the middle moves lround(3.5) = 4
                    // pixels.
                    const int shift =
                        static_cast<int>(std::lround(slant * (y - CaptchaHeight / 2)));
                    // A glyph column moves as a whole, so strokes bend but never break.
                    const int column = left + gx * kScaleX;
                    // 6.283 approximates one full turn in radians, so the wave repeats every
                    // waveLength pixels and rises or falls 1 or 2 pixels.
                    const int wave = static_cast<int>(std::lround(
                        waveHeight * std::sin(column / waveLength * 6.283 + wavePhase)));
                    for (int px = 0; px < kScaleX; ++px) {
                        Plot(image, column + shift + px, y + wave, ink);
                    }
                }
            }
        }
    }

    // Lines in the characters' own inks, so that colour alone does not separate text from noise.
    for (int i = 0; i < 3; ++i) {
        // Picking from inks needs at least one entry, so a fixed grey is used when the code is
        // empty.
        const Colour colour =
            inks.empty()
                ? Colour{90, 90, 90}
                : inks[static_cast<std::size_t>(between(0, static_cast<int>(inks.size()) - 1))];
        Line(image, 0, between(4, CaptchaHeight - 5), CaptchaWidth - 1,
             between(4, CaptchaHeight - 5), between(1, 2), colour);
    }
    return EncodePng(image);
}

}  // namespace velmora::service
