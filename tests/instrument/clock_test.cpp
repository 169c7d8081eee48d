#include "instrument/clock.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

// An access is owed from the end of the one before while it begins at most
// the catch-up time after it; later, or the first time, from its own start.
TEST(AccessDue, PaysBackShortGapsAndStartsAfreshAfterAPause) {
    const nanoseconds latency = 1us;
    const nanoseconds due = 10ms; // the access before is over then
    struct Case {
        const char* what;
        nanoseconds now;
        nanoseconds expected;
    };
    const Case cases[] = {
        {"begun before the one before is over", due - 300ns, due + latency},
        {"begun as it is over", due, due + latency},
        {"code between two accesses", due + 700ns, due + latency},
        {"an interrupt's length late", due + 50us, due + latency},
        {"just within the catch-up time", due + kAccessCatchUp, due + latency},
        {"just beyond it", due + kAccessCatchUp + 1ns, due + kAccessCatchUp + 1ns + latency},
        {"after a pause of a second", due + 1s, due + 1s + latency},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accessDue(c.now, due, latency), c.expected) << c.what;
    // The first access of a clock: nothing owed before it.
    EXPECT_EQ(accessDue(5s, nanoseconds::zero(), latency), 5s + latency);
}

// On the real clock a run of accesses never takes less than its latencies.
TEST(AccessDue, AccessesTakeAtLeastTheirLatencies) {
    SteadyInstrumentClock clock;
    const auto start = clock.now();
    for (int i = 0; i < 200; ++i)
        clock.spend(1us);
    EXPECT_GE(clock.now() - start, 200us);
}
