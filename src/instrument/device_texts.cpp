#include "instrument/device_texts.h"

#include "core/field_reading.h"

#include <QCoreApplication>

QString chargingCurrentName(int range) {
    return range == 1 ? QCoreApplication::translate("DeviceDialog", "I = 5uA (100nF)")
                      : QCoreApplication::translate("DeviceDialog", "I = 1uA (20 nF)");
}

QString calibrationRefusalText(const CalibrationRefusal& r) {
    QString name;
    QString remedy;
    switch (r.value) {
    case CalibrationValue::Zero:
    case CalibrationValue::Factor:
        name =
            (r.value == CalibrationValue::Zero
                 ? QCoreApplication::translate("DeviceDialog", "Zero of the charging current %1")
                 : QCoreApplication::translate("DeviceDialog", "Factor of the charging current %1"))
                .arg(chargingCurrentName(r.range));
        remedy = QCoreApplication::translate(
            "DeviceDialog", "Correct it under Setup > Device setup, page \"Capacitance\".");
        break;
    case CalibrationValue::DacZero:
    case CalibrationValue::DacLsb:
        // The names of the settings file's keys: not translated.
        name = r.value == CalibrationValue::DacZero ? QStringLiteral("DAC Zero")
                                                    : QStringLiteral("DAC LSB");
        remedy = QCoreApplication::translate(
            "DeviceDialog", "The potential calibration is kept in section [Device setup] of the "
                            "settings file: correct it there while Morvane is not running.");
        break;
    }
    return QCoreApplication::translate("DeviceDialog", "The run cannot start. ") + name +
           QStringLiteral(": ") + fieldFaultHint(r.text, r.reading) + u' ' + remedy;
}
