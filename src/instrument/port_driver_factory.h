#pragma once

#include "instrument/simulated_bench.h"

#include <QString>
#include <memory>

class InstrumentClock;
class ProfileDocument;

// Our own section of morvane.ini, "Instruments", read once at startup and
// never written by the program: which backend the port driver uses and how
// the simulated bench behaves.
enum class PortDriverMode { Automatic, Real, Simulated };

struct PortDriverSettings {
    PortDriverMode mode = PortDriverMode::Automatic;
    SimulatedBenchConfig bench;
};

PortDriverSettings readPortDriverSettings(const ProfileDocument& ini);

// What the automatic choice takes: a real port only when the kernel reports
// parallel-port hardware and the library has a port at the address the
// program will use; otherwise the simulated bench.
bool automaticChoosesReal(bool kernelReportsPort, bool libraryHasSelectedPort);

// The port driver the main window owns, not yet opened. `ini` is the
// settings document of the program's directory; the backend's note says
// why it was chosen when that needs saying.
std::unique_ptr<IoPortDriver> createPortDriver(const ProfileDocument& ini, InstrumentClock& clock);
