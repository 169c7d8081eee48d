/*
 * Exercises TDevice against a simulated bench on a virtual clock, through its widgets and handler
 * methods, and checks the driver fields, labels and settings file that result. DeviceFixture
 * writes an optional settings text into a temporary program directory, opens the bench in read
 * mode and builds TDevice from the directory path and the loaded profile. It then passes the
 * bench, an electrode spin edit, a graph scale and a unit box through setContext. Handlers such as
 * Timer1Timer, FormActivate, FormDeactivate and Button2Click are called directly, except where the
 * tests switch the active window. Settings leave through writeSettings and at destruction.
 */
#include "instrument/devices.h"

#include "core/profile_file.h"
#include "graph/graph_scale.h"
#include "instrument/clock.h"
#include "instrument/simulated_bench.h"
#include "support/temp_program_dir.h"
#include "widgets/spin_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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

// Owns what TDevice is given; device is declared last, so it is destroyed first while dir, bench
// and the widgets in its context still exist.
struct DeviceFixture {
    // clock is declared before bench, which this initializer constructs with a reference to it.
    explicit DeviceFixture(const QByteArray& iniText = {}, SimulatedBenchConfig config = {})
        : bench(config, clock) {
        // An empty text writes no settings file.
        if (!iniText.isEmpty())
            dir.writeIni(iniText);
        bench.open();
        bench.setReadMode(true);
        // Range 2 .. 4 with value 4; model 1 lowers the maximum to 3 and leaves the value.
        electrodes.setRange(2, 4);
        electrodes.setValue(4);
        // nF is selected and the scale converts by 1e-9, so Panel3 readings end in " nF".
        unitBox.addItems({QStringLiteral("pF"), QStringLiteral("nF")});
        unitBox.setCurrentIndex(1);
        scale.CapUnitFactor = 1e-9;
        scale.CapDecimals = 2;
        // TDevice takes the directory path, not the ini path, together with the loaded profile.
        device = std::make_unique<TDevice>(dir.path(), ProfileDocument::load(dir.iniPath()));
        // Bench, electrodes, scale and unit box, with no error callback.
        device->setContext({&bench, &electrodes, &scale, &unitBox, {}});
    }
    TempProgramDir dir;
    VirtualClock clock;
    SimulatedBench bench;
    SpinEdit electrodes;
    QComboBox unitBox;
    GraphScale scale;
    std::unique_ptr<TDevice> device;
};

TEST(Device, CreationWithoutSettings) {
    DeviceFixture f;
    TDevice& d = *f.device;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Measurement device test & calibration"));
    // Label16 reads "testing" until DeviceTest runs and OK afterwards; Label18 also ends at OK.
    EXPECT_EQ(d.Label16->text(), QStringLiteral("testing"));
    EXPECT_EQ(d.driver().DataPort, 0x378);
    // The control port is two above the data port.
    EXPECT_EQ(d.driver().ControlPort, 0x37A);
    // Edit3 is hidden while the first port entry is chosen.
    EXPECT_TRUE(d.Edit3->isHidden());
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("0"));
    EXPECT_EQ(d.Edit2->text(), QStringLiteral("1"));
    EXPECT_EQ(d.driver().CMTRFactor[1], 1);
    EXPECT_EQ(d.DriverLabel->text(), QStringLiteral("Simulated instruments"));
    // With the full simulated bench DeviceTest returns true.
    EXPECT_TRUE(d.DeviceTest());
    EXPECT_EQ(d.Label16->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.Label18->text(), QStringLiteral("OK"));
}

