#pragma once

#include <QtGlobal>

#include <thread>

// Checks of the contracts the measurement's threads and bookkeeping rely on:
// which thread may call what, and the preconditions no caller should break.
// A broken contract is a fault of the program, not of the operator's input,
// so a checked build stops at once with the condition, file and line.
//
// The checks are on where MORVANE_CHECKS is defined: Debug builds, the
// sanitizer builds, and any build configured with -DMORVANE_CHECKS=ON. In a
// release build they compile to nothing (the condition is still compiled,
// never run), and the code around them keeps its own handling of the case.
#ifdef MORVANE_CHECKS
#define MORVANE_ASSERT(condition)                                                                  \
    ((condition) ? static_cast<void>(0)                                                            \
                 : qFatal("Broken contract: %s (%s:%d)", #condition, __FILE__, __LINE__))
#else
#define MORVANE_ASSERT(condition)                                                                  \
    do {                                                                                           \
        if (false)                                                                                 \
            static_cast<void>(condition);                                                          \
    } while (false)
#endif

// The thread an object was made on, for objects that are not QObjects and
// may be used from that thread only.
class OwnerThread {
public:
    bool isCurrent() const { return id_ == std::this_thread::get_id(); }

private:
    std::thread::id id_ = std::this_thread::get_id();
};
