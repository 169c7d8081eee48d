// The large commands on a measurement of a million points (100 cycles of
// 10,001): save, open, export, the data view's file and copy, and print to a
// PDF file, each through the command the window runs. Beside the time of
// each, "stall_ms" is the longest the window's event loop went without
// turning while the command ran (a 1 ms timer watches it): what the operator
// sees as a window that does not paint or answer; "stall_median_ms" the
// median over the runs of each run's longest.
#include "core/profile_file.h"
#include "files/data_view_dialog.h"
#include "files/document_commands.h"
#include "files/text_export.h"
#include "printing/print_command.h"
#include "printing/print_progress_box.h"
#include "printing/print_setup_dialog.h"
#include "printing/report_printer.h"
#include "widgets/prompts.h"

#include "bench_support.h"
#include "support/hanging_disk.h"
#include "support/measurement_fixtures.h"
#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// The longest time between two turns of the event loop while a command
// runs: the worst over all runs, and the median of the runs' longest (the
// worst also holds what the machine's other load took from the window).
class StallWatch {
public:
    StallWatch() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { turn(); });
    }
    void start() {
        clock_.start();
        last_ = 0;
        longest_ = 0;
        timer_.start();
    }
    void stop() {
        turn();
        timer_.stop();
        runs_.push_back(longest_);
    }
    double worstMs() const {
        return runs_.empty() ? 0 : double(*std::max_element(runs_.begin(), runs_.end())) / 1e6;
    }
    double medianMs() {
        if (runs_.empty())
            return 0;
        std::nth_element(runs_.begin(), runs_.begin() + runs_.size() / 2, runs_.end());
        return double(runs_[runs_.size() / 2]) / 1e6;
    }

private:
    void turn() {
        const qint64 now = clock_.nsecsElapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    std::vector<qint64> runs_;
};

// Runs `command` once per iteration under the watch.
template <class Command> void watched(benchmark::State& state, Command command) {
    StallWatch watch;
    for (auto _ : state) {
        watch.start();
        command();
        watch.stop();
    }
    state.counters["stall_ms"] = watch.worstMs();
    state.counters["stall_median_ms"] = watch.medianMs();
}

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// A million points on the default axes, in nF with 2 decimals.
const MeasurementState& million() {
    static const MeasurementState m = [] {
        MeasurementState s = noisyMeasurement(100, 10000);
        s.pointPeriod = 0.01;
        s.sweepSpeed = 0.011;
        s.dataSaved = false;
        s.newData = false;
        return s;
    }();
    return m;
}

// The sweep of the million points: 100 cycles from -100 to 1000 mV and back
// in 0.22 mV steps at 11 mV/s.
const SweepTexts kSweep{
    .potMin = "-100", .potMax = "1000", .sweepSpeed = "11", .step = "0.22", .cycles = "100"};

SetupTexts setupTexts() {
    return savedSetupTexts(kSweep);
}

// Every file dialog answers with the same file.
class SameFile : public UserPrompts {
public:
    explicit SameFile(QString path) : path_(std::move(path)) {}
    QMessageBox::StandardButton askYesNoCancel(const QString&, const QString&) override {
        return QMessageBox::No;
    }
    void showError(const QString&, const QString& text) override { error = text; }
    void showInformation(const QString&, const QString&) override {}
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest&) override {
        return FileChoice{path_, 0};
    }
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest&) override {
        return FileChoice{path_, 0};
    }
    QString error;

private:
    QString path_;
};

// The main window as the document commands see it, holding the million
// points and building its files as the program does.
class BenchWindow : public DocumentWindow {
public:
    MeasurementState m = million();
    // Its indices and flags, as the commands see them.
    Measurement held;
    QString fileName, status;

    BenchWindow() { held.markSaved(false); }
    Measurement& measurement() override { return held; }
    QString documentFileName() const override { return fileName; }
    void setDocumentFileName(const QString& p) override { fileName = p; }
    void setCaption(const QString&) override {}
    QString statusText() const override { return status; }
    void setStatusText(const QString& t) override { status = t; }
    QString initialDirectory() const override { return folder().path(); }
    void setInitialDirectory(const QString&) override {}
    bool running = false;
    bool runInProgress() const override { return running; }
    void stopRun() override {}
    QByteArray measurementFileBytes() const override {
        return ::measurementFileBytes(setupTexts(), {"A million points"}, m, 1e-9, 2);
    }
    QByteArray textExportBytes() const override {
        return ::textExportBytes(setupTexts(), {"A million points"}, m, 1e-9, 2);
    }
    // As the main window does: the texts now, the bytes aside.
    std::function<QByteArray()> measurementFileWork() const override {
        return [this, setup = setupTexts()] {
            return ::measurementFileBytes(setup, {"A million points"}, m, 1e-9, 2);
        };
    }
    std::function<QByteArray()> measurementFileSnapshotWork() const override {
        return [m = m, setup = setupTexts()] {
            return ::measurementFileBytes(setup, {"A million points"}, m, 1e-9, 2);
        };
    }
    std::function<QByteArray()> textExportWork() const override {
        return [this, setup = setupTexts()] {
            return ::textExportBytes(setup, {"A million points"}, m, 1e-9, 2);
        };
    }
    LoadBase loadBase() const override { return controlsShowing(kSweep); }
    void applyLoadedFile(const MeasurementFileContents&, LoadedMeasurement&& loaded) override {
        m = std::move(loaded.state);
    }
    void measurementCleared() override {}
    void measurementLoaded() override {}
    void closeWindow() override {}
};

