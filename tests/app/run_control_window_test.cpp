#include "app/app_windows.h"
#include "app/graph_panel.h"
#include "app/main_window.h"
#include "app/main_window_actions.h"
#include "app/parameter_panel.h"
#include "instrument/clock.h"
#include "instrument/simulated_bench.h"
#include "instrument/simulated_cell.h"
#include "measurement/acquisition.h"
#include "run_tables_before.h"
#include "support/bench_window.h"
#include "support/process_events_until.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include <sys/resource.h>

namespace {

struct Bench : BenchWindow {
    using BenchWindow::BenchWindow;
    // The acquisition measures on its own thread: the window stores what it
    // finished until the run has ended.
    void runToEnd() {
        ASSERT_TRUE(processEventsUntil([this] { return !w().runInProgress(); }));
    }
    // Until at least `points` points are recorded, the run going on.
    void runUntilRecorded(int points) {
        ASSERT_TRUE(processEventsUntil(
            [&] { return !w().runInProgress() || recorded(w().measurement()) >= points; }));
        ASSERT_TRUE(w().runInProgress());
    }
    static int recorded(const MeasurementState& m) {
        int n = 0;
        forEachRecordedPoint(m, [&](int, int, double) { ++n; });
        return n;
    }
    SimulatedBench& simulated() { return dynamic_cast<SimulatedBench&>(*w().portDriver()); }
};

// The address space the process holds now, from /proc/self/status.
rlim_t addressSpaceBytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return static_cast<rlim_t>(line.mid(7).trimmed().split(' ').front().toULongLong()) *
                   1024;
    return 0;
}

bool idle(MainWindow& w) {
    return !w.runInProgress() && w.windowActions()->runButton->isEnabled() &&
           w.windowActions()->runAction->isEnabled() &&
           !w.windowActions()->stopButton->isEnabled() &&
           !w.windowActions()->stopAction->isEnabled() && !w.measurement().measuring;
}

// What a stopped run leaves, however it ended: indices within the table,
// every later cycle starting with the point the one before ended on, and no
// point stored after the end.
void expectRunInvariants(Bench& b) {
    const MeasurementState& m = b.w().measurement();
    ASSERT_GE(m.cycleIndex, 1);
    ASSERT_LE(m.cycleIndex, m.cycleCount);
    EXPECT_GE(m.pointIndex, 0);
    EXPECT_LE(m.pointIndex, m.pointsPerCycle);
    for (int r = 2; r <= m.cycleIndex; ++r)
        EXPECT_EQ(m.capacitanceTable[size_t(r)][0],
                  m.capacitanceTable[size_t(r - 1)][size_t(m.pointsPerCycle)])
            << "cycle " << r;
    const auto table = m.capacitanceTable;
    const int cycle = m.cycleIndex;
    const int point = m.pointIndex;
    processEventsUntil([] { return false; }, 50); // nothing arrives late
    EXPECT_EQ(m.capacitanceTable, table);
    EXPECT_EQ(m.cycleIndex, cycle);
    EXPECT_EQ(m.pointIndex, point);
    EXPECT_EQ(b.w().acquisition().state(), Acquisition::State::Stopped);
    EXPECT_EQ(m.measuring, 0);
}

} // namespace

TEST(RunWindow, ATwoCycleRunFollowsTheCellAndEndsByItself) {
    Bench b;
    MainWindow& w = b.w();
    w.startRun();
    EXPECT_TRUE(w.runInProgress());
    EXPECT_FALSE(w.windowActions()->runButton->isEnabled());
    EXPECT_FALSE(w.windowActions()->deviceSetupAction->isEnabled());
    EXPECT_TRUE(w.parameterPanel()->runTimeLabel->text().startsWith("Run time: "));
    b.runToEnd();

    const MeasurementState& m = w.measurement();
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(m.pointsPerCycle, 40);
    EXPECT_EQ(m.cycleIndex, 2);
    EXPECT_EQ(m.pointIndex, 40);
    EXPECT_EQ(m.capacitanceTable[2][0], m.capacitanceTable[1][40]);
    EXPECT_FALSE(m.dataSaved);
    for (QLabel* panel : {w.graphPanel()->pointNumberPanel, w.graphPanel()->analysisPanel,
                          w.graphPanel()->statusPanel, w.graphPanel()->cyclePanel,
                          w.graphPanel()->potentialPanel, w.graphPanel()->capacitancePanel})
        EXPECT_TRUE(panel->text().isEmpty()) << panel->objectName().toStdString();
    EXPECT_TRUE(b.prompts->informations.isEmpty()); // no "Sweep speed too fast"
    EXPECT_TRUE(w.windowActions()->deviceSetupAction->isEnabled());

    // The same potentials through a noiseless cell give the curve the run must follow.
    SimulatedCell cell;
    for (int c = 1; c <= 2; ++c)
        for (int k = (c == 1 ? 0 : 1); k <= m.pointsPerCycle; ++k) {
            cell.setPotential(c == 1 && k == 0 ? 0.0 : m.sweepPotentials[static_cast<size_t>(k)]);
            if (c == 2 && k == m.pointsPerCycle)
                break; // the final point is not a recorded point
            EXPECT_NEAR(m.capacitanceTable[static_cast<size_t>(c)][static_cast<size_t>(k)],
                        cell.idealCapacitance(), 0.05e-9)
                << "cycle " << c << " point " << k;
        }
}

