#pragma once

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
    SpinEdit* electrodes = nullptr;    // the main window's Electrodes
    const GraphScale* scale = nullptr; // CapUnitFactor and CapDecimals of the live reading
    QComboBox* unitBox = nullptr;      // CurrUnitBox: the unit text of the live reading
    // Shows an error of the program's own (a settings file that cannot be written).
    std::function<void(const QString&)> showError;
};

// The "Measurement device test & calibration" dialog; its object also carries
// every instrument operation (bus cycles, timer, meter) for the whole program.
class TDevice : public QDialog {
    Q_OBJECT
public:
    TDevice(const QString& programDir, const ProfileDocument& ini, QWidget* parent = nullptr);
    // Writes the two port keys of section "Setup".
    ~TDevice() override;

    // Section "Device setup", written by the main window's close.
    void writeSettings(ProfileDocument& ini) const;

    // Hands over the main window's port driver and display controls, and
    // finishes what creation does on the bus: the electrode limits for the
    // meter model and switching the meter off.
    void setContext(const DeviceContext& context);
    // The main window calls this before it destroys its port driver: from
    // then on every bus cycle goes nowhere.
    void detachPortDriver();

    // Instrument operations.
    void SetPort(std::uint8_t address, std::uint8_t value) { driver_.SetPort(address, value); }
    std::uint8_t ReadPort(std::uint8_t address) { return driver_.ReadPort(address); }
    void TimerStart() { driver_.TimerStart(); }
    void TimerStop() { driver_.TimerStop(); }
    void TimerReset() { driver_.TimerReset(); }
    double GetTime() { return driver_.GetTime(); }
    bool TimerTest() { return driver_.TimerTest(); }
    bool CMTRTest() { return driver_.CMTRTest(); }
    void CMTROn(std::uint8_t electrodes, std::uint8_t range, double potential) {
        driver_.CMTROn(electrodes, range, potential);
    }
    void CMTRSetPotential(double potential) { driver_.CMTRSetPotential(potential); }
    double CMTRGetCapacitance() { return driver_.CMTRGetCapacitance(); }
    void CMTROff() { driver_.CMTROff(); }
    // Meter and timer presence, shown in the status labels.
    bool DeviceTest();

    InstrumentDriver& driver() { return driver_; }
    const InstrumentDriver& driver() const { return driver_; }

    // Event handlers.
    void FormActivate();
    void FormDeactivate();
    void TabControl1Change();
    void ComboBox1Change();
    void ComboBox3Change();
    void ComboBox4Change();
    void Edit1Change();
    void Edit2Change();
    void Button2Click();
    void CheckBox1Click();
    void Timer1Timer();

    // Controls.
    QLabel* DriverLabel;  // which instruments: real or simulated
    QLabel* DriverDetail; // the backend's ports and problems
    QPushButton* Button1;
    QTabBar* TabControl1;
    QFrame* Panel1;
    QLabel* Label5;
    QComboBox* ComboBox4;
    QLineEdit* Edit3;
    QLabel* Label15;
    QComboBox* ComboBox1;
    QLabel* Label16;
    QLabel* Label17;
    QComboBox* ComboBox2;
    QLabel* Label18;
    QFrame* Panel2;
    QLabel* Label1;
    QComboBox* ComboBox3;
    QLabel* Label2;
    QLineEdit* Edit1;
    QLabel* Label3;
    QLineEdit* Edit2;
    QPushButton* Button2;
    QLabel* ZeroMessage;
    QLabel* Panel3;
    QGroupBox* GroupBox1;
    SpinEdit* SpinEdit1;
    QLabel* Label4;
    QCheckBox* CheckBox1;
    QTimer* Timer1;

protected:
    bool event(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void buildControls();
    void connectEvents();
    void showDriver();
    int selectedRange() const;
    void switchOffBeforeRetargeting();

    QString iniPath_;
    InstrumentDriver driver_;
    DeviceContext context_;
};
