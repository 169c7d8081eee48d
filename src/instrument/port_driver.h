#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class InstrumentClock;

// What the port drivers say about their ports, as values; the device
// dialog's texts (device_texts) put them into words.

// Why a port cannot be used, as the operator needs to know it.
enum class PortProblem {
    None,
    NoDeviceNode,     // the kernel has the port but no /dev/parportN: ppdev is not loaded
    PermissionDenied, // the device node exists, but this user may not open it
    InUse,            // another program holds the port (EBUSY)
    HeldExclusively,  // another driver holds it for itself (ENXIO from the claim)
    Failed,           // it stopped answering while in use (EIO, ENODEV)
    Other,            // anything else: the library's and the system's words
    SimulatedFailure, // the simulated bench's port, failed as its settings asked
};

struct PortDiagnosis {
    PortProblem problem = PortProblem::None;
    QString port;       // the system's name of the port, "parport0"
    QString deviceFile; // "/dev/parport0"; empty when unknown
    QString group;      // the group owning the device node
    int libraryError = 0;
    int systemError = 0;
    QString holder; // the kernel's name of the device that holds the port
    // The port's I/O address; 0 where the name alone names it.
    unsigned long baseAddress = 0;
};

// Why the backend was chosen, when that needs saying.
enum class PortDriverNote {
    None,
    NoParallelPort,          // the automatic choice found no parallel port at all
    NoPortAtSelectedAddress, // ... and none at the address the program uses
};

// What a backend says about itself: the status bar's line and the device
// dialog's details are made from it.
struct PortReport {
    // The simulated bench: its port and the devices its settings switched off.
    bool simulated = false;
    std::uint16_t benchAddress = 0;
    QStringList switchedOff; // model names, "VX-420"
    // Real ports: whether the driver is open, the library's error when its
    // search failed, every port found with whether it is in use or why it
    // cannot be, and the problem the status bar shows (None while a port
    // works).
    bool open = false;
    int findError = 0;
    struct Port {
        QString name;
        unsigned long baseAddress = 0;
        bool claimed = false;
        PortDiagnosis diagnosis;
    };
    std::vector<Port> ports;
    PortDiagnosis shownProblem;
};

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
    // went away), and why: the port and the reason; problem None while all
    // is well. From the failure on no access reaches the device, so no
    // operation can hang on it, and every read gives 0xFF: whatever was
    // read after the failure is no measurement. Opening the driver again
    // clears it. Asked by whoever drives the port, on its thread.
    bool failed() const { return failure_.problem != PortProblem::None; }
    const PortDiagnosis& failure() const { return failure_; }

    // True for the simulated bench: data from it is no measurement.
    virtual bool isSimulated() const = 0;
    // What the main window's status bar and the device dialog show about
    // the driver: which backend, which ports, and why a port could not be
    // used.
    virtual PortReport report() const = 0;

    // Why this backend was chosen, when that needs saying (for the dialog),
    // with the address the program uses.
    void setNote(PortDriverNote note, std::uint16_t address = 0) {
        note_ = note;
        noteAddress_ = address;
    }
    PortDriverNote note() const { return note_; }
    std::uint16_t noteAddress() const { return noteAddress_; }

    // The clock every wait on this driver's instruments measures with.
    InstrumentClock& clock() const { return clock_; }

protected:
    // A backend reports that its port stopped working.
    void setFailure(const PortDiagnosis& failure) { failure_ = failure; }

    virtual bool doOpen() = 0;
    virtual void doClose() = 0;
    virtual void doSetReadMode(bool /*read*/) {}
    virtual void doWrite(std::uint16_t address, std::uint8_t value) = 0;
    virtual std::uint8_t doRead(std::uint16_t address) = 0;

private:
    InstrumentClock& clock_;
    PortDriverNote note_ = PortDriverNote::None;
    std::uint16_t noteAddress_ = 0;
    PortDiagnosis failure_;
    bool open_ = false;
    bool readMode_ = false;
};
