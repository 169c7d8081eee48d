#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

class InstrumentClock;

// A short measurement made by the program's own code, from the settings in
// `programDir`/morvane.ini to a saved measurement file there: the port
// driver the settings choose, the instrument test, a run of two cycles from
// 0 to 20 mV in 1 mV steps at 100 mV/s with the meter model asked for, and
// the file "run.cyc". The run goes in slices of `sliceSeconds` of
// instrument time; the default, a slice of no time, is one pass (one clock
// read and one reading), so that a port failure is seen after the pass it
// happened in.
struct ShortRun {
    QString statusText; // what the status bar would say
    QString detailText; // what the device dialog would say
    bool simulated = false;
    bool meterReady = false;
    bool timerReady = false;
    bool ran = false;    // the instrument test passed and the run started
    bool ranOut = false; // the run ended by itself after its last point
    QString failure;     // the port driver's failure, when the port failed
    int pointsBeforeFailure = 0;
    double readingsPerPoint = 0; // the mean over the points stored after the first
    std::vector<std::vector<double>> table;
    int cycleIndex = 0;
    int pointIndex = 0;
    QString savedFile;
    QString saveError;
    // Requests the virtual port served, and those it refused (failed).
    long deviceRequests = -1;
    long deviceRefusals = -1;
};

ShortRun runShortMeasurement(const QString& programDir, int meterModel, InstrumentClock& clock,
                             double sliceSeconds = 0);

// The result as a child process hands it to its parent, every value exact.
QByteArray toJson(const ShortRun& r);
ShortRun shortRunFromJson(const QByteArray& json);

// The lines of a saved measurement file from "[Data]" on: the file's
// start time differs from run to run, its data must not.
QByteArray dataSection(const QString& measurementFile);
