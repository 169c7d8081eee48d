#pragma once

#include "files/recent_files.h"
#include "graph/graph_scale.h"
#include "instrument/clock.h"
#include "measurement/experiment_facts.h"
#include "measurement/measurement_state.h"
#include "measurement/parameter_fields.h"
#include "measurement/sweep_program.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class Acquisition;
class AnalysisWindow;
class AppWindows;
class DocumentCommands;
class DocumentWindow;
class GraphCommands;
class GraphPanel;
class IoPortDriver;
class MainWindowActions;
class Measurement;
class ParameterPanel;
class QKeyEvent;
class QLabel;
class QSessionManager;
class QTimer;
class RunBinding;
class UserPrompts;
class WindowCrashProtection;
struct PlotOptions;

// The main window: the parameter panel, the graph panel, menus, tool bar and
// status bar. It owns the measurement, the display scale and the document's
// file name, and composes the parts that do the work: the actions, the run
// binding to the acquisition, the document commands and the crash
// protection.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `settingsPath` is the settings file the window reads at start and
    // writes at close; `clock` is the instrument clock of the port driver
    // (tests pass a virtual one).
    MainWindow(const QString& programDir, const QString& settingsPath,
               InstrumentClock& clock = steadyInstrumentClock(), QWidget* parent = nullptr);
    ~MainWindow() override;

    QString programDir() const { return programDir_; }

    // The caption, "Morvane" or "Morvane [name.cyc]": what messages and the
    // report name the window by. The title shows it with the desktop's mark
    // of unsaved changes after the name.
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    // During a run the title starts with its percentage ("43 % — Morvane"),
    // so that the run can be followed from the task bar; none: no run.
    void showRunPercent(std::optional<int> percent);
    // The title's mark follows whether the measurement counts as saved.
    void showUnsavedMark();
    QString settingsFilePath() const { return settingsPath_; }

    // The other windows, set once all seven exist.
    AppWindows* windows() const { return windows_; }
    void setWindows(AppWindows* windows) { windows_ = windows; }

    // The parts of the window.
    MainWindowActions* windowActions() const { return windowActions_.get(); }
    ParameterPanel* parameterPanel() const { return parameterPanel_; }
    GraphPanel* graphPanel() const { return graphPanel_; }
    // The read-out while pointing, fit, wheel zoom and pan, picture export.
    GraphCommands* graphCommands() const { return graphCommands_; }
    // The status bar's permanent note of the port driver in use.
    QLabel* instrumentsLabel() const { return instrumentsLabel_; }
    // A burst of changes gives one redraw, when this single-shot timer fires.
    QTimer* redrawTimer() const { return redrawTimer_; }

    // The measurement held, to read: it changes only through the rules of
    // the `Measurement` that owns it (see measurement/measurement.h), which
    // the run binding and the document commands are given.
    const MeasurementState& measurement() const;
    // The display scale; the axis scaling sets it.
    const GraphScale& scale() const { return scale_; }
    // The file the measurement belongs to (empty when none).
    QString documentFileName() const { return documentFileName_; }
    void setDocumentFileName(const QString& path) { documentFileName_ = path; }
    // Where the file dialogs open: read from the settings at start, then the
    // folder of each file opened or saved.
    QString initialDirectory() const { return initialDirectory_; }
    // The folder of the last file opened or saved in this session (empty when
    // none): what the close writes under "Initial directory".
    QString lastFileFolder() const { return lastFileFolder_; }
    // A file in `folder` was opened or saved.
    void fileFolderUsed(const QString& folder);
    // The texts of the run-defining fields the measurement held was measured
    // or loaded with; none while it has none.
    const std::optional<SweepFieldTexts>& measuredWith() const { return measuredWith_; }
    // The measurement now held was measured or loaded with the fields' texts
    // as they stand; or it holds none.
    void takeMeasuredWithFromFields();
    void forgetMeasuredWith();
    // The port driver every bus cycle goes through; the status bar says which.
    IoPortDriver* portDriver() const { return portDriver_.get(); }

    // Commands that open another window.
    void showAbout();
    void editGraphColors();
    void setUpPrinter();
    // The report: the print setup dialog, then the printed page.
    void printReport();
    void viewDataText();
    void setUpDevices();
    // The non-modal analysis window of the cycle shown; it reads the
    // experiment's facts through its own source (AnalysisWindow::setFactsSource).
    void showAnalysis();
    AnalysisWindow* analysisWindow() const { return analysisWindow_; }
    void showHelpIndex();
    // Setup > Experiment...: the facts of the experiment; shown read-only
    // while a run is in progress.
    void editExperimentFacts();

    // The experiment's facts: those the next run starts with and the
    // measurement held keeps in its file. A run's file holds the facts it
    // started with, as they cannot change while it goes on; a change after
    // it makes a measurement held unsaved, as a change of the description
    // does.
    ExperimentFacts experimentFacts() const { return experimentFacts_; }
    void setExperimentFacts(const ExperimentFacts& facts);

    // Document commands. Save asks for a name only while the data belong to
    // no file; Save As always asks, with the current name filled in.
    void newFile();
    void openFile();
    void save();
    void saveAs();
    void exitProgram();
    // Open of a file named already: on the command line, or chosen in the
    // recent files (a file that no longer exists leaves that list, with a
    // message).
    bool openMeasurementFile(const QString& path);
    void openRecentFile(const QString& path);
    // The measurement files opened or saved last, newest first; kept in the
    // settings file.
    const RecentFiles& recentFiles() const { return recentFiles_; }
    void rememberRecentFile(const QString& path);
    DocumentCommands& documents() const { return *documents_; }
    // The journal of each run, and the recovery of those a crash left.
    WindowCrashProtection& crashProtection() const { return *crashProtection_; }

    // Run control. The acquisition measures on a thread of its own; the
    // points it finishes are stored and drawn here.
    void startRun();
    void stopRun();
    bool runInProgress() const;
    Acquisition& acquisition() const;
    // The program ends: a run still going on stops without a word.
    void stopRunBeforeShutdown();
    // Esc stops a run going on.
    void stopOnEscape(QKeyEvent* event);

    // The graph: axis scaling, the redraw timer, full redraws and live
    // points, the mouse actions.
    void scaleAxes();
    void redrawGraph();
    void drawScheduledGraph();
    void drawGraph();
    // One point of the live curve, in the colour of `cycle` (0: the cycle
    // being measured).
    void drawPoint(double potential, double capacitance, int cycle = 0);
    // What a full redraw takes from the controls besides the axes: damping,
    // curves shown and colours.
    PlotOptions plotOptions() const;
    // Empties the read-outs (the status says "Measuring" during a run) and
    // redraws: a double click on the plot.
    void clearReadoutsAndRedraw();
    // A Shift-click on the plot or its frame shows the capacitance at the
    // pointer's height. `held` are the buttons still down after the release;
    // `pos` is in the coordinates of the widget clicked.
    void showCapacitanceAt(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                           Qt::MouseButtons held, QPoint pos);
    // The unit capacitances are shown and written in, and its name.
    double shownUnitFactor() const;
    QString shownUnitName() const;

    // Sweep values follow the sweep edits; the period texts follow them.
    void takeSweepText(SweepText which, const QString& text);
    // Fills pointsPerCycle and sweepPotentials from the scale's potential
    // limits and the step; anything but Built leaves them unchanged.
    SweepProgramResult buildSweepProgram();

    // The texts of the five fields that define a run, as they stand.
    SweepFieldTexts sweepFieldTexts() const;
    // The texts the measurement held was measured or loaded with (the
    // fields' own texts while it has none): what the files and the report
    // say it was measured with, whatever the fields were changed to since.
    SweepFieldTexts measurementSweepTexts() const;
    // Marks every numeric field whose text is not the value in use, and
    // locks the run-defining fields while a run is in progress.
    void refreshFieldMarks();

    // Replaces the message boxes (tests answer them without a screen).
    void setPrompts(std::unique_ptr<UserPrompts> prompts);
    UserPrompts& prompts() const { return *prompts_; }

    // Whether the settings asked for a maximized window at start.
    bool startMaximized() const { return startMaximized_; }
    // Before the first show: the place and size the window had last time,
    // or its design size centred, inside the available area of the screen.
    // From then on the window's place and size are kept at close.
    void placeOnScreen();
    // Why the settings file, there at the start, could not be read (empty
    // when it could): the program runs with the defaults and its end leaves
    // the file as it is.
    QString settingsReadError() const { return settingsReadError_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void connectEvents();
    // Startup and shutdown halves: the settings read and written, the port
    // driver opened and closed.
    void startUp();
    void closeDown();
    // The end of the session asks about unsaved data as a close does.
    void commitSessionData(QSessionManager& manager);

    // A text the measurement file keeps was changed.
    void fileTextChanged();

    // Declared before the parts below, so that they outlive them.
    AppWindows* windows_ = nullptr;
    std::unique_ptr<MainWindowActions> windowActions_;
    ParameterPanel* parameterPanel_;
    GraphPanel* graphPanel_;
    GraphCommands* graphCommands_;
    QLabel* instrumentsLabel_;
    QTimer* redrawTimer_;
    GraphScale scale_;
    QString documentFileName_;
    QString initialDirectory_;
    QString lastFileFolder_;
    std::optional<SweepFieldTexts> measuredWith_;
    std::unique_ptr<IoPortDriver> portDriver_;
    QString programDir_;
    ExperimentFacts experimentFacts_;
    QString caption_;
    std::optional<int> runPercent_;
    QString settingsPath_;
    std::unique_ptr<UserPrompts> prompts_;
    bool startMaximized_ = false;
    std::optional<QRect> storedGeometry_;
    bool placedOnScreen_ = false;
    QString settingsReadError_;
    bool closed_ = false;
    InstrumentClock* clock_;
    std::unique_ptr<DocumentWindow> documentWindow_;
    std::unique_ptr<DocumentCommands> documents_;
    // The one measurement; a child of the window.
    Measurement* measurement_;
    std::unique_ptr<WindowCrashProtection> crashProtection_;
    std::unique_ptr<RunBinding> run_;
    RecentFiles recentFiles_;
    AnalysisWindow* analysisWindow_ = nullptr;
};
