#include "core/nearest.h"
#include "graph/comparison_overlays.h"
#include "graph/curve_plot.h"
#include "graph/cycle_colours.h"
#include "graph/recording_canvas.h"
#include "graph/smoothing.h"
#include "printing/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

using Op = RecordingCanvas::Op;

// Font switches, each with the number of canvas calls made before it.
struct FontLog : ReportFonts {
    explicit FontLog(const RecordingCanvas& c) : canvas(c) {}
    void useFont(ReportFont font) override { switches.emplace_back(font, canvas.calls().size()); }
    const RecordingCanvas& canvas;
    std::vector<std::pair<ReportFont, size_t>> switches;
};

const QColor kCurve(0, 128, 0);
const QColor kFontColor(10, 20, 30);

// A4 at 600 dpi with a border of 100 pixels: W 4760, H 6814; margins of
// 2 cm give L = Rm = T = Bm = 372 and the frame's top G = 3407. The frame
// leaves room inside the margins for the axes' texts (6 pixels a character,
// 12 high): left of it "100.00" and a gap of 19 pixels (3 screen pixels),
// right of it half of "1000.0", below it the gap, the numbers and the title.
struct Report : ::testing::Test {
    PrinterMetrics metrics{4760, 6814, 4960, 7014, 600, 600};
    ReportPageSettings page;
    MeasurementState m;
    GraphScale scale;
    ReportSource source;
    RecordingCanvas canvas;
    FontLog fonts{canvas};
    std::vector<int> progress;
    bool textPhase = false;

    static constexpr int L = 372, G = 3407, Right = 4760 - 372, Bottom = 6814 - 372;
    static constexpr int kGap = 19;
    // The frame leaves room for the widest capacitance number ("100", three
    // 6-pixel characters) on the left and half the widest potential number
    // ("1000") on the right.
    static constexpr int FrameLeft = L + 18 + kGap, FrameRight = Right - 12,
                         FrameBottom = Bottom - kGap - 2 * 12;
    // The bands reach a pixel past the sheet's edges.
    static constexpr int SheetRight = 4760 + 100 + 1, SheetBottom = 6814 + 100 + 1;
    // Pixels per volt and per farad.
    static constexpr double kPotScale = (FrameRight - FrameLeft) / (1.0 - -0.1);
    static constexpr double kCapScale = (FrameBottom - G) / 1e-7;

    void SetUp() override {
        page.margins = PageMargins{2.0, 2.0, 2.0, 2.0};
        page.curveColor = kCurve;
        page.lineWidth = 5;
        page.fontPointSize = 12;
        page.fontColor = kFontColor;
        scale.capAxisMin = 0;
        scale.capAxisMax = 1e-7;
        scale.potAxisMin = -0.1;
        scale.potAxisMax = 1.0;
        scale.dampingFactor = 0.5;
        scale.dampingComplement = 0.5;
        scale.capUnitFactor = 1e-9;
        scale.capDecimals = 2;
        scale.potDecimals = 1;
        // Two cycles of four steps, the second stopped after two points.
        m.pointsPerCycle = 4;
        m.sweepPotentials = {-0.1, 0.45, 1.0, 0.45, -0.1};
        m.capacitanceTable = {{0, 0, 0, 0, 0},
                              {10e-9, 30e-9, 50e-9, 70e-9, 90e-9},
                              {90e-9, 10e-9, 99e-9, 99e-9, 99e-9}};
        m.cycleIndex = 2;
        m.pointIndex = 2;
        m.startTimeText = QStringLiteral("01.02.2024 10:11:12");
        source.measurement = &m;
        source.scale = &scale;
        source.documentFileName = QStringLiteral("/data/cells/run7.cyc");
        source.description = {QStringLiteral("Gold electrode"), QStringLiteral("0.1 M KCl")};
        source.potMin = "-100";
        source.potMax = "1000";
        source.sweep = "100";
        source.potStep = "1";
        source.cycles = "2";
        source.damping = "50";
        source.dampingUnit = "%";
        source.capMin = "0";
        source.capMax = "100";
        source.capUnit = "nF";
    }

    void draw() {
        ReportProgress p;
        p.curve = [this](int percent) { progress.push_back(percent); };
        p.textPhase = [this] { textPhase = true; };
        drawReport(canvas, fonts, metrics, page, source, p);
    }