struct Documents {
    BenchWindow window;
    SameFile prompts;
    DocumentCommands commands{window, [this]() -> UserPrompts& { return prompts; }};
    explicit Documents(const QString& name) : prompts(folder().filePath(name)) {}
};

void BM_SaveCommand(benchmark::State& state) {
    Documents d("save.cyc");
    watched(state, [&] {
        d.window.held.markSaved(false);
        if (!d.commands.save())
            state.SkipWithError("save failed");
    });
}
BENCHMARK(BM_SaveCommand)->Unit(benchmark::kMillisecond);

// Save during a run whose target's disk stops answering: how long the
// command holds the window before the run, Stop and the close answer again
// (the million points made into the file, which is then written aside);
// "written_ms" how long the bytes took once the disk answered.
void BM_SaveDuringRunToAHungDisk(benchmark::State& state) {
    Documents d("hung.cyc");
    d.window.running = true;
    const QString target = folder().filePath("hung.cyc");
    double writtenSeconds = 0;
    StallWatch watch;
    for (auto _ : state) {
        HangingDisk disk([&](const QString& path) { return path == target; });
        d.window.held.markSaved(false);
        watch.start();
        d.commands.save();
        watch.stop();
        state.PauseTiming();
        disk.waitUntilHeld();
        QElapsedTimer written;
        written.start();
        disk.release();
        while (d.commands.savingInBackground())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        writtenSeconds += written.nsecsElapsed() / 1e9;
        if (!d.prompts.error.isEmpty() || d.window.fileName != target)
            state.SkipWithError("save failed");
        state.ResumeTiming();
    }
    state.counters["stall_ms"] = watch.worstMs();
    state.counters["written_ms"] =
        state.iterations() ? writtenSeconds * 1e3 / double(state.iterations()) : 0;
}
BENCHMARK(BM_SaveDuringRunToAHungDisk)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_OpenCommand(benchmark::State& state) {
    Documents d("open.cyc");
    d.commands.save();
    watched(state, [&] {
        d.window.m.cycleIndex = 0;
        d.commands.open();
        if (d.window.m.cycleIndex != 100 || !d.prompts.error.isEmpty())
            state.SkipWithError("open failed");
    });
}
BENCHMARK(BM_OpenCommand)->Unit(benchmark::kMillisecond);

void BM_ExportCommand(benchmark::State& state) {
    Documents d("export.txt");
    watched(state, [&] {
        if (!d.commands.writeTextFile(folder().filePath("export.txt")))
            state.SkipWithError("export failed");
    });
}
BENCHMARK(BM_ExportCommand)->Unit(benchmark::kMillisecond);

// The data view shown on the million points.
struct View {
    const MeasurementState& m = million();
    GraphScale scale;
    QComboBox unit;
    DataViewDialog view{ProfileDocument{}};
    SameFile* prompts;
    View() {
        scale.capUnitFactor = 1e-9;
        scale.capDecimals = 2;
        scale.dampingFactor = 0.3;
        scale.dampingComplement = 0.7;
        unit.addItems({"pF", "nF"});
        unit.setCurrentIndex(1);
        view.setSource(&m, &scale, &unit);
        auto p = std::make_unique<SameFile>(folder().filePath("view.txt"));
        prompts = p.get();
        view.setPrompts(std::move(p));
        view.show();
    }
};

void BM_DataViewFileCommand(benchmark::State& state) {
    View v;
    watched(state, [&] {
        v.view.writeDataToFile();
        if (!v.prompts->error.isEmpty())
            state.SkipWithError("write failed");
    });
}
BENCHMARK(BM_DataViewFileCommand)->Unit(benchmark::kMillisecond);

void BM_DataViewCopyCommand(benchmark::State& state) {
    View v;
    watched(state, [&] { v.view.copyAllToClipboard(); });
}
BENCHMARK(BM_DataViewCopyCommand)->Unit(benchmark::kMillisecond);

void BM_PrintCommand(benchmark::State& state) {
    PrintSetupDialog page{ProfileDocument{}};
    PrintProgressBox box;
    page.printer().selectPdfFile();
    page.printer().askFileName = [](const QString&, QWidget*) {
        return folder().filePath("report.pdf");
    };
    GraphScale scale;
    scale.potAxisMin = -0.1;
    scale.potAxisMax = 1.0;
    scale.capAxisMax = 100e-9;
    scale.dampingFactor = 0;
    scale.dampingComplement = 1;
    ReportSource source;
    source.measurement = &million();
    source.scale = &scale;
    source.description = {QStringLiteral("A million points")};
    watched(state, [&] {
        printReportCommand(page, box, source,
                           [&](const QString&) { state.SkipWithError("print failed"); });
    });
}
BENCHMARK(BM_PrintCommand)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
