/*
 * Builds the application's windows in a temporary program folder through AppWindows and checks
 * desktop behaviour. No control or text may be clipped at the default font or at 150 %. Menu
 * titles and captioned tool buttons need distinct Alt letters, the common commands have their
 * usual shortcuts, and commands that open a dialog end in "...". Tab walks the panel in a fixed
 * order and leaves the description without typing a tab, and the recent-files list survives a
 * restart but drops a file that has gone, with one error message.
 */
#include "app/about_box.h"
#include "app/app_windows.h"
#include "app/graph_panel.h"
#include "app/main_window.h"
#include "app/main_window_actions.h"
#include "files/data_view_dialog.h"
#include "graph/graph_colors_dialog.h"
#include "instrument/device_dialog.h"
#include "printing/print_progress_box.h"
#include "printing/print_setup_dialog.h"
#include "support/layout_check.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Lists the seven windows AppWindows holds, main window first, so each can be shown and checked in
// turn.
QList<QWidget*> allWindows(const AppWindows& w) {
    return {w.mainWindow,     w.aboutBox,          w.printSetupDialog, w.printProgressBox,
            w.dataViewDialog, w.graphColorsDialog, w.deviceDialog};
}

// With the desktop's font and half again as large, the main window at
// 640 x 520 and every dialog show each control whole, each text in full (or
// a status text in full as its tool tip).
TEST(DesktopLayout, NothingIsClippedAtTheDefaultAndAt150PercentFont) {
    for (int percent : {100, 150}) {
        SCOPED_TRACE(percent);
        // The scaled font is in force before the windows are built, because each pass creates a
        // fresh program folder and fresh windows.
        ScopedFontScale font(percent);
        TempProgramDir dir;
        AppWindows windows(dir.path());
        // A long status text is set so its fit, or its tool tip, is part of the check.
        windows.mainWindow->graphPanel()->statusPanel->setText(
            QStringLiteral("1760 values skipped"));
        for (QWidget* window : allWindows(windows)) {
            // Only the main window gets the 640 x 520 size; each dialog is checked at its own
            // size.
            if (window == windows.mainWindow)
                window->resize(640, 520);
            window->show();
            // Processing events lets the layouts settle before clipped controls are measured.
            QApplication::processEvents();
            EXPECT_EQ(clippedControls(window), QStringList()) << window->objectName().toStdString();
            window->hide();
        }
    }
}

TEST(DesktopKeyboard, OwnAcceleratorsUsualShortcutsAndEllipses) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    const MainWindowActions& a = *w.windowActions();

    // Alt+letter: each menu title and each captioned tool button its own.
    QStringList accelerators;
    // Takes the letter after the first "&", lowercased so case does not matter; a text without one
    // gives a null character, and two such texts count as a duplicate.
    auto mnemonic = [](const QString& text) {
        const int at = text.indexOf(u'&');
        return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
    };
    for (QAction* menu : w.menuBar()->actions())
        accelerators << mnemonic(menu->text());
    for (QToolButton* button : {a.runButton, a.stopButton})
        accelerators << mnemonic(button->text());
    // Collapsing through a set drops repeats, so the sizes differ exactly when two entries share a
    // letter.
    const QStringList unique(QSet<QString>(accelerators.begin(), accelerators.end()).values());
    EXPECT_EQ(unique.size(), accelerators.size()) << accelerators.join(u' ').toStdString();
    EXPECT_EQ(a.stopButton->text(), QStringLiteral("&Stop"));

    EXPECT_EQ(a.printAction->shortcut(), QKeySequence(QKeySequence::Print));
    EXPECT_EQ(a.exitAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(a.runAction->shortcut(), QKeySequence(Qt::Key_F5));
    // Stop answers to both Shift+F5 and Escape.
    EXPECT_TRUE(a.stopAction->shortcuts().contains(QKeySequence(Qt::SHIFT | Qt::Key_F5)));
    EXPECT_TRUE(a.stopAction->shortcuts().contains(QKeySequence(Qt::Key_Escape)));

    // A command that opens a dialog before it acts says so.
    for (const char* name : {"FileOpen1", "FileSaveAs1", "Printersetup1", "Print1", "ExportGraph",
                             "Viewdatatext1", "Graphsetup1", "Devicesetup1", "HelpAbout1"}) {
        // Each command is found by its object name, and a missing name fails the test.
        auto* opensDialog = w.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(opensDialog, nullptr) << name;
        EXPECT_TRUE(opensDialog->text().endsWith(QStringLiteral("...")))
            << opensDialog->text().toStdString();
    }
}