    int x(double potential) const { return FrameLeft + nearest((potential + 0.1) * kPotScale); }
    int y(double capacitance) const { return G - nearest((capacitance - 1e-7) * kCapScale); }

    std::vector<RecordingCanvas::Line> linesIn(const QColor& color) const {
        std::vector<RecordingCanvas::Line> out;
        for (const auto& l : canvas.lines())
            if (l.color == color)
                out.push_back(l);
        return out;
    }
    std::vector<RecordingCanvas::Call> rectangles() const {
        std::vector<RecordingCanvas::Call> out;
        for (const auto& c : canvas.calls())
            if (c.op == Op::Rectangle)
                out.push_back(c);
        return out;
    }
    // The report's own text lines, written before the right margin's band;
    // the axes' numbers and titles come after it.
    std::vector<RecordingCanvas::Call> texts() const {
        std::vector<RecordingCanvas::Call> out;
        for (const auto& c : canvas.calls()) {
            if (c.op == Op::Text)
                out.push_back(c);
            if (c.op == Op::Rectangle && c.x1 == Right && c.y1 == 0)
                break;
        }
        return out;
    }
    std::vector<RecordingCanvas::Text> axisTexts() const {
        const auto all = canvas.texts();
        const size_t lines = texts().size();
        return std::vector<RecordingCanvas::Text>(all.begin() + static_cast<long>(lines),
                                                  all.end());
    }
};

} // namespace

TEST_F(Report, DrawsInOrderFrameGridCurveBandsTitleRuleText) {
    draw();
    // Name each drawing call by what it belongs to, and collapse repeats.
    std::vector<std::string> phases;
    QColor pen;
    int rectangleCount = 0;
    for (const auto& c : canvas.calls()) {
        std::string phase;
        if (c.op == Op::Pen)
            pen = c.color;
        if (c.op == Op::Rectangle)
            phase = ++rectangleCount == 1 ? "frame" : "band";
        else if (c.op == Op::LineTo && pen == kGridColor)
            phase = "grid";
        else if (c.op == Op::LineTo && pen == kCurve)
            phase = "curve";
        else if (c.op == Op::LineTo && pen == Qt::black)
            phase = "rule";
        else if (c.op == Op::Text)
            phase = c.text == kReportTitle ? "title" : rectangleCount == 6 ? "axes" : "text";
        if (!phase.empty() && (phases.empty() || phases.back() != phase))
            phases.push_back(phase);
    }
    EXPECT_EQ(phases, (std::vector<std::string>{"frame", "grid", "curve", "band", "title", "rule",
                                                "text", "band", "axes"}));

    const auto rects = rectangles();
    ASSERT_EQ(rects.size(), 6u);
    EXPECT_EQ(QRect(QPoint(rects[0].x1, rects[0].y1), QPoint(rects[0].x2, rects[0].y2)),
              QRect(QPoint(FrameLeft, G), QPoint(FrameRight, FrameBottom)));
    // Bands: top margin (ending at T - 1 + (Bm - T) div 2), below the
    // frame, left and right of it, and the right margin last.
    const int expected[5][4] = {{0, 0, SheetRight, 371},
                                {0, FrameBottom, SheetRight, SheetBottom},
                                {0, 0, FrameLeft, SheetBottom},
                                {FrameRight, 0, SheetRight, SheetBottom},
                                {Right, 0, SheetRight, SheetBottom}};
    for (int i = 0; i < 5; ++i) {
        const auto& r = rects[static_cast<size_t>(i + 1)];
        EXPECT_EQ((std::vector<int>{r.x1, r.y1, r.x2, r.y2}),
                  (std::vector<int>(expected[i], expected[i] + 4)));
    }
    // The body font measures the axes' numbers first; the title font for
    // the title only, the body font for the lines after it.
    ASSERT_EQ(fonts.switches.size(), 3u);
    EXPECT_EQ(fonts.switches[0], std::make_pair(ReportFont::Body, size_t{0}));
    EXPECT_EQ(fonts.switches[1].first, ReportFont::Title);
    EXPECT_EQ(fonts.switches[2].first, ReportFont::Body);
    EXPECT_TRUE(textPhase);
}

