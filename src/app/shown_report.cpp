#include "app/shown_report.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <ctime>

namespace {

class ShownReport : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            report();
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    static void report() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        std::printf("shown %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
        std::fflush(stdout);
        // The window may be exposed before the event loop runs: the end is
        // queued for it.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
};

} // namespace

void reportShownIfAsked(QWidget* window) {
    if (!qEnvironmentVariableIsSet("MORVANE_REPORT_SHOWN"))
        return;
    // The window is made now, before it is shown, so that its first
    // exposure is seen.
    window->winId();
    window->windowHandle()->installEventFilter(new ShownReport(window));
}
