/*
 * Runs a short measurement with the program's own code. It loads morvane.ini from the program
 * directory, lets createPortDriver choose the port driver, and sets up the InstrumentDriver as the
 * device dialog would. If both the meter and timer tests pass and the port has not failed, a sweep
 * runs in slices until its last cycle or a port failure, and the result is saved as run.cyc.
 * DriverInstruments forwards the run's instrument calls to the driver, and RunWatch counts stored
 * points. The result travels as compact JSON with doubles in hex text, and dataSection trims a
 * saved file to the part that must match between runs.
 */
#include "short_run.h"

#include "core/atomic_file.h"
#include "core/profile_file.h"
#include "files/measurement_file.h"
#include "instrument/instrument_driver.h"
#include "instrument/port_driver.h"
#include "instrument/port_driver_factory.h"
#include "instrument/port_selection.h"
#include "measurement/run_guard.h"
#include "measurement/run_layout.h"
#include "measurement/sweep_program.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <cstdlib>

namespace {

// Forwards each call unchanged. It holds a reference, so the driver must outlive it; in
// runShortMeasurement the driver is declared first.
class DriverInstruments final : public RunInstruments {
public:
    explicit DriverInstruments(InstrumentDriver& d) : d_(d) {}
    double timerTime() override { return d_.timerTime(); }
    double meterCapacitance() override { return d_.meterCapacitance(); }
    void meterSetPotential(double potential) override { d_.meterSetPotential(potential); }
    void timerReset() override { d_.timerReset(); }
    void timerStart() override { d_.timerStart(); }

private:
    InstrumentDriver& d_;
};

// Counts the points stored while the port still worked, and their readings.
class RunWatch final : public RunDisplay {
public:
    explicit RunWatch(const IoPortDriver& port) : port_(port) {}
    void pointStored(const StoredPoint& p) override {
        // After the port fails, nothing more is counted, so pointsBeforeFailure keeps the count at
        // the moment of failure.
        if (port_.failed())
            return;
        ++pointsBeforeFailure;
        // The run's first point is stored at the first reading: it says
        // nothing about the rate.
        if (p.point > 0) {
            readings += p.readings;
            ++timedPoints;
        }
    }
    void cycleStarted(double, double) override {}
    int pointsBeforeFailure = 0;
    long readings = 0;
    int timedPoints = 0;

private:
    const IoPortDriver& port_;
};

} // namespace

ShortRun runShortMeasurement(const QString& programDir, int meterModel, InstrumentClock& clock,
                             double sliceSeconds) {
    ShortRun r;
    const ProfileDocument ini = ProfileDocument::load(QDir(programDir).filePath("morvane.ini"));
    auto port = createPortDriver(ini, clock);
    // The port is opened and switched to read mode before the driver's first access. Without read
    // mode, the meter's status cannot be read.
    port->open();
    port->setReadMode(true);

    // What the device dialog sets up: the port, the meter model and the
    // calibration of the default texts.
    InstrumentDriver d(port.get());
    d.dataPort = port_selection::storedDataPort(ini);
    d.controlPort = port_selection::controlPortOf(d.dataPort);
    d.meterModel = meterModel;
    // The zeros, factors and DAC come from the default calibration texts. The meter is switched
    // off so that the tests start from a known state.
    d.deriveZeros();
    d.deriveFactors();
    d.deriveDac();
    d.meterOff();

    r.meterReady = d.meterTest();
    r.timerReady = d.timerTest();
    // If any check fails, ran stays false and only the port's own state below is reported.
    if (r.meterReady && r.timerReady && !port->failed()) {
        r.ran = true;
        MeasurementState m;
        // The same texts the user would type, in mV, mV/s and cycles. The point period must be
        // updated before the sweep program is built. The program's limits are in volts: 0 to 0.020
        // V is 0 to 20 mV.
        applySweepSpeedText(m, u"100");
        applyPotentialStepText(m, u"1");
        applyCycleCountText(m, u"2");
        updatePointPeriod(m);
        buildSweepProgram(m, 0.0, 0.020);
        sizeCapacitanceTable(m);
        // measurementSlice starts from cycle 1, point 0, with measuring set.
        m.cycleIndex = 1;
        m.pointIndex = 0;
        m.measuring = true;
        // The meter is switched on at the sweep's start potential of 0 V. The timer is reset and
        // started just before the loop, so that time counts from the first slice.
        d.meterOn(2, 0, 0.0);
        d.timerReset();
        d.timerStart();
        DriverInstruments instruments(d);
        RunWatch watch(*port);
        // Each slice runs sliceSeconds of instrument time. The loop ends on the last cycle,
        // setting ranOut, or as soon as the port has failed, leaving ranOut false.
        while (!port->failed()) {
            if (measurementSlice(m, instruments, watch, sliceSeconds) == SliceEnd::LastCycleDone) {
                r.ranOut = true;
                break;
            }
        }
        // Timer and meter are switched off even after a failure.
        d.timerStop();
        d.meterOff();
        m.measuring = false;
        r.pointsBeforeFailure = watch.pointsBeforeFailure;
        // With no timed point, readingsPerPoint stays 0 instead of dividing by zero.
        if (watch.timedPoints > 0)
            r.readingsPerPoint = static_cast<double>(watch.readings) / watch.timedPoints;
        r.table = m.capacitanceTable;
        r.cycleIndex = m.cycleIndex;
        r.pointIndex = m.pointIndex;

        SetupTexts setup;
        // The start time changes from run to run, which is why callers compare files only through
        // dataSection. The other texts repeat the run's settings in mV.
        setup[SetupKey::DateTime] = startTimeText();
        setup[SetupKey::PMin] = QStringLiteral("0");
        setup[SetupKey::PMax] = QStringLiteral("20");
        setup[SetupKey::SweepSpeed] = QStringLiteral("100");
        setup[SetupKey::PotentialStep] = QStringLiteral("1");
        setup[SetupKey::Cycles] = QStringLiteral("2");
        setup[SetupKey::CUnits] = QStringLiteral("nF");
        r.savedFile = QDir(programDir).filePath("run.cyc");
        // Any write error goes into saveError and does not stop the function.
        replaceFile(r.savedFile, measurementFileBytes(setup, {}, m, 1e-9, 1), &r.saveError);
    }
    // The port's failure and texts are reported whether or not the run took place. The port is
    // closed last.
    r.failure = port->failure();
    r.statusText = port->statusText();
    r.detailText = port->detailText();
    r.simulated = port->isSimulated();
    port->close();
    return r;
}

