#pragma once

#include "instrument/clock.h"
#include "instrument/simulated_bench.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// One parallel port as the kernel's ppdev driver shows it to a program, with
// the registers of the simulated bench behind it. The requests behave as the
// kernel's do where a program can tell: register requests need a claim
// (EINVAL without one), the control request takes the four line bits of
// the PC control register and leaves the direction bit to PPDATADIR, and
// closing the device releases a claim still held.
//
// Faults make the device fail the way a real one does: an open refused for
// lack of permission, a port another program holds (the kernel's claim then
// waits until it is free), a claim refused, and a device that stops
// answering in the middle of a run.
class VirtualParport {
public:
    enum class Fault {
        None,
        OpenDenied,     // open gives EACCES: the user may not use the device
        Held,           // another program holds the port: PPCLAIM waits, as the kernel's does
        ClaimBusy,      // PPCLAIM gives EBUSY: another program holds the port
        ClaimExclusive, // PPCLAIM gives ENXIO: another driver holds it exclusively
        DeviceGone,     // after `failAfter` register requests every request fails
    };
    struct Config {
        std::uint16_t base = 0x378;
        Fault fault = Fault::None;
        long failAfter = 0;
        int failErrno = 0; // EIO or ENODEV for DeviceGone
        SimulatedBenchConfig bench;
    };

    // Reads VIRTUAL_PPDEV_BASE (hex or decimal) and VIRTUAL_PPDEV_FAULT:
    // "open-denied", "held", "claim-busy", "claim-exclusive",
    // "eio:N" or "enodev:N" (N register requests succeed first).
    static Config configFromEnvironment();

    explicit VirtualParport(const Config& config);

    const Config& config() const { return config_; }

    // 0, or the errno an open of the device node gives.
    int openError() const;
    // A request on the open device `handle` (any number that tells opens
    // apart); 0 or an errno. `arg` is the request's argument as the caller
    // passed it.
    int request(int handle, unsigned long request, void* arg);
    // The open `handle` is closed: its claim, if any, ends.
    void closed(int handle);

    // What a register request costs on the device's clock. By default each
    // costs what the bench charges for the access it makes (a direction
    // switch nothing, see DeviceClock); a cost of `ns` >= 0 charges every
    // request, direction switches included, exactly that, as a real port
    // whose requests take that long would. A negative cost restores the
    // default.
    void setRequestCost(long ns);

    // Register requests (reads and writes of data, status and control,
    // direction switches) served so far, and those answered with an error.
    long registerRequests() const;
    long refusedRequests() const;

    // What the pseudo files of the kernel hold for this port.
    std::string baseAddrText() const;     // /proc/sys/dev/parport/parport0/base-addr
    std::string ioportsLine() const;      // the parport0 line of /proc/ioports
    std::string activeDeviceText() const; // .../parport0/devices/active: who holds the port

private:
    // Instrument time for the bench: the accesses spend it. A direction
    // switch is no access of its own on a PC port (the direction bit goes
    // out with the control lines), so it is free here, and a run through
    // ppdev sees the same instrument time as one on the simulated backend.
    class DeviceClock final : public InstrumentClock {
    public:
        Duration now() const override { return virtual_.now(); }
        void spend(Duration d) override {
            if (!free_)
                virtual_.spend(d);
        }
        void waitUntil(Duration t) override { virtual_.waitUntil(t); }
        bool free_ = false;

    private:
        VirtualClock virtual_;
    };

    int registerRequest(unsigned long request, void* arg);
    void writeControl(std::uint8_t value);

    Config config_;
    mutable std::mutex mutex_;
    DeviceClock clock_;
    std::unique_ptr<SimulatedBench> bench_;
    int claimedBy_ = -1;
    int exclusiveBy_ = -1;
    int mode_ = 0;
    std::uint8_t control_ = 0x0C; // the PC control register, direction bit included
    long registerRequests_ = 0;
    long refusedRequests_ = 0;
    long requestCost_ = -1;
};
