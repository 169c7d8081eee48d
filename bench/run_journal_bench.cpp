// The run journal: what it costs the window's thread per stored point (the
// same storing with and without a journal), the readings per point of a run
// on the simulated bench in real time with and without it, how long a point
// waits before it is in the file, and the recovery of a journal of 1,000,100
// points beside opening the same measurement as a file.
#include "core/atomic_file.h"
#include "files/measurement_file.h"
#include "files/run_journal.h"
#include "instrument/clock.h"
#include "instrument/instrument_driver.h"
#include "instrument/simulated_bench.h"
#include "measurement/acquisition.h"
#include "measurement/run_guard.h"

#include "bench_support.h"
#include "support/hanging_disk.h"
#include "support/measurement_fixtures.h"
#include "support/simulated_instruments.h"
#include <QDeadlineTimer>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <sys/stat.h>

namespace {

// The file's setup of a run from 0 to `potMax` mV in `step` mV at 100 mV/s.
SetupTexts setup(const QString& potMax, const QString& step, const QString& cycles) {
    return savedSetupTexts(
        {.potMin = "0", .potMax = potMax, .sweepSpeed = "100", .step = step, .cycles = cycles});
}

double capacitance(long long n) {
    return (40 + 10 * std::sin(double(n) * 1e-3)) * 1e-9;
}

// What the window does with one finished point: its cell, the indices, the
// shared point at a cycle change.
void storePoint(MeasurementState& m, double c) {
    m.capacitanceTable[size_t(m.cycleIndex)][size_t(m.pointIndex)] = c;
    if (m.pointIndex == m.pointsPerCycle) {
        if (m.cycleIndex == m.cycleCount)
            return;
        ++m.cycleIndex;
        m.capacitanceTable[size_t(m.cycleIndex)][0] = c;
        m.pointIndex = 0;
    }
    ++m.pointIndex;
}

QTemporaryDir& stateFolder() {
    static QTemporaryDir dir;
    return dir;
}

// Per stored point on the window's thread: storing alone (journal 0), and
// storing with the journal told after every point (journal 1), while the
// journal's own thread writes the lines and makes them durable. 1,000,100
// points: 100 cycles of 10,001.
void BM_StorePoint(benchmark::State& state) {
    const bool journal = state.range(0) != 0;
    const SetupTexts texts = setup("500", "0.1", "100");
    long long stored = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MeasurementState m = newRun(100, 0.5, 0.0001);
        auto protection = std::make_unique<CrashProtection>(stateFolder().filePath("state"));
        if (journal)
            protection->runStarted(measurementFileBytes(texts, {"Gold"}, m, 1e-9, 2), 1e-9, 2);
        const long long points = 100LL * (m.pointsPerCycle + 1) - 1;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (long long n = 0; n < points; ++n) {
            const int first = recordedPointCount(m);
            storePoint(m, capacitance(n));
            if (journal)
                protection->pointsStored(m, first, recordedPointCount(m) - first);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        stored += points;
        state.PauseTiming();
        if (journal) {
            protection->runStopped(false);
            if (!protection->statusText().isEmpty())
                state.SkipWithError(qPrintable(protection->statusText()));
            protection->measurementDropped();
        }
        protection.reset();
        state.ResumeTiming();
    }
    state.counters["ns_per_point"] = stored ? seconds * 1e9 / double(stored) : 0;
}
BENCHMARK(BM_StorePoint)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// The default run (-100 .. 1000 mV, 1 mV, 100 mV/s, meter model 0) on the
// simulated bench in real time, its acquisition on its own thread, 1.1 s of
// it: the readings averaged per point, and the time the window's thread
// spends per point storing it (and, with `journal`, telling the journal).
void BM_ReadingsPerPoint(benchmark::State& state) {
    const bool journal = state.range(0) != 0;
    double readings = 0, points = 0, storeSeconds = 0;
    for (auto _ : state) {
        SimulatedBench bench({}, steadyInstrumentClock());
        InstrumentDriver driver(&bench);
        connectToBench(bench, driver);
        DriverInstruments instruments(driver);
        MeasurementState m = newRun(1, 1.1, 0.001);
        m.pointPeriod = 0.01;
        CrashProtection protection(stateFolder().filePath("state"));
        if (journal)
            protection.runStarted(
                measurementFileBytes(setup("1100", "1", "1"), {"Gold"}, m, 1e-9, 2), 1e-9, 2);
        Acquisition acquisition;
        QObject::connect(&acquisition, &Acquisition::pointFinished, [&](const StoredPoint& p) {
            const auto start = std::chrono::steady_clock::now();
            const int first = recordedPointCount(m);
            storeFinishedPoint(m, p);
            if (journal)
                protection.pointsStored(m, first, recordedPointCount(m) - first);
            storeSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (p.point > 0) { // point 0 waits for the clock to pass 0, not for its period
                readings += double(p.readings);
                ++points;
            }
        });
        AcquisitionSetup run;
        run.pointPeriod = m.pointPeriod;
        run.pointsPerCycle = m.pointsPerCycle;
        run.cycleCount = 1;
        run.sweepPotentials = m.sweepPotentials;
        acquisition.start(run, instruments);
        const QDeadlineTimer deadline(1100);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        acquisition.stop();
        protection.runStopped(false);
        if (journal && !protection.statusText().isEmpty())
            state.SkipWithError(qPrintable(protection.statusText()));
        protection.measurementDropped();
    }
    state.counters["readings_per_point"] = points ? readings / points : 0;
    state.counters["store_ns_per_point"] = points ? storeSeconds * 1e9 / points : 0;
}
BENCHMARK(BM_ReadingsPerPoint)
    ->Arg(0)
    ->Arg(1)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Stop (as Esc gives it) of a run on the simulated bench in real time, its
// journal told of every point, while the journal's disk does not answer
// (a network home gone away): the time from the stop asked to the run's
// end handled (the journal told), the window's whole wait; argument 0 is
// the same stop with the disk answering, for comparison.
void BM_StopWithAHungJournal(benchmark::State& state) {
    const bool hung = state.range(0) != 0;
    double stopSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SimulatedBench bench({}, steadyInstrumentClock());
        InstrumentDriver driver(&bench);
        connectToBench(bench, driver);
        DriverInstruments instruments(driver);
        MeasurementState m = newRun(1, 1.1, 0.001);
        m.pointPeriod = 0.01;
        CrashProtection protection(stateFolder().filePath("state"));
        std::unique_ptr<HangingDisk> disk;
        if (hung)
            disk = std::make_unique<HangingDisk>(
                [](const QString& path) { return path.contains("/state/"); });
        protection.runStarted(measurementFileBytes(setup("1100", "1", "1"), {"Gold"}, m, 1e-9, 2),
                              1e-9, 2);
        Acquisition acquisition;
        QObject::connect(&acquisition, &Acquisition::pointFinished, [&](const StoredPoint& p) {
            const int first = recordedPointCount(m);
            storeFinishedPoint(m, p);
            protection.pointsStored(m, first, recordedPointCount(m) - first);
        });
        QObject::connect(&acquisition, &Acquisition::runEnded,
                         [&](const RunEnd&) { protection.runStopped(false); });
        AcquisitionSetup run;
        run.pointPeriod = m.pointPeriod;
        run.pointsPerCycle = m.pointsPerCycle;
        run.cycleCount = 1;
        run.sweepPotentials = m.sweepPotentials;
        acquisition.start(run, instruments);
        if (disk)
            disk->waitUntilHeld();
        const QDeadlineTimer deadline(300);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        acquisition.stop();
        stopSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        if (protection.running())
            state.SkipWithError("the run's end was not handled");
        if (disk)
            disk->release();
        protection.measurementDropped();
        protection.waitForWriters();
        disk.reset();
        state.ResumeTiming();
    }
    state.counters["stop_ms"] =
        state.iterations() ? stopSeconds * 1e3 / double(state.iterations()) : 0;
}
BENCHMARK(BM_StopWithAHungJournal)->Arg(1)->Arg(0)->Iterations(10)->Unit(benchmark::kMillisecond);

