/*
 * Drives the instrument bus through an IoPortDriver. SetPort and ReadPort each carry out one write
 * or read cycle by writing the data and control registers in a fixed order, and every timer and
 * meter operation is built from those cycles. GetTime assembles the timer's four count bytes into
 * seconds and also paces meter measurements through pauseOnTimer. The meter routines branch on
 * meterModel (0..2) and share activeRange, the calibration arrays and dacZero/dacLsb; readings use
 * whatever the derive methods last stored. Every wait is bounded by the port driver's clock, so a
 * silent device cannot hold the caller for ever.
 */
#include "instrument/instrument_driver.h"

#include "core/nearest.h"
#include "core/number_reader.h"
#include "instrument/clock.h"
#include "instrument/port_driver.h"

#include <chrono>

namespace {

using std::chrono::milliseconds;

// Per model and range, multiplies the number read from meterFactorText in deriveFactors; model 0
// leaves the factor unchanged in both ranges.
constexpr double kModelScale[3][2] = {{1, 1}, {1.7e-10, 8.5e-10}, {1.7e-12, 8.5e-12}};

// Device addresses of the bus.
enum : std::uint8_t {
    TimerStopAddr = 0x84,
    TimerStartAddr = 0x85,
    TimerClearAddr = 0x86,
    TimerByte3 = 0x87,
    BoardDacHigh = 0x94,
    BoardDacLow = 0x95,
    BoardCommand = 0x96,
    Vx530Status = 0x98,
    Vx530DacHigh = 0x99,
    Vx530Control = 0x9A,
    Vx530Arm = 0x9B,
    Vx530Start = 0x9C,
    Vx530Hold = 0x9D,
    Vx530Release = 0x9E,
    Vx610Control = 0xC0,
    Vx610CountHigh = 0xC1,
    Vx610Id = 0xC2,
    Vx420Status = 0xF0,
    Vx420DacHigh = 0xF1,
    Vx420Control = 0xF2,
    Vx420Counter0 = 0xF4,
    Vx420Counter1 = 0xF5,
    Vx420Counter2 = 0xF6,
    Vx420CounterControl = 0xF7,
};

} // namespace

InstrumentDriver::InstrumentDriver(IoPortDriver* port) : port_(port) {}

InstrumentClock& InstrumentDriver::clock() const {
    // Without a port the waits still need a clock, so they fall back to steadyInstrumentClock.
    return port_ ? port_->clock() : steadyInstrumentClock();
}

// ---- bus cycles ----

void InstrumentDriver::SetPort(std::uint8_t address, std::uint8_t value) {
    if (!port_)
        return;
    // The address goes out on the data register and the control register goes to 0x04 and back to
    // 0x0C; the value then follows with its own 0x08, 0x0C pair. The control register ends every
    // cycle at 0x0C.
    port_->writePort(dataPort, address); // address phase
    port_->writePort(controlPort, 0x04);
    port_->writePort(controlPort, 0x0C);
    port_->writePort(dataPort, value); // write phase
    port_->writePort(controlPort, 0x08);
    port_->writePort(controlPort, 0x0C);
}

// Returning 0xFF without a port gives the same value IoPortDriver::readPort gives when closed or
// failed, so callers see one value for a missing bus.
std::uint8_t InstrumentDriver::ReadPort(std::uint8_t address) {
    if (!port_)
        return 0xFF;
    port_->writePort(dataPort, address); // address phase
    port_->writePort(controlPort, 0x04);
    port_->writePort(controlPort, 0x0C);
    port_->writePort(controlPort, 0x2E); // data lines to input, read select
    port_->writePort(controlPort, 0x2A); // read strobe
    const std::uint8_t value = port_->readPort(dataPort);
    // The control register returns to 0x0C, the same state SetPort leaves it in.
    port_->writePort(controlPort, 0x0C);
    return value;
}

// ---- timer ----

void InstrumentDriver::TimerStart() {
    // Only the address tells these three commands apart; each writes 0.
    SetPort(TimerStartAddr, 0);
}
void InstrumentDriver::TimerStop() {
    SetPort(TimerStopAddr, 0);
}
void InstrumentDriver::TimerReset() {
    SetPort(TimerClearAddr, 0);
}

