#pragma once

#include "instrument/clock.h"
#include "instrument/port_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

// A port driver that records every access and answers reads from a script:
// a read of the data register gives the next byte queued for the device
// address of the last address phase (0xFF when none is queued, or the
// address's fixed answer). Each access advances the virtual clock by 1 us.
class RecordingPort final : public IoPortDriver {
public:
    struct Access {
        bool write;
        std::uint16_t port;
        std::uint8_t value;
        bool operator==(const Access&) const = default;
    };

    RecordingPort(std::uint16_t dataPort = 0x378) : IoPortDriver(clock_), data_(dataPort) {
        open();
    }
    ~RecordingPort() override { close(); }

    void queue(std::uint8_t device, std::vector<std::uint8_t> bytes) {
        for (auto b : bytes)
            queued_[device].push_back(b);
    }
    void answer(std::uint8_t device, std::uint8_t byte) { fixed_[device] = byte; }

    std::vector<Access> accesses;
    VirtualClock clock_;

    bool isSimulated() const override { return true; }
    PortReport report() const override { return {}; }

protected:
    bool doOpen() override { return true; }
    void doClose() override {}
    void doWrite(std::uint16_t port, std::uint8_t value) override {
        clock_.spend(std::chrono::microseconds(1));
        accesses.push_back({true, port, value});
        if (port == data_)
            lastData_ = value;
        else if (port == data_ + 2 && value == 0x04)
            device_ = lastData_;
    }
    std::uint8_t doRead(std::uint16_t port) override {
        clock_.spend(std::chrono::microseconds(1));
        std::uint8_t v = 0xFF;
        if (port == data_) {
            auto& q = queued_[device_];
            if (!q.empty()) {
                v = q.front();
                q.pop_front();
            } else if (auto f = fixed_.find(device_); f != fixed_.end()) {
                v = f->second;
            }
        }
        accesses.push_back({false, port, v});
        return v;
    }

private:
    std::uint16_t data_;
    std::uint8_t lastData_ = 0;
    std::uint8_t device_ = 0;
    std::map<std::uint8_t, std::deque<std::uint8_t>> queued_;
    std::map<std::uint8_t, std::uint8_t> fixed_;
};

// One bus cycle as the device sees it.
struct BusOp {
    char kind; // 'W' write cycle, 'R' read cycle
    std::uint8_t address;
    std::uint8_t value;
    bool operator==(const BusOp&) const = default;
};

inline void PrintTo(const BusOp& op, std::ostream* os) {
    *os << op.kind << "(0x" << std::hex << int(op.address) << ", 0x" << int(op.value) << ")";
}

// Splits recorded accesses into bus cycles; any access that is not part of
// an exact write or read cycle fails the test.
inline std::vector<BusOp> busOps(const std::vector<RecordingPort::Access>& a,
                                 std::uint16_t data = 0x378) {
    using A = RecordingPort::Access;
    const std::uint16_t ctl = data + 2;
    std::vector<BusOp> ops;
    size_t i = 0;
    while (i < a.size()) {
        if (i + 6 > a.size() || !a[i].write || a[i].port != data ||
            a[i + 1] != A{true, ctl, 0x04} || a[i + 2] != A{true, ctl, 0x0C}) {
            ADD_FAILURE() << "no address phase at access " << i;
            return ops;
        }
        const std::uint8_t address = a[i].value;
        if (a[i + 3].write && a[i + 3].port == data && a[i + 4] == A{true, ctl, 0x08} &&
            a[i + 5] == A{true, ctl, 0x0C}) {
            ops.push_back({'W', address, a[i + 3].value});
            i += 6;
        } else if (i + 7 <= a.size() && a[i + 3] == A{true, ctl, 0x2E} &&
                   a[i + 4] == A{true, ctl, 0x2A} && !a[i + 5].write && a[i + 5].port == data &&
                   a[i + 6] == A{true, ctl, 0x0C}) {
            ops.push_back({'R', address, a[i + 5].value});
            i += 7;
        } else {
            ADD_FAILURE() << "broken cycle at access " << i;
            return ops;
        }
    }
    return ops;
}
