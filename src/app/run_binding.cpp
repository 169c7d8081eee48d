#include "app/run_binding.h"

#include "app/app_windows.h"
#include "app/graph_panel.h"
#include "app/journal_recovery.h"
#include "app/main_window.h"
#include "app/main_window_actions.h"
#include "app/parameter_panel.h"
#include "app/run_messages.h"
#include "app/run_progress_view.h"
#include "core/fixed_notation.h"
#include "core/number_reader.h"
#include "core/paced_update.h"
#include "files/document_commands.h"
#include "instrument/calibration_fields.h"
#include "instrument/clock.h"
#include "instrument/device_dialog.h"
#include "instrument/device_texts.h"
#include "instrument/port_driver.h"
#include "measurement/acquisition.h"
#include "measurement/measurement.h"
#include "measurement/run_layout.h"
#include "measurement/run_outcome.h"
#include "measurement/sweep_program.h"
#include "widgets/prompts.h"
#include "widgets/spin_edit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <algorithm>

namespace {

// The run reaches the instruments through the device dialog's driver, on
// the acquisition's thread; steady time is the port driver's clock.
class DeviceInstruments final : public RunInstruments {
public:
    explicit DeviceInstruments(InstrumentDriver& driver) : d_(driver) {}
    double timerTime() override { return d_.timerTime(); }
    double meterCapacitance() override { return d_.meterCapacitance(); }
    void meterSetPotential(double potential) override { d_.meterSetPotential(potential); }
    void timerReset() override { d_.timerReset(); }
    void timerStart() override { d_.timerStart(); }
    void timerStop() override { d_.timerStop(); }
    void meterOn(int electrodes, int range, double potential) override {
        d_.meterOn(static_cast<std::uint8_t>(electrodes), static_cast<std::uint8_t>(range),
                   potential);
    }
    void meterOff() override { d_.meterOff(); }
    bool portFailed() override { return d_.portDriver() && d_.portDriver()->failed(); }
    QString portFailure() override {
        return d_.portDriver() ? portProblemText(d_.portDriver()->failure()) : QString();
    }
    std::int64_t steadyNanoseconds() override { return d_.clock().now().count(); }
    void waitUntilSteady(std::int64_t steadyNs) override {
        d_.clock().waitUntil(InstrumentClock::Duration(steadyNs));
    }

private:
    InstrumentDriver& d_;
};

// The potential limits of the fields, in volts.
double potentialOf(const QLineEdit* edit) {
    return readNumber(edit->text()) * 0.001;
}

} // namespace

RunBinding::RunBinding(MainWindow& window, Measurement& measurement)
    : window_(window), measurement_(measurement) {
    acquisition_ = new Acquisition(this);
    acquisition_->setObjectName(QStringLiteral("Acquisition"));
    connect(acquisition_, &Acquisition::pointFinished, this, &RunBinding::storePoint);
    connect(acquisition_, &Acquisition::readingCount, this, &RunBinding::showProgress);
    connect(acquisition_, &Acquisition::runEnded, this, &RunBinding::finish);
    pacedPanels_ = new PacedUpdate(
        RunProgressView::kShowIntervalMs, [this] { showLatestPoint(); }, this);
    progressView_ = new RunProgressView(window);
    connect(acquisition_, &Acquisition::workerPriority, this, &RunBinding::showWorkerPriority);
    priorityNote_ = new QLabel(window.statusBar());
    priorityNote_->setObjectName(QStringLiteral("PriorityNote"));
    // A label showing a value is described, not named: a name would hide its text.
    priorityNote_->setAccessibleDescription(tr("Acquisition priority"));
    priorityNote_->setToolTip(
        tr("The system allows the acquisition neither real-time scheduling nor a higher "
           "priority: while other programs keep the processors busy, each point averages "
           "fewer readings."));
    priorityNote_->hide();
    window.statusBar()->addPermanentWidget(priorityNote_);
}

RunBinding::~RunBinding() = default;

bool RunBinding::isRunning() const {
    return acquisition_->isRunning();
}

