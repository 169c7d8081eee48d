/*
 * Emulates a ppdev device in front of a simulated bench. configFromEnvironment turns environment
 * variables into a Config, and the constructor builds the bench on a DeviceClock with read mode
 * on. request handles a call in three stages: claim and mode requests that need no claim, then a
 * check that the caller holds the claim, then register requests passed to the bench through
 * registerRequest. Claims and counters are kept under the mutex. closed drops whatever a handle
 * held. The configured fault changes the answers at each stage.
 */
#include "virtual_parport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <thread>

namespace {

// The low four control bits are the lines PPWCONTROL and PPFCONTROL may change. 0x20 turns the
// data lines round and is set only through PPDATADIR.
constexpr std::uint8_t kControlLines = 0x0F; // nStrobe, nAutoFd, nInit, nSelectIn
constexpr std::uint8_t kDirectionBit = 0x20;

// Gives the non-negative decimal after prefix, or -1. For example, "eio:25" gives 25. The prefix
// missing, "eio:" with no digits, "eio:3x" with trailing text, or "eio:-1" all give -1.
long numberAfter(const char* text, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    if (std::strncmp(text, prefix, n) != 0)
        return -1;
    char* end = nullptr;
    const long v = std::strtol(text + n, &end, 10);
    return (end != text + n && *end == 0 && v >= 0) ? v : -1;
}

} // namespace

VirtualParport::Config VirtualParport::configFromEnvironment() {
    Config c;
    if (const char* base = std::getenv("VIRTUAL_PPDEV_BASE"))
        c.base = static_cast<std::uint16_t>(std::strtoul(base, nullptr, 0));
    c.bench.baseAddress = c.base;
    const char* fault = std::getenv("VIRTUAL_PPDEV_FAULT");
    if (!fault || !*fault)
        return c;
    // Fault text that matches none of these leaves Fault::None.
    if (std::strcmp(fault, "open-denied") == 0) {
        c.fault = Fault::OpenDenied;
    } else if (std::strcmp(fault, "held") == 0) {
        c.fault = Fault::Held;
    } else if (std::strcmp(fault, "claim-busy") == 0) {
        c.fault = Fault::ClaimBusy;
    } else if (std::strcmp(fault, "claim-exclusive") == 0) {
        c.fault = Fault::ClaimExclusive;
    } else if (const long n = numberAfter(fault, "eio:"); n >= 0) {
        c.fault = Fault::DeviceGone;
        c.failAfter = n;
        c.failErrno = EIO;
    } else if (const long m = numberAfter(fault, "enodev:"); m >= 0) {
        c.fault = Fault::DeviceGone;
        c.failAfter = m;
        c.failErrno = ENODEV;
    }
    return c;
}

VirtualParport::VirtualParport(const Config& config)
    : config_(config), mode_(IEEE1284_MODE_COMPAT) {
    // The bench's base is set again here, so that a Config built without configFromEnvironment
    // also puts the bench at the port's base.
    config_.bench.baseAddress = config_.base;
    bench_ = std::make_unique<SimulatedBench>(config_.bench, clock_);
    bench_->open();
    // A ppdev port that can turn its data lines around, as the instrument bus needs.
    bench_->setReadMode(true);
}

int VirtualParport::openError() const {
    return config_.fault == Fault::OpenDenied ? EACCES : 0;
}

long VirtualParport::registerRequests() const {
    std::lock_guard lock(mutex_);
    return registerRequests_;
}

void VirtualParport::setRequestCost(long ns) {
    std::lock_guard lock(mutex_);
    requestCost_ = ns;
}

long VirtualParport::refusedRequests() const {
    std::lock_guard lock(mutex_);
    return refusedRequests_;
}

std::string VirtualParport::baseAddrText() const {
    return std::to_string(config_.base) + "\t0\n";
}

std::string VirtualParport::ioportsLine() const {
    char line[64];
    std::snprintf(line, sizeof line, "  %04x-%04x : parport0\n", config_.base, config_.base + 2);
    return line;
}

std::string VirtualParport::activeDeviceText() const {
    return config_.fault == Fault::Held ? "ppdev0\n" : "none\n";
}

void VirtualParport::closed(int handle) {
    // Closing a handle ends its claim and its exclusive flag, so another handle can then claim the
    // port.
    std::lock_guard lock(mutex_);
    if (claimedBy_ == handle)
        claimedBy_ = -1;
    if (exclusiveBy_ == handle)
        exclusiveBy_ = -1;
}

