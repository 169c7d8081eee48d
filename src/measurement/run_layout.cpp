/*
 * Checks a run request before anything is allocated, and formats a run's start time. runRefusal
 * tests the request in the order of RunRefusalReason and returns the first reason that holds. It
 * sizes the table in long double, so no count can overflow before it is compared with its limit.
 */
#include "measurement/run_layout.h"

#include "measurement/sweep_program.h"

#include <QLocale>
#include <QRegularExpression>

std::optional<RunRefusal> runRefusal(const RunRequest& r) {
    const auto refused = [](RunRefusalReason reason) { return RunRefusal{reason}; };
    if (r.cycleCount <= 0)
        return refused(RunRefusalReason::NoCycles);
    if (r.sweepSpeed <= 0)
        return refused(RunRefusalReason::NoSweepSpeed);
    if (r.potentialStep <= 0)
        return refused(RunRefusalReason::NoPotentialStep);
    if (r.rangeIndex < 0 || r.rangeIndex > 1)
        return refused(RunRefusalReason::NoChargingCurrent);
    if (r.potMax < r.potMin)
        return refused(RunRefusalReason::PotMaxBelowPotMin);
    const long double half = sweepHalfPoints(r.potMin, r.potMax, r.potentialStep);
    // Written as !(half > 0) so that a NaN half also counts as none; a single cycle is let through
    // even then.
    if (!(half > 0) && r.cycleCount > 1)
        return refused(RunRefusalReason::RangeBelowHalfStep);
    // One table row: points 0 .. pointsPerCycle of a cycle.
    const long double points = 2.0L * half + 1.0L;
    // The table has one row more than there are cycles. For example, 0 to 1 V in 0.01 V steps
    // gives half 100 and 201 points, so 3 cycles need 201 × 4 = 804 cells.
    const long double cells = points * (static_cast<long double>(r.cycleCount) + 1.0L);
    if (points > kMaxPointsPerCycle + 1.0L || cells > static_cast<long double>(kMaxTableCells))
        return RunRefusal{RunRefusalReason::TooManyValues, static_cast<double>(cells),
                          static_cast<double>(kMaxTableCells), r.cycleCount};
    // Many short rows cost more than their cells: the table's memory is bounded too.
    const double bytes = capacitanceTableBytes(r.cycleCount + 1LL, static_cast<long long>(points));
    if (bytes > kMaxTableBytes)
        return RunRefusal{RunRefusalReason::TableTooLarge, bytes, kMaxTableBytes, r.cycleCount};
    return std::nullopt;
}

QString startTimeText(const QDateTime& now) {
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Qt's long time names the time zone ("t"); the run time never did.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    // Drops each whole word made only of t letters, with the blanks before it: "h:mm:ss t" becomes
    // "h:mm:ss".
    timeFormat.remove(zone);
    return locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(now.time(), timeFormat.trimmed());
}