std::optional<QString> RunBinding::refusal() const {
    const MeasurementState& m = measurement_.state();
    if (auto refusal = sweepFieldRefusal(window_.sweepFieldTexts(), m))
        return fieldRefusalText(*refusal);
    const ParameterPanel& panel = *window_.parameterPanel();
    if (auto refusal = fieldRefusal(NumericField::QuietTime, panel.quietTimeEdit->text(), m))
        return fieldRefusalText(*refusal);
    RunRequest request;
    request.potMin = potentialOf(panel.potMinEdit);
    request.potMax = potentialOf(panel.potMaxEdit);
    request.potentialStep = m.potentialStep;
    request.sweepSpeed = m.sweepSpeed;
    request.cycleCount = m.cycleCount;
    request.rangeIndex = panel.chargingCurrentBox->currentIndex();
    if (auto refused = runRefusal(request))
        return runRefusalText(*refused);
    // A calibration that is no number in its limits would measure every
    // point wrong without a word.
    if (auto refused =
            calibrationRefusal(window_.windows()->deviceDialog->driver(), request.rangeIndex))
        return calibrationRefusalText(*refused);
    return std::nullopt;
}

void RunBinding::start() {
    if (isRunning() || !window_.windows())
        return;
    UserPrompts& prompts = window_.prompts();
    if (const auto refused = refusal()) {
        prompts.showError(window_.caption(), *refused);
        return;
    }
    DeviceDialog& device = *window_.windows()->deviceDialog;
    if (!device.checkInstruments() && device.execForRefusedRun() != QDialog::Accepted)
        return;
    // Yes saves; a save that failed keeps the data and ends the command.
    if (!window_.documents().confirmUnsavedData())
        return;

    // Everything that can fail comes first: until the memory is had, the
    // measurement, the caption and the texts stay as they are.
    const ParameterPanel& panel = *window_.parameterPanel();
    RunLayout layout;
    const RunLayoutResult prepared = measurement_.prepareRun(potentialOf(panel.potMinEdit),
                                                             potentialOf(panel.potMaxEdit), layout);
    if (prepared != RunLayoutResult::Ready) {
        // The refusals above leave only memory to fail here.
        prompts.showError(window_.caption(),
                          prepared == RunLayoutResult::OutOfMemory
                              ? tr("There is not enough memory for this run: reduce "
                                   "the number of cycles or enlarge the potential "
                                   "step.")
                              : tr("This run cannot be laid out: check the "
                                   "potential limits, the step and the number of "
                                   "cycles."));
        return;
    }
    begin(std::move(layout));
    window_.crashProtection().runStarted();
    startAcquisition();
}

void RunBinding::begin(RunLayout&& layout) {
    const QDateTime start = QDateTime::currentDateTime();
    window_.documents().runStarted(start);
    const QString startText = startTimeText(start);
    window_.parameterPanel()->runTimeLabel->setText(tr("Run time: ") + startText);
    window_.windowActions()->setRunButtonHint(tr("Start of measurement: ") + startText);
    window_.takeMeasuredWithFromFields();
    // The refusals let only a quiet time in force come this far.
    const double quietTime =
        quietTimeOf(window_.parameterPanel()->quietTimeEdit->text()).value_or(0);

    // The new run's indices before the redraw: the graph starts empty.
    measurement_.beginRun(std::move(layout), startText, quietTime);
    showRunning(true);
    window_.clearReadoutsAndRedraw(); // shows "Measuring"
    pacedPanels_->reset();
    const MeasurementState& m = measurement_.state();
    progressView_->runStarted(
        {static_cast<int>(m.capacitanceTable.size()) - 1, m.pointsPerCycle, m.pointPeriod});
}

