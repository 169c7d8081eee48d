// A run of the whole program on the simulated bench in real time (meter model
// 0, 1 us per port access, the default sweep: 10 ms per point), measured from
// outside the run control so that any version of it can be measured alike:
//
// - input latency: key events posted to the main window from another thread,
//   as input arrives, every few milliseconds; the time from posting to the
//   start of their handling, median and 99th percentile (goal: p99 < 16 ms);
// - readings per point: a port between the device driver and the bench counts
//   the meter's conversions between two steps of the converter, which are the
//   readings one point averages; against the same run on a virtual clock,
//   where only modelled time passes and the theoretical maximum is reached
//   (goal: at least 99 %). The simulated port owes each access from the end
//   of the one before while the gap is at most kAccessCatchUp (100 us), as
//   the instrument, converting on its own clock, loses no conversion to a
//   host that looks away for an interrupt; with 100 ns every gap longer than
//   the code between two accesses was lost, and a quiet machine reached
//   only about 97 %;
// - on a busy machine: the same readings with and without two processes
//   that each keep a processor busy, the worker at normal priority and
//   raised as far as the system allows, alternating in one run; beside them
//   the worker's on-CPU share of the wall time (goal: at least 95 % of the
//   maximum with both busy processes);
// - the window thread's share of a run: its processor time during a run
//   against the run's wall time, the window shown (goal: under 1 %);
// - stop latency: from an Esc posted to the window to the end of its
//   handling, when the run has stopped, the clock is halted and the meter is
//   off (goal: under 50 ms); with the acquisition on its own thread also the
//   time stop() takes from the request to the worker's end.
#include "app/app_windows.h"
#include "app/main_window.h"
#include "app/main_window_actions.h"
#include "bench_support.h"
#include "instrument/clock.h"
#include "instrument/device_dialog.h"
#include "instrument/port_driver.h"
#include "measurement/acquisition.h"
#include "widgets/prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <mutex>
#include <numeric>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#if __has_include("measurement/acquisition.h")
#define MORVANE_ACQUISITION_THREAD 1
#endif

namespace {

using SteadyClock = std::chrono::steady_clock;

double msSince(SteadyClock::time_point from, SteadyClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Answers every question with No and shows nothing.
class SilentPrompts final : public UserPrompts {
public:
    QMessageBox::StandardButton askYesNoCancel(const QString&, const QString&) override {
        return QMessageBox::No;
    }
    void showError(const QString&, const QString&) override {}
    void showInformation(const QString&, const QString&) override {}
};

// A key event that knows when it was posted.
class StampedKey final : public QKeyEvent {
public:
    explicit StampedKey(int key)
        : QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier), posted(SteadyClock::now()) {}
    const SteadyClock::time_point posted;
};

// Notes when each stamped key reaches the main window.
class LatencyFilter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (auto* k = dynamic_cast<StampedKey*>(e)) {
            const auto now = SteadyClock::now();
            if (k->key() == Qt::Key_Shift)
                latencies.push_back(msSince(k->posted, now));
            else if (k->key() == Qt::Key_F35) // posted right behind an Esc
                stopDone = now;
        }
        return QObject::eventFilter(watched, e);
    }
    std::vector<double> latencies;
    SteadyClock::time_point stopDone{};
};

// Between the device driver and the bench: follows the bus cycles and counts
// the meter's conversions (reads at 0xC1) between two writes of the
// converter's low byte (0x95), one list entry per point.
class CountingPort final : public IoPortDriver {
public:
    CountingPort(IoPortDriver& inner, std::uint16_t dataPort)
        : IoPortDriver(inner.clock()), inner_(inner), data_(dataPort) {
        open();
        setReadMode(inner.readMode());
    }
    bool isSimulated() const override { return inner_.isSimulated(); }
    PortReport report() const override { return inner_.report(); }

