// A program for the translation tests: starts the windows as the program
// does under the locale of its environment and prints the main window's menu
// titles, one a line.
#include "app/app_windows.h"
#include "app/main_window.h"
#include "app/translations.h"
#include "instrument/clock.h"

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QMenuBar>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: translation_child PROGRAM_FOLDER\n");
        return 2;
    }
    installTranslations(app, QLocale::system());
    VirtualClock clock;
    AppWindows windows(QString::fromLocal8Bit(argv[1]), clock);
    for (const QAction* menu : windows.mainWindow->menuBar()->actions())
        std::printf("%s\n", menu->text().toUtf8().constData());
    return 0;
}
