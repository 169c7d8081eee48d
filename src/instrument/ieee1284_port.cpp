/*
 * Drives real parallel ports through libieee1284: a wrapper that keeps the errno of each failed
 * library call, helpers that convert the PC's control register and sort refusals into problems,
 * and a driver that maps I/O addresses onto the registers of a found port. Opening first reads the
 * kernel's port list; if any port is held by another device, that list stands in and every port is
 * marked tried, so nothing is claimed in this opening. Otherwise the library's search fills
 * ports_, and each port is claimed at its first access, once per opening. Failures while reading
 * or writing record a diagnosis and set the driver's failure, and report() gathers each port's
 * state and the one problem the status bar shows.
 */
#include "instrument/ieee1284_port.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <ieee1284.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The errno values of a device that failed or went away. The library's
// byte writes return nothing, so these are how a failed write shows; other
// values are left alone, as a successful call may leave them behind.
bool deviceFailureErrno(int e) {
    return e == EIO || e == ENODEV || e == ENXIO || e == EBADF;
}

// Owns the library's port list: found_ says whether that list must be freed, and error_ holds the
// errno that failedWith last recorded.
class RealIeee1284Library final : public Ieee1284Library {
public:
    ~RealIeee1284Library() override { freePorts(); }

    int findPorts(std::vector<Port>& ports) override {
        // Frees any earlier list so a repeated search does not leak it; the found ports are
        // appended, so the caller must clear `ports` first.
        freePorts();
        const int rc = ieee1284_find_ports(&list_, 0);
        if (rc != E1284_OK) {
            // found_ stays false here, so freePorts never hands the library a list it did not
            // fill.
            list_ = {};
            return rc;
        }
        found_ = true;
        for (int i = 0; i < list_.portc; ++i) {
            const parport* p = list_.portv[i];
            // A null name or filename becomes an empty string; an empty fileName is what the
            // driver reads as "the library found no way to reach this port".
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
        // errno is cleared so that failedWith records what this call set, not a stale value.
        errno = 0;
        int rc = ieee1284_open(p, 0, &caps);
        if (rc != E1284_OK)
            return failedWith(rc);
        errno = 0;
        rc = ieee1284_claim(p);
        if (rc != E1284_OK) {
            failedWith(rc); // before closing changes errno
            ieee1284_close(p);
        }
        return rc;
    }
    void closePort(int index) override {
        parport* p = list_.portv[index];
        ieee1284_release(p);
        ieee1284_close(p);
    }
    int writeData(int index, std::uint8_t value) override {
        // The library's byte write returns nothing, so errno is cleared first and afterWrite
        // judges only what this write left.
        errno = 0;
        ieee1284_write_data(list_.portv[index], value);
        return afterWrite();
    }
    // A negative result records its errno; zero or more is the byte read.
    int readData(int index) override { return result(ieee1284_read_data(list_.portv[index])); }
    int readStatus(int index) override { return result(ieee1284_read_status(list_.portv[index])); }
    int writeControl(int index, std::uint8_t lines) override {
        errno = 0;
        ieee1284_write_control(list_.portv[index], lines);
        return afterWrite();
    }
    int dataDirection(int index, bool reverse) override {
        return result(ieee1284_data_dir(list_.portv[index], reverse ? 1 : 0));
    }
    int systemError() const override { return error_; }

    NodeAccess probeDeviceNode(const QString& fileName) override {
        NodeAccess a;
        const QByteArray path = QFile::encodeName(fileName);
        struct stat st {};
        // A missing node gives ENOENT here, and the group stays empty.
        if (::stat(path.constData(), &st) != 0) {
            a.error = errno;
            return a;
        }
        // The group is looked up before opening, so it is known even when the open is refused with
        // EACCES.
        if (const group* g = ::getgrgid(st.st_gid))
            a.group = QString::fromLocal8Bit(g->gr_name);
        // Opened only to test access and closed at once; O_NOCTTY keeps the node from becoming a
        // controlling terminal.
        const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            a.error = errno;
        else
            ::close(fd);
        return a;
    }

    std::vector<KernelPort> kernelPorts() override {
        std::vector<KernelPort> ports;
        const QDir dir(QStringLiteral("/proc/sys/dev/parport"));
        for (const QString& name : dir.entryList({QStringLiteral("parport*")}, QDir::Dirs)) {
            KernelPort k;
            k.name = name;
            const QByteArray base = firstLine(dir.filePath(name + QStringLiteral("/base-addr")));
            // Only the first tab-separated field is the base: "888\t1912" gives 888, and text that
            // does not parse gives 0.
            k.baseAddress = base.split('\t').value(0).trimmed().toULong();
            const QByteArray active =
                firstLine(dir.filePath(name + QStringLiteral("/devices/active")));
            // A missing file or "none" both mean that the port is free.
            if (!active.isEmpty() && active != "none")
                k.holder = QString::fromLocal8Bit(active);
            ports.push_back(k);
        }
        return ports;
    }

private:
    static QByteArray firstLine(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readLine().trimmed();
    }
    int failedWith(int rc) {
        error_ = errno;
        return rc;
    }
    int result(int rc) { return rc < 0 ? failedWith(rc) : rc; }
    // Only the errno values that deviceFailureErrno accepts count as a failed write; they turn
    // into E1284_SYS.
    int afterWrite() {
        if (!deviceFailureErrno(errno))
            return E1284_OK;
        return failedWith(E1284_SYS);
    }

    parport_list list_{};
    bool found_ = false;
    int error_ = 0;
};

} // namespace

