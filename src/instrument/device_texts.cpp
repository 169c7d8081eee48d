/*
 * Turns the port drivers' reports, library error codes and calibration refusals into the sentences
 * the operator reads: a long form for the device dialog and a short form for the status bar.
 * Almost every text goes through QCoreApplication::translate with context "DeviceDialog"; the
 * exceptions are the settings-file key names "DAC Zero" and "DAC LSB" and small separators. The
 * helpers in the anonymous namespaces (hex, portLabel, portAndFile, reasonText) build the port
 * names and reasons that portProblemText, portProblemStatus and the detail text share.
 * portDriverStatusText and portDriverDetailText each take one report from the driver and pick
 * their sentences from it.
 */
#include "instrument/device_texts.h"

#include "core/field_texts.h"

#include <QCoreApplication>
#include <QStringList>
#include <ieee1284.h>

// Only range 1 is named 5uA. Every other value, including 0 and any out-of-range number, gets the
// 1uA name. The two texts and their order match the charging-current list of the device dialog,
// where index 0 is 1uA and index 1 is 5uA.
QString chargingCurrentName(int range) {
    return range == 1 ? QCoreApplication::translate("DeviceDialog", "I = 5uA (100nF)")
                      : QCoreApplication::translate("DeviceDialog", "I = 1uA (20 nF)");
}

// The text is put together from three parts: the fixed opening, the value's name followed by
// fieldFaultHint's account of the text and the reading, and where to correct it. For example, a
// refused zero of range 1 is named "Zero of the charging current I = 5uA (100nF)" and sends the
// operator to the Capacitance page.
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
    // The potential calibration has no field in the dialog, so the remedy points at the settings
    // file instead of a page.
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

namespace {

// Writes upper-case hexadecimal after a "0x" prefix, e.g. 956 gives "0x3BC".
QString hex(unsigned long v) {
    return QStringLiteral("0x") + QString::number(v, 16).toUpper();
}

// "parport0 at 0x378"; a legacy port, which the library names by its
// address, by the address alone.
QString portLabel(const QString& name, unsigned long baseAddress) {
    // A base address of 0 means no address is known, so only the name is shown.
    if (baseAddress == 0)
        return name;
    const QString address = hex(baseAddress);
    // The comparison ignores case, so a port named "0x3bc" still matches hex's "0x3BC". The
    // address is then shown once, in hex's upper-case form.
    if (name.compare(address, Qt::CaseInsensitive) == 0)
        return address;
    return QCoreApplication::translate("DeviceDialog", "%1 at %2").arg(name, address);
}

QString portAndFile(const PortDiagnosis& d) {
    const QString port = portLabel(d.port, d.baseAddress);
    // The device file is added in parentheses only when it is known, e.g. "parport0 at 0x378
    // (/dev/parport0)".
    return d.deviceFile.isEmpty() ? port : port + QStringLiteral(" (") + d.deviceFile + u')';
}

// The system's own words for an errno.
QString systemErrorText(int e) {
    return qt_error_string(e);
}

// A nonzero errno takes precedence over the library code. A zero errno means none was recorded,
// and the library's code is put into words instead.
QString reasonText(const PortDiagnosis& d) {
    if (d.systemError != 0)
        return systemErrorText(d.systemError);
    return ieee1284ErrorText(d.libraryError);
}

} // namespace

// Maps the libieee1284 E1284_* codes to short phrases. Any other code becomes "error <code>", so
// an unknown value is still shown as its number.
QString ieee1284ErrorText(int code) {
    switch (code) {
    case E1284_OK:
        return QCoreApplication::translate("DeviceDialog", "no error");
    case E1284_NOTIMPL:
        return QCoreApplication::translate("DeviceDialog", "not implemented by the library");
    case E1284_NOTAVAIL:
        return QCoreApplication::translate("DeviceDialog", "not available on this system");
    case E1284_TIMEDOUT:
        return QCoreApplication::translate("DeviceDialog", "timed out");
    case E1284_NOMEM:
        return QCoreApplication::translate("DeviceDialog", "out of memory");
    case E1284_INIT:
        return QCoreApplication::translate(
            "DeviceDialog", "the port could not be initialised (no such hardware, or no "
                            "permission: is the user in the lp group?)");
    case E1284_SYS:
        return QCoreApplication::translate("DeviceDialog", "the system refused access");
    case E1284_INVALIDPORT:
        return QCoreApplication::translate("DeviceDialog", "invalid port");
    default:
        return QCoreApplication::translate("DeviceDialog", "error %1").arg(code);
    }
}

