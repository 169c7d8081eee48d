#include "app/main_window.h"
#include "app/app_windows.h"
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
    EXPECT_EQ(windows.mainWindow->windowTitle(), "Morvane");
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
    for (const char* name : {"PotMinEdit", "CurrUnitBox", "GraphSelection", "SelectedCycle",
                             "Panel5", "Panel4", "PaintBox2", "Memo1", "BitBtnRun", "ToolButton9",
                             "Label3", "Label10", "StatusBar", "ToolBar1"})
        EXPECT_NE(w.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(w.FileNew1->toolTip(), "New");
    EXPECT_EQ(w.FileNew1->statusTip(), "Create a new file");
    EXPECT_EQ(w.FileNew1->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(w.Stop1->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(w.Helpindex1->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_FALSE(w.Stop1->isEnabled());
    EXPECT_FALSE(w.BitBtnStop->isEnabled());
    EXPECT_EQ(w.BitBtnRun->toolTip(), "Start of measurement");
    EXPECT_EQ(w.ToolButton8->statusTip(), "Printing of report from measurements");
    EXPECT_EQ(w.Panel5->accessibleDescription(), "Current status of the program");
    EXPECT_TRUE(w.Panel5->accessibleName().isEmpty());
    EXPECT_EQ(w.PaintBox2->accessibleName(), "Plot");
    EXPECT_FALSE(w.runInProgress());
    EXPECT_TRUE(w.Timer2->isSingleShot());
}

TEST(MainWindow, AnchorsFollowTheWindowSize) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    w.show();
    const QSize plot = w.PaintBox2->size();
    const int panelWidth = w.Panel1->width();
    w.resize(w.width() + 100, w.height() + 60);
    QApplication::processEvents();
    EXPECT_EQ(w.PaintBox2->size(), plot + QSize(100, 60));
    EXPECT_EQ(w.Panel1->width(), panelWidth);
    EXPECT_EQ(w.Memo1->height(), 57);
    EXPECT_GE(w.minimumHeight(), 508);
}

TEST(MainWindow, CutCopyAndPasteFollowTheSelectionOfTheFocusedField) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    w.show();
    QApplication::setActiveWindow(&w);
    // A spin edit holds the focus for its own text field.
    for (QWidget* field :
         {static_cast<QWidget*>(w.PotMinEdit), static_cast<QWidget*>(w.Electrodes)}) {
        SCOPED_TRACE(field->objectName().toStdString());
        QLineEdit* edit = editedLineEdit(field);
        ASSERT_NE(edit, nullptr);
        field->setFocus();
        QApplication::processEvents();
        if (QApplication::focusWidget() != field)
            GTEST_SKIP() << "the platform gives no keyboard focus";
        edit->deselect();
        QApplication::processEvents();
        EXPECT_FALSE(w.EditCopy1->isEnabled());
        EXPECT_FALSE(w.EditCut1->isEnabled());
        EXPECT_TRUE(w.EditPaste1->isEnabled());
        edit->selectAll();
        QApplication::processEvents();
        EXPECT_TRUE(w.EditCopy1->isEnabled());
        EXPECT_TRUE(w.EditCut1->isEnabled());
        const QString text = edit->text();
        w.EditCut1->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), text);
        EXPECT_TRUE(edit->text().isEmpty());
        w.EditPaste1->trigger();
        EXPECT_EQ(edit->text(), text);
    }
}