// Stop, Esc, a close and New end the worker at once and leave a table the
// rest of the program can rely on: the points recorded before stay as they
// were, and the meter is off.
TEST(RunWindow, AStopDuringARunEndsTheWorkerAndLeavesTheInvariants) {
    const char* ways[] = {"stop", "esc", "new", "close"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        Bench b(benchIni({}, "Cycles=100\r\n"));
        MainWindow& w = b.w();
        w.startRun();
        b.runUntilRecorded(60); // into cycle 2
        const MeasurementState& m = w.measurement();
        const std::vector<double> row1 = m.capacitanceTable[1];
        ASSERT_TRUE(b.simulated().meterSwitchedOn());
        const std::string command = way;
        b.prompts->answers = {QMessageBox::No};
        if (command == "stop") {
            w.stopRun();
        } else if (command == "esc") {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            w.stopOnEscape(&esc);
        } else if (command == "new") {
            w.windowActions()->newFileAction->trigger();
        } else {
            EXPECT_TRUE(w.close());
        }
        if (command == "new" || command == "close") {
            EXPECT_EQ(b.prompts->asked, QStringList{"Data not saved. Save?"});
        }
        EXPECT_TRUE(idle(w));
        if (command == "close") {
            EXPECT_EQ(w.portDriver(), nullptr);
            continue;
        }
        EXPECT_FALSE(b.simulated().meterSwitchedOn());
        if (command == "new") {
            EXPECT_EQ(m.cycleIndex, 0);
            continue;
        }
        expectRunInvariants(b);
        EXPECT_EQ(m.capacitanceTable[1], row1);
        EXPECT_GE(Bench::recorded(m), 60);
        EXPECT_EQ(Bench::recorded(m), (m.cycleIndex - 1) * 41 + m.pointIndex);
    }
}

TEST(RunWindow, ASlowMeterGivesOneReadingPerPointAndSaysSo) {
    Bench b(benchIni("VX-420 measuring time [ms]=25\r\n"
                     "[Device setup]\r\nCapacitance meter=1\r\n",
                     "P max=5\r\nCycles=1\r\n"));
    MainWindow& w = b.w();
    // What the panel shows each time the window has taken over points.
    QStringList readings;
    QObject::connect(&w.acquisition(), &Acquisition::readingCount,
                     [&] { readings << w.graphPanel()->analysisPanel->text(); });
    w.startRun();
    b.runToEnd();
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(w.measurement().pointIndex, 10);
    ASSERT_FALSE(readings.isEmpty());
    for (const QString& r : readings)
        EXPECT_EQ(r, " Reading per point: 1");
    // The message names the cycle time measured against the planned one and
    // a sweep speed the meter keeps up with.
    ASSERT_EQ(b.prompts->informations.size(), 1);
    const QString told = b.prompts->informations.first();
    EXPECT_TRUE(told.startsWith("Sweep speed too fast\n")) << told.toStdString();
    EXPECT_TRUE(told.contains("where 0.1 s were planned")) << told.toStdString();
    EXPECT_TRUE(told.contains("at most about")) << told.toStdString();
}

TEST(RunWindow, EscDoesNothingWhenIdle) {
    Bench b;
    MainWindow& w = b.w();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    w.stopOnEscape(&esc);
    EXPECT_FALSE(esc.isAccepted());
    EXPECT_TRUE(idle(w));
    EXPECT_TRUE(b.prompts->informations.isEmpty());
}

