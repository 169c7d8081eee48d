/*
 * Adapts MainWindow and its Measurement to the DocumentWindow interface that the document commands
 * use. In one direction it reads the parameter panel, the measured sweep, the facts and the
 * analysis settings into SetupTexts and export heads. In the other it writes a loaded file back
 * into the controls and the measurement. It holds only references, so the window and the
 * measurement must outlive the object that makeDocumentWindow returns.
 */
#include "app/document_binding.h"

#include "app/analysis_window.h"
#include "app/build_facts.h"
#include "app/graph_panel.h"
#include "app/main_window.h"
#include "app/main_window_actions.h"
#include "app/parameter_panel.h"
#include "files/document_commands.h"
#include "files/measurement_file.h"
#include "files/text_export.h"
#include "graph/smoothing.h"
#include "measurement/measurement.h"
#include "widgets/list_selection.h"
#include "widgets/spin_edit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace {

class MainDocumentWindow final : public DocumentWindow {
public:
    MainDocumentWindow(MainWindow& w, Measurement& m) : w_(w), m_(m) {}

    Measurement& measurement() override { return m_; }
    QString documentFileName() const override { return w_.documentFileName(); }
    void setDocumentFileName(const QString& path) override { w_.setDocumentFileName(path); }
    void setCaption(const QString& caption) override { w_.setCaption(caption); }
    QString statusText() const override { return w_.graphPanel()->statusPanel->text(); }
    void setStatusText(const QString& text) override {
        w_.graphPanel()->statusPanel->setText(text);
    }
    QString initialDirectory() const override { return w_.initialDirectory(); }
    void setInitialDirectory(const QString& folder) override { w_.fileFolderUsed(folder); }

    bool runInProgress() const override { return w_.runInProgress(); }
    void stopRun() override { w_.stopRun(); }

    // Both byte builders read the controls and the state at the moment of the call, on the calling
    // thread.
    QByteArray measurementFileBytes() const override {
        return ::measurementFileBytes(setupTexts(), description(), m_.state(), unitFactor(),
                                      w_.scale().capDecimals);
    }
    QByteArray textExportBytes() const override {
        return ::textExportBytes(setupTexts(), description(), m_.state(), unitFactor(),
                                 w_.scale().capDecimals);
    }
    // The controls are read here, on the window's thread; the measurement
    // when the work runs.
    std::function<QByteArray()> measurementFileWork() const override {
        // The controls' texts are copied now. The state is captured by reference, so the bytes
        // show the measurement as it is when the work runs, and the measurement must still exist
        // then.
        return [setup = setupTexts(), description = description(), &m = m_.state(),
                factor = unitFactor(), decimals = int(w_.scale().capDecimals)] {
            return ::measurementFileBytes(setup, description, m, factor, decimals);
        };
    }
    std::function<QByteArray()> measurementFileSnapshotWork() const override {
        // Unlike measurementFileWork, the state is copied now, so later changes to the measurement
        // do not reach these bytes.
        return [setup = setupTexts(), description = description(), m = m_.state(),
                factor = unitFactor(), decimals = int(w_.scale().capDecimals)] {
            return ::measurementFileBytes(setup, description, m, factor, decimals);
        };
    }
    std::function<QByteArray()> textExportWork() const override {
        // As in measurementFileWork, the state is read by reference when the work runs.
        return [setup = setupTexts(), description = description(), &m = m_.state(),
                factor = unitFactor(), decimals = int(w_.scale().capDecimals)] {
            return ::textExportBytes(setup, description, m, factor, decimals);
        };
    }

    ExportHead exportHead() const override {
        ExportHead head;
        head.program = QStringLiteral("Morvane ") + programVersion();
        // The source is the file name without its folder, and is left empty for an unsaved
        // measurement.
        if (!w_.documentFileName().isEmpty())
            head.source = QFileInfo(w_.documentFileName()).fileName();
        head.start = exportStartTime(w_.measurement().startTimeText);
        head.description = description();
        head.facts = w_.experimentFacts();
        const SweepFieldTexts sweep = w_.measurementSweepTexts();
        // The potential limits come from the sweep as measured, not from the fields as they may
        // have been edited since.
        std::tie(head.potMin, head.potMax) = sweepLimits(sweep.potMin, sweep.potMax);
        head.analysis = w_.analysisWindow()->settings();
        const PlotOptions options = w_.plotOptions();
        // The damping factor is worked out from the text and unit in the plot options together
        // with the measurement's point period.
        head.dampingFactor =
            smoothingFactor(options.dampingText, options.dampingUnit, w_.measurement().pointPeriod);
        return head;
    }

    LoadBase loadBase() const override {
        // The field texts and the measurement's own values are taken together at the moment of the
        // call.
        LoadBase b;
        b.sweepText = panel().sweepSpeedEdit->text();
        b.stepText = panel().potentialStepEdit->text();
        b.cyclesText = panel().cyclesEdit->text();
        b.potMinText = panel().potMinEdit->text();
        b.potMaxText = panel().potMaxEdit->text();
        b.unitIndex = panel().capacitanceUnitBox->currentIndex();
        b.scaleUnitFactor = w_.scale().capUnitFactor;
        b.sweepSpeed = m_.sweepSpeed();
        b.potentialStep = m_.potentialStep();
        b.pointPeriod = m_.pointPeriod();
        b.cycleCount = m_.cycleCount();
        return b;
    }

