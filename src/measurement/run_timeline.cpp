/*
 * Lays out a run's schedule and words its length and progress. plannedRun derives the plan from
 * the sweep values in force, and runStanding places a cycle and point on that plan. The text
 * functions format counts, durations and clock times for the sweep fields, the status bar and the
 * window title.
 */
#include "measurement/run_timeline.h"

#include "core/fixed_notation.h"
#include "measurement/sweep_program.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>

std::optional<RunPlan> plannedRun(const MeasurementState& m, double potMin, double potMax) {
    if (!(m.potentialStep > 0) || m.cycleCount <= 0 || !(m.pointPeriod > 0))
        return std::nullopt;
    const long double half = sweepHalfPoints(potMin, potMax, m.potentialStep);
    // Needs at least one step each way, so a range shorter than half a step gives no plan, and
    // neither does a NaN half.
    if (!(half >= 1) || half * 2 > kMaxPointsPerCycle)
        return std::nullopt;
    return RunPlan{m.cycleCount, static_cast<int>(half * 2), m.pointPeriod};
}

RunStanding runStanding(const RunPlan& plan, int cycle, int point) {
    RunStanding s;
    const int cycles = std::max(plan.cycleCount, 1);
    const int points = std::max(plan.pointsPerCycle, 1);
    cycle = std::clamp(cycle, 1, cycles);
    point = std::clamp(point, 0, points);
    // Steps of one point period done: point k of a cycle is due k periods
    // after the cycle began.
    const long long done = static_cast<long long>(cycle - 1) * points + point;
    const long long all = static_cast<long long>(cycles) * points;
    s.fraction = static_cast<double>(done) / static_cast<double>(all);
    s.percent = static_cast<int>(done * 100 / all);
    s.secondsLeft = static_cast<double>(all - done) * plan.pointPeriod;
    s.cycle = (point == points && cycle < cycles) ? cycle + 1 : cycle;
    return s;
}

QString countText(long long count) {
    static const QLocale grouped(QLocale::English, QLocale::UnitedStates);
    return grouped.toString(count);
}

QString durationText(double seconds) {
    if (!(seconds > 0))
        seconds = 0;
    // Below 59.95 s the one-decimal text cannot round up to "60.0 s"; 59.96 s already reads "1 min
    // 0 s".
    if (seconds < 59.95)
        return QCoreApplication::translate("RunTimeline", "%1 s").arg(fixedText(seconds, 1));
    const long long whole = std::llround(seconds);
    if (whole < 3600)
        return QCoreApplication::translate("RunTimeline", "%1 min %2 s")
            .arg(whole / 60)
            .arg(whole % 60);
    // Hours come from the rounded minutes: 7199.8 s gives 120 minutes, "2 h 0 min", never "1 h 60
    // min".
    const long long minutes = std::llround(seconds / 60);
    return QCoreApplication::translate("RunTimeline", "%1 h %2 min")
        .arg(countText(minutes / 60))
        .arg(minutes % 60);
}

QString clockText(double seconds) {
    // The 1e-9 margin keeps a value a rounding error above a whole second on that second. 37.4 s
    // rounds up to 38, "0:38", and zero, negative and NaN give 0.
    const long long whole = seconds > 0 ? static_cast<long long>(std::ceil(seconds - 1e-9)) : 0;
    const long long h = whole / 3600;
    const long long m = whole / 60 % 60;
    const QString ss = QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0'));
    if (h == 0)
        return QStringLiteral("%1:%2").arg(m).arg(ss);
    // Minutes get two digits only when hours stand before them.
    return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(ss);
}

QString plannedLengthText(const RunPlan& plan) {
    const QString cycles = plan.cycleCount == 1
                               ? QCoreApplication::translate("RunTimeline", "1 cycle")
                               : QCoreApplication::translate("RunTimeline", "%1 cycles")
                                     .arg(countText(plan.cycleCount));
    // For example, 3 cycles of 200 points at 0.11 s last 22.0 s each and 66 s in all, shown as "1
    // min 6 s".
    return QCoreApplication::translate("RunTimeline", "%1 × %2 s = %3")
        .arg(cycles, fixedText(plan.cycleSeconds(), 1), durationText(plan.totalSeconds()));
}

QString runStandingText(const RunStanding& s, int cycleCount) {
    return QCoreApplication::translate("RunTimeline", "Cycle %1 of %2 · %3 % · %4 left")
        .arg(countText(s.cycle), countText(cycleCount))
        .arg(s.percent)
        .arg(clockText(s.secondsLeft));
}

QString runTitle(int percent, const QString& caption) {
    return QCoreApplication::translate("RunTimeline", "%1 % — %2").arg(percent).arg(caption);
}
