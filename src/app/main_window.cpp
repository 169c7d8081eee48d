/*
 * The program's main window: it builds the client area (a scrolling parameter panel beside the
 * graph panel, a status bar with the instruments label), creates the helpers that carry documents,
 * runs, crash protection, graph commands and analysis, and wires every menu action and field to
 * its handler. The constructor builds widgets first, then the helpers that take the window and the
 * measurement, then connects signals, and only then runs startUp, which reads the settings file
 * and opens the port driver. Closing goes the other way: closeEvent asks about unsaved data, stops
 * any run, then closeDown writes the settings once and closes the driver. Graph redraws triggered
 * by edits are gathered by one single-shot 100 ms timer and drawn together.
 */
#include "app/main_window.h"

#include "app/about_box.h"
#include "app/analysis_window.h"
#include "app/app_windows.h"
#include "app/build_facts.h"
#include "app/description_settings.h"
#include "app/document_binding.h"
#include "app/experiment_dialog.h"
#include "app/experiment_settings.h"
#include "app/graph_commands.h"
#include "app/graph_panel.h"
#include "app/help_window.h"
#include "app/icons.h"
#include "app/journal_recovery.h"
#include "app/main_window_actions.h"
#include "app/parameter_panel.h"
#include "app/run_binding.h"
#include "app/run_messages.h"
#include "app/window_placement.h"
#include "app/window_settings.h"
#include "core/profile_file.h"
#include "core/settings_location.h"
#include "files/data_view_dialog.h"
#include "files/document_commands.h"
#include "files/measurement_file.h"
#include "graph/axis_numbers.h"
#include "graph/axis_scale.h"
#include "graph/curve_plot.h"
#include "graph/cycle_colours.h"
#include "graph/graph_colors_dialog.h"
#include "graph/graph_view.h"
#include "graph/mouse_readout.h"
#include "graph/plot_widgets.h"
#include "instrument/device_dialog.h"
#include "instrument/port_driver_factory.h"
#include "measurement/measurement.h"
#include "measurement/run_timeline.h"
#include "printing/print_command.h"
#include "printing/print_progress_box.h"
#include "printing/print_setup_dialog.h"
#include "widgets/anchors.h"
#include "widgets/prompts.h"
#include "widgets/radio_group.h"
#include "widgets/spin_edit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace {

// Design client size without the status bar (the menu bar lies outside it).
constexpr QSize kClientDesign(805, 664 - 19);

} // namespace

