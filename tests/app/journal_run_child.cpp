// A program for the crash-protection tests: the main window on the simulated
// bench with a virtual clock, started from the program folder given as its
// argument, starts a run at once and measures until it is killed. Its
// journal goes to the state folder of its environment (XDG_STATE_HOME).
#include "app/app_windows.h"
#include "app/main_window.h"
#include "instrument/clock.h"
#include "support/recording_prompts.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: journal_run_child PROGRAM_FOLDER\n");
        return 2;
    }
    VirtualClock clock;
    AppWindows windows(QString::fromLocal8Bit(argv[1]), clock);
    MainWindow& w = *windows.mainWindow;
    w.setPrompts(std::make_unique<RecordingPrompts>());
    w.startRun();
    if (!w.runInProgress()) {
        std::fprintf(stderr, "the run did not start\n");
        return 1;
    }
    return QApplication::exec();
}
