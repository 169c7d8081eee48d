/*
 * Emulates the instrument bus behind a parallel port. SimulatedBench turns control-register writes
 * into address latches and read and write strobes. Bus routes each latched address to a simulated
 * device: the timer, the converter board, or one of three meters. Every device that is configured
 * present shares one SimulatedCell, so a potential loaded by any converter changes what every
 * meter reads. Meters 1 and 2 are never stepped; their counts are derived from elapsed clock time
 * whenever they are read. Each fault moment in the config is measured from the moment the Bus was
 * made.
 */
#include "instrument/simulated_bench.h"

#include "core/nearest.h"
#include "instrument/clock.h"

#include <QStringList>
#include <algorithm>
#include <array>

using Duration = InstrumentClock::Duration;

namespace {

// Indexed by the meter's range bit, 0 or 1. A 30 nF cell reads as 20 nF on range 0.
constexpr double kRangeLimit[2] = {20e-9, 100e-9}; // farads where each range saturates

// What one measurement of models 1 and 2 counts: `measuring` and `reference`
// pulses spread evenly over the measuring time.
struct Measurement {
    bool started = false;
    Duration start{0};
    Duration length{0};
    std::uint32_t measuring = 0;
    std::uint32_t reference = 0;

    // Linear progress of the measurement. It is 0 before the start, and 1 at or after the end or
    // when the length is not positive. For example, 2 ms into a 5 ms measurement gives 0.4.
    double fraction(Duration now) const {
        if (!started)
            return 0;
        if (length <= Duration::zero() || now - start >= length)
            return 1;
        return static_cast<double>((now - start).count()) / static_cast<double>(length.count());
    }
    bool complete(Duration now) const { return started && fraction(now) >= 1; }
    // Counts grow with elapsed time and are truncated: a measuring count of 1234 at fraction 0.4
    // gives 493.
    std::uint32_t measuringSoFar(Duration now) const {
        return static_cast<std::uint32_t>(measuring * fraction(now));
    }
    std::uint32_t referenceSoFar(Duration now) const {
        return static_cast<std::uint32_t>(reference * fraction(now));
    }
};

// A meter's reading of the cell for one range, with the electrodes on or off.
double meterSees(SimulatedCell& cell, bool on, int range) {
    if (!on)
        return cell.sampleOpenCircuit();
    // The range only matters with the electrodes on. With them off the meter sees the absolute
    // noise alone.
    return std::min(cell.sampleCapacitance(), kRangeLimit[range & 1]);
}

// PQ-905: a 32-bit count of 10 us steps; stop, start and clear by address.
class SimTimer {
public:
    // `stopsAt` is an absolute moment on the clock, already offset by the bench's making time.
    SimTimer(InstrumentClock& clock, bool counts, std::optional<Duration> stopsAt)
        : clock_(clock), counts_(counts), stopsAt_(stopsAt) {}
    void write(std::uint8_t address) {
        const Duration now = clock_.now();
        if (stopped(now))
            return; // a timer that stopped takes no command either
        switch (address) {
        case 0x84: // stop
            // Stopping folds the running interval into accumulated_, so time spent stopped is not
            // counted.
            if (running_)
                accumulated_ += now - since_;
            running_ = false;
            break;
        case 0x85: // start; a running timer runs on
            if (!running_)
                since_ = now;
            running_ = true;
            break;
        case 0x86: // clear, running or not
            // Clearing leaves running_ unchanged. A running timer then counts only from this
            // moment.
            accumulated_ = Duration::zero();
            since_ = now;
            break;
        default:
            break;
        }
    }
    std::uint8_t read(std::uint8_t address) const {
        const std::uint32_t c = count();
        // 0x84 gives bits 0 to 7, 0x85 bits 8 to 15, up to 0x87 for bits 24 to 31. Each byte read
        // computes the count anew from the clock.
        return static_cast<std::uint8_t>(c >> (8 * (address - 0x84)));
    }

private:
    std::uint32_t count() const {
        if (!counts_)
            return 0;
        Duration t = accumulated_;
        if (running_)
            t += (stopped(clock_.now()) ? *stopsAt_ : clock_.now()) - since_;
        return static_cast<std::uint32_t>(t / std::chrono::microseconds(10));
    }
    bool stopped(Duration now) const { return stopsAt_ && now >= *stopsAt_; }
    InstrumentClock& clock_;
    bool counts_;
    std::optional<Duration> stopsAt_;
    bool running_ = false;
    Duration since_{0};
    Duration accumulated_{0};
};

// One 16-bit down-counter of an 8254-type counter chip. It counts only the
// pulses of the meter's measurement; a load or a start command reloads it.
struct Counter8254 {
    std::uint16_t initial = 0xFFFF; // idle at full count until loaded
    bool loaded = false;
    std::uint8_t lowWritten = 0;
    int access = 3; // 1 low byte, 2 high byte, 3 low then high
    bool writeHigh = false;
    bool readHigh = false;
    bool latched = false;
    std::uint16_t latch = 0;
    std::uint32_t offset = 0; // pulses counted before the last reload

