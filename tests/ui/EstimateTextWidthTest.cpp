#include <gtest/gtest.h>

#include "ui/EstimateTextWidth.h"

namespace velmora {
namespace {

TEST(EstimateTextWidth, CellWidthFollowsTheFontSize) {
    const struct {
        int size;
        int cell;
    } sizes[] = {
        {6, 9},
        {9, 12},
        {10, 14},
        {13, 17},
        {14, 19},
        {15, 21},
        {20, 26},
        {22, 29},
        {24, 32},
        {26, 35},
        {29, 38},
        {30, 40},
        {32, 42},
        {34, 45},
        {36, 48},
        // Sizes the table does not list take the listed size below them.
        {5, 9},
        {21, 26},
        {23, 29},
        {25, 32},
        {31, 40},
        {33, 42},
        {35, 45},
        {72, 48},
    };
    for (const auto& s : sizes) {
        EXPECT_EQ(TextCellWidth(s.size), s.cell) << s.size;
        // One double-byte character is one cell.
        EXPECT_EQ(EstimateTextWidth(QStringLiteral("码"), s.size), s.cell) << s.size;
    }
}

TEST(EstimateTextWidth, CountsHalfACellPerSingleByteCharacter) {
    const struct {
        const char* text;
        int size;
        int width;
    } cases[] = {
        {"ABCDEFGHIJ12345", 9, 90},  // fifteen single-byte characters
        {"", 12, 0},
        {"a", 9, 6},
        {"abc", 10, 21},    // 14 × 1.5
        {"abc", 15, 31},    // 21 × 1.5 = 31.5, cut toward zero
        {"券码A1", 9, 36},  // two cells and two half cells
        {"\t", 9, 24},      // a tab counts as four spaces
        {"a\tb", 12, 48},   // 16 × 6 / 2
        {"６", 9, 12},      // a full-width digit is double-byte in GBK
        {"😀", 9, 6},        // outside GBK: one replacement byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EstimateTextWidth(QString::fromUtf8(c.text), c.size), c.width) << c.text;
    }
}

}  // namespace
}  // namespace velmora
