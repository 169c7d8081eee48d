#include "app/Sdimain.h"
#include "app/app_windows.h"
#include "instrument/clock.h"
#include "instrument/simulated_cell.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

// The program on the simulated bench with a virtual clock: a run of any
// length finishes in a moment and gives the same numbers every time.
QByteArray benchIni(const QByteArray& instruments = {}, const QByteArray& setup = {}) {
    return "[Instruments]\r\nPort driver=simulated\r\n" + instruments +
           "[Setup]\r\nP min=0\r\nP max=20\r\nPotential step=1\r\nSweep speed=100\r\n"
           "Cycles=2\r\n" +
           setup;
}

struct Bench {
    explicit Bench(const QByteArray& ini = benchIni()) {
        dir.writeIni(ini);
        windows = std::make_unique<AppWindows>(dir.path(), clock);
        auto p = std::make_unique<RecordingPrompts>();
        prompts = p.get();
        w().setPrompts(std::move(p));
    }
    TSDIAppForm& w() { return *windows->SDIAppForm; }
    // Runs slices until the run stops, or `slices` have run.
    void runSlices(int slices = 1000) {
        for (int i = 0; i < slices && w().Timer1->isActive(); ++i)
            w().Timer1Timer();
    }

    TempProgramDir dir;
    VirtualClock clock;
    std::unique_ptr<AppWindows> windows;
    RecordingPrompts* prompts = nullptr;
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

bool idle(TSDIAppForm& w) {
    return !w.Timer1->isActive() && w.BitBtnRun->isEnabled() && w.Run1->isEnabled() &&
           !w.BitBtnStop->isEnabled() && !w.Stop1->isEnabled() && w.Measurement.Measuring == 0;
}

} // namespace

TEST(RunWindow, ATwoCycleRunFollowsTheCellAndEndsByItself) {
    Bench b;
    TSDIAppForm& w = b.w();
    w.BitBtnRunClick();
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_FALSE(w.BitBtnRun->isEnabled());
    EXPECT_FALSE(w.Devicesetup1->isEnabled());
    EXPECT_TRUE(w.Label10->text().startsWith("Run time: "));
    b.runSlices();

    const MeasurementState& m = w.Measurement;
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(m.PointsPerCycle, 40);
    EXPECT_EQ(m.CycleIndex, 2);
    EXPECT_EQ(m.PointIndex, 40);
    EXPECT_EQ(m.CapacitanceTable[2][0], m.CapacitanceTable[1][40]);
    EXPECT_FALSE(m.DataSaved);
    for (QLabel* panel : {w.Panel3, w.Panel4, w.Panel5, w.Panel6, w.Panel7, w.Panel8})
        EXPECT_TRUE(panel->text().isEmpty()) << panel->objectName().toStdString();
    EXPECT_TRUE(b.prompts->informations.isEmpty()); // no "Sweep speed too fast"
    EXPECT_TRUE(w.Devicesetup1->isEnabled());

    // The same potentials through a noiseless cell give the curve the run must follow.
    SimulatedCell cell;
    for (int c = 1; c <= 2; ++c)
        for (int k = (c == 1 ? 0 : 1); k <= m.PointsPerCycle; ++k) {
            cell.setPotential(c == 1 && k == 0 ? 0.0 : m.SweepPotentials[static_cast<size_t>(k)]);
            if (c == 2 && k == m.PointsPerCycle)
                break; // the final point is not a recorded point
            EXPECT_NEAR(m.CapacitanceTable[static_cast<size_t>(c)][static_cast<size_t>(k)],
                        cell.idealCapacitance(), 0.05e-9)
                << "cycle " << c << " point " << k;
        }
}

TEST(RunWindow, StopInCycleTwoKeepsThePointsStoredSoFar) {
    Bench b;
    TSDIAppForm& w = b.w();
    w.BitBtnRunClick();
    while (w.Timer1->isActive() && !(w.Measurement.CycleIndex == 2 && w.Measurement.PointIndex > 5))
        w.Timer1Timer();
    const std::vector<double> row2 = w.Measurement.CapacitanceTable[2];
    const int stored = w.Measurement.PointIndex;
    w.BitBtnStopClick();
    EXPECT_TRUE(idle(w));
    EXPECT_EQ(w.Measurement.CycleIndex, 2);
    EXPECT_EQ(w.Measurement.PointIndex, stored);
    EXPECT_EQ(w.Measurement.CapacitanceTable[2], row2);
    int recorded = 0;
    forEachRecordedPoint(w.Measurement, [&](int, int, double) { ++recorded; });
    EXPECT_EQ(recorded, 41 + stored);
}

