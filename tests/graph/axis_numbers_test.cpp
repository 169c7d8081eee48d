#include "graph/axis_numbers.h"
#include "graph/axis_scale.h"
#include "graph/recording_canvas.h"
#include "scaled_axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// The screen's frame (569 x 479) with the plot area at 48,14 (502 x 441)
// and the corner labels' boxes in frame coordinates: top and bottom of the
// vertical axis, the two ends of the potential axis, and the "0" mark at
// the row of 0 nF.
const QSize kFrame(569, 479);
const QRect kPlot(48, 14, 502, 441);
const std::vector<QRect> kCornerLabels = {QRect(2, 8, 44, 14), QRect(2, 448, 44, 14),
                                          QRect(18, 458, 60, 14), QRect(490, 458, 60, 14),
                                          QRect(32, 449, 14, 14)};

GraphScale axes(QString potMin, QString potMax, QString capMin, QString capMax, int unit,
                int width = 502, int height = 441) {
    return scaledAxes(potMin, potMax, capMin, capMax, unit, width, height);
}

std::vector<QString> textsOf(const std::vector<AxisTick>& ticks) {
    std::vector<QString> out;
    for (const AxisTick& t : ticks)
        out.push_back(t.text);
    return out;
}

std::vector<QString> textsOf(const std::vector<PlacedText>& placed) {
    std::vector<QString> out;
    for (const PlacedText& t : placed)
        out.push_back(t.text);
    return out;
}

// Placed on the screen's frame, measured 6 pixels a character, 12 high.
std::vector<PlacedText> placeOnFrame(const GraphScale& s, QRect plot = kPlot,
                                     QSize frame = kFrame) {
    RecordingCanvas canvas;
    AxisDecoration d =
        graphAxisDecoration(s, plot, s.PotScale, s.CapScale, capacitanceAxisTitle(false, "nF"));
    d.surface = frame;
    d.keepClear = kCornerLabels;
    d.gapY = 3;
    return placeAxisTexts(canvas, d);
}

} // namespace

TEST(AxisNumbers, Titles) {
    EXPECT_EQ(potentialAxisTitle(), QString("E / mV"));
    EXPECT_EQ(capacitanceAxisTitle(false, "nF"), QString("C / nF"));
    EXPECT_EQ(capacitanceAxisTitle(true, "pF"), QString::fromUtf8("\u0394C / pF"));
    EXPECT_FALSE(showsDifference(0));
    for (int type : {1, 2, 3, -1})
        EXPECT_TRUE(showsDifference(type)) << type;
}

TEST(AxisNumbers, TextsAndPlacesAtTheGridLines) {
    struct Case {
        const char* name;
        GraphScale scale;
        bool potential;
        std::vector<QString> first; // the first texts, from axisMin
        std::vector<int> offsets;   // their pixels from the axisMin end
        size_t count;
    };
    const Case cases[] = {
        {"-100 .. 1000 mV",
         axes("-100", "1000", "0", "100", 1),
         true,
         {"-100.0", "0.0", "100.0"},
         {0, 46, 91},
         12},
        {"0 .. 100 nF, the top edge included",
         axes("-100", "1000", "0", "100", 1),
         false,
         {"0.00", "10.00", "20.00"},
         {0, 44, 88},
         11},
        {"0 .. 10 pF in half picofarads",
         axes("-100", "1000", "0", "10", 0),
         false,
         {"0.000", "0.500", "1.000"},
         {0, 22, 44},
         21},
        {"40 .. 41 nF",
         axes("-100", "1000", "40", "41", 1),
         false,
         {"40.000", "40.100", "40.200"},
         {0, 44, 88},
         11},
        {"reversed: 1000 .. -100 mV",
         axes("1000", "-100", "0", "100", 1),
         true,
         {"1000.0", "900.0", "800.0"},
         {0, 46, 91},
         12},
        {"-500 .. 500 mV",
         axes("-500", "500", "0", "100", 1),
         true,
         {"-500.0", "-400.0", "-300.0"},
         {0, 50, 100},
         11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GraphScale& s = c.scale;
        const auto ticks = c.potential ? axisTicks(s.PotAxisMin, s.PotAxisMax, s.PotScale, 502,
                                                   1e-3, s.PotDecimals)
                                       : axisTicks(s.CapAxisMin, s.CapAxisMax, s.CapScale, 441,
                                                   s.CapUnitFactor, s.CapDecimals);
        ASSERT_EQ(ticks.size(), c.count);
        for (size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(ticks[i].text, c.first[i]);
            EXPECT_EQ(ticks[i].offset, c.offsets[i]);
        }
        // The last one at the far end of the axis.
        EXPECT_EQ(ticks.back().offset, c.potential ? 502 : 441);
    }
}

TEST(AxisNumbers, DecimalsGrowWhereTheAxisDecimalsCannotTellTheLinesApart) {
    // 1000 .. 1000.0001 nF: the axis shows 5 decimals, the grid steps by
    // 0.000005.
    const GraphScale s = axes("-100", "1000", "1000", "1000.0001", 1);
    ASSERT_EQ(s.CapDecimals, 5);
    const auto ticks =
        axisTicks(s.CapAxisMin, s.CapAxisMax, s.CapScale, 441, s.CapUnitFactor, s.CapDecimals);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks[1].text, QString("1000.000005"));
    const auto texts = textsOf(ticks);
    EXPECT_EQ(std::set<QString>(texts.begin(), texts.end()).size(), texts.size());
    // An axis never scaled has no numbers.
    EXPECT_TRUE(axisTicks(0, 0, 0, 441, 1e-9, 2).empty());
    EXPECT_TRUE(axisTicks(0, 1e-7, 441e7, 441, 0, 2).empty());
}

