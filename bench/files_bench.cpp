// Save and open a measurement of 1,000,000 values (100 cycles of 10,001
// points), each beside the time of merely writing or reading the same bytes,
// and the data view's Refresh of 220,100 rows.
#include "core/profile_file.h"
#include "files/atomic_file.h"
#include "files/measurement_file.h"
#include "files/viewdta.h"
#include "measurement/sweep_program.h"

#include "bench_support.h"
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// A run that ended by itself: `cycles` cycles from 0 to 500 mV and back in
// 0.1 mV steps (10,001 points per cycle) unless `pointsPerCycle` says other.
MeasurementState bigRun(int cycles, double potMax, double step) {
    MeasurementState m;
    m.PotentialStep = step;
    m.SweepSpeed = 0.1;
    m.PointPeriod = step / 0.1;
    m.CycleCount = cycles;
    buildSweepProgram(m, 0.0, potMax);
    sizeCapacitanceTable(m);
    for (size_t r = 1; r < m.CapacitanceTable.size(); ++r)
        for (size_t k = 0; k < m.CapacitanceTable[r].size(); ++k)
            m.CapacitanceTable[r][k] =
                (40 + 10 * std::sin(double(k) * 1e-3) + 1e-3 * double(r)) * 1e-9;
    m.CycleIndex = cycles;
    m.PointIndex = m.PointsPerCycle;
    return m;
}

SetupTexts setup() {
    SetupTexts t;
    t[SetupKey::DateTime] = "05.03.2024 14:02:11";
    t[SetupKey::CMin] = "0";
    t[SetupKey::CMax] = "100";
    t[SetupKey::CUnits] = "nF";
    t[SetupKey::Damping] = "0";
    t[SetupKey::DampingUnits] = "%";
    t[SetupKey::PMin] = "0";
    t[SetupKey::PMax] = "500";
    t[SetupKey::SweepSpeed] = "100";
    t[SetupKey::PotentialStep] = "0.1";
    t[SetupKey::Cycles] = "100";
    return t;
}

const MeasurementState& million() {
    static const MeasurementState m = bigRun(100, 0.5, 0.0001);
    return m;
}

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

QString path() {
    return folder().filePath("big.cyc");
}

void BM_SaveMeasurement(benchmark::State& state) {
    const MeasurementState& m = million();
    for (auto _ : state) {
        const QByteArray bytes = measurementFileBytes(setup(), {"Gold"}, m, 1e-9, 2);
        if (!replaceFile(path(), bytes))
            state.SkipWithError("write failed");
    }
    state.counters["values"] = double((m.CycleIndex - 1) * (m.PointsPerCycle + 1) + m.PointIndex);
}
BENCHMARK(BM_SaveMeasurement)->Unit(benchmark::kMillisecond);

// Building the bytes alone.
void BM_BuildMeasurementBytes(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(measurementFileBytes(setup(), {"Gold"}, million(), 1e-9, 2));
}
BENCHMARK(BM_BuildMeasurementBytes)->Unit(benchmark::kMillisecond);

// The same bytes through the same safe replace (temporary file, flush to
// disk, rename), and through a plain write without the flush.
void BM_WriteSameBytesSafely(benchmark::State& state) {
    const QByteArray bytes = measurementFileBytes(setup(), {"Gold"}, million(), 1e-9, 2);
    for (auto _ : state)
        replaceFile(path(), bytes);
    state.counters["MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_WriteSameBytesSafely)->Unit(benchmark::kMillisecond);

void BM_WriteSameBytesPlain(benchmark::State& state) {
    const QByteArray bytes = measurementFileBytes(setup(), {"Gold"}, million(), 1e-9, 2);
    for (auto _ : state) {
        QFile f(folder().filePath("plain.cyc"));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
}
BENCHMARK(BM_WriteSameBytesPlain)->Unit(benchmark::kMillisecond);

LoadBase base() {
    LoadBase b;
    b.sweepText = "100";
    b.stepText = "1";
    b.cyclesText = "1";
    b.potMinText = "-100";
    b.potMaxText = "1000";
    b.unitIndex = 1;
    b.scaleUnitFactor = 1e-9;
    b.SweepSpeed = 0.1;
    b.PotentialStep = 0.001;
    b.PointPeriod = 0.01;
    b.CycleCount = 1;
    return b;
}

void BM_OpenMeasurement(benchmark::State& state) {
    replaceFile(path(), measurementFileBytes(setup(), {"Gold"}, million(), 1e-9, 2));
    for (auto _ : state) {
        auto bytes = readWholeFile(path());
        const MeasurementFileContents contents = parseMeasurementFile(std::move(*bytes));
        LoadOutcome out = loadMeasurementFile(contents, base());
        if (!out.loaded || out.loaded->state.CycleIndex != 100)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_OpenMeasurement)->Unit(benchmark::kMillisecond);

void BM_ReadSameBytes(benchmark::State& state) {
    replaceFile(path(), measurementFileBytes(setup(), {"Gold"}, million(), 1e-9, 2));
    for (auto _ : state) {
        auto bytes = readWholeFile(path());
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadSameBytes)->Unit(benchmark::kMillisecond);

// 100 cycles of 2,201 points: -100 .. 1000 mV in 1 mV steps.
void BM_DataViewRefresh(benchmark::State& state) {
    const MeasurementState m = bigRun(100, 1.1, 0.001);
    GraphScale scale;
    scale.CapUnitFactor = 1e-9;
    scale.CapDecimals = 2;
    scale.DampingFactor = 0.3;
    scale.DampingComplement = 0.7;
    QComboBox unit;
    unit.addItems({"pF", "nF"});
    unit.setCurrentIndex(1);
    TViewdata view(ProfileDocument{});
    view.setSource(&m, &scale, &unit);
    for (auto _ : state)
        view.Refresh();
    state.counters["rows"] = double((m.CycleIndex - 1) * (m.PointsPerCycle + 1) + m.PointIndex);
}
BENCHMARK(BM_DataViewRefresh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
