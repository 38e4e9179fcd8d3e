// Amounts of money in fen: read from the service's text and from typed text, written back in
// every form the panes show, and added and compared exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/Money.h"

namespace velmora {
namespace {

constexpr std::int64_t kMaxFen = Money::MaxFen;

struct ReadCase {
    const char* text;
    std::optional<std::int64_t> fen;  // none: refused
};

void ExpectReads(std::optional<Money> (*read)(std::string_view), const ReadCase& c) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
    const std::optional<Money> amount = read(c.text);
    ASSERT_EQ(amount.has_value(), c.fen.has_value());
    if (amount) {
        EXPECT_EQ(amount->fen(), *c.fen);
    }
}

TEST(MoneyTest, ParseReadsOnlyWholeFenExactly) {
    const ReadCase cases[] = {
        // Every form the service's answers and the panes' labels show.
        {"12", 1200},
        {"12.5", 1250},
        {"12.50", 1250},
        {"-3.00", -300},
        {"-3.25", -325},
        {"0.01", 1},
        {"0", 0},
        {"-0.05", -5},
        {"4990.5", 499050},
        {"98.50", 9850},
        // Blanks around it, a sign, a missing side of the point, leading zeros.
        {" 4990 ", 499000},
        {"\t12.5\r\n", 1250},
        {"+7", 700},
        {".5", 50},
        {"7.", 700},
        {"0012.50", 1250},
        {"-0", 0},
        // Decimals past the fen only when they are zeros.
        {"12.500", 1250},
        {"0.0100000", 1},
        // The largest amount, either way.
        {"9999999999999.99", kMaxFen},
        {"-9999999999999.99", -kMaxFen},
        // Refused: nothing, letters, a second point, an exponent, separators, a fraction of a
        // fen, too many digits, a misplaced sign or blank.
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"12元", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12..5", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"-.", std::nullopt},
        {"1e3", std::nullopt},
        {"1E3", std::nullopt},
        {"1e999", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"1,000.00", std::nullopt},
        {"1,000", std::nullopt},
        {"1 000", std::nullopt},
        {"１２", std::nullopt},
        {"12.345", std::nullopt},
        {"0.001", std::nullopt},
        {"12.5000001", std::nullopt},
        {"10000000000000", std::nullopt},
        {"10000000000000.00", std::nullopt},
        {"99999999999999999999999999", std::nullopt},
        {"--5", std::nullopt},
        {"+-5", std::nullopt},
        {"- 5", std::nullopt},
        {"5-", std::nullopt},
    };
    for (const ReadCase& c : cases) {
        ExpectReads(Money::Parse, c);
    }
}

TEST(MoneyTest, ParseRoundedRoundsTypedAmountsHalfAwayFromZero) {
    const ReadCase cases[] = {
        {"12.5", 1250},
        {" 100.10 ", 10010},
        {"49.999", 5000},
        {"0.005", 1},
        {"-0.005", -1},
        {"0.004", 0},
        {"0.0049999", 0},
        {"12.345", 1235},
        {"12.3449999", 1234},
        // Where a double rounds the wrong way: 1.005 and 2.675 lie just below their halves as
        // doubles.
        {"1.005", 101},
        {"2.675", 268},
        {"-2.675", -268},
        {"9999999999999.994", kMaxFen},
        // Rounding past the largest amount is refused, as are the forms `Parse` refuses.
        {"9999999999999.995", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1e3", std::nullopt},
        {"1,000", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const ReadCase& c : cases) {
        ExpectReads(Money::ParseRounded, c);
    }
}

TEST(MoneyTest, FormsTheAmountsAsThePanesShowThem) {
    const struct {
        std::int64_t fen;
        const char* text;
        const char* grouped;
        const char* shortest;
    } cases[] = {
        {499000, "4990.00", "4,990.00", "4990"},
        {499050, "4990.50", "4,990.50", "4990.5"},
        {160000, "1600.00", "1,600.00", "1600"},
        {50, "0.50", "0.50", "0.5"},
        {5, "0.05", "0.05", "0.05"},
        {0, "0.00", "0.00", "0"},
        {99999, "999.99", "999.99", "999.99"},
        {100000, "1000.00", "1,000.00", "1000"},
        {-123450, "-1234.50", "-1,234.50", "-1234.5"},
        {-5, "-0.05", "-0.05", "-0.05"},
        {123456789, "1234567.89", "1,234,567.89", "1234567.89"},
        {1234567890100, "12345678901.00", "12,345,678,901.00", "12345678901"},
        {kMaxFen, "9999999999999.99", "9,999,999,999,999.99", "9999999999999.99"},
        {std::numeric_limits<std::int64_t>::min(), "-92233720368547758.08",
         "-92,233,720,368,547,758.08", "-92233720368547758.08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        const Money amount = Money::FromFen(c.fen);
        EXPECT_EQ(amount.Text(), c.text);
        EXPECT_EQ(amount.Grouped(), c.grouped);
        EXPECT_EQ(amount.Shortest(), c.shortest);
        if (amount >= Money::FromFen(-kMaxFen) && amount <= Money::FromFen(kMaxFen)) {
            // What is written reads back as the same amount.
            EXPECT_EQ(Money::Parse(amount.Text()), amount);
            EXPECT_EQ(Money::Parse(amount.Shortest()), amount);
        }
    }
}

TEST(MoneyTest, ManySmallAmountsAddUpExactly) {
    const Money fen = *Money::Parse("0.01");
    Money sum;
    double drifting = 0;
    for (int i = 0; i < 10000; ++i) {
        sum += fen;
        drifting += 0.01;
    }
    EXPECT_NE(drifting, 100.0);  // what the sum would be in doubles
    EXPECT_EQ(sum, 100_yuan);
    EXPECT_EQ(sum.Text(), "100.00");
    EXPECT_EQ(fen.Times(10000), 100_yuan);

    EXPECT_EQ(*Money::Parse("0.1") + *Money::Parse("0.2"), *Money::Parse("0.3"));
    EXPECT_EQ(1.10_yuan + 2.20_yuan + 3.30_yuan, 6.60_yuan);
    EXPECT_EQ(100_yuan - 0.01_yuan, 99.99_yuan);
    EXPECT_EQ(-(0.05_yuan), Money::FromFen(-5));
    EXPECT_EQ(Money::FromFen(-5).Abs(), 0.05_yuan);
}

TEST(MoneyTest, ComparesAtOneFen) {
    const struct {
        const char* available;
        const char* price;
        int order;  // below, equal to or above the price: -1, 0, 1
    } cases[] = {
        {"9.99", "10.00", -1}, {"10.00", "10.00", 0}, {"10", "10.00", 0}, {"10.01", "10.00", 1},
        {"0", "0.01", -1},     {"-0.01", "0", -1},    {"0.30", "0.3", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.available) + " against " + c.price);
        const Money available = *Money::Parse(c.available);
        const Money price = *Money::Parse(c.price);
        EXPECT_EQ(available >= price, c.order >= 0);  // the price is covered
        EXPECT_EQ(available < price, c.order < 0);
        EXPECT_EQ(available <= price, c.order <= 0);
        EXPECT_EQ(available > price, c.order > 0);
        EXPECT_EQ(available == price, c.order == 0);
        EXPECT_EQ(available != price, c.order != 0);
    }
}

TEST(MoneyTest, MultipliesByACountWithinSixtyFourBits) {
    EXPECT_EQ((19.60_yuan).Times(3), 58.80_yuan);
    EXPECT_EQ((19.60_yuan).Times(0), Money());
    EXPECT_EQ((0.50_yuan).Times(-2), -(1_yuan));
    // Nine thousand of the largest amount fit, as the range promises; a product past the 64
    // bits is refused, never wrapped.
    EXPECT_TRUE(Money::FromFen(kMaxFen).Times(9223));
    EXPECT_FALSE(Money::FromFen(kMaxFen).Times(9224));
    EXPECT_FALSE(Money::FromFen(std::numeric_limits<std::int64_t>::min()).Times(-1));
}

TEST(MoneyTest, LiteralsAreReadFromTheirDigits) {
    EXPECT_EQ((990_yuan).fen(), 99000);
    EXPECT_EQ((318.75_yuan).fen(), 31875);
    EXPECT_EQ((0.5_yuan).fen(), 50);
    EXPECT_EQ((0.05_yuan).fen(), 5);
    EXPECT_EQ((1'000.10_yuan).fen(), 100010);
    EXPECT_EQ((9999999999999.99_yuan).fen(), kMaxFen);
}

}  // namespace
}  // namespace velmora