TEST(Device, SettingsAreReadAndTheModelSetsTheElectrodeLimits) {
    DeviceFixture f("[Device setup]\r\nCapacitance meter=1\r\nCMTR LSB 0=2\r\nCMTR Zero 1=3.5\r\n"
                    "DAC Zero=4\r\n[Setup]\r\nLPT port=2\r\nLPT3 address=$378\r\n");
    TDevice& d = *f.device;
    EXPECT_EQ(d.driver().MeterModel, 1);
    // Model 1 multiplies the factor text by 1.7e-10: 2 becomes 3.4e-10.
    EXPECT_DOUBLE_EQ(d.driver().CMTRFactor[0], 2 * 1.7e-10);
    EXPECT_EQ(d.driver().CMTRZero[1], 3.5);
    EXPECT_EQ(d.driver().DACZero, 4);
    EXPECT_EQ(d.driver().DataPort, 0x378); // no lower bound at startup
    EXPECT_FALSE(d.Edit3->isHidden());
    // Model 1 lowers the maximum of SpinEdit1 and of the context spin edit to 3.
    EXPECT_EQ(d.SpinEdit1->maximum(), 3);
    EXPECT_EQ(f.electrodes.maximum(), 3);
    EXPECT_EQ(f.electrodes.value(), 4); // a value shown is not changed

    // Model 0 restores the maximum 4 and uses the factor text unscaled.
    d.ComboBox1->setCurrentIndex(0);
    EXPECT_EQ(f.electrodes.maximum(), 4);
    EXPECT_EQ(d.driver().CMTRFactor[0], 2);
    d.Edit3->setText(QStringLiteral("$378")); // typed: below 4096, kept
    EXPECT_EQ(d.driver().DataPort, 0x378);
    // $EC00 typed into Edit3 moves the data port there and the control port to 0xEC02.
    d.Edit3->setText(QStringLiteral("$EC00"));
    EXPECT_EQ(d.driver().ControlPort, 0xEC02);
    // ComboBox4 index 1 sets data port 0x278 and hides Edit3.
    d.ComboBox4->setCurrentIndex(1);
    EXPECT_EQ(d.driver().DataPort, 0x278);
    EXPECT_TRUE(d.Edit3->isHidden());
}

TEST(Device, AMeterModelOutOfRangeFromTheSettingsFailsTheTest) {
    DeviceFixture f("[Device setup]\r\nCapacitance meter=7\r\n");
    // Model 7 leaves ComboBox1 at index -1: the test fails and the reading is 0.
    EXPECT_EQ(f.device->ComboBox1->currentIndex(), -1);
    EXPECT_FALSE(f.device->DeviceTest());
    EXPECT_EQ(f.device->CMTRGetCapacitance(), 0);
}

TEST(Device, AbsentMeterIsNotReady) {
    SimulatedBenchConfig config;
    // Only the meter is absent, so Label16 reads not ready and Label18 stays OK.
    config.meter0Present = false;
    DeviceFixture f({}, config);
    EXPECT_FALSE(f.device->DeviceTest());
    EXPECT_EQ(f.device->Label16->text(), QStringLiteral("not ready"));
    EXPECT_EQ(f.device->Label18->text(), QStringLiteral("OK"));
}

TEST(Device, TabsShowTheirPanels) {
    DeviceFixture f;
    TDevice& d = *f.device;
    // TabControl1 index 1 shows Panel2 and hides Panel1; index 2 hides both.
    d.TabControl1->setCurrentIndex(1);
    EXPECT_TRUE(d.Panel1->isHidden());
    EXPECT_FALSE(d.Panel2->isHidden());
    d.TabControl1->setCurrentIndex(2);
    EXPECT_TRUE(d.Panel1->isHidden());
    EXPECT_TRUE(d.Panel2->isHidden());
    EXPECT_FALSE(d.GroupBox1->isHidden());
    EXPECT_FALSE(d.Button1->isHidden());
}

