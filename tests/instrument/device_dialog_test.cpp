/*
 * Drives the device dialog through its widgets against a simulated bench on a virtual clock, then
 * checks the driver fields, status labels and settings file that result. Each test builds a
 * DeviceFixture. It writes an optional settings text into a temporary program directory, opens the
 * bench in read mode and hands the dialog a context of bench, electrode spin edit, graph scale and
 * unit box. Settings come in through ProfileDocument::load at construction and go out through
 * writeSettings, reject and destruction, and the tests read them back with ProfileDocument.
 * Calibration texts and the LPT3 address are checked against their limits and marked with the
 * notInForce property and a tool tip, and a broken stored value refuses a run through
 * calibrationRefusal.
 */
#include "instrument/device_dialog.h"

#include "core/profile_file.h"
#include "files/file_test_support.h"
#include "graph/graph_scale.h"
#include "instrument/calibration_fields.h"
#include "instrument/clock.h"
#include "instrument/device_texts.h"
#include "instrument/simulated_bench.h"
#include "support/temp_program_dir.h"
#include "widgets/spin_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Owns everything the dialog is given, so one declaration sets up a dialog ready to test; members
// are destroyed in reverse order, dialog first.
struct DeviceFixture {
    // An empty iniText writes no file, so the dialog loads whatever TempProgramDir holds, as
    // CreationWithoutSettings needs; config chooses which simulated instruments answer.
    explicit DeviceFixture(const QByteArray& iniText = {}, SimulatedBenchConfig config = {})
        : bench(config, clock) {
        if (!iniText.isEmpty())
            dir.writeIni(iniText);
        // The bench is opened in read mode before the dialog exists; the dialog reaches it only
        // later, through setContext.
        bench.open();
        bench.setReadMode(true);
        // Range 2 .. 4 with value 4: a model that allows fewer electrodes lowers the maximum to 3
        // but leaves the 4 shown, as SettingsAreRead checks.
        electrodes.setRange(2, 4);
        electrodes.setValue(4);
        // nF is selected, so live readings end in " nF".
        unitBox.addItems({QStringLiteral("pF"), QStringLiteral("nF")});
        unitBox.setCurrentIndex(1);
        // capUnitFactor 1e-9 turns farads into the unit shown; with capDecimals 2 the live reading
        // checked below carries three decimals.
        scale.capUnitFactor = 1e-9;
        scale.capDecimals = 2;
        // The dialog reads its settings from the loaded document and keeps the path it writes back
        // to on reject and at destruction.
        device =
            std::make_unique<DeviceDialog>(dir.iniPath(), ProfileDocument::load(dir.iniPath()));
        // Bench, electrode spin edit, scale, unit box and an empty error callback;
        // AFailedWriteAtCloseIsReported replaces this with a callback that collects messages.
        device->setContext({&bench, &electrodes, &scale, &unitBox, {}});
    }
    TempProgramDir dir;
    // clock precedes bench, which the initializer constructs with a reference to it; in the other
    // order the bench would get an unconstructed clock.
    VirtualClock clock;
    SimulatedBench bench;
    SpinEdit electrodes;
    QComboBox unitBox;
    GraphScale scale;
    // device is declared last, so it is destroyed first, while the bench and widgets its context
    // points at and the directory it writes the port keys into still exist.
    std::unique_ptr<DeviceDialog> device;
};

