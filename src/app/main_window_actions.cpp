/*
 * Builds the main window's commands in a fixed order: the actions first, then the menu bar and
 * tool bar that list them, then the wiring of Cut, Copy and Paste. Those three act on whichever
 * line edit or memo has the focus. On each focus change followFocus moves a selection connection
 * to the newly focused control, so the three stay enabled to match its selection and read-only
 * state. The window calls showRunning, setRunButtonHint and showRecentFiles later. showRecentFiles
 * rebuilds File > Open recent and reports a choice through recentFileChosen.
 */
#include "app/main_window_actions.h"

#include "app/icons.h"
#include "files/recent_files.h"
#include "widgets/anchors.h"
#include "widgets/hints.h"
#include "widgets/spin_edit.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

// The client area's design size, which the tool bar's place refers to.
constexpr QSize kClientDesign(805, 664 - 19);

// True for a line edit found by editedLineEdit or for a plain text memo. Paste is offered only on
// these, whatever the clipboard holds.
bool isTextControl(QWidget* w) {
    return editedLineEdit(w) || qobject_cast<QPlainTextEdit*>(w);
}

// Cut, Copy or Paste on the focused edit field or memo; nothing elsewhere.
template <class FieldAction, class MemoAction>
void editFocusedText(FieldAction onField, MemoAction onMemo) {
    // The member pointer is called on the focused control itself. With focus on any other kind of
    // widget, neither branch is taken and the command does nothing.
    QWidget* w = QApplication::focusWidget();
    if (auto* e = editedLineEdit(w))
        (e->*onField)();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        (m->*onMemo)();
}

} // namespace

// The order matters: the menus and tool bar add the action pointers that createActions sets, and
// connectEditActions needs cutAction, copyAction and pasteAction to exist before it sets their
// state.
MainWindowActions::MainWindowActions(QMainWindow* window, QWidget* client) {
    createActions(window);
    createMenus(window);
    createToolBar(client);
    connectEditActions();
}

// The actions, menus and tool bar have the window or the client as parent, not this object, so
// they are not destroyed with it.
MainWindowActions::~MainWindowActions() = default;