TEST(RunWindow, ASlowMeterGivesOneReadingPerPointAndSaysSo) {
    Bench b(benchIni("VX-420 measuring time [ms]=25\r\n"
                     "[Device setup]\r\nCapacitance meter=1\r\n",
                     "P max=5\r\nCycles=1\r\n"));
    TSDIAppForm& w = b.w();
    w.BitBtnRunClick();
    QStringList readings;
    for (int i = 0; i < 1000 && w.Timer1->isActive(); ++i) {
        w.Timer1Timer();
        if (!w.Panel4->text().isEmpty())
            readings << w.Panel4->text();
    }
    ASSERT_TRUE(idle(w));
    ASSERT_FALSE(readings.isEmpty());
    for (const QString& r : readings)
        EXPECT_EQ(r, " Reading per point: 1");
    EXPECT_EQ(b.prompts->informations, QStringList({"Sweep speed too fast"}));
}

TEST(RunWindow, EscStopsARunAndDoesNothingWhenIdle) {
    Bench b;
    TSDIAppForm& w = b.w();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    w.FormKeyDown(&esc);
    EXPECT_TRUE(idle(w));
    EXPECT_TRUE(b.prompts->informations.isEmpty());
    w.BitBtnRunClick();
    b.runSlices(3);
    ASSERT_TRUE(w.Timer1->isActive());
    w.FormKeyDown(&esc);
    EXPECT_TRUE(idle(w));
    EXPECT_GT(w.Measurement.PointIndex, 0);
}

TEST(RunWindow, CancelAtTheSaveQuestionLeavesEverythingAsItWas) {
    Bench b;
    TSDIAppForm& w = b.w();
    w.BitBtnRunClick();
    b.runSlices();
    ASSERT_FALSE(w.Measurement.DataSaved);
    const MeasurementState before = w.Measurement;
    w.setWindowTitle("Morvane - old.cyc");
    b.prompts->answers = {QMessageBox::Cancel};
    w.BitBtnRunClick();
    EXPECT_EQ(b.prompts->asked, QStringList({"Data not saved. Save?"}));
    EXPECT_TRUE(idle(w));
    EXPECT_EQ(w.windowTitle(), "Morvane - old.cyc");
    EXPECT_EQ(w.Measurement.CapacitanceTable, before.CapacitanceTable);
    EXPECT_EQ(w.Measurement.PointIndex, before.PointIndex);
    EXPECT_EQ(w.Measurement.StartTimeText, before.StartTimeText);
}

TEST(RunWindow, ARunThatCannotBeMeasuredIsRefusedBeforeAnythingStarts) {
    Bench b;
    TSDIAppForm& w = b.w();
    w.PotMaxEdit->setText("-50");
    w.BitBtnRunClick();
    EXPECT_TRUE(idle(w));
    ASSERT_EQ(b.prompts->errors.size(), 1);
    EXPECT_TRUE(b.prompts->errors.front().contains("P max is below P min"));
    EXPECT_EQ(w.Measurement.CycleIndex, 0);
}

TEST(RunWindow, ClosingDuringARunStopsItFirst) {
    Bench b;
    TSDIAppForm& w = b.w();
    w.BitBtnRunClick();
    b.runSlices(2);
    b.prompts->answers = {QMessageBox::No};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(b.prompts->asked, QStringList{"Data not saved. Save?"});
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_EQ(w.PortDriver, nullptr);
    w.Timer1Timer(); // a late timer event does nothing once the driver is gone
    EXPECT_EQ(w.Measurement.Measuring, 0);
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
        TSDIAppForm& w = b.w();
        w.PotMinEdit->setText(c.potMin);
        w.PotMaxEdit->setText(c.potMax);
        w.CyclesEdit->setText(c.cycles);
        w.BitBtnRunClick();
        b.runSlices();
        ASSERT_TRUE(idle(w));
        EXPECT_TRUE(b.prompts->errors.isEmpty()) << b.prompts->errors.join(' ').toStdString();
        EXPECT_EQ(w.Measurement.PointsPerCycle, c.pointsPerCycle);
        EXPECT_EQ(w.Measurement.CycleIndex, w.Measurement.CycleCount);
        EXPECT_EQ(w.Measurement.PointIndex, c.pointsPerCycle);
        EXPECT_TRUE(b.prompts->informations.isEmpty())
            << b.prompts->informations.join(' ').toStdString();
    }
}

