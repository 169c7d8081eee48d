#include "app/Sdimain.h"
#include "app/app_windows.h"

#include <QApplication>
#include <QFont>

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
        TSDIAppForm* main = windows.SDIAppForm;
        if (main->startMaximized())
            main->showMaximized();
        else
            main->show();
        result = QApplication::exec();
    }
    return result;
}