    std::vector<long> readingsPerPoint() {
        std::lock_guard lock(mutex_);
        return points_;
    }

protected:
    bool doOpen() override { return true; }
    void doClose() override {}
    void doSetReadMode(bool read) override { inner_.setReadMode(read); }
    void doWrite(std::uint16_t a, std::uint8_t v) override {
        if (a == data_) {
            lastData_ = v;
        } else if (a == data_ + 2) {
            if (!(control_ & 0x08) && (v & 0x08))
                address_ = lastData_; // the address is latched
            if (!(control_ & 0x04) && (v & 0x04) && !(control_ & 0x02) && address_ == 0x95) {
                std::lock_guard lock(mutex_);
                points_.push_back(conversions_); // the converter steps on
                conversions_ = 0;
            }
            control_ = v;
        }
        inner_.writePort(a, v);
    }
    std::uint8_t doRead(std::uint16_t a) override {
        if (a == data_ && address_ == 0xC1)
            ++conversions_;
        return inner_.readPort(a);
    }

private:
    IoPortDriver& inner_;
    std::uint16_t data_;
    std::uint8_t lastData_ = 0;
    std::uint8_t control_ = 0x0C;
    std::uint8_t address_ = 0;
    long conversions_ = 0;
    std::mutex mutex_;
    std::vector<long> points_;
};