TEST_F(Report, CurveIsOneSmoothedPolylineAcrossCycles) {
    draw();
    const auto curve = linesIn(kCurve);
    // Seven recorded points: row 1 in full, two points of row 2, and the
    // line to the first point from where the pen starts.
    ASSERT_EQ(curve.size(), 7u);
    const double raw[] = {10e-9, 30e-9, 50e-9, 70e-9, 90e-9, 90e-9, 10e-9};
    const double potentials[] = {-0.1, 0.45, 1.0, 0.45, -0.1, -0.1, 0.45};
    double smoothed = raw[0];
    EXPECT_EQ(curve[0].x1, x(-0.1));
    EXPECT_EQ(curve[0].y1, y(10e-9));
    for (size_t i = 0; i < curve.size(); ++i) {
        smoothed = smoothed * 0.5 + raw[i] * 0.5;
        EXPECT_EQ(curve[i].x2, x(potentials[i])) << i;
        EXPECT_EQ(curve[i].y2, y(smoothed)) << i;
        if (i > 0) { // unbroken: each line starts where the last ended
            EXPECT_EQ(curve[i].x1, curve[i - 1].x2);
            EXPECT_EQ(curve[i].y1, curve[i - 1].y2);
        }
    }
    EXPECT_DOUBLE_EQ(scale.smoothedValue, smoothed);
    EXPECT_EQ(progress, (std::vector<int>{50, 100}));
}

TEST_F(Report, ColourForEachCycleWithItsLegendInTheFrame) {
    source.colourPerCycle = true;
    source.palette = CyclePalette::ColourBlindSafe;
    draw();
    const QColor first = cycleColour(CyclePalette::ColourBlindSafe, 1, 2);
    const QColor second = cycleColour(CyclePalette::ColourBlindSafe, 2, 2);
    // The five lines into row 1's points in its colour, the two into row
    // 2's in the next; the legend adds one sample line of each.
    EXPECT_EQ(linesIn(first).size(), 5u + 1u);
    EXPECT_EQ(linesIn(second).size(), 2u + 1u);
    EXPECT_TRUE(linesIn(kCurve).empty());
    std::vector<QString> legend;
    for (const auto& t : canvas.texts())
        if (t.text.startsWith("Cycle")) {
            legend.push_back(t.text);
            EXPECT_TRUE(
                QRect(QPoint(FrameLeft, G), QPoint(FrameRight, FrameBottom)).contains(t.box))
                << t.text.toStdString();
        }
    EXPECT_EQ(legend, (std::vector<QString>{"Cycle 1", "Cycle 2"}));
}

TEST_F(Report, ComparisonsDashedUnderTheCurveNamedInTheLegendAndListed) {
    MeasurementState other = m;
    other.cycleIndex = 1;
    other.pointIndex = 5;
    ComparisonSet set;
    set.add("yesterday.cyc", other);
    source.comparisons = set.curves();
    source.dampingUnitIndex = static_cast<int>(DampingUnit::Percent);
    draw();
    const QColor colour = set.curves()->front().colour;
    const auto dashes = linesIn(colour);
    // Dashes: pieces with gaps between them, all before the curve, which
    // stays as it is drawn alone.
    ASSERT_GT(dashes.size(), 10u);
    int gaps = 0;
    for (size_t i = 1; i < dashes.size(); ++i)
        gaps += dashes[i].x1 != dashes[i - 1].x2 || dashes[i].y1 != dashes[i - 1].y2;
    EXPECT_GT(gaps, 5);
    EXPECT_EQ(dashes.front().x1, x(-0.1));
    EXPECT_EQ(dashes.front().y1, y(10e-9));
    EXPECT_EQ(linesIn(kCurve).size(), 7u);
    const auto all = canvas.lines();
    const auto colourAt = [&](const QColor& c) {
        return std::find_if(all.begin(), all.end(), [&](const auto& l) { return l.color == c; });
    };
    EXPECT_LT(colourAt(colour), colourAt(kCurve));
    bool named = false;
    for (const auto& t : canvas.texts())
        if (t.text == "yesterday.cyc") {
            named = true;
            EXPECT_TRUE(
                QRect(QPoint(FrameLeft, G), QPoint(FrameRight, FrameBottom)).contains(t.box));
        }
    EXPECT_TRUE(named);
    EXPECT_EQ(reportTextLines(source).last(), "Compared with:  yesterday.cyc");
}

