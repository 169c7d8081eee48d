#include "graph/graph_view.h"
#include "scaled_axes.h"

#include <gtest/gtest.h>

namespace {

GraphView view(const QString& lower, const QString& upper) {
    GraphView v;
    v.lowerText = lower;
    v.upperText = upper;
    return v;
}

} // namespace

TEST(ViewHistory, BackAndForwardWalkTheViewsLeft) {
    ViewHistory h;
    EXPECT_FALSE(h.back(view("0", "100")).has_value());
    h.leave(view("0", "100"));
    h.leave(view("10", "90"));
    // Now at 20 .. 80.
    EXPECT_EQ(h.back(view("20", "80")), view("10", "90"));
    EXPECT_EQ(h.back(view("10", "90")), view("0", "100"));
    EXPECT_FALSE(h.canGoBack());
    EXPECT_EQ(h.forward(view("0", "100")), view("10", "90"));
    EXPECT_EQ(h.forward(view("10", "90")), view("20", "80"));
    EXPECT_FALSE(h.forward(view("20", "80")).has_value());
    // A new view after Back drops the views ahead.
    ASSERT_TRUE(h.back(view("20", "80")));
    h.leave(view("10", "90"));
    EXPECT_FALSE(h.canGoForward());
}

TEST(ViewHistory, KeepsTheLastTwentyViews) {
    ViewHistory h;
    for (int i = 0; i < 25; ++i)
        h.leave(view(QString::number(i), "100"));
    EXPECT_EQ(h.behindCount(), ViewHistory::kCapacity);
    GraphView now = view("25", "100");
    GraphView last = now;
    while (const auto v = h.back(now)) {
        last = *v;
        now = *v;
    }
    EXPECT_EQ(last, view("5", "100"));
}

TEST(BoxLimits, PixelsToRoundedLimits) {
    struct Case {
        double lower, upper;
        int extent;
        bool downward;
        int a, b;
        double wantLower, wantUpper;
    } cases[] = {
        // Potential axis -100 .. 1000 mV over 550 pixels: 2 mV per pixel.
        {-100, 1000, 550, false, 100, 200, 100, 300},
        {-100, 1000, 550, false, 200, 100, 100, 300}, // dragged leftwards
        // Vertical axis 0 .. 100 over 400 pixels, pixel 0 at the top.
        {0, 100, 400, true, 100, 300, 25, 75},
        {0, 100, 400, true, 300, 100, 25, 75},
        // Turned upside down, it stays so.
        {100, 0, 400, true, 100, 300, 75, 25},
    };
    for (const Case& c : cases) {
        const auto l = boxLimits(c.lower, c.upper, c.extent, c.downward, c.a, c.b);
        ASSERT_TRUE(l.has_value()) << c.a << " " << c.b;
        EXPECT_DOUBLE_EQ(l->lower, c.wantLower);
        EXPECT_DOUBLE_EQ(l->upper, c.wantUpper);
    }
    // A box a few pixels across zooms nothing on that axis.
    EXPECT_FALSE(boxLimits(0, 100, 400, true, 100, 100 + kSmallestBox - 1).has_value());
    EXPECT_FALSE(boxLimits(0, 100, 0, true, 0, 100).has_value());
}

TEST(DragLimits, TheValueFollowsThePointer) {
    // Dragged 50 pixels right over 500: the axis shows a tenth lower.
    auto l = dragLimits(0, 100, 500, false, 200, 250);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->lowerText, "-10");
    EXPECT_EQ(l->upperText, "90");
    // Dragged 40 pixels down over 400 on the vertical axis: a tenth higher.
    l = dragLimits(0, 100, 400, true, 100, 140);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->lowerText, "10");
    EXPECT_EQ(l->upperText, "110");
}

TEST(PotentialView, ReplacesTheAxisButNotTheSweep) {
    GraphScale s = scaledAxes("-100", "1000", "0", "100", 1, 500, 441);
    const PotentialView v{-120, 80, "-120", "80"};
    applyPotentialView(s, v, 500);
    EXPECT_DOUBLE_EQ(s.potAxisMin, -0.12);
    EXPECT_DOUBLE_EQ(s.potAxisMax, 0.08);
    EXPECT_DOUBLE_EQ(s.potScale, 2500);
    EXPECT_DOUBLE_EQ(s.potMin, -0.1);
    EXPECT_DOUBLE_EQ(s.potMax, 1.0);
    EXPECT_EQ(potentialViewNote(v), QString::fromUtf8("View: \u2212120 .. 80 mV"));
    // Without a view the axis is the sweep's.
    GraphScale t = scaledAxes("-100", "1000", "0", "100", 1, 500, 441);
    applyPotentialView(t, std::nullopt, 500);
    EXPECT_DOUBLE_EQ(t.potAxisMin, -0.1);
}
