// The program's code in a process of its own, for the virtual port: runs
// the short measurement of short_run.h on the settings in a program folder
// and prints the result as one line of JSON. Started by the tests with the
// virtual ppdev library preloaded.
//
//   virtual_port_run PROGRAM_DIR METER_MODEL
#include "instrument/clock.h"
#include "short_run.h"

#include <QCoreApplication>
#include <cstdio>
#include <dlfcn.h>

namespace {

// A counter of the preloaded virtual port, or -1 when it is not loaded.
long deviceCounter(const char* name) {
    auto counter = reinterpret_cast<long (*)()>(dlsym(RTLD_DEFAULT, name));
    return counter ? counter() : -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM_DIR METER_MODEL\n", argv[0]);
        return 2;
    }
    // A real port takes real time: the bounded waits use the steady clock,
    // as in the program.
    ShortRun r = runShortMeasurement(QString::fromLocal8Bit(argv[1]), std::atoi(argv[2]),
                                     steadyInstrumentClock());
    r.deviceRequests = deviceCounter("virtual_ppdev_register_requests");
    r.deviceRefusals = deviceCounter("virtual_ppdev_refused_requests");
    const QByteArray json = toJson(r);
    std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
    std::fputc('\n', stdout);
    return 0;
}
