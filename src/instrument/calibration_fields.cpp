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
    return u'$' + QString::number(address, 16).toUpper();
}

// A potential calibration text of the settings file: read leniently as
// ever, so only a text that is no number misleads.
FieldReading readDacText(QStringView text, bool zeroRefused) {
    const double v = readNumber(text);
    if (!isWellFormedReal(text))
        return FieldReading{false, malformedNumberFault(text), valueText(v)};
    if (zeroRefused && v == 0)
        return FieldReading{false, QStringLiteral("is 0"), valueText(v)};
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
    const QString inUse = valueText(readNumber(inForceText));
    if (!isWellFormedReal(text))
        return FieldReading{false, malformedNumberFault(text), inUse};
    const CalibrationLimits limits = calibrationLimits(field);
    const double v = readNumber(text);
    if (!(v >= limits.lowest && v <= limits.highest))
        return FieldReading{false, QStringLiteral("is outside ") + limits.text, inUse};
    return {};
}

std::optional<CalibrationRefusal> calibrationRefusal(const InstrumentDriver& driver, int range) {
    if (range < 0 || range > 1)
        return std::nullopt;
    const auto r = static_cast<std::size_t>(range);
    const std::array<std::tuple<CalibrationValue, CalibrationField, const QString*>, 2> fields{{
        {CalibrationValue::Zero, CalibrationField::Zero, &driver.meterZeroText[r]},
        {CalibrationValue::Factor, CalibrationField::Factor, &driver.meterFactorText[r]},
    }};
    for (const auto& [value, field, text] : fields) {
        FieldReading reading = readCalibrationText(field, *text, *text);
        if (!reading.inForce)
            return CalibrationRefusal{value, range, *text, std::move(reading)};
    }
    // Only the first model's converter takes the potential calibration.
    if (driver.meterModel != 0)
        return std::nullopt;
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
    const QString inUse = QStringLiteral("the port at ") + hexAddress(dataPortInUse);
    const auto n = parseStrict32BitInteger(text);
    if (!n)
        return FieldReading{false,
                            QStringLiteral("is not an address (decimal, or hexadecimal after "
                                           "\"$\", \"x\" or \"0x\")"),
                            inUse};
    if (static_cast<std::uint16_t>(static_cast<std::uint32_t>(*n)) == dataPortInUse)
        return {};
    if (*n < port_selection::kLowestTypedAddress)
        return FieldReading{
            false, QStringLiteral("is below ") + hexAddress(port_selection::kLowestTypedAddress),
            inUse};
    return FieldReading{false, QStringLiteral("has not been taken"), inUse};
}
