// The cost of the simulated bench beyond its modelled latency: the bench runs
// on a virtual clock, so the 1 us an access models costs no real time and
// what is measured is the simulation alone.
#include "instrument/clock.h"
#include "instrument/instrument_driver.h"
#include "instrument/simulated_bench.h"

#include <benchmark/benchmark.h>

namespace {

// Forwards to the bench and counts the port accesses.
class CountingPort final : public IoPortDriver {
public:
    CountingPort(SimulatedBench& bench, InstrumentClock& clock)
        : IoPortDriver(clock), bench_(bench) {
        open();
    }
    ~CountingPort() override { close(); }
    long accesses = 0;
    bool isSimulated() const override { return true; }
    QString statusText() const override { return {}; }
    QString detailText() const override { return {}; }

protected:
    bool doOpen() override { return true; }
    void doClose() override {}
    void doWrite(std::uint16_t a, std::uint8_t v) override {
        ++accesses;
        bench_.writePort(a, v);
    }
    std::uint8_t doRead(std::uint16_t a) override {
        ++accesses;
        return bench_.readPort(a);
    }

private:
    SimulatedBench& bench_;
};

struct Setup {
    Setup() : bench({}, clock) {
        bench.open();
        bench.setReadMode(true);
    }
    VirtualClock clock;
    SimulatedBench bench;
};

void BM_PortWrite(benchmark::State& state) {
    Setup s;
    std::uint8_t v = 0;
    for (auto _ : state)
        s.bench.writePort(0x378, ++v);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PortWrite);

// A whole read cycle of the timer's low byte: seven accesses.
void BM_ReadCyclePerAccess(benchmark::State& state) {
    Setup s;
    InstrumentDriver d(&s.bench);
    d.DataPort = 0x378;
    d.ControlPort = 0x37A;
    for (auto _ : state)
        benchmark::DoNotOptimize(d.ReadPort(0x84));
    state.SetItemsProcessed(state.iterations() * 7); // items = port accesses
}
BENCHMARK(BM_ReadCyclePerAccess);

// One pass of a run with model 0: the instrument clock and one reading.
void BM_Model0Pass(benchmark::State& state) {
    Setup s;
    CountingPort port(s.bench, s.clock);
    InstrumentDriver d(&port);
    d.DataPort = 0x378;
    d.ControlPort = 0x37A;
    d.MeterModel = 0;
    d.CMTROn(2, 0, 0.2);
    port.accesses = 0;
    long passes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(d.GetTime());
        benchmark::DoNotOptimize(d.CMTRGetCapacitance());
        ++passes;
    }
    state.counters["accesses/pass"] = static_cast<double>(port.accesses) / passes;
    state.counters["modelled_us/pass"] =
        static_cast<double>(port.accesses) / passes * 1.0; // 1 us per access
}
BENCHMARK(BM_Model0Pass);

} // namespace

BENCHMARK_MAIN();