TEST(RunWindow, CancelAtTheSaveQuestionLeavesEverythingAsItWas) {
    Bench b;
    MainWindow& w = b.w();
    w.startRun();
    b.runToEnd();
    ASSERT_FALSE(w.measurement().dataSaved);
    const MeasurementState before = w.measurement();
    w.setCaption("Morvane - old.cyc");
    b.prompts->answers = {QMessageBox::Cancel};
    w.startRun();
    EXPECT_EQ(b.prompts->asked, QStringList({"Data not saved. Save?"}));
    EXPECT_TRUE(idle(w));
    EXPECT_EQ(w.caption(), "Morvane - old.cyc");
    EXPECT_EQ(w.measurement().capacitanceTable, before.capacitanceTable);
    EXPECT_EQ(w.measurement().pointIndex, before.pointIndex);
    EXPECT_EQ(w.measurement().startTimeText, before.startTimeText);
}

TEST(RunWindow, ARunThatCannotBeMeasuredIsRefusedBeforeAnythingStarts) {
    Bench b;
    MainWindow& w = b.w();
    w.parameterPanel()->potMaxEdit->setText("-50");
    w.startRun();
    EXPECT_TRUE(idle(w));
    ASSERT_EQ(b.prompts->errors.size(), 1);
    EXPECT_TRUE(b.prompts->errors.front().contains("P max is below P min"));
    EXPECT_EQ(w.measurement().cycleIndex, 0);
}

// Runs that end by themselves on schedule, a one-point run among them, end
// without "Sweep speed too fast".
TEST(RunWindow, RunsThatKeepTheirScheduleEndWithoutALatenessMessage) {
    struct Case {
        const char *potMin, *potMax, *cycles;
        int pointsPerCycle;
    };
    const Case cases[] = {{"100", "100", "1", 0}, {"0", "1", "1", 2}, {"0", "2", "3", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.potMin) + ".." + c.potMax);
        Bench b;
        MainWindow& w = b.w();
        w.parameterPanel()->potMinEdit->setText(c.potMin);
        w.parameterPanel()->potMaxEdit->setText(c.potMax);
        w.parameterPanel()->cyclesEdit->setText(c.cycles);
        w.startRun();
        b.runToEnd();
        ASSERT_TRUE(idle(w));
        EXPECT_TRUE(b.prompts->errors.isEmpty()) << b.prompts->errors.join(' ').toStdString();
        EXPECT_EQ(w.measurement().pointsPerCycle, c.pointsPerCycle);
        EXPECT_EQ(w.measurement().cycleIndex, w.measurement().cycleCount);
        EXPECT_EQ(w.measurement().pointIndex, c.pointsPerCycle);
        EXPECT_TRUE(b.prompts->informations.isEmpty())
            << b.prompts->informations.join(' ').toStdString();
    }
}

