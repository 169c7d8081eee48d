/*
 * Checks the number readers: readNumber for reals, readInteger with its hexadecimal prefixes, the
 * strict parsers that take only a whole number, and nearest, which rounds to int. Out-of-range
 * results saturate throughout. Two random tests compare readNumber with correctly rounded
 * conversions.
 */
#include "core/nearest.h"
#include "core/number_reader.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>

struct RealCase {
    const char* text;
    double value;
};

TEST(NumberReader, RealFormAndMalformedTexts) {
    // Empty text, a bare sign or no digits give 0. Leading spaces are skipped but a tab is not,
    // and trailing spaces are allowed. Text that is not a number as a whole keeps its digits up to
    // the next other character, dropping the sign and the first point: "-12.5x" gives 125, "1.2.3"
    // gives 12 and "-1.5e3x" gives 15.
    const RealCase cases[] = {
        {"", 0},
        {"   ", 0},
        {"-", 0},
        {" +", 0},
        {"12", 12},
        {"  -12.5", -12.5},
        {"+3", 3},
        {".5", 0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"1.5E-2", 0.015},
        {"-2e+1", -20},
        {"0.1", 0.1},
        {"-12.5x", 125},
        {"1,5", 1},
        {"abc", 0},
        {"1.5e", 15},
        {"1.5e+", 15},
        {"1.2.3", 12},
        {"12 ", 12},
        {"--5", 0},
        {"\t5", 0},
        {".", 0},
        {"-1.5e3x", 15},
        // Digits beyond 2^53 are rounded once, as a whole.
        {"123456789012345678901234567890x", 123456789012345678901234567890.0},
        {"12345678901234567.89x", 1234567890123456789.0},
        {"1e999", DBL_MAX},
        {"-1e999", -DBL_MAX},
        {"1e-999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readNumber(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
}

TEST(NumberReader, BeyondTheDoubleRangeTheValueDecidesNotTheExponentSign) {
    // Only the 400 padding zeros take these values out of range. "0."+zeros+"1e+10" is about
    // 10^-391, so it reads as 0 despite its positive exponent; overflow reads as plus or minus
    // DBL_MAX.
    const std::string zeros(400, '0');
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {"0." + zeros + "1e+10", 0},
        {"-0." + zeros + "1e+10", 0},
        {"1" + zeros + "e-10", DBL_MAX},
        {"-1" + zeros + ".5e-80", -DBL_MAX},
        {"1" + zeros, DBL_MAX},
        {"0." + zeros + "1", 0},
        {zeros + "1e-400", 0},
        {"1e99999999999999999999999", DBL_MAX},
        {"1e-99999999999999999999999", 0},
        {"0." + zeros + "e+500", 0},
        {"1" + zeros + "e-300", 1e100}, // within the range: read as it is
        {"0." + zeros + "1e+300", 1e-101},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readNumber(QString::fromStdString(c.text)), c.value) << c.text;
}

TEST(NumberReader, RealFormIsExactlyTheNearestDouble) {
    // The graph's thresholds flip on the last bit, so the reader must round correctly.
    EXPECT_EQ(readNumber(u"0.3"), 0.3);
    EXPECT_EQ(readNumber(u"1000.0001"), 1000.0001);
    EXPECT_EQ(readNumber(u"-0.001"), -0.001);
}

struct IntCase {
    const char* text;
    int value;
};

TEST(NumberReader, IntegerForm) {
    // "$", "x" and "0x" start hexadecimal digits, which stop at the first non-digit, so "$1G"
    // gives 1. A fraction is cut off, "-3.7" loses its sign, and values that are too large
    // saturate at INT_MAX or INT_MIN.
    const IntCase cases[] = {
        {"", 0},
        {"-", 0},
        {"42", 42},
        {"  -7", -7},
        {"+8", 8},
        {"3.7", 3},
        {"-3.7", 3},
        {"$10", 16},
        {"x1f", 31},
        {"X1F", 31},
        {"0x10", 16},
        {"0XfF", 255},
        {"-$10", -16},
        {"$1G", 1},
        {"$", 0},
        {"abc", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"$EC00", 0xEC00},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readInteger(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
}

TEST(NumberReader, StrictIntegerOfTheSettingsFile) {
    EXPECT_EQ(parseStrictInteger(u"7"), 7);
    EXPECT_EQ(parseStrictInteger(u"-12"), -12);
    EXPECT_EQ(parseStrictInteger(u"$FF"), 255);
    EXPECT_EQ(parseStrictInteger(u"0x00FF00"), 0xFF00);
    // Only a whole integer within int is taken. Trailing space, a fraction, a bare prefix and
    // 2147483648, one above INT_MAX, all give nothing.
    for (const char* bad : {"", "yes", "3.7", "-", "$", "0x", "12 ", "99999999999", "2147483648"})
        EXPECT_FALSE(parseStrictInteger(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(NumberReader, Strict32BitNumberSignedOrUnsigned) {
    // The range is the union of signed and unsigned 32 bits, from INT32_MIN to 4294967295,
    // returned as int64. A leading space is skipped, but trailing text refuses the whole.
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"$FFFFEC00", 0xFFFFEC00},    {"4294967295", 4294967295},
        {"4294967296", std::nullopt}, {"$100000000", std::nullopt},
        {"-2147483648", INT32_MIN},   {"-2147483649", std::nullopt},
        {" 0x1EC00", 0x1EC00},        {"60416x", std::nullopt},
        {"", std::nullopt},           {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseStrict32BitInteger(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(Nearest, HalvesGoToTheEvenNeighbour) {
    // Ties go to the even integer for both signs, and values out of range saturate.
    EXPECT_EQ(nearest(2.5), 2);
    EXPECT_EQ(nearest(3.5), 4);
    EXPECT_EQ(nearest(-2.5), -2);
    EXPECT_EQ(nearest(2.4999), 2);
    EXPECT_EQ(nearest(-0.6), -1);
    EXPECT_EQ(nearest(1e300), INT_MAX);
    EXPECT_EQ(nearest(-1e300), INT_MIN);
}

TEST(NumberReader, ShortDecimalsRoundLikeTheFullConversion) {
    std::mt19937_64 random(777);
    for (int i = 0; i < 200000; ++i) {
        const int whole = static_cast<int>(random() % 7);
        const int fraction = static_cast<int>(random() % 12);
        std::string s = (random() % 2) ? "-" : "";
        for (int k = 0; k < whole; ++k)
            s += static_cast<char>('0' + random() % 10);
        // A point is written when there is a fraction or no whole digit, so the text is never just
        // a sign; the point then carries at least one digit.
        if (fraction > 0 || whole == 0) {
            s += '.';
            for (int k = 0; k < std::max(fraction, 1); ++k)
                s += static_cast<char>('0' + random() % 10);
        }
        double expected = 0;
        // The reference converts the magnitude with std::from_chars, which rounds correctly, and
        // negates it afterwards.
        const char* first = s.data() + (s[0] == '-' ? 1 : 0);
        std::from_chars(first, s.data() + s.size(), expected);
        if (s[0] == '-')
            expected = -expected;
        ASSERT_EQ(readNumber(QString::fromStdString(s)), expected) << s;
    }
}