// How long a point waits on the journal's thread before its line is in the
// file (where a killed program still leaves it): one point at a time, as a
// slow run stores them.
void BM_PointReachesTheFile(benchmark::State& state) {
    const SetupTexts texts = setup("500", "0.1", "100");
    MeasurementState m = newRun(100, 0.5, 0.0001);
    CrashProtection protection(stateFolder().filePath("state"));
    protection.runStarted(measurementFileBytes(texts, {"Gold"}, m, 1e-9, 2), 1e-9, 2);
    const QByteArray path = QFile::encodeName(protection.journalPath());
    auto size = [&] {
        struct stat st {};
        ::stat(path.constData(), &st);
        return st.st_size;
    };
    double worst = 0;
    double total = 0;
    long long n = 0;
    for (auto _ : state) {
        // Points come at random moments of the writer's period.
        QThread::usleep(static_cast<unsigned long>(n * 7919 % 100000));
        const off_t before = size();
        const int first = recordedPointCount(m);
        storePoint(m, capacitance(n));
        protection.pointsStored(m, first, recordedPointCount(m) - first);
        const auto start = std::chrono::steady_clock::now();
        while (size() == before)
            QThread::usleep(200);
        const double waited =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, waited);
        total += waited;
        ++n;
    }
    protection.runStopped(false);
    protection.measurementDropped();
    state.counters["mean_ms"] = n ? total * 1e3 / double(n) : 0;
    state.counters["worst_ms"] = worst * 1e3;
}
BENCHMARK(BM_PointReachesTheFile)->Iterations(40)->Unit(benchmark::kMillisecond);

