#include "app/app_windows.h"

#include "app/about_box.h"
#include "app/Sdimain.h"
#include "widgets/prompts.h"
#include "core/profile_file.h"
#include "files/data_view_dialog.h"
#include "graph/graph_colors_dialog.h"
#include "instrument/device_dialog.h"
#include "printing/print_progress_box.h"
#include "printing/print_setup_dialog.h"

AppWindows::AppWindows(const QString& programDir, InstrumentClock& clock)
    : programDir_(programDir) {
    SDIAppForm = new TSDIAppForm(programDir, clock);
    AboutBox = new ::AboutBox(SDIAppForm);
    // Each window opens the settings file, reads its keys and closes it.
    Page = new PrintSetupDialog(ProfileDocument::load(iniPath()), SDIAppForm);
    PrintBox1 = new PrintProgressBox(SDIAppForm);
    Viewdata = new DataViewDialog(ProfileDocument::load(iniPath()), SDIAppForm);
    GColors = new GraphColorsDialog(ProfileDocument::load(iniPath()), SDIAppForm);
    Device = new DeviceDialog(programDir, ProfileDocument::load(iniPath()), SDIAppForm);
    TSDIAppForm* main = SDIAppForm;
    Device->setContext({main->PortDriver.get(), main->Electrodes, &main->Scale, main->CurrUnitBox,
                        [main](const QString& text) {
                            main->prompts().showError(main->windowTitle(), text);
                        }});
    Viewdata->setSource(&main->Measurement, &main->Scale, main->CurrUnitBox);
    SDIAppForm->Windows = this;
}

AppWindows::~AppWindows() {
    // A run still going on uses the device dialog's driver: it ends first.
    SDIAppForm->stopRunBeforeShutdown();
    // The last created goes first; the device dialog writes its port keys now.
    delete Device;
    delete GColors;
    delete Viewdata;
    delete PrintBox1;
    delete Page;
    delete AboutBox;
    delete SDIAppForm;
}

QString AppWindows::iniPath() const { return programDir_ + QStringLiteral("/morvane.ini"); }