std::unique_ptr<Ieee1284Library> makeIeee1284Library() {
    return std::make_unique<RealIeee1284Library>();
}

ControlLines controlLinesFromRegister(std::uint8_t pcControl) {
    return {static_cast<std::uint8_t>((pcControl & 0x0F) ^ C1284_INVERTED),
            (pcControl & 0x20) != 0};
}

bool kernelReportsParallelPort(const QString& devDir, const QString& ioports) {
    // Device nodes are not plain files to QDir, so System is needed to list them.
    if (!QDir(devDir).entryList({QStringLiteral("parport*")}, QDir::System | QDir::Files).isEmpty())
        return true;
    QFile f(ioports);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Any occurrence of "parport" in the file counts.
    return f.readAll().contains("parport");
}

// ---- diagnosis ----

QString deviceFileOf(const Ieee1284Library::Port& port) {
    if (!port.name.startsWith(QLatin1String("parport")))
        return {}; // one of the legacy addresses: the kernel has no such port
    if (port.fileName.startsWith(QLatin1String("/dev/parport")))
        return port.fileName; // also the udev naming /dev/parports/N
    // The kernel's name becomes the node name, e.g. "parport0" gives "/dev/parport0".
    return QStringLiteral("/dev/") + port.name;
}

PortDiagnosis diagnoseRefusedPort(const QString& port, const QString& deviceFile, int libraryError,
                                  int systemError, const Ieee1284Library::NodeAccess& node) {
    PortDiagnosis d;
    d.problem = PortProblem::Other;
    d.port = port;
    d.deviceFile = deviceFile;
    d.group = node.group;
    d.libraryError = libraryError;
    d.systemError = systemError;
    // The library keeps no reason for a port it could not open at all; the
    // device node's own answer gives it.
    const int e = systemError != 0 ? systemError : node.error;
    // The errno that decided the problem is the one reported: a refusal with no errno and a node
    // error of EACCES gives PermissionDenied with systemError EACCES.
    if (systemError == 0)
        d.systemError = node.error;
    switch (e) {
    case EACCES:
    case EPERM:
        d.problem = PortProblem::PermissionDenied;
        break;
    case EBUSY:
        d.problem = PortProblem::InUse;
        break;
    case ENXIO:
        // From a claim: the kernel would not register us beside another
        // driver's exclusive use. From opening the node: no port behind it.
        d.problem = systemError == ENXIO ? PortProblem::HeldExclusively : PortProblem::Other;
        break;
    case ENOENT:
        // Without a device file, no node was asked, so ENOENT tells nothing.
        d.problem = deviceFile.isEmpty() ? PortProblem::Other : PortProblem::NoDeviceNode;
        break;
    case EIO:
    case ENODEV:
        d.problem = PortProblem::Failed;
        break;
    // Any other errno, 0 included, leaves the problem as Other.
    default:
        break;
    }
    return d;
}

PortDiagnosis diagnoseHeldPort(const QString& port, const QString& deviceFile,
                               const QString& holder) {
    return {PortProblem::InUse, port, deviceFile, {}, 0, 0, holder};
}

PortDiagnosis diagnoseFailedPort(const QString& port, const QString& deviceFile, int libraryError,
                                 int systemError) {
    return {PortProblem::Failed, port, deviceFile, {}, libraryError, systemError, {}};
}