// A field whose text is not the value in use is marked, its hint naming the
// value the program uses; Run refuses while one of the five run-defining
// fields is marked, naming the field and its text.
TEST(RunWindow, FieldsNotInForceAreMarkedAndStopTheRun) {
    Bench b;
    MainWindow& w = b.w();
    struct Case {
        QLineEdit* ParameterPanel::*edit;
        const char* text;
        const char* hint;    // empty: in force
        const char* refusal; // empty: Run is not refused for it
    };
    const Case cases[] = {
        {&ParameterPanel::sweepSpeedEdit, "0,5", "The program uses 100 mV/s.",
         "Sweep speed: \"0,5\""},
        {&ParameterPanel::sweepSpeedEdit, "0", "\"0\" is not greater than 0", "Sweep speed"},
        {&ParameterPanel::sweepSpeedEdit, "200", "", ""},
        {&ParameterPanel::potentialStepEdit, "-1", "The program uses 1 mV.",
         "Potential step: \"-1\""},
        {&ParameterPanel::cyclesEdit, "3.7", "The program uses 3.", "Number of cycles: \"3.7\""},
        {&ParameterPanel::cyclesEdit, "", "holds no number", "Number of cycles"},
        {&ParameterPanel::potMinEdit, "0,5", "The program uses 0 mV.", "Potential min: \"0,5\""},
        {&ParameterPanel::potMaxEdit, "1e", "The program uses 1 mV.", "Potential max: \"1e\""},
        {&ParameterPanel::capMaxEdit, "5,5", "The program uses 5 nF.", ""},
        {&ParameterPanel::dampingEdit, "150", "more than 100 %", ""},
    };
    for (const Case& c : cases) {
        QLineEdit* edit = w.parameterPanel()->*c.edit;
        SCOPED_TRACE(edit->objectName().toStdString() + " " + c.text);
        const QString kept = edit->text();
        b.prompts->errors.clear();
        edit->setText(c.text);
        const bool marked = *c.hint != 0;
        EXPECT_EQ(edit->property("notInForce").toBool(), marked);
        b.prompts->answers = {QMessageBox::No}; // for the data of the run before
        if (marked) {
            EXPECT_TRUE(edit->toolTip().contains(QString::fromUtf8(c.hint)))
                << edit->toolTip().toStdString();
            EXPECT_EQ(edit->accessibleDescription(), edit->toolTip());
        }
        w.startRun();
        if (*c.refusal) {
            EXPECT_TRUE(idle(w));
            ASSERT_EQ(b.prompts->errors.size(), 1);
            EXPECT_TRUE(b.prompts->errors[0].contains(QString::fromUtf8(c.refusal)))
                << b.prompts->errors[0].toStdString();
        } else {
            EXPECT_TRUE(w.runInProgress());
            w.stopRun();
        }
        edit->setText(kept);
        EXPECT_FALSE(edit->property("notInForce").toBool());
    }
    EXPECT_EQ(w.parameterPanel()->sweepSpeedEdit->toolTip(), "Measurement period: 10.0 ms");
}

TEST(RunWindow, RunDefiningFieldsAreFixedWhileARunIsInProgress) {
    Bench b;
    MainWindow& w = b.w();
    const QList<QLineEdit*> fields = {
        w.parameterPanel()->potMinEdit, w.parameterPanel()->potMaxEdit,
        w.parameterPanel()->sweepSpeedEdit, w.parameterPanel()->potentialStepEdit,
        w.parameterPanel()->cyclesEdit};
    // The pointer rests on a field whose hint is empty once the run is over.
    QLineEdit* pointed = w.parameterPanel()->cyclesEdit;
    pointed->setAttribute(Qt::WA_UnderMouse);
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QApplication::sendEvent(pointed, &enter);
    w.startRun();
    for (QLineEdit* e : fields) {
        EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
        EXPECT_TRUE(e->toolTip().startsWith("Fixed while a run is in progress"));
    }
    EXPECT_TRUE(w.statusBar()->currentMessage().startsWith("Fixed while a run is in progress"));
    EXPECT_FALSE(w.parameterPanel()->capMaxEdit->isReadOnly()); // the display follows the operator
    w.stopRun();
    for (QLineEdit* e : fields)
        EXPECT_FALSE(e->isReadOnly()) << e->objectName().toStdString();
    EXPECT_EQ(w.parameterPanel()->potentialStepEdit->toolTip(), "Measurement period: 10.0 ms");
    EXPECT_TRUE(w.parameterPanel()->cyclesEdit->toolTip().isEmpty());
    // The status bar does not keep saying so after the run.
    EXPECT_EQ(w.statusBar()->currentMessage(), QString());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(pointed, &leave);
    pointed->setAttribute(Qt::WA_UnderMouse, false);
    EXPECT_EQ(w.statusBar()->currentMessage(), QString());
}

