#include "core/thread_priority.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>
#include <algorithm>
#include <cerrno>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

using std::chrono::microseconds;
using std::chrono::nanoseconds;

// A real-time thread blocks at least this often even without a limit on its
// processor time, so that the other threads get a turn.
constexpr nanoseconds kLongestRealTimeStretch = std::chrono::milliseconds(50);
// What RealtimeKit allows unless it says otherwise.
constexpr microseconds kRealtimeKitDefaultRtTime{200'000};
// An answer from the system bus later than this is no answer: the run waits
// for it.
constexpr int kRealtimeKitTimeoutMs = 500;

pid_t currentThreadId() {
    return static_cast<pid_t>(syscall(SYS_gettid));
}

// Half the soft limit of real-time processor time, at most the longest stretch.
nanoseconds blockWithin() {
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kLongestRealTimeStretch;
    return std::min<nanoseconds>(kLongestRealTimeStretch, microseconds(limit.rlim_cur / 2));
}

bool makeRealTime(pid_t tid, int priority) {
    sched_param param{};
    param.sched_priority = priority;
    // Whatever this thread would start keeps normal scheduling.
    return sched_setscheduler(tid, SCHED_RR | SCHED_RESET_ON_FORK, &param) == 0;
}

bool isRealTime(pid_t tid) {
    const int policy = sched_getscheduler(tid);
    return policy >= 0 && (policy & ~SCHED_RESET_ON_FORK) == SCHED_RR;
}

QVariant realtimeKitProperty(QDBusConnection& bus, const QString& name) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.RealtimeKit1"),
        QStringLiteral("/org/freedesktop/RealtimeKit1"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.RealtimeKit1") << name;
    const QDBusMessage reply = bus.call(get, QDBus::Block, kRealtimeKitTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qvariant_cast<QDBusVariant>(reply.arguments().first()).variant();
}

// RealtimeKit grants real-time only to a process whose limit of real-time
// processor time is no more than it allows, so that a runaway thread ends.
bool askRealtimeKit(pid_t tid, int priority) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    bool ok = false;
    const qlonglong allowed =
        realtimeKitProperty(bus, QStringLiteral("RTTimeUSecMax")).toLongLong(&ok);
    const auto rtTime =
        static_cast<rlim_t>(ok && allowed > 0 ? allowed : kRealtimeKitDefaultRtTime.count());
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) != 0)
        return false;
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > rtTime) {
        const rlimit lowered{rtTime, rtTime};
        if (setrlimit(RLIMIT_RTTIME, &lowered) != 0)
            return false;
    }
    QDBusMessage make = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.RealtimeKit1"),
        QStringLiteral("/org/freedesktop/RealtimeKit1"),
        QStringLiteral("org.freedesktop.RealtimeKit1"), QStringLiteral("MakeThreadRealtime"));
    make << QVariant::fromValue(static_cast<qulonglong>(tid))
         << QVariant::fromValue(static_cast<quint32>(priority));
    const QDBusMessage reply = bus.call(make, QDBus::Block, kRealtimeKitTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && isRealTime(tid);
}

// The lowest nice value RLIMIT_NICE allows (privileged processes may go
// further: the request is tried first as asked).
int lowestAllowedNice() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -20;
    return 20 - static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 40));
}

bool setNice(pid_t tid, int nice) {
    // On Linux a thread id names that thread alone.
    return setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice) == 0;
}

} // namespace

ThreadPriority raiseCurrentThreadPriority(const ThreadPriorityRequest& request) {
    ThreadPriority granted;
    const pid_t tid = currentThreadId();
    // On a single processor a real-time thread that polls would leave the
    // window's thread only its pauses.
    const bool roomBeside = std::thread::hardware_concurrency() > 1;
    const int rtPriority = sched_get_priority_min(SCHED_RR);
    if (roomBeside && rtPriority > 0) {
        if (makeRealTime(tid, rtPriority)) {
            granted.grant = ThreadPriorityGrant::RealTime;
        } else if (request.askRealtimeKit && askRealtimeKit(tid, rtPriority)) {
            granted.grant = ThreadPriorityGrant::RealTimeKit;
        }
        if (granted.raised()) {
            granted.level = rtPriority;
            granted.blockWithin = blockWithin();
            return granted;
        }
    }
    if (request.nice >= 0)
        return granted;
    errno = 0;
    const int before = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    if (errno != 0)
        return granted;
    for (const int nice : {request.nice, std::max(request.nice, lowestAllowedNice())}) {
        if (nice < before && setNice(tid, nice)) {
            granted.grant = ThreadPriorityGrant::RaisedNice;
            granted.level = nice;
            return granted;
        }
    }
    return granted;
}
