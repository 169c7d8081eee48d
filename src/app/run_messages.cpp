/*
 * Builds each operator text by joining separately translated sentences with numbers filled in by
 * QString::arg, so a sentence shared by several messages, such as where the run stopped, is
 * translated once. runEndMessage picks its words by the reason in RunEnd, runRefusalText by the
 * reason in RunRefusal, and fieldRefusalText wraps the hint from core/field_texts in a fixed
 * opening and close. sweepTooFastText compares measured with planned time and derives a sweep
 * speed the meter keeps up with, rounded down by twoFiguresDown. Nothing here keeps state: each
 * function reads only its arguments.
 */
#include "app/run_messages.h"

#include "core/field_texts.h"
#include "core/fixed_notation.h"
#include "measurement/acquisition.h"
#include "measurement/sweep_program.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace {

// Clock readings in the two clock-fault messages are shown with five decimals and a unit.
QString seconds(double t) {
    return fixedText(t, 5) + QStringLiteral(" s"); // the timer counts 10 us steps
}

// Shared by both clock faults: the cycle and point fill %1 and %2 through two chained arg calls.
QString whereTheRunStopped(const RunEnd& end) {
    return QCoreApplication::translate(
               "RunMessages", "The run was stopped in cycle %1 at point %2; the points measured "
                              "before are kept as a measurement that is not saved yet.")
        .arg(end.cycle)
        .arg(end.point);
}

} // namespace

// An empty result marks an end that needs no explanation; each fault case joins its own opening,
// the shared or its own account of what is kept, and a remedy after a blank line.
QString runEndMessage(const RunEnd& end) {
    switch (end.reason) {
    case RunEndReason::Completed:
    case RunEndReason::Stopped:
        return {};
    case RunEndReason::ClockStuck:
        return QCoreApplication::translate(
                   "RunMessages",
                   "The timer stopped counting: the instrument clock stayed at %1 for "
                   "more than a second. ")
                   .arg(seconds(end.clockAtFault)) +
               whereTheRunStopped(end) +
               QCoreApplication::translate(
                   "RunMessages", "\n\nCheck that the timer is switched on and connected to the "
                                  "instrument bus, then test it under Setup, Device setup.");
    // The two-argument arg fills %1 and %2 in one pass, so a digit in the first clock text is
    // never taken for a placeholder.
    case RunEndReason::ClockJumped:
        return QCoreApplication::translate(
                   "RunMessages",
                   "The timer's count jumped from %1 to %2, further than the run can "
                   "last: the instrument bus reads nothing, as when its cable is "
                   "pulled or the instrument box is switched off. ")
                   .arg(seconds(end.clockBefore), seconds(end.clockAtFault)) +
               whereTheRunStopped(end) +
               QCoreApplication::translate(
                   "RunMessages", "\n\nCheck the cable to the instrument box and that the box is "
                                  "switched on, then test the instruments under Setup, Device "
                                  "setup.");
    // The port's own failure text is appended as given, untranslated, between the translated
    // opening and the advice to save.
    case RunEndReason::PortFailed:
        return QCoreApplication::translate(
                   "RunMessages", "The port failed during the run, in cycle %1 at point %2: ")
                   .arg(end.cycle)
                   .arg(end.point) +
               end.portFailure +
               QCoreApplication::translate(
                   "RunMessages", "\n\nThe points measured before are kept as a measurement that "
                                  "is not saved yet: save them before anything else.");
    case RunEndReason::NotStarted:
        return QCoreApplication::translate(
            "RunMessages", "The run could not be started: the system gave the program no "
                           "thread to measure on (too many programs or too little memory). "
                           "Close other programs and start the run again.");
    case RunEndReason::OutOfMemory:
        return QCoreApplication::translate(
            "RunMessages", "Out of memory: the run was stopped; the points measured so far are "
                           "kept");
    // The failure text is joined with ": " only when there is one; without it the sentence ends at
    // the point number and the full stop that opens the closing piece.
    case RunEndReason::Failed:
        return QCoreApplication::translate(
                   "RunMessages", "An unexpected error stopped the run in cycle %1 at point %2")
                   .arg(end.cycle)
                   .arg(end.point) +
               (end.portFailure.isEmpty() ? QString() : QStringLiteral(": ") + end.portFailure) +
               QCoreApplication::translate(
                   "RunMessages", ".\n\nThe points measured before are kept as a measurement that "
                                  "is not saved yet: save them before anything else.");
    }
    // Reached only for a reason value outside the listed enumerators.
    return {};
}

