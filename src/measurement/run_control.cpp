#include "measurement/run_control.h"

#include "core/fixed_notation.h"
#include "core/nearest.h"
#include "measurement/sweep_program.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

SliceEnd measurementSlice(MeasurementState& m, RunInstruments& instruments, RunDisplay& display,
                          RunSchedule& schedule, double sliceSeconds) {
    const int lastCycle = static_cast<int>(m.CapacitanceTable.size()) - 1;
    const int last = m.PointsPerCycle;
    double t0 = instruments.GetTime();
    double t = t0;
    do {
        t = instruments.GetTime();
        m.ReadingSum += instruments.CMTRGetCapacitance();
        m.ReadingCount += 1;
        double passTime = t;
        if (t > m.PointIndex * m.PointPeriod) {
            const double c = m.ReadingSum / m.ReadingCount;
            auto& row = m.CapacitanceTable[static_cast<size_t>(m.CycleIndex)];
            row[static_cast<size_t>(m.PointIndex)] = c;
            // A save made during the run no longer holds this point.
            m.DataSaved = false;
            schedule.passBeforeLastPoint = schedule.lastPass;
            display.pointStored({m.CycleIndex, m.PointIndex,
                                 m.SweepPotentials[static_cast<size_t>(m.PointIndex)], c,
                                 m.ReadingCount});
            m.ReadingSum = 0;
            m.ReadingCount = 0;
            if (m.PointIndex >= last) {
                if (m.CycleIndex >= lastCycle) {
                    schedule.lastPass = t;
                    return SliceEnd::LastCycleDone;
                }
                m.CycleIndex += 1;
                auto& next = m.CapacitanceTable[static_cast<size_t>(m.CycleIndex)];
                next[0] = row[static_cast<size_t>(last)];
                m.PointIndex = 0;
                display.cycleStarted(m.SweepPotentials[0], next[0]);
                instruments.TimerReset();
                instruments.TimerStart();
                t0 = instruments.GetTime();
                passTime = 0; // the new cycle's clock has read nothing yet
            }
            m.PointIndex += 1;
            instruments.CMTRSetPotential(m.SweepPotentials[static_cast<size_t>(m.PointIndex)]);
        }
        schedule.lastPass = passTime;
    } while (t - t0 < sliceSeconds);
    return SliceEnd::TimeUp;
}

SliceEnd measurementSlice(MeasurementState& m, RunInstruments& instruments, RunDisplay& display,
                          double sliceSeconds) {
    RunSchedule unused;
    return measurementSlice(m, instruments, display, unused, sliceSeconds);
}

bool fellBehindSchedule(double cycleSeconds, int pointIndex, double pointPeriod) {
    return cycleSeconds * 0.99 > pointIndex * pointPeriod;
}

bool runFellBehind(RunStop how, double now, const RunSchedule& schedule, int pointIndex,
                   double pointPeriod) {
    switch (how) {
    case RunStop::ByOperator:
        return fellBehindSchedule(now, pointIndex, pointPeriod);
    case RunStop::Completed:
        return fellBehindSchedule(schedule.passBeforeLastPoint, pointIndex, pointPeriod);
    case RunStop::Closing:
        return false;
    }
    return false;
}

std::optional<QString> runRefusal(const RunRequest& r) {
    if (r.cycleCount <= 0)
        return QStringLiteral("The number of cycles must be a whole number greater than 0.");
    if (r.sweepSpeed <= 0)
        return QStringLiteral("The sweep speed must be greater than 0 mV/s.");
    if (r.potentialStep <= 0)
        return QStringLiteral("The potential step must be greater than 0 mV.");
    if (r.rangeIndex < 0 || r.rangeIndex > 1)
        return QStringLiteral("Choose a charging current under Options before starting a run.");
    if (r.potMax < r.potMin)
        return QStringLiteral("P max is below P min: enter a maximum potential above the "
                              "minimum potential.");
    const long double quotient =
        std::fabs((static_cast<long double>(r.potMax) - r.potMin) / r.potentialStep);
    if (nearest(quotient) == 0 && r.cycleCount > 1)
        return QStringLiteral("The potential range is shorter than half a potential step: widen "
                              "the range, reduce the step, or run a single cycle.");
    const long double points = 2.0L * std::nearbyint(quotient) + 1.0L;
    const long double cells = points * (static_cast<long double>(r.cycleCount) + 1.0L);
    if (points > kMaxPointsPerCycle + 1.0L || cells > static_cast<long double>(kMaxTableCells))
        return QStringLiteral("This run would need %1 values, more than the %2 the program can "
                              "hold: reduce the number of cycles or the potential range, or "
                              "enlarge the potential step.")
            .arg(QString::fromStdString(fixedString(static_cast<double>(cells), 0)))
            .arg(kMaxTableCells);
    // Many short rows cost more than their cells: the table's memory is bounded too.
    const double bytes = capacitanceTableBytes(r.cycleCount + 1LL, static_cast<long long>(points));
    if (bytes > kMaxTableBytes)
        return QStringLiteral("This run's table of %1 cycles would take %2 MB, more than the %3 "
                              "MB the program can hold: reduce the number of cycles.")
            .arg(r.cycleCount)
            .arg(QString::fromStdString(fixedString(bytes / 1e6, 0)))
            .arg(QString::fromStdString(fixedString(kMaxTableBytes / 1e6, 0)));
    return std::nullopt;
}

QString startTimeText() {
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Qt's long time names the time zone ("t"); the run time never did.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    timeFormat.remove(zone);
    const QDateTime now = QDateTime::currentDateTime();
    return locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(now.time(), timeFormat.trimmed());
}