void RunBinding::startAcquisition() {
    const MeasurementState& m = measurement_.state();
    const SpinEdit& electrodes = *window_.parameterPanel()->electrodeSystemEdit;
    AcquisitionSetup setup;
    setup.pointPeriod = m.pointPeriod;
    setup.pointsPerCycle = m.pointsPerCycle;
    // The run's cycle count is the one its table was sized for.
    setup.cycleCount = static_cast<int>(m.capacitanceTable.size()) - 1;
    setup.sweepPotentials = m.sweepPotentials;
    // A count typed beyond the limits is held to them, as the spin edit does
    // when it loses the focus.
    setup.electrodes = std::clamp(electrodes.value(), electrodes.minimum(),
                                  std::max(electrodes.minimum(), electrodes.maximum()));
    setup.range = window_.parameterPanel()->chargingCurrentBox->currentIndex();
    setup.quietTime = m.quietTime;
    instruments_ = std::make_unique<DeviceInstruments>(window_.windows()->deviceDialog->driver());
    stopAs_ = RunStop::ByOperator;
    lastPoint_ = {};
    acquisition_->start(setup, *instruments_);
}

void RunBinding::storePoint(const StoredPoint& p) {
    // The title's mark and the journal follow the measurement's signals.
    measurement_.storePoint(p);
    window_.drawPoint(p.potential, p.capacitance, p.cycle);
    const MeasurementState& m = measurement_.state();
    if (p.opensNextCycle && !m.sweepPotentials.empty())
        window_.drawPoint(m.sweepPotentials[0], p.capacitance);
    lastPoint_ = p;
    progressView_->pointFinished(p.cycle, p.point);
}

void RunBinding::showProgress(qint64 readings) {
    lastReadings_ = readings;
    pacedPanels_->request();
}

void RunBinding::showLatestPoint() {
    const StoredPoint& p = lastPoint_;
    const qint64 readings = lastReadings_;
    const GraphScale& s = window_.scale();
    GraphPanel& graph = *window_.graphPanel();
    graph.potentialPanel->setText(fixedText(p.potential * 1000, s.potDecimals) +
                                  QStringLiteral(" mV"));
    graph.capacitancePanel->setText(
        fixedText(p.capacitance / window_.shownUnitFactor(), s.capDecimals) + u' ' +
        window_.shownUnitName());
    graph.pointNumberPanel->setText(QString::number(p.point));
    graph.analysisPanel->setText(tr(" Reading per point: ") + QString::number(readings));
    graph.cyclePanel->setText(QString::number(p.cycle));
}

void RunBinding::stop(RunStop how) {
    if (!isRunning())
        return;
    stopAs_ = how;
    // Returns once the worker has halted the clock, switched the meter off
    // and every point it finished has been stored (finish has run).
    acquisition_->stop();
}

void RunBinding::finish(const RunEnd& end) {
    measurement_.endRun();
    const MeasurementState& m = measurement_.state();
    window_.crashProtection().runStopped();
    showRunning(false);
    pacedPanels_->reset();
    window_.graphPanel()->clearStatusPanels();
    // A message is no place to wait in the middle of a shutdown.
    if (stopAs_ == RunStop::Closing)
        return;
    // How the run ended stays in the status bar, told from the points
    // recorded, and reaches the operator working in another window.
    const RunOutcome outcome = runOutcome(m);
    progressView_->runEnded(runEndLine(outcome, end.reason), recordedLine(outcome));
    UserPrompts& prompts = window_.prompts();
    const QString fault = runEndMessage(end);
    if (!fault.isEmpty()) {
        prompts.showError(QStringLiteral("Morvane"), fault);
        return;
    }
    const RunStop how = end.reason == RunEndReason::Completed ? RunStop::Completed : stopAs_;
    if (runFellBehind(how, end.clockAtStop, end.schedule, m.pointIndex, m.pointPeriod))
        prompts.showInformation(QStringLiteral("Morvane"),
                                sweepTooFastText(end.clockAtStop, m.pointIndex * m.pointPeriod,
                                                 m.sweepSpeed * 1000, m.pointPeriod));
}

void RunBinding::showWorkerPriority(const ThreadPriority& priority) {
    if (priority.raised())
        return;
    priorityNote_->setText(tr("Normal priority: busy programs cost readings"));
    priorityNote_->show();
}

void RunBinding::showRunning(bool running) {
    if (!running)
        priorityNote_->hide();
    window_.windowActions()->showRunning(running);
    window_.refreshFieldMarks();
}
