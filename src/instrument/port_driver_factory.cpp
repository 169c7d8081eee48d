/*
 * Reads the port-driver mode and the simulated bench's settings from the profile, then builds the
 * driver. It makes the simulated or the real driver as the mode asks. In automatic mode it makes a
 * real IEEE 1284 driver only when the kernel reports a parallel port and the library finds one at
 * the stored data address; otherwise it makes the simulated bench, with a note saying which check
 * failed.
 */
#include "instrument/port_driver_factory.h"

#include "core/profile_file.h"
#include "core/settings_keys.h"
#include "instrument/ieee1284_port.h"
#include "instrument/port_selection.h"

#include <algorithm>

PortDriverSettings readPortDriverSettings(const ProfileDocument& ini) {
    using namespace InstrumentsKeys;
    const QString& s = kSection;
    PortDriverSettings r;
    const QString mode = ini.readString(s, kPortDriver, QStringLiteral("automatic")).trimmed();
    // Any other text, including "automatic", leaves r.mode as PortDriverSettings initialises it.
    if (mode.compare(QStringLiteral("real"), Qt::CaseInsensitive) == 0)
        r.mode = PortDriverMode::Real;
    else if (mode.compare(QStringLiteral("simulated"), Qt::CaseInsensitive) == 0)
        r.mode = PortDriverMode::Simulated;

    SimulatedBenchConfig& b = r.bench;
    // A missing key keeps the bench's own default address.
    b.baseAddress = static_cast<std::uint16_t>(ini.readInteger(s, kSimulatedPort, b.baseAddress));
    b.timerPresent = ini.readBool(s, kSimulatedTimer, true);
    b.timerCounts = ini.readBool(s, kSimulatedTimerCounts, true);
    b.meter0Present = ini.readBool(s, kSimulatedMeter0, true);
    b.boardPresent = ini.readBool(s, kSimulatedBoard, true);
    b.meter1Present = ini.readBool(s, kSimulatedMeter1, true);
    b.meter2Present = ini.readBool(s, kSimulatedMeter2, true);
    const int latency = ini.readInteger(s, kAccessLatency, 1000);
    // The latency is kept within 0..1,000,000 ns: 2,000,000 becomes 1 ms, and a negative value
    // becomes 0.
    b.accessLatency = std::chrono::nanoseconds(std::clamp(latency, 0, 1'000'000));
    const int t1 = ini.readInteger(s, kMeter1MeasuringTime, 5);
    b.meter1MeasuringTime = std::chrono::milliseconds(std::clamp(t1, 0, 5000));
    const int t2 = ini.readInteger(s, kMeter2MeasuringTime, 5);
    b.meter2MeasuringTime = std::chrono::milliseconds(std::clamp(t2, 0, 5000));
    // A negative setting wraps in the cast, so -1 becomes 4294967295.
    b.seed = static_cast<std::uint32_t>(ini.readInteger(s, kNoiseSeed, 1));
    // Faults to try the program against: from so many milliseconds after the start.
    auto faultAfter = [&](const QString& key) -> std::optional<std::chrono::nanoseconds> {
        const int ms = ini.readInteger(s, key, -1);
        // A negative value, including the default -1, leaves the fault off; 0 makes it start at
        // once.
        if (ms < 0)
            return std::nullopt;
        return std::chrono::milliseconds(ms);
    };
    b.timerStopsAfter = faultAfter(kTimerStopsAfter);
    b.busFloatsAfter = faultAfter(kBusFloatsAfter);
    b.portFailsAfter = faultAfter(kPortFailsAfter);
    return r;
}

bool automaticChoosesReal(bool kernelReportsPort, bool libraryHasSelectedPort) {
    return kernelReportsPort && libraryHasSelectedPort;
}

std::unique_ptr<IoPortDriver> createPortDriver(const ProfileDocument& ini, InstrumentClock& clock) {
    const PortDriverSettings settings = readPortDriverSettings(ini);
    if (settings.mode == PortDriverMode::Simulated)
        return std::make_unique<SimulatedBench>(settings.bench, clock);

    auto real = std::make_unique<Ieee1284PortDriver>(makeIeee1284Library(), clock);
    if (settings.mode == PortDriverMode::Real)
        return real;

    const bool kernel = kernelReportsParallelPort();
    const std::uint16_t selected = port_selection::storedDataPort(ini);
    bool libraryHasPort = false;
    if (kernel) {
        // Opened only to ask for a port at the selected address, then closed again, so the driver
        // returned below is always closed.
        real->open();
        libraryHasPort = real->hasPortAt(selected);
        real->close();
    }
    if (automaticChoosesReal(kernel, libraryHasPort))
        return real;

    auto bench = std::make_unique<SimulatedBench>(settings.bench, clock);
    // The note records which check failed together with the address that was looked for.
    bench->setNote(kernel ? PortDriverNote::NoPortAtSelectedAddress
                          : PortDriverNote::NoParallelPort,
                   selected);
    return bench;
}
