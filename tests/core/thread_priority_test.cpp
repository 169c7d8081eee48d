#include "core/thread_priority.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

pid_t threadId() {
    return static_cast<pid_t>(syscall(SYS_gettid));
}

struct Scheduling {
    int policy = -1;
    int nice = 0;
    bool operator==(const Scheduling&) const = default;
};

Scheduling schedulingOf(pid_t tid) {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    return {sched_getscheduler(tid), errno == 0 ? nice : 99};
}

// Runs `body` in a child process and returns its exit status: the rights a
// child drops stay dropped there, whatever this process may do.
int inChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

constexpr int kCannotDrop = 77;

// Without any right to it (no RLIMIT_RTPRIO, no RLIMIT_NICE, not privileged)
// and no RealtimeKit on the bus, the request says so and changes nothing.
int requestWithoutRights() {
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_RTPRIO, &none) != 0 || setrlimit(RLIMIT_NICE, &none) != 0)
        return kCannotDrop;
    if (geteuid() == 0) {
        const gid_t nogroup = 65534;
        if (setgroups(0, nullptr) != 0 || setresgid(nogroup, nogroup, nogroup) != 0 ||
            setresuid(65534, 65534, 65534) != 0)
            return kCannotDrop;
    }
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/morvane-test-bus", 1);
    const Scheduling before = schedulingOf(threadId());
    const ThreadPriority got = raiseCurrentThreadPriority();
    if (got.raised() || got.blockWithin.count() != 0)
        return 1;
    if (!(schedulingOf(threadId()) == before))
        return 2;
    return 0;
}

} // namespace

TEST(ThreadPriority, WithoutPermissionTheRequestFailsAndChangesNothing) {
    const int status = inChild(requestWithoutRights);
    if (status == kCannotDrop)
        GTEST_SKIP() << "this process cannot drop its rights";
    EXPECT_EQ(status, 0) << "1: reported raised, 2: the thread's scheduling changed";
}

// What the request reports is what the thread got, on the thread alone: a
// real-time thread is told to block within half its limit of real-time
// processor time; the other threads keep their scheduling.
TEST(ThreadPriority, TheGrantIsTheRequestingThreadsAlone) {
    const int status = inChild([] {
        // A limit of real-time processor time of 40 ms: block within 20 ms.
        const rlimit rtTime{40'000, 40'000};
        if (setrlimit(RLIMIT_RTTIME, &rtTime) != 0)
            return kCannotDrop;
        const Scheduling mainBefore = schedulingOf(threadId());
        ThreadPriority got;
        Scheduling worker;
        Scheduling workerBefore;
        std::thread t([&] {
            workerBefore = schedulingOf(threadId());
            got = raiseCurrentThreadPriority({false, -5});
            worker = schedulingOf(threadId());
            // Back to normal before this thread ends its turn: nothing else
            // of the test runs real-time.
            sched_param normal{};
            sched_setscheduler(0, SCHED_OTHER, &normal);
        });
        t.join();
        if (!(schedulingOf(threadId()) == mainBefore))
            return 1;
        switch (got.grant) {
        case ThreadPriorityGrant::Normal:
            return worker == workerBefore && got.blockWithin.count() == 0 ? 0 : 2;
        case ThreadPriorityGrant::RealTime:
            return (worker.policy & ~SCHED_RESET_ON_FORK) == SCHED_RR &&
                           got.level == sched_get_priority_min(SCHED_RR) &&
                           got.blockWithin == std::chrono::milliseconds(20)
                       ? 0
                       : 3;
        case ThreadPriorityGrant::RaisedNice:
            return worker.policy == SCHED_OTHER && worker.nice == got.level && got.level < 0 &&
                           got.blockWithin.count() == 0
                       ? 0
                       : 4;
        case ThreadPriorityGrant::RealTimeKit:
            return 5; // not asked for
        }
        return 6;
    });
    if (status == kCannotDrop)
        GTEST_SKIP() << "this process cannot lower its limits";
    EXPECT_EQ(status, 0) << "1: another thread changed, 2-5: the grant is not what the "
                            "thread got";
}
