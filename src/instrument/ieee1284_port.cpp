#include "instrument/ieee1284_port.h"

#include <QDir>
#include <QFile>

#include <ieee1284.h>

namespace {

class RealIeee1284Library final : public Ieee1284Library {
public:
    ~RealIeee1284Library() override { freePorts(); }

    int findPorts(std::vector<Port>& ports) override {
        freePorts();
        const int rc = ieee1284_find_ports(&list_, 0);
        if (rc != E1284_OK) {
            list_ = {};
            return rc;
        }
        found_ = true;
        for (int i = 0; i < list_.portc; ++i) {
            const parport* p = list_.portv[i];
            ports.push_back({QString::fromLocal8Bit(p->name ? p->name : ""), p->base_addr,
                             QString::fromLocal8Bit(p->filename ? p->filename : "")});
        }
        return E1284_OK;
    }
    void freePorts() override {
        if (found_)
            ieee1284_free_ports(&list_);
        found_ = false;
        list_ = {};
    }
    int openPort(int index) override {
        parport* p = list_.portv[index];
        int caps = 0;
        int rc = ieee1284_open(p, 0, &caps);
        if (rc != E1284_OK)
            return rc;
        rc = ieee1284_claim(p);
        if (rc != E1284_OK)
            ieee1284_close(p);
        return rc;
    }
    void closePort(int index) override {
        parport* p = list_.portv[index];
        ieee1284_release(p);
        ieee1284_close(p);
    }
    void writeData(int index, std::uint8_t value) override {
        ieee1284_write_data(list_.portv[index], value);
    }
    int readData(int index) override { return ieee1284_read_data(list_.portv[index]); }
    int readStatus(int index) override { return ieee1284_read_status(list_.portv[index]); }
    void writeControl(int index, std::uint8_t lines) override {
        ieee1284_write_control(list_.portv[index], lines);
    }
    int dataDirection(int index, bool reverse) override {
        return ieee1284_data_dir(list_.portv[index], reverse ? 1 : 0);
    }

private:
    parport_list list_{};
    bool found_ = false;
};

QString hex(unsigned long v) {
    return QStringLiteral("0x") + QString::number(v, 16).toUpper();
}

} // namespace

std::unique_ptr<Ieee1284Library> makeIeee1284Library() {
    return std::make_unique<RealIeee1284Library>();
}

ControlLines controlLinesFromRegister(std::uint8_t pcControl) {
    return {static_cast<std::uint8_t>((pcControl & 0x0F) ^ C1284_INVERTED),
            (pcControl & 0x20) != 0};
}

QString ieee1284ErrorText(int code) {
    switch (code) {
    case E1284_OK:
        return QStringLiteral("no error");
    case E1284_NOTIMPL:
        return QStringLiteral("not implemented by the library");
    case E1284_NOTAVAIL:
        return QStringLiteral("not available on this system");
    case E1284_TIMEDOUT:
        return QStringLiteral("timed out");
    case E1284_NOMEM:
        return QStringLiteral("out of memory");
    case E1284_INIT:
        return QStringLiteral("the port could not be initialised (no such hardware, or no "
                              "permission: is the user in the lp group?)");
    case E1284_SYS:
        return QStringLiteral("the system refused access (is the user in the lp group?)");
    case E1284_INVALIDPORT:
        return QStringLiteral("invalid port");
    default:
        return QStringLiteral("error %1").arg(code);
    }
}

bool kernelReportsParallelPort(const QString& devDir, const QString& ioports) {
    if (!QDir(devDir).entryList({QStringLiteral("parport*")}, QDir::System | QDir::Files).isEmpty())
        return true;
    QFile f(ioports);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.readAll().contains("parport");
}

Ieee1284PortDriver::Ieee1284PortDriver(std::unique_ptr<Ieee1284Library> library,
                                       InstrumentClock& clock)
    : IoPortDriver(clock), library_(std::move(library)) {}

Ieee1284PortDriver::~Ieee1284PortDriver() {
    close();
}

bool Ieee1284PortDriver::doOpen() {
    ports_.clear();
    state_.clear();
    findError_ = library_->findPorts(ports_);
    if (findError_ != 0) {
        ports_.clear();
        return false;
    }
    state_.resize(ports_.size());
    return true;
}