// A field whose text is not the value in use is marked, its hint naming the
// value the program uses; Run refuses while one of the five run-defining
// fields is marked, naming the field and its text.
TEST(RunWindow, FieldsNotInForceAreMarkedAndStopTheRun) {
    Bench b;
    TSDIAppForm& w = b.w();
    struct Case {
        QLineEdit* TSDIAppForm::*edit;
        const char* text;
        const char* hint;    // empty: in force
        const char* refusal; // empty: Run is not refused for it
    };
    const Case cases[] = {
        {&TSDIAppForm::SweepEdit, "0,5", "The program uses 100 mV/s.", "Sweep speed: \"0,5\""},
        {&TSDIAppForm::SweepEdit, "0", "\"0\" is not greater than 0", "Sweep speed"},
        {&TSDIAppForm::SweepEdit, "200", "", ""},
        {&TSDIAppForm::PotStepEdit, "-1", "The program uses 1 mV.", "Potential step: \"-1\""},
        {&TSDIAppForm::CyclesEdit, "3.7", "The program uses 3.", "Number of cycles: \"3.7\""},
        {&TSDIAppForm::CyclesEdit, "", "holds no number", "Number of cycles"},
        {&TSDIAppForm::PotMinEdit, "0,5", "The program uses 0 mV.", "Potential min: \"0,5\""},
        {&TSDIAppForm::PotMaxEdit, "1e", "The program uses 1 mV.", "Potential max: \"1e\""},
        {&TSDIAppForm::CurrMaxEdit, "5,5", "The program uses 5 nF.", ""},
        {&TSDIAppForm::DampingEdit, "150", "more than 100 %", ""},
    };
    for (const Case& c : cases) {
        QLineEdit* edit = w.*c.edit;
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
        w.BitBtnRunClick();
        if (*c.refusal) {
            EXPECT_TRUE(idle(w));
            ASSERT_EQ(b.prompts->errors.size(), 1);
            EXPECT_TRUE(b.prompts->errors[0].contains(QString::fromUtf8(c.refusal)))
                << b.prompts->errors[0].toStdString();
        } else {
            EXPECT_TRUE(w.Timer1->isActive());
            w.BitBtnStopClick();
        }
        edit->setText(kept);
        EXPECT_FALSE(edit->property("notInForce").toBool());
    }
    EXPECT_EQ(w.SweepEdit->toolTip(), "Measurement period: 10.0 ms");
}

TEST(RunWindow, RunDefiningFieldsAreFixedWhileARunIsInProgress) {
    Bench b;
    TSDIAppForm& w = b.w();
    const QList<QLineEdit*> fields = {w.PotMinEdit, w.PotMaxEdit, w.SweepEdit, w.PotStepEdit,
                                      w.CyclesEdit};
    w.BitBtnRunClick();
    for (QLineEdit* e : fields) {
        EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
        EXPECT_TRUE(e->toolTip().startsWith("Fixed while a run is in progress"));
    }
    EXPECT_FALSE(w.CurrMaxEdit->isReadOnly()); // the display follows the operator
    w.BitBtnStopClick();
    for (QLineEdit* e : fields)
        EXPECT_FALSE(e->isReadOnly()) << e->objectName().toStdString();
    EXPECT_EQ(w.PotStepEdit->toolTip(), "Measurement period: 10.0 ms");
    EXPECT_TRUE(w.CyclesEdit->toolTip().isEmpty());
}

// A run refused for want of memory changes nothing: caption, texts,
// indices, sweep program and table stay as the last run left them.
TEST(RunWindow, ARunRefusedForWantOfMemoryChangesNothing) {
    Bench b;
    TSDIAppForm& w = b.w();
    w.BitBtnRunClick();
    b.runSlices();
    ASSERT_TRUE(idle(w));
    w.setWindowTitle("Morvane [kept.cyc]");
    const MeasurementState before = w.Measurement;
    const QString label = w.Label10->text();
    const QString hint = w.BitBtnRun->toolTip();

    // 41 rows of 2,000,001 cells (656 MB) against an address space held to
    // about 100 MB more than the program uses now.
    w.PotMaxEdit->setText("1000");
    w.PotStepEdit->setText("0.001");
    w.CyclesEdit->setText("40");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
    rlimit tight = old;
    tight.rlim_cur = addressSpaceBytes() + (100u << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    b.prompts->answers = {QMessageBox::No};
    w.BitBtnRunClick();
    setrlimit(RLIMIT_AS, &old);

    ASSERT_EQ(b.prompts->errors.size(), 1);
    EXPECT_TRUE(b.prompts->errors[0].contains("not enough memory"));
    EXPECT_TRUE(idle(w));
    EXPECT_EQ(w.windowTitle(), "Morvane [kept.cyc]");
    EXPECT_EQ(w.Label10->text(), label);
    EXPECT_EQ(w.BitBtnRun->toolTip(), hint);
    const MeasurementState& m = w.Measurement;
    EXPECT_EQ(m.StartTimeText, before.StartTimeText);
    EXPECT_EQ(m.CycleIndex, before.CycleIndex);
    EXPECT_EQ(m.PointIndex, before.PointIndex);
    EXPECT_EQ(m.PointsPerCycle, before.PointsPerCycle);
    EXPECT_EQ(m.SweepPotentials, before.SweepPotentials);
    EXPECT_EQ(m.CapacitanceTable, before.CapacitanceTable);
    EXPECT_FALSE(m.DataSaved);
}