namespace {

// `value` rounded down to two significant figures, as text ("83", "8.3",
// "0.83").
QString twoFiguresDown(double value) {
    // Scales the value into [10, 100) while counting decimals, floors it and scales back. Example:
    // 0.834 becomes 8.34 then 83.4 with two decimals, floor 83, so "0.83"; 834 becomes 83.4 with
    // decimals -1, floor 83 times 10 is 830, shown with max(-1, 0) = 0 decimals as "830".
    int decimals = 0;
    double scaled = value;
    while (scaled < 10 && decimals < 6) {
        scaled *= 10;
        ++decimals;
    }
    while (scaled >= 100) {
        scaled /= 10;
        --decimals;
    }
    // A hair above the floor, so that 80 computed as 79.999... stays 80.
    const double rounded = std::floor(scaled + 1e-9) * std::pow(10.0, -decimals);
    return fixedText(rounded, std::max(decimals, 0));
}

} // namespace

QString sweepTooFastText(double measuredSeconds, double plannedSeconds, double sweepSpeedMvPerS,
                         double pointPeriodSeconds) {
    QString text = QCoreApplication::translate("RunMessages", "Sweep speed too fast");
    // The negated comparisons also send a NaN or zero planned time, or a cycle that did not
    // overrun, to the short general remedy.
    if (!(plannedSeconds > 0) || !(measuredSeconds > plannedSeconds))
        return text + QCoreApplication::translate(
                          "RunMessages", "\n\nThe meter could not keep up with the schedule. Lower "
                                         "the sweep speed or enlarge the potential step.");
    text += QCoreApplication::translate(
                "RunMessages", "\n\nThe cycle took %1 s on the instrument clock where %2 s were "
                               "planned: the meter could not finish its readings within the %3 ms "
                               "of each point, so the points averaged fewer readings than planned.")
                .arg(fixedText(measuredSeconds, 1), fixedText(plannedSeconds, 1),
                     periodMillisecondsText(pointPeriodSeconds));
    // The speed is scaled by planned over measured time. Example: 100 mV/s with 20 s planned and
    // 25 s measured gives 80, shown by twoFiguresDown as "80".
    const double keepsUp = sweepSpeedMvPerS * plannedSeconds / measuredSeconds;
    // A speed named only when both the set speed and the derived one are above 0; otherwise the
    // remedy names no number.
    if (sweepSpeedMvPerS > 0 && keepsUp > 0)
        text += QCoreApplication::translate(
                    "RunMessages", "\n\nLower the sweep speed to at most about %1 mV/s, or enlarge "
                                   "the potential step.")
                    .arg(twoFiguresDown(keepsUp));
    else
        text += QCoreApplication::translate(
            "RunMessages", "\n\nLower the sweep speed or enlarge the potential step.");
    return text;
}

