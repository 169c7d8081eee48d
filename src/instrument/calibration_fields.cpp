/*
 * Decides whether calibration and port-address texts are taken. Each reader returns an empty
 * FieldReading when the text is in force. Otherwise it returns a reading not in force that carries
 * the fault and the value or port still in use. calibrationRefusal runs the same checks over a
 * driver's stored texts for one range, and for meter model 0 over the converter texts too. It
 * reports the first text that fails.
 */
#include "instrument/calibration_fields.h"

#include "core/number_reader.h"
#include "instrument/instrument_driver.h"
#include "instrument/port_selection.h"

#include <array>

namespace {

// Plain C-locale text of a value without the noise of the binary fraction.
QString valueText(double v) {
    return QString::number(v, 'g', 12);
}

QString hexAddress(std::uint32_t address) {
    // Uppercase hex after a dollar sign: 0x378 shows as $378.
    return u'$' + QString::number(address, 16).toUpper();
}

// A potential calibration text of the settings file: read leniently as
// ever, so only a text that is no number misleads.
FieldReading readDacText(QStringView text, bool zeroRefused) {
    // The value is read before the form check, so even a malformed text reports what the lenient
    // reader makes of it.
    const double v = readNumber(text);
    if (!isWellFormedReal(text))
        return notInForce(FieldFault::Malformed, valueText(v));
    if (zeroRefused && v == 0)
        return notInForce(FieldFault::IsZero, valueText(v));
    return {};
}

} // namespace

CalibrationLimits calibrationLimits(CalibrationField field) {
    if (field == CalibrationField::Zero)
        return {0, 100, QStringLiteral("0 .. 100")};
    return {0.5, 2.0, QStringLiteral("0.5 .. 2.0")};
}

FieldReading readCalibrationText(CalibrationField field, QStringView text,
                                 QStringView inForceText) {
    // The value reported as in use comes from the text taken last, not from the text being
    // checked.
    const QString inUse = valueText(readNumber(inForceText));
    if (!isWellFormedReal(text))
        return notInForce(FieldFault::Malformed, inUse);
    const CalibrationLimits limits = calibrationLimits(field);
    const double v = readNumber(text);
    // A factor of 2.5 fails the 0.5 .. 2.0 limits, and those limits go into the reading.
    if (!(v >= limits.lowest && v <= limits.highest))
        return notInForce(FieldFault::Outside, inUse, limits.text);
    return {};
}

std::optional<CalibrationRefusal> calibrationRefusal(const InstrumentDriver& driver, int range) {
    // Only ranges 0 and 1 have calibration texts, so any other range is never refused.
    if (range < 0 || range > 1)
        return std::nullopt;
    const auto r = static_cast<std::size_t>(range);
    const std::array<std::tuple<CalibrationValue, CalibrationField, const QString*>, 2> fields{{
        {CalibrationValue::Zero, CalibrationField::Zero, &driver.meterZeroText[r]},
        {CalibrationValue::Factor, CalibrationField::Factor, &driver.meterFactorText[r]},
    }};
    for (const auto& [value, field, text] : fields) {
        // The stored text is checked against itself. It passes only if it is well formed and
        // within limits, so a settings-file text outside them refuses the run.
        FieldReading reading = readCalibrationText(field, *text, *text);
        if (!reading.inForce)
            return CalibrationRefusal{value, range, *text, std::move(reading)};
    }
    // Only the first model's converter takes the potential calibration.
    if (driver.meterModel != 0)
        return std::nullopt;
    // Zero is checked before LSB. Only LSB refuses 0; a zero offset of 0 is valid.
    const std::array<std::tuple<CalibrationValue, const QString*, bool>, 2> dac{{
        {CalibrationValue::DacZero, &driver.dacZeroText, false},
        {CalibrationValue::DacLsb, &driver.dacLsbText, true},
    }};
    for (const auto& [value, text, zeroRefused] : dac) {
        FieldReading reading = readDacText(*text, zeroRefused);
        if (!reading.inForce)
            return CalibrationRefusal{value, range, *text, std::move(reading)};
    }
    return std::nullopt;
}

FieldReading readLpt3AddressText(QStringView text, std::uint16_t dataPortInUse) {
    auto portInUse = [&](FieldFault fault, QString limit = QString()) {
        FieldReading r = notInForce(fault, hexAddress(dataPortInUse), std::move(limit));
        r.inUse = InUse::Port;
        return r;
    };
    const auto n = parseStrict32BitInteger(text);
    if (!n)
        return portInUse(FieldFault::NoAddress);
    // The parsed value is cut to its low 16 bits before comparing. The text is in force whenever
    // those bits name the data port in use.
    if (static_cast<std::uint16_t>(static_cast<std::uint32_t>(*n)) == dataPortInUse)
        return {};
    // A text naming another port is reported as below the lowest typed address, with that limit,
    // or else as simply not the port taken.
    if (*n < port_selection::kLowestTypedAddress)
        return portInUse(FieldFault::Below, hexAddress(port_selection::kLowestTypedAddress));
    return portInUse(FieldFault::NotTaken);
}