// Each known problem gets its own sentence with a remedy. Other, and any value the switch does not
// return for, falls through to the generic text after it. NoDeviceNode uses portLabel and the
// device file separately, because that file is the thing reported missing.
QString portProblemText(const PortDiagnosis& d) {
    const QString port = portAndFile(d);
    switch (d.problem) {
    case PortProblem::None:
        return {};
    case PortProblem::NoDeviceNode:
        return QCoreApplication::translate(
                   "DeviceDialog",
                   "The kernel has the parallel port %1, but not its device %2: the "
                   "ppdev module is not loaded. Load it with \"sudo modprobe ppdev\" "
                   "(to load it at every start, add the line \"ppdev\" to "
                   "/etc/modules), then restart Morvane.")
            .arg(portLabel(d.port, d.baseAddress), d.deviceFile);
    case PortProblem::PermissionDenied: {
        // A device with no known group, or owned by root, leaves no group the user should join. In
        // that case the text suggests the lp group together with a udev rule.
        const bool ownGroup = !d.group.isEmpty() && d.group != QLatin1String("root");
        QString text = QCoreApplication::translate(
                           "DeviceDialog", "The parallel port %1 cannot be opened: permission "
                                           "denied. ")
                           .arg(port);
        if (ownGroup)
            text += QCoreApplication::translate(
                        "DeviceDialog", "Add your user to the group %1 (\"sudo usermod -aG %1 "
                                        "$USER\"), then log out and in again, or let a udev rule "
                                        "give the port to a group you are in (see the manual, "
                                        "Troubleshooting).")
                        .arg(d.group);
        else
            text += QCoreApplication::translate(
                "DeviceDialog", "The device belongs to no group you can join: give it to the "
                                "group lp with a udev rule (see the manual, Troubleshooting), "
                                "add your user to lp (\"sudo usermod -aG lp $USER\"), then log "
                                "out and in again.");
        return text;
    }
    case PortProblem::InUse:
        // When the holder of the port is known, the text names it. Otherwise the system or library
        // reason stands in its place.
        if (!d.holder.isEmpty())
            return QCoreApplication::translate("DeviceDialog",
                                               "The parallel port %1 is in use by %2 (another "
                                               "Morvane, a print job or another driver). Once it "
                                               "is free, restart Morvane.")
                .arg(port, d.holder);
        return QCoreApplication::translate("DeviceDialog",
                                           "The parallel port %1 is in use by another program "
                                           "(another Morvane, or a print job): %2. Close that "
                                           "program, then restart Morvane.")
            .arg(port, reasonText(d));
    case PortProblem::HeldExclusively:
        return QCoreApplication::translate("DeviceDialog",
                                           "The parallel port %1 is held for exclusive use by "
                                           "another program or driver: %2. Close that program, "
                                           "then restart Morvane.")
            .arg(port, reasonText(d));
    case PortProblem::Failed:
        return QCoreApplication::translate("DeviceDialog",
                                           "The parallel port %1 stopped working: %2. The port "
                                           "or its adapter was removed or has failed; check it, "
                                           "then restart Morvane.")
            .arg(port, reasonText(d));
    case PortProblem::SimulatedFailure:
        // Here the address is printed as bare upper-case hex after a literal "0x" in the text,
        // e.g. 0x378 gives "0x378".
        return QCoreApplication::translate("DeviceDialog",
                                           "The simulated parallel port 0x%1 stopped working: "
                                           "the failure set by \"Simulated port fails after "
                                           "[ms]\" in the settings. Remove that key, then "
                                           "restart Morvane.")
            .arg(QString::number(d.baseAddress, 16).toUpper());
    case PortProblem::Other:
        break;
    }
    // Other ends here: the library error in words, then the errno in parentheses when there is
    // one, then a full stop. For example: "The parallel port parport0 at 0x378 cannot be used:
    // timed out (Input/output error)."
    QString text = QCoreApplication::translate("DeviceDialog", "The parallel port %1 cannot be "
                                                               "used: %2")
                       .arg(port, ieee1284ErrorText(d.libraryError));
    if (d.systemError != 0)
        text += QStringLiteral(" (") + systemErrorText(d.systemError) + u')';
    return text + u'.';
}

