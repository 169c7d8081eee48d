#pragma once

#include <QString>
#include <cstdint>

class InstrumentClock;

// The port driver: the only way the program reaches I/O addresses. The main
// window owns one (its PortDriver), opens it at startup and closes it at the
// end; every bus cycle goes through it in between.
//
// The open and read-mode flags live here so that every backend behaves alike:
// opening an open driver answers true at once, closing a closed one does
// nothing, and the destructor of a backend closes it.
class IoPortDriver {
public:
    explicit IoPortDriver(InstrumentClock& clock) : clock_(clock) {}
    virtual ~IoPortDriver() = default;
    IoPortDriver(const IoPortDriver&) = delete;
    IoPortDriver& operator=(const IoPortDriver&) = delete;

    bool open();
    void close();
    bool isOpen() const { return open_; }
    void setReadMode(bool read);
    bool readMode() const { return readMode_; }

    // A closed driver writes nothing and reads 0xFF, as a floating bus does;
    // so does a failed one.
    void writePort(std::uint16_t address, std::uint8_t value);
    std::uint8_t readPort(std::uint16_t address);

    // Whether the port stopped working while in use (its device failed or
    // went away), and why, naming the port and the reason; empty while all
    // is well. From the failure on no access reaches the device, so no
    // operation can hang on it, and every read gives 0xFF: whatever was
    // read after the failure is no measurement. Opening the driver again
    // clears it. Asked by whoever drives the port, on its thread.
    bool failed() const { return !failure_.isEmpty(); }
    const QString& failure() const { return failure_; }

    // True for the simulated bench: data from it is no measurement.
    virtual bool isSimulated() const = 0;
    // One short line for the main window's status bar.
    virtual QString statusText() const = 0;
    // What the device dialog shows about the driver: which backend, which
    // ports, and why a port could not be used.
    virtual QString detailText() const = 0;

    // Why this backend was chosen, when that needs saying (for the dialog).
    void setNote(const QString& note) { note_ = note; }
    QString note() const { return note_; }

    // The clock every wait on this driver's instruments measures with.
    InstrumentClock& clock() const { return clock_; }

protected:
    // A backend reports that its port stopped working.
    void setFailure(const QString& text) { failure_ = text; }

    virtual bool doOpen() = 0;
    virtual void doClose() = 0;
    virtual void doSetReadMode(bool /*read*/) {}
    virtual void doWrite(std::uint16_t address, std::uint8_t value) = 0;
    virtual std::uint8_t doRead(std::uint16_t address) = 0;

private:
    InstrumentClock& clock_;
    QString note_;
    QString failure_;
    bool open_ = false;
    bool readMode_ = false;
};

// The words the status bar and the device dialog use for the simulated bench.
inline QString simulatedInstrumentsText() {
    return QStringLiteral("Simulated instruments");
}
