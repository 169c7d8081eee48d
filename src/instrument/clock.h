#pragma once

#include <atomic>
#include <chrono>

// The one clock of the instrument layer: the simulated timer counts with it,
// the simulated port spends its access latency on it, and every bounded wait
// of the meter driver and the device dialog measures with it. Tests pass a
// VirtualClock so that instrument time passes without real time passing.
class InstrumentClock {
public:
    using Duration = std::chrono::nanoseconds;

    virtual ~InstrumentClock() = default;

    // Monotonic time since an arbitrary origin.
    virtual Duration now() const = 0;
    // Lets `d` pass, as a port access of that latency would: a short busy
    // wait on the real clock, an advance on the virtual one.
    virtual void spend(Duration d) = 0;
    // Returns once now() >= t, without burning the processor on the real clock.
    virtual void waitUntil(Duration t) = 0;
};

// How late a port access may begin and still be owed from the end of the one
// before it. The simulated bench stands for an instrument that converts on its
// own clock: a host that looks away for a timer interrupt, a page fault or a
// short preemption (tens of microseconds) reads the conversions made meanwhile
// in the accesses that follow, and loses none. A longer gap is a real pause (a
// sleep, the processor given to another program), after which the owed time
// starts afresh: accesses never run faster than their latency for longer
// than this, so no pause is made up.
inline constexpr std::chrono::nanoseconds kAccessCatchUp = std::chrono::microseconds(100);

// When an access of `latency`, begun at `now`, is over: from the end of the
// access before it (`previousDue`) while that is at most `catchUp` ago (or
// still ahead), else from `now`.
constexpr std::chrono::nanoseconds accessDue(std::chrono::nanoseconds now,
                                             std::chrono::nanoseconds previousDue,
                                             std::chrono::nanoseconds latency,
                                             std::chrono::nanoseconds catchUp = kAccessCatchUp) {
    return (now - previousDue > catchUp ? now : previousDue) + latency;
}

// Real time from std::chrono::steady_clock.
class SteadyInstrumentClock final : public InstrumentClock {
public:
    Duration now() const override;
    void spend(Duration d) override;
    void waitUntil(Duration t) override;

private:
    Duration due_{0}; // when the last access's latency is over
};

// The process-wide real clock.
InstrumentClock& steadyInstrumentClock();

// Time that passes only when somebody spends it or waits for it. One
// thread at a time spends it (a run's worker); any thread may read it.
class VirtualClock final : public InstrumentClock {
public:
    Duration now() const override { return Duration(now_.load(std::memory_order_relaxed)); }
    void spend(Duration d) override {
        if (d > Duration::zero())
            now_.fetch_add(d.count(), std::memory_order_relaxed);
    }
    void waitUntil(Duration t) override {
        if (t > now())
            now_.store(t.count(), std::memory_order_relaxed);
    }

private:
    std::atomic<Duration::rep> now_{0};
};
