/*
 * Checks that each of the five known level names maps to a badge number and a bar width, and that
 * any other text, even a known name with a trailing space, gives no display at all.
 */
#include <gtest/gtest.h>

#include "centre/LevelDisplay.h"

namespace velmora {
namespace {

// Two enterprise levels share badge 3 and differ only in bar width, 250 against 300.
TEST(LevelDisplayFor, GivesEachLevelItsBadgeAndBarWidth) {
    const struct {
        const char* level;
        int badge;
        int width;
    } levels[] = {
        {"个人普通版", 1, 70},  {"个人专业版", 2, 200}, {"企业标准版", 3, 250},
        {"企业定制版", 3, 300}, {"企业旗舰版", 4, 378},
    };
    for (const auto& level : levels) {
        SCOPED_TRACE(level.level);
        const std::optional<LevelDisplay> display = LevelDisplayFor(QString::fromUtf8(level.level));
        ASSERT_TRUE(display.has_value());
        EXPECT_EQ(display->badge, level.badge);
        EXPECT_EQ(display->barWidth, level.width);
    }
}

TEST(LevelDisplayFor, LeavesAnUnknownLevelAlone) {
    for (const char* level : {"", "企业版", "个人普通版 ", "VIP"}) {
        EXPECT_FALSE(LevelDisplayFor(QString::fromUtf8(level)).has_value()) << level;
    }
}

}  // namespace
}  // namespace velmora
