/*
 * Checks ToolkitColour, which turns a colour integer with red in its low byte into a QRgb. Red and
 * blue swap places, bits above the low 24 are dropped, and alpha defaults to 254, with 255 and
 * out-of-range values also becoming 254.
 */
#include <gtest/gtest.h>

#include "ui/ToolkitColour.h"

namespace velmora {
namespace {

struct ColourCase {
    const char* name;
    quint32 colour;
    int alpha;
    QRgb expected;
};

TEST(ToolkitColourTest, SwapsRedAndBlueAndPutsAlphaOnTop) {
    const ColourCase cases[] = {
        // The blue of the side navigation and the grey of its other captions.
        {"blue accent", 16746496u, -1, qRgba(0, 136, 255, 254)},
        {"grey 96", 6316128u, -1, qRgba(96, 96, 96, 254)},
        {"grey 236 at alpha 100", 15527148u, 100, qRgba(236, 236, 236, 100)},
        {"pure red stays red", 0x0000FFu, -1, qRgba(255, 0, 0, 254)},
        {"pure blue stays blue", 0xFF0000u, 200, qRgba(0, 0, 255, 200)},
        {"full opacity becomes 254", 0x123456u, 255, qRgba(0x56, 0x34, 0x12, 254)},
        {"transparent", 0xFFFFFFu, 0, qRgba(255, 255, 255, 0)},
        {"alpha 254 kept", 0x000000u, 254, qRgba(0, 0, 0, 254)},
        {"byte above the colour ignored", 0xAB00FF00u, 10, qRgba(0, 255, 0, 10)},
        {"out-of-range alpha treated as opaque", 0x0000FFu, 300, qRgba(255, 0, 0, 254)},
    };
    for (const ColourCase& c : cases) {
        // For example 16746496 is 0xFF8800: low byte 0x00 becomes red 0, 0x88 green 136 and 0xFF
        // blue 255, with the default alpha 254.
        EXPECT_EQ(ToolkitColour(c.colour, c.alpha), c.expected) << c.name;
    }
}

TEST(ToolkitColourTest, MissingAlphaIsTheDefault) {
    EXPECT_EQ(ToolkitColour(6316128u), ToolkitColour(6316128u, -1));
}

}  // namespace
}  // namespace velmora
