#include "instrument/port_driver_factory.h"

#include "core/profile_file.h"
#include "instrument/ieee1284_port.h"
#include "instrument/port_selection.h"

#include <algorithm>

namespace {

QString hex(unsigned v) {
    return QStringLiteral("0x") + QString::number(v, 16).toUpper();
}

} // namespace

PortDriverSettings readPortDriverSettings(const ProfileDocument& ini) {
    const QString s = kInstrumentsSection;
    PortDriverSettings r;
    const QString mode =
        ini.readString(s, QStringLiteral("Port driver"), QStringLiteral("automatic")).trimmed();
    if (mode.compare(QStringLiteral("real"), Qt::CaseInsensitive) == 0)
        r.mode = PortDriverMode::Real;
    else if (mode.compare(QStringLiteral("simulated"), Qt::CaseInsensitive) == 0)
        r.mode = PortDriverMode::Simulated;

    SimulatedBenchConfig& b = r.bench;
    b.baseAddress = static_cast<std::uint16_t>(
        ini.readInteger(s, QStringLiteral("Simulated port"), b.baseAddress));
    b.timerPresent = ini.readBool(s, QStringLiteral("Simulated PQ-905"), true);
    b.timerCounts = ini.readBool(s, QStringLiteral("Simulated timer counts"), true);
    b.meter0Present = ini.readBool(s, QStringLiteral("Simulated VX-610"), true);
    b.boardPresent = ini.readBool(s, QStringLiteral("Simulated BQ-375"), true);
    b.meter1Present = ini.readBool(s, QStringLiteral("Simulated VX-420"), true);
    b.meter2Present = ini.readBool(s, QStringLiteral("Simulated VX-530"), true);
    const int latency = ini.readInteger(s, QStringLiteral("Access latency [ns]"), 1000);
    b.accessLatency = std::chrono::nanoseconds(std::clamp(latency, 0, 1'000'000));
    const int t1 = ini.readInteger(s, QStringLiteral("VX-420 measuring time [ms]"), 5);
    b.meter1MeasuringTime = std::chrono::milliseconds(std::clamp(t1, 0, 5000));
    const int t2 = ini.readInteger(s, QStringLiteral("VX-530 measuring time [ms]"), 5);
    b.meter2MeasuringTime = std::chrono::milliseconds(std::clamp(t2, 0, 5000));
    b.seed = static_cast<std::uint32_t>(ini.readInteger(s, QStringLiteral("Noise seed"), 1));
    // Faults to try the program against: from so many milliseconds after the start.
    auto faultAfter = [&](const char* key) -> std::optional<std::chrono::nanoseconds> {
        const int ms = ini.readInteger(s, QString::fromLatin1(key), -1);
        if (ms < 0)
            return std::nullopt;
        return std::chrono::milliseconds(ms);
    };
    b.timerStopsAfter = faultAfter("Simulated timer stops after [ms]");
    b.busFloatsAfter = faultAfter("Simulated bus floats after [ms]");
    b.portFailsAfter = faultAfter("Simulated port fails after [ms]");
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
        real->open();
        libraryHasPort = real->hasPortAt(selected);
        real->close();
    }
    if (automaticChoosesReal(kernel, libraryHasPort))
        return real;

    auto bench = std::make_unique<SimulatedBench>(settings.bench, clock);
    if (kernel)
        bench->setNote(QStringLiteral("A parallel port is present, but none at the selected "
                                      "address %1 (chosen at startup).")
                           .arg(hex(selected)));
    else
        bench->setNote(QStringLiteral("No parallel port on this computer."));
    return bench;
}
