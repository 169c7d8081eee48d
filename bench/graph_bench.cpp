// Full redraws of the main graph into a 502 x 441 plot area, with and
// without the axis numbers around it, one live point, and the graph written
// as PNG and SVG pictures. "Naive" draws the same graph through a QPainter,
// one line per point, which is what a straight port of the drawing code
// does. The redraw is also set against its floor, the mapping loop alone
// (every point walked, smoothed and made a pixel, nothing drawn), side by
// side in one run with the thread's CPU time beside the wall time.
#include "graph/axis_fit.h"
#include "graph/axis_numbers.h"
#include "graph/comparison_overlays.h"
#include "graph/curve_cursor.h"
#include "graph/curve_index.h"
#include "graph/curve_plot.h"
#include "graph/cycle_colours.h"
#include "graph/graph_export.h"
#include "graph/graph_view.h"
#include "graph/painter_canvas.h"
#include "graph/raster_canvas.h"
#include "graph/smoothing.h"
#include "measurement/sweep_program.h"

#include "bench_support.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <ctime>
#include <random>
#include <time.h>

namespace {

constexpr int kWidth = 502;
constexpr int kHeight = 441;

struct Scene {
    MeasurementState m;
    GraphScale scale;
    PlotOptions options;
};

// A large measurement on the default axes (0 .. 100 nF).
Scene makeScene(int cycles, int pointsPerCycle) {
    Scene s;
    s.m = noisyMeasurement(cycles, pointsPerCycle);
    s.m.pointPeriod = 0.01;
    s.scale.potAxisMin = -0.1;
    s.scale.potAxisMax = 1.0;
    s.scale.potScale = kWidth / 1.1;
    s.scale.capAxisMin = 0;
    s.scale.capAxisMax = 100e-9;
    s.scale.capScale = kHeight / 100e-9;
    s.options.dampingText = "0";
    return s;
}

long long pointCount(const Scene& s) {
    return static_cast<long long>(s.m.cycleIndex) * (s.m.pointsPerCycle + 1);
}

void fullRedraw(benchmark::State& state, int cycles, int pointsPerCycle) {
    Scene s = makeScene(cycles, pointsPerCycle);
    RasterCanvas canvas;
    canvas.resize(kWidth, kHeight);
    for (auto _ : state) {
        drawGraph(canvas, s.scale, s.m, s.options, kWidth, kHeight);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    state.counters["points"] = static_cast<double>(pointCount(s));
}

// The redraw as the screen makes it: the plot area, then the frame around it
// with the axes' numbers and titles placed and drawn in its font.
void fullRedrawWithAxisNumbers(benchmark::State& state, int cycles, int pointsPerCycle) {
    Scene s = makeScene(cycles, pointsPerCycle);
    s.scale.capUnitFactor = 1e-9;
    s.scale.capDecimals = 2;
    s.scale.potDecimals = 1;
    RasterCanvas canvas;
    canvas.resize(kWidth, kHeight);
    RasterCanvas frame;
    frame.resize(569, 479);
    const QRect plot(48, 14, kWidth, kHeight);
    size_t texts = 0;
    for (auto _ : state) {
        drawGraph(canvas, s.scale, s.m, s.options, kWidth, kHeight);
        benchmark::DoNotOptimize(canvas.image().constBits());
        AxisDecoration d = graphAxisDecoration(s.scale, plot, s.scale.potScale, s.scale.capScale,
                                               capacitanceAxisTitle(false, "nF"));
        d.surface = QSize(569, 479);
        const auto placed = placeAxisTexts(frame, d);
        frame.setPen(Qt::black, 1, PenStyle::Solid);
        frame.setBrush(QColor(239, 239, 239));
        frame.rectangle(0, 0, 569, 479);
        drawPlacedTexts(frame, placed, Qt::black);
        benchmark::DoNotOptimize(frame.image().constBits());
        texts = placed.size();
    }
    state.counters["points"] = static_cast<double>(pointCount(s));
    state.counters["axis_texts"] = static_cast<double>(texts);
}

// The graph written as a picture of twice the screen's frame (1138 x 958).
void exportPicture(benchmark::State& state, bool svg) {
    Scene s = makeScene(100, 10000);
    GraphPicture picture;
    picture.measurement = &s.m;
    picture.scale = s.scale;
    picture.scale.capUnitFactor = 1e-9;
    picture.scale.capDecimals = 2;
    picture.scale.potDecimals = 1;
    picture.options = s.options;
    picture.unitName = "nF";
    picture.caption = "Gold electrode in 0.1 M KCl";
    picture.font = QApplication::font();
    picture.screenSize = QSize(569, 479);
    const QSize size = defaultPictureSize(picture.screenSize);
    QTemporaryDir dir;
    const QString file = dir.filePath(svg ? "graph.svg" : "graph.png");
    for (auto _ : state) {
        const ExportResult r =
            svg ? exportGraphSvg(file, picture, size) : exportGraphPng(file, picture, size);
        if (!r.ok)
            state.SkipWithError("export failed");
    }
    state.counters["points"] = static_cast<double>(pointCount(s));
    state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
}

// The floor of a full redraw: the points of the chosen curves walked,
// smoothed and mapped to their pixels as drawCurves does, the pixels folded
// into a sum so that nothing is left out, and nothing drawn.
long long mapCurvePoints(const Scene& s) {
    const CurveRule rule = curveRule(s.m, s.options.curves);
    const PixelMap map(s.scale, kHeight);
    const double factor =
        smoothingFactor(s.options.dampingText, s.options.dampingUnit, s.m.pointPeriod);
    const double complement = 1 - factor;
    long long sum = 0;
    double smoothed = 0;
    bool first = true;
    for (int c = rule.firstCycle; c <= rule.lastCycle; ++c) {
        const std::vector<double>& row = s.m.capacitanceTable[size_t(c)];
        const auto [begin, end] = rule.columns(s.m, c);
        for (int k = begin; k < end; ++k) {
            const double v = rule.value(row, k);
            smoothed = first ? v : smoothStep(smoothed, v, factor, complement);
            first = false;
            sum += map.column(s.m.sweepPotentials[size_t(k)]) ^ map.row(smoothed);
        }
    }
    return sum;
}

void BM_MappingFloor_1M(benchmark::State& state) {
    Scene s = makeScene(100, 10000);
    for (auto _ : state)
        benchmark::DoNotOptimize(mapCurvePoints(s));
    state.counters["points"] = static_cast<double>(pointCount(s));
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The floor, the redraw point by point and the redraw through the block
// index (built once before, as a redraw that changes nothing but the view
// finds it), one after the other in each iteration, so that a busy machine
// weighs on all three alike. Counters: milliseconds of the thread's CPU
// time and of wall time for each, and the ratios to the floor.
void redrawAgainstFloor(benchmark::State& state, int cycles, int pointsPerCycle) {
    Scene s = makeScene(cycles, pointsPerCycle);
    RasterCanvas canvas;
    canvas.resize(kWidth, kHeight);
    CurveIndex index;
    double buildCpu = threadSeconds();
    {
        GraphScale scale = s.scale;
        drawGraph(canvas, scale, s.m, s.options, kWidth, kHeight, index);
    }
    buildCpu = threadSeconds() - buildCpu;
    double cpu[3] = {0, 0, 0};
    double wall[3] = {0, 0, 0};
    for (auto _ : state) {
        for (int what = 0; what < 3; ++what) {
            const double c0 = threadSeconds();
            const double w0 = wallSeconds();
            if (what == 0) {
                benchmark::DoNotOptimize(mapCurvePoints(s));
            } else {
                GraphScale scale = s.scale;
                if (what == 1)
                    drawGraph(canvas, scale, s.m, s.options, kWidth, kHeight);
                else
                    drawGraph(canvas, scale, s.m, s.options, kWidth, kHeight, index);
                benchmark::DoNotOptimize(canvas.image().constBits());
            }
            cpu[what] += threadSeconds() - c0;
            wall[what] += wallSeconds() - w0;
        }
    }
    const double n = static_cast<double>(state.iterations());
    const char* names[3] = {"floor", "redraw", "indexed"};
    for (int what = 0; what < 3; ++what) {
        state.counters[std::string(names[what]) + "_cpu_ms"] = 1e3 * cpu[what] / n;
        state.counters[std::string(names[what]) + "_wall_ms"] = 1e3 * wall[what] / n;
    }
    state.counters["redraw_to_floor_cpu"] = cpu[1] / cpu[0];
    state.counters["indexed_to_floor_cpu"] = cpu[2] / cpu[0];
    state.counters["redraw_to_floor_wall"] = wall[1] / wall[0];
    state.counters["indexed_to_floor_wall"] = wall[2] / wall[0];
    state.counters["index_build_cpu_ms"] = 1e3 * buildCpu;
    state.counters["index_blocks"] = static_cast<double>(index.blockCount());
    state.counters["points"] = static_cast<double>(pointCount(s));
}

void BM_RedrawAgainstFloor_1M(benchmark::State& state) {
    redrawAgainstFloor(state, 100, 10000);
}
// 10,000,000 points: a hundred cycles ten times as finely stepped.
void BM_RedrawAgainstFloor_10M(benchmark::State& state) {
    redrawAgainstFloor(state, 100, 100000);
}

void naiveRedraw(benchmark::State& state, int cycles, int pointsPerCycle) {
    Scene s = makeScene(cycles, pointsPerCycle);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        NaivePainterCanvas canvas(p);
        drawGraph(canvas, s.scale, s.m, s.options, kWidth, kHeight);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = static_cast<double>(pointCount(s));
}

// Pixels in which the two pictures differ: the rasterizer and QPainter draw
// a line's pixels by slightly different rules (QPainter also carries state
// from one segment to the next), so a few pixels along the curve differ.
void BM_PictureDifference_1M(benchmark::State& state) {
    Scene s = makeScene(100, 10000);
    RasterCanvas canvas;
    canvas.resize(kWidth, kHeight);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    long long differing = 0;
    for (auto _ : state) {
        GraphScale a = s.scale, b = s.scale;
        drawGraph(canvas, a, s.m, s.options, kWidth, kHeight);
        QPainter p(&image);
        NaivePainterCanvas painter(p);
        drawGraph(painter, b, s.m, s.options, kWidth, kHeight);
        p.end();
        differing = 0;
        const QImage& ours = canvas.image();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                differing += ours.pixel(x, y) != image.pixel(x, y);
    }
    state.counters["differing_pixels"] = static_cast<double>(differing);
}

void BM_DrawGraph_220k(benchmark::State& state) {
    fullRedraw(state, 100, 2200);
}
void BM_DrawGraph_1M(benchmark::State& state) {
    fullRedraw(state, 100, 10000);
}
void BM_DrawGraphWithAxisNumbers_1M(benchmark::State& state) {
    fullRedrawWithAxisNumbers(state, 100, 10000);
}
void BM_ExportPng_1M(benchmark::State& state) {
    exportPicture(state, false);
}
void BM_ExportSvg_1M(benchmark::State& state) {
    exportPicture(state, true);
}
void BM_NaivePainter_220k(benchmark::State& state) {
    naiveRedraw(state, 100, 2200);
}
void BM_NaivePainter_1M(benchmark::State& state) {
    naiveRedraw(state, 100, 10000);
}

// One finished point of a run drawn onto the last full redraw, and shown.
void BM_DrawPoint_Live(benchmark::State& state) {
    Scene s = makeScene(1, 2200);
    RasterCanvas canvas;
    canvas.resize(kWidth, kHeight);
    drawGraph(canvas, s.scale, s.m, s.options, kWidth, kHeight);
    const auto& row = s.m.capacitanceTable[1];
    size_t k = 0;
    for (auto _ : state) {
        drawPoint(canvas, s.scale, s.m.sweepPotentials[k], row[k], Qt::blue, kHeight);
        canvas.flush();
        k = k == row.size() - 1 ? 0 : k + 1;
    }
}

// The legend's share of the window's thread during a run at 10 ms per
// point, half-way through 20 cycles of 6,000 points. Each iteration is one
// second of the run twice, alternating: 100 points drawn in the one curve
// colour, and 100 points each in its cycle's colour (the colour looked up
// for each point, as the window does) plus the legend placed and drawn once
// (more than a run needs: the window draws it only with a full redraw). The
// difference against the second is "legend_share_percent" (goal: under 1 %),
// in wall time and in the thread's CPU time.
void BM_LegendSecondOfARun(benchmark::State& state) {
    Scene s = makeScene(20, 6000);
    s.m.cycleCount = 20;
    s.m.cycleIndex = 10; // half-way: ten cycles on the plot
    s.m.pointIndex = 1;
    PlotOptions perCycle = s.options;
    perCycle.colourPerCycle = true;
    RasterCanvas canvas;
    canvas.resize(kWidth, kHeight);
    drawGraph(canvas, s.scale, s.m, perCycle, kWidth, kHeight);
    const auto& row = s.m.capacitanceTable[10];
    size_t k = 0;
    auto secondOfPoints = [&](bool colourEach) {
        for (int i = 0; i < 100; ++i) {
            const QColor colour =
                colourEach ? curveColourOf(s.m, perCycle, s.m.cycleIndex) : s.options.curve;
            drawPoint(canvas, s.scale, s.m.sweepPotentials[k], row[k], colour, kHeight);
            canvas.flush();
            k = k == row.size() - 1 ? 0 : k + 1;
        }
    };
    double plainWall = 0, plainCpu = 0, legendWall = 0, legendCpu = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        double cpu = threadSeconds();
        secondOfPoints(false);
        plainWall += wall.nsecsElapsed() * 1e-9;
        plainCpu += threadSeconds() - cpu;

        wall.restart();
        cpu = threadSeconds();
        secondOfPoints(true);
        drawGraphLegend(canvas, s.scale, s.m, perCycle, kWidth, kHeight);
        canvas.flush();
        legendWall += wall.nsecsElapsed() * 1e-9;
        legendCpu += threadSeconds() - cpu;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["plain_share_percent"] = benchmark::Counter(100 * plainWall / n);
    state.counters["legend_share_percent"] = benchmark::Counter(100 * (legendWall - plainWall) / n);
    state.counters["legend_share_cpu_percent"] =
        benchmark::Counter(100 * (legendCpu - plainCpu) / n);
}

// A view change on 1,000,000 points as the window makes it: new limits for
// both axes (a zoom step in and out around a point, or a pan to and fro),
// the axes scaled to them and the plot drawn again.
void viewRedraw(benchmark::State& state, bool zoom) {
    Scene s = makeScene(100, 10000);
    RasterCanvas canvas;
    canvas.resize(kWidth, kHeight);
    double pot[2] = {-100, 1000};
    double cap[2] = {0, 100};
    int step = 0;
    for (auto _ : state) {
        const double sign = step++ % 2 == 0 ? 1 : -1;
        const auto p = zoom ? zoomLimits(pot[0], pot[1], 300, wheelZoomFactor(sign))
                            : panLimits(pot[0], pot[1], 0.1 * sign);
        const auto c = zoom ? zoomLimits(cap[0], cap[1], 40, wheelZoomFactor(sign))
                            : panLimits(cap[0], cap[1], 0.1 * sign);
        if (!p || !c) {
            state.SkipWithError("no limits");
            break;
        }
        pot[0] = p->lower;
        pot[1] = p->upper;
        cap[0] = c->lower;
        cap[1] = c->upper;
        applyPotentialView(s.scale, PotentialView{p->lower, p->upper, p->lowerText, p->upperText},
                           kWidth);
        s.scale.capAxisMin = c->lower * 1e-9;
        s.scale.capAxisMax = c->upper * 1e-9;
        s.scale.capScale = kHeight / (s.scale.capAxisMax - s.scale.capAxisMin);
        drawGraph(canvas, s.scale, s.m, s.options, kWidth, kHeight);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    state.counters["points"] = static_cast<double>(pointCount(s));
}
void BM_ZoomRedraw_1M(benchmark::State& state) {
    viewRedraw(state, true);
}
void BM_PanRedraw_1M(benchmark::State& state) {
    viewRedraw(state, false);
}

// The cursor's points gathered from 1,000,000 measured ones: once after
// the data or the curves shown change.
void BM_CursorPoints_1M(benchmark::State& state) {
    Scene s = makeScene(100, 10000);
    for (auto _ : state) {
        CurvePoints points(s.m, s.options.curves);
        benchmark::DoNotOptimize(points.size());
    }
}

// One step of the cursor along the curve: the point found again by its
// cycle and number, the next one taken, its marker placed and its text.
void BM_CursorStep_1M(benchmark::State& state) {
    Scene s = makeScene(100, 10000);
    s.scale.capUnitFactor = 1e-9;
    const CurvePoints points(s.m, s.options.curves);
    std::pair<int, int> at{50, 0};
    for (auto _ : state) {
        const auto i = points.find(at.first, at.second);
        const size_t next = *i + 1 < points.size() ? *i + 1 : 0;
        const CurvePoint& p = points[next];
        at = {p.cycle, p.point};
        benchmark::DoNotOptimize(cursorPixel(p, s.scale, kHeight));
        benchmark::DoNotOptimize(cursorReadout(p, s.scale, 1e-9, "nF", false));
    }
}

// A click: the point nearest to it on screen, through the index (the index
// itself built before, on the first click).
void BM_CursorNearest_1M(benchmark::State& state) {
    Scene s = makeScene(100, 10000);
    const CurvePoints points(s.m, s.options.curves);
    benchmark::DoNotOptimize(points.nearest(0, 0, s.scale.potScale, s.scale.capScale));
    std::mt19937 random(3);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1);
    for (auto _ : state) {
        const double potential = s.scale.potAxisMin + x(random) / s.scale.potScale;
        const double value = s.scale.capAxisMin + (kHeight - y(random)) / s.scale.capScale;
        benchmark::DoNotOptimize(
            points.nearest(potential, value, s.scale.potScale, s.scale.capScale));
    }
}

} // namespace

BENCHMARK(BM_ZoomRedraw_1M)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PanRedraw_1M)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CursorPoints_1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorStep_1M)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CursorNearest_1M)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MappingFloor_1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawAgainstFloor_1M)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RedrawAgainstFloor_10M)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DrawGraph_220k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawGraph_1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawGraphWithAxisNumbers_1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPng_1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportSvg_1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaivePainter_220k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaivePainter_1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPoint_Live);
BENCHMARK(BM_LegendSecondOfARun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureDifference_1M)->Unit(benchmark::kMillisecond)->Iterations(1);

