#include "files/data_view_text.h"
#include "files/viewdta.h"

#include "core/profile_file.h"
#include "files/file_test_support.h"
#include "measurement/sweep_program.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// -200 .. -100 mV in 25 mV steps: 4 steps per cycle; cycle 2 stopped after
// 3 points; 0.25 s per point; the value of a cell is 1 pF times (10 r + k).
MeasurementState twoCycles() {
    MeasurementState m;
    m.PotentialStep = 0.025;
    m.PointPeriod = 0.25;
    m.CycleCount = 2;
    buildSweepProgram(m, -0.2, -0.15);
    sizeCapacitanceTable(m);
    for (size_t r = 0; r < m.CapacitanceTable.size(); ++r)
        for (size_t k = 0; k < m.CapacitanceTable[r].size(); ++k)
            m.CapacitanceTable[r][k] = double(10 * r + k) * 1e-12;
    m.CycleIndex = 2;
    m.PointIndex = 3;
    return m;
}

GraphScale rawScale(int capDecimals = 2) {
    GraphScale s;
    s.CapUnitFactor = 1e-12;
    s.CapDecimals = static_cast<std::uint8_t>(capDecimals);
    s.DampingFactor = 0;
    s.DampingComplement = 1;
    return s;
}

TEST(DataViewText, HeaderFollowsTheCheckedColumns) {
    EXPECT_EQ(dataViewHeader({}, "pF"), "Point\tCycle\tTime [s]\tE [V]\tC [pF]");
    EXPECT_EQ(dataViewHeader({false, false, false, true, false}, "nF"), "E [V]\t");
    EXPECT_EQ(dataViewHeader({false, false, false, false, false}, "nF"), "");
}

TEST(DataViewText, RowsOfAllColumns) {
    const QStringList rows = dataViewTable({}, twoCycles(), rawScale(), 1e-12).split(u'\n');
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[0], "    0\t1\t0.000\t-0.200\t10.000");
    EXPECT_EQ(rows[4], "    4\t1\t1.000\t-0.200\t14.000");
    EXPECT_EQ(rows[5], "    5\t2\t1.250\t-0.200\t20.000");
    EXPECT_EQ(rows[7], "    7\t2\t1.750\t-0.150\t22.000");
}

TEST(DataViewText, OnlyPotentialAndNoColumn) {
    EXPECT_EQ(dataViewTable({false, false, false, true, false}, twoCycles(), rawScale(), 1e-12)
                  .split(u'\n')
                  .mid(0, 3),
              (QStringList{"-0.200", "-0.175", "-0.150"}));
    EXPECT_EQ(dataViewTable({false, false, false, false, false}, twoCycles(), rawScale(), 1e-12),
              QString(7, u'\n'));
}

TEST(DataViewText, SmoothingRunsAcrossCyclesFromTheFirstPoint) {
    GraphScale s = rawScale(0);
    s.DampingFactor = 0.5;
    s.DampingComplement = 0.5;
    const QStringList rows =
        dataViewTable({false, false, false, false, true}, twoCycles(), s, 1e-12).split(u'\n');
    // 10, 10.5, 11.25, 12.125, 13.0625, then cycle 2 (20): 16.53125
    EXPECT_EQ(rows[0], "10.0");
    EXPECT_EQ(rows[2], "11.3");
    EXPECT_EQ(rows[5], "16.5");
}

// The view's table is also its file: in F with an axis of 0 .. 1 (one
// decimal shown) every picofarad is still there.
TEST(DataViewText, CapacitancesNeverCoarserThanOnePicofarad) {
    GraphScale s = rawScale(1);
    s.CapUnitFactor = 1.0;
    const QStringList rows =
        dataViewTable({false, false, false, false, true}, twoCycles(), s, 1.0).split(u'\n');
    EXPECT_EQ(rows[7], "0.000000000022");
    EXPECT_EQ(dataViewTable({false, false, false, false, true}, twoCycles(), rawScale(1), 1e-12)
                  .split(u'\n')
                  .value(7),
              "22.00");
}

