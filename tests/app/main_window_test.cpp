/*
 * Builds the whole window set over a temporary program folder and checks the main window from
 * outside. The tests cover the order, names and captions of its child dialogs, and its named
 * controls. They also check the hints and shortcuts of its actions, which parts stretch when the
 * window is resized, and how the cut, copy and paste actions follow the focused field's selection.
 * Each test makes its own AppWindows, so no state is shared between tests.
 */
#include "app/app_windows.h"
#include "app/graph_panel.h"
#include "app/main_window.h"
#include "app/main_window_actions.h"
#include "app/parameter_panel.h"
#include "graph/plot_widgets.h"
#include "support/temp_program_dir.h"
#include "widgets/spin_edit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(MainWindow, WindowsAreCreatedInOrderWithTheirCaptions) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    EXPECT_EQ(windows.mainWindow->caption(), "Morvane");
    // The six dialogs must appear in exactly this order. Other dialog children are skipped by the
    // name filter.
    const QStringList names = {"AboutBox", "Page", "PrintBox1", "Viewdata", "GColors", "Device"};
    const QStringList captions = {"About",        "Print report",
                                  "Printing",     "View data text",
                                  "Graph colors", "Measurement device test & calibration"};
    QStringList gotNames, gotCaptions;
    // Children of the main window appear in creation order.
    for (QObject* child : windows.mainWindow->children())
        if (auto* w = qobject_cast<QDialog*>(child); w && names.contains(w->objectName())) {
            gotNames << w->objectName();
            gotCaptions << w->windowTitle();
        }
    EXPECT_EQ(gotNames, names);
    EXPECT_EQ(gotCaptions, captions);
}

TEST(MainWindow, ControlsCarryTheirNamesHintsAndShortcuts) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    // findChild searches the whole child tree by object name, so these controls can sit inside any
    // panel.
    for (const char* name : {"PotMinEdit", "CurrUnitBox", "GraphSelection", "SelectedCycle",
                             "Panel5", "Panel4", "PaintBox2", "Memo1", "BitBtnRun", "ToolButton9",
                             "Label3", "Label10", "StatusBar", "ToolBar1"})
        EXPECT_NE(w.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(w.windowActions()->newFileAction->toolTip(), "New");
    EXPECT_EQ(w.windowActions()->newFileAction->statusTip(), "Create a new file");
    EXPECT_EQ(w.windowActions()->newFileAction->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(w.windowActions()->stopAction->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(w.windowActions()->helpIndexAction->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_FALSE(w.windowActions()->stopAction->isEnabled());
    EXPECT_FALSE(w.windowActions()->stopButton->isEnabled());
    EXPECT_EQ(w.windowActions()->runButton->toolTip(), "Start of measurement");
    EXPECT_EQ(w.windowActions()->printButton->statusTip(), "Printing of report from measurements");
    EXPECT_EQ(w.graphPanel()->statusPanel->accessibleDescription(),
              "Current status of the program");
    // The status panel carries a description but deliberately no accessible name.
    EXPECT_TRUE(w.graphPanel()->statusPanel->accessibleName().isEmpty());
    EXPECT_EQ(w.graphPanel()->plotArea->accessibleName(), "Plot");
    EXPECT_FALSE(w.runInProgress());
    EXPECT_TRUE(w.redrawTimer()->isSingleShot());
}

TEST(MainWindow, AnchorsFollowTheWindowSize) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    w.show();
    const QSize plot = w.graphPanel()->plotArea->size();
    const int panelWidth = w.parameterPanel()->width();
    w.resize(w.width() + 100, w.height() + 60);
    QApplication::processEvents();
    // The plot takes the whole growth, for example 100 wider and 60 taller. The parameter panel
    // keeps its width and the description edit keeps its height of 57.
    EXPECT_EQ(w.graphPanel()->plotArea->size(), plot + QSize(100, 60));
    EXPECT_EQ(w.parameterPanel()->width(), panelWidth);
    EXPECT_EQ(w.graphPanel()->descriptionEdit->height(), 57);
    EXPECT_GE(w.minimumHeight(), 508);
}

TEST(MainWindow, CutCopyAndPasteFollowTheSelectionOfTheFocusedField) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    w.show();
    // Making the window active lets setFocus actually move the keyboard focus.
    QApplication::setActiveWindow(&w);
    // A spin edit holds the focus for its own text field.
    for (QWidget* field : {static_cast<QWidget*>(w.parameterPanel()->potMinEdit),
                           static_cast<QWidget*>(w.parameterPanel()->electrodeSystemEdit)}) {
        SCOPED_TRACE(field->objectName().toStdString());
        QLineEdit* edit = editedLineEdit(field);
        ASSERT_NE(edit, nullptr);
        field->setFocus();
        QApplication::processEvents();
        // GTEST_SKIP ends the whole test, not just this field.
        if (QApplication::focusWidget() != field)
            GTEST_SKIP() << "the platform gives no keyboard focus";
        edit->deselect();
        QApplication::processEvents();
        EXPECT_FALSE(w.windowActions()->copyAction->isEnabled());
        EXPECT_FALSE(w.windowActions()->cutAction->isEnabled());
        // Paste stays enabled without a selection. Only cut and copy depend on one.
        EXPECT_TRUE(w.windowActions()->pasteAction->isEnabled());
        edit->selectAll();
        QApplication::processEvents();
        EXPECT_TRUE(w.windowActions()->copyAction->isEnabled());
        EXPECT_TRUE(w.windowActions()->cutAction->isEnabled());
        const QString text = edit->text();
        // All the text was selected, so cut moves all of it to the clipboard and leaves the field
        // empty. Paste then restores the same text.
        w.windowActions()->cutAction->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), text);
        EXPECT_TRUE(edit->text().isEmpty());
        w.windowActions()->pasteAction->trigger();
        EXPECT_EQ(edit->text(), text);
    }
}
