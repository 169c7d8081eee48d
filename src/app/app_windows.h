#pragma once

#include "instrument/clock.h"

#include <QString>
#include <memory>

class TSDIAppForm;
class TAboutBox;
class TPage;
class TPrintBox1;
class TViewdata;
class TGColors;
class TDevice;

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

    TSDIAppForm* SDIAppForm = nullptr;
    TAboutBox* AboutBox = nullptr;
    TPage* Page = nullptr;
    TPrintBox1* PrintBox1 = nullptr;
    TViewdata* Viewdata = nullptr;
    TGColors* GColors = nullptr;
    TDevice* Device = nullptr;

private:
    QString programDir_;
};
