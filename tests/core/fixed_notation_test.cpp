#include "core/color_value.h"
#include "core/fixed_notation.h"

#include <clocale>
#include <gtest/gtest.h>

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

TEST(FixedNotation, Cases) {
    const FixedCase cases[] = {
        {10.0, 1, "10.0"},      {12.25, 1, "12.3"},   {-12.25, 1, "-12.3"},
        {0.125, 2, "0.13"},     {2.5, 0, "3"},        {-2.5, 0, "-3"},
        {0.15, 1, "0.1"},       {0.35, 1, "0.3"},     {1.005, 2, "1.00"},
        {-100, 1, "-100.0"},    {15, 4, "15.0000"},   {1234567.0, 0, "1234567"},
        {-0.04, 1, "0.0"},      {-0.0, 2, "0.00"},    {-1.0 / (1LL << 58), 1, "0.0"},
        {50.113378684807, 2, "50.11"}, {0.5, 0, "1"}, {1e-7, 7, "0.0000001"},
        {99.95, 1, "100.0"},    {0.000125, 5, "0.00013"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixedString(c.value, c.decimals), c.text) << c.value << " / " << c.decimals;
}

TEST(FixedNotation, IgnoresTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(fixedText(1.5, 1), QStringLiteral("1.5"));
    if (old)
        std::setlocale(LC_NUMERIC, "C");
}

TEST(Colors, RedInTheLowByte) {
    EXPECT_EQ(colorToInt(QColor(0, 0, 255)), 16711680);
    EXPECT_EQ(colorToInt(QColor(255, 0, 0)), 255);
    EXPECT_EQ(colorFromInt(0x00336699), QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(colorToInt(colorFromInt(16777215)), 16777215);
}