TEST(Device, RangesCalibrationAndTheLiveReading) {
    DeviceFixture f("[Device setup]\r\nCMTR Zero 1=5\r\nCMTR LSB 1=1.5\r\n");
    TDevice& d = *f.device;
    // CheckBox1 switches the electrodes on in range 0.
    d.CheckBox1->click();
    EXPECT_EQ(d.driver().ActiveRange, 0);
    // ComboBox3 index 1 loads range 1's stored zero and factor into Edit1 and Edit2 and switches
    // on again in that range.
    d.ComboBox3->setCurrentIndex(1);
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("5"));
    EXPECT_EQ(d.Edit2->text(), QStringLiteral("1.5"));
    EXPECT_EQ(d.driver().ActiveRange, 1); // switched on again with range 1
    d.Edit1->setText(QStringLiteral("0"));
    d.Edit2->setText(QStringLiteral("1"));
    // Edit1 writes to the range shown; range 0 still holds its default 0.
    EXPECT_EQ(d.driver().CMTRZeroText[1], QStringLiteral("0"));
    EXPECT_EQ(d.driver().CMTRZeroText[0], QStringLiteral("0"));

    // Timer1Timer, called directly, puts one reading into Panel3.
    d.Timer1Timer();
    const double shown = d.Panel3->text().section(u' ', 0, 0).toDouble();
    EXPECT_TRUE(d.Panel3->text().endsWith(QStringLiteral(" nF")));
    EXPECT_EQ(d.Panel3->text().section(u' ', 0, 0).section(u'.', 1).size(), 3);
    // Converted back from nF, the reading lies within 30 pF of the cell's ideal capacitance.
    EXPECT_NEAR(shown * 1e-9, f.bench.cell().idealCapacitance(), 30e-12);

    ProfileDocument out;
    d.writeSettings(out);
    // Eight keys, in exactly this order.
    EXPECT_EQ(out.sectionKeys(QStringLiteral("Device setup")),
              (QStringList{"Capacitance meter", "Timer", "CMTR Zero 0", "CMTR Zero 1", "CMTR LSB 0",
                           "CMTR LSB 1", "DAC Zero", "DAC LSB"}));
    EXPECT_EQ(out.readString(QStringLiteral("Device setup"), QStringLiteral("CMTR LSB 1"), {}),
              QStringLiteral("1"));
}

TEST(Device, LeavingTheDialogSwitchesTheMeterOff) {
    DeviceFixture f;
    TDevice& d = *f.device;
    // FormActivate starts Timer1; FormDeactivate stops it and clears CheckBox1.
    d.FormActivate();
    EXPECT_TRUE(d.Timer1->isActive());
    d.CheckBox1->click();
    d.FormDeactivate();
    EXPECT_FALSE(d.Timer1->isActive());
    EXPECT_FALSE(d.CheckBox1->isChecked());
    d.Timer1Timer(); // a test without the check box: no reading shown
    EXPECT_EQ(d.Panel3->text(), QStringLiteral("Capacitance"));
    d.detachPortDriver(); // the main window closes its driver: nothing reaches the bench
    EXPECT_FALSE(d.DeviceTest());
    // The bench is reattached directly, to read the state FormDeactivate left.
    d.driver().setPortDriver(&f.bench);
    // The simulated VX-610 reads open electrodes now.
    EXPECT_LT(d.CMTRGetCapacitance(), 50e-12);
}

TEST(Device, TheMeterThatIsOnIsTheOneSwitchedOffWhenModelOrPortChanges) {
    const struct {
        const char* name;
        QByteArray ini;
        std::function<void(TDevice&)> retarget;
    } cases[] = {
        {"model", {}, [](TDevice& d) { d.ComboBox1->setCurrentIndex(1); }},
        {"port", {}, [](TDevice& d) { d.ComboBox4->setCurrentIndex(1); }},
        {"typed LPT3 address", "[Setup]\r\nLPT port=2\r\nLPT3 address=$378\r\n",
         [](TDevice& d) {
             d.Edit3->setText(QStringLiteral("$EC0")); // not taken: the port stays
             EXPECT_TRUE(d.CheckBox1->isChecked());
             d.Edit3->setText(QStringLiteral("$EC00"));
         }},
    };
    // A fresh fixture per case; each starts at data port 0x378 with the electrodes on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceFixture f(c.ini);
        TDevice& d = *f.device;
        ASSERT_EQ(d.driver().DataPort, 0x378); // where the simulated bench is
        d.CheckBox1->click();
        ASSERT_GT(d.CMTRGetCapacitance(), 5e-9); // electrodes on
        // Each of the three changes clears CheckBox1.
        c.retarget(d);
        EXPECT_FALSE(d.CheckBox1->isChecked());
        // Back at the VX-610 on the first port, which sends no command with
        // the check box clear: the meter was switched off before the change.
        d.ComboBox1->setCurrentIndex(0);
        d.ComboBox4->setCurrentIndex(0);
        ASSERT_EQ(d.driver().DataPort, 0x378);
        // Below 50 pF: the meter was switched off before the change.
        EXPECT_LT(d.CMTRGetCapacitance(), 50e-12);
    }
}