TEST(Device, CreationWithoutSettings) {
    DeviceFixture f;
    DeviceDialog& d = *f.device;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Measurement device test & calibration"));
    EXPECT_EQ(d.meterStatusLabel->text(), QStringLiteral("testing"));
    // Without settings the first port is used: data 0x378, control two above it.
    EXPECT_EQ(d.driver().dataPort, 0x378);
    EXPECT_EQ(d.driver().controlPort, 0x37A);
    // The address field shows only when the third port entry (index 2) is chosen, as in the next
    // test.
    EXPECT_TRUE(d.lpt3AddressEdit->isHidden());
    EXPECT_EQ(d.zeroEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(d.factorEdit->text(), QStringLiteral("1"));
    // Range 1 starts with factor 1, like the factor field of range 0.
    EXPECT_EQ(d.driver().meterFactor[1], 1);
    EXPECT_EQ(d.driverLabel->text(), QStringLiteral("Simulated instruments"));
    // checkInstruments both returns the result and writes OK into each status label, replacing
    // "testing".
    EXPECT_TRUE(d.checkInstruments());
    EXPECT_EQ(d.meterStatusLabel->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.timerStatusLabel->text(), QStringLiteral("OK"));
}

TEST(Device, SettingsAreReadAndTheModelSetsTheElectrodeLimits) {
    // Model 1, a range 0 factor, a range 1 zero, a DAC zero and the third port at a stored $378.
    DeviceFixture f("[Device setup]\r\nCapacitance meter=1\r\nCMTR LSB 0=2\r\nCMTR Zero 1=3.5\r\n"
                    "DAC Zero=4\r\n[Setup]\r\nLPT port=2\r\nLPT3 address=$378\r\n");
    DeviceDialog& d = *f.device;
    EXPECT_EQ(d.driver().meterModel, 1);
    // Model 1 scales the factor text by 1.7e-10: text 2 becomes 3.4e-10.
    EXPECT_DOUBLE_EQ(d.driver().meterFactor[0], 2 * 1.7e-10);
    EXPECT_EQ(d.driver().meterZero[1], 3.5);
    EXPECT_EQ(d.driver().dacZero, 4);
    EXPECT_EQ(d.driver().dataPort, 0x378); // no lower bound at startup
    EXPECT_FALSE(d.lpt3AddressEdit->isHidden());
    // Model 1 lowers the electrode maximum in the dialog's own spin edit and in the one from the
    // context alike.
    EXPECT_EQ(d.electrodesEdit->maximum(), 3);
    EXPECT_EQ(f.electrodes.maximum(), 3);
    EXPECT_EQ(f.electrodes.value(), 4); // a value shown is not changed

    // Back at model 0 the maximum returns to 4 and the factor is the text unscaled, 2.
    d.meterBox->setCurrentIndex(0);
    EXPECT_EQ(f.electrodes.maximum(), 4);
    EXPECT_EQ(d.driver().meterFactor[0], 2);
    d.lpt3AddressEdit->setText(QStringLiteral("$378")); // typed: below 4096, kept
    EXPECT_EQ(d.driver().dataPort, 0x378);
    // $EC00 is taken: data port 0xEC00, control port 0xEC02.
    d.lpt3AddressEdit->setText(QStringLiteral("$EC00"));
    EXPECT_EQ(d.driver().controlPort, 0xEC02);
    // The second port entry sets data port 0x278 and hides the address field.
    d.portBox->setCurrentIndex(1);
    EXPECT_EQ(d.driver().dataPort, 0x278);
    EXPECT_TRUE(d.lpt3AddressEdit->isHidden());
}

TEST(Device, AMeterModelOutOfRangeFromTheSettingsFailsTheTest) {
    DeviceFixture f("[Device setup]\r\nCapacitance meter=7\r\n");
    // Model 7 leaves the box at index -1, so the check fails and the driver reads 0.
    EXPECT_EQ(f.device->meterBox->currentIndex(), -1);
    EXPECT_FALSE(f.device->checkInstruments());
    EXPECT_EQ(f.device->driver().meterCapacitance(), 0);
}

TEST(Device, AbsentMeterIsNotReady) {
    SimulatedBenchConfig config;
    config.meter0Present = false;
    DeviceFixture f({}, config);
    EXPECT_FALSE(f.device->checkInstruments());
    // Only the meter is left out of the bench: its status reads not ready while the timer's stays
    // OK.
    EXPECT_EQ(f.device->meterStatusLabel->text(), QStringLiteral("not ready"));
    EXPECT_EQ(f.device->timerStatusLabel->text(), QStringLiteral("OK"));
}

// A run refused for a failed test opens the dialog saying so; opened from
// the menu afterwards it says nothing of a run.
TEST(Device, RefusedRunSaysWhyInTheDialogItOpens) {
    SimulatedBenchConfig config;
    config.meter0Present = false;
    DeviceFixture f({}, config);
    DeviceDialog& d = *f.device;
    ASSERT_FALSE(d.checkInstruments());
    // The size before the refusal, to prove the dialog returns to it once the refusal label is
    // hidden again.
    const QSize plain = d.size();
    QString shown;
    bool visible = false;
    // A zero-delay timer fires inside the modal loop of execForRefusedRun, reads the refusal label
    // while the dialog is open and rejects it; without reject that call would not return.
    QTimer::singleShot(0, &d, [&] {
        shown = d.runRefusalLabel->text();
        // The label must be visible and lie wholly inside the dialog, not clipped by a size kept
        // from before.
        visible =
            d.runRefusalLabel->isVisible() && d.rect().contains(d.runRefusalLabel->geometry());
        d.reject();
    });
    EXPECT_EQ(d.execForRefusedRun(), QDialog::Rejected);
    EXPECT_TRUE(visible);
    // The text opens with the refusal and names each instrument with its status.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("The run did not start"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("capacitance meter: not ready")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("timer: OK"))) << shown.toStdString();
    // Once the dialog closes the label is hidden and the size is as before, so a later opening
    // from the menu shows no refusal.
    EXPECT_TRUE(d.runRefusalLabel->isHidden());
    EXPECT_EQ(d.size(), plain);
}

TEST(Device, TabsShowTheirPanels) {
    DeviceFixture f;
    DeviceDialog& d = *f.device;
    // Tab 1 shows the capacitance page and hides the device test page; tab 2 hides both but keeps
    // the electrodes box and the close button.
    d.pageTabs->setCurrentIndex(1);
    EXPECT_TRUE(d.deviceTestPage->isHidden());
    EXPECT_FALSE(d.capacitancePage->isHidden());
    d.pageTabs->setCurrentIndex(2);
    EXPECT_TRUE(d.deviceTestPage->isHidden());
    EXPECT_TRUE(d.capacitancePage->isHidden());
    EXPECT_FALSE(d.electrodesBox->isHidden());
    EXPECT_FALSE(d.closeButton->isHidden());
}

TEST(Device, RangesCalibrationAndTheLiveReading) {
    // Range 1 has a stored zero 5 and factor 1.5; range 0 keeps the defaults.
    DeviceFixture f("[Device setup]\r\nCMTR Zero 1=5\r\nCMTR LSB 1=1.5\r\n");
    DeviceDialog& d = *f.device;
    // The electrodes are switched on in the range shown, 0.
    d.electrodesOnCheck->click();
    EXPECT_EQ(d.driver().activeRange, 0);
    // Choosing range 1 loads its stored texts into the fields.
    d.chargingCurrentBox->setCurrentIndex(1);
    EXPECT_EQ(d.zeroEdit->text(), QStringLiteral("5"));
    EXPECT_EQ(d.factorEdit->text(), QStringLiteral("1.5"));
    EXPECT_EQ(d.driver().activeRange, 1); // switched on again with range 1
    // Edits apply to the range shown: range 1 gets zero 0, and range 0 still holds its default 0.
    d.zeroEdit->setText(QStringLiteral("0"));
    d.factorEdit->setText(QStringLiteral("1"));
    EXPECT_EQ(d.driver().meterZeroText[1], QStringLiteral("0"));
    EXPECT_EQ(d.driver().meterZeroText[0], QStringLiteral("0"));

    // One tick of the live test, called directly instead of waiting for the timer.
    d.refreshLiveTest();
    // The number before the first space, in nF.
    const double shown = d.capacitanceReading->text().section(u' ', 0, 0).toDouble();
    EXPECT_TRUE(d.capacitanceReading->text().endsWith(QStringLiteral(" nF")));
    EXPECT_EQ(d.capacitanceReading->text().section(u' ', 0, 0).section(u'.', 1).size(), 3);
    // Back to farads through 1e-9; with zero 0 and factor 1 the reading lies within 30 pF of the
    // cell's ideal capacitance.
    EXPECT_NEAR(shown * 1e-9, f.bench.cell().idealCapacitance(), 30e-12);

    ProfileDocument out;
    d.writeSettings(out);
    // writeSettings writes exactly these eight keys in this order, with the range 1 factor as last
    // typed.
    EXPECT_EQ(out.sectionKeys(QStringLiteral("Device setup")),
              (QStringList{"Capacitance meter", "Timer", "CMTR Zero 0", "CMTR Zero 1", "CMTR LSB 0",
                           "CMTR LSB 1", "DAC Zero", "DAC LSB"}));
    EXPECT_EQ(out.readString(QStringLiteral("Device setup"), QStringLiteral("CMTR LSB 1"), {}),
              QStringLiteral("1"));
}

TEST(Device, LeavingTheDialogSwitchesTheMeterOff) {
    DeviceFixture f;
    DeviceDialog& d = *f.device;
    // Starting the live test starts its timer; the click then switches the electrodes on.
    d.startLiveTest();
    EXPECT_TRUE(d.liveTestTimer->isActive());
    d.electrodesOnCheck->click();
    // Ending the live test stops the timer and clears the electrodes check box.
    d.endLiveTest();
    EXPECT_FALSE(d.liveTestTimer->isActive());
    EXPECT_FALSE(d.electrodesOnCheck->isChecked());
    d.refreshLiveTest(); // a test without the check box: no reading shown
    EXPECT_EQ(d.capacitanceReading->text(), QStringLiteral("Capacitance"));
    d.detachPortDriver(); // the main window closes its driver: nothing reaches the bench
    // Without a port driver the check fails.
    EXPECT_FALSE(d.checkInstruments());
    // The bench is reattached directly on the driver, to read the state endLiveTest left.
    d.driver().setPortDriver(&f.bench);
    // The simulated VX-610 reads open electrodes now.
    EXPECT_LT(d.driver().meterCapacitance(), 50e-12);
}

TEST(Device, TheMeterThatIsOnIsTheOneSwitchedOffWhenModelOrPortChanges) {
    // Each case moves the dialog away from the meter that is on: by model, by port or by a typed
    // address.
    const struct {
        const char* name;
        QByteArray ini;
        std::function<void(DeviceDialog&)> retarget;
    } cases[] = {
        {"model", {}, [](DeviceDialog& d) { d.meterBox->setCurrentIndex(1); }},
        {"port", {}, [](DeviceDialog& d) { d.portBox->setCurrentIndex(1); }},
        {"typed LPT3 address", "[Setup]\r\nLPT port=2\r\nLPT3 address=$378\r\n",
         [](DeviceDialog& d) {
             d.lpt3AddressEdit->setText(QStringLiteral("$EC0")); // not taken: the port stays
             EXPECT_TRUE(d.electrodesOnCheck->isChecked());
             d.lpt3AddressEdit->setText(QStringLiteral("$EC00"));
         }},
    };
    // A fresh fixture per case, so no electrodes state or port carries over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceFixture f(c.ini);
        DeviceDialog& d = *f.device;
        // Each case must start where the bench answers; otherwise that case stops here.
        ASSERT_EQ(d.driver().dataPort, 0x378); // where the simulated bench is
        d.electrodesOnCheck->click();
        // Over 5 nF shows that the electrodes are on before the change.
        ASSERT_GT(d.driver().meterCapacitance(), 5e-9); // electrodes on
        c.retarget(d);
        EXPECT_FALSE(d.electrodesOnCheck->isChecked());
        // Back at the VX-610 on the first port, which sends no command with
        // the check box clear: the meter was switched off before the change.
        d.meterBox->setCurrentIndex(0);
        d.portBox->setCurrentIndex(0);
        ASSERT_EQ(d.driver().dataPort, 0x378);
        EXPECT_LT(d.driver().meterCapacitance(), 50e-12);
    }
}

