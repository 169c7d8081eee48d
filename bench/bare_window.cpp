// A bare Qt window, the floor of the program's start: a QApplication and an
// empty main window, reporting when it is first on the screen the way the
// program does under MORVANE_REPORT_SHOWN, then ending.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWindow>
#include <cstdio>
#include <ctime>

namespace {

class ShownReport : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            timespec t{};
            clock_gettime(CLOCK_MONOTONIC, &t);
            std::printf("shown %lld\n",
                        static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            watched->removeEventFilter(this);
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(800, 600);
    window.winId();
    ShownReport report;
    window.windowHandle()->installEventFilter(&report);
    window.show();
    return QApplication::exec();
}
