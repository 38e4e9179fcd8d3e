#include <gtest/gtest.h>

#include "ui/Palette.h"

namespace velmora {
namespace {

struct FadedCase {
    const char* name;
    QColor role;
    int alpha;
    QColor expected;
};

// The panes write a translucent role as Faded(role, alpha) where they wrote the four numbers
// before; it must give the very same colour, or a pane's look shifts by a shade.
TEST(PaletteTest, FadedChangesOnlyTheOpacity) {
    const FadedCase cases[] = {
        {"payment dialog caption", Palette::Caption, 250, QColor(96, 96, 96, 250)},
        {"payment dialog amount", Palette::Price, 250, QColor(255, 128, 0, 250)},
        {"side bar hover plate", Palette::Accent, 18, QColor(0, 136, 255, 18)},
        {"top bar hover plate", Palette::OnAccent, 30, QColor(255, 255, 255, 30)},
        {"already translucent", Palette::Warning, 100, QColor(255, 0, 0, 100)},
        {"opaque again", Palette::Faded(Palette::QrDark, 140), 255, Palette::QrDark},
    };
    for (const FadedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QColor faded = Palette::Faded(c.role, c.alpha);
        EXPECT_EQ(faded, c.expected);
        EXPECT_EQ(faded.rgba(), c.expected.rgba());
    }
}

// The screenshot tour (scripts/screens) and the desktop tests (tests/e2e/lib.sh) recognise the
// login pane by the pixels of its user box's frame: grey, or pink with the focus. A new value
// here would leave them waiting for a pane that is on the screen.
TEST(PaletteTest, LoginBoxFrameKeepsTheColoursTheDesktopScriptsLookFor) {
    EXPECT_EQ(Palette::BoxFrame.rgb(), qRgb(192, 192, 192));
    EXPECT_EQ(Palette::FocusedFrame.rgb(), qRgb(255, 168, 255));
}

}  // namespace
}  // namespace velmora
