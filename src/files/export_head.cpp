/*
 * Helpers that the CSV and JSON exports share. They read the run's start text back into a time and
 * write it as ISO 8601 with the computer's UTC offset, get the sweep limits through the same axis
 * scaling a run uses, write doubles in their shortest form, and decide whether a cycle row was
 * measured to its end. The start text is tried against the system's own formats first, then fixed
 * C-locale formats, then ISO; exportStartTime keeps the text unchanged when none of them reads it.
 */
#include "files/export_head.h"

#include "graph/axis_scale.h"

#include <QLocale>
#include <QRegularExpression>
#include <charconv>

namespace {

// Two-digit years of short date formats are read into 1900 .. 1999 by Qt;
// no run started before 1970.
QDateTime withCentury(QDateTime time) {
    // An invalid time passes through unchanged; "15.12.26" read as 1926 becomes 2026.
    if (time.isValid() && time.date().year() < 1970)
        time = time.addYears(100);
    return time;
}

QDateTime readStartText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // The form the run start writes: the system's short date and its long
    // time without the zone.
    const QLocale system = QLocale::system();
    QString timeFormat = system.timeFormat(QLocale::LongFormat);
    // Removes a standalone run of "t" letters (Qt's zone field) and the blanks before it, since
    // the start text is written without the zone.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    timeFormat.remove(zone);
    QStringList formats = {system.dateFormat(QLocale::ShortFormat) + u' ' + timeFormat.trimmed(),
                           system.dateTimeFormat(QLocale::ShortFormat)};
    for (const QString& format : formats) {
        const QDateTime time = withCentury(system.toDateTime(trimmed, format));
        if (time.isValid())
            return time;
    }
    // Files written on computers set up otherwise.
    static const QStringList kOther = {
        QStringLiteral("dd.MM.yyyy HH:mm:ss"), QStringLiteral("d.M.yyyy H:mm:ss"),
        QStringLiteral("dd/MM/yyyy HH:mm:ss"), QStringLiteral("M/d/yyyy h:mm:ss AP"),
        QStringLiteral("M/d/yy h:mm:ss AP"),   QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("dd.MM.yy HH:mm:ss"),   QStringLiteral("dd/MM/yy HH:mm:ss"),
    };
    const QLocale c = QLocale::c();
    for (const QString& format : kOther) {
        const QDateTime time = withCentury(c.toDateTime(trimmed, format));
        if (time.isValid())
            return time;
    }
    // The last try; an invalid result makes exportStartTime keep the text as it stands.
    const QDateTime iso = QDateTime::fromString(trimmed, Qt::ISODate);
    return iso;
}

} // namespace

std::pair<double, double> sweepLimits(const QString& potMinText, const QString& potMaxText) {
    // Scratch scale and controls, with only the potential fields set, so the limits come out
    // exactly as scaleAxes reads those fields.
    GraphScale scale;
    AxisControls axes;
    axes.potMin = potMinText;
    axes.potMax = potMaxText;
    scaleAxes(axes, scale);
    return {scale.potMin, scale.potMax};
}

QString isoTimeWithOffset(const QDateTime& time) {
    const int offset = time.offsetFromUtc();
    // An offset of -5400 s gives 90 minutes and "-01:30"; zero gives "+00:00".
    const int minutes = std::abs(offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString exportStartTime(const QString& startText) {
    const QDateTime time = readStartText(startText);
    return time.isValid() ? isoTimeWithOffset(time) : startText;
}

void appendShortest(std::string& out, double value) {
    char buffer[32];
    // std::to_chars with no format or precision gives the shortest text that reads back as the
    // same double, and it fits in the buffer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

bool isCompleteCycle(const MeasurementState& m, int row) {
    const int columns = recordedColumns(m, row);
    if (columns == 0)
        return false;
    // Any row before the cycle now being measured was passed by the run.
    if (row < m.cycleIndex)
        return true;
    // A run that ended by itself keeps its final point out of the data.
    return row == m.cycleCount && columns >= m.pointsPerCycle;
}
