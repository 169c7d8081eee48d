/*
 * Tests the simulated bench through the instrument driver. Each test builds a virtual clock, a
 * SimulatedBench on it and an InstrumentDriver pointed at the bench's data and control ports. The
 * tests then check capacitance readings, the cell's hysteresis and drift, range saturation, absent
 * devices, the timer's counting and the time readings and accesses cost. Readings are compared
 * with the cell's own ideal capacitance, and durations with the virtual clock, so timing checks
 * are exact and never depend on wall time.
 */
#include "instrument/simulated_bench.h"

#include "instrument/clock.h"
#include "instrument/instrument_driver.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace std::chrono_literals;

// Members are built in declaration order: the clock first, then the bench that runs on it, then
// the driver that talks to the bench. Read mode is switched on because without it the data lines
// never turn round and no device status can be read, as AWrongCycleGivesAWrongResult shows. The
// control port is the base address plus 2.
struct Bench {
    explicit Bench(SimulatedBenchConfig config = {}) : bench(config, clock), driver(&bench) {
        bench.open();
        bench.setReadMode(true);
        driver.dataPort = config.baseAddress;
        driver.controlPort = config.baseAddress + 2;
    }
    VirtualClock clock;
    SimulatedBench bench;
    InstrumentDriver driver;
};

TEST(SimulatedBench, EveryModelReadsTheCellsCapacitance) {
    // A fresh Bench for each model and range keeps the cell's sweep history from one case out of
    // the next. The potentials go up to 0.8 V and back down, so readings are checked on both
    // branches of the cell's curve. The tolerance is 6 noise sigmas plus 2 pF.
    for (int model = 0; model < 3; ++model) {
        for (int range = 0; range < 2; ++range) {
            Bench b;
            b.driver.meterModel = model;
            b.driver.deriveFactors(); // default calibration: zero 0, factor 1
            ASSERT_TRUE(b.driver.meterTest()) << model;
            b.driver.meterOn(2, static_cast<std::uint8_t>(range), -0.1);
            for (double e : {-0.1, 0.2, 0.42, 0.8, 0.42, 0.1}) {
                b.driver.meterSetPotential(e);
                EXPECT_NEAR(b.bench.cell().potential(), e, 1.1e-3);
                const double expected = b.bench.cell().idealCapacitance();
                const double c = b.driver.meterCapacitance();
                EXPECT_NEAR(c, expected, 6 * SimulatedCell::kNoiseSigma + 2e-12)
                    << "model " << model << " range " << range << " at " << e << " V";
            }
        }
    }
}

TEST(SimulatedBench, TheCellHasAPeakThatMovesWithTheSweepDirectionAndDrifts) {
    SimulatedCell cell;
    // The cell is brought to 0.40 V once from below and once from above. The rising value must
    // exceed the falling one by more than 0.5 nF. Going down to -0.1 V and back up starts a new
    // cycle, whose peak must be higher than the first one's but by less than 1 %.
    cell.setPotential(0.0);
    cell.setPotential(0.40);
    const double rising = cell.idealCapacitance();
    cell.setPotential(1.0);
    cell.setPotential(0.40);
    const double falling = cell.idealCapacitance();
    EXPECT_GT(rising, falling + 0.5e-9);
    EXPECT_GT(rising, 15e-9);
    cell.setPotential(-0.1);
    const int cycle = cell.cycle();
    cell.setPotential(0.40);
    EXPECT_EQ(cell.cycle(), cycle + 1);
    EXPECT_GT(cell.idealCapacitance(), rising);
    EXPECT_LT(cell.idealCapacitance(), rising * 1.01);
}

TEST(SimulatedBench, RangesSaturateAndOpenElectrodesReadNearZero) {
    Bench b;
    b.driver.meterModel = 0;
    b.driver.deriveFactors();
    // Range 0 clips: the ideal value is above 21 nF, yet the reading stays within 1 pF of 20 nF.
    // Range 1 follows the cell within 30 pF. With the meter off, the reading must stay under 50 pF
    // in size.
    b.driver.meterOn(2, 0, 2.0); // the top of the converter: far above 20 nF
    EXPECT_GT(b.bench.cell().idealCapacitance(), 21e-9);
    EXPECT_NEAR(b.driver.meterCapacitance(), 20e-9, 1e-12);
    b.driver.meterOn(2, 1, 2.0);
    EXPECT_NEAR(b.driver.meterCapacitance(), b.bench.cell().idealCapacitance(), 30e-12);
    b.driver.meterOff();
    EXPECT_LT(std::abs(b.driver.meterCapacitance()), 50e-12);
}

TEST(SimulatedBench, AbsentDevicesAreNotReady) {
    SimulatedBenchConfig config;
    config.timerPresent = false;
    config.meter1Present = false;
    config.boardPresent = false;
    // Timer, first meter and converter board are all absent. Models 0 and 1 must fail their test,
    // while model 2 still passes. The default Bench below shows that the timer test passes when
    // the timer is present.
    Bench b(config);
    EXPECT_FALSE(b.driver.timerTest());
    b.driver.meterModel = 0; // the meter answers, its converter board does not
    EXPECT_FALSE(b.driver.meterTest());
    b.driver.meterModel = 1;
    EXPECT_FALSE(b.driver.meterTest());
    b.driver.meterModel = 2;
    EXPECT_TRUE(b.driver.meterTest());

    Bench present;
    EXPECT_TRUE(present.driver.timerTest());
}

