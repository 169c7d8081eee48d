#pragma once

#include "instrument/port_driver.h"
#include "instrument/simulated_cell.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

// What the simulated bench holds and how it behaves.
struct SimulatedBenchConfig {
    std::uint16_t baseAddress = 0x378; // data register; control at +2
    bool timerPresent = true;
    bool timerCounts = true;   // false: a timer that answers but never counts
    bool meter0Present = true; // VX-610
    bool boardPresent = true;  // BQ-375, the converter of the VX-610
    bool meter1Present = true; // VX-420
    bool meter2Present = true; // VX-530
    std::chrono::nanoseconds accessLatency{1000};
    std::chrono::nanoseconds meter1MeasuringTime{std::chrono::milliseconds(5)};
    std::chrono::nanoseconds meter2MeasuringTime{std::chrono::milliseconds(5)};
    std::uint64_t seed = 1;
    // Faults, each from the given time after the bench was made (none when
    // not set): the timer stops counting and takes no more commands; the bus
    // floats (cable pulled, box switched off: every read gives 0xFF, writes
    // go nowhere, the meters lose their state); the port itself fails in use.
    std::optional<std::chrono::nanoseconds> timerStopsAfter;
    std::optional<std::chrono::nanoseconds> busFloatsAfter;
    std::optional<std::chrono::nanoseconds> portFailsAfter;
};

// A parallel port with the instrument bus behind it, in process. The bus
// decoder watches the control register the way the hardware does: the
// address is latched when bit 3 rises, a write strobe is bit 2 rising with
// bit 1 clear, a read strobe is bit 2 falling with bits 1 and 5 set, and
// the device drives the data lines until the strobe ends. A wrong cycle
// therefore gives a wrong result, as it would on the bench. Every port
// access costs the configured latency on the clock.
class SimulatedBench final : public IoPortDriver {
public:
    SimulatedBench(const SimulatedBenchConfig& config, InstrumentClock& clock);
    ~SimulatedBench() override;

    const SimulatedBenchConfig& config() const { return config_; }
    SimulatedCell& cell();
    // Whether a meter holds its electrodes switched on (never while the bus floats).
    bool meterSwitchedOn() const;

    bool isSimulated() const override { return true; }
    PortReport report() const override;

protected:
    bool doOpen() override { return true; }
    void doClose() override {}
    void doWrite(std::uint16_t address, std::uint8_t value) override;
    std::uint8_t doRead(std::uint16_t address) override;

private:
    void controlChanged(std::uint8_t next);
    std::uint8_t pcDrivenData() const;

    void checkPortFailure();

    struct Bus;
    SimulatedBenchConfig config_;
    std::unique_ptr<Bus> bus_;
    std::uint8_t data_ = 0;
    std::uint8_t control_ = 0x0C;
    std::uint8_t address_ = 0;
    std::uint8_t driven_ = 0xFF;
    bool driving_ = false;
};
