// What a real parallel port costs. Every register access of the real
// backend is one ppdev request: through libieee1284, into the kernel and
// back, and the port's own bus cycle. Here the port is the tests' virtual
// ppdev port, and each request also makes a real system call that the
// kernel refuses at once ("kernel" 1): what is measured is the library, the
// crossing into the kernel and the simulated bench; a real port adds its
// bus cycle, about 1 us at ISA speed, which the simulated bench charges as
// its access latency.
//
// From that cost, the readings per point of each meter model: the run of
// the tests (two cycles, 10 ms per point) on the simulated backend, against
// the same run through libieee1284 with every ppdev request costing the
// port's 1 us plus the cost measured here.
//
// The program starts itself again with the virtual port preloaded.
#include "instrument/clock.h"
#include "instrument/ieee1284_port.h"
#include "instrument/instrument_driver.h"
#include "measurement/run_guard.h"
#include "short_run.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <ieee1284.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

template <class F> F virtualPort(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

void setKernelCrossing(bool on) {
    virtualPort<void (*)(int)>("virtual_ppdev_set_kernel_crossing")(on ? 1 : 0);
}

void setRequestCost(long ns) {
    virtualPort<void (*)(long)>("virtual_ppdev_set_request_cost")(ns);
}

long deviceRequests() {
    return virtualPort<long (*)()>("virtual_ppdev_register_requests")();
}

// The virtual port opened and claimed through the library itself.
class ClaimedPort {
public:
    ClaimedPort() {
        if (ieee1284_find_ports(&list_, 0) != E1284_OK)
            return;
        for (int i = 0; i < list_.portc; ++i)
            if (std::strcmp(list_.portv[i]->name, "parport0") == 0)
                port_ = list_.portv[i];
        int caps = 0;
        if (port_ &&
            (ieee1284_open(port_, 0, &caps) != E1284_OK || ieee1284_claim(port_) != E1284_OK))
            port_ = nullptr;
    }
    ~ClaimedPort() {
        if (port_) {
            ieee1284_release(port_);
            ieee1284_close(port_);
        }
        ieee1284_free_ports(&list_);
    }
    parport* get() const { return port_; }

private:
    parport_list list_{};
    parport* port_ = nullptr;
};

void BM_LibraryWriteData(benchmark::State& state) {
    ClaimedPort p;
    if (!p.get())
        return state.SkipWithError("no virtual port");
    setKernelCrossing(state.range(0) != 0);
    unsigned char v = 0;
    for (auto _ : state)
        ieee1284_write_data(p.get(), ++v);
    setKernelCrossing(false);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LibraryWriteData)->ArgName("kernel")->Arg(0)->Arg(1);

void BM_LibraryReadData(benchmark::State& state) {
    ClaimedPort p;
    if (!p.get())
        return state.SkipWithError("no virtual port");
    setKernelCrossing(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(ieee1284_read_data(p.get()));
    setKernelCrossing(false);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LibraryReadData)->ArgName("kernel")->Arg(0)->Arg(1);

// The crossing alone: an ioctl the kernel refuses at once.
void BM_KernelCrossingOnly(benchmark::State& state) {
    const int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    for (auto _ : state)
        benchmark::DoNotOptimize(syscall(SYS_ioctl, fd, PPRDATA, nullptr));
    ::close(fd);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KernelCrossingOnly);

// A whole read cycle of the program through the real backend: seven
// accesses of the program, nine ppdev requests (the data direction is a
// request of its own, twice per read cycle). Items are program accesses.
void BM_RealReadCycle(benchmark::State& state) {
    Ieee1284PortDriver port(makeIeee1284Library(), steadyInstrumentClock());
    port.open();
    port.setReadMode(true);
    InstrumentDriver d(&port);
    d.dataPort = 0x378;
    d.controlPort = 0x37A;
    d.readBus(0x84); // claims the port
    const PortReport report = port.report();
    if (report.ports.empty() || !report.ports.front().claimed)
        return state.SkipWithError("the virtual port was not claimed");
    setKernelCrossing(state.range(0) != 0);
    const long before = deviceRequests();
    for (auto _ : state)
        benchmark::DoNotOptimize(d.readBus(0x84));
    setKernelCrossing(false);
    state.counters["requests/cycle"] =
        static_cast<double>(deviceRequests() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * 7);
}
BENCHMARK(BM_RealReadCycle)->ArgName("kernel")->Arg(0)->Arg(1);

QString programDir(QTemporaryDir& dir, const char* portDriver) {
    QFile ini(dir.filePath(QStringLiteral("morvane.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write(QByteArray("[Instruments]\r\nPort driver=") + portDriver + "\r\n");
    return dir.path();
}

// What one ppdev request costs here beyond the port's own bus cycle.
double measuredRequestNs() {
    ClaimedPort p;
    if (!p.get())
        return 0;
    setKernelCrossing(true);
    constexpr int kRequests = 200'000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRequests; ++i)
        ieee1284_write_data(p.get(), static_cast<unsigned char>(i));
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    setKernelCrossing(false);
    return spent.count() / kRequests;
}

// Readings per point of one meter model (the argument) in the run of the
// tests, with the program's slices of 0.11 s.
void BM_ReadingsPerPoint(benchmark::State& state) {
    const int model = static_cast<int>(state.range(0));
    const double requestNs = measuredRequestNs();
    double simulated = 0;
    double real = 0;
    for (auto _ : state) {
        QTemporaryDir simulatedDir;
        VirtualClock clock;
        simulated =
            runShortMeasurement(programDir(simulatedDir, "simulated"), model, clock, kSliceSeconds)
                .readingsPerPoint;
        QTemporaryDir realDir;
        setRequestCost(static_cast<long>(1000 + requestNs));
        real = runShortMeasurement(programDir(realDir, "real"), model, steadyInstrumentClock(),
                                   kSliceSeconds)
                   .readingsPerPoint;
        setRequestCost(-1);
    }
    state.counters["request_ns"] = 1000 + requestNs;
    state.counters["simulated"] = simulated;
    state.counters["real_port"] = real;
}
BENCHMARK(BM_ReadingsPerPoint)
    ->ArgName("model")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!dlsym(RTLD_DEFAULT, "virtual_ppdev_register_requests")) {
        setenv("LD_PRELOAD", VIRTUAL_PPDEV_LIBRARY, 1);
        execv("/proc/self/exe", argv);
        std::perror("cannot start again with the virtual port");
        return 1;
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