// The measurement of 1,000,100 points that ended by itself, as Save writes it.
const QByteArray& millionFile() {
    static const QByteArray bytes = [] {
        MeasurementState m = newRun(100, 0.5, 0.0001);
        long long n = 0;
        while (!(m.cycleIndex == m.cycleCount && m.pointIndex == m.pointsPerCycle))
            storePoint(m, capacitance(n++));
        return measurementFileBytes(setup("500", "0.1", "100"), {"Gold"}, m, 1e-9, 2);
    }();
    return bytes;
}

LoadBase base() {
    LoadBase b;
    b.unitIndex = 1;
    b.scaleUnitFactor = 1e-9;
    return b;
}

void BM_OpenMillionPointFile(benchmark::State& state) {
    const QString path = stateFolder().filePath("million.cyc");
    replaceFile(path, millionFile());
    for (auto _ : state) {
        auto bytes = readWholeFile(path);
        const MeasurementFileContents contents = parseMeasurementFile(std::move(*bytes));
        LoadOutcome out = loadMeasurementFile(contents, base());
        if (!out.loaded || out.loaded->state.cycleIndex != 100)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_OpenMillionPointFile)->Unit(benchmark::kMillisecond);

// The same measurement as the journal a killed run left (its last line torn),
// found, locked, read and laid out as the recovery does.
void BM_RecoverMillionPointJournal(benchmark::State& state) {
    const QString folder = stateFolder().filePath("recovery");
    const QString path = folder + "/run-20240305-140211-000-1.cyc";
    QDir().mkpath(folder);
    replaceFile(path, millionFile() + "41.2");
    for (auto _ : state) {
        std::vector<HeldJournal> found = findOrphanedJournals(folder);
        if (found.size() != 1) {
            state.SkipWithError("journal not found");
            break;
        }
        auto contents = readJournal(found[0].path());
        LoadOutcome out = loadMeasurementFile(*contents, base());
        if (!out.loaded || out.loaded->state.cycleIndex != 100)
            state.SkipWithError("recovery failed");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_RecoverMillionPointJournal)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
