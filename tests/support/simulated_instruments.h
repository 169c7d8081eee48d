#pragma once

// The instruments of a run on the simulated bench, for the tests and the
// benchmarks of the acquisition: on a virtual clock the run takes no real
// time, on the steady clock it runs as it would on the hardware.

#include "instrument/clock.h"
#include "instrument/instrument_driver.h"
#include "instrument/simulated_bench.h"
#include "measurement/run_guard.h"

#include <cstdint>
#include <functional>

// Opens `bench` with its bus turned round for reads, and puts `driver` on
// the usual port addresses (0x378 and its control register 0x37A).
void connectToBench(SimulatedBench& bench, InstrumentDriver& driver);

// A run's instruments as `driver` works them. Steady time is the driver's
// clock, so that a run on a virtual clock judges its timer by virtual time.
class DriverInstruments final : public RunInstruments {
public:
    explicit DriverInstruments(InstrumentDriver& d) : d_(d) {}
    double timerTime() override { return d_.timerTime(); }
    double meterCapacitance() override { return d_.meterCapacitance(); }
    void meterSetPotential(double p) override {
        // The converter steps on after each point: a throw here is a throw
        // in the middle of the worker's loop.
        if (++steps_ == throwAtStep && throwing)
            throwing();
        d_.meterSetPotential(p);
    }
    void timerReset() override { d_.timerReset(); }
    void timerStart() override { d_.timerStart(); }
    void timerStop() override { d_.timerStop(); }
    void meterOn(int e, int r, double p) override {
        d_.meterOn(static_cast<std::uint8_t>(e), static_cast<std::uint8_t>(r), p);
    }
    void meterOff() override { d_.meterOff(); }
    std::int64_t steadyNanoseconds() override { return d_.clock().now().count(); }
    void waitUntilSteady(std::int64_t ns) override {
        d_.clock().waitUntil(InstrumentClock::Duration(ns));
    }

    // What the converter's step numbered `throwAtStep` throws (none: nothing).
    int throwAtStep = 0;
    std::function<void()> throwing;

private:
    InstrumentDriver& d_;
    int steps_ = 0;
};
