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
// in the reverse order. Each window that keeps settings reads them from
// `programDir`/morvane.ini while it is created.
class AppWindows {
public:
    // `clock` drives the instruments; tests pass a virtual one.
    explicit AppWindows(const QString& programDir,
                        InstrumentClock& clock = steadyInstrumentClock());
    ~AppWindows();
    AppWindows(const AppWindows&) = delete;
    AppWindows& operator=(const AppWindows&) = delete;

    QString programDir() const { return programDir_; }
    QString iniPath() const;

    MainWindow* mainWindow = nullptr;
    AboutBox* aboutBox = nullptr;
    PrintSetupDialog* printSetupDialog = nullptr;
    PrintProgressBox* printProgressBox = nullptr;
    DataViewDialog* dataViewDialog = nullptr;
    GraphColorsDialog* graphColorsDialog = nullptr;
    DeviceDialog* deviceDialog = nullptr;

private:
    QString programDir_;
};
