// What following a run costs the window's thread. At 10 ms per point the
// window takes 100 points a second; each moves the standing on, and a few
// times a second the status line, the progress bar, the title and the
// launcher's progress are shown. The counter "window_share_percent" is that
// second's work against the second (goal: under 1 %).
#include "app/app_windows.h"
#include "app/main_window.h"
#include "app/run_progress_view.h"
#include "bench_support.h"
#include "instrument/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct Window {
    Window() {
        QFile ini(dir.filePath("morvane.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write("[Instruments]\r\nPort driver=simulated\r\n");
        ini.close();
        windows = std::make_unique<AppWindows>(dir.path(), clock);
        view =
            windows->mainWindow->findChild<RunProgressView*>(QString(), Qt::FindDirectChildrenOnly);
    }
    QTemporaryDir dir;
    VirtualClock clock;
    std::unique_ptr<AppWindows> windows;
    RunProgressView* view = nullptr;
};

constexpr RunPlan kPlan{20, 6000, 0.01}; // 20 cycles of a minute

// One point taken over: the standing moves on, its showing is gathered.
void BM_ProgressPerPoint(benchmark::State& state) {
    Window w;
    w.view->runStarted(kPlan);
    int point = 0;
    for (auto _ : state) {
        w.view->pointFinished(1 + point / 6000, point % 6000);
        ++point;
    }
}
BENCHMARK(BM_ProgressPerPoint);

// One showing of the standing: line, bar, title, launcher signal, alert.
void BM_ProgressShown(benchmark::State& state) {
    Window w;
    for (auto _ : state)
        w.view->runStarted(kPlan);
}
BENCHMARK(BM_ProgressShown)->Unit(benchmark::kMicrosecond);

// A second of a run at 10 ms per point: 100 points and the showings the
// interval allows, on the window's thread.
void BM_ProgressSecondOfARun(benchmark::State& state) {
    Window w;
    const int showsPerSecond = 1000 / RunProgressView::kShowIntervalMs + 1;
    w.view->runStarted(kPlan);
    int point = 0;
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer took;
        took.start();
        for (int i = 0; i < 100; ++i, ++point)
            w.view->pointFinished(1 + point / 6000, point % 6000);
        for (int s = 0; s < showsPerSecond; ++s)
            w.view->runStarted(kPlan); // a showing and an alert: more than a paced showing
        seconds += took.nsecsElapsed() * 1e-9;
    }
    state.counters["window_share_percent"] =
        benchmark::Counter(100 * seconds / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ProgressSecondOfARun)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    return runQtBenchmarks(argc, argv);
}