    void applyLoadedFile(const MeasurementFileContents& contents,
                         LoadedMeasurement&& loaded) override {
        // The setup values go into the controls as if typed, in file order;
        // the controls' own events follow them.
        for (const auto& [key, value] : contents.assignments) {
            if (QLineEdit* edit = editFor(key))
                edit->setText(value);
            else if (key == SetupKey::CUnits)
                selectItemWithText(panel().capacitanceUnitBox, value);
            else if (key == SetupKey::DampingUnits)
                selectItemWithText(panel().dampingUnitBox, value);
        }
        // The controls are filled before the measurement is loaded. takeMeasuredWithFromFields
        // further down depends on them already holding the file's texts.
        w_.scaleAxes();
        w_.graphPanel()->showDescription(contents.description);

        m_.load(std::move(loaded.state), loaded.startTime);
        // A file without facts leaves none: they belong to the measurement.
        w_.setExperimentFacts(loaded.facts);
        // Like the facts: a file without analysis settings gives the defaults.
        w_.analysisWindow()->setSettings(loaded.analysis);

        // The selected cycle moves to the last loaded cycle. The reference cycle only gets its new
        // maximum.
        panel().selectedCycle->setMaximum(m_.cycleIndex());
        panel().selectedCycle->setValue(m_.cycleIndex());
        panel().referenceCycle->setMaximum(m_.cycleIndex());
        // The fields now hold the texts the data were laid out with.
        w_.takeMeasuredWithFromFields();
        w_.refreshFieldMarks();
    }

    void measurementCleared() override {
        // The measured-with texts are forgotten before the graph is drawn again.
        w_.forgetMeasuredWith();
        panel().runTimeLabel->setText(QCoreApplication::translate("MainWindow", "Run time:"));
        w_.drawGraph();
        setRunHint(QCoreApplication::translate("MainWindow", "Start of measurement"));
    }

    void measurementLoaded() override {
        const QString& start = m_.startTimeText();
        setRunHint(QCoreApplication::translate("MainWindow", "Start of measurement: ") + start);
        panel().runTimeLabel->setText(QCoreApplication::translate("MainWindow", "Run time: ") +
                                      start);
        w_.redrawGraph();
    }

    void closeWindow() override { w_.close(); }
    void measurementFileUsed(const QString& path) override { w_.rememberRecentFile(path); }
    void savedStateChanged() override { w_.showUnsavedMark(); }

private:
    SetupTexts setupTexts() const {
        SetupTexts t;
        t[SetupKey::DateTime] = m_.startTimeText();
        t[SetupKey::CUnits] = panel().capacitanceUnitBox->currentText();
        t[SetupKey::DampingUnits] = panel().dampingUnitBox->currentText();
        // The loop covers every setup key, and keys without an edit keep what was set above. The
        // sweep and quiet-time keys are then overwritten below, so this order must stay.
        for (int k = 0; k < kSetupKeyCount; ++k)
            if (QLineEdit* edit = editFor(static_cast<SetupKey>(k)))
                t.values[static_cast<size_t>(k)] = edit->text();
        // The sweep as measured, not as the fields may have been changed
        // since: the file must reopen as the measurement it holds.
        const SweepFieldTexts sweep = w_.measurementSweepTexts();
        t[SetupKey::PMin] = sweep.potMin;
        t[SetupKey::PMax] = sweep.potMax;
        t[SetupKey::SweepSpeed] = sweep.sweepSpeed;
        t[SetupKey::PotentialStep] = sweep.potentialStep;
        t[SetupKey::Cycles] = sweep.cycles;
        // Like the sweep: the quiet time the data were measured with.
        t[SetupKey::QuietTime] = quietTimeSetupText(m_.quietTime());
        // They cannot change while a run goes on: a run's file holds those
        // it started with.
        t.setFacts(w_.experimentFacts());
        t.setAnalysis(w_.analysisWindow()->settings());
        return t;
    }

    // Only the keys below map to a field. Every other key gives nullptr, which each caller checks.
    QLineEdit* editFor(SetupKey key) const {
        switch (key) {
        case SetupKey::CMin:
            return panel().capMinEdit;
        case SetupKey::CMax:
            return panel().capMaxEdit;
        case SetupKey::Damping:
            return panel().dampingEdit;
        case SetupKey::PMin:
            return panel().potMinEdit;
        case SetupKey::PMax:
            return panel().potMaxEdit;
        case SetupKey::SweepSpeed:
            return panel().sweepSpeedEdit;
        case SetupKey::PotentialStep:
            return panel().potentialStepEdit;
        case SetupKey::Cycles:
            return panel().cyclesEdit;
        case SetupKey::QuietTime:
            return panel().quietTimeEdit;
        default:
            return nullptr;
        }
    }

    QStringList description() const { return w_.graphPanel()->description(); }

    // The capacitance unit factor shown on screen is the one the file and text writers use.
    double unitFactor() const { return w_.shownUnitFactor(); }

    void setRunHint(const QString& hint) { w_.windowActions()->setRunButtonHint(hint); }

    ParameterPanel& panel() const { return *w_.parameterPanel(); }

    MainWindow& w_;
    Measurement& m_;
};

} // namespace

std::unique_ptr<DocumentWindow> makeDocumentWindow(MainWindow& window, Measurement& measurement) {
    return std::make_unique<MainDocumentWindow>(window, measurement);
}
