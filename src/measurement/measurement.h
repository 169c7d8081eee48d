#pragma once

#include "measurement/measurement_state.h"
#include "measurement/sweep_program.h"

#include <QObject>
#include <QString>
#include <optional>

struct StoredPoint;

// The program's one measurement, and the only place it changes. Everything
// else reads it through state() (the plain value the files, exports, graph
// and report take) or the accessors, and learns of changes from the
// signals:
//   pointsStored(first, count)  a run stored `count` recorded points; the
//                               first of them has the linear index `first`,
//                               (row - 1) * (pointsPerCycle + 1) + column,
//                               which is its place in forEachRecordedPoint's
//                               walk (recordedPointCount before the store);
//   cleared()                   a run began or New emptied it: no points;
//   loaded()                    a file's (or a journal's) data replaced it;
//   savedStateChanged(saved)    whether it counts as saved changed.
// Each signal fires once per change, after the state has changed. The
// sweep values (speed, step, cycles, point period) follow the sweep fields
// through takeSweepText and announce nothing: they are no data.
class Measurement : public QObject {
    Q_OBJECT
public:
    explicit Measurement(QObject* parent = nullptr);

    const MeasurementState& state() const { return s_; }
    int cycleIndex() const { return s_.cycleIndex; }
    int pointIndex() const { return s_.pointIndex; }
    int cycleCount() const { return s_.cycleCount; }
    int pointsPerCycle() const { return s_.pointsPerCycle; }
    double sweepSpeed() const { return s_.sweepSpeed; }
    double potentialStep() const { return s_.potentialStep; }
    double pointPeriod() const { return s_.pointPeriod; }
    double quietTime() const { return s_.quietTime; }
    // A run is storing points into it.
    bool measuring() const { return s_.measuring; }
    // Nothing in it is lost if the program ends now.
    bool dataSaved() const { return s_.dataSaved; }
    // It belongs to no file yet (a run's data, recovered data, or none).
    bool newData() const { return s_.newData; }
    const QString& startTimeText() const { return s_.startTimeText; }

    // Sweep values: a sweep field's text was changed (see ::takeSweepText).
    bool takeSweepText(SweepText which, QStringView text);
    // The sweep program for the potential limits (see ::buildSweepProgram).
    SweepProgramResult buildSweepProgram(double potMin, double potMax);

    // A run: its layout is made while the measurement is still the old one
    // (nothing changes here); begin puts it in, empties the data and counts
    // them as unsaved (cleared); each finished point is stored by
    // storePoint; endRun says no run stores any more.
    RunLayoutResult prepareRun(double potMin, double potMax, RunLayout& layout);
    void beginRun(RunLayout&& layout, const QString& startTimeText, double quietTime);
    void storePoint(const StoredPoint& point);
    void endRun();

    // New: no data, no start time, no quiet time; nothing to save.
    void clear();
    // A file's measurement replaces the data: the sweep values, program,
    // table and indices of `loaded`, its start time when it has one. Whether
    // it counts as saved is said next, by markSaved or markRecovered.
    void load(MeasurementState&& loaded, const std::optional<QString>& startTimeText);
    // The data were written to a file, or read from one (`saved`: all of
    // them; points stored since a save began are not in its file).
    void markSaved(bool saved);
    // Recovered data: they belong to no file and need saving.
    void markRecovered();
    // A text the measurement file keeps was changed: data held become
    // unsaved.
    void fileTextChanged();

signals:
    void pointsStored(int first, int count);
    void cleared();
    void loaded();
    void savedStateChanged(bool saved);

private:
    void setSaved(bool saved);

    MeasurementState s_;
};