TEST_F(Report, NoRecordedPointsNoCurve) {
    struct Case {
        int cycleIndex, pointIndex;
        bool emptyTable;
    };
    for (const Case c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 0, false}}) {
        canvas.clear();
        m.cycleIndex = c.cycleIndex;
        m.pointIndex = c.pointIndex;
        if (c.emptyTable)
            m.capacitanceTable.clear();
        scale.smoothedValue = 42;
        draw();
        EXPECT_TRUE(linesIn(kCurve).empty());
        EXPECT_EQ(scale.smoothedValue, 42);
        EXPECT_FALSE(linesIn(kGridColor).empty());
        EXPECT_EQ(texts().size(), 13u); // the title and twelve text lines
    }
}

// The facts given stand under the parameters, each with its unit, before
// the axes; without any the lines are as they always were.
TEST(ReportTextLines, ShowTheFactsGivenUnderTheParameters) {
    ReportSource source;
    source.damping = "0";
    source.dampingUnit = "%";
    const QStringList without = reportTextLines(source);
    source.facts.sample = "n-Si";
    source.facts.electrodeAreaCm2 = "0.785";
    source.facts.temperatureC = "25";
    source.facts.relativePermittivity = "11.7";
    QStringList with = reportTextLines(source);
    const qsizetype at = with.indexOf("Signal damping:  0 %") + 1;
    EXPECT_EQ(with.mid(at, 5),
              (QStringList{"", "Sample:  n-Si", "Electrode area:  0.785 cm²", "Temperature:  25 °C",
                           "Relative permittivity:  11.7"}));
    with.remove(at, 5);
    EXPECT_EQ(with, without);
}

TEST_F(Report, TextLinesWithLabelsAndSpacing) {
    draw();
    const auto t = texts();
    const QStringList expected = {
        "Morvane",
        "File: run7.cyc",
        "Date & Time: 01.02.2024 10:11:12",
        "Gold electrode",
        "0.1 M KCl",
        "Potential min:  -100 mV",
        "Potential max:  1000 mV",
        "Sweep speed:  100 mV/s",
        "Potential step:  1 mV",
        "Number of cycles:  2",
        "Signal damping:  50 %",
        "Capacitance axis:  0 .. 100 nF",
        "Potential axis:  -100 .. 1000 mV",
        "Recorded: 2 of 2 cycles, stopped in cycle 2 at point 2",
    };
    ASSERT_EQ(t.size(), static_cast<size_t>(expected.size()));
    // Heights are the canvas' own, 12 pixels for either font; the pitch is
    // 1.1 times that. The rule's ink (31 pixels, the curve's width) starts 5
    // pixels under the title, and the first line starts under the rule.
    const int T = 372, p = 13;
    const int ruleY = T + 12 + 5 + 15;
    const int first = ruleY + 16 + 1;
    const int rows[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 12, 13, 14}; // blank rows between
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].text, expected[static_cast<qsizetype>(i)]);
        EXPECT_EQ(t[i].x1, L);
        EXPECT_EQ(t[i].y1, i == 0 ? T : first + rows[i - 1] * p) << i;
    }
    // The rule between the margins, its square ends included.
    const auto rule = linesIn(Qt::black);
    ASSERT_EQ(rule.size(), 1u);
    EXPECT_EQ(rule[0].x1, L + 16);
    EXPECT_EQ(rule[0].x2, Right - 16);
    EXPECT_EQ(rule[0].y1, ruleY);
}

