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
// The print setup and the data view are created the first time they are
// asked for: many sessions use neither, and making them would lengthen
// every start.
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
    PrintSetupDialog* printSetupDialog();
    PrintProgressBox* printProgressBox = nullptr;
    DataViewDialog* dataViewDialog();
    // The print setup dialog if it was made, else none: its settings then
    // stay in the file as they are.
    PrintSetupDialog* madePrintSetupDialog() const { return printSetupDialog_; }
    GraphColorsDialog* graphColorsDialog = nullptr;
    DeviceDialog* deviceDialog = nullptr;

private:
    PrintSetupDialog* printSetupDialog_ = nullptr;
    DataViewDialog* dataViewDialog_ = nullptr;
    QString programDir_;
    QString settingsPath_;
};
