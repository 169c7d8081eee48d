#pragma once

#include "core/field_reading.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

class InstrumentDriver;

// The meter's calibration as the device dialog edits it: a zero and a factor
// for each charging-current range. A text is taken only when it is a number
// within the limits the dialog's labels give; otherwise the value taken last
// stays in force.
enum class CalibrationField { Zero, Factor };

struct CalibrationLimits {
    double lowest;
    double highest;
    QString text; // as the labels show them: "0.5 .. 2.0"
};
CalibrationLimits calibrationLimits(CalibrationField field);

// Whether `text` is taken for `field`: in force when it is a well-formed
// number within the limits; otherwise the fault, and the value of
// `inForceText` (the text taken last) as the value in use. A text in force
// from the settings file that breaks the limits is not in force either.
FieldReading readCalibrationText(CalibrationField field, QStringView text, QStringView inForceText);

// The calibration values a run may be refused for: the meter's zero and
// factor of a charging-current range, and the potential calibration of the
// first model's converter (kept only in the settings file).
enum class CalibrationValue { Zero, Factor, DacZero, DacLsb };

// A run refused for a calibration value: which one, of which range, its text
// and what the program makes of it.
struct CalibrationRefusal {
    CalibrationValue value = CalibrationValue::Zero;
    int range = 0;
    QString text;
    FieldReading reading;
};

// What refuses a run measured with the charging current `range`: a zero or
// factor in force that is not a number within its limits, and for meter
// model 0 a potential calibration ("DAC Zero", "DAC LSB") that is no number,
// or a "DAC LSB" of 0, which would put every potential at one converter code.
std::optional<CalibrationRefusal> calibrationRefusal(const InstrumentDriver& driver, int range);

// Whether the LPT3 address text is the port in use: the text names the
// data port `dataPortInUse`. Otherwise why it was not taken (no address, or
// below the lowest address a card may have) and the port used instead.
FieldReading readLpt3AddressText(QStringView text, std::uint16_t dataPortInUse);
