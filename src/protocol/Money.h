#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// An amount of money as a whole number of fen (hundredths of a yuan), the unit the service keeps
// it in. Sums and comparisons are exact: ten thousand times 0.01 is 100.00, and 9.99 is one fen
// short of 10.00. Every amount the client reads, compares, shows or sends is one of these, and
// none passes through floating point on the way.
class Money {
public:
    // The largest amount read from text: 9,999,999,999,999.99 yuan (13 whole digits). Far above
    // any balance; every format shows it exactly, and a sum of nine thousand such amounts still
    // fits the 64 bits, so adding up a listing never overflows.
    static constexpr std::int64_t MaxFen = 999'999'999'999'999;

    constexpr Money() = default;
    static constexpr Money FromFen(std::int64_t fen) {
        Money money;
        money.fen_ = fen;
        return money;
    }
    constexpr std::int64_t fen() const { return fen_; }

    // An amount as the service writes it. Read: surrounding blanks (space, tab, line ends), an
    // optional "+" or "-", digits, then optionally a point and decimals; the digits may be
    // missing on one side of the point, not on both ("12", "12.5", "12.50", "-3.00", "0.01",
    // ".5", "7."). Decimals past the second must be zeros ("12.500" is 12.50): a text naming a
    // fraction of a fen is no amount the service keeps, and it is refused rather than rounded so
    // that the fault shows. Also refused: the empty text, letters, a second point, an exponent,
    // thousands separators (the service writes none, and "1,000" is a thousand in one convention
    // and one in another) and more than `MaxFen`.
    static std::optional<Money> Parse(std::string_view text);

    // An amount as the user types it: the forms `Parse` reads, with any number of decimals,
    // rounded to the fen half away from zero ("49.999" gives 50.00, "0.005" 0.01, "-0.005"
    // -0.01). The box shows the rounded amount before it is used, so the user sees what is sent.
    static std::optional<Money> ParseRounded(std::string_view text);

    // Two decimals: "4990.50", "0.05", "-3.00".
    std::string Text() const;
    // Two decimals with thousands separators: "4,990.50", "-1,234.50".
    std::string Grouped() const;
    // The shortest form, without trailing zeros: "1600", "4990.5", "0.05", "0".
    std::string Shortest() const;

    // Sums, differences, negation and `Abs` are plain 64-bit arithmetic on fen: exact for every
    // amount read from text and for the sums of listings (see `MaxFen`).
    constexpr Money Abs() const { return fen_ < 0 ? FromFen(-fen_) : *this; }
    // This amount `count` times; none when the product leaves the 64 bits.
    std::optional<Money> Times(std::int64_t count) const;

    constexpr Money operator-() const { return FromFen(-fen_); }
    constexpr Money& operator+=(Money other) {
        fen_ += other.fen_;
        return *this;
    }
    constexpr Money& operator-=(Money other) {
        fen_ -= other.fen_;
        return *this;
    }
    friend constexpr Money operator+(Money a, Money b) { return a += b; }
    friend constexpr Money operator-(Money a, Money b) { return a -= b; }
    // Written out rather than defaulted through <=>: Qt's moc, which reads the headers of the
    // panes that include this one, cannot read <compare>.
    friend constexpr bool operator==(Money a, Money b) { return a.fen_ == b.fen_; }
    friend constexpr bool operator!=(Money a, Money b) { return a.fen_ != b.fen_; }
    friend constexpr bool operator<(Money a, Money b) { return a.fen_ < b.fen_; }
    friend constexpr bool operator<=(Money a, Money b) { return a.fen_ <= b.fen_; }
    friend constexpr bool operator>(Money a, Money b) { return a.fen_ > b.fen_; }
    friend constexpr bool operator>=(Money a, Money b) { return a.fen_ >= b.fen_; }

private:
    std::int64_t fen_ = 0;
};

// The two-decimal text, for test and log output.
std::ostream& operator<<(std::ostream& out, Money money);

// An amount written in the code, read from the literal's own characters: 990_yuan, 318.75_yuan.
// A literal that is no amount of fen (a third decimal, an exponent, a hexadecimal number) does
// not compile.
consteval Money operator""_yuan(const char* literal) {
    std::int64_t fen = 0;
    int decimals = -1;  // no point yet
    for (const char* c = literal; *c != '\0'; ++c) {
        if (*c == '\'') {
            continue;  // a digit separator
        }
        if (*c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (*c < '0' || *c > '9' || decimals >= 2) {
            throw "not an amount of fen";
        }
        fen = fen * 10 + (*c - '0');
        if (fen > Money::MaxFen) {
            throw "too large an amount";
        }
        if (decimals >= 0) {
            ++decimals;
        }
    }
    for (int places = decimals < 0 ? 0 : decimals; places < 2; ++places) {
        fen *= 10;
    }
    if (fen > Money::MaxFen) {
        throw "too large an amount";
    }
    return Money::FromFen(fen);
}

}  // namespace velmora