TEST(DesktopKeyboard, TabWalksThePanelInOrderAndLeavesTheDescription) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    w.show();
    QApplication::processEvents();
    // The order Tab visits the fields in: the panel top to bottom, then the
    // description under the graph.
    const QStringList expected = {"CurrMinEdit",   "CurrMaxEdit",   "CurrUnitBox",    "DiffMinEdit",
                                  "DiffMaxEdit",   "DampingEdit",   "DampingBox",     "PotMinEdit",
                                  "PotMaxEdit",    "SweepEdit",     "PotStepEdit",    "CyclesEdit",
                                  "QuietTimeEdit", "SelectedCycle", "ReferenceCycle", "Electrodes",
                                  "RangeBox",      "Memo1"};
    auto* first = w.findChild<QWidget*>(QStringLiteral("CurrMinEdit"));
    ASSERT_NE(first, nullptr);
    QStringList visited;
    QWidget* at = first;
    // Follows the focus chain until it returns to the first field, at most 200 steps, noting each
    // expected name only the first time it is met and ignoring every other widget.
    for (int i = 0; i < 200 && (i == 0 || at != first); ++i, at = at->nextInFocusChain())
        if (expected.contains(at->objectName()) && !visited.contains(at->objectName()))
            visited << at->objectName();
    EXPECT_EQ(visited, expected);

    QPlainTextEdit* description = w.graphPanel()->descriptionEdit;
    description->setFocus();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // The Tab key press goes straight to the description, which has focus.
    QApplication::sendEvent(description, &tab);
    // The description must stay empty and lose focus, so Tab moves on instead of typing a tab
    // character.
    EXPECT_TRUE(description->toPlainText().isEmpty()); // no tab typed
    EXPECT_NE(QApplication::focusWidget(), description);
}

TEST(DesktopFiles, RecentFilesSurviveARestartAndAMissingOneLeavesWithAMessage) {
    TempProgramDir dir;
    const QString run = dir.filePath(QStringLiteral("run 1.cyc"));
    {
        QFile f(run);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A minimal measurement file: an [Info] line and a [Data] section with two values.
        f.write("[Info]\r\nGold\r\n[Data]\r\n1\r\n2\r\n");
    }
    {
        AppWindows windows(dir.path());
        ASSERT_TRUE(windows.mainWindow->openMeasurementFile(run));
        // Closing normally writes the settings, and leaving this scope destroys these windows
        // before the restart below.
        windows.mainWindow->close(); // a normal end writes the settings
    }
    // A second AppWindows on the same folder reads the saved recent list back.
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    auto prompts = std::make_unique<RecordingPrompts>();
    RecordingPrompts& p = *prompts;
    // The window takes ownership of the prompts, while p stays a reference to read the errors
    // recorded while the window lives.
    w.setPrompts(std::move(prompts));
    EXPECT_EQ(w.recentFiles().paths(), QStringList{run});
    QMenu* menu = w.windowActions()->recentFilesMenu;
    ASSERT_EQ(menu->actions().size(), 1);
    // The menu entry is "&1 " followed by the file name, giving it Alt+1.
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("&1 run 1.cyc"));

    menu->actions().first()->trigger();
    EXPECT_TRUE(p.errors.isEmpty());
    // Opening from the menu succeeds without an error, and the caption shows the file name in
    // brackets.
    EXPECT_EQ(w.caption(), QStringLiteral("Morvane [run 1.cyc]"));

    QFile::remove(run);
    // Once the file is gone, the same entry gives exactly one error naming the full path and
    // leaves the list and the menu empty.
    menu->actions().first()->trigger();
    ASSERT_EQ(p.errors.size(), 1);
    EXPECT_TRUE(p.errors[0].contains(run)) << p.errors[0].toStdString();
    EXPECT_TRUE(w.recentFiles().isEmpty());
    EXPECT_TRUE(menu->actions().isEmpty());
}

} // namespace
