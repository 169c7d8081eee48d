#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <exception>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

// Runs `work` on a thread of its own while this thread goes on handling its
// events, so that windows keep painting and timers keep firing however long
// the work takes (a large file on a slow disk or a network folder, a long
// print job); returns the work's result once it is done, or throws what it
// threw. `flags` says which events are handled meanwhile: by default
// keyboard and mouse input waits until the work is done, so the operator
// cannot start a second command in the middle of the first; pass AllEvents
// when a modal progress box guards the windows instead.
//
// `work` must touch no widget and nothing this thread may change while it
// runs: give it copies, or data that nothing changes meanwhile.
template <class Work>
auto runInBackground(Work&& work,
                     QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents)
    -> std::invoke_result_t<Work&> {
    using Result = std::invoke_result_t<Work&>;
    QCoreApplication* app = QCoreApplication::instance();
    // Without an event loop of this thread to keep going, the work simply
    // runs here.
    if (!app || QThread::currentThread() != app->thread())
        return work();

    QEventLoop loop;
    std::exception_ptr failure;
    std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result{};
    std::thread worker([&] {
        try {
            if constexpr (std::is_void_v<Result>)
                work();
            else
                result.emplace(work());
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued behind every event the work posted, so those are all
        // handled before the loop ends.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(flags);
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<Result>)
        return std::move(*result);
}
