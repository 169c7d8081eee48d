// What the analysis window costs the window's thread while a run adds points
// to a cycle of two branches of 10,000 points: each refresh of the window
// (a new point in the cycle) takes the branches, asks for the analysis and
// shows any answer that has come back; the analysis itself runs on the
// window's worker. Against it, the same refresh analysing on the window's
// thread. The CPU column is the window thread's own time; the counters
// "longest_ms" and "longest_cpu_ms" are the longest single refresh in real
// time and in the window thread's time (goal: within a frame, 16 ms; on a
// busy machine the real time also holds the waits for a core).
#include "app/analysis_window.h"
#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <ctime>

namespace {

qint64 threadNanoseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

MeasurementState largeCycle() {
    MeasurementState m = noisyMeasurement(1, 20000);
    m.pointIndex = m.pointsPerCycle + 1;
    return m;
}

template <class Refresh> void refreshes(benchmark::State& state, Refresh refresh) {
    MeasurementState m = largeCycle();
    AnalysisWindow window(AnalysisSource{
        [&]() -> const MeasurementState& { return m; }, [] { return PlotOptions{}; }, {}, {}, {}});
    int k = 0;
    qint64 longest = 0;
    qint64 longestCpu = 0;
    for (auto _ : state) {
        // A new value in the cycle, as a run gives.
        m.capacitanceTable[1][size_t(k++ % m.pointsPerCycle)] *= 1.000001;
        QElapsedTimer t;
        t.start();
        const qint64 cpu = threadNanoseconds();
        refresh(window);
        QCoreApplication::processEvents();
        longestCpu = std::max(longestCpu, threadNanoseconds() - cpu);
        longest = std::max(longest, t.nsecsElapsed());
    }
    while (window.analysing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    state.counters["longest_ms"] = double(longest) / 1e6;
    state.counters["longest_cpu_ms"] = double(longestCpu) / 1e6;
}

void BM_RefreshAnalysingOnAWorker(benchmark::State& state) {
    refreshes(state, [](AnalysisWindow& w) { w.refresh(); });
}
BENCHMARK(BM_RefreshAnalysingOnAWorker)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_RefreshAnalysingOnTheWindowThread(benchmark::State& state) {
    refreshes(state, [](AnalysisWindow& w) { w.refreshNow(); });
}
BENCHMARK(BM_RefreshAnalysingOnTheWindowThread)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