TEST(Device, TurningToAnotherProgramDoesNotLeaveTheDialog) {
    DeviceFixture f;
    DeviceDialog& d = *f.device;
    QWidget other; // another window of this program
    other.show();
    d.show();
    // Activating the dialog starts its live test timer.
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(d.liveTestTimer->isActive());
    d.electrodesOnCheck->click();
    QApplication::setActiveWindow(nullptr); // the operator works in another program
    EXPECT_TRUE(d.liveTestTimer->isActive());
    EXPECT_TRUE(d.electrodesOnCheck->isChecked());
    EXPECT_GT(d.driver().meterCapacitance(), 5e-9); // electrodes still on
    // Reactivating the dialog first makes the next call a move from the dialog to another window
    // of this program, which ends the live test and switches the meter off.
    QApplication::setActiveWindow(&d);
    QApplication::setActiveWindow(&other);
    EXPECT_FALSE(d.liveTestTimer->isActive());
    EXPECT_FALSE(d.electrodesOnCheck->isChecked());
    EXPECT_LT(d.driver().meterCapacitance(), 50e-12);
    d.hide();
}

TEST(Device, SetZeroForEachModel) {
    // Model 1, whose factor scale is 1.7e-10.
    DeviceFixture f("[Device setup]\r\nCapacitance meter=1\r\n");
    DeviceDialog& d = *f.device;
    // Before the meter was switched on its reference counter is not loaded.
    d.setZero();
    EXPECT_EQ(d.zeroEdit->text(), QStringLiteral("0"));
    // The field keeps 0 and a message says why.
    EXPECT_FALSE(d.zeroMessageLabel->text().isEmpty());

    d.electrodesOnCheck->click();
    // With the electrodes on, setZero clears the message and writes the reading into the field as
    // a zero count.
    d.setZero();
    EXPECT_TRUE(d.zeroMessageLabel->text().isEmpty());
    // Expected zero: ideal capacitance over 1.7e-10; for example, 10 nF gives about 58.8235.
    const double ratio = f.bench.cell().idealCapacitance() / 1.7e-10;
    EXPECT_NEAR(d.zeroEdit->text().toDouble(), ratio, 0.05);
    // Four decimals.
    EXPECT_EQ(d.zeroEdit->text().section(u'.', 1).size(), 4);
    // The driver's zero equals the shown text parsed back.
    EXPECT_DOUBLE_EQ(d.driver().meterZero[0], d.zeroEdit->text().toDouble());
    // With that zero the reading is near nothing.
    EXPECT_LT(std::abs(d.driver().meterCapacitance()), 50e-12);

    // Model 2 divides by 1.7e-12 instead, within 5 counts.
    d.meterBox->setCurrentIndex(2);
    // Cleared first, so the click switches the electrodes on whatever state the model change left.
    d.electrodesOnCheck->setChecked(false);
    d.electrodesOnCheck->click();
    d.setZero();
    EXPECT_NEAR(d.zeroEdit->text().toDouble(), f.bench.cell().idealCapacitance() / 1.7e-12, 5);

    // Model 0: setZero leaves the field as it was.
    d.meterBox->setCurrentIndex(0);
    const QString before = d.zeroEdit->text();
    d.setZero();
    EXPECT_EQ(d.zeroEdit->text(), before);
}