TEST(AxisNumbers, ScreenFrameKeepsTheCornerLabelsAndTheTitlesClear) {
    const auto placed = placeOnFrame(axes("-100", "1000", "0", "100", 1));
    // "-100.0", "1000.0" and "900.0" give way to the end labels, "400.0"
    // and "500.0" to the title in their row, "0.00" and "100.00" to the
    // labels at the vertical axis' ends.
    EXPECT_EQ(textsOf(placed),
              (std::vector<QString>{"C / nF", "E / mV", "0.0", "100.0", "200.0", "300.0", "600.0",
                                    "700.0", "800.0", "10.00", "20.00", "30.00", "40.00", "50.00",
                                    "60.00", "70.00", "80.00", "90.00"}));
    // The vertical title above the plot's left end, the potential one
    // centred in the numbers' row (no room for a row of its own).
    EXPECT_EQ(placed[0].box, QRect(48, 0, 36, 12));
    EXPECT_EQ(placed[1].box, QRect(48 + (502 - 36) / 2, 455 + 3, 36, 12));
    // 100 mV: centred on its line, below the plot; 50 nF (220.5 pixels up,
    // to the even 220): right-aligned two pixels left of the plot, centred
    // on its line.
    EXPECT_EQ(placed[3].box, QRect(48 + 91 - 15, 458, 30, 12));
    EXPECT_EQ(placed[13].box, QRect(48 - 2 - 30, 455 - 220 - 6, 30, 12));
}

