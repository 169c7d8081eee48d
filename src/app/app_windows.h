#pragma once

#include "instrument/clock.h"

#include <QString>
#include <memory>

class MainWindow;
class AboutBox;
class PrintSetupDialog;
class PrintProgressBox;
class DataViewDialog;
class GraphColorsDialog;
class DeviceDialog;

// The seven windows of the program, created once in this order and destroyed
// in the reverse order. Each window that keeps settings reads them from the
// settings file while it is created; every window is handed that file's path.
class AppWindows {
public:
    // The settings file is `settingsPath`; `clock` drives the instruments
    // (tests pass a virtual one).
    AppWindows(const QString& programDir, const QString& settingsPath,
               InstrumentClock& clock = steadyInstrumentClock());
    // The settings file beside the program (settingsFilePath).
    explicit AppWindows(const QString& programDir,
                        InstrumentClock& clock = steadyInstrumentClock());
    ~AppWindows();
    AppWindows(const AppWindows&) = delete;
    AppWindows& operator=(const AppWindows&) = delete;

    QString programDir() const { return programDir_; }
    QString settingsFilePath() const { return settingsPath_; }

    MainWindow* mainWindow = nullptr;
    AboutBox* aboutBox = nullptr;
    PrintSetupDialog* printSetupDialog = nullptr;
    PrintProgressBox* printProgressBox = nullptr;
    DataViewDialog* dataViewDialog = nullptr;
    GraphColorsDialog* graphColorsDialog = nullptr;
    DeviceDialog* deviceDialog = nullptr;

private:
    QString programDir_;
    QString settingsPath_;
};
