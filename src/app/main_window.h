#pragma once

#include "graph/graph_scale.h"
#include "graph/plot_widgets.h"
#include "instrument/clock.h"
#include "instrument/port_driver.h"
#include "measurement/acquisition.h"
#include "measurement/measurement_state.h"
#include "measurement/parameter_fields.h"
#include "measurement/run_control.h"
#include "measurement/sweep_program.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class AppWindows;
class DocumentCommands;
class DocumentWindow;
class ProfileDocument;
class QAction;
class QKeyEvent;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSessionManager;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;
class RadioGroup;
class SpinEdit;
class UserPrompts;
class WindowCrashProtection;

// The main window: parameter panel, graph with its status panels and the
// description memo, menus, tool bar and status bar. It owns the measurement,
// the display scale and the document's file name.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `clock` is the instrument clock of the port driver (tests pass a virtual one).
    explicit MainWindow(const QString& programDir, InstrumentClock& clock = steadyInstrumentClock(),
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    QString programDir() const { return programDir_; }
    QString iniPath() const;

    // Startup and shutdown halves.
    void FormCreate();
    void FormClose();

    // Small commands that open another window.
    void HelpAbout1Execute();
    void Graphsetup1Click();
    void Printersetup1Click();
    // The report: the print setup dialog, then the printed page.
    void Print1Click();
    void Viewdatatext1Click();
    void Devicesetup1Click();
    void Helpindex1Click();

    // The graph: axis scaling, the redraw timer, full redraws and live
    // points, the mouse actions.
    void XYFactors();
    void Redraw();
    void Timer2Timer();
    void DrawGraph();
    void DrawPoint(double potential, double capacitance);
    void PaintBox1Paint();
    // `held` are the buttons still down after the release; `pos` is in the
    // coordinates of `sender` (the plot area or the frame box).
    void PaintBox2MouseUp(QWidget* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                          Qt::MouseButtons held, QPoint pos);
    void PaintBox2DblClick();

    // Sweep values from the sweep edits, the period texts, the sweep program.
    void SweepEditChange();
    void PotStepEditChange();
    void CyclesEditChange();
    void UpdatePointPeriod();
    // Fills PointsPerCycle and SweepPotentials from PotMin, PotMax and the
    // step; anything but Built leaves them unchanged and the run must not start.
    SweepProgramResult BuildSweepProgram();

    // The texts of the five fields that define a run, as they stand.
    SweepFieldTexts sweepFieldTexts() const;
    // The texts the measurement held was measured or loaded with (the
    // fields' own texts while it has none): what the files and the report
    // say it was measured with, whatever the fields were changed to since.
    SweepFieldTexts measurementSweepTexts() const;
    std::optional<SweepFieldTexts> MeasuredWith;

    // Marks every numeric field whose text is not the value in use, and
    // locks the run-defining fields while a run is in progress.
    void refreshFieldMarks();

    // Run control: start, stop. The acquisition measures on a thread of its
    // own; every point it finishes comes back through storeRunPoint.
    void BitBtnRunClick();
    void BitBtnStopClick();
    bool runInProgress() const { return acquisition_->isRunning(); }
    Acquisition& acquisition() const { return *acquisition_; }
    // The one place a finished point enters the measurement: its cell and
    // indices, then the live curve.
    void storeRunPoint(const StoredPoint& point);
    // The program ends: a run still going on stops without a word.
    void stopRunBeforeShutdown();
    void Run1Click() { BitBtnRunClick(); }
    void Stop1Click() { BitBtnStopClick(); }
    void FormKeyDown(QKeyEvent* event);

    // Document commands. FileSaveAs1Execute is the save command of Save (a
    // dialog only while the data belong to no file); FileSaveAsItemClick is
    // Save As (always the dialog, with the current name filled in).
    void FileNew1Execute();
    void FileOpen1Execute();
    void FileSaveAs1Execute();
    void FileSaveAsItemClick();
    void FileExit1Execute();
    DocumentCommands& documents() const { return *documents_; }
    // The journal of each run, and the recovery of those a crash left.
    WindowCrashProtection& crashProtection() const { return *crashProtection_; }

    // Replaces the message boxes (tests answer them without a screen).
    void setPrompts(std::unique_ptr<UserPrompts> prompts);
    UserPrompts& prompts() const { return *prompts_; }

    // Whether the settings asked for a maximized window at start.
    bool startMaximized() const { return startMaximized_; }

    // The other windows, set once all seven exist.
    AppWindows* windows = nullptr;

    MeasurementState Measurement;
    GraphScale Scale;
    QString DocumentFileName;
    // Where the file dialogs open: read from the settings at start, then the
    // folder of each file opened or saved.
    QString InitialDirectory;
    // The folder of the last file opened or saved in this session (empty when
    // none): what the close writes under "Initial directory".
    QString LastFileFolder;

    // Tool bar.
    QToolBar* ToolBar1;
    QToolButton* ToolButton9;
    QToolButton* ToolButton1;
    QToolButton* ToolButton2;
    QToolButton* ToolButton4;
    QToolButton* ToolButton5;
    QToolButton* ToolButton6;
    QToolButton* ToolButton8;
    QToolButton* SpeedButton1;
    QToolButton* BitBtnRun;
    QToolButton* BitBtnStop;

    // Parameter panel.
    QFrame* Panel1;
    QGroupBox* CapacitanceAxisBox;
    QLineEdit* CurrMinEdit;
    QLineEdit* CurrMaxEdit;
    QComboBox* CurrUnitBox;
    QLineEdit* DiffMinEdit;
    QLineEdit* DiffMaxEdit;
    QLineEdit* DampingEdit;
    QComboBox* DampingBox;
    QGroupBox* PotentialBox;
    QLineEdit* PotMinEdit;
    QLineEdit* PotMaxEdit;
    QGroupBox* SweepBox;
    QLineEdit* SweepEdit;
    QLineEdit* PotStepEdit;
    QLineEdit* CyclesEdit;
    RadioGroup* GraphSelection;
    SpinEdit* SelectedCycle;
    RadioGroup* GraphType;
    SpinEdit* ReferenceCycle;
    QGroupBox* OptionsBox;
    SpinEdit* Electrodes;
    QComboBox* RangeBox;
    QGroupBox* InformationsBox;
    QLabel* Label3;
    QLabel* Label10;

    // Graph panel.
    QFrame* Panel2;
    QLabel* Panel5;
    QLabel* Panel6;
    QLabel* Panel7;
    QLabel* Panel8;
    QLabel* Panel3;
    QLabel* Panel4;
    PlotFrame* PaintBox1;
    PlotArea* PaintBox2;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QPlainTextEdit* Memo1;

    // Actions and menu items.
    QAction* FileNew1;
    QAction* FileOpen1;
    QAction* FileSave1;
    QAction* FileSaveAs1;
    QAction* FileExit1;
    QAction* EditCut1;
    QAction* EditCopy1;
    QAction* EditPaste1;
    QAction* HelpAbout1;
    QAction* Printersetup1;
    QAction* Print1;
    QAction* Viewdatatext1;
    QAction* Run1;
    QAction* Stop1;
    QAction* Graphsetup1;
    QAction* Devicesetup1;
    QAction* Helpindex1;

    QTimer* Timer2;

    // The port driver every bus cycle goes through; the status bar says which.
    std::unique_ptr<IoPortDriver> PortDriver;
    QLabel* InstrumentsLabel;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar(QWidget* client);
    void createParameterPanel(QWidget* client);
    void createGraphPanel(QWidget* client);
    void connectEvents();
    void readSetupSettings(const ProfileDocument& ini);
    void writeSetupSettings(ProfileDocument& ini) const;
    void updateEditActions();
    void setRunning(bool running);
    // Run start in its steps: what refuses a run, then (once nothing can
    // fail any more) the change of state, then the instruments.
    std::optional<QString> runStartRefusal() const;
    void beginRun(RunLayout&& layout);
    void startAcquisition();
    void stopRun(RunStop how);
    // The status panels show the latest point and its readings.
    void showRunProgress(qint64 readings);
    void finishRun(const RunEnd& end);
    // The end of the session asks about unsaved data as a close does.
    void commitSessionData(QSessionManager& manager);

    QString programDir_;
    std::unique_ptr<UserPrompts> prompts_;
    bool startMaximized_ = false;
    bool closed_ = false;
    InstrumentClock* clock_;
    Acquisition* acquisition_;
    std::unique_ptr<RunInstruments> runInstruments_;
    // How a stop asked for is reported when the run has ended.
    RunStop stopAs_ = RunStop::ByOperator;
    StoredPoint lastPoint_;
    std::unique_ptr<DocumentWindow> documentWindow_;
    std::unique_ptr<DocumentCommands> documents_;
    std::unique_ptr<WindowCrashProtection> crashProtection_;
};