// Each problem is reduced to a few words and wrapped in "Real instruments: … (see Device setup)".
// InUse shares its words with HeldExclusively, and Failed shares its words with SimulatedFailure.
QString portProblemStatus(const PortDiagnosis& d) {
    QString what;
    switch (d.problem) {
    case PortProblem::None:
        return {};
    case PortProblem::NoDeviceNode:
        what = QCoreApplication::translate("DeviceDialog", "ppdev module not loaded");
        break;
    case PortProblem::PermissionDenied:
        // The device file is named when it is known; otherwise the text falls back to "the
        // parallel port".
        what = QCoreApplication::translate("DeviceDialog", "no permission for %1")
                   .arg(d.deviceFile.isEmpty()
                            ? QCoreApplication::translate("DeviceDialog", "the parallel port")
                            : d.deviceFile);
        break;
    case PortProblem::InUse:
    case PortProblem::HeldExclusively:
        what =
            QCoreApplication::translate("DeviceDialog", "parallel port in use by another program");
        break;
    case PortProblem::Failed:
    case PortProblem::SimulatedFailure:
        what = QCoreApplication::translate("DeviceDialog", "parallel port stopped working");
        break;
    case PortProblem::Other:
        what = QCoreApplication::translate("DeviceDialog", "parallel port cannot be used");
        break;
    }
    return QCoreApplication::translate("DeviceDialog", "Real instruments: %1 (see Device setup)")
        .arg(what);
}

namespace {

QString simulatedInstrumentsText() {
    return QCoreApplication::translate("DeviceDialog", "Simulated instruments");
}

// Gives the bench address and, when any items were switched off, lists them joined by ", ", ending
// with a full stop.
QString simulatedBenchDetail(const PortReport& r) {
    QString text =
        QCoreApplication::translate("DeviceDialog", "%1: no real measurement. Bench at port %2")
            .arg(simulatedInstrumentsText(), hex(r.benchAddress));
    if (!r.switchedOff.isEmpty())
        text += QCoreApplication::translate("DeviceDialog", "; switched off: %1")
                    .arg(r.switchedOff.join(QStringLiteral(", ")));
    return text + u'.';
}

// A closed driver reports its find error if there is one, and otherwise just that it is closed.
// Each open port is listed by name. A problem is checked before claimed, so a port with a problem
// is never listed as in use; its long problem text is added on its own line after the list.
QString parallelPortsDetail(const PortReport& r) {
    if (!r.open) {
        if (r.findError != 0)
            return QCoreApplication::translate("DeviceDialog", "Parallel ports: none found (%1).")
                .arg(ieee1284ErrorText(r.findError));
        return QCoreApplication::translate("DeviceDialog", "Parallel ports: driver closed.");
    }
    if (r.ports.empty())
        return QCoreApplication::translate("DeviceDialog", "Parallel ports: none found.");
    QStringList parts;
    QStringList problems;
    for (const PortReport::Port& p : r.ports) {
        const QString name = portLabel(p.name, p.baseAddress);
        if (p.diagnosis.problem != PortProblem::None) {
            parts << QCoreApplication::translate("DeviceDialog", "%1 (cannot be used)").arg(name);
            problems << portProblemText(p.diagnosis);
        } else if (p.claimed) {
            parts << QCoreApplication::translate("DeviceDialog", "%1 (in use)").arg(name);
        } else {
            parts << name;
        }
    }
    QString text = QCoreApplication::translate("DeviceDialog", "Parallel ports: %1.")
                       .arg(parts.join(QStringLiteral("; ")));
    for (const QString& p : problems)
        text += u'\n' + p;
    return text;
}

// Only the two notes have texts. None, and any value the switch does not match, give an empty
// string.
QString noteText(const IoPortDriver& driver) {
    switch (driver.note()) {
    case PortDriverNote::None:
        return {};
    case PortDriverNote::NoParallelPort:
        return QCoreApplication::translate("DeviceDialog", "No parallel port on this computer.");
    case PortDriverNote::NoPortAtSelectedAddress:
        return QCoreApplication::translate("DeviceDialog",
                                           "A parallel port is present, but none at the "
                                           "selected address %1 (chosen at startup).")
            .arg(hex(driver.noteAddress()));
    }
    return {};
}

} // namespace

// Being simulated outweighs any shown problem, so a bench is never reported as a failing real
// port. Without a problem, the plain real-instruments line is returned.
QString portDriverStatusText(const IoPortDriver& driver) {
    const PortReport r = driver.report();
    if (r.simulated)
        return simulatedInstrumentsText();
    if (r.shownProblem.problem != PortProblem::None)
        return portProblemStatus(r.shownProblem);
    return QCoreApplication::translate("DeviceDialog", "Real instruments on the parallel port");
}

QString portDriverDetailText(const IoPortDriver& driver) {
    const PortReport r = driver.report();
    QString text = r.simulated ? simulatedBenchDetail(r) : parallelPortsDetail(r);
    // The note is added after a space only when it is not empty.
    if (const QString note = noteText(driver); !note.isEmpty())
        text += u' ' + note;
    return text;
}
