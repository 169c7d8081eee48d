/*
 * Checks that fixedString and fixedText write a double with a fixed number of decimals. Rounding
 * works on the exact binary value, halves go away from zero, and a result that is all zeros never
 * carries a minus. Random values, many aimed at halves, are compared with exactFixed, which rounds
 * the full decimal expansion digit by digit.
 */
#include "core/color_value.h"
#include "core/fixed_notation.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

// 0.15 and 1.005 round down because the nearest doubles lie just below the half; 2.5 and 0.125 are
// exact halves and go away from zero.
TEST(FixedNotation, Cases) {
    const FixedCase cases[] = {
        {10.0, 1, "10.0"},
        {12.25, 1, "12.3"},
        {-12.25, 1, "-12.3"},
        {0.125, 2, "0.13"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.15, 1, "0.1"},
        {0.35, 1, "0.3"},
        {1.005, 2, "1.00"},
        {-100, 1, "-100.0"},
        {15, 4, "15.0000"},
        {1234567.0, 0, "1234567"},
        {-0.04, 1, "0.0"},
        {-0.0, 2, "0.00"},
        {-1.0 / (1LL << 58), 1, "0.0"},
        {50.113378684807, 2, "50.11"},
        {0.5, 0, "1"},
        {1e-7, 7, "0.0000001"},
        {99.95, 1, "100.0"},
        {0.000125, 5, "0.00013"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixedString(c.value, c.decimals), c.text) << c.value << " / " << c.decimals;
}

TEST(FixedNotation, IgnoresTheLocale) {
    // setlocale returns null when the German locale is not installed; then nothing changed, the
    // check runs under the current locale, and nothing is restored.
    const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(fixedText(1.5, 1), QStringLiteral("1.5"));
    if (old)
        std::setlocale(LC_NUMERIC, "C");
}

TEST(Colors, RedInTheLowByte) {
    // Blue 255 gives 0xFF0000, so red sits in the low byte and blue in the third.
    EXPECT_EQ(colorToInt(QColor(0, 0, 255)), 16711680);
    EXPECT_EQ(colorToInt(QColor(255, 0, 0)), 255);
    EXPECT_EQ(colorFromInt(0x00336699), QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(colorToInt(colorFromInt(16777215)), 16777215);
}

namespace {

// Fixed notation decided from the full decimal expansion of the double.
std::string exactFixed(double value, int decimals) {
    char buf[1300];
    // 1100 fractional digits exceed the 1074 a double can have, so the expansion is exact and only
    // zeros follow its last digit.
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, 1100);
    std::string s(buf, res.ptr);
    const size_t point = s.find('.');
    std::string kept = s.substr(0, point) + s.substr(point + 1, static_cast<size_t>(decimals));
    const std::string rest = s.substr(point + 1 + static_cast<size_t>(decimals));
    const bool up = rest[0] >= '5'; // a half goes away from zero; more than a half too
    if (up) {
        // The carry runs left over the nines: 99.95, stored a little above, keeps 999 at one
        // place, becomes 1000 and is written 100.0.
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9')
            kept[static_cast<size_t>(i--)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<size_t>(i)];
    }
    std::string out = kept.substr(0, kept.size() - static_cast<size_t>(decimals));
    if (decimals > 0)
        out += '.' + kept.substr(kept.size() - static_cast<size_t>(decimals));
    // So -0.04 at one place comes out as 0.0 with no sign.
    const bool zero = out.find_first_not_of("0.") == std::string::npos;
    return (std::signbit(value) && !zero ? "-" : "") + out;
}

} // namespace

TEST(FixedNotation, AgreesWithTheFullDecimalExpansion) {
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-8, 12);
    std::uniform_int_distribution<int> places(0, 7);
    for (int i = 0; i < 200000; ++i) {
        const int d = places(random);
        double v = mantissa(random) * std::pow(10.0, exponent(random));
        // Every eighth value lands one step above such a half and the others of every fourth one
        // step below, testing both sides.
        if (i % 4 == 0) // values on or next to a half at the written precision
            v = std::nextafter((std::round(v * std::pow(10.0, d)) + 0.5) / std::pow(10.0, d),
                               i % 8 == 0 ? 1e300 : -1e300);
        // Odd sixteenths are exact in binary and end in a 5 at the fourth place, so at three
        // places they are true ties.
        if (i % 16 == 1)
            v = (std::round(v * 8) + 0.5) / 8; // exact halves of dyadic values
        ASSERT_EQ(fixedString(v, d), exactFixed(v, d)) << v << " / " << d;
    }
}