void MainWindowActions::createActions(QMainWindow* window) {
    // Every action is parented to `window` and carries an object name for lookup. An empty hint or
    // an empty key sequence leaves that property unset, which is why several actions below pass
    // QString() or no key.
    auto make = [window](const char* name, const QString& caption, const QString& hint,
                         const QKeySequence& key = {}) {
        auto* a = new QAction(caption, window);
        a->setObjectName(QString::fromLatin1(name));
        if (!hint.isEmpty())
            setHint(a, hint);
        if (!key.isEmpty())
            a->setShortcut(key);
        return a;
    };
    newFileAction = make("FileNew1", tr("&New"), tr("New|Create a new file"),
                         QKeySequence(Qt::CTRL | Qt::Key_N));
    openFileAction = make("FileOpen1", tr("&Open..."), tr("Open|Open a file"),
                          QKeySequence(Qt::CTRL | Qt::Key_O));
    saveAction = make("FileSave1", tr("&Save"), tr("Save|Save current file"),
                      QKeySequence(Qt::CTRL | Qt::Key_S));
    saveAsAction =
        make("FileSaveAs1", tr("Save &As..."), tr("Save As|Save current file with different name"));
    exitAction = make("FileExit1", tr("E&xit"), tr("Exit|Exit application"),
                      QKeySequence(Qt::CTRL | Qt::Key_Q));
    cutAction =
        make("EditCut1", tr("Cu&t"), tr("Cut|Cuts the selection and puts it on the Clipboard"),
             QKeySequence(Qt::CTRL | Qt::Key_X));
    copyAction =
        make("EditCopy1", tr("&Copy"), tr("Copy|Copies the selection and puts it on the Clipboard"),
             QKeySequence(Qt::CTRL | Qt::Key_C));
    pasteAction = make("EditPaste1", tr("&Paste"), tr("Paste|Inserts Clipboard contents"),
                       QKeySequence(Qt::CTRL | Qt::Key_V));
    aboutAction = make("HelpAbout1", tr("&About..."), tr("About"));
    // A command that opens a dialog before it acts ends in "...".
    printerSetupAction = make("Printersetup1", tr("Pri&nter setup..."), QString());
    printAction = make("Print1", tr("&Print..."), QString(), QKeySequence(Qt::CTRL | Qt::Key_P));
    exportGraphAction = make("ExportGraph", tr("&Export graph..."),
                             tr("Export graph|Writes the graph as a PNG or SVG picture"));
    compareAction = make("CompareWithFile", tr("Compare &with file..."),
                         tr("Compare with file|Draws another measurement file beside this one"));
    removeComparisonsAction =
        make("RemoveComparisons", tr("Remove co&mparisons"),
             tr("Remove comparisons|Removes the measurement files drawn beside this one"));
    // Starts disabled; nothing in this constructor enables it.
    removeComparisonsAction->setEnabled(false);
    viewDataAction = make("Viewdatatext1", tr("&View data text..."), QString());
    runAction = make("Run1", tr("&Run"), QString(), QKeySequence(Qt::Key_F5));
    // setShortcuts replaces the single shortcut just set. Stop then answers both Esc and Shift+F5,
    // pairing with F5 for Run, and Esc, listed first, is the primary shortcut shown in the menu.
    stopAction = make("Stop1", tr("&Stop"), QString(), QKeySequence(Qt::Key_Escape));
    stopAction->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::SHIFT | Qt::Key_F5)});
    // Stop starts off; showRunning(true) is what turns it on.
    stopAction->setEnabled(false);
    graphSetupAction = make("Graphsetup1", tr("&Graph setup..."), QString());
    fitAxisAction =
        make("FitAxis", tr("&Fit capacitance axis"),
             tr("Fit capacitance axis|Sets the axis limits to round values around the curve "
                "shown"));
    resetViewAction = make("ResetView", tr("Reset &view"),
                           tr("Reset view|Shows the graph between the limits of the fields again"),
                           QKeySequence(Qt::Key_Home));
    backViewAction = make("BackView", tr("&Back"), tr("Back|Shows the view of the graph before"),
                          QKeySequence(Qt::ALT | Qt::Key_Left));
    forwardViewAction =
        make("ForwardView", tr("F&orward"), tr("Forward|Shows the view of the graph after"),
             QKeySequence(Qt::ALT | Qt::Key_Right));
    backViewAction->setEnabled(false);
    forwardViewAction->setEnabled(false);
    copyGraphAction =
        make("CopyGraph", tr("Copy &graph"),
             tr("Copy graph|Puts the graph on the Clipboard as a PNG and an SVG picture"),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    deviceSetupAction = make("Devicesetup1", tr("&Device setup..."), QString());
    analysisAction =
        make("Analysis", tr("&Analysis..."),
             tr("Analysis|The capacitance minimum, the peaks and the Mott–Schottky line of the "
                "selected cycle"),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    experimentAction =
        make("Experiment1", tr("&Experiment..."),
             tr("Experiment|The sample, the electrodes and the conditions of the experiment"));
    helpIndexAction = make("Helpindex1", tr("&Help index"), QString(), QKeySequence(Qt::Key_F1));

    // Only these actions get icons; the rest show text alone. Save As reuses the Save icon, and
    // About uses the application's own icon.
    newFileAction->setIcon(makeIcon(IconKind::New));
    openFileAction->setIcon(makeIcon(IconKind::Open));
    saveAction->setIcon(makeIcon(IconKind::Save));
    saveAsAction->setIcon(makeIcon(IconKind::Save));
    cutAction->setIcon(makeIcon(IconKind::Cut));
    copyAction->setIcon(makeIcon(IconKind::Copy));
    pasteAction->setIcon(makeIcon(IconKind::Paste));
    printAction->setIcon(makeIcon(IconKind::Print));
    viewDataAction->setIcon(makeIcon(IconKind::ViewData));
    runAction->setIcon(makeIcon(IconKind::Run));
    stopAction->setIcon(makeIcon(IconKind::Stop));
    aboutAction->setIcon(appIcon());
}

void MainWindowActions::createMenus(QMainWindow* window) {
    QMenuBar* bar = window->menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // A menu's hint goes on its title action's status tip; an empty hint sets nothing.
    auto menu = [bar](const char* name, const QString& title, const QString& hint) {
        QMenu* m = bar->addMenu(title);
        m->setObjectName(QString::fromLatin1(name));
        if (!hint.isEmpty())
            m->menuAction()->setStatusTip(hint);
        return m;
    };
    // Only items added through this lambda get the "menuItemName" property; actions added with
    // addAction directly have none.
    auto item = [](QMenu* m, QAction* a, const char* itemName) {
        m->addAction(a);
        // The menu item is the action itself; the item's name is kept for lookup.
        a->setProperty("menuItemName", QString::fromLatin1(itemName));
    };
    QMenu* file = menu("File1", tr("&File"), tr("File related commands"));
    item(file, newFileAction, "FileNewItem");
    item(file, openFileAction, "FileOpenItem");
    // Placed between Open and Save. It stays empty until showRecentFiles fills it, and that call
    // also decides whether it is enabled.
    recentFilesMenu = file->addMenu(tr("Open &recent"));
    recentFilesMenu->setObjectName(QStringLiteral("RecentFilesMenu"));
    recentFilesMenu->menuAction()->setStatusTip(tr("The measurement files opened or saved last"));
    item(file, saveAction, "FileSaveItem");
    item(file, saveAsAction, "FileSaveAsItem");
    file->addAction(exportGraphAction);
    file->addSeparator();
    file->addAction(compareAction);
    file->addAction(removeComparisonsAction);
    file->addSeparator();
    file->addAction(printerSetupAction);
    file->addAction(printAction);
    file->addSeparator();
    item(file, exitAction, "FileExitItem");

    QMenu* edit = menu("Edit1", tr("&Edit"), tr("Edit commands"));
    item(edit, cutAction, "CutItem");
    item(edit, copyAction, "CopyItem");
    item(edit, pasteAction, "PasteItem");
    edit->addAction(copyGraphAction);
    edit->addSeparator();
    edit->addAction(viewDataAction);

    QMenu* work = menu("Work1", tr("&Work"), QString());
    work->addAction(runAction);
    work->addAction(stopAction);

    // Alt+S belongs to the Stop button; the menu takes Alt+T.
    QMenu* setup = menu("Setup1", tr("Se&tup"), QString());
    setup->addAction(graphSetupAction);
    setup->addAction(fitAxisAction);
    setup->addAction(resetViewAction);
    setup->addAction(backViewAction);
    setup->addAction(forwardViewAction);
    setup->addAction(deviceSetupAction);
    setup->addAction(experimentAction);
    setup->addSeparator();
    setup->addAction(analysisAction);

    QMenu* help = menu("Help1", tr("&Help"), tr("Help topics"));
    help->addAction(helpIndexAction);
    item(help, aboutAction, "HelpAboutItem");
}

void MainWindowActions::createToolBar(QWidget* client) {
    // The tool bar is a child of the central widget, not added with addToolBar, so it lies inside
    // the client area. It is positioned through Anchors against kClientDesign, with its design
    // rectangle spanning the full 805 width.
    toolBar = new QToolBar(client);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setIconSize(QSize(20, 20));
    auto* anchors = new Anchors(client, kClientDesign);
    anchors->place(toolBar, QRect(0, 0, 805, 30), Anchors::Left | Anchors::Top | Anchors::Right);

    // A button of an action is named by the action's short hint.
    auto actionButton = [this](QAction* a, const char* name) {
        toolBar->addAction(a);
        auto* b = qobject_cast<QToolButton*>(toolBar->widgetForAction(a));
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(a->toolTip());
        return b;
    };
    newFileButton = actionButton(newFileAction, "ToolButton9");
    openFileButton = actionButton(openFileAction, "ToolButton1");
    saveButton = actionButton(saveAction, "ToolButton2");
    toolBar->addSeparator();
    cutButton = actionButton(cutAction, "ToolButton4");
    copyButton = actionButton(copyAction, "ToolButton5");
    pasteButton = actionButton(pasteAction, "ToolButton6");
    toolBar->addSeparator();

    // An icon-only button is named by its hint.
    auto iconButton = [this](const char* name, const QIcon& icon, const QString& hint) {
        auto* b = new QToolButton(toolBar);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(icon);
        b->setAutoRaise(true);
        setHint(b, hint);
        b->setAccessibleName(hint);
        toolBar->addWidget(b);
        return b;
    };
    printButton = iconButton("ToolButton8", makeIcon(IconKind::Print),
                             tr("Printing of report from measurements"));
    viewDataButton = iconButton("SpeedButton1", makeIcon(IconKind::ViewData), tr("View data text"));
    toolBar->addSeparator();
    fitAxisButton = actionButton(fitAxisAction, "FitAxisButton");
    analysisButton = actionButton(analysisAction, "AnalysisButton");
    resetViewButton = actionButton(resetViewAction, "ResetViewButton");
    toolBar->addSeparator();
    toolBar->addSeparator();

    // A button with a caption beside its icon is named by its caption.
    auto captionButton = [this](const char* name, const QString& caption, IconKind icon,
                                const QString& hint) {
        auto* b = new QToolButton(toolBar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setIcon(makeIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setHint(b, hint);
        toolBar->addWidget(b);
        return b;
    };
    runButton = captionButton("BitBtnRun", tr("&Run"), IconKind::Run, tr("Start of measurement"));
    toolBar->addSeparator();
    stopButton =
        captionButton("BitBtnStop", tr("&Stop"), IconKind::Stop, tr("Stop of measurement"));
    // Starts off, to match stopAction.
    stopButton->setEnabled(false);
}

void MainWindowActions::connectEditActions() {
    // The standard edit actions act on the focused edit field or memo.
    connect(cutAction, &QAction::triggered, this,
            [] { editFocusedText(&QLineEdit::cut, &QPlainTextEdit::cut); });
    connect(copyAction, &QAction::triggered, this,
            [] { editFocusedText(&QLineEdit::copy, &QPlainTextEdit::copy); });
    connect(pasteAction, &QAction::triggered, this,
            [] { editFocusedText(&QLineEdit::paste, &QPlainTextEdit::paste); });
    // With this object as the receiver, Qt drops the connection when it goes,
    // before the window's controls are destroyed and the focus moves.
    connect(qApp, &QApplication::focusChanged, this, &MainWindowActions::followFocus);
    // The focusChanged signal has not fired yet, so this sets the three actions for whatever holds
    // the focus now. With no text control focused, all three start disabled.
    updateEditActions();
}

// Each call first disconnects the control that lost the focus, then connects the one that gained
// it. This way only the focused control's selection drives updateEditActions. Passing a null slot
// removes every connection from that signal to this object.
void MainWindowActions::followFocus(QWidget* old, QWidget* now) {
    if (auto* e = editedLineEdit(old))
        disconnect(e, &QLineEdit::selectionChanged, this, nullptr);
    if (auto* m = qobject_cast<QPlainTextEdit*>(old))
        disconnect(m, &QPlainTextEdit::copyAvailable, this, nullptr);
    if (auto* e = editedLineEdit(now))
        connect(e, &QLineEdit::selectionChanged, this, &MainWindowActions::updateEditActions);
    if (auto* m = qobject_cast<QPlainTextEdit*>(now))
        connect(m, &QPlainTextEdit::copyAvailable, this, &MainWindowActions::updateEditActions);
    updateEditActions();
}

// Cut needs a selection in an editable control, Copy a selection alone, and Paste an editable text
// control. For example, a read-only line edit with text selected gives Copy on, Cut and Paste off.
// A focused button or no focus at all gives all three off.
void MainWindowActions::updateEditActions() {
    QWidget* w = QApplication::focusWidget();
    bool selection = false;
    bool editable = false;
    if (auto* e = editedLineEdit(w)) {
        selection = e->hasSelectedText();
        editable = !e->isReadOnly();
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        selection = m->textCursor().hasSelection();
        editable = !m->isReadOnly();
    }
    cutAction->setEnabled(selection && editable);
    copyAction->setEnabled(selection);
    pasteAction->setEnabled(isTextControl(w) && editable);
}

void MainWindowActions::showRunning(bool running) {
    // Both the button and the action are set each time, because the tool bar's Run and Stop are
    // separate buttons, not the actions' own widgets.
    runButton->setEnabled(!running);
    runAction->setEnabled(!running);
    stopButton->setEnabled(running);
    stopAction->setEnabled(running);
    deviceSetupAction->setEnabled(!running);
    // When not running, the empty text clears the explanation again, so the hint appears only
    // while Device setup is disabled.
    const QString busyHint = running ? tr("Not available while a run is in progress: the device "
                                          "test would stop the instrument clock and switch the "
                                          "meter off")
                                     : QString();
    deviceSetupAction->setStatusTip(busyHint);
    deviceSetupAction->setToolTip(busyHint);
}

void MainWindowActions::setRunButtonHint(const QString& hint) {
    // Taken whole: a start time read from a file may hold a "|".
    runButton->setToolTip(hint);
    runButton->setStatusTip(hint);
}

void MainWindowActions::showRecentFiles(const QStringList& paths) {
    // clear deletes the earlier entries the menu owns, along with their connections, so repeated
    // calls do not pile up old items or emit old paths.
    recentFilesMenu->clear();
    for (int i = 0; i < paths.size(); ++i) {
        // The menu text comes from recentFileMenuText with the list position; the full path goes
        // in the status tip and tool tip.
        QAction* a = recentFilesMenu->addAction(recentFileMenuText(i, paths[i]));
        a->setStatusTip(paths[i]);
        a->setToolTip(paths[i]);
        const QString& path = paths[i];
        // The path is captured by value, so the lambda still holds it after `paths` is gone.
        connect(a, &QAction::triggered, this, [this, path] { emit recentFileChosen(path); });
    }
    // An empty list leaves a disabled, empty submenu rather than removing it.
    recentFilesMenu->setEnabled(!paths.isEmpty());
}