namespace {

// Eight comparisons of 100,000 points each (10 cycles of 10,001), each a
// little above the one before, against the same 800,000 points as the
// cycles of one measurement's curve. The paired run draws both in turn in
// every iteration and gives their thread CPU times and the ratio, so that a
// busy machine slows both alike.
struct ComparisonScenes {
    Scene overlays; // an empty measurement and the eight comparisons
    Scene oneCurve; // the same points as one curve
};

ComparisonScenes makeComparisonScenes() {
    ComparisonScenes c;
    c.overlays = makeScene(0, 10000);
    c.oneCurve = makeScene(0, 10000);
    MeasurementState& all = c.oneCurve.m;
    all.cycleCount = 8 * 10;
    all.capacitanceTable.assign(1, {});
    ComparisonSet set;
    for (int i = 0; i < kMaxComparisons; ++i) {
        MeasurementState one = noisyMeasurement(10, 10000);
        one.pointPeriod = 0.01;
        for (size_t r = 1; r < one.capacitanceTable.size(); ++r) {
            for (double& v : one.capacitanceTable[r])
                v += i * 2e-9;
            all.capacitanceTable.push_back(one.capacitanceTable[r]);
        }
        set.add(QStringLiteral("run %1.cyc").arg(i + 1), std::move(one));
    }
    all.cycleIndex = all.cycleCount;
    all.pointIndex = all.pointsPerCycle + 1;
    c.overlays.options.comparisons = set.curves();
    return c;
}

void BM_DrawGraph_8Comparisons_800k(benchmark::State& state) {
    ComparisonScenes c = makeComparisonScenes();
    RasterCanvas canvas;
    canvas.resize(kWidth, kHeight);
    for (auto _ : state) {
        drawGraph(canvas, c.overlays.scale, c.overlays.m, c.overlays.options, kWidth, kHeight);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}

void BM_DrawGraph_OneCurve_800k(benchmark::State& state) {
    ComparisonScenes c = makeComparisonScenes();
    RasterCanvas canvas;
    canvas.resize(kWidth, kHeight);
    for (auto _ : state) {
        drawGraph(canvas, c.oneCurve.scale, c.oneCurve.m, c.oneCurve.options, kWidth, kHeight);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    state.counters["points"] = static_cast<double>(pointCount(c.oneCurve));
}

void BM_ComparisonsAgainstOneCurve_Paired(benchmark::State& state) {
    ComparisonScenes c = makeComparisonScenes();
    RasterCanvas canvas;
    canvas.resize(kWidth, kHeight);
    double overlays = 0;
    double oneCurve = 0;
    for (auto _ : state) {
        double t0 = threadSeconds();
        drawGraph(canvas, c.overlays.scale, c.overlays.m, c.overlays.options, kWidth, kHeight);
        benchmark::DoNotOptimize(canvas.image().constBits());
        double t1 = threadSeconds();
        drawGraph(canvas, c.oneCurve.scale, c.oneCurve.m, c.oneCurve.options, kWidth, kHeight);
        benchmark::DoNotOptimize(canvas.image().constBits());
        double t2 = threadSeconds();
        overlays += t1 - t0;
        oneCurve += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["comparisons_cpu_ms"] = 1000 * overlays / n;
    state.counters["one_curve_cpu_ms"] = 1000 * oneCurve / n;
    state.counters["ratio"] = oneCurve > 0 ? overlays / oneCurve : 0;
}

} // namespace

BENCHMARK(BM_DrawGraph_8Comparisons_800k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawGraph_OneCurve_800k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComparisonsAgainstOneCurve_Paired)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