double InstrumentDriver::GetTime() {
    // The timer counts while its bytes are read one at a time: a carry
    // between two reads would pair bytes of two counts (2.56 ms off when the
    // low byte wraps, 0.655 s when byte 1 does). So the high bytes are read,
    // then the low byte, then byte 1 again: when byte 1 did not move, no
    // carry left the low byte meanwhile, so the higher bytes stood still too
    // and all four belong to the count at the moment the low byte was read.
    // When it moved, the reading is made again; a timer that never holds
    // still (a bus fault) gives its last reading after a few tries, and the
    // run's guard judges it.
    std::uint32_t count = 0;
    for (int attempt = 0; attempt < kTimeReadAttempts; ++attempt) {
        // Reads of the start, clear and stop addresses return count bytes 1, 2 and 0, not the
        // commands that writes to them give.
        const std::uint32_t b1 = ReadPort(TimerStartAddr);
        const std::uint32_t b2 = ReadPort(TimerClearAddr);
        const std::uint32_t b3 = ReadPort(TimerByte3);
        const std::uint32_t b0 = ReadPort(TimerStopAddr);
        // Example: b0 = 0x00, b1 = 0x01 and the rest 0 give count 256, which is 0.00256 s at 1e-5
        // s per count.
        count = b0 | (b1 << 8) | (b2 << 16) | (b3 << 24);
        if (ReadPort(TimerStartAddr) == b1)
            break;
    }
    // Each count is 1e-5 s, so the 32-bit count wraps after 2^32 * 1e-5 ≈ 42950 s.
    return static_cast<double>(static_cast<long double>(count) * 1e-5L);
}

bool InstrumentDriver::TimerTest() {
    TimerStop();
    TimerReset();
    const std::uint8_t first = ReadPort(TimerStopAddr);
    for (int i = 0; i < 10; ++i)
        TimerStart();
    const std::uint8_t second = ReadPort(TimerStopAddr);
    // Passes only when the low byte reads 0 after stop and clear and is nonzero after ten start
    // cycles. Without a port, first reads 0xFF, so the test fails.
    return first == 0 && second != 0;
}

// ---- meter ----

double InstrumentDriver::modelScale(int model, int range) {
    // An out-of-range model or range gives 0, which makes every factor that deriveFactors computes
    // from it 0.
    if (model < 0 || model >= kModelCount || range < 0 || range > 1)
        return 0;
    return kModelScale[model][range];
}

int InstrumentDriver::converterCode(int model, double potential, double dacZero, double dacLsb) {
    long double code = 0;
    // Model 0 example: dacZero 0, dacLsb 1 and potential 1 give 2048 - 1024 = 1024. Other models:
    // potential 0.5 gives 2548, and potential -3 gives -952, which is clamped to 0.
    if (model == 0)
        code = (static_cast<long double>(dacZero) + 2048 -
                1024 * static_cast<long double>(potential)) *
               dacLsb;
    else
        code = 1000 * static_cast<long double>(potential) + 2048;
    if (!(code >= 0)) // also NaN
        code = 0;
    if (code > 4095)
        code = 4095;
    return nearest(code);
}

// The range adds bit 4 for model 0 and bit 2 for models 1 and 2 to the electrode bits. For
// example, model 0 with 3 electrodes and range 1 gives 16 + 9 = 25, and model 1 with 2 electrodes
// and range 1 gives 4 + 1 = 5. Models 1 and 2 accept no 4-electrode setting.
std::optional<std::uint8_t> InstrumentDriver::controlByte(int model, int electrodes, int range) {
    if (range < 0 || range > 1)
        return std::nullopt;
    if (model == 0) {
        const int bits = electrodes == 2 ? 1 : electrodes == 3 ? 9 : electrodes == 4 ? 13 : -1;
        if (bits < 0)
            return std::nullopt;
        return static_cast<std::uint8_t>(16 * range + bits);
    }
    if (model == 1 || model == 2) {
        const int bits = electrodes == 2 ? 1 : electrodes == 3 ? 3 : -1;
        if (bits < 0)
            return std::nullopt;
        return static_cast<std::uint8_t>(4 * range + bits);
    }
    return std::nullopt;
}

// Each model is recognised by values read back: model 0 needs an ID of 0x5E or 0x5F and 0xF8 at
// the board command address, and models 1 and 2 each accept four consecutive status values.
// Without a port every read is 0xFF, so every case fails.
bool InstrumentDriver::CMTRTest() {
    switch (meterModel) {
    case 0: {
        const std::uint8_t a = ReadPort(Vx610Id);
        if (a != 0x5E && a != 0x5F)
            return false;
        return ReadPort(BoardCommand) == 0xF8;
    }
    case 1: {
        const std::uint8_t a = ReadPort(Vx420Status);
        return a >= 0x28 && a <= 0x2B;
    }
    case 2: {
        const std::uint8_t a = ReadPort(Vx530Status);
        return a >= 0x34 && a <= 0x37;
    }
    default:
        return false;
    }
}