// The timer counts while its four bytes are read: around a carry out of the
// low byte, out of byte 1 and out of byte 2, every reading lies between the
// counts at the start and at the end of the reading.
TEST(SimulatedBench, ATimerReadAcrossACarryGivesACountOfTheReadingsTime) {
    // Each count is 10 us, so a wrap of 0x100 counts is reached 2560 us after the start. Offsets
    // from -60 to +10 us put the read just before, across and just after the carry. For example,
    // at offset -5 the read starts 2555 us after the start command ends, so the count may be no
    // lower than 255.
    for (const std::int64_t wrap : {0x100LL, 0x10000LL, 0x1000000LL}) {
        for (int offsetUs = -60; offsetUs <= 10; ++offsetUs) {
            Bench b;
            b.driver.timerReset();
            const auto startFrom = b.clock.now();
            b.driver.timerStart();
            const auto startTo = b.clock.now();
            b.clock.waitUntil(startTo + wrap * 10us + offsetUs * 1us);
            const auto readFrom = b.clock.now();
            const double t = b.driver.timerTime();
            const auto readTo = b.clock.now();
            // The count starts somewhere within the start command's bus cycle.
            const auto lowest = (readFrom - startTo) / 10us;
            // The widest window is used: from the start command's beginning to the read's end. The
            // reading t is in seconds, and t*1e5 turns it into 10 us counts.
            const auto highest = (readTo - startFrom) / 10us;
            const auto count = std::llround(t * 1e5);
            EXPECT_GE(count, lowest) << std::hex << wrap << std::dec << " " << offsetUs << " us";
            EXPECT_LE(count, highest) << std::hex << wrap << std::dec << " " << offsetUs << " us";
        }
    }
}

TEST(SimulatedBench, TheTimerCountsTenMicrosecondStepsAndStartDoesNotClear) {
    Bench b;
    b.driver.timerReset();
    b.driver.timerStart();
    // 100 ms is 10000 counts, or 0.1 s within 0.1 ms. A second start must keep counting from where
    // the timer was. Once stopped, the time must not move. A reset brings it back to exactly 0.
    b.clock.spend(100ms);
    const double t1 = b.driver.timerTime();
    EXPECT_NEAR(t1, 0.1, 1e-4);
    b.driver.timerStart();
    EXPECT_GT(b.driver.timerTime(), t1);
    b.driver.timerStop();
    const double stopped = b.driver.timerTime();
    b.clock.spend(50ms);
    EXPECT_EQ(b.driver.timerTime(), stopped);
    b.driver.timerReset();
    EXPECT_EQ(b.driver.timerTime(), 0);
}

TEST(SimulatedBench, ATimerThatDoesNotCountHangsNoReading) {
    SimulatedBenchConfig config;
    // With a timer that never counts, models 1 and 2 must still finish a reading within 150 ms of
    // virtual time. Their value must stay within 6 noise sigmas of the cell.
    config.timerCounts = false;
    for (int model = 1; model < 3; ++model) {
        Bench b(config);
        b.driver.meterModel = model;
        b.driver.deriveFactors();
        b.driver.meterOn(2, 0, 0.0);
        EXPECT_FALSE(b.driver.timerTest());
        const auto before = b.clock.now();
        const double c = b.driver.meterCapacitance();
        EXPECT_LT(b.clock.now() - before, 150ms);
        EXPECT_NEAR(c, b.bench.cell().idealCapacitance(), 6 * SimulatedCell::kNoiseSigma);
    }
}

TEST(SimulatedBench, ReadingsOfModels1And2TakeThePauseAndTheMeasuringTime) {
    Bench b;
    b.driver.meterModel = 2;
    b.driver.meterOn(2, 0, 0.0);
    const auto before = b.clock.now();
    b.driver.meterCapacitance();
    const auto spent = b.clock.now() - before;
    EXPECT_GE(spent, 25ms); // 20 ms pause + 5 ms measuring time
    EXPECT_LT(spent, 30ms);
}

TEST(SimulatedBench, AWrongCycleGivesAWrongResult) {
    // Without read mode the data lines never turn round: the port reads back
    // its own output, and the meter's status is not seen.
    VirtualClock clock;
    SimulatedBench bench({}, clock);
    bench.open();
    InstrumentDriver driver(&bench);
    driver.dataPort = 0x378;
    driver.controlPort = 0x37A;
    driver.meterModel = 1;
    EXPECT_FALSE(driver.meterTest());
    bench.setReadMode(true);
    EXPECT_TRUE(driver.meterTest());

    // A read strobe without the read select bit drives nothing.
    bench.writePort(0x378, 0xF0);
    bench.writePort(0x37A, 0x04);
    bench.writePort(0x37A, 0x0C);
    bench.writePort(0x37A, 0x2C);
    bench.writePort(0x37A, 0x28);
    EXPECT_EQ(bench.readPort(0x378), 0xFF);
    bench.writePort(0x37A, 0x0C);

    // The wrong port: nothing answers.
    driver.dataPort = 0x278;
    driver.controlPort = 0x27A;
    EXPECT_FALSE(driver.meterTest());
}

TEST(SimulatedBench, AccessesCostTheirLatency) {
    SimulatedBenchConfig config;
    // readBus is one address phase of 3 accesses plus a read cycle of 4. At 3 us each, that makes
    // 7 × 3 = 21 us.
    config.accessLatency = 3us;
    Bench b(config);
    const auto before = b.clock.now();
    b.driver.readBus(0x84);
    EXPECT_EQ(b.clock.now() - before, 21us); // seven accesses
}

} // namespace
