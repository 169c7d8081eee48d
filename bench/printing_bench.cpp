// The report of about a million recorded points printed to an A4 PDF file at
// 600 dpi: the time of the whole job and the size of the file. "Naive" draws
// the same report through the plain QPainter canvas, one line per point, as
// a straight port would.
#include "graph/painter_canvas.h"
#include "measurement/sweep_program.h"
#include "printing/report_printer.h"

#include "bench_support.h"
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

// A large measurement on the default axes.
Scene makeScene(int cycles, int pointsPerCycle) {
    Scene s;
    s.m = noisyMeasurement(cycles, pointsPerCycle);
    s.scale.potAxisMin = -0.1;
    s.scale.potAxisMax = 1.0;
    s.scale.capAxisMin = 0;
    s.scale.capAxisMax = 100e-9;
    s.scale.dampingFactor = 0;
    s.scale.dampingComplement = 1;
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
    return static_cast<double>(s.m.cycleIndex) * (s.m.pointsPerCycle + 1);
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
        NaivePainterCanvas canvas(p);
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
    return runQtBenchmarks(argc, argv);
}