// ---- the driver ----

Ieee1284PortDriver::Ieee1284PortDriver(std::unique_ptr<Ieee1284Library> library,
                                       InstrumentClock& clock)
    : IoPortDriver(clock), library_(std::move(library)) {}

Ieee1284PortDriver::~Ieee1284PortDriver() {
    close();
}

bool Ieee1284PortDriver::doOpen() {
    // A reopening starts from no ports, with every port untried and no search error.
    ports_.clear();
    state_.clear();
    findError_ = 0;
    // The library's search claims every port it finds, and a claim waits
    // for as long as another program holds the port: with a port held, the
    // kernel's list serves instead, and no port is tried in this opening.
    const std::vector<Ieee1284Library::KernelPort> kernel = library_->kernelPorts();
    const bool held = std::any_of(kernel.begin(), kernel.end(),
                                  [](const auto& k) { return !k.holder.isEmpty(); });
    if (held) {
        for (const auto& k : kernel) {
            ports_.push_back({k.name, k.baseAddress, QStringLiteral("/dev/") + k.name});
            PortState s;
            // Free ports are marked tried as well, so claim refuses every port until the next
            // opening; only held ports get a diagnosis.
            s.tried = true;
            if (!k.holder.isEmpty())
                s.diagnosis = placed(diagnoseHeldPort(k.name, ports_.back().fileName, k.holder),
                                     static_cast<int>(ports_.size() - 1));
            state_.push_back(s);
        }
        // The driver counts as open even though none of its ports can be used.
        return true;
    }
    // findError_ is kept for report() even when the opening fails.
    findError_ = library_->findPorts(ports_);
    if (findError_ != 0) {
        ports_.clear();
        return false;
    }
    state_.resize(ports_.size());
    // A port the kernel has but the library found no way to open: say why
    // now (the status bar shows it from the start), claiming nothing.
    for (size_t i = 0; i < ports_.size(); ++i) {
        const QString file = deviceFileOf(ports_[i]);
        // Skipped: ports the library can reach, and legacy addresses that have no device node.
        if (!ports_[i].fileName.isEmpty() || file.isEmpty())
            continue;
        const Ieee1284Library::NodeAccess node = library_->probeDeviceNode(file);
        // E1284_INIT stands as the library's error because no library call was made; tried stays
        // false, so claim still makes its one attempt later.
        if (node.error != 0)
            state_[i].diagnosis =
                placed(diagnoseRefusedPort(ports_[i].name, file, E1284_INIT, 0, node),
                       static_cast<int>(i));
    }
    return true;
}

void Ieee1284PortDriver::doClose() {
    for (size_t i = 0; i < state_.size(); ++i) {
        if (state_[i].claimed) {
            // The data lines go back to output before closing, except after a failure, when no
            // more calls are made on the port.
            if (state_[i].reverse && !failed())
                library_->dataDirection(static_cast<int>(i), false);
            library_->closePort(static_cast<int>(i));
        }
    }
    state_.clear();
    ports_.clear();
    // The list is freed only after every claimed port is closed, since the port indexes refer into
    // it.
    library_->freePorts();
}

bool Ieee1284PortDriver::hasPortAt(std::uint16_t base) const {
    for (const auto& p : ports_) {
        if (p.baseAddress == base)
            return true;
    }
    return false;
}

PortDiagnosis Ieee1284PortDriver::diagnosis(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= state_.size())
        return {};
    return state_[static_cast<size_t>(index)].diagnosis;
}

PortDiagnosis Ieee1284PortDriver::placed(PortDiagnosis d, int port) const {
    const auto& p = ports_[static_cast<size_t>(port)];
    d.port = p.name;
    d.baseAddress = p.baseAddress;
    return d;
}

