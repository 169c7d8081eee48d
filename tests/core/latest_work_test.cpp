#include "core/latest_work.h"
#include "support/process_events_until.h"

#include <QObject>
#include <QThread>
#include <future>
#include <gtest/gtest.h>

namespace {

// What a piece of work saw: the thread it ran on and its number.
struct Done {
    QThread* thread = nullptr;
    int number = 0;
};

} // namespace

// While one piece runs, of the requests made meanwhile only the newest is
// done; the results come back in order on the context's thread, and busy()
// holds until the newest request is answered.
TEST(LatestWork, OnlyTheNewestWaitingRequestIsDoneOffThisThread) {
    QObject context;
    std::vector<Done> delivered;
    std::vector<QThread*> deliveredOn;
    LatestWork<Done> work(&context, [&](Done d) {
        delivered.push_back(d);
        deliveredOn.push_back(QThread::currentThread());
    });
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    std::vector<int> ran; // touched by the worker only until `released`
    work.request([&] {
        started.set_value();
        released.wait();
        ran.push_back(1);
        return Done{QThread::currentThread(), 1};
    });
    started.get_future().wait(); // the first piece runs and waits
    for (int n = 2; n <= 4; ++n)
        work.request([&, n] {
            ran.push_back(n);
            return Done{QThread::currentThread(), n};
        });
    EXPECT_TRUE(work.busy());
    release.set_value();
    ASSERT_TRUE(processEventsUntil([&] { return !work.busy(); }, 10000));

    EXPECT_EQ(ran, (std::vector<int>{1, 4}));
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].number, 1);
    EXPECT_EQ(delivered[1].number, 4);
    for (size_t i = 0; i < delivered.size(); ++i) {
        EXPECT_NE(delivered[i].thread, QThread::currentThread());
        EXPECT_EQ(deliveredOn[i], QThread::currentThread());
    }
}

// A piece that fails answers its request with nothing, and the work goes
// on; a result still on its way when the work is destroyed is not handed
// over.
TEST(LatestWork, AFailedPieceAnswersWithNothingAndAGoneWorkDeliversNothing) {
    QObject context;
    int delivered = 0;
    {
        LatestWork<int> work(&context, [&](int) { ++delivered; });
        work.request([]() -> int { throw std::runtime_error("no"); });
        ASSERT_TRUE(processEventsUntil([&] { return !work.busy(); }, 10000));
        EXPECT_EQ(delivered, 0);
        work.request([] { return 7; });
        ASSERT_TRUE(processEventsUntil([&] { return !work.busy(); }, 10000));
        EXPECT_EQ(delivered, 1);

        std::promise<void> done;
        work.request([&] {
            done.set_value();
            return 8;
        });
        done.get_future().wait();
    } // destroyed with the result of 8 possibly posted, not yet handled
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 1);
}
