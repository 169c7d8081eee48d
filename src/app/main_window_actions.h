#pragma once

#include <QObject>
#include <QStringList>

class QAction;
class QMainWindow;
class QMenu;
class QString;
class QToolBar;
class QToolButton;
class QWidget;

// The main window's commands: the actions with their captions, hints and
// shortcuts, the menu bar that lists them, and the tool bar with its
// buttons. Cut, Copy and Paste act on the focused edit field or memo and
// follow its selection; Run, Stop and Device setup follow whether a run goes
// on. The window connects the commands to what they do.
class MainWindowActions : public QObject {
    Q_OBJECT
public:
    // The actions belong to `window` and fill its menu bar; the tool bar
    // lies across the top of `client`, the window's central widget.
    MainWindowActions(QMainWindow* window, QWidget* client);
    // Stops following the focus: nothing here runs while the window goes.
    ~MainWindowActions() override;

    // File menu.
    QAction* newFileAction;
    QAction* openFileAction;
    // "Open recent": the files of showRecentFiles.
    QMenu* recentFilesMenu;
    QAction* saveAction;
    QAction* saveAsAction;
    QAction* printerSetupAction;
    QAction* printAction;
    QAction* exportGraphAction;
    // Other measurement files drawn beside this one.
    QAction* compareAction;
    QAction* removeComparisonsAction;
    QAction* exitAction;
    // Edit menu.
    QAction* cutAction;
    QAction* copyAction;
    QAction* pasteAction;
    QAction* viewDataAction;
    QAction* copyGraphAction;
    // Work menu.
    QAction* runAction;
    QAction* stopAction;
    // Setup menu.
    QAction* graphSetupAction;
    QAction* fitAxisAction;
    // The graph's views: the fields' limits again, the view before, the
    // view after.
    QAction* resetViewAction;
    QAction* backViewAction;
    QAction* forwardViewAction;
    QAction* deviceSetupAction;
    // The analysis window: minimum, peaks and Mott–Schottky line.
    QAction* analysisAction;
    QAction* experimentAction;
    // Help menu.
    QAction* helpIndexAction;
    QAction* aboutAction;

    // Tool bar.
    QToolBar* toolBar;
    QToolButton* newFileButton;
    QToolButton* openFileButton;
    QToolButton* saveButton;
    QToolButton* cutButton;
    QToolButton* copyButton;
    QToolButton* pasteButton;
    QToolButton* printButton;
    QToolButton* viewDataButton;
    QToolButton* fitAxisButton;
    QToolButton* analysisButton;
    QToolButton* resetViewButton;
    QToolButton* runButton;
    QToolButton* stopButton;

    // While a run goes on Run is off and Stop on; Device setup is off and
    // says why.
    void showRunning(bool running);
    // The run button's hint, which names the start of the measurement held.
    void setRunButtonHint(const QString& hint);
    // Lists `paths` (newest first) under File > Open recent.
    void showRecentFiles(const QStringList& paths);

signals:
    // A file was chosen under File > Open recent.
    void recentFileChosen(const QString& path);

private:
    void createActions(QMainWindow* window);
    void createMenus(QMainWindow* window);
    void createToolBar(QWidget* client);
    void connectEditActions();
    void followFocus(QWidget* old, QWidget* now);
    void updateEditActions();
};
