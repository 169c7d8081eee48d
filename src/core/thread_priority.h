#pragma once

#include <chrono>

// How far the system let a thread be raised above the other programs.
enum class ThreadPriorityGrant {
    Normal,      // not at all: it shares the processors with every other program
    RealTime,    // real-time round robin, set by the thread itself
    RealTimeKit, // real-time round robin, granted by the RealtimeKit service
    RaisedNice,  // a negative nice value
};

struct ThreadPriority {
    ThreadPriorityGrant grant = ThreadPriorityGrant::Normal;
    // The real-time priority, or the nice value.
    int level = 0;
    // A real-time thread must block at least this often: it may not keep a
    // processor from the window's thread, nor run into the process' limit of
    // real-time processor time (RLIMIT_RTTIME, which ends the program). Zero
    // for a thread that is not real-time.
    std::chrono::nanoseconds blockWithin{0};

    bool raised() const { return grant != ThreadPriorityGrant::Normal; }
};

struct ThreadPriorityRequest {
    // Whether the RealtimeKit service on the system bus is asked when the
    // thread may not make itself real-time.
    bool askRealtimeKit = true;
    // The nice value asked for when real-time is not allowed.
    int nice = -10;
};

// Raises the calling thread as far as the system allows, in this order:
// real-time round robin at the lowest real-time priority (when
// RLIMIT_RTPRIO or the process' rights allow it and more than one processor
// leaves room for the window's thread), real-time through RealtimeKit, a
// negative nice value for this thread alone. Whatever is refused leaves the
// thread as it was; nothing is thrown.
ThreadPriority raiseCurrentThreadPriority(const ThreadPriorityRequest& request = {});