    // Pulses since the last reload are subtracted from the load value, wrapping modulo 65536. For
    // example, 0x0100 after 0x10 pulses gives 0x00F0.
    std::uint16_t value(std::uint32_t pulses) const {
        return static_cast<std::uint16_t>(initial - (pulses - offset));
    }
    // rw 0 freezes the value until it is read out, and a second latch before that read is ignored.
    // Any other rw sets the byte access mode and restarts both byte sequences.
    void controlWord(int rw, std::uint32_t pulses) {
        if (rw == 0) { // counter latch command
            if (!latched) {
                latch = value(pulses);
                latched = true;
            }
            return;
        }
        access = rw;
        writeHigh = false;
        readHigh = false;
        latched = false;
    }
    // In mode 3 the low byte is only remembered. The value reloads, and the pulse offset moves to
    // now, only when the high byte completes it.
    void write(std::uint8_t v, std::uint32_t pulses) {
        if (access == 1) {
            initial = static_cast<std::uint16_t>((initial & 0xFF00) | v);
        } else if (access == 2) {
            initial = static_cast<std::uint16_t>((initial & 0x00FF) | (v << 8));
        } else if (!writeHigh) {
            lowWritten = v;
            writeHigh = true;
            return;
        } else {
            initial = static_cast<std::uint16_t>(lowWritten | (v << 8));
            writeHigh = false;
        }
        loaded = true;
        offset = pulses;
    }
    // A latch is released once its last byte is read. Without a latch, mode 3 recomputes the value
    // between the low and the high byte.
    std::uint8_t read(std::uint32_t pulses) {
        const std::uint16_t v = latched ? latch : value(pulses);
        std::uint8_t byte = 0;
        if (access == 1) {
            byte = static_cast<std::uint8_t>(v);
            latched = false;
        } else if (access == 2) {
            byte = static_cast<std::uint8_t>(v >> 8);
            latched = false;
        } else if (!readHigh) {
            byte = static_cast<std::uint8_t>(v);
            readHigh = true;
        } else {
            byte = static_cast<std::uint8_t>(v >> 8);
            readHigh = false;
            latched = false;
        }
        return byte;
    }
};

// The ideal laws of the converters.
double boardVolts(int code) {
    // Code 2048 gives 0 V, 1024 gives +1 V and 3072 gives -1 V, so 12-bit codes span about +2 V to
    // -2 V.
    return (2048 - code) / 1024.0;
}
double meterVolts(int code) {
    // Code 2048 gives 0 V, and each step adds 1 mV: code 2548 gives 0.5 V.
    return (code - 2048) / 1000.0;
}

} // namespace

struct SimulatedBench::Bus {
    // at() reads `made`, so `made` must stay declared before `timer` for this initialiser list to
    // work.
    Bus(const SimulatedBenchConfig& c, InstrumentClock& clk)
        : config(c), clock(clk), made(clk.now()), cell(c.seed),
          timer(clk, c.timerCounts, at(c.timerStopsAfter)) {}

    // A moment given from the bench's making, on the clock.
    std::optional<Duration> at(std::optional<Duration> after) const {
        if (!after)
            return std::nullopt;
        return made + *after;
    }
    bool floating() const {
        // Once the float moment is reached it never ends. read() then answers 0xFF and write()
        // drops everything.
        return config.busFloatsAfter && clock.now() >= made + *config.busFloatsAfter;
    }

    const SimulatedBenchConfig& config;
    InstrumentClock& clock;
    Duration made;
    SimulatedCell cell;
    SimTimer timer;

    // VX-610 and BQ-375
    std::uint8_t control0 = 0;
    // The conversion made by the high-byte read at 0xC1, kept for the low-byte read at 0xC0 that
    // follows.
    std::uint16_t count0 = 0;
    // Set only by writing 0x0A to 0x96, and any other value there clears it. A write to 0x95 loads
    // the potential and disarms, so each load needs a fresh arm.
    bool boardArmed = false;
    std::uint8_t boardHigh = 0;