// One readable name per NumericField; a value outside the enumerators gives an empty name.
QString numericFieldName(NumericField field) {
    switch (field) {
    case NumericField::CapMin:
        return QCoreApplication::translate("RunMessages", "Capacitance axis min");
    case NumericField::CapMax:
        return QCoreApplication::translate("RunMessages", "Capacitance axis max");
    case NumericField::DiffMin:
        return QCoreApplication::translate("RunMessages", "Difference axis min");
    case NumericField::DiffMax:
        return QCoreApplication::translate("RunMessages", "Difference axis max");
    case NumericField::Damping:
        return QCoreApplication::translate("RunMessages", "Damping");
    case NumericField::PotMin:
        return QCoreApplication::translate("RunMessages", "Potential min");
    case NumericField::PotMax:
        return QCoreApplication::translate("RunMessages", "Potential max");
    case NumericField::SweepSpeed:
        return QCoreApplication::translate("RunMessages", "Sweep speed");
    case NumericField::PotentialStep:
        return QCoreApplication::translate("RunMessages", "Potential step");
    case NumericField::Cycles:
        return QCoreApplication::translate("RunMessages", "Number of cycles");
    case NumericField::QuietTime:
        return QCoreApplication::translate("RunMessages", "Quiet time");
    }
    return QString();
}

// The field's name and the hint about its text and reading sit between a fixed opening and a fixed
// request to correct it.
QString fieldRefusalText(const FieldRefusal& r) {
    return QCoreApplication::translate("RunMessages", "The run cannot start. ") +
           numericFieldName(r.field) + QStringLiteral(": ") + fieldFaultHint(r.text, r.reading) +
           QCoreApplication::translate("RunMessages", " Correct the field first.");
}

// Each refusal reason has its own remedy; the last two also print the numbers carried in the
// refusal.
QString runRefusalText(const RunRefusal& r) {
    switch (r.reason) {
    case RunRefusalReason::NoCycles:
        return QCoreApplication::translate(
            "RunMessages", "The number of cycles must be a whole number greater than 0.");
    case RunRefusalReason::NoSweepSpeed:
        return QCoreApplication::translate("RunMessages",
                                           "The sweep speed must be greater than 0 mV/s.");
    case RunRefusalReason::NoPotentialStep:
        return QCoreApplication::translate("RunMessages",
                                           "The potential step must be greater than 0 mV.");
    case RunRefusalReason::NoChargingCurrent:
        return QCoreApplication::translate(
            "RunMessages", "Choose a charging current under Options before starting a run.");
    case RunRefusalReason::PotMaxBelowPotMin:
        return QCoreApplication::translate("RunMessages",
                                           "P max is below P min: enter a maximum potential above "
                                           "the minimum potential.");
    case RunRefusalReason::RangeBelowHalfStep:
        return QCoreApplication::translate("RunMessages",
                                           "The potential range is shorter than half a potential "
                                           "step: widen the range, reduce the step, or run a "
                                           "single cycle.");
    // Both counts are printed with no decimals through fixedString and filled into %1 and %2 in
    // one arg call.
    case RunRefusalReason::TooManyValues:
        return QCoreApplication::translate("RunMessages",
                                           "This run would need %1 values, more than the %2 the "
                                           "program can hold: reduce the number of cycles or the "
                                           "potential range, or enlarge the potential step.")
            .arg(QString::fromStdString(fixedString(r.needed, 0)),
                 QString::fromStdString(fixedString(r.limit, 0)));
    // The byte counts are divided by 1e6 to give MB without decimals; example: needed 2.5e9 bytes
    // prints "2500".
    case RunRefusalReason::TableTooLarge:
        return QCoreApplication::translate("RunMessages",
                                           "This run's table of %1 cycles would take %2 MB, more "
                                           "than the %3 MB the program can hold: reduce the "
                                           "number of cycles.")
            .arg(r.cycleCount)
            .arg(QString::fromStdString(fixedString(r.needed / 1e6, 0)))
            .arg(QString::fromStdString(fixedString(r.limit / 1e6, 0)));
    }
    // Reached only for a reason value outside the listed enumerators.
    return {};
}

QString pointPeriodText(double pointPeriodSeconds) {
    return QCoreApplication::translate("RunMessages", "Measurement period: %1 ms")
        .arg(periodMillisecondsText(pointPeriodSeconds));
}
