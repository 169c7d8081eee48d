#include "core/paced_update.h"
#include "support/process_events_until.h"

#include <gtest/gtest.h>

// A burst of requests shows once at once and once more at the end of the
// interval, with the state of the last request; a reset shows the next at once.
TEST(PacedUpdate, ABurstShowsTheFirstAndTheLastState) {
    int state = 0;
    std::vector<int> shown;
    PacedUpdate paced(200, [&] { shown.push_back(state); });
    for (state = 1; state <= 1000; ++state)
        paced.request();
    state = 1000;
    ASSERT_EQ(shown, std::vector<int>{1});
    ASSERT_TRUE(processEventsUntil([&] { return shown.size() == 2; }, 5000));
    EXPECT_EQ(shown.back(), 1000);
    processEventsUntil([] { return false; }, 300);
    EXPECT_EQ(shown.size(), 2u); // nothing further without a request

    paced.request(); // after the interval: at once
    EXPECT_EQ(shown.size(), 3u);
    paced.request(); // gathered ...
    paced.reset();   // ... and dropped
    processEventsUntil([] { return false; }, 300);
    EXPECT_EQ(shown.size(), 3u);
    paced.request();
    EXPECT_EQ(shown.size(), 4u);
}