    // VX-420
    std::uint8_t control1 = 0;
    std::uint8_t dacHigh1 = 0;
    // True after a prepare command and before a start, and also before any start at all. In that
    // state the status read gives the idle value.
    bool idle1 = true;
    Measurement measurement1;
    std::array<Counter8254, 3> counters;

    // VX-530
    std::uint8_t control2 = 0;
    std::uint8_t dacHigh2 = 0;
    bool armed2 = false;
    Measurement measurement2;
    std::uint32_t heldMeasuring2 = 0;
    std::uint16_t heldReference2 = 0;

    // Meter 0 keeps its range in bit 4, meters 1 and 2 in bit 2.
    static int range(std::uint8_t control, std::uint8_t rangeBit) {
        return (control & rangeBit) ? 1 : 0;
    }

    // Pulses counted so far by each counter of the VX-420.
    std::uint32_t pulses1(int counter, Duration now) const {
        // Counter 0 counts reference pulses and counter 1 measuring pulses. Counter 2 sees none,
        // so it always reads its load value.
        if (counter == 0)
            return measurement1.referenceSoFar(now);
        if (counter == 1)
            return measurement1.measuringSoFar(now);
        return 0;
    }

    void start1() {
        const int r = range(control1, 0x04);
        const double c = meterSees(cell, control1 & 0x01, r);
        // The ratio of measuring to reference pulses. For example, a counter-2 load of 100 gives a
        // reference of 1000, and 1.7 nF on range 0 gives a ratio of 10 and 10000 measuring pulses.
        const double ratio = c / (r ? 8.5e-10 : 1.7e-10);
        measurement1.started = true;
        measurement1.start = clock.now();
        measurement1.length = config.meter1MeasuringTime;
        // Counter 2 divides the reference clock: its load sets the reference count.
        measurement1.reference = counters[2].loaded ? 10u * counters[2].initial : 0;
        measurement1.measuring =
            static_cast<std::uint32_t>(std::max(0, nearest(ratio * measurement1.reference)));
        for (auto& k : counters)
            k.offset = 0; // the gate retriggers: every counter starts again from its load
        idle1 = false;
    }

    void start2() {
        const int r = range(control2, 0x04);
        const double c = meterSees(cell, control2 & 0x01, r);
        // The reference is fixed at 1000 for this meter. For example, 8.5 nF on range 0 gives a
        // ratio of 5000 and 5,000,000 measuring pulses.
        const double ratio = c / (r ? 8.5e-12 : 1.7e-12);
        measurement2.started = true;
        measurement2.start = clock.now();
        measurement2.length = config.meter2MeasuringTime;
        measurement2.reference = 1000;
        measurement2.measuring =
            static_cast<std::uint32_t>(std::max(0, nearest(ratio * measurement2.reference)));
    }

    void write(std::uint8_t a, std::uint8_t v) {
        if (floating())
            return;
        // Devices that are configured absent ignore their writes. Writes to 0x87, 0xC1 and 0xC2
        // reach their range but change nothing.
        if (a >= 0x84 && a <= 0x87) {
            if (config.timerPresent)
                timer.write(a);
        } else if (a >= 0x94 && a <= 0x96) {
            if (!config.boardPresent)
                return;
            if (a == 0x96) {
                boardArmed = v == 0x0A;
            } else if (a == 0x94 && boardArmed) {
                boardHigh = v & 0x0F;
            } else if (a == 0x95 && boardArmed) {
                // Only the low nibble of the high byte is used: high 0x08 with low 0x00 gives code
                // 2048, which is 0 V.
                cell.setPotential(boardVolts(boardHigh * 256 + v));
                boardArmed = false;
            }
        } else if (a >= 0xC0 && a <= 0xC2) {
            if (config.meter0Present && a == 0xC0)
                control0 = v;
        } else if (a >= 0xF0 && a <= 0xF7) {
            if (config.meter1Present)
                write1(a, v);
        } else if (a >= 0x98 && a <= 0x9E) {
            if (config.meter2Present)
                write2(a, v);
        }
    }