TEST(DataViewText, NoRecordedPointsShowNoData) {
    MeasurementState m = twoCycles();
    m.CycleIndex = 1;
    m.PointIndex = 0;
    EXPECT_EQ(dataViewTable({}, m, rawScale(), 1e-12), "No data");
    m.CycleIndex = 0;
    EXPECT_EQ(dataViewTable({}, m, rawScale(), 1e-12), "No data");
}

TEST(DataViewWindow, ReadsItsKeysRefreshesAndWritesTheFile) {
    TempProgramDir dir;
    const auto ini = ProfileDocument::fromBytes("[View data]\r\nCurrent=0\r\nTime=0\r\n"
                                                "[Setup]\r\nInitial directory=" +
                                                dir.path().toUtf8() + "\r\n");
    TViewdata view(ini);
    EXPECT_TRUE(view.CheckBox1->isChecked());
    EXPECT_FALSE(view.CheckBox3->isChecked());
    EXPECT_FALSE(view.CheckBox5->isChecked());
    EXPECT_EQ(view.Memo1->toPlainText(), "No data");

    const MeasurementState m = twoCycles();
    const GraphScale s = rawScale();
    QComboBox unit;
    unit.addItems({"pF", "nF"});
    view.setSource(&m, &s, &unit);
    view.CheckBox5->click();
    EXPECT_EQ(view.Memo2->toPlainText(), "Point\tCycle\tE [V]\tC [pF]");
    EXPECT_EQ(view.Memo1->toPlainText().split(u'\n').value(7), "    7\t2\t-0.150\t22.000");

    view.BitBtn1Click();
    EXPECT_EQ(QApplication::clipboard()->text(), view.Memo1->toPlainText());

    auto prompts = std::make_unique<RecordingPrompts>();
    RecordingPrompts& p = *prompts;
    view.setPrompts(std::move(prompts));
    p.saveChoices.push_back(FileChoice{dir.filePath("table.txt"), 0});
    view.BitBtn2Click();
    ASSERT_EQ(p.saveRequests.size(), 1u);
    EXPECT_EQ(p.saveRequests[0].directory, dir.path());
    QFile f(dir.filePath("table.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 10); // header, 8 rows, nothing after the last CR LF
    EXPECT_EQ(lines[0], "Point\tCycle\tE [V]\tC [pF]\r");
    EXPECT_EQ(lines[8], "    7\t2\t-0.150\t22.000\r");
    EXPECT_TRUE(p.errors.isEmpty());
}

// Writing the view's file on a full disk fails with a message that names
// the file and the reason, and the old file stays as it was.
TEST(DataViewWindow, AFailedWriteSaysSoAndKeepsTheOldFile) {
    TempProgramDir dir;
    TViewdata view{ProfileDocument{}};
    const MeasurementState m = twoCycles();
    const GraphScale s = rawScale();
    QComboBox unit;
    unit.addItems({"pF"});
    view.setSource(&m, &s, &unit);
    view.Refresh();
    auto prompts = std::make_unique<RecordingPrompts>();
    RecordingPrompts& p = *prompts;
    view.setPrompts(std::move(prompts));
    const QString path = dir.filePath("table.txt");
    ASSERT_TRUE(writeFileBytes(path, "old table\r\n"));
    p.saveChoices.push_back(FileChoice{path, 0});
    {
        FileSizeLimit full(16);
        ASSERT_TRUE(full.set());
        view.BitBtn2Click();
    }
    ASSERT_EQ(p.errors.size(), 1);
    EXPECT_TRUE(p.errors[0].contains(QDir::toNativeSeparators(path))) << p.errors[0].toStdString();
    EXPECT_EQ(fileBytes(path), "old table\r\n");
}

} // namespace
