// The CSV and the JSON export of 1,000,100 points (100 cycles of 10,001),
// each made and written, beside a bare loop that writes the same doubles
// (time, potential, capacitance) with std::to_chars and writes the bytes;
// the JSON as Qt's document classes would make it, for the choice of
// writer. Then `morvane --export csv` over folders of files of 2,200
// points, as a child program, beside the in-process export of one such
// file: the time per file, and the child's peak memory at each count (run
// it on its own, --benchmark_filter=CommandLine: a child's peak counts the
// memory its parent held when it was started).
#include "app/batch_export.h"
#include "core/atomic_file.h"
#include "files/csv_export.h"
#include "files/json_export.h"

#include "bench_support.h"
#include "support/measurement_fixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <charconv>
#include <sys/resource.h>

namespace {

const MeasurementState& million() {
    static const MeasurementState m = finishedRun(101, 0.5, 0.0001);
    return m;
}

ExportHead head() {
    ExportHead h;
    h.program = "Morvane";
    h.source = "big.cyc";
    h.start = "2026-12-15T13:02:05+01:00";
    h.description = {"Gold"};
    h.potMax = 0.5;
    return h;
}

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

void write(benchmark::State& state, const QString& name, const QByteArray& bytes) {
    QFile file(folder().filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        state.SkipWithError("write failed");
}

long long recordedPoints(const MeasurementState& m) {
    long long n = 0;
    forEachRecordedPoint(m, [&](int, int, double) { ++n; });
    return n;
}

void BM_BareToCharsMillion(benchmark::State& state) {
    const MeasurementState& m = million();
    for (auto _ : state) {
        std::string out;
        out.reserve(size_t(recordedPoints(m)) * 64);
        char buffer[32];
        forEachRecordedPoint(m, [&](int, int k, double c) {
            for (const double value : {k * m.pointPeriod, m.sweepPotentials[size_t(k)], c}) {
                out.append(buffer, std::to_chars(buffer, buffer + 32, value).ptr);
                out += ',';
            }
            out += "\r\n";
        });
        write(state, "bare.csv", QByteArray::fromStdString(out));
    }
    state.counters["points"] = double(recordedPoints(m));
}
BENCHMARK(BM_BareToCharsMillion)->Unit(benchmark::kMillisecond);

void BM_CsvMillion(benchmark::State& state) {
    for (auto _ : state)
        write(state, "big.csv", csvExportBytes(head(), million()));
    state.counters["MB"] = double(QFile(folder().filePath("big.csv")).size()) / 1e6;
}
BENCHMARK(BM_CsvMillion)->Unit(benchmark::kMillisecond);

void BM_JsonMillion(benchmark::State& state) {
    for (auto _ : state)
        write(state, "big.json", jsonExportBytes(head(), million()));
    state.counters["MB"] = double(QFile(folder().filePath("big.json")).size()) / 1e6;
}
BENCHMARK(BM_JsonMillion)->Unit(benchmark::kMillisecond);

// The cycles as QJsonDocument would hold them: the choice the JSON writer
// was made against.
void BM_QJsonDocumentMillion(benchmark::State& state) {
    const MeasurementState& m = million();
    for (auto _ : state) {
        QJsonArray cycles;
        for (int r = 1; r < int(m.capacitanceTable.size()); ++r) {
            const int columns = recordedColumns(m, r);
            if (columns == 0)
                continue;
            QJsonArray e, c;
            for (int k = 0; k < columns; ++k) {
                e.append(m.sweepPotentials[size_t(k)]);
                c.append(m.capacitanceTable[size_t(r)][size_t(k)]);
            }
            cycles.append(QJsonObject{{"cycle", r}, {"E_V", e}, {"C_F", c}});
        }
        write(state, "qt.json",
              QJsonDocument(QJsonObject{{"cycles", cycles}}).toJson(QJsonDocument::Compact));
    }
}
BENCHMARK(BM_QJsonDocumentMillion)->Unit(benchmark::kMillisecond);

// A folder of `count` measurement files of 2,200 points each.
QString folderOfFiles(int count) {
    const QString path = folder().filePath(QString("batch%1").arg(count));
    if (QDir(path).exists())
        return path;
    QDir().mkpath(path);
    const MeasurementState m = finishedRun(1, 1.1, 0.001);
    const QByteArray bytes = measurementFileBytes(
        savedSetupTexts(
            {.potMin = "0", .potMax = "1100", .sweepSpeed = "100", .step = "1", .cycles = "1"}),
        {"Gold"}, m, 1e-9, 2);
    for (int i = 0; i < count; ++i)
        replaceFile(QDir(path).filePath(QString("run%1.cyc").arg(i, 4, 10, QChar('0'))), bytes);
    return path;
}

void BM_ExportOneFileInProcess(benchmark::State& state) {
    const QString input = QDir(folderOfFiles(1)).filePath("run0000.cyc");
    const QString output = folder().filePath("one.csv");
    for (auto _ : state) {
        QString error;
        const auto bytes = exportMeasurementFile(input, "csv", "Morvane", &error);
        if (!bytes || !replaceFile(output, *bytes, &error))
            state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_ExportOneFileInProcess)->Unit(benchmark::kMillisecond);

void BM_CommandLineExportCsv(benchmark::State& state) {
    const int count = int(state.range(0));
    const QString input = folderOfFiles(count);
    const QString output = folder().filePath(QString("out%1").arg(count));
    QDir().mkpath(output);
    for (auto _ : state) {
        QProcess child;
        child.start(MORVANE_PROGRAM, {"--export", "csv", "--force", "--output", output, input});
        if (!child.waitForFinished(600000) || child.exitCode() != 0)
            state.SkipWithError("export failed");
    }
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    state.counters["per_file_ms"] =
        benchmark::Counter(double(count) * 1e-3, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
    state.counters["peak_child_MB"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_CommandLineExportCsv)
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