    void write1(std::uint8_t a, std::uint8_t v) {
        const Duration now = clock.now();
        switch (a) {
        case 0xF0:
            // The last byte written to 0xF1 supplies bits 8 to 11. For example, 0x0A then 0x28
            // gives code 2600, which is 0.552 V.
            cell.setPotential(meterVolts((dacHigh1 & 0x0F) * 256 + v));
            break;
        case 0xF1:
            dacHigh1 = v;
            break;
        case 0xF2:
            control1 = v;
            break;
        case 0xF4:
        case 0xF5:
        case 0xF6: {
            const int k = a - 0xF4;
            counters[k].write(v, pulses1(k, now));
            break;
        }
        case 0xF7: {
            // The top two bits pick the counter, and 3 picks none. Bits 5 and 4 give the access
            // mode, where 0 means latch.
            const int k = v >> 6;
            if (k < 3)
                counters[k].controlWord((v >> 4) & 3, pulses1(k, now));
            break;
        }
        default:
            break;
        }
    }

    void write2(std::uint8_t a, std::uint8_t v) {
        const Duration now = clock.now();
        switch (a) {
        case 0x98:
            cell.setPotential(meterVolts((dacHigh2 & 0x0F) * 256 + v));
            break;
        case 0x99:
            dacHigh2 = v;
            break;
        case 0x9A:
            control2 = v;
            break;
        case 0x9B: // arm: the next start command measures
            armed2 = true;
            // Arming throws away the previous measurement, so the status read returns 0x35 until
            // the next start.
            measurement2 = Measurement{};
            break;
        case 0x9C:
            if (armed2) {
                armed2 = false;
                start2();
            }
            break;
        case 0x9D: // hold the counts for reading
            // The measuring count is cut to 24 bits to fit its three read bytes, and the reference
            // count to 16 bits.
            heldMeasuring2 = measurement2.measuringSoFar(now) & 0xFFFFFF;
            heldReference2 = static_cast<std::uint16_t>(measurement2.referenceSoFar(now));
            break;
        case 0x9E:
            heldMeasuring2 = 0;
            heldReference2 = 0;
            break;
        default:
            break;
        }
    }

    std::uint8_t read(std::uint8_t a) {
        if (floating())
            return 0xFF;
        if (a >= 0x84 && a <= 0x87)
            return config.timerPresent ? timer.read(a) : 0xFF;
        if (a == 0x96)
            return config.boardPresent ? 0xF8 : 0xFF;
        if (a >= 0xC0 && a <= 0xC2 && config.meter0Present)
            return read0(a);
        if (a >= 0xF0 && a <= 0xF7 && config.meter1Present)
            return read1(a);
        if (a >= 0x98 && a <= 0x9E && config.meter2Present)
            return read2(a);
        return 0xFF; // nobody answers: the lines float high
    }

    std::uint8_t read0(std::uint8_t a) {
        switch (a) {
        case 0xC1: { // a new conversion; the low byte follows from the same one
            const int r = range(control0, 0x10);
            const double c = meterSees(cell, control0 & 0x01, r);
            // The count is in picofarads, clamped to 16 bits: 14 nF reads as 14000.
            count0 = static_cast<std::uint16_t>(std::clamp(nearest(c * 1e12), 0, 0xFFFF));
            return static_cast<std::uint8_t>(count0 >> 8);
        }
        case 0xC0:
            return static_cast<std::uint8_t>(count0);
        case 0xC2:
            return 0x5E;
        default:
            return 0xFF;
        }
    }

    std::uint8_t read1(std::uint8_t a) {
        const Duration now = clock.now();
        switch (a) {
        case 0xF0:
            // Status 0x29 means idle, 0x2A a measurement in progress, and 0x28 a completed one.
            if (idle1 || !measurement1.started)
                return 0x29;
            return measurement1.complete(now) ? 0x28 : 0x2A;
        // Reads of 0xF1 and 0xF2 act as commands. The read itself causes the effect, and the byte
        // returned is 0xFF.
        case 0xF1: // command: prepare; the meter is idle until the next start
            idle1 = true;
            measurement1 = Measurement{};
            for (auto& k : counters)
                k.offset = 0;
            return 0xFF;
        case 0xF2: // command: start a measurement
            start1();
            return 0xFF;
        case 0xF4:
        case 0xF5:
        case 0xF6: {
            const int k = a - 0xF4;
            return counters[k].read(pulses1(k, now));
        }
        default:
            return 0xFF;
        }
    }

    std::uint8_t read2(std::uint8_t a) {
        switch (a) {
        case 0x98:
            if (!measurement2.started)
                return 0x35;
            return measurement2.complete(clock.now()) ? 0x34 : 0x36;
        case 0x99:
            return static_cast<std::uint8_t>(heldMeasuring2);
        case 0x9A:
            return static_cast<std::uint8_t>(heldMeasuring2 >> 8);
        case 0x9B:
            return static_cast<std::uint8_t>(heldMeasuring2 >> 16);
        case 0x9C:
            return static_cast<std::uint8_t>(heldReference2);
        case 0x9D:
            return static_cast<std::uint8_t>(heldReference2 >> 8);
        default:
            return 0xFF;
        }
    }
};

