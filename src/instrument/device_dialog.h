#pragma once

#include "instrument/calibration_fields.h"
#include "instrument/instrument_driver.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

class ProfileDocument;
class IoPortDriver;
class SpinEdit;
struct GraphScale;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTimer;

// What the device dialog needs of the main window. The main window fills it
// in once its port driver is open; until then every bus cycle goes nowhere.
struct DeviceContext {
    IoPortDriver* portDriver = nullptr;
    SpinEdit* electrodes = nullptr;    // the main window's electrode count
    const GraphScale* scale = nullptr; // capUnitFactor and capDecimals of the live reading
    QComboBox* unitBox = nullptr;      // capacitance unit: the unit text of the live reading
    // Shows an error of the program's own (a settings file that cannot be written).
    std::function<void(const QString&)> showError;
};

// The "Measurement device test & calibration" dialog; its object also carries
// the instrument driver (bus cycles, timer, meter) for the whole program.
class DeviceDialog : public QDialog {
    Q_OBJECT
public:
    // `ini` is the settings file at `settingsPath`, read once here.
    DeviceDialog(const QString& settingsPath, const ProfileDocument& ini,
                 QWidget* parent = nullptr);
    // Writes the two port keys of section "Setup" to the settings file,
    // unless told to leave it alone.
    ~DeviceDialog() override;
    // The main window's close could not write the settings file, or the
    // file could not be read: the end writes nothing more to it, and the
    // operator, told once, hears nothing more of it.
    void leaveSettingsFileAlone() { settingsFileLeftAlone_ = true; }

    // Section "Device setup", written by the main window's close and, with
    // the port keys, by the dialog's own close.
    void writeSettings(ProfileDocument& ini) const;
    void done(int result) override;

    // Hands over the main window's port driver and display controls, and
    // finishes what creation does on the bus: the electrode limits for the
    // meter model and switching the meter off.
    void setContext(const DeviceContext& context);
    // The main window calls this before it destroys its port driver: from
    // then on every bus cycle goes nowhere.
    void detachPortDriver();

    // Meter and timer presence, shown in the status labels.
    bool checkInstruments();
    // Shown by Run when checkInstruments failed: the dialog says that the run
    // did not start and why, until it closes. Returns exec()'s result.
    int execForRefusedRun();

    InstrumentDriver& driver() { return driver_; }
    const InstrumentDriver& driver() const { return driver_; }

    // Event handlers.
    void startLiveTest();
    void endLiveTest();
    void showSelectedPage();
    void applyMeterModel();
    void applyChargingCurrent();
    void applyPortSelection();
    // A calibration text is taken when it is a number within its limits;
    // otherwise the field is marked and the value taken last stays in force.
    void applyZeroText();
    void applyFactorText();
    void setZero();
    void switchElectrodes();
    void refreshLiveTest();

    // Controls.
    QLabel* driverLabel;       // which instruments: real or simulated
    QLabel* driverDetailLabel; // the backend's ports and problems
    QPushButton* closeButton;
    QTabBar* pageTabs;
    QFrame* deviceTestPage;
    QLabel* portLabel;
    QComboBox* portBox;
    QLineEdit* lpt3AddressEdit;
    QLabel* meterLabel;
    QComboBox* meterBox;
    QLabel* meterStatusLabel;
    QLabel* timerLabel;
    QComboBox* timerBox;
    QLabel* timerStatusLabel;
    QFrame* capacitancePage;
    QLabel* chargingCurrentLabel;
    QComboBox* chargingCurrentBox;
    QLabel* zeroLabel;
    QLineEdit* zeroEdit;
    QLabel* factorLabel;
    QLineEdit* factorEdit;
    QPushButton* setZeroButton;
    QLabel* zeroMessageLabel;
    QLabel* capacitanceReading;
    // Why a run did not start, below the pages; shown by execForRefusedRun.
    QLabel* runRefusalLabel;
    QGroupBox* electrodesBox;
    SpinEdit* electrodesEdit;
    QLabel* electrodesLabel;
    QCheckBox* electrodesOnCheck;
    QTimer* liveTestTimer;

protected:
    bool event(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void buildControls();
    void connectEvents();
    void showDriver();
    int selectedRange() const;
    void switchOffBeforeRetargeting();
    void takeCalibrationText(QLineEdit* edit, CalibrationField field, QString& inForce);
    void markLpt3Address();
    void writePortSettings(ProfileDocument& ini) const;
    void saveSettingsFile(bool withDialogKeys) const;

    QString settingsPath_;
    bool settingsFileLeftAlone_ = false;
    InstrumentDriver driver_;
    DeviceContext context_;
};