MainWindow::MainWindow(const QString& programDir, const QString& settingsPath,
                       InstrumentClock& clock, QWidget* parent)
    : QMainWindow(parent), programDir_(programDir), settingsPath_(settingsPath),
      prompts_(std::make_unique<DialogPrompts>(this)), clock_(&clock),
      measurement_(new Measurement(this)) {
    // The measurement is a child of the window, so Qt deletes it with the window.
    measurement_->setObjectName(QStringLiteral("Measurement"));
    setObjectName(QStringLiteral("SDIAppForm"));
    setCaption(QStringLiteral("Morvane"));
    setWindowIcon(appIcon());

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    // The client starts at the design size, the same size handed to Anchors below, so the
    // rectangles given to place are in that design's coordinates.
    client->resize(kClientDesign);

    windowActions_ = std::make_unique<MainWindowActions>(this, client);
    auto* anchors = new Anchors(client, kClientDesign);
    // The parameter panel scrolls where the window is shorter than it (a
    // small screen, a large font); it grows with a taller window.
    auto* parameterScroll = new QScrollArea(client);
    parameterScroll->setObjectName(QStringLiteral("ParameterScrollArea"));
    parameterScroll->setFrameShape(QFrame::NoFrame);
    // The panel only scrolls vertically; its width is fixed by the rectangle below.
    parameterScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    parameterScroll->setWidgetResizable(true);
    parameterPanel_ = new ParameterPanel(parameterScroll);
    // With a resizable scroll widget the panel would shrink to the viewport; this minimum keeps it
    // at its built size, so a short window shows a scroll bar instead of squeezing the fields.
    parameterPanel_->setMinimumSize(parameterPanel_->size());
    parameterScroll->setWidget(parameterPanel_);
    anchors->place(parameterScroll, QRect(8, 32, 201, 591),
                   Anchors::Left | Anchors::Top | Anchors::Bottom);
    graphPanel_ = new GraphPanel(client);
    anchors->place(graphPanel_, QRect(216, 32, 585, 591), Anchors::All);

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar"));
    // The minimum width keeps the status bar wide enough for the instruments label and the crash
    // protection text.
    bar->setMinimumWidth(420);
    setStatusBar(bar);
    instrumentsLabel_ = new QLabel(bar);
    instrumentsLabel_->setObjectName(QStringLiteral("InstrumentsLabel"));
    instrumentsLabel_->setAccessibleDescription(tr("Instruments"));
    // A permanent widget sits at the right of the status bar and is not hidden by temporary
    // messages.
    bar->addPermanentWidget(instrumentsLabel_);

    // Single-shot with a 100 ms interval: redrawGraph starts it only while it is idle, so several
    // changes inside those 100 ms produce one drawing.
    redrawTimer_ = new QTimer(this);
    redrawTimer_->setObjectName(QStringLiteral("Timer2"));
    redrawTimer_->setInterval(100);
    redrawTimer_->setSingleShot(true);

    // The design height 664 covers the client and the status bar; the menu bar's height is added
    // on top of it.
    resize(805, 664 + menuBar()->sizeHint().height());
    setMinimumHeight(508);

    // The helpers below take references to the window and the measurement, so they are made only
    // after every widget they may reach exists.
    documentWindow_ = makeDocumentWindow(*this, *measurement_);
    // Prompts are fetched through a lambda at each use, so a replacement given to setPrompts is
    // seen by the document commands too.
    documents_ = std::make_unique<DocumentCommands>(*documentWindow_,
                                                    [this]() -> UserPrompts& { return *prompts_; });
    crashProtection_ = std::make_unique<WindowCrashProtection>(*this, *measurement_);
    run_ = std::make_unique<RunBinding>(*this, *measurement_);
    graphCommands_ = new GraphCommands(*this);
    // The analysis window gets getters rather than copies: each refresh reads the current
    // measurement, plot options, unit and experiment facts from this window.
    analysisWindow_ = new AnalysisWindow(
        AnalysisSource{[this]() -> const MeasurementState& { return measurement(); },
                       [this] { return plotOptions(); }, [this] { return shownUnitFactor(); },
                       [this] { return shownUnitName(); }, [this] { return experimentFacts(); }},
        this);
    // Connections come before startUp, so any field text startUp sets reaches the same handlers
    // (sweep values, redraws, field marks) as an operator's edit.
    connectEvents();
    startUp();
}

// Covers a window destroyed without a close event; closeEvent stops the run the same way.
MainWindow::~MainWindow() {
    // The worker must be done with the port driver before it goes.
    stopRunBeforeShutdown();
}

// Builds the title from the caption: "Morvane" becomes "Morvane[*]"; "a[*]b" becomes
// "a[*][*]b[*]"; a caption ending in "]", such as "Run [3]", gets the mark before that bracket:
// "Run [3[*]]". caption_ keeps the caption as given, so the percent of a run is never stored in
// it.
void MainWindow::setCaption(const QString& caption) {
    caption_ = caption;
    // "[*]" is where the title shows the mark; one in a file name stays
    // text when doubled.
    QString title = caption;
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    if (title.endsWith(u']'))
        title.insert(title.size() - 1, QStringLiteral("[*]"));
    else
        title += QStringLiteral("[*]");
    // While a run reports a percent, runTitle builds the title from that percent and the marked
    // caption.
    if (runPercent_)
        title = runTitle(*runPercent_, title);
    // The title is set only when it changed, so repeated progress reports with the same text cost
    // nothing.
    if (windowTitle() != title)
        setWindowTitle(title);
}

void MainWindow::showRunPercent(std::optional<int> percent) {
    // The same percent as before changes nothing; std::nullopt removes the percent from the title
    // at the next change.
    if (runPercent_ == percent)
        return;
    runPercent_ = percent;
    setCaption(caption_);
}

