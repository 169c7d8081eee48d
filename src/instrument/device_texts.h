#pragma once

#include "instrument/calibration_fields.h"

#include <QString>

// Texts of the device dialog that other windows show too, made through the
// translation of context "DeviceDialog".

// The charging-current ranges as the device dialog lists them.
QString chargingCurrentName(int range);

// "The run cannot start. <value>: <what is wrong and the value in use>
// <where to correct it>": the zero and factor in the device dialog, the
// potential calibration in the settings file.
QString calibrationRefusalText(const CalibrationRefusal& refusal);