TEST(AxisNumbers, NoOverlapsAndEvenThinningForATableOfAxes) {
    struct Case {
        const char* potMin;
        const char* potMax;
        const char* capMin;
        const char* capMax;
        int unit;
        int width, height;
    };
    const Case cases[] = {
        {"-100", "1000", "0", "100", 1, 502, 441}, {"-100", "1000", "0", "100", 1, 200, 150},
        {"0", "5", "40", "41", 1, 502, 441},       {"-500", "500", "-3", "7", 0, 300, 441},
        {"1000", "-100", "100", "0", 1, 502, 441}, {"-1000", "1000", "0", "10", 0, 120, 100},
        {"10000", "10001", "0", "1", 2, 502, 441}, {"-2000", "2000", "-500", "500", 0, 700, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.potMin << " .. " << c.potMax << " mV, " << c.capMin << " .. " << c.capMax
                     << ", " << c.width << " x " << c.height);
        const GraphScale s =
            axes(c.potMin, c.potMax, c.capMin, c.capMax, c.unit, c.width, c.height);
        const QRect plot(48, 14, c.width, c.height);
        const QSize frame(c.width + 67, c.height + 38);
        const auto placed = placeOnFrame(s, plot, frame);
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_TRUE(QRect(QPoint(0, 0), frame).contains(placed[i].box))
                << placed[i].text.toStdString();
            EXPECT_TRUE(coversNone(placed[i].box, kCornerLabels)) << placed[i].text.toStdString();
            for (size_t j = i + 1; j < placed.size(); ++j)
                EXPECT_FALSE(placed[i].box.intersects(placed[j].box))
                    << placed[i].text.toStdString() << " / " << placed[j].text.toStdString();
        }
        // Without labels or titles in the way, the numbers shown lie on every
        // k-th grid line counted from 0, k one of 1, 2, 5, 10..., with none
        // of those left out between the first and the last.
        RecordingCanvas canvas;
        AxisDecoration bare = graphAxisDecoration(s, plot, s.PotScale, s.CapScale, QString());
        bare.potentialTitle.clear();
        bare.surface = frame;
        const auto numbers = placeAxisTexts(canvas, bare);
        for (const bool potential : {true, false}) {
            const auto& ticks = potential ? bare.potentialTicks : bare.capacitanceTicks;
            std::vector<double> shown;
            for (const AxisTick& t : ticks)
                for (const PlacedText& p : numbers)
                    if (p.text == t.text &&
                        (potential ? p.box.y() > plot.bottom() : p.box.right() < plot.left()))
                        shown.push_back(t.index);
            if (c.width >= 200 && c.height >= 100) {
                EXPECT_GE(shown.size(), 2u) << (potential ? "potential" : "capacitance");
            }
            if (shown.size() < 2)
                continue;
            const double k = std::fabs(shown[1] - shown[0]);
            EXPECT_TRUE((std::set<double>{1, 2, 5, 10, 20, 50, 100}.count(k))) << k;
            for (size_t i = 0; i < shown.size(); ++i) {
                EXPECT_EQ(std::fmod(shown[i], k), 0) << shown[i] << " not on every " << k;
                if (i > 0) {
                    EXPECT_EQ(std::fabs(shown[i] - shown[i - 1]), k);
                }
            }
        }
    }
}

TEST(AxisNumbers, ThinnedToRoundMultiplesWhenCrowded) {
    // -1000 .. 1000 mV on 160 pixels: lines every 100 mV, 8 pixels apart,
    // texts up to 42 pixels wide: every 10th line is left, at 0 mV and the
    // ends (no corner labels here).
    const GraphScale s = axes("-1000", "1000", "0", "100", 1, 160, 441);
    RecordingCanvas canvas;
    AxisDecoration d;
    d.plot = QRect(60, 10, 160, 441);
    d.surface = QSize(300, 520);
    d.potentialTicks = axisTicks(s.PotAxisMin, s.PotAxisMax, s.PotScale, 160, 1e-3, s.PotDecimals);
    const auto placed = placeAxisTexts(canvas, d);
    EXPECT_EQ(textsOf(placed), (std::vector<QString>{"-1000.0", "0.0", "1000.0"}));
}

TEST(AxisNumbers, PotentialTitleInARowOfItsOwnWhereThereIsRoom) {
    const GraphScale s = axes("-100", "1000", "0", "100", 1);
    const auto placed = placeOnFrame(s, kPlot, QSize(569, 500));
    ASSERT_GE(placed.size(), 2u);
    EXPECT_EQ(placed[1].text, QString("E / mV"));
    EXPECT_EQ(placed[1].box.y(), 455 + 3 + 12);
    const auto texts = textsOf(placed);
    EXPECT_NE(std::find(texts.begin(), texts.end(), QString("400.0")), texts.end());
}

TEST(AxisNumbers, DrawnThroughTheCanvas) {
    RecordingCanvas canvas;
    const std::vector<PlacedText> texts = {{QRect(3, 4, 24, 12), "50.0"},
                                           {QRect(9, 40, 6, 12), "0"}};
    drawPlacedTexts(canvas, texts, Qt::darkGray);
    const auto drawn = canvas.texts();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].box, texts[0].box);
    EXPECT_EQ(drawn[1].box, texts[1].box);
    EXPECT_EQ(drawn[1].color, QColor(Qt::darkGray));
}
