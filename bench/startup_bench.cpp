// The program's start against a bare Qt window's: from the process's exec
// to its window first on the screen (both report that moment), taken in
// turn, the order alternating, so that a drift of the shared machine
// touches both. Beside the wall times, the CPU time of each whole process
// (its end included) from the system's accounting.
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Start {
    double shownSeconds = -1; // exec to window on the screen
    double cpuSeconds = 0;    // user and system time of the whole process
};

long long monotonicNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

Start startOnce(const std::vector<std::string>& command) {
    Start s;
    int out[2];
    if (pipe(out) != 0)
        return s;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const long long spawned = monotonicNanoseconds();
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (failed != 0) {
        close(out[0]);
        return s;
    }
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    s.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    const size_t at = text.find("shown ");
    if (at != std::string::npos)
        s.shownSeconds = double(std::stoll(text.substr(at + 6)) - spawned) * 1e-9;
    return s;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_StartAgainstBareWindow(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("MORVANE_REPORT_SHOWN", "1", 1);
    QTemporaryDir dir;
    const std::vector<std::string> program{MORVANE_PROGRAM, "--settings",
                                           dir.filePath("morvane.ini").toStdString()};
    const std::vector<std::string> bare{BARE_WINDOW_PROGRAM};
    // Once each, not counted: the files they load are then in the cache.
    startOnce(program);
    startOnce(bare);
    std::vector<double> ratios, cpuRatios, programMs, bareMs, programCpu, bareCpu;
    int turn = 0;
    for (auto _ : state) {
        Start p, b;
        if (turn++ % 2 == 0) {
            p = startOnce(program);
            b = startOnce(bare);
        } else {
            b = startOnce(bare);
            p = startOnce(program);
        }
        if (p.shownSeconds < 0 || b.shownSeconds < 0) {
            state.SkipWithError("a window did not report being shown");
            return;
        }
        ratios.push_back(p.shownSeconds / b.shownSeconds);
        cpuRatios.push_back(p.cpuSeconds / b.cpuSeconds);
        programMs.push_back(p.shownSeconds * 1e3);
        bareMs.push_back(b.shownSeconds * 1e3);
        programCpu.push_back(p.cpuSeconds * 1e3);
        bareCpu.push_back(b.cpuSeconds * 1e3);
    }
    state.counters["program_ms"] = median(programMs);
    state.counters["bare_ms"] = median(bareMs);
    state.counters["ratio"] = median(ratios);
    state.counters["program_cpu_ms"] = median(programCpu);
    state.counters["bare_cpu_ms"] = median(bareCpu);
    state.counters["cpu_ratio"] = median(cpuRatios);
}
BENCHMARK(BM_StartAgainstBareWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