SimulatedBench::SimulatedBench(const SimulatedBenchConfig& config, InstrumentClock& clock)
    : IoPortDriver(clock), config_(config), bus_(std::make_unique<Bus>(config_, clock)) {}

SimulatedBench::~SimulatedBench() {
    close();
}

SimulatedCell& SimulatedBench::cell() {
    return bus_->cell;
}

// Bit 0 of any meter's control byte counts. A floating bus reports off even though the bytes are
// kept.
bool SimulatedBench::meterSwitchedOn() const {
    const Bus& b = *bus_;
    return !b.floating() && ((b.control0 | b.control1 | b.control2) & 0x01) != 0;
}

void SimulatedBench::checkPortFailure() {
    // From the failure moment on, every access records the failure again. doWrite and doRead then
    // check failed().
    if (!config_.portFailsAfter || clock().now() < bus_->made + *config_.portFailsAfter)
        return;
    PortDiagnosis failure;
    failure.problem = PortProblem::SimulatedFailure;
    failure.baseAddress = config_.baseAddress;
    setFailure(failure);
}

PortReport SimulatedBench::report() const {
    PortReport r;
    r.simulated = true;
    r.open = isOpen();
    r.benchAddress = config_.baseAddress;
    if (!config_.meter0Present)
        r.switchedOff << QStringLiteral("VX-610");
    if (!config_.boardPresent)
        r.switchedOff << QStringLiteral("BQ-375");
    if (!config_.meter1Present)
        r.switchedOff << QStringLiteral("VX-420");
    if (!config_.meter2Present)
        r.switchedOff << QStringLiteral("VX-530");
    if (!config_.timerPresent)
        r.switchedOff << QStringLiteral("PQ-905");
    return r;
}

std::uint8_t SimulatedBench::pcDrivenData() const {
    // With bit 5 set in read mode the port's drivers are off and the lines float.
    return (readMode() && (control_ & 0x20)) ? 0xFF : data_;
}

void SimulatedBench::controlChanged(std::uint8_t next) {
    // A worked write cycle: control 0x04 then 0x0C latches the data lines as the address. Writing
    // data, then control 0x00 then 0x04, delivers that byte.
    const std::uint8_t prev = control_;
    control_ = next;
    if (!(prev & 0x08) && (next & 0x08))
        address_ = pcDrivenData(); // end of the address strobe
    // The answer is taken once, on entry to this state, for example control 0x22. It stays on the
    // lines until the state is left.
    auto readStrobe = [](std::uint8_t c) { return (c & 0x20) && (c & 0x02) && !(c & 0x04); };
    if (readStrobe(next) && !readStrobe(prev)) {
        driven_ = bus_->read(address_);
        driving_ = true;
    } else if (!readStrobe(next)) {
        driving_ = false;
    }
    // End of a write strobe: the device takes the byte on the lines.
    if (!(prev & 0x04) && (next & 0x04) && !(prev & 0x02) && !(prev & 0x20))
        bus_->write(address_, data_);
}

void SimulatedBench::doWrite(std::uint16_t address, std::uint8_t value) {
    // The latency is spent before the failure check, so even an access that fails costs time.
    clock().spend(config_.accessLatency);
    checkPortFailure();
    if (failed())
        return;
    // Only the data and control registers take writes. Any other address, including base+1, is
    // ignored.
    if (address == config_.baseAddress)
        data_ = value;
    else if (address == static_cast<std::uint16_t>(config_.baseAddress + 2))
        controlChanged(value);
}

std::uint8_t SimulatedBench::doRead(std::uint16_t address) {
    clock().spend(config_.accessLatency);
    checkPortFailure();
    if (failed())
        return 0xFF;
    if (address == config_.baseAddress) {
        // During a read strobe the data register shows the device's byte. Otherwise, in this mode,
        // it floats to 0xFF.
        if (readMode() && (control_ & 0x20))
            return driving_ ? driven_ : 0xFF;
        return data_;
    }
    if (address == static_cast<std::uint16_t>(config_.baseAddress + 2))
        return control_;
    if (address == static_cast<std::uint16_t>(config_.baseAddress + 1))
        return 0x78; // status lines at rest
    return 0xFF;
}
