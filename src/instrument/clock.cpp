#include "instrument/clock.h"

#include <thread>

InstrumentClock::Duration SteadyInstrumentClock::now() const {
    return std::chrono::duration_cast<Duration>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void SteadyInstrumentClock::spend(Duration d) {
    // Latencies are microseconds: sleeping would take far longer than asked.
    // Each access is owed from the end of the one before, so a wait that ends
    // a little late, the code between two accesses or the clock read itself
    // is paid back by the next accesses and a run of accesses takes its
    // modelled time in total; see kAccessCatchUp for where that ends.
    due_ = accessDue(now(), due_, d);
    while (now() < due_) {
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
