// The cost of the simulated bench beyond its modelled latency: the bench runs
// on a virtual clock, so the 1 us an access models costs no real time and
// what is measured is the simulation alone. Also a whole quiet run on the
// virtual clock, which shows how evenly the points share the readings.
#include "instrument/clock.h"
#include "instrument/instrument_driver.h"
#include "instrument/simulated_bench.h"
#include "measurement/run_guard.h"
#include "measurement/sweep_program.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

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
    PortReport report() const override { return {}; }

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
    d.dataPort = 0x378;
    d.controlPort = 0x37A;
    for (auto _ : state)
        benchmark::DoNotOptimize(d.readBus(0x84));
    state.SetItemsProcessed(state.iterations() * 7); // items = port accesses
}
BENCHMARK(BM_ReadCyclePerAccess);

// One pass of a run with model 0: the instrument clock and one reading.
void BM_Model0Pass(benchmark::State& state) {
    Setup s;
    CountingPort port(s.bench, s.clock);
    InstrumentDriver d(&port);
    d.dataPort = 0x378;
    d.controlPort = 0x37A;
    d.meterModel = 0;
    d.meterOn(2, 0, 0.2);
    port.accesses = 0;
    long passes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(d.timerTime());
        benchmark::DoNotOptimize(d.meterCapacitance());
        ++passes;
    }
    state.counters["accesses/pass"] = static_cast<double>(port.accesses) / passes;
    state.counters["modelled_us/pass"] =
        static_cast<double>(port.accesses) / passes * 1.0; // 1 us per access
}
BENCHMARK(BM_Model0Pass);

// The run's view of the driver; notes on the virtual clock when the
// instrument clock was last cleared and started.
class TimedInstruments final : public RunInstruments {
public:
    TimedInstruments(InstrumentDriver& d, InstrumentClock& c) : d_(d), c_(c) {}
    double timerTime() override { return d_.timerTime(); }
    double meterCapacitance() override { return d_.meterCapacitance(); }
    void meterSetPotential(double p) override { d_.meterSetPotential(p); }
    void timerReset() override { d_.timerReset(); }
    void timerStart() override {
        d_.timerStart();
        started = c_.now();
    }
    std::int64_t steadyNanoseconds() override { return c_.now().count(); }
    InstrumentClock::Duration started{0};

private:
    InstrumentDriver& d_;
    InstrumentClock& c_;
};

// A quiet run of model 0 at 10 ms per point (-500 .. 500 mV in 1 mV steps,
// one cycle of 2000 points). Counters: the share of points that averaged
// more than 105 % of the usual (median) number of readings, and of points
// stored before their deadline on the true clock, both in percent.
void BM_QuietRunReadingsPerPoint(benchmark::State& state) {
    double over = 0, early = 0;
    for (auto _ : state) {
        Setup s;
        InstrumentDriver d(&s.bench);
        d.dataPort = 0x378;
        d.controlPort = 0x37A;
        d.meterModel = 0;
        TimedInstruments in(d, s.clock);
        MeasurementState m;
        m.potentialStep = 0.001;
        m.pointPeriod = 0.01;
        m.cycleCount = 1;
        buildSweepProgram(m, -0.5, 0.5);
        RunProgress run;
        run.pointPeriod = m.pointPeriod;
        run.pointsPerCycle = m.pointsPerCycle;
        run.cycleCount = 1;
        run.sweepPotentials = m.sweepPotentials;

        struct Sink final : PointSink {
            TimedInstruments* in;
            InstrumentClock* clock;
            double period = 0;
            std::vector<double> readings;
            int early = 0;
            void pointFinished(const StoredPoint& p) override {
                readings.push_back(static_cast<double>(p.readings));
                const double elapsed =
                    std::chrono::duration<double>(clock->now() - in->started).count();
                if (elapsed < p.point * period - 20e-6)
                    ++early;
            }
        } sink;
        sink.in = &in;
        sink.clock = &s.clock;
        sink.period = m.pointPeriod;

        in.meterOn(2, 0, m.sweepPotentials.front());
        in.timerReset();
        in.timerStart();
        RunGuard guard(m.pointsPerCycle * m.pointPeriod);
        guard.clockRestarted(in.steadyNanoseconds());
        while (acquisitionSlice(run, in, sink, guard) == SliceEnd::TimeUp) {
        }
        // Point 0 waits only for the clock to pass 0: it is left out.
        std::vector<double> r(sink.readings.begin() + 1, sink.readings.end());
        std::vector<double> sorted = r;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        const double usual = sorted[sorted.size() / 2];
        const auto n =
            std::count_if(r.begin(), r.end(), [&](double x) { return x > 1.05 * usual; });
        over = 100.0 * static_cast<double>(n) / static_cast<double>(r.size());
        early = 100.0 * sink.early / static_cast<double>(sink.readings.size());
    }
    state.counters["percent_over_105"] = over;
    state.counters["percent_early"] = early;
}
BENCHMARK(BM_QuietRunReadingsPerPoint)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
