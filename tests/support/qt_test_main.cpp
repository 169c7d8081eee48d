#include "widgets/combo_box_names.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test binary runs headless with a QApplication, so that window tests
// and widget-free tests share one main.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    // Run journals of the tests go to a state folder of their own, never
    // the user's.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    // The windows keep the design grid, whose pixel rules the tests check;
    // tests of the layout at other fonts lift this for themselves.
    qputenv("MORVANE_DESIGN_SCALE", "1");
    // A run's end notifies the desktop: tests never reach the desktop of
    // whoever runs them, only the private bus some of them start.
    if (!qEnvironmentVariableIsSet("MORVANE_EXPECT_SESSION_BUS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/morvane-tests");
    QApplication app(argc, argv);
    // As the program does: drop-down lists are heard by their names.
    installComboBoxNames();
    return RUN_ALL_TESTS();
}