// A calibration in force that is no number within its limits (here from the
// settings file, as an older copy wrote what was typed) refuses the run
// measured with its range, naming the field; the other range does not.
TEST(RunWindow, ACalibrationOutsideItsLimitsRefusesTheRunNamingIt) {
    const struct {
        const char* device;
        int range;
        const char* refusal; // empty: the run starts
    } cases[] = {
        {"CMTR LSB 0=abc\r\n", 0, "Factor of the charging current I = 1uA (20 nF): \"abc\""},
        {"CMTR LSB 0=3\r\n", 0, "\"3\" is outside 0.5 .. 2.0. The program uses 3."},
        {"CMTR Zero 1=-2\r\n", 1, "Zero of the charging current I = 5uA (100nF)"},
        {"CMTR LSB 1=3\r\n", 0, ""},
        {"DAC LSB=0\r\n", 0, "DAC LSB: \"0\" is 0"},
        {"CMTR LSB 0=1.05\r\n", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        Bench b(benchIni({}, QByteArray("Range=") + QByteArray::number(c.range) + "\r\n") +
                "[Device setup]\r\n" + c.device);
        MainWindow& w = b.w();
        w.startRun();
        if (*c.refusal) {
            EXPECT_TRUE(idle(w));
            ASSERT_EQ(b.prompts->errors.size(), 1);
            EXPECT_TRUE(b.prompts->errors[0].startsWith("The run cannot start. "));
            EXPECT_TRUE(b.prompts->errors[0].contains(QString::fromUtf8(c.refusal)))
                << b.prompts->errors[0].toStdString();
        } else {
            EXPECT_TRUE(b.prompts->errors.isEmpty());
            EXPECT_TRUE(w.runInProgress());
            w.stopRun();
        }
    }
}

// A run refused for want of memory changes nothing: caption, texts,
// indices, sweep program and table stay as the last run left them.
TEST(RunWindow, ARunRefusedForWantOfMemoryChangesNothing) {
    Bench b;
    MainWindow& w = b.w();
    w.startRun();
    b.runToEnd();
    ASSERT_TRUE(idle(w));
    w.setCaption("Morvane [kept.cyc]");
    const MeasurementState before = w.measurement();
    const QString label = w.parameterPanel()->runTimeLabel->text();
    const QString hint = w.windowActions()->runButton->toolTip();

    // 41 rows of 2,000,001 cells (656 MB) against an address space held to
    // about 100 MB more than the program uses now.
    w.parameterPanel()->potMaxEdit->setText("1000");
    w.parameterPanel()->potentialStepEdit->setText("0.001");
    w.parameterPanel()->cyclesEdit->setText("40");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
    rlimit tight = old;
    tight.rlim_cur = addressSpaceBytes() + (100u << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    b.prompts->answers = {QMessageBox::No};
    w.startRun();
    setrlimit(RLIMIT_AS, &old);

    ASSERT_EQ(b.prompts->errors.size(), 1);
    EXPECT_TRUE(b.prompts->errors[0].contains("not enough memory"));
    EXPECT_TRUE(idle(w));
    EXPECT_EQ(w.caption(), "Morvane [kept.cyc]");
    EXPECT_EQ(w.parameterPanel()->runTimeLabel->text(), label);
    EXPECT_EQ(w.windowActions()->runButton->toolTip(), hint);
    const MeasurementState& m = w.measurement();
    EXPECT_EQ(m.startTimeText, before.startTimeText);
    EXPECT_EQ(m.cycleIndex, before.cycleIndex);
    EXPECT_EQ(m.pointIndex, before.pointIndex);
    EXPECT_EQ(m.pointsPerCycle, before.pointsPerCycle);
    EXPECT_EQ(m.sweepPotentials, before.sweepPotentials);
    EXPECT_EQ(m.capacitanceTable, before.capacitanceTable);
    EXPECT_FALSE(m.dataSaved);
}

namespace {

struct RecordedRun {
    int cycleIndex = 0;
    int pointIndex = 0;
    int messages = 0;
    std::vector<std::vector<double>> table; // rows 1 .. Cycles
};

// The runs of run_tables_before.h, by name.
std::map<std::string, RecordedRun> recordedRuns() {
    std::map<std::string, RecordedRun> runs;
    RecordedRun* run = nullptr;
    for (const QString& line : QString::fromLatin1(kRunTablesBefore).split(u'\n')) {
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (words.size() < 2)
            continue;
        if (words[0] == "run") {
            run = &runs[words[1].toStdString()];
        } else if (!run) {
            continue;
        } else if (words[0] == "indices") {
            run->cycleIndex = words[1].toInt();
            run->pointIndex = words[2].toInt();
        } else if (words[0] == "messages") {
            run->messages = words[1].toInt();
        } else if (words[0] == "row") {
            std::vector<double> row;
            for (qsizetype i = 2; i < words.size(); ++i)
                row.push_back(std::strtod(words[i].toLatin1().constData(), nullptr));
            run->table.push_back(row);
        }
    }
    return runs;
}

} // namespace

// The acquisition on its own thread keeps every measuring rule: on the
// virtual clock each run gives, cell for cell, the table the window measured
// when it ran the slices itself.
TEST(RunWindow, RunsOnTheVirtualClockGiveTheTablesMeasuredBefore) {
    struct Case {
        const char* name;
        QByteArray instruments;
        QByteArray setup;
    };
    const Case cases[] = {
        {"vx610", "", ""}, // two cycles of 41 points, 10 ms each: slices of 0.11 s cut them
        {"vx420", "[Device setup]\r\nCapacitance meter=1\r\n", "P max=3\r\nSweep speed=10\r\n"},
        {"vx530", "[Device setup]\r\nCapacitance meter=2\r\n",
         "P min=-2\r\nP max=2\r\nSweep speed=20\r\nCycles=3\r\n"},
    };
    const auto runs = recordedRuns();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(runs.count(c.name), 1u);
        const RecordedRun& before = runs.at(c.name);
        Bench b(benchIni(c.instruments, c.setup));
        MainWindow& w = b.w();
        w.startRun();
        b.runToEnd();
        const MeasurementState& m = w.measurement();
        EXPECT_EQ(m.cycleIndex, before.cycleIndex);
        EXPECT_EQ(m.pointIndex, before.pointIndex);
        EXPECT_EQ(b.prompts->informations.size(), before.messages);
        ASSERT_EQ(m.capacitanceTable.size(), before.table.size() + 1);
        for (size_t r = 1; r < m.capacitanceTable.size(); ++r)
            EXPECT_EQ(m.capacitanceTable[r], before.table[r - 1]) << "row " << r;
    }
}

// No instrument fault freezes the program: a timer stuck at one count, a
// timer that stops, a bus that floats and a port that fails each end the run
// within a second of steady time, with a message that says what happened and
// what to check; the points measured before are kept, unsaved, and the meter
// is off where the bus still reaches it. (A timer that never counts at all
// fails the device test and starts no run.)
TEST(RunWindow, AnInstrumentFaultEndsTheRunWithinTheBoundAndKeepsThePoints) {
    using std::chrono::milliseconds;
    struct Case {
        const char* fault;
        QByteArray instruments;
        milliseconds faultAt; // on the virtual clock, which starts with the program
        milliseconds bound;   // the run has ended by then after the fault
        const char* message;
        int points; // points of 10 ms recorded before the fault, give or take one
    };
    const Case cases[] = {
        {"stuck at one count", "Simulated timer stops after [ms]=1\r\n", milliseconds(1),
         milliseconds(1050), "The timer stopped counting: the instrument clock stayed at", 1},
        {"stops counting", "Simulated timer stops after [ms]=300\r\n", milliseconds(300),
         milliseconds(1050), "The timer stopped counting", 30},
        {"floating bus", "Simulated bus floats after [ms]=300\r\n", milliseconds(300),
         milliseconds(5), "the instrument bus reads nothing", 30},
        {"failed port", "Simulated port fails after [ms]=300\r\n", milliseconds(300),
         milliseconds(5), "The simulated parallel port 0x378 stopped working", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Bench b(benchIni(c.instruments, "Cycles=100\r\n"));
        MainWindow& w = b.w();
        w.startRun();
        ASSERT_TRUE(w.runInProgress());
        b.runToEnd();
        EXPECT_TRUE(idle(w));
        EXPECT_LE(b.clock.now(), c.faultAt + c.bound);
        ASSERT_EQ(b.prompts->errors.size(), 1);
        const QString message = b.prompts->errors[0];
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
        EXPECT_TRUE(message.contains("not saved yet")) << message.toStdString();
        EXPECT_TRUE(b.prompts->informations.isEmpty());

        // The points before the fault, on the curve of the cell.
        const MeasurementState& m = w.measurement();
        EXPECT_FALSE(m.dataSaved);
        EXPECT_EQ(m.cycleIndex, 1);
        EXPECT_NEAR(m.pointIndex, c.points, 1);
        EXPECT_TRUE(message.contains(QStringLiteral("in cycle 1 at point %1").arg(m.pointIndex)))
            << message.toStdString();
        SimulatedCell cell;
        for (int k = 1; k < m.pointIndex; ++k) {
            cell.setPotential(m.sweepPotentials[size_t(k)]);
            EXPECT_NEAR(m.capacitanceTable[1][size_t(k)], cell.idealCapacitance(), 0.05e-9) << k;
        }
        expectRunInvariants(b);
        // The meter off; a failed port reaches nothing any more.
        if (QString::fromUtf8(c.fault) != "failed port") {
            EXPECT_FALSE(b.simulated().meterSwitchedOn());
        }
    }
}
