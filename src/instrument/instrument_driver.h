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
    void writeBus(std::uint8_t address, std::uint8_t value) { SetPort(address, value); }
    std::uint8_t readBus(std::uint8_t address) { return ReadPort(address); }

    // Programmable timer; timerTime() is its count in seconds.
    void timerStart() { TimerStart(); }
    void timerStop() { TimerStop(); }
    void timerReset() { TimerReset(); }
    double timerTime() { return GetTime(); }
    bool timerTest() { return TimerTest(); }

    // Capacitance meter of the model `meterModel`. A model outside 0..2
    // writes nothing, reads 0 and fails its test.
    bool meterTest() { return CMTRTest(); }
    void meterOn(std::uint8_t electrodes, std::uint8_t range, double potential) {
        CMTROn(electrodes, range, potential);
    }
    void meterSetPotential(double potential) { CMTRSetPotential(potential); }
    double meterCapacitance() { return CMTRGetCapacitance(); }
    void meterOff() { CMTROff(); }

    // "Set zero": the raw reading of the meter in its present state.
    ZeroReading measureZero();

    // Calibration derived from the texts (the factors with the model selected now).
    void deriveZeros();
    void deriveFactors();
    void deriveDac();

    // Pure rules, for the driver and its tests.
    static double modelScale(int model, int range);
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

    // The port's data and control registers, the meter model (0..2), the
    // charging-current range switched on, the meter's calibration per range
    // (the texts in force and the values derived from them), the converter's
    // potential calibration and the last capacitance read.
    std::uint16_t dataPort = 0;
    std::uint16_t controlPort = 2;
    int meterModel = 0;
    std::uint8_t activeRange = 0;
    std::array<QString, 2> meterZeroText{QStringLiteral("0"), QStringLiteral("0")};
    std::array<QString, 2> meterFactorText{QStringLiteral("1"), QStringLiteral("1")};
    std::array<double, 2> meterZero{0, 0};
    std::array<double, 2> meterFactor{1, 1};
    QString dacZeroText = QStringLiteral("0");
    QString dacLsbText = QStringLiteral("1");
    double dacZero = 0;
    double dacLsb = 1;
    double lastCapacitance = 0;

private:
    // The bus routines under the names the instrument's documentation gives
    // them (SetPort, ReadPort, TimerStart, GetTime, CMTRGetCapacitance, ...),
    // so that this file reads beside it; the rest of the program calls them
    // by the camelCase names above.
    void SetPort(std::uint8_t address, std::uint8_t value);
    std::uint8_t ReadPort(std::uint8_t address);
    void TimerStart();
    void TimerStop();
    void TimerReset();
    double GetTime();
    bool TimerTest();
    bool CMTRTest();
    void CMTROn(std::uint8_t electrodes, std::uint8_t range, double potential);
    void CMTRSetPotential(double potential);
    double CMTRGetCapacitance();
    void CMTROff();

    bool validModel() const { return meterModel >= 0 && meterModel < kModelCount; }
    void pauseOnTimer();
    void waitForStatus(std::uint8_t address, std::uint8_t complete);
    Counts measureModel1();
    Counts measureModel2(bool settleOnClock);
    long double reading(long double raw) const;

    IoPortDriver* port_;
};