TEST_F(Report, PenWidthsAreScreenPixelsScaledToThePrinter) {
    // Widths in screen pixels (96 per inch): frame and grid half the line
    // width (at least 1), the curve the line width, the rule the last of
    // them; each the nearest whole printer pixel, a half to the even one.
    struct Case {
        int dpi, lineWidth, thin, curve;
        bool data;
    };
    const Case cases[] = {
        {96, 1, 1, 1, true},     {96, 5, 2, 5, true},     {96, 5, 2, 5, false},
        {300, 1, 3, 3, true},    {300, 5, 6, 16, true},   {600, 1, 6, 6, true},
        {600, 5, 12, 31, true},  {600, 5, 12, 31, false}, {1200, 1, 12, 12, true},
        {1200, 5, 25, 62, true},
    };
    for (const Case& c : cases) {
        canvas.clear();
        metrics.dpiX = metrics.dpiY = c.dpi;
        page.lineWidth = c.lineWidth;
        m.cycleIndex = c.data ? 2 : 0;
        draw();
        std::map<std::string, std::set<int>> widths;
        int blackPens = 0;
        for (const auto& call : canvas.calls()) {
            if (call.op != Op::Pen)
                continue;
            if (call.color == kGridColor)
                widths["grid"].insert(call.width);
            else if (call.color == kCurve)
                widths["curve"].insert(call.width);
            else if (call.color == QColor(Qt::black))
                widths[blackPens++ == 0 ? "frame" : "rule"].insert(call.width);
        }
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, width " << c.lineWidth);
        EXPECT_EQ(widths["frame"], std::set<int>{c.thin});
        EXPECT_EQ(widths["grid"], std::set<int>{c.thin});
        EXPECT_EQ(widths["rule"], std::set<int>{c.data ? c.curve : c.thin});
        EXPECT_EQ(widths["curve"], c.data ? std::set<int>{c.curve} : std::set<int>{});
    }
}

TEST_F(Report, AxisNumbersBesideAndBelowTheFrame) {
    draw();
    // Numbers at every grid line, both ends included, 19 pixels (3 screen
    // pixels at 600 dpi) off the frame; text boxes 6 pixels a character
    // and 12 high.
    const int gap = kGap;
    // Each axis writes its numbers with the decimals its grid needs: none
    // for lines every 10 nF and every 100 mV.
    std::map<QString, QRect> at, left, below;
    for (const auto& t : axisTexts()) {
        at[t.text] = t.box;
        (t.box.right() < FrameLeft ? left : below)[t.text] = t.box;
    }
    for (int i = 0; i <= 10; ++i) {
        const QString text = QString::number(i * 10);
        ASSERT_TRUE(left.count(text)) << text.toStdString();
        const QRect box = left[text];
        EXPECT_EQ(box.right() + 1, FrameLeft - gap) << text.toStdString();
        EXPECT_EQ(box.y(), FrameBottom - nearest(i * 1e-8 * kCapScale) - 6) << text.toStdString();
    }
    for (int j = -1; j <= 10; ++j) {
        const QString text = QString::number(j * 100);
        ASSERT_TRUE(below.count(text)) << text.toStdString();
        const QRect box = below[text];
        EXPECT_EQ(box.x() + box.width() / 2, x(j * 0.1)) << text.toStdString(); // centred
        EXPECT_EQ(box.y(), FrameBottom + gap) << text.toStdString();
    }
    // Titles: the capacitance above the frame's left end, the potential
    // centred below the numbers; always "C", the report's curve being the
    // measured capacitance.
    ASSERT_TRUE(at.count("C / nF"));
    EXPECT_EQ(at["C / nF"].topLeft(), QPoint(FrameLeft, G - gap - 12));
    ASSERT_TRUE(at.count("E / mV"));
    EXPECT_EQ(at["E / mV"].y(), FrameBottom + gap + 12);
    EXPECT_EQ(at["E / mV"].x(), FrameLeft + (FrameRight - FrameLeft - 36) / 2);
    EXPECT_EQ(axisTexts().size(), 11u + 12u + 2u);
    // All of them within the margins: the end numbers and the titles too.
    const QRect margins(QPoint(L, 372), QPoint(Right - 1, Bottom - 1));
    for (const auto& t : axisTexts()) {
        EXPECT_EQ(t.color, kFontColor);
        EXPECT_TRUE(margins.contains(t.box)) << t.text.toStdString();
    }
}

TEST_F(Report, GridLinesOfBothAxes) {
    draw();
    std::vector<int> rows, columns, solid;
    for (const auto& l : linesIn(kGridColor)) {
        if (l.y1 == l.y2) {
            EXPECT_EQ(l.x1, FrameLeft);
            EXPECT_EQ(l.x2, 4760 + FrameLeft); // the band right of the frame trims it
            rows.push_back(l.y1);
        } else {
            EXPECT_EQ(l.y1, G);
            EXPECT_EQ(l.y2, FrameBottom);
            columns.push_back(l.x1);
        }
        if (l.style == PenStyle::Solid)
            solid.push_back(l.y1 == l.y2 ? l.y1 : l.x1);
    }
    // 0 .. 100 nF: every 10 nF, the top edge not drawn; 0 nF solid.
    std::vector<int> expectedRows;
    for (int i = 0; i < 10; ++i)
        expectedRows.push_back(FrameBottom - nearest((i * 1e-8 - 0) * kCapScale));
    EXPECT_EQ(rows, expectedRows);
    // -100 .. 1000 mV: every 100 mV; the line at the left edge is not drawn.
    std::vector<int> expectedColumns;
    for (int j = 0; j <= 10; ++j)
        expectedColumns.push_back(x(j * 0.1));
    EXPECT_EQ(columns, expectedColumns);
    EXPECT_EQ(solid, (std::vector<int>{FrameBottom, x(0)}));
}