// The program on the simulated bench with the default sweep.
struct Program {
    explicit Program(InstrumentClock& clock) {
        QFile ini(dir.filePath("morvane.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write("[Instruments]\r\nPort driver=simulated\r\n");
        ini.close();
        // Key events made on other threads find the keyboard device made here.
        QKeyEvent first(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
        windows = std::make_unique<AppWindows>(dir.path(), clock);
        w().setPrompts(std::make_unique<SilentPrompts>());
        InstrumentDriver& driver = windows->deviceDialog->driver();
        counting = std::make_unique<CountingPort>(*w().portDriver(), driver.dataPort);
        driver.setPortDriver(counting.get());
        qApp->installEventFilter(&filter);
    }
    ~Program() {
        qApp->removeEventFilter(&filter);
        w().stopRun();
        windows->deviceDialog->driver().setPortDriver(w().portDriver());
    }
    MainWindow& w() { return *windows->mainWindow; }
    bool running() { return w().windowActions()->stopButton->isEnabled(); }
    // Runs the window's event loop for `ms` of real time.
    static void spin(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Mean readings of the points measured whole: the first two steps of
    // the converter are the meter's switching on and the run's first point,
    // which waits only for the clock to pass 0; the last point is cut off.
    double meanReadings() {
        const std::vector<long> p = counting->readingsPerPoint();
        if (p.size() < 4)
            return 0;
        return static_cast<double>(std::accumulate(p.begin() + 2, p.end() - 1, 0L)) /
               static_cast<double>(p.size() - 3);
    }

    QTemporaryDir dir;
    std::unique_ptr<AppWindows> windows;
    std::unique_ptr<CountingPort> counting;
    LatencyFilter filter;
};

// The theoretical maximum: the same run where only modelled time passes.
double theoreticalReadingsPerPoint() {
    VirtualClock clock;
    Program p(clock);
    p.w().startRun();
    // A virtual run of 0.4 s of instrument time, however long it takes.
    for (int i = 0; i < 2000 && p.running() && p.counting->readingsPerPoint().size() < 42; ++i)
        Program::spin(1);
    return p.meanReadings();
}

#ifdef MORVANE_ACQUISITION_THREAD
// The readings of each point as the acquisition reports them, with nothing
// between the device driver and the bench.
void BM_ReadingsPerPointUncounted(benchmark::State& state) {
    double readings = 0;
    for (auto _ : state) {
        Program p(steadyInstrumentClock());
        p.windows->deviceDialog->driver().setPortDriver(p.w().portDriver());
        std::vector<std::int64_t> perPoint;
        QObject::connect(&p.w().acquisition(), &Acquisition::pointFinished,
                         [&](const StoredPoint& point) { perPoint.push_back(point.readings); });
        p.w().startRun();
        Program::spin(static_cast<int>(state.range(0)) * 1000);
        p.w().stopRun();
        if (perPoint.size() > 2)
            readings = static_cast<double>(
                           std::accumulate(perPoint.begin() + 1, perPoint.end(), std::int64_t{0})) /
                       static_cast<double>(perPoint.size() - 1);
    }
    const double theoretical = theoreticalReadingsPerPoint();
    state.counters["readings_per_point"] = readings;
    state.counters["percent_of_max"] = theoretical > 0 ? 100 * readings / theoretical : 0;
}
BENCHMARK(BM_ReadingsPerPointUncounted)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond);

// Processes that each keep a processor busy for as long as they live.
class BusyProcesses {
public:
    explicit BusyProcesses(int count) {
        for (int i = 0; i < count; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile unsigned long spin = 0;
                for (;;)
                    spin = spin + 1;
            }
            if (pid > 0)
                pids_.push_back(pid);
        }
    }
    ~BusyProcesses() {
        for (const pid_t pid : pids_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

private:
    std::vector<pid_t> pids_;
};

// Nanoseconds the thread of this process named `name` spent on a processor
// (the first number of its schedstat).
std::optional<double> onCpuNanoseconds(const char* name) {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name)
            continue;
        QFile stat(tasks.filePath(tid + QStringLiteral("/schedstat")));
        if (!stat.open(QIODevice::ReadOnly))
            return std::nullopt;
        return stat.readAll().split(' ').value(0).toDouble();
    }
    return std::nullopt;
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct RunFigures {
    double readings = 0;    // mean readings per point
    double workerOnCpu = 0; // share of the wall time, %
    double windowCpu = 0;   // the window thread's processor time against the wall time, %
    int grant = -1;         // ThreadPriorityGrant, -1 when not asked
};

// A run of `ms` on the real clock, the worker at normal priority or raised,
// measured after its first half second.
RunFigures measureRun(bool raise, int ms, bool shown, bool run = true) {
    RunFigures f;
    Program p(steadyInstrumentClock());
    p.windows->deviceDialog->driver().setPortDriver(p.w().portDriver());
    if (shown)
        p.w().show();
    p.w().acquisition().setRaisePriority(raise);
    std::vector<std::int64_t> perPoint;
    QObject::connect(&p.w().acquisition(), &Acquisition::pointFinished,
                     [&](const StoredPoint& point) { perPoint.push_back(point.readings); });
    QObject::connect(&p.w().acquisition(), &Acquisition::workerPriority,
                     [&](const ThreadPriority& g) { f.grant = static_cast<int>(g.grant); });
    if (run)
        p.w().startRun();
    Program::spin(500);
    const size_t firstPoint = perPoint.size();
    const auto wallStart = SteadyClock::now();
    const double cpuStart = threadCpuSeconds();
    const std::optional<double> workerStart = onCpuNanoseconds(Acquisition::kWorkerName);
    Program::spin(ms);
    const std::optional<double> workerEnd = onCpuNanoseconds(Acquisition::kWorkerName);
    const double cpu = threadCpuSeconds() - cpuStart;
    const double wall = msSince(wallStart, SteadyClock::now()) * 1e-3;
    p.w().stopRun();
    if (workerStart && workerEnd)
        f.workerOnCpu = 100 * (*workerEnd - *workerStart) * 1e-9 / wall;
    f.windowCpu = 100 * cpu / wall;
    if (perPoint.size() > firstPoint + 1)
        f.readings = static_cast<double>(std::accumulate(perPoint.begin() + firstPoint,
                                                         perPoint.end() - 1, std::int64_t{0})) /
                     static_cast<double>(perPoint.size() - 1 - firstPoint);
    return f;
}

// Readings per point and the worker's share of a processor, with
// state.range(0) busy processes beside the run; normal and raised priority
// alternate, twice each.
void BM_ReadingsOnABusyMachine(benchmark::State& state) {
    const double theoretical = theoreticalReadingsPerPoint();
    RunFigures normal;
    RunFigures raised;
    for (auto _ : state) {
        BusyProcesses busy(static_cast<int>(state.range(0)));
        constexpr int kRounds = 2;
        for (int round = 0; round < kRounds; ++round) {
            for (const bool raise : {false, true}) {
                const RunFigures f = measureRun(raise, 3000, false);
                RunFigures& sum = raise ? raised : normal;
                sum.readings += f.readings / kRounds;
                sum.workerOnCpu += f.workerOnCpu / kRounds;
                sum.grant = f.grant;
            }
        }
    }
    state.counters["theoretical"] = theoretical;
    state.counters["normal_readings"] = normal.readings;
    state.counters["normal_percent_of_max"] = 100 * normal.readings / theoretical;
    state.counters["normal_worker_cpu_percent"] = normal.workerOnCpu;
    state.counters["raised_readings"] = raised.readings;
    state.counters["raised_percent_of_max"] = 100 * raised.readings / theoretical;
    state.counters["raised_worker_cpu_percent"] = raised.workerOnCpu;
    // 0 normal, 1 real-time, 2 real-time through RealtimeKit, 3 negative nice.
    state.counters["raised_grant"] = raised.grant;
}
BENCHMARK(BM_ReadingsOnABusyMachine)->Arg(0)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

// The window thread's processor time during a run, the window shown, and
// the same time of the window shown alone, without a run.
void BM_WindowShareOfARun(benchmark::State& state) {
    double share = 0;
    double idle = 0;
    for (auto _ : state) {
        const int ms = static_cast<int>(state.range(0)) * 1000;
        idle = measureRun(true, ms, true, false).windowCpu;
        share = measureRun(true, ms, true).windowCpu;
    }
    state.counters["window_cpu_percent"] = share;
    state.counters["idle_window_cpu_percent"] = idle;
}
BENCHMARK(BM_WindowShareOfARun)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond);
#endif

void BM_RunInRealTime(benchmark::State& state) {
    const int seconds = static_cast<int>(state.range(0));
    std::vector<double> latencies;
    double readings = 0;
    for (auto _ : state) {
        Program p(steadyInstrumentClock());
        p.w().show();
        p.w().startRun();
        std::atomic<bool> posting{true};
        std::thread poster([&] {
            std::mt19937 rng(7);
            std::uniform_int_distribution<int> pause(2000, 8000); // us
            while (posting) {
                QCoreApplication::postEvent(&p.w(), new StampedKey(Qt::Key_Shift));
                std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
            }
        });
        Program::spin(seconds * 1000);
        posting = false;
        poster.join();
        Program::spin(20);
        latencies = p.filter.latencies;
        readings = p.meanReadings();
    }
    const double theoretical = theoreticalReadingsPerPoint();
    state.counters["input_events"] = static_cast<double>(latencies.size());
    state.counters["latency_median_ms"] = percentile(latencies, 0.5);
    state.counters["latency_p99_ms"] = percentile(latencies, 0.99);
    state.counters["latency_max_ms"] = percentile(latencies, 1.0);
    state.counters["readings_per_point"] = readings;
    state.counters["theoretical"] = theoretical;
    state.counters["percent_of_max"] = theoretical > 0 ? 100 * readings / theoretical : 0;
}
BENCHMARK(BM_RunInRealTime)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond);

void BM_StopLatency(benchmark::State& state) {
    std::vector<double> stops;
    std::vector<double> workerStops;
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> wait(150, 450); // ms into the run
    Program p(steadyInstrumentClock());
    p.w().show();
    for (auto _ : state) {
        p.w().startRun();
        // The Esc comes while the window goes about its run, as a key press does.
        p.filter.stopDone = {};
        SteadyClock::time_point posted{};
        const int after = wait(rng);
        std::thread poster([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(after));
            posted = SteadyClock::now();
            QCoreApplication::postEvent(&p.w(), new StampedKey(Qt::Key_Escape));
            QCoreApplication::postEvent(&p.w(), new StampedKey(Qt::Key_F35));
        });
        for (int i = 0; i < 2000 && p.filter.stopDone == SteadyClock::time_point{}; ++i)
            Program::spin(1);
        poster.join();
        if (!p.running() && p.filter.stopDone != SteadyClock::time_point{})
            stops.push_back(msSince(posted, p.filter.stopDone));
#ifdef MORVANE_ACQUISITION_THREAD
        // The worker alone: from the request to its end, meter off.
        p.w().startRun();
        Program::spin(wait(rng));
        const auto asked = SteadyClock::now();
        p.w().acquisition().stop();
        workerStops.push_back(msSince(asked, SteadyClock::now()));
#endif
    }
    state.counters["stops"] = static_cast<double>(stops.size());
    state.counters["stop_median_ms"] = percentile(stops, 0.5);
    state.counters["stop_max_ms"] = percentile(stops, 1.0);
    if (!workerStops.empty()) {
        state.counters["worker_stop_median_ms"] = percentile(workerStops, 0.5);
        state.counters["worker_stop_max_ms"] = percentile(workerStops, 1.0);
    }
}
BENCHMARK(BM_StopLatency)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Whatever the program keeps about its runs goes to a folder of its own.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    return runQtBenchmarks(argc, argv);
}
