/*
 * Summarises how far a measurement's run got, using its table and indices alone, and words that
 * summary for the status bar and for reports. runOutcome counts the recorded points through
 * forEachRecordedPoint and judges completeness from where the indices stand. runEndLine and
 * recordedLine only format the resulting RunOutcome, and runFaultReason gives the words for an
 * instrument fault. Counts go through countText so they are grouped alike on every system.
 */
#include "measurement/run_outcome.h"

#include "measurement/acquisition.h"
#include "measurement/run_timeline.h"

#include <QCoreApplication>

namespace {

// Exactly one takes the singular; 0 reads "0 cycles".
QString cyclesText(int cycles) {
    return cycles == 1
               ? QCoreApplication::translate("RunOutcome", "1 cycle")
               : QCoreApplication::translate("RunOutcome", "%1 cycles").arg(countText(cycles));
}

QString pointsText(long long points) {
    return points == 1
               ? QCoreApplication::translate("RunOutcome", "1 point")
               : QCoreApplication::translate("RunOutcome", "%1 points").arg(countText(points));
}

} // namespace

RunOutcome runOutcome(const MeasurementState& m) {
    RunOutcome o;
    // The table has one row more than its cycles; an empty table gives 0, not -1.
    o.cyclesPlanned = std::max(static_cast<int>(m.capacitanceTable.size()) - 1, 0);
    o.columnsPerCycle = m.pointsPerCycle + 1;
    // Each recorded point counts once, and cyclesReached ends as the row of the last point handed
    // over.
    forEachRecordedPoint(m, [&](int row, int, double) {
        ++o.points;
        o.cyclesReached = row;
    });
    // A run that ended by itself leaves its indices on the table's last
    // cell, which is measured but not a recorded point.
    o.complete =
        o.points > 0 && m.cycleIndex == o.cyclesPlanned && m.pointIndex == m.pointsPerCycle;
    if (!o.complete && o.points > 0) {
        o.stopCycle = m.cycleIndex;
        // Only an incomplete run with points gets a stop position. recordedColumns counts the
        // points recorded in the cycle the indices stand in.
        o.stopPoint = recordedColumns(m, m.cycleIndex);
    }
    return o;
}

QString runFaultReason(RunEndReason reason) {
    switch (reason) {
    case RunEndReason::Completed:
    case RunEndReason::Stopped:
        return {};
    case RunEndReason::ClockStuck:
        return QCoreApplication::translate("RunOutcome", "the timer stopped counting");
    case RunEndReason::ClockJumped:
        return QCoreApplication::translate("RunOutcome", "the instrument bus reads nothing");
    case RunEndReason::PortFailed:
        return QCoreApplication::translate("RunOutcome", "the port stopped working");
    case RunEndReason::NotStarted:
        return QCoreApplication::translate("RunOutcome", "no thread could be had to measure on");
    case RunEndReason::OutOfMemory:
        return QCoreApplication::translate("RunOutcome", "the program ran out of memory");
    case RunEndReason::Failed:
        return QCoreApplication::translate("RunOutcome", "an unexpected error");
    }
    // Reached only by a value outside the listed enumerators.
    return {};
}

QString runEndLine(const RunOutcome& o, RunEndReason reason) {
    const QString fault = runFaultReason(reason);
    // A fault wins over everything else, even over a table that reads as complete.
    if (!fault.isEmpty())
        return QCoreApplication::translate("RunOutcome", "Run stopped: %1").arg(fault);
    if (o.complete)
        return QCoreApplication::translate("RunOutcome", "Run finished: %1, %2")
            .arg(cyclesText(o.cyclesReached), pointsText(o.points));
    if (o.points == 0)
        return QCoreApplication::translate("RunOutcome",
                                           "Stopped by the operator before the first point");
    // For example, stopCycle 1, stopPoint 1814 and 2001 columns give "Stopped by the operator in
    // cycle 1 at point 1,814 of 2,001".
    return QCoreApplication::translate("RunOutcome",
                                       "Stopped by the operator in cycle %1 at point %2 of %3")
        .arg(countText(o.stopCycle), countText(o.stopPoint), countText(o.columnsPerCycle));
}

QString recordedLine(const RunOutcome& o) {
    if (o.points == 0)
        return {};
    const QString reached = QCoreApplication::translate("RunOutcome", "Recorded: %1 of %2")
                                .arg(countText(o.cyclesReached), cyclesText(o.cyclesPlanned));
    if (o.complete)
        return QCoreApplication::translate("RunOutcome", "%1, %2")
            .arg(reached, pointsText(o.points));
    return QCoreApplication::translate("RunOutcome", "%1, stopped in cycle %2 at point %3")
        .arg(reached, countText(o.stopCycle), countText(o.stopPoint));
}