void Ieee1284PortDriver::doClose() {
    for (size_t i = 0; i < state_.size(); ++i) {
        if (state_[i].claimed) {
            if (state_[i].reverse)
                library_->dataDirection(static_cast<int>(i), false);
            library_->closePort(static_cast<int>(i));
        }
    }
    state_.clear();
    ports_.clear();
    library_->freePorts();
}

bool Ieee1284PortDriver::hasPortAt(std::uint16_t base) const {
    for (const auto& p : ports_) {
        if (p.baseAddress == base)
            return true;
    }
    return false;
}

Ieee1284PortDriver::Target Ieee1284PortDriver::locate(std::uint16_t address) const {
    for (size_t i = 0; i < ports_.size(); ++i) {
        const unsigned long base = ports_[i].baseAddress;
        if (base == 0)
            continue; // a port without an I/O address cannot be named by one
        const int port = static_cast<int>(i);
        if (address == base)
            return {port, Register::Data};
        if (address == base + 1)
            return {port, Register::Status};
        if (address == base + 2)
            return {port, Register::Control};
    }
    return {};
}

bool Ieee1284PortDriver::claim(int port) {
    PortState& s = state_[static_cast<size_t>(port)];
    if (!s.tried) {
        // One attempt per opening of the driver: a refused port stays refused
        // instead of costing a system call on every access.
        s.tried = true;
        s.error = library_->openPort(port);
        s.claimed = s.error == 0;
    }
    return s.claimed;
}

void Ieee1284PortDriver::doWrite(std::uint16_t address, std::uint8_t value) {
    const Target t = locate(address);
    if (t.port < 0 || !claim(t.port))
        return;
    PortState& s = state_[static_cast<size_t>(t.port)];
    if (t.reg == Register::Data) {
        library_->writeData(t.port, value);
    } else if (t.reg == Register::Control) {
        const ControlLines c = controlLinesFromRegister(value);
        // Turn the data lines to input before the strobe lets a device drive
        // them, and back to output only after the strobe has ended.
        if (c.reverse && !s.reverse)
            s.reverse = library_->dataDirection(t.port, true) == 0;
        library_->writeControl(t.port, c.lines);
        if (!c.reverse && s.reverse) {
            library_->dataDirection(t.port, false);
            s.reverse = false;
        }
        s.control = value;
    }
}

std::uint8_t Ieee1284PortDriver::doRead(std::uint16_t address) {
    const Target t = locate(address);
    if (t.port < 0 || !claim(t.port))
        return 0xFF;
    int v = 0xFF;
    switch (t.reg) {
    case Register::Data:
        v = library_->readData(t.port);
        break;
    case Register::Status:
        v = library_->readStatus(t.port);
        if (v >= 0)
            v ^= S1284_INVERTED;
        break;
    case Register::Control:
        v = state_[static_cast<size_t>(t.port)].control;
        break;
    case Register::None:
        break;
    }
    return v < 0 ? 0xFF : static_cast<std::uint8_t>(v);
}

QString Ieee1284PortDriver::statusText() const {
    return QStringLiteral("Real instruments on the parallel port");
}

QString Ieee1284PortDriver::detailText() const {
    if (!isOpen()) {
        if (findError_ != 0)
            return QStringLiteral("Parallel ports: none found (%1).")
                .arg(ieee1284ErrorText(findError_));
        return QStringLiteral("Parallel ports: driver closed.");
    }
    if (ports_.empty())
        return QStringLiteral("Parallel ports: none found.");
    QStringList parts;
    for (size_t i = 0; i < ports_.size(); ++i) {
        const auto& p = ports_[i];
        QString part = p.name + QStringLiteral(" at ") + hex(p.baseAddress);
        const PortState& s = state_[i];
        if (s.claimed)
            part += QStringLiteral(" (in use)");
        else if (s.tried)
            part += QStringLiteral(" (cannot be used: ") + ieee1284ErrorText(s.error) + u')';
        parts << part;
    }
    return QStringLiteral("Parallel ports: ") + parts.join(QStringLiteral("; ")) + u'.';
}