TEST(Device, DestructionWritesThePortKeys) {
    TempProgramDir dir;
    dir.writeIni("[Setup]\r\nC min=5\r\n");
    {
        // Built without setContext; here only its destructor writes settings.
        DeviceDialog d(dir.iniPath(), ProfileDocument::load(dir.iniPath()));
        // The third port entry, with an address text below $1000.
        d.portBox->setCurrentIndex(2);
        d.lpt3AddressEdit->setText(QStringLiteral("$EC0")); // kept as typed, even though not taken
    }
    // Read after the dialog's scope has ended.
    const auto ini = ProfileDocument::load(dir.iniPath());
    EXPECT_EQ(ini.readInteger(QStringLiteral("Setup"), QStringLiteral("LPT port"), -1), 2);
    EXPECT_EQ(ini.readString(QStringLiteral("Setup"), QStringLiteral("LPT3 address"), {}),
              QStringLiteral("$EC0"));
    // The port keys follow the key already in the section, which stays.
    EXPECT_EQ(ini.sectionKeys(QStringLiteral("Setup")),
              (QStringList{"C min", "LPT port", "LPT3 address"}));
}

} // namespace

namespace {

// A calibration text is taken only when it is a number within the limits
// the label gives; otherwise the field is marked as the main window marks
// its fields and the value taken last stays in force, the live reading too.
TEST(Device, CalibrationTextsOutsideTheirLimitsAreMarkedAndNotTaken) {
    // Each case names a field by pointer to member, so one table covers both; fault is the
    // expected tool tip.
    const struct {
        QLineEdit* DeviceDialog::*edit;
        const char* text;
        const char* fault; // empty: taken
    } cases[] = {
        {&DeviceDialog::factorEdit, "abc",
         "\"abc\" is not a well-formed number. The program uses 1."},
        {&DeviceDialog::factorEdit, "0", "\"0\" is outside 0.5 .. 2.0. The program uses 1."},
        {&DeviceDialog::factorEdit, "3", "\"3\" is outside 0.5 .. 2.0. The program uses 1."},
        {&DeviceDialog::factorEdit, "1,05",
         "\"1,05\" is not a well-formed number (the decimal separator is \".\"). The program "
         "uses 1."},
        {&DeviceDialog::factorEdit, "1.05", ""},
        {&DeviceDialog::zeroEdit, "-1", "\"-1\" is outside 0 .. 100. The program uses 0."},
        {&DeviceDialog::zeroEdit, "", "The field holds no number. The program uses 0."},
        {&DeviceDialog::zeroEdit, "100", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh fixture per case, with the electrodes on in range 0.
        DeviceFixture f;
        DeviceDialog& d = *f.device;
        d.electrodesOnCheck->click();
        QLineEdit* edit = d.*c.edit;
        const bool factor = edit == d.factorEdit;
        edit->setText(QString::fromUtf8(c.text));
        // An empty fault string means the text should be taken.
        const bool taken = *c.fault == 0;
        // notInForce is set exactly when the text is refused.
        EXPECT_EQ(edit->property("notInForce").toBool(), !taken);
        EXPECT_EQ(edit->toolTip(), QString::fromUtf8(c.fault));
        EXPECT_EQ(edit->accessibleDescription(), edit->toolTip());
        const InstrumentDriver& driver = d.driver();
        // The driver holds the typed text when it is taken, otherwise the fallback: 1 for the
        // factor, 0 for the zero.
        EXPECT_EQ(factor ? driver.meterFactorText[0] : driver.meterZeroText[0],
                  taken ? QString::fromUtf8(c.text) : QString(factor ? "1" : "0"));
        if (factor) {
            d.refreshLiveTest();
            const double shown = d.capacitanceReading->text().section(u' ', 0, 0).toDouble();
            // Expected reading in nF: ideal capacitance times 1.05 when 1.05 was taken, otherwise
            // times 1; 10 nF gives 10.5 or 10.
            const double expected = f.bench.cell().idealCapacitance() * (taken ? 1.05 : 1) * 1e9;
            EXPECT_NEAR(shown, expected, 0.05);
        }
        // The settings keep the value in force, not the text typed.
        ProfileDocument out;
        d.writeSettings(out);
        EXPECT_EQ(out.readString(
                      QStringLiteral("Device setup"),
                      factor ? QStringLiteral("CMTR LSB 0") : QStringLiteral("CMTR Zero 0"), {}),
                  factor ? driver.meterFactorText[0] : driver.meterZeroText[0]);
        // No refusal: the value in force is either a valid text or the fallback.
        EXPECT_FALSE(calibrationRefusal(driver, 0));
    }
}

// A text from the settings file that breaks the limits is in force (there
// is no other value) but marked, and refuses a run of its range by name.
TEST(Device, AStoredCalibrationOutsideItsLimitsIsMarkedAndRefusesTheRun) {
    // The range 0 factor 3 is above 2.0, and the range 1 zero abc is not a number.
    DeviceFixture f("[Device setup]\r\nCMTR LSB 0=3\r\nCMTR Zero 1=abc\r\n");
    DeviceDialog& d = *f.device;
    // The out-of-limit factor stays in force, 3, but is marked; the zero field shows range 0,
    // which is valid, so it is unmarked.
    EXPECT_TRUE(d.factorEdit->property("notInForce").toBool());
    EXPECT_EQ(d.factorEdit->toolTip(), "\"3\" is outside 0.5 .. 2.0. The program uses 3.");
    EXPECT_FALSE(d.zeroEdit->property("notInForce").toBool());
    // Range 0 is refused for its factor.
    const auto refusal0 = calibrationRefusal(d.driver(), 0);
    ASSERT_TRUE(refusal0);
    EXPECT_EQ(refusal0->value, CalibrationValue::Factor);
    EXPECT_EQ(calibrationRefusalText(*refusal0),
              "The run cannot start. Factor of the charging current I = 1uA (20 nF): "
              "\"3\" is outside 0.5 .. 2.0. The program uses 3. Correct it under Setup > "
              "Device setup, page \"Capacitance\".");
    // Range 1 is refused for its zero, named by its charging current.
    const auto refusal1 = calibrationRefusal(d.driver(), 1);
    ASSERT_TRUE(refusal1);
    const QString range1 = calibrationRefusalText(*refusal1);
    EXPECT_TRUE(range1.contains("Zero of the charging current I = 5uA (100nF): \"abc\" is not a "
                                "well-formed number. The program uses 0."))
        << range1.toStdString();

    // The marks follow the range shown; a valid text ends the refusal.
    d.chargingCurrentBox->setCurrentIndex(1);
    EXPECT_FALSE(d.factorEdit->property("notInForce").toBool());
    EXPECT_TRUE(d.zeroEdit->property("notInForce").toBool());
    // 0.5 lies within 0 .. 100 and is taken, so range 1 no longer refuses.
    d.zeroEdit->setText("0.5");
    EXPECT_FALSE(calibrationRefusal(d.driver(), 1));

    // The potential calibration has no field: only the first model uses it.
    d.driver().dacLsbText = "0";
    // Under model 0 a DAC LSB text of 0 refuses the run.
    const auto dacRefusal = calibrationRefusal(d.driver(), 1);
    ASSERT_TRUE(dacRefusal);
    EXPECT_TRUE(calibrationRefusalText(*dacRefusal).contains("DAC LSB: \"0\" is 0"));
    // Model 1 does not use the DAC calibration, so the same text refuses nothing.
    d.meterBox->setCurrentIndex(1);
    EXPECT_FALSE(calibrationRefusal(d.driver(), 1));
}

TEST(Device, AnLpt3AddressThatIsNotTakenIsMarked) {
    // The third port at a stored $EC00, which is taken and unmarked.
    DeviceFixture f("[Setup]\r\nLPT port=2\r\nLPT3 address=$EC00\r\n");
    DeviceDialog& d = *f.device;
    EXPECT_FALSE(d.lpt3AddressEdit->property("notInForce").toBool());
    const struct {
        const char* text;
        const char* hint; // empty: the port in use
    } cases[] = {
        {"$EC0", "\"$EC0\" is below $1000. The program uses the port at $EC00."},
        {"EC00", "\"EC00\" is not an address (decimal, or hexadecimal after \"$\", \"x\" or "
                 "\"0x\"). The program uses the port at $EC00."},
        {"0xE800", ""},
    };
    // The cases run in turn on one dialog; the hint names the port still in use, $EC00, until
    // 0xE800 is taken.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        d.lpt3AddressEdit->setText(c.text);
        EXPECT_EQ(d.lpt3AddressEdit->property("notInForce").toBool(), *c.hint != 0);
        EXPECT_EQ(d.lpt3AddressEdit->toolTip(), QString::fromUtf8(c.hint));
    }
    // $1 is marked while the third port is chosen; choosing the first port clears the mark.
    d.lpt3AddressEdit->setText("$1");
    d.portBox->setCurrentIndex(0); // the field is not used then
    EXPECT_FALSE(d.lpt3AddressEdit->property("notInForce").toBool());
}

// Closing the dialog writes its keys through the safe writer, so a crash
// afterwards does not lose the calibration; a text not taken is not written.
TEST(Device, ClosingTheDialogWritesTheCalibration) {
    // An existing C min key that closing must keep.
    DeviceFixture f("[Setup]\r\nC min=5\r\n");
    DeviceDialog& d = *f.device;
    d.factorEdit->setText("1.05");
    d.chargingCurrentBox->setCurrentIndex(1);
    // 3 is refused for range 1, so its factor stays 1 in the file.
    d.factorEdit->setText("3");
    // reject writes the dialog's keys to the file.
    d.reject();
    const auto ini = ProfileDocument::load(f.dir.iniPath());
    const QString section = QStringLiteral("Device setup");
    EXPECT_EQ(ini.readString(section, QStringLiteral("CMTR LSB 0"), {}), "1.05");
    EXPECT_EQ(ini.readString(section, QStringLiteral("CMTR LSB 1"), {}), "1");
    EXPECT_EQ(ini.readString(QStringLiteral("Setup"), QStringLiteral("C min"), {}), "5");
    // LPT port 0 is written even though the port was never changed.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Setup"), QStringLiteral("LPT port"), -1), 0);
}

TEST(Device, AFailedWriteAtCloseIsReported) {
    DeviceFixture f;
    QStringList errors;
    // The context is replaced with one whose error callback collects each message.
    f.device->setContext({&f.bench, &f.electrodes, &f.scale, &f.unitBox,
                          [&](const QString& text) { errors << text; }});
    {
        // A disk with no room left: the new settings file cannot be written.
        const FileSizeLimit full(16);
        // The limit must be in place, or the case proves nothing.
        ASSERT_TRUE(full.set());
        f.device->reject();
    }
    // Exactly one report for the failed write.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Unable to write to " + f.dir.iniPath() + "\n"))
        << errors[0].toStdString();
    errors.clear();
    f.device.reset(); // the port keys at destruction are written now
    // Nothing is reported, because the limit's scope ended before the destruction.
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