// initialDirectory_ is where the next file dialog starts; lastFileFolder_ is what closeDown writes
// to the settings.
void MainWindow::fileFolderUsed(const QString& folder) {
    initialDirectory_ = folder;
    lastFileFolder_ = folder;
}

void MainWindow::takeMeasuredWithFromFields() {
    // Keeps the sweep field texts a measurement was taken with; measurementSweepTexts prefers this
    // copy to the live fields until forgetMeasuredWith clears it.
    measuredWith_ = sweepFieldTexts();
}

void MainWindow::forgetMeasuredWith() {
    measuredWith_.reset();
}

const MeasurementState& MainWindow::measurement() const {
    return measurement_->state();
}

void MainWindow::showUnsavedMark() {
    // The window-modified flag shows or hides the "[*]" mark that setCaption places in the title.
    const bool unsaved = !measurement_->dataSaved();
    if (isWindowModified() != unsaved)
        setWindowModified(unsaved);
}

void MainWindow::fileTextChanged() {
    // Zooming and panning change the limit edits, but not the data.
    if (graphCommands_ && graphCommands_->changingView())
        return;
    documents_->fileTextChanged();
}

void MainWindow::setExperimentFacts(const ExperimentFacts& facts) {
    // Equal facts return early, so reapplying unchanged facts never marks the measurement unsaved.
    if (facts == experimentFacts_)
        return;
    experimentFacts_ = facts;
    fileTextChanged();
}

void MainWindow::editExperimentFacts() {
    ExperimentDialog dialog(this);
    dialog.setFacts(experimentFacts_);
    // During a run the dialog only shows the facts; the second runInProgress check after exec also
    // drops an accepted edit if a run is going on by then.
    dialog.setReadOnly(runInProgress());
    if (dialog.exec() == QDialog::Accepted && !runInProgress())
        setExperimentFacts(dialog.facts());
}

void MainWindow::setPrompts(std::unique_ptr<UserPrompts> prompts) {
    // documents_ reaches prompts through its lambda, so it uses the new object from the next call
    // on.
    prompts_ = std::move(prompts);
}

