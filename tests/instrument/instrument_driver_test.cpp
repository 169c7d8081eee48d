/*
 * Tests the instrument driver's bus cycles and its meter and timer routines against a recording
 * port. The port logs each access, answers reads from queued or fixed values and keeps a clock
 * that the driver's waits run on. Every bus write is six port accesses and every read is seven;
 * busOps folds these back into 'W' and 'R' operations with address and value, and most tests
 * compare those. Meter routines branch on meterModel 0, 1 or 2, and the tests show that any other
 * model writes nothing.
 */
#include "instrument/instrument_driver.h"

#include "recording_port.h"

#include <gtest/gtest.h>

namespace {

struct DriverFixture : testing::Test {
    RecordingPort port;
    InstrumentDriver driver{&port};
    // The fixture starts on the LPT1 addresses, 0x378 for data and 0x37A for control.
    DriverFixture() {
        driver.dataPort = 0x378;
        driver.controlPort = 0x37A;
    }
    std::vector<BusOp> ops() const { return busOps(port.accesses); }
};

using Access = RecordingPort::Access;

// Write cycle: the address goes on the data lines, control 0x04 then 0x0C; the value follows with
// 0x08 then 0x0C. A read repeats the address phase, then 0x2E turns the port around, 0x2A strobes,
// the data is read and 0x0C restores. These are the bytes the port driver maps to library lines.
TEST_F(DriverFixture, WriteAndReadCyclesIssueTheExactPortAccesses) {
    port.queue(0x84, {0x5A});
    driver.writeBus(0x85, 0x42);
    EXPECT_EQ(driver.readBus(0x84), 0x5A);
    const std::vector<Access> expected = {
        {true, 0x378, 0x85}, {true, 0x37A, 0x04},  {true, 0x37A, 0x0C}, {true, 0x378, 0x42},
        {true, 0x37A, 0x08}, {true, 0x37A, 0x0C}, //
        {true, 0x378, 0x84}, {true, 0x37A, 0x04},  {true, 0x37A, 0x0C}, {true, 0x37A, 0x2E},
        {true, 0x37A, 0x2A}, {false, 0x378, 0x5A}, {true, 0x37A, 0x0C}};
    EXPECT_EQ(port.accesses, expected);
}

// The ports are taken from the fields at each call, so changing them takes effect on the next
// cycle.
TEST_F(DriverFixture, CyclesGoToTheSelectedPort) {
    driver.dataPort = 0xEC00;
    driver.controlPort = 0xEC02;
    driver.writeBus(0x86, 0);
    ASSERT_EQ(port.accesses.size(), 6u);
    for (const auto& a : port.accesses)
        EXPECT_TRUE(a.port == 0xEC00 || a.port == 0xEC02);
}

struct CodeCase {
    int model;
    double volts;
    double dacZero;
    std::vector<BusOp> writes;
};

// Codes are 12-bit, written as high then low byte: model 1 at 0.5 V gives 0x09F4 = 2548; model 2
// clamps to 0 and 0xFFF. Model 0 falls with voltage (1 V gives 0x400 and -2 V clamps to 0xFFF).
// Its dacZero is added in code units, so 2048.5 rounds to 2048 and 2049.5 to 2050.
TEST_F(DriverFixture, ConverterCodesAreClampedAndRoundedHalvesToEven) {
    const std::vector<CodeCase> cases = {
        {1, 0.5, 0, {{'W', 0xF1, 0x09}, {'W', 0xF0, 0xF4}}},
        {2, -2.5, 0, {{'W', 0x99, 0x00}, {'W', 0x98, 0x00}}},
        {2, 3.0, 0, {{'W', 0x99, 0x0F}, {'W', 0x98, 0xFF}}},
        {0, 1.0, 0, {{'W', 0x96, 0x0A}, {'W', 0x94, 0x04}, {'W', 0x95, 0x00}}},
        {0, -2.0, 0, {{'W', 0x96, 0x0A}, {'W', 0x94, 0x0F}, {'W', 0x95, 0xFF}}},
        {0, 0.0, 0.5, {{'W', 0x96, 0x0A}, {'W', 0x94, 0x08}, {'W', 0x95, 0x00}}}, // 2048.5
        {0, 0.0, 1.5, {{'W', 0x96, 0x0A}, {'W', 0x94, 0x08}, {'W', 0x95, 0x02}}}, // 2049.5
    };
    for (const auto& c : cases) {
        port.accesses.clear();
        driver.meterModel = c.model;
        driver.dacZero = c.dacZero;
        driver.meterSetPotential(c.volts);
        EXPECT_EQ(ops(), c.writes) << "model " << c.model << " at " << c.volts << " V";
    }
}

TEST(ControlByte, ElectrodesAndRangesPerModel) {
    struct Case {
        int model, electrodes, range;
        std::optional<std::uint8_t> byte;
    };
    // No byte exists for five electrodes on model 0, four on models 1 and 2, range 2 or an unknown
    // model.
    const Case cases[] = {
        {0, 2, 0, 1},  {0, 3, 1, 25}, {0, 4, 0, 13}, {0, 4, 1, 29},  {0, 5, 0, {}},
        {1, 2, 1, 5},  {1, 3, 0, 3},  {1, 4, 0, {}}, {2, 2, 0, 1},   {2, 3, 1, 7},
        {2, 4, 1, {}}, {1, 2, 2, {}}, {3, 2, 0, {}}, {-1, 2, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstrumentDriver::controlByte(c.model, c.electrodes, c.range), c.byte)
            << c.model << "/" << c.electrodes << "/" << c.range;
}

TEST_F(DriverFixture, Model1SwitchOnLoadsTheCountersAfterTheControlByte) {
    driver.meterModel = 1;
    driver.meterOn(2, 1, 0.0);
    // The sequence is the converter at 0 V, then controlByte(1, 2, 1) = 5, then the counter loads
    // and a final read.
    const std::vector<BusOp> expected = {{'W', 0xF1, 0x08}, {'W', 0xF0, 0x00}, // 2048 at 0 V
                                         {'W', 0xF2, 5},                       //
                                         {'W', 0xF7, 0x74}, {'W', 0xF5, 0xFF}, {'W', 0xF5, 0xFF},
                                         {'W', 0xF7, 0xB4}, {'W', 0xF6, 0x32}, {'W', 0xF6, 0x00},
                                         {'W', 0xF7, 0x34}, {'W', 0xF4, 0xFF}, {'W', 0xF4, 0xFF},
                                         {'R', 0xF1, 0xFF}};
    EXPECT_EQ(ops(), expected);
    EXPECT_EQ(driver.activeRange, 1);

    port.accesses.clear();
    driver.meterOn(4, 0, 0.0); // no control byte, the counters all the same
    // Twelve is the full sequence less the missing control byte.
    EXPECT_EQ(ops().size(), 12u);
    EXPECT_EQ(ops()[2], (BusOp{'W', 0xF7, 0x74}));
}

TEST_F(DriverFixture, SwitchOffPerModel) {
    // Each model switches off with a single zero write to its own address.
    for (auto [model, addr] : {std::pair{0, 0xC0}, {1, 0xF2}, {2, 0x9A}}) {
        port.accesses.clear();
        driver.meterModel = model;
        driver.meterOff();
        EXPECT_EQ(ops(), (std::vector<BusOp>{{'W', std::uint8_t(addr), 0}}));
    }
}

TEST(MeterPresence, PerModel) {
    struct Case {
        int model;
        std::vector<std::pair<std::uint8_t, std::uint8_t>> answers;
        bool present;
        size_t reads;
    };
    // The reads column counts bus reads: model 0 skips the 0x96 read once 0xC2 is wrong. The
    // boundary cases accept 0x28 to 0x2B for model 1 and 0x34 to 0x37 for model 2.
    const Case cases[] = {
        {0, {{0xC2, 0x5F}, {0x96, 0xF8}}, true, 2},
        {0, {{0xC2, 0x5E}, {0x96, 0xF7}}, false, 2},
        {0, {{0xC2, 0x5D}, {0x96, 0xF8}}, false, 1},
        {1, {{0xF0, 0x2B}}, true, 1},
        {1, {{0xF0, 0x28}}, true, 1},
        {1, {{0xF0, 0x2C}}, false, 1},
        {1, {{0xF0, 0x27}}, false, 1},
        {2, {{0x98, 0x37}}, true, 1},
        {2, {{0x98, 0x34}}, true, 1},
        {2, {{0x98, 0x38}}, false, 1},
        {2, {{0x98, 0x33}}, false, 1},
    };
    for (const auto& c : cases) {
        // A fresh port and driver per case keeps one case's queued answers from leaking into the
        // next.
        RecordingPort port;
        InstrumentDriver driver{&port};
        driver.dataPort = 0x378;
        driver.controlPort = 0x37A;
        for (auto [a, v] : c.answers)
            port.queue(a, {v});
        driver.meterModel = c.model;
        EXPECT_EQ(driver.meterTest(), c.present) << "model " << c.model;
        EXPECT_EQ(busOps(port.accesses).size(), c.reads) << "model " << c.model;
    }
}

TEST_F(DriverFixture, Model0ReadingArithmetic) {
    driver.meterModel = 0;
    driver.meterZeroText[0] = QStringLiteral("6");
    driver.meterFactorText[0] = QStringLiteral("2");
    driver.deriveZeros();
    driver.deriveFactors();
    port.queue(0xC1, {0x01});
    port.queue(0xC0, {0x00});
    EXPECT_DOUBLE_EQ(driver.meterCapacitance(), 5e-10);
    // Model 0 reads the high byte at 0xC1 before the low byte at 0xC0, and leaves lastCapacitance
    // untouched.
    EXPECT_EQ(ops(), (std::vector<BusOp>{{'R', 0xC1, 0x01}, {'R', 0xC0, 0x00}}));
    EXPECT_EQ(driver.lastCapacitance, 0);
}

TEST_F(DriverFixture, Model1ReadingArithmeticAndSequence) {
    driver.meterModel = 1;
    driver.meterZeroText[0] = QStringLiteral("1");
    driver.deriveZeros();
    driver.deriveFactors();
    EXPECT_DOUBLE_EQ(driver.meterFactor[0], 1.7e-10);
    // A timer that passes 0.02 s between two looks, then a busy status before completion.
    port.queue(0x84, {0x00, 0x00});
    port.queue(0x85, {0x00, 0x00, 0x08, 0x08}); // byte 1 is read before and after the others
    port.queue(0x86, {0x00, 0x00});
    port.queue(0x87, {0x00, 0x00});
    // The status at 0xF0 is polled until it reads 0x28.
    port.queue(0xF0, {0x2A, 0x28});
    // Counts are read low byte first and taken as 0xFFFF less the value, so 0xFF9B is 100 and
    // 0xFFCD is 50.
    port.queue(0xF5, {0x9B, 0xFF}); // measuring 100
    port.queue(0xF4, {0xCD, 0xFF}); // reference 50
    EXPECT_DOUBLE_EQ(driver.meterCapacitance(), 1.7e-10);
    const std::vector<BusOp> expected = {
        {'R', 0xF1, 0xFF}, {'W', 0x85, 0x00}, {'R', 0x85, 0x00}, {'R', 0x86, 0x00},
        {'R', 0x87, 0x00}, {'R', 0x84, 0x00}, {'R', 0x85, 0x00}, {'R', 0x85, 0x08},
        {'R', 0x86, 0x00}, {'R', 0x87, 0x00}, {'R', 0x84, 0x00}, {'R', 0x85, 0x08},
        {'R', 0xF2, 0xFF}, {'R', 0xF0, 0x2A}, {'R', 0xF0, 0x28}, {'R', 0xF5, 0x9B},
        {'R', 0xF5, 0xFF}, {'R', 0xF4, 0xCD}, {'R', 0xF4, 0xFF}};
    EXPECT_EQ(ops(), expected);
}

TEST_F(DriverFixture, Model2ReadingSequenceAndAReferenceOfZeroKeepsTheLastReading) {
    driver.meterModel = 2;
    driver.deriveFactors();
    driver.lastCapacitance = 3e-9;
    port.answer(0x85, 0x08); // a timer stuck at one count: the clock ends the pause
    port.answer(0x98, 0x34);
    port.queue(0x9B, {0x00});
    port.queue(0x9A, {0x27});
    // Model 2 counts are read high byte first and used as they are: 0x00, 0x27, 0x10 is 0x002710 =
    // 10000.
    port.queue(0x99, {0x10}); // measuring 10000
    port.queue(0x9D, {0x00});
    port.queue(0x9C, {0x00}); // reference 0
    EXPECT_EQ(driver.meterCapacitance(), 3e-9);
    const auto o = ops();
    ASSERT_GE(o.size(), 4u);
    EXPECT_EQ(o.front(), (BusOp{'W', 0x9B, 0}));
    EXPECT_EQ(o[1], (BusOp{'W', 0x85, 0}));
    const std::vector<BusOp> tail = {{'W', 0x9C, 0},    {'R', 0x98, 0x34}, {'W', 0x9D, 0},
                                     {'R', 0x9B, 0x00}, {'R', 0x9A, 0x27}, {'R', 0x99, 0x10},
                                     {'R', 0x9D, 0x00}, {'R', 0x9C, 0x00}, {'W', 0x9E, 0},
                                     {'W', 0x9B, 0}};
    ASSERT_GE(o.size(), tail.size());
    // Only the tail is compared, because the number of timer polls depends on the clock.
    EXPECT_EQ(std::vector<BusOp>(o.end() - static_cast<long>(tail.size()), o.end()), tail);

    port.accesses.clear();
    port.queue(0x9B, {0x00});
    port.queue(0x9A, {0x27});
    port.queue(0x99, {0x10});
    port.queue(0x9D, {0x03});
    port.queue(0x9C, {0xE8}); // reference 1000: ratio 10
    EXPECT_DOUBLE_EQ(driver.meterCapacitance(), 10 * 1.7e-12);
}

TEST_F(DriverFixture, TimerBytesGiveSeconds) {
    port.queue(0x84, {0x10, 0xFF});
    port.queue(0x85, {0x27, 0x27, 0xFF, 0xFF});
    port.queue(0x86, {0x00, 0xFF});
    port.queue(0x87, {0x00, 0xFF});
    // 0x2710 counts at 1e-5 s are 0.1 s; all ones are 0xFFFFFFFF counts, 42949.67295 s.
    EXPECT_DOUBLE_EQ(driver.timerTime(), 0.1);
    EXPECT_DOUBLE_EQ(driver.timerTime(), 42949.67295); // a floating bus: all ones
    // Two readings of five reads each.
    EXPECT_EQ(ops().size(), 10u);
}

// Byte 1 read again after the low byte tells whether a carry came between
// the reads; such a reading is made again, and one that never holds still
// ends after a few tries.
TEST_F(DriverFixture, ATornTimerReadingIsMadeAgain) {
    // High bytes 0x12 0 0, then the low byte just wrapped: byte 1 reads 0x13.
    port.queue(0x85, {0x12, 0x13, 0x13, 0x13});
    port.queue(0x84, {0x00, 0x01});
    port.answer(0x86, 0x00);
    port.answer(0x87, 0x00);
    // The first attempt sees byte 1 change from 0x12 to 0x13 and is dropped; the second reads
    // 0x13, 0x01, 0x13 and holds.
    EXPECT_DOUBLE_EQ(driver.timerTime(), 0x1301 * 1e-5);
    EXPECT_EQ(ops().size(), 10u);

    port.accesses.clear();
    // Twice as many distinct byte-1 values as attempts make every attempt mismatch. Each attempt
    // costs five reads, and the reading stops after kTimeReadAttempts tries.
    for (std::uint8_t b = 0; b < 2 * InstrumentDriver::kTimeReadAttempts; ++b)
        port.queue(0x85, {b});
    port.answer(0x84, 0x00);
    driver.timerTime();
    EXPECT_EQ(ops().size(), 5u * InstrumentDriver::kTimeReadAttempts);
}

TEST_F(DriverFixture, TimerCommandsAndTest) {
    driver.timerStart();
    driver.timerStop();
    driver.timerReset();
    // Start, stop and reset are each one zero write, to 0x85, 0x84 and 0x86.
    EXPECT_EQ(ops(), (std::vector<BusOp>{{'W', 0x85, 0}, {'W', 0x84, 0}, {'W', 0x86, 0}}));

    struct Case {
        std::uint8_t first, second;
        bool passes;
    };
    // Of these cases only a first read of 0 followed by 3 passes.
    for (const Case c : {Case{0, 3, true}, Case{0, 0, false}, Case{1, 3, false}}) {
        port.accesses.clear();
        port.queue(0x84, {c.first, c.second});
        EXPECT_EQ(driver.timerTest(), c.passes);
        const auto o = ops();
        ASSERT_EQ(o.size(), 14u); // twelve writes and two reads, both reads always made
        EXPECT_EQ(o[0], (BusOp{'W', 0x84, 0}));
        EXPECT_EQ(o[1], (BusOp{'W', 0x86, 0}));
        EXPECT_EQ(o[2], (BusOp{'R', 0x84, c.first}));
        // Ten start writes separate the two reads.
        for (int i = 3; i < 13; ++i)
            EXPECT_EQ(o[i], (BusOp{'W', 0x85, 0}));
        EXPECT_EQ(o[13], (BusOp{'R', 0x84, c.second}));
    }
}

TEST_F(DriverFixture, AMeterModelOutsideTheListWritesNothingAndReadsZero) {
    driver.meterModel = 5;
    driver.meterOn(2, 0, 0.5);
    driver.meterSetPotential(0.1);
    driver.meterOff();
    EXPECT_EQ(driver.meterCapacitance(), 0);
    EXPECT_FALSE(driver.meterTest());
    EXPECT_TRUE(port.accesses.empty());
    driver.deriveFactors();
    // An unknown model also derives a zero factor.
    EXPECT_EQ(driver.meterFactor[0], 0);
}

TEST_F(DriverFixture, ARangeOutsideTheTwoRangesSwitchesNothingOn) {
    driver.meterModel = 0;
    // Range 2 has no control byte, so nothing is written and activeRange keeps 0.
    driver.meterOn(2, 2, 0.0);
    EXPECT_TRUE(port.accesses.empty());
    EXPECT_EQ(driver.activeRange, 0);
}

TEST_F(DriverFixture, ZeroReadingOfModel1IsTheRawRatio) {
    driver.meterModel = 1;
    port.answer(0x85, 0x08);
    port.answer(0xF0, 0x28);
    port.queue(0xF5, {0x9B, 0xFF}); // 100
    port.queue(0xF4, {0xAF, 0xFF}); // 80
    const auto z = driver.measureZero();
    EXPECT_EQ(z.outcome, InstrumentDriver::ZeroOutcome::Measured);
    // The ratio is measuring over reference: 100 / 80 = 1.25. Model 0 has no zero reading and
    // touches no port.
    EXPECT_DOUBLE_EQ(z.ratio, 1.25);

    driver.meterModel = 0;
    port.accesses.clear();
    EXPECT_EQ(driver.measureZero().outcome, InstrumentDriver::ZeroOutcome::NotApplicable);
    EXPECT_TRUE(port.accesses.empty());
}

TEST_F(DriverFixture, ZeroReadingOfModel2SettlesOnTheClockWithoutTheTimer) {
    driver.meterModel = 2;
    port.answer(0x98, 0x34);
    const auto before = port.clock_.now();
    const auto z = driver.measureZero(); // every count reads 0xFF: reference 65535
    EXPECT_EQ(z.outcome, InstrumentDriver::ZeroOutcome::Measured);
    // The settling wait runs on the port's clock for at least 200 ms, with no timer start.
    EXPECT_GE(port.clock_.now() - before, std::chrono::milliseconds(200));
    const auto o = ops();
    EXPECT_EQ(o.front(), (BusOp{'W', 0x9B, 0}));
    EXPECT_EQ(o[1], (BusOp{'W', 0x9C, 0}));
    EXPECT_EQ(o.back(), (BusOp{'W', 0x9E, 0}));
    for (const auto& op : o)
        EXPECT_NE(op.address, 0x85); // no timer start
}

TEST_F(DriverFixture, ABusThatNeverAnswersEndsTheWaitsByTheClock) {
    driver.meterModel = 1; // every read gives 0xFF: status never 0x28, timer reads 0xFFFFFFFF
    const auto before = port.clock_.now();
    driver.meterCapacitance();
    const auto spent = port.clock_.now() - before;
    // On a floating bus the waits end by clock time, between 1000 and 1200 ms.
    EXPECT_GT(spent, std::chrono::milliseconds(1000));
    EXPECT_LT(spent, std::chrono::milliseconds(1200));
}

} // namespace
