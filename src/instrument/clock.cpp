#include "instrument/clock.h"

#include <thread>

InstrumentClock::Duration SteadyInstrumentClock::now() const {
    return std::chrono::duration_cast<Duration>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void SteadyInstrumentClock::spend(Duration d) {
    // Latencies are microseconds: sleeping would take far longer than asked.
    const Duration end = now() + d;
    while (now() < end) {
    }
}

void SteadyInstrumentClock::waitUntil(Duration t) {
    const Duration left = t - now();
    if (left > Duration::zero())
        std::this_thread::sleep_for(left);
    while (now() < t) {
    }
}

InstrumentClock& steadyInstrumentClock() {
    static SteadyInstrumentClock clock;
    return clock;
}
