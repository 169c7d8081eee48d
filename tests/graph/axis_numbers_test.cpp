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
                                          QRect(18, 463, 60, 14), QRect(490, 463, 60, 14),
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
        graphAxisDecoration(s, plot, s.potScale, s.capScale, capacitanceAxisTitle(false, "nF"));
    d.surface = frame;
    d.keepClear = kCornerLabels;
    d.gapY = 8; // the potential axis' captions' row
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
         {"-100", "0", "100"},
         {0, 46, 91},
         12},
        {"0 .. 100 nF, the top edge included",
         axes("-100", "1000", "0", "100", 1),
         false,
         {"0", "10", "20"},
         {0, 44, 88},
         11},
        {"0 .. 10 pF in half picofarads",
         axes("-100", "1000", "0", "10", 0),
         false,
         {"0.0", "0.5", "1.0"},
         {0, 22, 44},
         21},
        {"40 .. 41 nF",
         axes("-100", "1000", "40", "41", 1),
         false,
         {"40.0", "40.1", "40.2"},
         {0, 44, 88},
         11},
        {"reversed: 1000 .. -100 mV",
         axes("1000", "-100", "0", "100", 1),
         true,
         {"1000", "900", "800"},
         {0, 46, 91},
         12},
        {"-500 .. 500 mV",
         axes("-500", "500", "0", "100", 1),
         true,
         {"-500", "-400", "-300"},
         {0, 50, 100},
         11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GraphScale& s = c.scale;
        const auto ticks =
            c.potential ? axisTicks(s.potAxisMin, s.potAxisMax, s.potScale, 502, 1e-3)
                        : axisTicks(s.capAxisMin, s.capAxisMax, s.capScale, 441, s.capUnitFactor);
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
    ASSERT_EQ(s.capDecimals, 5);
    const auto ticks = axisTicks(s.capAxisMin, s.capAxisMax, s.capScale, 441, s.capUnitFactor);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks[1].text, QString("1000.000005"));
    const auto texts = textsOf(ticks);
    EXPECT_EQ(std::set<QString>(texts.begin(), texts.end()).size(), texts.size());
    // An axis never scaled has no numbers.
    EXPECT_TRUE(axisTicks(0, 0, 0, 441, 1e-9).empty());
    EXPECT_TRUE(axisTicks(0, 1e-7, 441e7, 441, 0).empty());
}

TEST(AxisNumbers, OneCountOfDecimalsPerAxisEndsIncluded) {
    // Limits as typed, the unit (1e-3 for potentials in mV), and what the
    // axis writes: its decimals, its first two numbers and its two ends.
    struct Case {
        double min, max, unit;
        int decimals;
        const char* first;
        const char* second;
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {-0.5, 0.5, 1e-3, 0, "-500", "-400", "-500", "500"},     // not "-400.0", "0.0"
        {-0.1, 1.0, 1e-3, 0, "-100", "0", "-100", "1000"},       // the default sweep
        {0, 100e-9, 1e-9, 0, "0", "10", "0", "100"},             // not "90.00"
        {12e-9, 18e-9, 1e-9, 1, "12.0", "12.5", "12.0", "18.0"}, // a fitted axis
        {0, 10e-12, 1e-12, 1, "0.0", "0.5", "0.0", "10.0"},
        {40e-9, 41e-9, 1e-9, 1, "40.0", "40.1", "40.0", "41.0"},
        // Limits between the lines take the decimals they need ...
        {13.15e-9, 16.95e-9, 1e-9, 2, "13.20", "13.40", "13.15", "16.95"},
        // ... but no more than three beyond the step's.
        {13.1186123e-9, 16.9586123e-9, 1e-9, 4, "13.2000", "13.4000", "13.1186", "16.9586"},
        {1.0, 1.001, 1e-3, 2, "1000.00", "1000.05", "1000.00", "1001.00"},
        {-5e-12, 5e-12, 1e-12, 1, "-5.0", "-4.5", "-5.0", "5.0"},
        {0.05, -0.05, 1e-3, 0, "50", "40", "50", "-50"}, // reversed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max);
        EXPECT_EQ(axisDecimals(c.min, c.max, c.unit), c.decimals);
        const auto ticks = axisTicks(c.min, c.max, 500 / (c.max - c.min), 500, c.unit);
        ASSERT_GE(ticks.size(), 2u);
        EXPECT_EQ(ticks[0].text, QString(c.first));
        EXPECT_EQ(ticks[1].text, QString(c.second));
        for (const AxisTick& t : ticks)
            EXPECT_EQ(t.text.size() - t.text.indexOf(u'.') - 1,
                      c.decimals == 0 ? t.text.size() : c.decimals)
                << t.text.toStdString();
        EXPECT_EQ(axisNumberText(c.min, c.min, c.max, c.unit), QString(c.lower));
        EXPECT_EQ(axisNumberText(c.max, c.min, c.max, c.unit), QString(c.upper));
    }
}

