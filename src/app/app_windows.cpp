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

AppWindows::AppWindows(const QString& programDir, InstrumentClock& clock)
    : AppWindows(programDir, ::settingsFilePath(programDir), clock) {}

AppWindows::AppWindows(const QString& programDir, const QString& settingsPath,
                       InstrumentClock& clock)
    : programDir_(programDir), settingsPath_(settingsPath) {
    mainWindow = new MainWindow(programDir, settingsPath, clock);
    aboutBox = new AboutBox(mainWindow);
    // Each window opens the settings file, reads its keys and closes it.
    printSetupDialog = new PrintSetupDialog(ProfileDocument::load(settingsPath), mainWindow);
    printProgressBox = new PrintProgressBox(mainWindow);
    dataViewDialog = new DataViewDialog(ProfileDocument::load(settingsPath), mainWindow);
    graphColorsDialog = new GraphColorsDialog(ProfileDocument::load(settingsPath), mainWindow);
    deviceDialog = new DeviceDialog(settingsPath, ProfileDocument::load(settingsPath), mainWindow);
    MainWindow* main = mainWindow;
    QComboBox* unitBox = main->parameterPanel()->capacitanceUnitBox;
    deviceDialog->setContext(
        {main->portDriver(), main->parameterPanel()->electrodeSystemEdit, &main->scale(), unitBox,
         [main](const QString& text) { main->prompts().showError(main->caption(), text); }});
    dataViewDialog->setSource(&main->measurement(), &main->scale(), unitBox);
    mainWindow->setWindows(this);
    // Every window grows with the desktop's font from its design grid.
    for (QWidget* window :
         std::initializer_list<QWidget*>{mainWindow, aboutBox, printSetupDialog, printProgressBox,
                                         dataViewDialog, graphColorsDialog, deviceDialog})
        scaleDesignGeometry(window);
    // The page mock-up is a drawing in its own pixels: laid out anew, it
    // keeps them inside the grown dialog.
    printSetupDialog->refreshPreview();
}

AppWindows::~AppWindows() {
    // A run still going on uses the device dialog's driver: it ends first.
    mainWindow->stopRunBeforeShutdown();
    // The last created goes first; the device dialog writes its port keys now.
    delete deviceDialog;
    delete graphColorsDialog;
    delete dataViewDialog;
    delete printProgressBox;
    delete printSetupDialog;
    delete aboutBox;
    delete mainWindow;
}