TEST_F(Report, GridOffOrAxisWithoutSpan) {
    page.grid = false;
    draw();
    EXPECT_TRUE(linesIn(kGridColor).empty());
    EXPECT_EQ(linesIn(kCurve).size(), 7u);

    // An empty vertical axis: no horizontal lines, nothing loops, the curve
    // is still drawn within the pixel bound.
    canvas.clear();
    page.grid = true;
    scale.capAxisMin = scale.capAxisMax = 0;
    draw();
    for (const auto& l : linesIn(kGridColor))
        EXPECT_NE(l.y1, l.y2);
    for (const auto& l : linesIn(kCurve))
        EXPECT_LE(std::abs(l.y2), G + kPixelLimit);
    EXPECT_EQ(texts().size(), 14u);
}

// Results go under the axis title, wrapped to the text's width: the frame
// gives up their lines and one more, and a table too long for the page is
// cut where the graph would keep less than a quarter of the lower half.
TEST_F(Report, ResultsUnderTheGraphTakeRoomFromTheFrame) {
    source.results = {{"Cycle 2: inputs", {"Temperature 25 °C (assumed)", "Area not given"}},
                      {"Forward branch", {}}};
    for (int i = 0; i < 40; ++i) // 20 characters each: a few to a line
        source.results[1].items << QStringLiteral("Peak %1 E_peak 1 mV").arg(i, 2);
    const QStringList lines = reportResultLines(source.results, Right - L,
                                                [](const QString& t) { return 6 * int(t.size()); });
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "Cycle 2: inputs:  Temperature 25 °C (assumed);  Area not given");
    EXPECT_TRUE(lines[1].startsWith("Forward branch:  Peak  0 E_peak 1 mV;  Peak  1"));
    EXPECT_EQ(lines.join(' ').count("E_peak"), 40);
    for (const QString& line : lines)
        EXPECT_LE(6 * line.size(), Right - L) << line.toStdString();

    draw();
    const int pitch = 13;
    const int frameBottom = FrameBottom - int(lines.size() + 1) * pitch;
    const auto all = canvas.texts();
    ASSERT_GE(all.size(), size_t(lines.size()));
    const std::vector<RecordingCanvas::Text> written(all.end() - lines.size(), all.end());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(written[size_t(i)].text, lines[i]);
        EXPECT_EQ(written[size_t(i)].box.topLeft(),
                  QPoint(L, frameBottom + kGap + 2 * 12 + pitch * int(i + 1)));
    }
    const auto title =
        std::find_if(all.begin(), all.end(), [](const auto& t) { return t.text == "E / mV"; });
    ASSERT_NE(title, all.end());
    EXPECT_EQ(title->box.y(), frameBottom + kGap + 12);

    // Far more than fits: what is written stays above the bottom margin and
    // the frame keeps a quarter of the lower half.
    for (int i = 0; i < 2000; ++i)
        source.results[1].items << QStringLiteral("Item %1").arg(i);
    RecordingCanvas full;
    FontLog fullFonts{full};
    drawReport(full, fullFonts, metrics, page, source);
    const auto frame = std::find_if(full.calls().begin(), full.calls().end(),
                                    [](const auto& c) { return c.op == Op::Rectangle; });
    ASSERT_NE(frame, full.calls().end());
    EXPECT_GE(frame->y2 - G, (Bottom - G) / 4);
    const QRect sheet(QPoint(L, 372), QPoint(Right - 1, Bottom - 1));
    for (const auto& t : full.texts())
        EXPECT_TRUE(sheet.contains(t.box)) << t.text.toStdString();
    EXPECT_TRUE(full.texts().back().text.contains("Item"));
}