TEST(AxisNumbers, CornerCaptionsReadAsTheNumbers) {
    AxisControls controls;
    controls.potMin = "-500.0";
    controls.potMax = "500";
    controls.currMin = "11";
    controls.currMax = "12.5";
    controls.unitIndex = 1;
    controls.width = 502;
    controls.height = 441;
    GraphScale s;
    const AxisLabels labels = axisEndLabels(s, scaleAxes(controls, s));
    EXPECT_EQ(labels.potMin, "-500");
    EXPECT_EQ(labels.potMax, "500");
    EXPECT_EQ(labels.capMin, QString("11.0")); // the grid steps by 0.1 nF
    EXPECT_EQ(labels.capMax, QString("12.5"));
    // Axes without a grid keep what was typed.
    const AxisLabels typed{"a", "b", QString("c"), std::nullopt};
    const AxisLabels kept = axisEndLabels(GraphScale{}, typed);
    EXPECT_EQ(kept.potMin, "a");
    EXPECT_EQ(kept.capMax, QString("c"));
    EXPECT_FALSE(kept.capMin.has_value());
}

TEST(AxisNumbers, ScreenFrameKeepsTheCornerLabelsAndTheTitlesClear) {
    const auto placed = placeOnFrame(axes("-100", "1000", "0", "100", 1));
    // "-100", "1000" and "900" give way to the end labels, "400" and "500"
    // to the title in their row, "0" and "100" to the labels at the
    // vertical axis' ends.
    EXPECT_EQ(textsOf(placed),
              (std::vector<QString>{"C / nF", "E / mV", "0", "100", "200", "300", "600", "700",
                                    "800", "10", "20", "30", "40", "50", "60", "70", "80", "90"}));
    // The vertical title above the plot's left end, the potential one
    // centred in the numbers' row (no room for a row of its own).
    EXPECT_EQ(placed[0].box, QRect(48, 0, 36, 12));
    EXPECT_EQ(placed[1].box, QRect(48 + (502 - 36) / 2, 455 + 8, 36, 12));
    // 100 mV: centred on its line, in the end labels' row below the plot;
    // 50 nF (220.5 pixels up, to the even 220): right-aligned two pixels
    // left of the plot, centred on its line.
    EXPECT_EQ(placed[3].box, QRect(48 + 91 - 9, 463, 18, 12));
    EXPECT_EQ(placed[13].box, QRect(48 - 2 - 12, 455 - 220 - 6, 12, 12));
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
        AxisDecoration bare = graphAxisDecoration(s, plot, s.potScale, s.capScale, QString());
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
    // -1000 .. 1000 mV: lines every 200 mV, texts up to 30 pixels wide and 6
    // apart. On 160 pixels (16 between lines) every 2nd line is left, on 100
    // pixels (10 between) every 5th: 0 mV and the ends (no corner labels
    // here).
    struct Case {
        int width;
        std::vector<QString> texts;
    };
    for (const Case& c :
         {Case{160, {"-800", "-400", "0", "400", "800"}}, Case{100, {"-1000", "0", "1000"}}}) {
        const GraphScale s = axes("-1000", "1000", "0", "100", 1, c.width, 441);
        RecordingCanvas canvas;
        AxisDecoration d;
        d.plot = QRect(60, 10, c.width, 441);
        d.surface = QSize(300, 520);
        d.potentialTicks = axisTicks(s.potAxisMin, s.potAxisMax, s.potScale, c.width, 1e-3);
        EXPECT_EQ(textsOf(placeAxisTexts(canvas, d)), c.texts) << c.width;
    }
}

TEST(AxisNumbers, PotentialTitleInARowOfItsOwnWhereThereIsRoom) {
    const GraphScale s = axes("-100", "1000", "0", "100", 1);
    const auto placed = placeOnFrame(s, kPlot, QSize(569, 500));
    ASSERT_GE(placed.size(), 2u);
    EXPECT_EQ(placed[1].text, QString("E / mV"));
    EXPECT_EQ(placed[1].box.y(), 455 + 8 + 12);
    const auto texts = textsOf(placed);
    EXPECT_NE(std::find(texts.begin(), texts.end(), QString("400")), texts.end());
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

// A text already written above the plot's left end (a long description on
// a page) moves the capacitance title to the right end, then into the
// plot's top left corner; the axis keeps its unit in every case.
TEST(AxisNumbers, CapacitanceTitleFindsRoomWhereATextIsInTheWay) {
    const GraphScale s = axes("-100", "1000", "0", "100", 1);
    const QRect plot(60, 40, 400, 300);
    struct Case {
        std::vector<QRect> keepClear;
        QPoint at;
    };
    const QRect leftEnd(0, 20, 120, 20);
    const QRect rightEnd(400, 20, 100, 20);
    for (const Case& c : {Case{{}, QPoint(60, 26)}, Case{{leftEnd}, QPoint(424, 26)},
                          Case{{leftEnd, rightEnd}, QPoint(63, 43)}}) {
        RecordingCanvas canvas;
        AxisDecoration d =
            graphAxisDecoration(s, plot, s.potScale, s.capScale, capacitanceAxisTitle(false, "nF"));
        d.surface = QSize(520, 400);
        d.keepClear = c.keepClear;
        const auto placed = placeAxisTexts(canvas, d);
        const auto title = std::find_if(placed.begin(), placed.end(),
                                        [](const PlacedText& t) { return t.text == "C / nF"; });
        ASSERT_NE(title, placed.end()) << c.keepClear.size();
        EXPECT_EQ(title->box.topLeft(), c.at) << c.keepClear.size();
    }
}
