// How many readings a run fits into each point on the simulated bench in real
// time (meter model 0, 1 us per port access, 10 ms per point), against the
// theoretical maximum: the point period over the modelled time of one pass.
// The same run on a virtual clock, where only modelled time passes, gives
// that maximum exactly.
#include "instrument/clock.h"
#include "instrument/instrument_driver.h"
#include "instrument/simulated_bench.h"
#include "measurement/run_control.h"
#include "measurement/sweep_program.h"

#include <benchmark/benchmark.h>

namespace {

class DriverInstruments final : public RunInstruments {
public:
    explicit DriverInstruments(InstrumentDriver& d) : d_(d) {}
    double GetTime() override { return d_.GetTime(); }
    double CMTRGetCapacitance() override { return d_.CMTRGetCapacitance(); }
    void CMTRSetPotential(double p) override { d_.CMTRSetPotential(p); }
    void TimerReset() override { d_.TimerReset(); }
    void TimerStart() override { d_.TimerStart(); }

private:
    InstrumentDriver& d_;
};

struct CountReadings final : RunDisplay {
    long readings = 0;
    long points = 0;
    void pointStored(const StoredPoint& p) override {
        if (p.point > 0) { // point 0 waits for the clock to pass 0, not for its period
            readings += p.readings;
            ++points;
        }
    }
    void cycleStarted(double, double) override {}
};

// Readings per point over `slices` slices of the default run.
double readingsPerPoint(InstrumentClock& clock, int slices) {
    SimulatedBench bench({}, clock);
    bench.open();
    bench.setReadMode(true);
    InstrumentDriver driver(&bench);
    driver.DataPort = 0x378;
    driver.ControlPort = 0x37A;

    MeasurementState m;
    applySweepSpeedText(m, u"100");
    applyPotentialStepText(m, u"1");
    updatePointPeriod(m);
    m.CycleCount = 1;
    buildSweepProgram(m, -0.1, 1.0);
    sizeCapacitanceTable(m);
    m.CycleIndex = 1;
    driver.CMTROn(2, 0, 0.0);
    driver.TimerReset();
    driver.TimerStart();

    DriverInstruments instruments(driver);
    CountReadings count;
    for (int i = 0; i < slices; ++i)
        if (measurementSlice(m, instruments, count) == SliceEnd::LastCycleDone)
            break;
    driver.CMTROff();
    return count.points ? static_cast<double>(count.readings) / count.points : 0;
}

void BM_ReadingsPerPoint(benchmark::State& state) {
    double real = 0;
    double theoretical = 0;
    for (auto _ : state) {
        VirtualClock virtualClock;
        theoretical = readingsPerPoint(virtualClock, 10);
        real = readingsPerPoint(steadyInstrumentClock(), 10); // 1.1 s of real time
    }
    state.counters["readings_per_point"] = real;
    state.counters["theoretical"] = theoretical;
    state.counters["percent_of_max"] = theoretical > 0 ? 100 * real / theoretical : 0;
}
BENCHMARK(BM_ReadingsPerPoint)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
