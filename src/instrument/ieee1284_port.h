#pragma once

#include "instrument/port_driver.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// The few calls of libieee1284 the real backend needs, behind an interface
// so that the address mapping and the failure handling can be tested
// without a parallel port.
class Ieee1284Library {
public:
    struct Port {
        QString name;
        unsigned long baseAddress = 0;
        QString fileName; // how the library reaches it; empty when it found no way
    };
    // What opening a device node gives: 0 or the errno, and the group that
    // owns the node (empty when there is no node).
    struct NodeAccess {
        int error = 0;
        QString group;
    };

    virtual ~Ieee1284Library() = default;
    // The library's result codes: 0 (or the byte read) is success, negative
    // values are errors; after an error systemError() gives the errno that
    // came with it (0 when the library gave none).
    virtual int findPorts(std::vector<Port>& ports) = 0;
    virtual void freePorts() = 0;
    virtual int openPort(int index) = 0;   // open and claim
    virtual void closePort(int index) = 0; // release and close
    virtual int writeData(int index, std::uint8_t value) = 0;
    virtual int readData(int index) = 0;
    virtual int readStatus(int index) = 0;
    virtual int writeControl(int index, std::uint8_t lines) = 0;
    virtual int dataDirection(int index, bool reverse) = 0;
    virtual int systemError() const = 0;
    // Opens and closes the device node, claiming nothing: whether this user
    // may use it. The library itself does not keep that reason.
    virtual NodeAccess probeDeviceNode(const QString& fileName) = 0;

    // The ports the kernel has (/proc/sys/dev/parport), each with the device
    // that holds it at the moment (empty while it is free). The library's
    // search and its opening claim a port, and a claim waits for as long as
    // another program holds the port: this is how to see that beforehand.
    struct KernelPort {
        QString name;
        unsigned long baseAddress = 0;
        QString holder; // "lp0", "ppdev0", ...
    };
    virtual std::vector<KernelPort> kernelPorts() = 0;
};

// The library itself.
std::unique_ptr<Ieee1284Library> makeIeee1284Library();

// The control register as the PC sees it, converted to the library's terms:
// the four control lines with its inversion mask applied, and the data
// direction that bit 5 selects. Bits 4, 6 and 7 are no lines.
struct ControlLines {
    std::uint8_t lines;
    bool reverse;
};
ControlLines controlLinesFromRegister(std::uint8_t pcControl);

// True when the kernel reports a parallel port: a /dev/parport* device or a
// parport entry in /proc/ioports. (The library lists the three legacy
// addresses on every PC, so its list alone proves nothing.)
bool kernelReportsParallelPort(const QString& devDir = QStringLiteral("/dev"),
                               const QString& ioports = QStringLiteral("/proc/ioports"));

// The device node of a port the library found: for a port the kernel names
// "parportN", the library's ppdev file, or "/dev/parportN" where the library
// reaches it otherwise or not at all. Empty for the legacy addresses the
// library lists on every PC.
QString deviceFileOf(const Ieee1284Library::Port& port);

// Classifies a refused open or claim: the library's code and errno, and
// when those do not say why, what opening the device node gave.
PortDiagnosis diagnoseRefusedPort(const QString& port, const QString& deviceFile, int libraryError,
                                  int systemError, const Ieee1284Library::NodeAccess& node);
// A port that another device holds: claiming it would wait until it is free.
PortDiagnosis diagnoseHeldPort(const QString& port, const QString& deviceFile,
                               const QString& holder);
// The same for a port that failed while in use.
PortDiagnosis diagnoseFailedPort(const QString& port, const QString& deviceFile, int libraryError,
                                 int systemError);

// Real parallel ports through libieee1284. An I/O address is the data
// register (base) or the control register (base + 2) of a port the library
// found; that port is opened and claimed at its first access and stays
// claimed until the driver closes. Any other address is never touched:
// writes go nowhere and reads give 0xFF. A port that fails while in use
// sets the driver's failure (see IoPortDriver::failure).
class Ieee1284PortDriver final : public IoPortDriver {
public:
    Ieee1284PortDriver(std::unique_ptr<Ieee1284Library> library, InstrumentClock& clock);
    ~Ieee1284PortDriver() override;

    bool isSimulated() const override { return false; }
    PortReport report() const override;

    // The ports the library found (after open).
    const std::vector<Ieee1284Library::Port>& ports() const { return ports_; }
    bool hasPortAt(std::uint16_t base) const;
    // Why the port at `index` cannot be used (problem None while it can, or
    // while it was not tried yet).
    PortDiagnosis diagnosis(int index) const;

protected:
    bool doOpen() override;
    void doClose() override;
    void doWrite(std::uint16_t address, std::uint8_t value) override;
    std::uint8_t doRead(std::uint16_t address) override;

private:
    enum class Register { None, Data, Status, Control };
    struct Target {
        int port = -1;
        Register reg = Register::None;
    };
    struct PortState {
        bool tried = false;
        bool claimed = false;
        PortDiagnosis diagnosis;
        std::uint8_t control = 0x0C;
        bool reverse = false;
    };
    Target locate(std::uint16_t address) const;
    bool claim(int port);
    // `d` with the name and address of the port at `port`.
    PortDiagnosis placed(PortDiagnosis d, int port) const;
    // A library call on a claimed port failed: the port is given up.
    void portFailed(int port, int libraryError);
    // The problem the status bar shows: none while a port works.
    PortDiagnosis shownProblem() const;
    // The holder of the kernel's port `name` now (empty while it is free).
    QString holderOf(const QString& name) const;

    std::unique_ptr<Ieee1284Library> library_;
    std::vector<Ieee1284Library::Port> ports_;
    std::vector<PortState> state_;
    int findError_ = 0;
};