Ieee1284PortDriver::Target Ieee1284PortDriver::locate(std::uint16_t address) const {
    for (size_t i = 0; i < ports_.size(); ++i) {
        const unsigned long base = ports_[i].baseAddress;
        if (base == 0)
            continue; // a port without an I/O address cannot be named by one
        const int port = static_cast<int>(i);
        // With a base of 0x378: 0x378 is data, 0x379 status and 0x37A control; the first port
        // whose range matches is used.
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
        const Ieee1284Library::Port& p = ports_[static_cast<size_t>(port)];
        // The holder is read again at each claim, since it may have changed since the driver
        // opened.
        if (const QString holder = holderOf(p.name); !holder.isEmpty()) {
            s.diagnosis = placed(diagnoseHeldPort(p.name, deviceFileOf(p), holder), port);
            return false; // claiming it would wait until it is free
        }
        const int rc = library_->openPort(port);
        s.claimed = rc == 0;
        if (!s.claimed) {
            const QString file = deviceFileOf(ports_[static_cast<size_t>(port)]);
            const int error = library_->systemError();
            // Without a reason from the system, ask the device node.
            const Ieee1284Library::NodeAccess node = error == 0 && !file.isEmpty()
                                                         ? library_->probeDeviceNode(file)
                                                         : Ieee1284Library::NodeAccess{};
            s.diagnosis = placed(diagnoseRefusedPort(p.name, file, rc, error, node), port);
        }
    }
    return s.claimed;
}

void Ieee1284PortDriver::portFailed(int port, int libraryError) {
    PortState& s = state_[static_cast<size_t>(port)];
    const Ieee1284Library::Port& p = ports_[static_cast<size_t>(port)];
    s.diagnosis = placed(
        diagnoseFailedPort(p.name, deviceFileOf(p), libraryError, library_->systemError()), port);
    setFailure(s.diagnosis);
}

void Ieee1284PortDriver::doWrite(std::uint16_t address, std::uint8_t value) {
    const Target t = locate(address);
    // Addresses of no found port, and refused ports, drop the write without a trace.
    if (t.port < 0 || !claim(t.port))
        return;
    PortState& s = state_[static_cast<size_t>(t.port)];
    int rc = 0;
    // A write to the status register does nothing.
    if (t.reg == Register::Data) {
        rc = library_->writeData(t.port, value);
    } else if (t.reg == Register::Control) {
        const ControlLines c = controlLinesFromRegister(value);
        // Turn the data lines to input before the strobe lets a device drive
        // them, and back to output only after the strobe has ended.
        if (c.reverse && !s.reverse) {
            rc = library_->dataDirection(t.port, true);
            // s.reverse follows the real direction: if switching fails, the control write is
            // skipped and rc reports the failure.
            s.reverse = rc == 0;
        }
        if (rc == 0)
            rc = library_->writeControl(t.port, c.lines);
        if (rc == 0 && !c.reverse && s.reverse) {
            rc = library_->dataDirection(t.port, false);
            // If switching back fails, s.reverse stays true.
            s.reverse = rc != 0;
        }
        // The value is kept even when a call failed, because reading the control register gives
        // this stored value, not the hardware's.
        s.control = value;
    }
    if (rc < 0)
        portFailed(t.port, rc);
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
        // The XOR turns the library's status polarity into the PC register's; it is applied only
        // to a byte, so an error stays negative.
        if (v >= 0)
            v ^= S1284_INVERTED;
        break;
    case Register::Control:
        // Served from the stored value, which starts at 0x0C before any write.
        v = state_[static_cast<size_t>(t.port)].control;
        break;
    case Register::None:
        break;
    }
    if (v < 0) {
        // A failed read records the diagnosis, sets the driver's failure and still gives 0xFF.
        portFailed(t.port, v);
        return 0xFF;
    }
    return static_cast<std::uint8_t>(v);
}

QString Ieee1284PortDriver::holderOf(const QString& name) const {
    // The kernel's list is read anew on every call.
    for (const auto& k : library_->kernelPorts())
        if (k.name == name)
            return k.holder;
    return {};
}

PortDiagnosis Ieee1284PortDriver::shownProblem() const {
    const PortDiagnosis* first = nullptr;
    for (const PortState& s : state_) {
        // One claimed port that works hides every problem elsewhere.
        if (s.claimed && s.diagnosis.problem == PortProblem::None)
            return {}; // a port in use and working: nothing to report
        if (!first && s.diagnosis.problem != PortProblem::None)
            first = &s.diagnosis;
    }
    return first ? *first : PortDiagnosis{};
}

PortReport Ieee1284PortDriver::report() const {
    PortReport r;
    r.open = isOpen();
    r.findError = findError_;
    // A closed driver reports only that it is closed and the search error.
    if (!r.open)
        return r;
    for (size_t i = 0; i < ports_.size(); ++i)
        r.ports.push_back(
            {ports_[i].name, ports_[i].baseAddress, state_[i].claimed, state_[i].diagnosis});
    r.shownProblem = shownProblem();
    return r;
}
