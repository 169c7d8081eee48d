#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// Shows what changes often at most once per interval: the first request
// shows at once, those within the interval after it are gathered into one
// showing at its end, so the last state is always shown.
class PacedUpdate : public QObject {
public:
    PacedUpdate(int intervalMs, std::function<void()> show, QObject* parent = nullptr)
        : QObject(parent), intervalMs_(intervalMs), show_(std::move(show)) {
        pending_.setSingleShot(true);
        connect(&pending_, &QTimer::timeout, this, &PacedUpdate::showNow);
    }

    void request() {
        const qint64 since = shownAt_.isValid() ? shownAt_.elapsed() : intervalMs_;
        if (since >= intervalMs_)
            showNow();
        else if (!pending_.isActive())
            pending_.start(static_cast<int>(intervalMs_ - since));
    }
    // Shows now whatever is gathered, and starts a new interval.
    void showNow() {
        pending_.stop();
        shownAt_.start();
        show_();
    }
    // Drops a gathered showing; the next request shows at once.
    void reset() {
        pending_.stop();
        shownAt_.invalidate();
    }

private:
    int intervalMs_;
    std::function<void()> show_;
    QTimer pending_;
    QElapsedTimer shownAt_;
};