void MainWindow::connectEvents() {
    const MainWindowActions& a = *windowActions_;
    // The title's mark follows the measurement's saved state.
    connect(measurement_, &Measurement::savedStateChanged, this, &MainWindow::showUnsavedMark);
    connect(a.aboutAction, &QAction::triggered, this, &MainWindow::showAbout);
    connect(a.graphSetupAction, &QAction::triggered, this, &MainWindow::editGraphColors);
    connect(a.printerSetupAction, &QAction::triggered, this, &MainWindow::setUpPrinter);
    connect(a.printAction, &QAction::triggered, this, &MainWindow::printReport);
    connect(a.printButton, &QToolButton::clicked, this, &MainWindow::printReport);
    connect(a.viewDataAction, &QAction::triggered, this, &MainWindow::viewDataText);
    connect(a.viewDataButton, &QToolButton::clicked, this, &MainWindow::viewDataText);
    connect(a.deviceSetupAction, &QAction::triggered, this, &MainWindow::setUpDevices);
    connect(a.analysisAction, &QAction::triggered, this, &MainWindow::showAnalysis);
    connect(a.experimentAction, &QAction::triggered, this, &MainWindow::editExperimentFacts);
    connect(graphPanel_->experimentButton, &QPushButton::clicked, this,
            &MainWindow::editExperimentFacts);
    connect(a.helpIndexAction, &QAction::triggered, this, &MainWindow::showHelpIndex);
    connect(a.newFileAction, &QAction::triggered, this, &MainWindow::newFile);
    connect(a.openFileAction, &QAction::triggered, this, &MainWindow::openFile);
    connect(a.saveAction, &QAction::triggered, this, &MainWindow::save);
    connect(a.saveAsAction, &QAction::triggered, this, &MainWindow::saveAs);
    connect(a.exitAction, &QAction::triggered, this, &MainWindow::exitProgram);
    connect(&a, &MainWindowActions::recentFileChosen, this, &MainWindow::openRecentFile);
    connect(a.runButton, &QToolButton::clicked, this, &MainWindow::startRun);
    connect(a.runAction, &QAction::triggered, this, &MainWindow::startRun);
    connect(a.stopButton, &QToolButton::clicked, this, &MainWindow::stopRun);
    connect(a.stopAction, &QAction::triggered, this, &MainWindow::stopRun);

    // Every axis and curve control asks for a redraw; the sweep edits set
    // the sweep values.
    const ParameterPanel& p = *parameterPanel_;
    // These edits change only the view, so they schedule a redraw through the timer and do not
    // draw at once.
    for (QLineEdit* e : {p.potMinEdit, p.potMaxEdit, p.capMinEdit, p.capMaxEdit, p.dampingEdit,
                         p.diffMinEdit, p.diffMaxEdit})
        connect(e, &QLineEdit::textChanged, this, &MainWindow::redrawGraph);
    for (QComboBox* b : {p.capacitanceUnitBox, p.dampingUnitBox})
        connect(b, &QComboBox::currentIndexChanged, this, &MainWindow::redrawGraph);
    for (SpinEdit* e : {p.selectedCycle, p.referenceCycle})
        connect(e, &SpinEdit::changed, this, &MainWindow::redrawGraph);
    for (RadioGroup* g : {p.graphSelection, p.graphType})
        connect(g, &RadioGroup::clicked, this, &MainWindow::redrawGraph);
    // Each sweep edit is tied to the SweepText its text is taken as; the lambda captures that
    // value per edit.
    const std::pair<QLineEdit*, SweepText> sweepEdits[] = {
        {p.sweepSpeedEdit, SweepText::SweepSpeed},
        {p.potentialStepEdit, SweepText::PotentialStep},
        {p.cyclesEdit, SweepText::Cycles},
    };
    for (const auto& [edit, which] : sweepEdits)
        connect(edit, &QLineEdit::textChanged, this,
                // An init-capture: clang before 16 cannot capture a structured binding.
                [this, which = which](const QString& text) { takeSweepText(which, text); });
    // The timer's single shot is where the gathered redraw requests are finally drawn.
    connect(redrawTimer_, &QTimer::timeout, this, &MainWindow::drawScheduledGraph);
    // After the handlers above have taken what they take, the fields show
    // whether their texts are in force.
    for (QLineEdit* e :
         {p.capMinEdit, p.capMaxEdit, p.diffMinEdit, p.diffMaxEdit, p.dampingEdit, p.potMinEdit,
          p.potMaxEdit, p.sweepSpeedEdit, p.potentialStepEdit, p.cyclesEdit, p.quietTimeEdit})
        connect(e, &QLineEdit::textChanged, this, &MainWindow::refreshFieldMarks);
    for (QComboBox* b : {p.capacitanceUnitBox, p.dampingUnitBox})
        connect(b, &QComboBox::currentIndexChanged, this, &MainWindow::refreshFieldMarks);
    // The texts the measurement file keeps besides the sweep (which it takes
    // from the measurement held): a change makes a measurement held unsaved.
    for (QLineEdit* e : {p.capMinEdit, p.capMaxEdit, p.dampingEdit})
        connect(e, &QLineEdit::textChanged, this, &MainWindow::fileTextChanged);
    for (QComboBox* b : {p.capacitanceUnitBox, p.dampingUnitBox})
        connect(b, &QComboBox::currentIndexChanged, this, &MainWindow::fileTextChanged);
    connect(graphPanel_->descriptionEdit, &QPlainTextEdit::textChanged, this,
            &MainWindow::fileTextChanged);
#if QT_CONFIG(sessionmanager)
    // Lets a session logout ask about unsaved data before the program is ended.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &MainWindow::commitSessionData);
#endif

    const GraphPanel& g = *graphPanel_;
    // The plot keeps its picture in its own image: only a plot never drawn,
    // or resized since, needs the redraw when its frame is painted.
    connect(g.plotFrame, &PlotFrame::painted, this, [this] {
        if (graphPanel_->plotArea->needsRedraw())
            redrawGraph();
    });
    connect(g.plotArea, &PlotArea::resized, this, &MainWindow::redrawGraph);
    // A double click clears the readouts and draws at once, without the 100 ms delay.
    connect(g.plotArea, &PlotArea::doubleClicked, this, &MainWindow::clearReadoutsAndRedraw);
    connect(g.plotArea, &PlotArea::mouseReleased, this, &MainWindow::showCapacitanceAt);
    connect(g.plotFrame, &PlotFrame::mouseReleased, this, &MainWindow::showCapacitanceAt);
}

