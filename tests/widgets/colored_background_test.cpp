#include "widgets/colored_background.h"

#include <QLabel>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

// A banner on a dark colour scheme: the scheme's light text would vanish on
// amber, the banner's own text colour does not.
TEST(ColoredBackground, TextFollowsTheBackgroundNotTheScheme) {
    QWidget window;
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    window.setPalette(dark);
    QLabel banner(QStringLiteral("Simulated instruments"), &window);

    setColoredBackground(&banner, QColor(255, 200, 120));
    EXPECT_TRUE(banner.autoFillBackground());
    EXPECT_EQ(banner.palette().color(QPalette::Active, QPalette::Window), QColor(255, 200, 120));
    EXPECT_EQ(banner.palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(banner.palette().color(QPalette::Inactive, QPalette::WindowText), QColor(Qt::black));

    setColoredBackground(&banner, QColor(20, 40, 120));
    EXPECT_EQ(banner.palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
}

} // namespace
