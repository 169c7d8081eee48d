/*
 * Holds the one MeasurementState and forwards sweep and layout work to free functions over it,
 * adding the signals those functions do not emit. A run goes prepareRun (which builds a layout and
 * changes nothing), then beginRun (which installs it and resets the indices), then storePoint for
 * each point, then endRun. Every change to the saved flag except the one inside storeFinishedPoint
 * goes through setSaved, which emits only on a real change. load leaves the saved state to a
 * following markSaved or markRecovered.
 */
#include "measurement/measurement.h"

#include "measurement/run_guard.h"

Measurement::Measurement(QObject* parent) : QObject(parent) {
    // Nothing recorded, no file: nothing to lose until a point is recorded.
    s_.dataSaved = true;
    // Saved and new together mean fileTextChanged leaves the data saved until a point is recorded.
    s_.newData = true;
}

bool Measurement::takeSweepText(SweepText which, QStringView text) {
    return ::takeSweepText(s_, which, text);
}

SweepProgramResult Measurement::buildSweepProgram(double potMin, double potMax) {
    return ::buildSweepProgram(s_, potMin, potMax);
}

RunLayoutResult Measurement::prepareRun(double potMin, double potMax, RunLayout& layout) {
    return prepareRunLayout(s_, potMin, potMax, layout);
}

void Measurement::beginRun(RunLayout&& layout, const QString& startTimeText, double quietTime) {
    s_.startTimeText = startTimeText;
    s_.quietTime = quietTime;
    applyRunLayout(s_, std::move(layout));
    // Row 0 holds no data, so recording starts at row 1, column 0, where recordedPointCount is 0.
    s_.cycleIndex = 1;
    s_.pointIndex = 0;
    s_.readingCount = 0;
    s_.readingSum = 0;
    s_.newData = true;
    s_.measuring = true;
    // cleared comes before savedStateChanged, so listeners see the empty data first.
    emit cleared();
    setSaved(false);
}

void Measurement::storePoint(const StoredPoint& point) {
    // Counts before and after: 5 then 6 emits pointsStored(5, 1); a store that adds no recorded
    // point emits nothing.
    const int before = recordedPointCount(s_);
    // storeFinishedPoint may change dataSaved without setSaved, so the change is announced here.
    const bool wasSaved = s_.dataSaved;
    storeFinishedPoint(s_, point);
    const int after = recordedPointCount(s_);
    if (after > before)
        emit pointsStored(before, after - before);
    if (wasSaved != s_.dataSaved)
        emit savedStateChanged(s_.dataSaved);
}

void Measurement::endRun() {
    // Only the flag changes; the table and indices stay, so the run's points remain readable.
    s_.measuring = false;
}

void Measurement::clear() {
    s_.pointIndex = 0;
    // Table and sweep values are left in place, but cycleIndex 0 leaves every row with no recorded
    // columns.
    s_.cycleIndex = 0;
    s_.newData = true;
    s_.startTimeText.clear();
    s_.quietTime = 0;
    emit cleared();
    setSaved(true);
}

// measuring, the reading sums and both document flags are not taken from `l`; the start time is
// kept when none is given.
void Measurement::load(MeasurementState&& l, const std::optional<QString>& startTimeText) {
    s_.sweepSpeed = l.sweepSpeed;
    s_.potentialStep = l.potentialStep;
    s_.pointPeriod = l.pointPeriod;
    s_.cycleCount = l.cycleCount;
    s_.pointsPerCycle = l.pointsPerCycle;
    s_.quietTime = l.quietTime;
    s_.sweepPotentials = std::move(l.sweepPotentials);
    s_.capacitanceTable = std::move(l.capacitanceTable);
    s_.cycleIndex = l.cycleIndex;
    s_.pointIndex = l.pointIndex;
    if (startTimeText)
        s_.startTimeText = *startTimeText;
    emit loaded();
}

void Measurement::markSaved(bool saved) {
    s_.newData = false;
    setSaved(saved);
}

void Measurement::markRecovered() {
    s_.newData = true;
    setSaved(false);
}

void Measurement::fileTextChanged() {
    // New data with no recorded points (after construction or clear) stays saved on a text edit;
    // data that belong to a file become unsaved on any edit.
    if (s_.dataSaved && (!s_.newData || hasRecordedPoints(s_)))
        setSaved(false);
}

void Measurement::setSaved(bool saved) {
    if (s_.dataSaved == saved)
        return;
    s_.dataSaved = saved;
    emit savedStateChanged(saved);
}
