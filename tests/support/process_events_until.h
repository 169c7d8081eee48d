#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

// Handles this thread's events until `done()` holds, for work that goes on in
// a thread of its own (a run's acquisition) and reports through events.
// Returns false when `limitMs` of real time passed first.
template <class Done> bool processEventsUntil(Done&& done, int limitMs = 30000) {
    QDeadlineTimer deadline(limitMs);
    QTimer wake; // the wait below returns at least this often
    wake.start(5);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}
