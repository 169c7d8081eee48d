// The report of about a million recorded points printed to an A4 PDF file at
// 600 dpi: the time of the whole job and the size of the file. "Naive" draws
// the same report through the plain QPainter canvas, one line per point, as
// a straight port would.
#include "graph/painter_canvas.h"
#include "measurement/sweep_program.h"
#include "printing/report_printer.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

struct Scene {
    MeasurementState m;
    GraphScale scale;
    ReportSource source;
    ReportPageSettings page;
};

// `cycles` full cycles from -100 to 1000 mV in `pointsPerCycle` steps, a
// smooth curve with noise of half a screen pixel, on the default axes.
Scene makeScene(int cycles, int pointsPerCycle) {
    Scene s;
    s.m.PotentialStep = 1.1 / (pointsPerCycle / 2);
    buildSweepProgram(s.m, -0.1, 1.0);
    s.m.CycleCount = cycles;
    sizeCapacitanceTable(s.m);
    std::mt19937 rng(42);
    std::normal_distribution<double> noise(0, 0.5 * 100e-9 / 441);
    for (int c = 1; c <= cycles; ++c)
        for (int k = 0; k <= s.m.PointsPerCycle; ++k)
            s.m.CapacitanceTable[size_t(c)][size_t(k)] =
                50e-9 + 30e-9 * std::sin(6.28 * k / s.m.PointsPerCycle) + 0.01e-9 * c + noise(rng);
    s.m.CycleIndex = cycles;
    s.m.PointIndex = s.m.PointsPerCycle + 1;
    s.scale.PotAxisMin = -0.1;
    s.scale.PotAxisMax = 1.0;
    s.scale.CapAxisMin = 0;
    s.scale.CapAxisMax = 100e-9;
    s.scale.DampingFactor = 0;
    s.scale.DampingComplement = 1;
    s.source.measurement = &s.m;
    s.source.scale = &s.scale;
    s.source.caption = QStringLiteral("Morvane - bench.cyc");
    s.source.documentFileName = QStringLiteral("bench.cyc");
    s.source.description = {QStringLiteral("A million points")};
    s.page.margins = PageMargins{2, 2, 2, 2};
    return s;
}

// <variable>=<path> in the environment keeps the last report for a look.
void keepForALook(const QString& file, const QString& variable) {
    const QString keep = qEnvironmentVariable(variable.toLatin1().constData());
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(file, keep);
    }
}

double points(const Scene& s) {
    return static_cast<double>(s.m.CycleIndex) * (s.m.PointsPerCycle + 1);
}

void toPdf(benchmark::State& state, int cycles, int pointsPerCycle) {
    Scene s = makeScene(cycles, pointsPerCycle);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    ReportPrinter printer;
    printer.selectPdfFile();
    printer.askFileName = [&](const QString&, QWidget*) { return file; };
    QFont font(QStringLiteral("Arial"), 12);
    for (auto _ : state) {
        const PrintResult r = printReport(printer, s.page, font, s.source);
        if (r.outcome != PrintResult::Printed)
            state.SkipWithError("print failed");
    }
    state.counters["points"] = points(s);
    state.counters["pdf_bytes"] = static_cast<double>(QFileInfo(file).size());
    keepForALook(file, QStringLiteral("MORVANE_BENCH_PDF"));
}

// The same job with one QPainter line per segment.
void naiveToPdf(benchmark::State& state, int cycles, int pointsPerCycle) {
    Scene s = makeScene(cycles, pointsPerCycle);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("naive.pdf"));
    ReportPrinter rp;
    rp.selectPdfFile();
    QPrinter& printer = rp.printer();
    printer.setOutputFileName(file);
    struct NoFonts : ReportFonts {
        void useFont(ReportFont) override {}
    } fonts;
    for (auto _ : state) {
        QPainter p(&printer);
        PainterCanvas canvas(p);
        drawReport(canvas, fonts, rp.metrics(), s.page, s.source);
        p.end();
    }
    state.counters["points"] = points(s);
    state.counters["pdf_bytes"] = static_cast<double>(QFileInfo(file).size());
    keepForALook(file, QStringLiteral("MORVANE_BENCH_NAIVE_PDF"));
}

} // namespace

// The default sweep (-100 .. 1000 mV by 1 mV) for 455 cycles, and 100
// cycles of 10,001 points.
BENCHMARK_CAPTURE(toPdf, sweep_1mV_455_cycles, 455, 2200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(toPdf, dense_100_cycles, 100, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(naiveToPdf, sweep_1mV_455_cycles, 455, 2200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(naiveToPdf, dense_100_cycles, 100, 10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