void InstrumentDriver::CMTROn(std::uint8_t electrodes, std::uint8_t range, double potential) {
    // The calibration arrays have two ranges: any other range switches nothing on.
    if (range > 1)
        return;
    // Set before any write; reading() later indexes the zero and factor by it, and this line only
    // ever stores 0 or 1.
    activeRange = range;
    // The potential goes out before the control byte. An electrode count the model cannot use
    // still sets the potential (and model 1's counters) but writes no control byte.
    CMTRSetPotential(potential);
    const auto control = controlByte(meterModel, electrodes, range);
    switch (meterModel) {
    case 0:
        if (control)
            SetPort(Vx610Control, *control);
        break;
    case 1:
        if (control)
            SetPort(Vx420Control, *control);
        // Counters 1 and 0 from 65535, counter 2 from 50; all mode 2, binary.
        SetPort(Vx420CounterControl, 0x74);
        SetPort(Vx420Counter1, 0xFF);
        SetPort(Vx420Counter1, 0xFF);
        SetPort(Vx420CounterControl, 0xB4);
        SetPort(Vx420Counter2, 0x32);
        SetPort(Vx420Counter2, 0x00);
        SetPort(Vx420CounterControl, 0x34);
        SetPort(Vx420Counter0, 0xFF);
        SetPort(Vx420Counter0, 0xFF);
        // A read used as a command, the same "prepare" read that measureModel1 starts with; the
        // value is discarded.
        ReadPort(Vx420DacHigh);
        break;
    case 2:
        if (control)
            SetPort(Vx530Control, *control);
        // Model 2 is armed here, and measureModel2 arms it again before each measurement.
        SetPort(Vx530Arm, 0);
        break;
    default:
        break;
    }
}

void InstrumentDriver::CMTROff() {
    switch (meterModel) {
    case 0:
        // Writing control 0 switches the model off; the potential and counters are left as they
        // were.
        SetPort(Vx610Control, 0);
        break;
    case 1:
        SetPort(Vx420Control, 0);
        break;
    case 2:
        SetPort(Vx530Control, 0);
        break;
    default:
        break;
    }
}

void InstrumentDriver::CMTRSetPotential(double potential) {
    if (!validModel())
        return;
    const int n = converterCode(meterModel, potential, dacZero, dacLsb);
    // Splits the 12-bit code into two bytes. For example, 2548 gives high 9 and low 244, and 9 *
    // 256 + 244 = 2548.
    const auto high = static_cast<std::uint8_t>(n / 256);
    const auto low = static_cast<std::uint8_t>(n % 256);
    switch (meterModel) {
    case 0:
        // Model 0 gets command 0x0A on the board before its two DAC bytes. Models 1 and 2 take the
        // low byte at their status address.
        SetPort(BoardCommand, 0x0A);
        SetPort(BoardDacHigh, high);
        SetPort(BoardDacLow, low);
        break;
    case 1:
        SetPort(Vx420DacHigh, high);
        SetPort(Vx420Status, low);
        break;
    case 2:
        SetPort(Vx530DacHigh, high);
        SetPort(Vx530Status, low);
        break;
    default:
        break;
    }
}

void InstrumentDriver::pauseOnTimer() {
    // 0.02 s on the instrument timer; a timer that does not count would hold
    // the program here for ever, so the clock bounds the pause too.
    InstrumentClock& c = clock();
    const auto start = c.now();
    // The timer is started but not cleared here, so the pause is measured from the count t0 rather
    // than from 0.
    TimerStart();
    const double t0 = GetTime();
    while (GetTime() - t0 < 0.02) {
        if (c.now() - start >= milliseconds(kPauseBoundMs))
            break;
    }
}

void InstrumentDriver::waitForStatus(std::uint8_t address, std::uint8_t complete) {
    InstrumentClock& c = clock();
    const auto start = c.now();
    // Polls until the status equals `complete`, giving up after kCompletionWaitMs (1 s). The
    // caller goes on to read counts either way, since nothing is returned.
    while (ReadPort(address) != complete) {
        if (c.now() - start > milliseconds(kCompletionWaitMs))
            break;
    }
}

InstrumentDriver::Counts InstrumentDriver::measureModel1() {
    // Reads of the DAC-high and control addresses act as commands; their values are discarded.
    ReadPort(Vx420DacHigh); // command: prepare
    pauseOnTimer();
    ReadPort(Vx420Control); // command: measure
    waitForStatus(Vx420Status, 0x28);
    // Each counter gives its low byte and then its high byte on successive reads. The count is
    // 65535 minus that value: bytes 0x34, 0x12 give 65535 - 4660 = 60875.
    const unsigned a = ReadPort(Vx420Counter1);
    const unsigned b = ReadPort(Vx420Counter1);
    const unsigned c = ReadPort(Vx420Counter0);
    const unsigned d = ReadPort(Vx420Counter0);
    return {static_cast<long double>(65535u - (256u * b + a)),
            static_cast<long double>(65535u - (256u * d + c))};
}

