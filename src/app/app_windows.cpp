#include "app/app_windows.h"

#include "app/about_box.h"
#include "app/main_window.h"
#include "app/parameter_panel.h"
#include "core/profile_file.h"
#include "core/settings_keys.h"
#include "files/data_view_dialog.h"
#include "graph/graph_colors_dialog.h"
#include "instrument/device_dialog.h"
#include "instrument/port_driver.h"
#include "printing/print_progress_box.h"
#include "printing/print_setup_dialog.h"
#include "widgets/design_scale.h"
#include "widgets/prompts.h"

#include <QStatusBar>

AppWindows::AppWindows(const QString& programDir, InstrumentClock& clock)
    : AppWindows(programDir, ::settingsFilePath(programDir), clock) {}

AppWindows::AppWindows(const QString& programDir, const QString& settingsPath,
                       InstrumentClock& clock)
    : programDir_(programDir), settingsPath_(settingsPath) {
    mainWindow = new MainWindow(programDir, settingsPath, clock);
    aboutBox = new AboutBox(mainWindow);
    // Each window opens the settings file, reads its keys and closes it.
    printProgressBox = new PrintProgressBox(mainWindow);
    graphColorsDialog = new GraphColorsDialog(ProfileDocument::load(settingsPath), mainWindow);
    deviceDialog = new DeviceDialog(settingsPath, ProfileDocument::load(settingsPath), mainWindow);
    MainWindow* main = mainWindow;
    QComboBox* unitBox = main->parameterPanel()->capacitanceUnitBox;
    deviceDialog->setContext(
        {main->portDriver(), main->parameterPanel()->electrodeSystemEdit, &main->scale(), unitBox,
         [main](const QString& text) { main->prompts().showError(main->caption(), text); }});
    mainWindow->setWindows(this);
    // Every window grows with the desktop's font from its design grid.
    for (QWidget* window : std::initializer_list<QWidget*>{mainWindow, aboutBox, printProgressBox,
                                                           graphColorsDialog, deviceDialog})
        scaleDesignGeometry(window);
    // A remembered printer that is gone: the operator learns which one
    // prints instead before the first report. Only a settings file that
    // names a printer makes the print setup at start.
    const QString remembered =
        ProfileDocument::load(settingsPath_)
            .readString(PageSetupKeys::kSection, PageSetupKeys::kPrinter, QString());
    if (!remembered.isEmpty() && remembered != PageSetupKeys::kPdfFilePrinter &&
        !printSetupDialog()->printerNotice().isEmpty())
        mainWindow->statusBar()->showMessage(printSetupDialog()->printerNotice());
}

PrintSetupDialog* AppWindows::printSetupDialog() {
    if (!printSetupDialog_) {
        printSetupDialog_ = new PrintSetupDialog(ProfileDocument::load(settingsPath_), mainWindow);
        scaleDesignGeometry(printSetupDialog_);
        // The page mock-up is a drawing in its own pixels: laid out anew, it
        // keeps them inside the grown dialog.
        printSetupDialog_->refreshPreview();
    }
    return printSetupDialog_;
}

DataViewDialog* AppWindows::dataViewDialog() {
    if (!dataViewDialog_) {
        dataViewDialog_ = new DataViewDialog(ProfileDocument::load(settingsPath_), mainWindow);
        MainWindow* main = mainWindow;
        dataViewDialog_->setSource(&main->measurement(), &main->scale(),
                                   main->parameterPanel()->capacitanceUnitBox);
        scaleDesignGeometry(dataViewDialog_);
    }
    return dataViewDialog_;
}

AppWindows::~AppWindows() {
    // A run still going on uses the device dialog's driver: it ends first.
    mainWindow->stopRunBeforeShutdown();
    // The last created goes first; the device dialog writes its port keys now.
    delete deviceDialog;
    delete graphColorsDialog;
    delete dataViewDialog_;
    delete printProgressBox;
    delete printSetupDialog_;
    delete aboutBox;
    delete mainWindow;
}