// ---- Startup and shutdown ----

void MainWindow::startUp() {
    // The capacitance unit box gets a starting choice before the settings are read into the panel.
    parameterPanel_->capacitanceUnitBox->setCurrentIndex(0);
    // A read error is kept in settingsReadError_: main shows it once the window is up, and
    // closeDown will not write over that file.
    const ProfileDocument ini = ProfileDocument::load(settingsFilePath(), &settingsReadError_);
    const WindowSettings settings = readWindowSettings(ini, *parameterPanel_);
    initialDirectory_ = settings.initialDirectory;
    startMaximized_ = settings.maximized;
    storedGeometry_ = settings.geometry;
    // The axes are scaled after the settings filled the fields, so scale_ starts from the stored
    // limits.
    scaleAxes();
    graphPanel_->showDescription(readDescription(ini));
    experimentFacts_ = readExperimentFacts(ini);
    analysisWindow_->setSettings(readAnalysisSettings(ini));
    // No document file is named at start; the title mark then follows the fresh measurement's
    // saved state.
    documentFileName_.clear();
    showUnsavedMark();
    refreshFieldMarks();
    recentFiles_.read(ini);
    windowActions_->showRecentFiles(recentFiles_.paths());
    // Whether the driver opens is seen in the device dialog, not here.
    portDriver_ = createPortDriver(ini, *clock_);
    portDriver_->open();
    portDriver_->setReadMode(true);
    instrumentsLabel_->setText(portDriver_->statusText());
    // Nobody may take simulated data for a measurement.
    instrumentsLabel_->setStyleSheet(
        portDriver_->isSimulated()
            ? QStringLiteral("QLabel { background: #f2b632; color: black; font-weight: bold; "
                             "padding: 0 8px; }")
            : QString());
}

void MainWindow::closeDown() {
    // Only the first call does anything, so a second close event or the destructor cannot write
    // the settings or close the driver twice.
    if (closed_)
        return;
    closed_ = true;
    // All writes of the close land together: the file is either the old one or
    // the new one, never a half-written mix. A file that could not be read
    // is left as it is: writing it would lose what it holds. Once a write
    // failed, the rest of the end writes nothing: the operator hears of it
    // once.
    QString error;
    // The file is read again at close, and this window's values are set into what it holds now
    // before it is saved.
    ProfileDocument ini = ProfileDocument::load(settingsFilePath(), &error);
    bool written = false;
    // Three cases: a read error seen at start writes nothing and says nothing more; a read error
    // now writes nothing and says why; otherwise every section is written and saved in one save
    // call.
    if (!settingsReadError_.isEmpty()) {
        error.clear(); // said at the start
    } else if (!error.isEmpty()) {
        error += tr("\nThe settings file is left as it is.");
    } else {
        writeWindowSettings(ini, *parameterPanel_,
                            {lastFileFolder_, isMaximized(),
                             placedOnScreen_ ? std::optional(normalGeometry()) : std::nullopt});
        // Without the other windows their dialogs' settings are not written.
        if (windows_) {
            windows_->graphColorsDialog->writeSettings(ini);
            windows_->printSetupDialog->writeSettings(ini);
            windows_->deviceDialog->writeSettings(ini);
        }
        writeDescription(ini, graphPanel_->description());
        writeExperimentFacts(ini, experimentFacts_);
        writeAnalysisSettings(ini, analysisWindow_->settings());
        recentFiles_.write(ini);
        written = ini.save(settingsFilePath(), &error);
    }
    if (!written) {
        // When nothing was written, the device dialog is told not to write the settings file on
        // its own either.
        if (windows_ && windows_->deviceDialog)
            windows_->deviceDialog->leaveSettingsFileAlone();
        if (!error.isEmpty())
            prompts_->showError(caption(), error);
    }

    // The device dialog lets go of the driver before the driver is closed and released.
    if (windows_ && windows_->deviceDialog)
        windows_->deviceDialog->detachPortDriver();
    if (portDriver_)
        portDriver_->close();
    portDriver_.reset();
}