QByteArray dataSection(const QString& measurementFile) {
    QFile f(measurementFile);
    // An unreadable file or one without "[Data]" gives an empty array. Otherwise the array runs
    // from the marker, included, to the end.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    const qsizetype at = bytes.indexOf("[Data]");
    return at < 0 ? QByteArray() : bytes.mid(at);
}

namespace {

// Doubles travel as C99 hexadecimal text: exact, whatever the locale.
QString exactText(double v) {
    // %a prints the exact binary value, for example 0.5 as 0x1p-1. The buffer of 64 bytes holds
    // any double in this form.
    char text[64];
    std::snprintf(text, sizeof text, "%a", v);
    return QString::fromLatin1(text);
}

double exactValue(const QJsonValue& v) {
    // strtod reads the hex form back to the same double. A missing or non-string value becomes an
    // empty string and so 0.
    return std::strtod(v.toString().toLatin1().constData(), nullptr);
}

} // namespace

QByteArray toJson(const ShortRun& r) {
    QJsonArray table;
    for (const auto& row : r.table) {
        QJsonArray cells;
        for (double c : row)
            cells.append(exactText(c));
        table.append(cells);
    }
    // The counters are passed as qint64 so that they go through QJsonValue's 64-bit integer
    // constructor.
    QJsonObject o{{"status", r.statusText},
                  {"detail", r.detailText},
                  {"simulated", r.simulated},
                  {"meterReady", r.meterReady},
                  {"timerReady", r.timerReady},
                  {"ran", r.ran},
                  {"ranOut", r.ranOut},
                  {"failure", r.failure},
                  {"pointsBeforeFailure", r.pointsBeforeFailure},
                  {"readingsPerPoint", r.readingsPerPoint},
                  {"table", table},
                  {"cycleIndex", r.cycleIndex},
                  {"pointIndex", r.pointIndex},
                  {"savedFile", r.savedFile},
                  {"saveError", r.saveError},
                  {"deviceRequests", static_cast<qint64>(r.deviceRequests)},
                  {"deviceRefusals", static_cast<qint64>(r.deviceRefusals)}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

ShortRun shortRunFromJson(const QByteArray& json) {
    // Missing keys give Qt's defaults: empty text, false or 0. The two device counters default to
    // -1 instead, the ShortRun value for counts not taken.
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    ShortRun r;
    r.statusText = o["status"].toString();
    r.detailText = o["detail"].toString();
    r.simulated = o["simulated"].toBool();
    r.meterReady = o["meterReady"].toBool();
    r.timerReady = o["timerReady"].toBool();
    r.ran = o["ran"].toBool();
    r.ranOut = o["ranOut"].toBool();
    r.failure = o["failure"].toString();
    r.pointsBeforeFailure = o["pointsBeforeFailure"].toInt();
    r.readingsPerPoint = o["readingsPerPoint"].toDouble();
    for (const QJsonValue& row : o["table"].toArray()) {
        std::vector<double> cells;
        for (const QJsonValue& c : row.toArray())
            cells.push_back(exactValue(c));
        r.table.push_back(std::move(cells));
    }
    r.cycleIndex = o["cycleIndex"].toInt();
    r.pointIndex = o["pointIndex"].toInt();
    r.savedFile = o["savedFile"].toString();
    r.saveError = o["saveError"].toString();
    r.deviceRequests = static_cast<long>(o["deviceRequests"].toInteger(-1));
    r.deviceRefusals = static_cast<long>(o["deviceRefusals"].toInteger(-1));
    return r;
}
