#include "core/color_contrast.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorContrast, TextColourReadsOnEveryBackground) {
    struct Case {
        QColor background;
        QColor text;
    };
    const Case cases[] = {
        {QColor(255, 200, 120), Qt::black}, // the simulated instruments' amber
        {QColor(242, 182, 50), Qt::black},
        {QColor(192, 220, 192), Qt::black}, // the live reading's light green
        {QColor(255, 0, 0), Qt::black},
        {QColor(128, 128, 128), Qt::black},
        {QColor(0, 0, 255), Qt::white},
        {QColor(40, 40, 40), Qt::white},
        {QColor(0, 100, 0), Qt::white},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readableTextColor(c.background), c.text) << c.background.name().toStdString();
        // Whichever is chosen meets at least the 4.5 : 1 of ordinary text
        // where any colour can; every background has one of black or white
        // above about 4.58.
        EXPECT_GE(contrastRatio(c.background, readableTextColor(c.background)), 4.5)
            << c.background.name().toStdString();
    }
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
}

} // namespace