int VirtualParport::request(int handle, unsigned long request, void* arg) {
    // The sleep comes before the lock is taken, so other handles' requests go on while this claim
    // hangs.
    if (request == PPCLAIM && config_.fault == Fault::Held) {
        // The kernel's claim sleeps until the other program lets go, which
        // here is never; a program that claims a held port hangs, for a while.
        std::this_thread::sleep_for(std::chrono::seconds(10));
        return EINTR;
    }
    std::lock_guard lock(mutex_);
    // registerRequests_ counts only successful register requests. With "eio:3", the first three
    // succeed; from then on claims and register requests give EIO. Requests that need no claim
    // keep working.
    const bool gone = config_.fault == Fault::DeviceGone && registerRequests_ >= config_.failAfter;
    // Requests that need no claim.
    switch (request) {
    case PPCLAIM:
        if (gone)
            return config_.failErrno;
        if (config_.fault == Fault::ClaimBusy)
            return EBUSY;
        if (config_.fault == Fault::ClaimExclusive)
            return ENXIO;
        // A claim by another handle gives EBUSY at once. The same handle claiming again succeeds.
        if (claimedBy_ >= 0 && claimedBy_ != handle)
            return EBUSY; // the kernel would wait; a test must not
        claimedBy_ = handle;
        return 0;
    case PPEXCL:
        // PPEXCL is accepted before the claim, or again by a handle that is already exclusive.
        if (claimedBy_ == handle && exclusiveBy_ != handle)
            return EINVAL; // too late: already registered without it
        exclusiveBy_ = handle;
        return 0;
    case PPSETMODE:
        mode_ = *static_cast<int*>(arg);
        return 0;
    case PPGETMODE:
        *static_cast<int*>(arg) = mode_;
        return 0;
    case PPGETMODES:
        *static_cast<unsigned int*>(arg) = PARPORT_MODE_PCSPP | PARPORT_MODE_TRISTATE;
        return 0;
    case PPGETPHASE:
        *static_cast<int*>(arg) = 0;
        return 0;
    case PPSETPHASE:
    case PPSETFLAGS:
        return 0;
    case PPGETFLAGS:
        *static_cast<int*>(arg) = 0;
        return 0;
    default:
        break;
    }
    // Every request below needs this handle's claim. A refusal is counted.
    if (claimedBy_ != handle) {
        ++refusedRequests_;
        return EINVAL; // "claim the port first"
    }
    switch (request) {
    case PPRELEASE:
        claimedBy_ = -1;
        return 0;
    case PPYIELD:
        return 0;
    case PPNEGOT:
        // Only compatibility mode can be negotiated.
        return *static_cast<int*>(arg) == IEEE1284_MODE_COMPAT ? 0 : EIO;
    case PPGETTIME:
        *static_cast<timeval*>(arg) = {};
        return 0;
    case PPSETTIME:
        return 0;
    default:
        break;
    }
    if (gone) {
        ++refusedRequests_;
        return config_.failErrno;
    }
    // With a fixed cost set, the bench's own charges are suppressed and the fixed cost is spent
    // below instead. A direction switch is always free on the bench's side. Unknown requests get
    // ENOTTY from registerRequest and count as refused, not served.
    clock_.free_ = requestCost_ >= 0 || request == PPDATADIR;
    const int rc = registerRequest(request, arg);
    clock_.free_ = false;
    if (rc != 0) {
        ++refusedRequests_;
        return rc;
    }
    ++registerRequests_;
    // For example, setRequestCost(1000) makes every served register request, PPDATADIR included,
    // spend exactly 1 us.
    if (requestCost_ >= 0)
        clock_.spend(std::chrono::nanoseconds(requestCost_));
    return 0;
}

int VirtualParport::registerRequest(unsigned long request, void* arg) {
    const std::uint16_t base = config_.base;
    switch (request) {
    case PPWDATA:
        bench_->writePort(base, *static_cast<unsigned char*>(arg));
        return 0;
    case PPRDATA:
        *static_cast<unsigned char*>(arg) = bench_->readPort(base);
        return 0;
    case PPRSTATUS:
        *static_cast<unsigned char*>(arg) = bench_->readPort(static_cast<std::uint16_t>(base + 1));
        return 0;
    case PPRCONTROL:
        *static_cast<unsigned char*>(arg) = control_ & kControlLines;
        return 0;
    case PPWCONTROL:
        // The direction bit is kept from control_ and the lines come from the argument. For
        // example, control_ 0x2C and an argument of 0x04 give 0x24.
        writeControl(static_cast<std::uint8_t>(
            (control_ & ~kControlLines) | (*static_cast<unsigned char*>(arg) & kControlLines)));
        return 0;
    case PPFCONTROL: {
        const auto* frob = static_cast<ppdev_frob_struct*>(arg);
        // Bits in the mask are set to val and the others kept. For example, control_ 0x0C, mask
        // 0x03 and val 0x02 give 0x0E.
        const std::uint8_t mask = frob->mask & kControlLines;
        writeControl(static_cast<std::uint8_t>((control_ & ~mask) ^ (frob->val & mask)));
        return 0;
    }
    case PPDATADIR: {
        // Any nonzero argument means reverse, so the device drives the data lines.
        const bool reverse = *static_cast<int*>(arg) != 0;
        writeControl(static_cast<std::uint8_t>(reverse ? control_ | kDirectionBit
                                                       : control_ & ~kDirectionBit));
        return 0;
    }
    default:
        return ENOTTY;
    }
}

void VirtualParport::writeControl(std::uint8_t value) {
    // Every change goes to the bench at base+2, so the bench sees the direction bit together with
    // the lines, as on a PC port.
    control_ = value;
    bench_->writePort(static_cast<std::uint16_t>(config_.base + 2), value);
}
