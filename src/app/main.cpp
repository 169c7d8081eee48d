#include "app/about_box.h"
#include "app/app_windows.h"
#include "app/batch_export.h"
#include "app/build_facts.h"
#include "app/command_line.h"
#include "app/journal_recovery.h"
#include "app/main_window.h"
#include "app/shown_report.h"
#include "app/termination_signals.h"
#include "app/translations.h"
#include "core/settings_location.h"
#include "widgets/combo_box_names.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <memory>

namespace {

QStringList rawArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    // --help, --version and mistakes are answered before the toolkit starts,
    // so that they work in a terminal without a display too. A mistake among
    // Qt's own options is judged below, once Qt has taken those.
    const QStringList raw = rawArguments(argc, argv);
    const CommandLine early = parseCommandLine(raw, programVersion());
    if (early.action == CommandLine::Action::ShowHelp ||
        early.action == CommandLine::Action::ShowVersion ||
        (early.action == CommandLine::Action::Refuse && !holdsToolkitOption(raw))) {
        reportCommandLine(early);
        return early.exitCode;
    }
    // An export opens no window and needs no display, whatever the session
    // offers: the toolkit's core alone, or for the pictures the off-screen
    // platform (fonts and painting without any window system).
    if (early.action == CommandLine::Action::Export) {
        std::unique_ptr<QCoreApplication> core;
        if (exportsPicture(early.exportFormat)) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            core = std::make_unique<QGuiApplication>(argc, argv);
        } else {
            core = std::make_unique<QCoreApplication>(argc, argv);
        }
        QCoreApplication::setApplicationName(QStringLiteral("Morvane"));
        QCoreApplication::setApplicationVersion(programVersion());
        const SettingsLocation settings =
            locateSettings(QCoreApplication::applicationDirPath(), configuredInstallLayout(),
                           early.settingsFile, userConfigDir());
        return runBatchExport(early, QStringLiteral("Morvane ") + programVersion(),
                              settings.filePath, stderr, stdout);
    }

    QApplication app(argc, argv);
    // The program's title. No display name: the platform would append it to
    // every window's caption ("About — Morvane").
    QApplication::setApplicationName(QStringLiteral("Morvane"));
    QApplication::setApplicationVersion(programVersion());
    // The desktop links the windows to the desktop entry (its icon, its name).
    QGuiApplication::setDesktopFileName(desktopEntryId());
    // The windows use the desktop's font; their design grid grows with it.
    // Their texts are German under a German locale, English otherwise.
    installTranslations(app, QLocale::system());
    // Drop-down lists are heard by their labels, their item as the value.
    installComboBoxNames();

    const CommandLine commandLine =
        parseCommandLine(QCoreApplication::arguments(), programVersion());
    if (reportCommandLine(commandLine))
        return commandLine.exitCode;

    // A request to end from the system or the terminal closes the window as
    // the operator would; set up before anything is read.
    TerminationSignals termination;

    // Installed: the user's configuration folder; any other copy: beside the
    // executable, whatever the current directory; --settings: that file.
    const QString programDir = QCoreApplication::applicationDirPath();
    const SettingsLocation settings = locateSettings(programDir, configuredInstallLayout(),
                                                     commandLine.settingsFile, userConfigDir());
    QString folderError;
    const bool folderReady = prepareSettingsFolder(settings, &folderError);

    int result = 0;
    {
        AppWindows windows(programDir, settings.filePath);
        windows.aboutBox->setProgramFacts(programVersion(), settingsPlaceText(settings));
        MainWindow* main = windows.mainWindow;
        QObject::connect(&termination, &TerminationSignals::endRequested, main,
                         [main] { main->close(); });
        main->placeOnScreen();
        reportShownIfAsked(main);
        if (main->startMaximized())
            main->showMaximized();
        else
            main->show();
        // Once the window is on the screen: runs left unsaved by a program
        // that ended unexpectedly are offered back, then the file named on
        // the command line is opened.
        QTimer::singleShot(0, main, [main, &commandLine, &termination, folderReady, folderError] {
            if (!folderReady)
                QMessageBox::warning(
                    main, main->caption(),
                    folderError +
                        QCoreApplication::translate("Startup", "\nThe settings cannot be kept."));
            else if (!main->settingsReadError().isEmpty())
                QMessageBox::warning(main, main->caption(),
                                     main->settingsReadError() +
                                         QCoreApplication::translate(
                                             "Startup", "\nMorvane starts with the default "
                                                        "settings and leaves the file as it is."));
            main->crashProtection().offerRecovery();
            if (!commandLine.measurementFile.isEmpty())
                main->openMeasurementFile(commandLine.measurementFile);
            termination.listen();
        });
        result = QApplication::exec();
    }
    return result;
}