TEST(Device, TurningToAnotherProgramDoesNotLeaveTheDialog) {
    DeviceFixture f;
    TDevice& d = *f.device;
    QWidget other; // another window of this program
    other.show();
    d.show();
    // Activation starts Timer1.
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(d.Timer1->isActive());
    d.CheckBox1->click();
    QApplication::setActiveWindow(nullptr); // the operator works in another program
    EXPECT_TRUE(d.Timer1->isActive());
    EXPECT_TRUE(d.CheckBox1->isChecked());
    EXPECT_GT(d.CMTRGetCapacitance(), 5e-9); // electrodes still on
    // Returning to the dialog first makes the next call a switch to another window of this
    // program, which stops Timer1 and switches the meter off.
    QApplication::setActiveWindow(&d);
    QApplication::setActiveWindow(&other);
    EXPECT_FALSE(d.Timer1->isActive());
    EXPECT_FALSE(d.CheckBox1->isChecked());
    EXPECT_LT(d.CMTRGetCapacitance(), 50e-12);
    d.hide();
}

TEST(Device, SetZeroForEachModel) {
    DeviceFixture f("[Device setup]\r\nCapacitance meter=1\r\n");
    TDevice& d = *f.device;
    // Before the meter was switched on its reference counter is not loaded.
    d.Button2Click();
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("0"));
    // Button2Click before CheckBox1 leaves Edit1 at 0 and fills ZeroMessage.
    EXPECT_FALSE(d.ZeroMessage->text().isEmpty());

    d.CheckBox1->click();
    // With the electrodes on, Button2Click clears ZeroMessage and writes the zero count to Edit1
    // with four decimals.
    d.Button2Click();
    EXPECT_TRUE(d.ZeroMessage->text().isEmpty());
    // Ideal capacitance over 1.7e-10; for example, 10 nF would give about 58.8235.
    const double ratio = f.bench.cell().idealCapacitance() / 1.7e-10;
    EXPECT_NEAR(d.Edit1->text().toDouble(), ratio, 0.05);
    EXPECT_EQ(d.Edit1->text().section(u'.', 1).size(), 4);
    EXPECT_DOUBLE_EQ(d.driver().CMTRZero[0], d.Edit1->text().toDouble());
    // With that zero the reading is near nothing.
    EXPECT_LT(std::abs(d.CMTRGetCapacitance()), 50e-12);

    // Model 2 divides by 1.7e-12; CheckBox1 is cleared first so that the click switches the
    // electrodes on.
    d.ComboBox1->setCurrentIndex(2);
    d.CheckBox1->setChecked(false);
    d.CheckBox1->click();
    d.Button2Click();
    EXPECT_NEAR(d.Edit1->text().toDouble(), f.bench.cell().idealCapacitance() / 1.7e-12, 5);

    d.ComboBox1->setCurrentIndex(0);
    const QString before = d.Edit1->text();
    // Under model 0 Button2Click leaves Edit1 unchanged.
    d.Button2Click();
    EXPECT_EQ(d.Edit1->text(), before);
}

TEST(Device, DestructionWritesThePortKeys) {
    TempProgramDir dir;
    dir.writeIni("[Setup]\r\nC min=5\r\n");
    {
        // Built without setContext; its destructor writes LPT port and the Edit3 text.
        TDevice d(dir.path(), ProfileDocument::load(dir.iniPath()));
        d.ComboBox4->setCurrentIndex(2);
        d.Edit3->setText(QStringLiteral("$EC0")); // kept as typed, even though not taken
    }
    const auto ini = ProfileDocument::load(dir.iniPath());
    EXPECT_EQ(ini.readInteger(QStringLiteral("Setup"), QStringLiteral("LPT port"), -1), 2);
    EXPECT_EQ(ini.readString(QStringLiteral("Setup"), QStringLiteral("LPT3 address"), {}),
              QStringLiteral("$EC0"));
    // The new keys follow the existing C min.
    EXPECT_EQ(ini.sectionKeys(QStringLiteral("Setup")),
              (QStringList{"C min", "LPT port", "LPT3 address"}));
}

} // namespace
