#pragma once

#include "instrument/calibration_fields.h"
#include "instrument/port_driver.h"

#include <QString>

// Texts of the device dialog that other windows show too, made through the
// translation of context "DeviceDialog".

// The charging-current ranges as the device dialog lists them.
QString chargingCurrentName(int range);

// "The run cannot start. <value>: <what is wrong and the value in use>
// <where to correct it>": the zero and factor in the device dialog, the
// potential calibration in the settings file.
QString calibrationRefusalText(const CalibrationRefusal& refusal);

// The port drivers' reports in words: the status bar's line, the device
// dialog's details and a port's problem.

// A library error code in words.
QString ieee1284ErrorText(int code);

// What the device dialog says about a port that cannot be used: the port,
// the reason and what to do about it (the ppdev module, the lp group or a
// udev rule, another program). Empty for problem None.
QString portProblemText(const PortDiagnosis& d);
// The same in a few words for the status bar.
QString portProblemStatus(const PortDiagnosis& d);

// One short line for the main window's status bar.
QString portDriverStatusText(const IoPortDriver& driver);
// What the device dialog shows about the driver: which backend, which
// ports, why a port could not be used, and why the backend was chosen.
QString portDriverDetailText(const IoPortDriver& driver);
