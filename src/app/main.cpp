#include "app/app_windows.h"
#include "app/journal_recovery.h"
#include "app/main_window.h"

#include <QApplication>
#include <QFont>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The program's title. No display name: the platform would append it to
    // every window's caption ("About — Morvane").
    QApplication::setApplicationName(QStringLiteral("Morvane"));
    // The windows are laid out for a compact dialog font.
    QFont font = QApplication::font();
    font.setPixelSize(11);
    QApplication::setFont(font);
    int result = 0;
    {
        // The settings file lives beside the executable, whatever the current directory.
        AppWindows windows(QCoreApplication::applicationDirPath());
        MainWindow* main = windows.mainWindow;
        if (main->startMaximized())
            main->showMaximized();
        else
            main->show();
        // Runs left unsaved by a program that ended unexpectedly are offered
        // back once the window is on the screen.
        QTimer::singleShot(0, main, [main] { main->crashProtection().offerRecovery(); });
        result = QApplication::exec();
    }
    return result;
}
