#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class InstrumentClock;
class IoPortDriver;

// The instrument bus and its devices as the program drives them: the write
// and read cycles on the parallel port, the programmable timer, and the
// three capacitance-meter models with their calibration. Widget-free; the
// device dialog holds one and offers its operations under the same names.
class InstrumentDriver {
public:
    // Counts of one measurement of meter models 1 and 2.
    struct Counts {
        long double measuring = 0;
        long double reference = 0;
    };

    // What "Set zero" measured.
    enum class ZeroOutcome { NotApplicable, NoReading, Measured };
    struct ZeroReading {
        ZeroOutcome outcome = ZeroOutcome::NotApplicable;
        double ratio = 0;
    };

    static constexpr int kModelCount = 3;

    // Without a port driver every write goes nowhere and every read gives 0xFF.
    explicit InstrumentDriver(IoPortDriver* port = nullptr);
    void setPortDriver(IoPortDriver* port) { port_ = port; }
    IoPortDriver* portDriver() const { return port_; }
    // The clock of the port driver (the real clock without one).
    InstrumentClock& clock() const;

    // Bus cycles.
    void SetPort(std::uint8_t address, std::uint8_t value);
    std::uint8_t ReadPort(std::uint8_t address);

    // Programmable timer.
    void TimerStart();
    void TimerStop();
    void TimerReset();
    double GetTime();
    bool TimerTest();

    // Capacitance meter of the model `MeterModel`. A model outside 0..2
    // writes nothing, reads 0 and fails its test.
    bool CMTRTest();
    void CMTROn(std::uint8_t electrodes, std::uint8_t range, double potential);
    void CMTRSetPotential(double potential);
    double CMTRGetCapacitance();
    void CMTROff();

    // "Set zero": the raw reading of the meter in its present state.
    ZeroReading measureZero();

    // Calibration derived from the texts (the factors with the model selected now).
    void deriveZeros();
    void deriveFactors();
    void deriveDac();

    // Pure rules, for the driver and its tests.
    static double ModelScale(int model, int range);
    // The converter code for `potential` (volts): clamped to 0..4095, halves to even.
    static int converterCode(int model, double potential, double dacZero, double dacLsb);
    // The control byte that switches the meter on, or none for an electrode
    // count the model cannot use.
    static std::optional<std::uint8_t> controlByte(int model, int electrodes, int range);

    // Bounds of the waits.
    static constexpr int kCompletionWaitMs = 1000;
    static constexpr int kPauseBoundMs = 100;
    static constexpr int kZeroSettleMs = 200;
    // Readings of the timer's count before GetTime gives up waiting for one
    // that no carry tore.
    static constexpr int kTimeReadAttempts = 4;

    std::uint16_t DataPort = 0;
    std::uint16_t ControlPort = 2;
    int MeterModel = 0;
    std::uint8_t ActiveRange = 0;
    std::array<QString, 2> CMTRZeroText{QStringLiteral("0"), QStringLiteral("0")};
    std::array<QString, 2> CMTRLSBText{QStringLiteral("1"), QStringLiteral("1")};
    std::array<double, 2> CMTRZero{0, 0};
    std::array<double, 2> CMTRFactor{1, 1};
    QString DACZeroText = QStringLiteral("0");
    QString DACLSBText = QStringLiteral("1");
    double DACZero = 0;
    double DACLSB = 1;
    double LastCapacitance = 0;

private:
    bool validModel() const { return MeterModel >= 0 && MeterModel < kModelCount; }
    void pauseOnTimer();
    void waitForStatus(std::uint8_t address, std::uint8_t complete);
    Counts measureModel1();
    Counts measureModel2(bool settleOnClock);
    long double reading(long double raw) const;

    IoPortDriver* port_;
};