InstrumentDriver::Counts InstrumentDriver::measureModel2(bool settleOnClock) {
    SetPort(Vx530Arm, 0);
    // "Set zero" waits kZeroSettleMs (200 ms) on the clock, while a normal measurement waits 0.02
    // s on the instrument timer.
    if (settleOnClock) {
        InstrumentClock& c = clock();
        c.waitUntil(c.now() + milliseconds(kZeroSettleMs));
    } else {
        pauseOnTimer();
    }
    SetPort(Vx530Start, 0);
    waitForStatus(Vx530Status, 0x34);
    SetPort(Vx530Hold, 0);
    // These literal addresses are the same as Vx530Arm, Vx530Control, Vx530DacHigh, Vx530Hold and
    // Vx530Start. Read here, they give a 24-bit measuring count m2:m1:m0 (m2 = 1 with the rest 0
    // gives 65536) and a 16-bit reference count r1:r0.
    const unsigned m2 = ReadPort(0x9B);
    const unsigned m1 = ReadPort(0x9A);
    const unsigned m0 = ReadPort(0x99);
    const unsigned r1 = ReadPort(0x9D);
    const unsigned r0 = ReadPort(0x9C);
    return {static_cast<long double>(65536u * m2 + 256u * m1 + m0),
            static_cast<long double>(256u * r1 + r0)};
}

long double InstrumentDriver::reading(long double raw) const {
    const std::size_t r = activeRange;
    // For example, with raw 2, zero 0.5 and factor f, the result is 1.5 * f.
    return (raw - meterZero[r]) * static_cast<long double>(meterFactor[r]);
}

double InstrumentDriver::CMTRGetCapacitance() {
    switch (meterModel) {
    case 0: {
        // Model 0 gives a 16-bit value straight from two reads, scaled by 1e-12, and never touches
        // lastCapacitance.
        const unsigned hi = ReadPort(Vx610CountHigh);
        const unsigned lo = ReadPort(Vx610Control);
        return static_cast<double>(reading(256u * hi + lo) * 1e-12L);
    }
    case 1: {
        const Counts k = measureModel1();
        // A zero reference count leaves the previous lastCapacitance in place rather than dividing
        // by zero. For example, measuring 600 over reference 300 gives a raw ratio of 2.
        if (k.reference != 0)
            lastCapacitance = static_cast<double>(reading(k.measuring / k.reference));
        return lastCapacitance;
    }
    case 2: {
        const Counts k = measureModel2(false);
        if (k.reference != 0)
            lastCapacitance = static_cast<double>(reading(k.measuring / k.reference));
        // Released and then armed again, so the meter is left in the armed state CMTROn leaves it
        // in.
        SetPort(Vx530Release, 0);
        SetPort(Vx530Arm, 0);
        return lastCapacitance;
    }
    default:
        return 0;
    }
}

// Returns the raw ratio, before meterZero and meterFactor are applied. Model 0 and invalid models
// give NotApplicable with ratio 0.
InstrumentDriver::ZeroReading InstrumentDriver::measureZero() {
    Counts k;
    if (meterModel == 1) {
        k = measureModel1();
    } else if (meterModel == 2) {
        k = measureModel2(true);
        // Released but, unlike CMTRGetCapacitance, not re-armed.
        SetPort(Vx530Release, 0);
    } else {
        return {};
    }
    if (k.reference == 0)
        return {ZeroOutcome::NoReading, 0};
    return {ZeroOutcome::Measured, static_cast<double>(k.measuring / k.reference)};
}

// ---- calibration ----

void InstrumentDriver::deriveZeros() {
    for (std::size_t r = 0; r < 2; ++r)
        meterZero[r] = readNumber(meterZeroText[r]);
}

void InstrumentDriver::deriveFactors() {
    for (std::size_t r = 0; r < 2; ++r)
        meterFactor[r] =
            static_cast<double>(static_cast<long double>(readNumber(meterFactorText[r])) *
                                modelScale(meterModel, static_cast<int>(r)));
}

void InstrumentDriver::deriveDac() {
    // converterCode uses these two values only for model 0.
    dacZero = readNumber(dacZeroText);
    dacLsb = readNumber(dacLsbText);
}
