// Commands that may take long on a large measurement (save, open, export,
// the data view's file and copy, print) leave the window handling its events
// while they work: it paints, its status says what goes on, and what it does
// meanwhile cannot change what the command writes.

#include "core/background_call.h"
#include "core/profile_file.h"
#include "files/data_view_dialog.h"
#include "files/document_commands.h"
#include "measurement/sweep_program.h"
#include "printing/print_command.h"
#include "printing/print_progress_box.h"
#include "printing/print_setup_dialog.h"

#include "files/file_test_support.h"
#include "support/process_events_until.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QThread>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace {

// Runs `f` on this thread as soon as its event loop turns.
template <class F> void whenEventsAreHandled(F f) {
    QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection);
}

TEST(BackgroundCall, WorkRunsAsideWhileTheEventsGoOn) {
    std::atomic<bool> eventHandled = false;
    whenEventsAreHandled([&] { eventHandled = true; });
    const auto [handled, thread] = runInBackground([&] {
        // Waits for the event only this thread's loop can handle.
        for (int i = 0; i < 5000 && !eventHandled; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return std::pair{bool(eventHandled), QThread::currentThread()};
    });
    EXPECT_TRUE(handled);
    EXPECT_NE(thread, QThread::currentThread());

    EXPECT_THROW(runInBackground([]() -> int { throw std::runtime_error("disk gone"); }),
                 std::runtime_error);
}

class FileWindow : public DocumentWindow {
public:
    Measurement m;
    QString fileName, status, folder;
    bool running = false;

    Measurement& measurement() override { return m; }
    QString documentFileName() const override { return fileName; }
    void setDocumentFileName(const QString& p) override { fileName = p; }
    void setCaption(const QString&) override {}
    QString statusText() const override { return status; }
    void setStatusText(const QString& t) override { status = t; }
    QString initialDirectory() const override { return folder; }
    void setInitialDirectory(const QString& f) override { folder = f; }
    bool runInProgress() const override { return running; }
    void stopRun() override { running = false; }
    QByteArray measurementFileBytes() const override { return kFile; }
    QByteArray textExportBytes() const override { return "text\r\n"; }
    // Notes the thread each file is made on.
    std::function<QByteArray()> measurementFileWork() const override {
        return [this] {
            madeOn << QThread::currentThread();
            return kFile;
        };
    }
    mutable QList<QThread*> madeOn;
    LoadBase loadBase() const override {
        LoadBase b;
        b.stepText = "1";
        b.potentialStep = 0.001;
        b.sweepSpeed = 0.1;
        b.cycleCount = 1;
        b.potMinText = "0";
        b.potMaxText = "2";
        return b;
    }
    void applyLoadedFile(const MeasurementFileContents&, LoadedMeasurement&& l) override {
        m.load(std::move(l.state), l.startTime);
    }
    void measurementCleared() override {}
    void measurementLoaded() override {}
    void closeWindow() override {}

    static inline const QByteArray kFile =
        "[Setup]\r\nP min=0\r\nP max=2\r\nPotential step=1\r\nSweep speed=100\r\nCycles=1\r\n"
        "[Data]\r\n1\r\n2\r\n3\r\n4\r\n5\r\n";
};

// A measurement that reaches point `pointIndex` of cycle `cycleIndex`.
MeasurementState at(int cycleIndex, int pointIndex) {
    MeasurementState m;
    m.cycleIndex = cycleIndex;
    m.pointIndex = pointIndex;
    return m;
}

struct DocumentFiles : testing::Test {
    TempProgramDir dir;
    FileWindow w;
    RecordingPrompts p;
    DocumentCommands docs{w, [this]() -> UserPrompts& { return p; }};

    DocumentFiles() {
        w.m.load(at(1, 3), {});
        w.m.markRecovered();
    }
};

// While the file is written the window shows "Saving", a close asked for
// meanwhile is refused without a question, and a point stored meanwhile
// leaves the data unsaved: the file does not hold it.
TEST_F(DocumentFiles, SaveLetsTheWindowGoOnAndCountsOnlyWhatTheFileHolds) {
    QString statusMeanwhile;
    bool mayClose = true;
    whenEventsAreHandled([&] {
        statusMeanwhile = w.status;
        mayClose = docs.confirmClose();
    });
    p.saveChoices = {FileChoice{dir.filePath("a.cyc"), 0}};
    EXPECT_TRUE(docs.save());
    EXPECT_EQ(statusMeanwhile, "Saving");
    EXPECT_FALSE(mayClose);
    EXPECT_TRUE(p.asked.isEmpty());
    EXPECT_TRUE(w.m.dataSaved());
    EXPECT_EQ(fileBytes(dir.filePath("a.cyc")), FileWindow::kFile);
    ASSERT_EQ(w.madeOn.size(), 1);
    EXPECT_NE(w.madeOn[0], QThread::currentThread()); // made aside as well

    // The status is painted before the file is made; a point stored after
    // that is not in the file.
    w.m.fileTextChanged();
    whenEventsAreHandled([&] { whenEventsAreHandled([&] { w.m.load(at(1, 4), {}); }); });
    EXPECT_TRUE(docs.save());
    EXPECT_FALSE(w.m.dataSaved());
    EXPECT_EQ(w.fileName, dir.filePath("a.cyc"));
}

// During a run the save returns at once with the status showing "Saving"
// and the file is written aside; once it is on the disk, with no point
// stored meanwhile, the data count as saved and belong to the file.
TEST_F(DocumentFiles, SaveDuringARunIsWrittenAside) {
    w.running = true;
    w.status = "Measuring";
    const QString file = dir.filePath("run.cyc");
    p.saveChoices = {FileChoice{file, 0}};
    EXPECT_FALSE(docs.save()); // not written yet
    EXPECT_EQ(w.status, "Saving");
    EXPECT_TRUE(w.fileName.isEmpty());
    ASSERT_TRUE(processEventsUntil([&] { return !docs.savingInBackground(); }));
    EXPECT_EQ(fileBytes(file), FileWindow::kFile);
    EXPECT_TRUE(w.m.dataSaved());
    EXPECT_EQ(w.fileName, file);
    EXPECT_EQ(w.status, "Measuring");
}

TEST_F(DocumentFiles, OpenAndExportLetTheWindowGoOn) {
    QString statusMeanwhile;
    whenEventsAreHandled([&] { statusMeanwhile = w.status; });
    p.saveChoices = {FileChoice{dir.filePath("a.txt"), DocumentCommands::kTextFilter}};
    docs.saveAs();
    EXPECT_EQ(statusMeanwhile, "Writing");
    EXPECT_EQ(fileBytes(dir.filePath("a.txt")), "text\r\n");

    ASSERT_TRUE(writeFileBytes(dir.filePath("b.cyc"), FileWindow::kFile));
    w.m.markSaved(true);
    whenEventsAreHandled([&] { statusMeanwhile = w.status; });
    p.openChoices = {FileChoice{dir.filePath("b.cyc"), 0}};
    docs.open();
    EXPECT_EQ(statusMeanwhile, "Loading");
    EXPECT_TRUE(p.errors.isEmpty()) << p.errors.join("\n").toStdString();
    EXPECT_EQ(w.fileName, dir.filePath("b.cyc"));
}

// The view's file: the window handles its events before the file is
// written, and the file is the view's table all the same.
TEST(LongDataView, TheFileIsWrittenWhileTheWindowGoesOn) {
    TempProgramDir dir;
    MeasurementState m;
    m.potentialStep = 0.001;
    m.pointPeriod = 0.01;
    m.cycleCount = 30;
    buildSweepProgram(m, 0.0, 1.0);
    sizeCapacitanceTable(m);
    m.cycleIndex = 30;
    m.pointIndex = m.pointsPerCycle + 1;
    GraphScale s;
    s.capUnitFactor = 1e-9;
    QComboBox unit;
    unit.addItems({"pF", "nF"});
    unit.setCurrentIndex(1);
    DataViewDialog view{ProfileDocument{}};
    view.setSource(&m, &s, &unit);
    view.refresh();
    auto prompts = std::make_unique<RecordingPrompts>();
    prompts->saveChoices = {FileChoice{dir.filePath("view.txt"), 0}};
    view.setPrompts(std::move(prompts));
    ASSERT_TRUE(writeFileBytes(dir.filePath("view.txt"), "old\r\n"));

    QByteArray fileMeanwhile;
    whenEventsAreHandled([&] { fileMeanwhile = fileBytes(dir.filePath("view.txt")); });
    view.writeDataToFile();
    EXPECT_EQ(fileMeanwhile, "old\r\n");
    const QByteArray file = fileBytes(dir.filePath("view.txt"));
    EXPECT_EQ(file.count("\r\n"), 1 + 30 * 2001);
    EXPECT_EQ(file, dataViewFileBytes(dataViewHeader({}, "nF"), view.table()).value());
}

// Print: the box is shown and modal while the job runs aside, and the job
// prints the data as they were: a redraw moving the smoothing state
// meanwhile does not reach it, and the state ends at the last value printed.
TEST(LongPrint, TheJobPrintsACopyWhileTheWindowGoesOn) {
    TempProgramDir dir;
    PrintSetupDialog page{ProfileDocument{}};
    PrintProgressBox box;
    page.printer().selectPdfFile();
    page.printer().askFileName = [&](const QString&, QWidget*) {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        return dir.filePath("report.pdf");
    };
    MeasurementState m;
    m.pointsPerCycle = 2;
    m.sweepPotentials = {-0.1, 1.0, -0.1};
    m.capacitanceTable = {{0, 0, 0}, {20e-9, 80e-9, 30e-9}};
    m.cycleIndex = 1;
    m.pointIndex = 3;
    GraphScale scale;
    scale.capAxisMax = 1e-7;
    scale.potAxisMin = -0.1;
    scale.potAxisMax = 1.0;
    scale.dampingFactor = 0;
    scale.dampingComplement = 1;
    ReportSource source;
    source.measurement = &m;
    source.scale = &scale;

    bool shownModal = false;
    whenEventsAreHandled([&] {
        shownModal = box.isVisible() && box.windowModality() == Qt::ApplicationModal;
        scale.smoothedValue = 1;
    });
    QStringList errors;
    printReportCommand(page, box, source, [&](const QString& e) { errors << e; });
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_TRUE(shownModal);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.statusLabel->text(), "Info text...");
    EXPECT_EQ(scale.smoothedValue, 30e-9);
    EXPECT_GT(fileBytes(dir.filePath("report.pdf")).size(), 1000);
}

} // namespace