void MainWindow::placeOnScreen() {
    // The stored geometry chooses the screen under its centre; with none, or a centre on no
    // screen, the primary screen is used, and with no screen at all the window stays where it is.
    QScreen* screen =
        storedGeometry_ ? QGuiApplication::screenAt(storedGeometry_->center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is the window manager's and unknown before the first show:
    // room for a title bar and thin borders is kept free.
    const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    // With a frame width of 2 and a title bar of 24, the margins kept free are 2 left, 26 top, 2
    // right and 2 bottom.
    const QMargins frame(border, titleBar + border, border, border);
    const QRect placed =
        fittedWindowGeometry(storedGeometry_, size(), screen->availableGeometry(), frame);
    // A large font grows the minimum too; the parameter panel scrolls instead.
    setMinimumSize(minimumSize().boundedTo(placed.size()));
    setGeometry(placed);
    placedOnScreen_ = true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // However the close was asked for, unsaved data are asked about first;
    // Cancel, or a save that failed, keeps the program as it was.
    if (!closed_ && !documents_->confirmClose()) {
        event->ignore();
        return;
    }
    // Nothing may measure once the port driver is closed: a run still going
    // on stops first (clock halted, meter off).
    stopRunBeforeShutdown();
    closeDown();
    event->accept();
}

void MainWindow::commitSessionData(QSessionManager& manager) {
#if QT_CONFIG(sessionmanager)
    // Without leave to ask, nothing can be asked: the close that may follow asks.
    if (closed_ || (measurement_->dataSaved() && !runInProgress()) || !manager.allowsInteraction())
        return;
    const bool mayEnd = documents_->confirmClose();
    // The session is released after the question was answered, so other programs may interact
    // again; a refusal cancels the logout.
    manager.release();
    if (!mayEnd)
        manager.cancel();
#else
    Q_UNUSED(manager);
#endif
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // stopOnEscape either accepts the event or ignores it; only an ignored key is passed to
    // QMainWindow.
    stopOnEscape(event);
    if (!event->isAccepted())
        QMainWindow::keyPressEvent(event);
}

void MainWindow::stopOnEscape(QKeyEvent* event) {
    // Escape stops a run only while the stop button is enabled; otherwise the key is marked
    // ignored, because Qt delivers it accepted.
    if (event->key() == Qt::Key_Escape && windowActions_->stopButton->isEnabled()) {
        stopRun();
        event->accept();
        return;
    }
    event->ignore();
}

// ---- Run control ----

void MainWindow::startRun() {
    run_->start();
}

void MainWindow::stopRun() {
    // ByOperator and Closing tell the run binding why the run ends; closing uses the latter.
    run_->stop(RunStop::ByOperator);
}

void MainWindow::stopRunBeforeShutdown() {
    run_->stop(RunStop::Closing);
}

bool MainWindow::runInProgress() const {
    return run_->isRunning();
}

Acquisition& MainWindow::acquisition() const {
    return run_->acquisition();
}

// ---- Commands that open another window ----

void MainWindow::showAbout() {
    if (windows_)
        windows_->aboutBox->exec();
}

void MainWindow::editGraphColors() {
    if (windows_)
        windows_->graphColorsDialog->exec();
    // The graph is redrawn after the colour dialog whether or not colours changed.
    redrawGraph();
}

void MainWindow::setUpPrinter() {
    // The report's printer; the print setup dialog shows a change at its
    // next refresh.
    if (windows_)
        windows_->printSetupDialog->printerSetup(this);
}

void MainWindow::printReport() {
    // Printing starts only after the print setup dialog is accepted.
    if (!windows_ || windows_->printSetupDialog->exec() != QDialog::Accepted)
        return;
    const ParameterPanel& p = *parameterPanel_;
    ReportSource source;
    source.measurement = &measurement_->state();
    source.scale = &scale_;
    source.caption = caption();
    source.documentFileName = documentFileName_;
    source.description = graphPanel_->description();
    // The report prints the sweep texts the measurement was taken with when such a copy is kept,
    // otherwise the fields' current texts.
    const SweepFieldTexts sweep = measurementSweepTexts();
    source.potMin = sweep.potMin;
    source.potMax = sweep.potMax;
    source.sweep = sweep.sweepSpeed;
    source.potStep = sweep.potentialStep;
    source.cycles = sweep.cycles;
    source.damping = p.dampingEdit->text();
    source.dampingUnit = p.dampingUnitBox->currentText();
    source.capMin = p.capMinEdit->text();
    source.capMax = p.capMaxEdit->text();
    source.capUnit = p.capacitanceUnitBox->currentText();
    source.facts = experimentFacts_;
    if (windows_->printSetupDialog->includeAnalysis()) {
        // The analysis is refreshed before its tables are copied, so the report shows results for
        // the current measurement.
        analysisWindow_->refresh();
        for (const AnalysisTable& table : analysisWindow_->tables())
            source.results.push_back({table.title, tableItems(table)});
    }
    source.colourPerCycle = windows_->graphColorsDialog->colourPerCycle();
    source.palette = windows_->graphColorsDialog->cyclePalette();
    printReportCommand(
        *windows_->printSetupDialog, *windows_->printProgressBox, source,
        [this](const QString& text) { prompts_->showError(caption(), text); }, this);
}

void MainWindow::viewDataText() {
    if (windows_)
        windows_->dataViewDialog->exec();
}

void MainWindow::showAnalysis() {
    analysisWindow_->show();
    analysisWindow_->raise();
    analysisWindow_->activateWindow();
}

void MainWindow::setUpDevices() {
    // The device test would reach the port the run's worker is using.
    if (windows_ && !runInProgress())
        windows_->deviceDialog->exec();
}

void MainWindow::showHelpIndex() {
    showHelp(this, helpFileCandidates(programDir_, configuredInstallLayout()));
}

// ---- Document commands ----

void MainWindow::newFile() {
    documents_->newDocument();
}

void MainWindow::openFile() {
    documents_->open();
}

bool MainWindow::openMeasurementFile(const QString& path) {
    return documents_->openFile(path);
}

void MainWindow::openRecentFile(const QString& path) {
    // A recent entry whose file is gone is removed from the list and the menu before the error is
    // shown; nothing is opened.
    if (!QFileInfo(path).isFile()) {
        recentFiles_.remove(path);
        windowActions_->showRecentFiles(recentFiles_.paths());
        prompts_->showError(caption(),
                            tr("The file %1 no longer exists. It was removed from the list of "
                               "recent files.")
                                .arg(path));
        return;
    }
    documents_->openFile(path);
}

void MainWindow::rememberRecentFile(const QString& path) {
    recentFiles_.add(path);
    windowActions_->showRecentFiles(recentFiles_.paths());
}

void MainWindow::save() {
    documents_->save();
}

void MainWindow::saveAs() {
    documents_->saveAs();
}

void MainWindow::exitProgram() {
    documents_->exit();
}

// ---- The graph ----

void MainWindow::scaleAxes() {
    const PlotArea& plot = *graphPanel_->plotArea;
    // The axis controls are read at the plot's current pixel size, and scale_ receives the limits
    // and factors.
    const AxisLabels typed =
        ::scaleAxes(parameterPanel_->axisControls(plot.width(), plot.height()), scale_);
    // A zoomed potential axis shows its view; the sweep keeps its limits.
    if (graphCommands_)
        applyPotentialView(scale_, graphCommands_->potentialView(), plot.width());
    // The captions of the axes' ends read as the numbers beside them.
    graphPanel_->showAxisLabels(axisEndLabels(scale_, typed));
}

void MainWindow::redrawGraph() {
    // Clearing penUp makes the next point start a new line rather than join the last one.
    scale_.penUp = false;
    // A burst of changes gives one redraw, 100 ms after the first.
    if (!redrawTimer_->isActive())
        redrawTimer_->start();
}

void MainWindow::drawScheduledGraph() {
    scale_.penUp = false;
    // Stopping the timer also cancels a pending redraw when this is reached by a direct call.
    redrawTimer_->stop();
    drawGraph();
}

PlotOptions MainWindow::plotOptions() const {
    const ParameterPanel& p = *parameterPanel_;
    PlotOptions o;
    o.dampingText = p.dampingEdit->text();
    o.dampingUnit = p.dampingUnitBox->currentIndex();
    o.curves = p.curveChoice();
    // Without the colour dialog the options keep their default colours.
    if (windows_ && windows_->graphColorsDialog) {
        o.background = windows_->graphColorsDialog->backgroundColor();
        o.curve = windows_->graphColorsDialog->curveColor();
        o.colourPerCycle = windows_->graphColorsDialog->colourPerCycle();
        o.palette = windows_->graphColorsDialog->cyclePalette();
    }
    return o;
}

void MainWindow::drawGraph() {
    scaleAxes();
    graphPanel_->drawGraph(scale_, measurement_->state(), plotOptions(), shownUnitName());
}

void MainWindow::drawPoint(double potential, double capacitance, int cycle) {
    QColor curve = Qt::blue;
    if (windows_ && windows_->graphColorsDialog) {
        curve = windows_->graphColorsDialog->curveColor();
        // With a colour per cycle, the colour comes from the cycle given, or from the
        // measurement's current cycle when the cycle is 0 or less; without the colour dialog the
        // point is blue.
        if (windows_->graphColorsDialog->colourPerCycle())
            curve = curveColourOf(measurement(), plotOptions(),
                                  cycle > 0 ? cycle : measurement().cycleIndex);
    }
    graphPanel_->drawPoint(scale_, potential, capacitance, curve);
}

void MainWindow::clearReadoutsAndRedraw() {
    // The readouts are cleared according to whether a measurement is going on.
    graphPanel_->clearReadouts(measurement_->measuring());
    drawGraph();
}

void MainWindow::showCapacitanceAt(Qt::MouseButton, Qt::KeyboardModifiers shift,
                                   Qt::MouseButtons held, QPoint pos) {
    // Only a release with Shift alone held gives a readout; other releases do nothing at all.
    if (!isShiftOnlyRelease(shift, held))
        return;
    // The readout converts the release height into a capacitance text; when none comes back, the
    // analysis panel keeps its text, but the graph is still redrawn.
    if (const auto text =
            capacitanceReadout(scale_, graphPanel_->plotArea->height(), pos.y(), shownUnitName()))
        graphPanel_->analysisPanel->setText(*text);
    redrawGraph();
}

double MainWindow::shownUnitFactor() const {
    // The factor and name follow the chosen unit index together with the scale's own capacitance
    // factor, so the shown values and their unit always agree.
    return displayUnitFactor(parameterPanel_->capacitanceUnitBox->currentIndex(),
                             scale_.capUnitFactor);
}

QString MainWindow::shownUnitName() const {
    return displayUnitName(parameterPanel_->capacitanceUnitBox->currentIndex(),
                           scale_.capUnitFactor);
}

// ---- Sweep values and field marks ----

void MainWindow::takeSweepText(SweepText which, const QString& text) {
    // The point period is shown again only when the measurement took the text.
    if (measurement_->takeSweepText(which, text))
        parameterPanel_->showPointPeriod(pointPeriodText(measurement_->pointPeriod()));
}

SweepProgramResult MainWindow::buildSweepProgram() {
    // The sweep program is built from the potential limits held in scale_.
    return measurement_->buildSweepProgram(scale_.potMin, scale_.potMax);
}

SweepFieldTexts MainWindow::sweepFieldTexts() const {
    return parameterPanel_->sweepFieldTexts();
}

SweepFieldTexts MainWindow::measurementSweepTexts() const {
    // While a measurement's own sweep texts are kept they win over the fields, so editing the
    // fields after a run does not change what is printed for it.
    return measuredWith_ ? *measuredWith_ : sweepFieldTexts();
}

void MainWindow::refreshFieldMarks() {
    // Each field is marked against the measurement's state, showing whether its text is in force.
    parameterPanel_->refreshFieldMarks(measurement_->state());
}
