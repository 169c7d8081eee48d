#pragma once

#include "instrument/port_driver.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// The few calls of libieee1284 the real backend needs, behind an interface
// so that the address mapping can be tested without a parallel port.
class Ieee1284Library {
public:
    struct Port {
        QString name;
        unsigned long baseAddress = 0;
        QString fileName;
    };

    virtual ~Ieee1284Library() = default;
    // The library's error codes: 0 is success, negative values are errors.
    virtual int findPorts(std::vector<Port>& ports) = 0;
    virtual void freePorts() = 0;
    virtual int openPort(int index) = 0;   // open and claim
    virtual void closePort(int index) = 0; // release and close
    virtual void writeData(int index, std::uint8_t value) = 0;
    virtual int readData(int index) = 0;
    virtual int readStatus(int index) = 0;
    virtual void writeControl(int index, std::uint8_t lines) = 0;
    virtual int dataDirection(int index, bool reverse) = 0;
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

// A library error code in words.
QString ieee1284ErrorText(int code);

// True when the kernel reports a parallel port: a /dev/parport* device or a
// parport entry in /proc/ioports. (The library lists the three legacy
// addresses on every PC, so its list alone proves nothing.)
bool kernelReportsParallelPort(const QString& devDir = QStringLiteral("/dev"),
                               const QString& ioports = QStringLiteral("/proc/ioports"));

// Real parallel ports through libieee1284. An I/O address is the data
// register (base) or the control register (base + 2) of a port the library
// found; that port is opened and claimed at its first access and stays
// claimed until the driver closes. Any other address is never touched:
// writes go nowhere and reads give 0xFF.
class Ieee1284PortDriver final : public IoPortDriver {
public:
    Ieee1284PortDriver(std::unique_ptr<Ieee1284Library> library, InstrumentClock& clock);
    ~Ieee1284PortDriver() override;

    bool isSimulated() const override { return false; }
    QString statusText() const override;
    QString detailText() const override;

    // The ports the library found (after open).
    const std::vector<Ieee1284Library::Port>& ports() const { return ports_; }
    bool hasPortAt(std::uint16_t base) const;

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
        int error = 0;
        std::uint8_t control = 0x0C;
        bool reverse = false;
    };
    Target locate(std::uint16_t address) const;
    bool claim(int port);

    std::unique_ptr<Ieee1284Library> library_;
    std::vector<Ieee1284Library::Port> ports_;
    std::vector<PortState> state_;
    int findError_ = 0;
};
