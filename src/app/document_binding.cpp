#include "app/document_binding.h"

#include "app/main_window.h"
#include "files/document_commands.h"
#include "files/measurement_file.h"
#include "files/text_export.h"
#include "widgets/spin_edit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

namespace {

class MainDocumentWindow final : public DocumentWindow {
public:
    explicit MainDocumentWindow(MainWindow& w) : w_(w) {}

    MeasurementState& measurement() override { return w_.Measurement; }
    QString documentFileName() const override { return w_.DocumentFileName; }
    void setDocumentFileName(const QString& path) override { w_.DocumentFileName = path; }
    void setCaption(const QString& caption) override { w_.setWindowTitle(caption); }
    QString statusText() const override { return w_.Panel5->text(); }
    void setStatusText(const QString& text) override { w_.Panel5->setText(text); }
    QString initialDirectory() const override { return w_.InitialDirectory; }
    void setInitialDirectory(const QString& folder) override {
        w_.InitialDirectory = folder;
        w_.LastFileFolder = folder;
    }

    bool runInProgress() const override { return w_.runInProgress(); }
    void stopRun() override { w_.BitBtnStopClick(); }

    QByteArray measurementFileBytes() const override {
        return ::measurementFileBytes(setupTexts(), description(), w_.Measurement, unitFactor(),
                                      w_.Scale.CapDecimals);
    }
    QByteArray textExportBytes() const override {
        return ::textExportBytes(setupTexts(), description(), w_.Measurement, unitFactor(),
                                 w_.Scale.CapDecimals);
    }
    // The controls are read here, on the window's thread; the measurement
    // when the work runs.
    std::function<QByteArray()> measurementFileWork() const override {
        return [setup = setupTexts(), description = description(), &m = w_.Measurement,
                factor = unitFactor(), decimals = int(w_.Scale.CapDecimals)] {
            return ::measurementFileBytes(setup, description, m, factor, decimals);
        };
    }
    std::function<QByteArray()> textExportWork() const override {
        return [setup = setupTexts(), description = description(), &m = w_.Measurement,
                factor = unitFactor(), decimals = int(w_.Scale.CapDecimals)] {
            return ::textExportBytes(setup, description, m, factor, decimals);
        };
    }

    LoadBase loadBase() const override {
        LoadBase b;
        b.sweepText = w_.SweepEdit->text();
        b.stepText = w_.PotStepEdit->text();
        b.cyclesText = w_.CyclesEdit->text();
        b.potMinText = w_.PotMinEdit->text();
        b.potMaxText = w_.PotMaxEdit->text();
        b.unitIndex = w_.CurrUnitBox->currentIndex();
        b.scaleUnitFactor = w_.Scale.CapUnitFactor;
        b.SweepSpeed = w_.Measurement.SweepSpeed;
        b.PotentialStep = w_.Measurement.PotentialStep;
        b.PointPeriod = w_.Measurement.PointPeriod;
        b.CycleCount = w_.Measurement.CycleCount;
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
                selectText(w_.CurrUnitBox, value);
            else if (key == SetupKey::DampingUnits)
                selectText(w_.DampingBox, value);
        }
        w_.XYFactors();
        w_.Memo1->setPlainText(contents.description.join(u'\n'));

        MeasurementState& m = w_.Measurement;
        MeasurementState& l = loaded.state;
        m.SweepSpeed = l.SweepSpeed;
        m.PotentialStep = l.PotentialStep;
        m.PointPeriod = l.PointPeriod;
        m.CycleCount = l.CycleCount;
        m.PointsPerCycle = l.PointsPerCycle;
        m.SweepPotentials = std::move(l.SweepPotentials);
        m.CapacitanceTable = std::move(l.CapacitanceTable);
        m.CycleIndex = l.CycleIndex;
        m.PointIndex = l.PointIndex;
        if (loaded.startTime)
            m.StartTimeText = *loaded.startTime;

        w_.SelectedCycle->setMaximum(m.CycleIndex);
        w_.SelectedCycle->setValue(m.CycleIndex);
        w_.ReferenceCycle->setMaximum(m.CycleIndex);
        // The fields now hold the texts the data were laid out with.
        w_.MeasuredWith = w_.sweepFieldTexts();
        w_.refreshFieldMarks();
    }

    void measurementCleared() override {
        w_.MeasuredWith.reset();
        w_.Label10->setText(QStringLiteral("Run time:"));
        w_.DrawGraph();
        setRunHint(QStringLiteral("Start of measurement"));
    }

    void measurementLoaded() override {
        const QString& start = w_.Measurement.StartTimeText;
        setRunHint(QStringLiteral("Start of measurement: ") + start);
        w_.Label10->setText(QStringLiteral("Run time: ") + start);
        w_.Redraw();
    }

    void closeWindow() override { w_.close(); }

private:
    SetupTexts setupTexts() const {
        SetupTexts t;
        t[SetupKey::DateTime] = w_.Measurement.StartTimeText;
        t[SetupKey::CUnits] = w_.CurrUnitBox->currentText();
        t[SetupKey::DampingUnits] = w_.DampingBox->currentText();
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
        return t;
    }

    QLineEdit* editFor(SetupKey key) const {
        switch (key) {
        case SetupKey::CMin:
            return w_.CurrMinEdit;
        case SetupKey::CMax:
            return w_.CurrMaxEdit;
        case SetupKey::Damping:
            return w_.DampingEdit;
        case SetupKey::PMin:
            return w_.PotMinEdit;
        case SetupKey::PMax:
            return w_.PotMaxEdit;
        case SetupKey::SweepSpeed:
            return w_.SweepEdit;
        case SetupKey::PotentialStep:
            return w_.PotStepEdit;
        case SetupKey::Cycles:
            return w_.CyclesEdit;
        default:
            return nullptr;
        }
    }

    QStringList description() const {
        const QString text = w_.Memo1->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(u'\n');
    }

    double unitFactor() const {
        return displayUnitFactor(w_.CurrUnitBox->currentIndex(), w_.Scale.CapUnitFactor);
    }

    // A drop-down list takes the item whose text equals the value exactly;
    // with none, the selection stays.
    static void selectText(QComboBox* box, const QString& value) {
        const int i = box->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0)
            box->setCurrentIndex(i);
    }

    void setRunHint(const QString& hint) {
        w_.BitBtnRun->setToolTip(hint);
        w_.BitBtnRun->setStatusTip(hint);
    }

    MainWindow& w_;
};

} // namespace

std::unique_ptr<DocumentWindow> makeDocumentWindow(MainWindow& window) {
    return std::make_unique<MainDocumentWindow>(window);
}
