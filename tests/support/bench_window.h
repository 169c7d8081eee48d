#pragma once

#include "app/app_windows.h"
#include "app/main_window.h"
#include "instrument/clock.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"

#include <QByteArray>
#include <memory>

// The program on the simulated bench with a virtual clock: a run of any
// length finishes in a moment and gives the same numbers every time. The
// default sweep is 20 mV in steps of 1 mV at 100 mV/s, 40 points of 10 ms a
// cycle, two cycles. Keys of `setup` come first: the first of duplicated
// keys wins.
inline QByteArray benchIni(const QByteArray& instruments = {}, const QByteArray& setup = {}) {
    return "[Instruments]\r\nPort driver=simulated\r\n" + instruments + "[Setup]\r\n" + setup +
           "P min=0\r\nP max=20\r\nPotential step=1\r\nSweep speed=100\r\nCycles=2\r\n";
}

// The windows started on that bench, their questions answered by recorded
// prompts.
struct BenchWindow {
    explicit BenchWindow(const QByteArray& ini = benchIni()) {
        dir.writeIni(ini);
        windows = std::make_unique<AppWindows>(dir.path(), clock);
        auto p = std::make_unique<RecordingPrompts>();
        prompts = p.get();
        w().setPrompts(std::move(p));
    }
    MainWindow& w() { return *windows->mainWindow; }

    TempProgramDir dir;
    VirtualClock clock;
    std::unique_ptr<AppWindows> windows;
    RecordingPrompts* prompts = nullptr;
};
