#include "files/data_view_dialog.h"
#include "files/data_view_text.h"

#include "core/profile_file.h"
#include "files/file_test_support.h"
#include "measurement/sweep_program.h"
#include "support/measurement_fixtures.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// -200 .. -100 mV in 25 mV steps: 4 steps per cycle; cycle 2 stopped after
// 3 points; 0.25 s per point; the value of a cell is 1 pF times (10 r + k).
MeasurementState twoCycles() {
    MeasurementState m;
    m.potentialStep = 0.025;
    m.pointPeriod = 0.25;
    m.cycleCount = 2;
    buildSweepProgram(m, -0.2, -0.15);
    sizeCapacitanceTable(m);
    for (size_t r = 0; r < m.capacitanceTable.size(); ++r)
        for (size_t k = 0; k < m.capacitanceTable[r].size(); ++k)
            m.capacitanceTable[r][k] = double(10 * r + k) * 1e-12;
    m.cycleIndex = 2;
    m.pointIndex = 3;
    return m;
}

GraphScale rawScale(int capDecimals = 2) {
    GraphScale s;
    s.capUnitFactor = 1e-12;
    s.capDecimals = static_cast<std::uint8_t>(capDecimals);
    s.dampingFactor = 0;
    s.dampingComplement = 1;
    return s;
}

// The whole table as the window lists it.
QString tableText(const DataViewColumns& columns, const MeasurementState& m,
                  const GraphScale& scale, double unitFactor) {
    return dataViewText(DataViewTable(columns, m, scale, unitFactor)).value();
}

TEST(DataViewText, HeaderFollowsTheCheckedColumns) {
    EXPECT_EQ(dataViewHeader({}, "pF"), "Point\tCycle\tTime [s]\tE [V]\tC [pF]");
    EXPECT_EQ(dataViewHeader({false, false, false, true, false}, "nF"), "E [V]\t");
    EXPECT_EQ(dataViewHeader({false, false, false, false, false}, "nF"), "");
}

TEST(DataViewText, RowsOfAllColumns) {
    const QStringList rows = tableText({}, twoCycles(), rawScale(), 1e-12).split(u'\n');
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[0], "    0\t1\t0.000\t-0.200\t10.000");
    EXPECT_EQ(rows[4], "    4\t1\t1.000\t-0.200\t14.000");
    EXPECT_EQ(rows[5], "    5\t2\t1.250\t-0.200\t20.000");
    EXPECT_EQ(rows[7], "    7\t2\t1.750\t-0.150\t22.000");
}

TEST(DataViewText, OnlyPotentialAndNoColumn) {
    EXPECT_EQ(tableText({false, false, false, true, false}, twoCycles(), rawScale(), 1e-12)
                  .split(u'\n')
                  .mid(0, 3),
              (QStringList{"-0.200", "-0.175", "-0.150"}));
    EXPECT_EQ(tableText({false, false, false, false, false}, twoCycles(), rawScale(), 1e-12),
              QString(7, u'\n'));
}

TEST(DataViewText, SmoothingRunsAcrossCyclesFromTheFirstPoint) {
    GraphScale s = rawScale(0);
    s.dampingFactor = 0.5;
    s.dampingComplement = 0.5;
    const QStringList rows =
        tableText({false, false, false, false, true}, twoCycles(), s, 1e-12).split(u'\n');
    // 10, 10.5, 11.25, 12.125, 13.0625, then cycle 2 (20): 16.53125
    EXPECT_EQ(rows[0], "10.0");
    EXPECT_EQ(rows[2], "11.3");
    EXPECT_EQ(rows[5], "16.5");
}

// The view's table is also its file: in F with an axis of 0 .. 1 (one
// decimal shown) every picofarad is still there.
TEST(DataViewText, CapacitancesNeverCoarserThanOnePicofarad) {
    GraphScale s = rawScale(1);
    s.capUnitFactor = 1.0;
    const QStringList rows =
        tableText({false, false, false, false, true}, twoCycles(), s, 1.0).split(u'\n');
    EXPECT_EQ(rows[7], "0.000000000022");
    EXPECT_EQ(tableText({false, false, false, false, true}, twoCycles(), rawScale(1), 1e-12)
                  .split(u'\n')
                  .value(7),
              "22.00");
}

TEST(DataViewText, PotentialsAndTimesKeepTheirStepsApart) {
    struct Case {
        double step;
        int decimals;
    };
    for (const Case& c : {Case{0.025, 3}, Case{0.001, 3}, Case{0.0125, 3}, Case{0.0005, 4},
                          Case{0.00099, 4}, Case{0.0001, 4}, Case{0.00005, 5}, Case{0, 3},
                          Case{-0.0005, 4}, Case{1e-30, 9}, Case{NAN, 3}})
        EXPECT_EQ(distinctDecimals(c.step), c.decimals) << c.step;

    // -500 .. -490 mV in 0.5 mV steps at 5 V/s: 0.1 ms a point, two cycles
    // of 41 points that ended by themselves (81 rows).
    MeasurementState m;
    m.potentialStep = 0.0005;
    m.pointPeriod = 0.0001;
    m.cycleCount = 2;
    buildSweepProgram(m, -0.5, -0.49);
    sizeCapacitanceTable(m);
    m.cycleIndex = 2;
    m.pointIndex = m.pointsPerCycle;
    const DataViewColumns timeAndPotential{false, false, true, true, false};
    const QByteArray file = dataViewFileBytes(dataViewHeader(timeAndPotential, "pF"),
                                              DataViewTable(timeAndPotential, m, rawScale(), 1e-12))
                                .value();
    QList<QByteArray> lines = file.split('\n');
    lines.removeFirst(); // the header
    lines.removeLast();  // after the last line end
    ASSERT_EQ(lines.size(), 81);
    std::set<QByteArray> times, potentials;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        ASSERT_EQ(fields.size(), 2);
        times.insert(fields[0]);
        potentials.insert(fields[1]);
    }
    EXPECT_EQ(times.size(), 81u);
    EXPECT_EQ(potentials.size(), 21u);
    EXPECT_EQ(lines[1], QByteArray("0.0001\t-0.4995\r"));
    EXPECT_EQ(lines[20], QByteArray("0.0020\t-0.4900\r"));
    // The step field changed after the run does not change the data's step.
    m.potentialStep = 0.001;
    EXPECT_EQ(DataViewTable(timeAndPotential, m, rawScale(), 1e-12).line(1),
              QString("0.0001\t-0.4995"));
}

TEST(DataViewText, NoRecordedPointsShowNoData) {
    MeasurementState m = twoCycles();
    m.cycleIndex = 1;
    m.pointIndex = 0;
    EXPECT_EQ(tableText({}, m, rawScale(), 1e-12), "No data");
    m.cycleIndex = 0;
    EXPECT_EQ(tableText({}, m, rawScale(), 1e-12), "No data");
}

// Three cycles of 10,001 points with smoothing, the last stopped after 700:
// more rows than lie between two of the running values the table keeps,
// and more than one piece of a long job.
MeasurementState longRun() {
    MeasurementState m;
    m.potentialStep = 0.0001;
    m.pointPeriod = 0.001;
    m.cycleCount = 3;
    buildSweepProgram(m, 0.0, 0.5);
    sizeCapacitanceTable(m);
    for (size_t r = 1; r < m.capacitanceTable.size(); ++r)
        for (size_t k = 0; k < m.capacitanceTable[r].size(); ++k)
            m.capacitanceTable[r][k] = (40 + 10 * std::sin(0.01 * double(k)) + double(r)) * 1e-9;
    m.cycleIndex = 3;
    m.pointIndex = 700;
    return m;
}

GraphScale smoothedNanofarads() {
    GraphScale s;
    s.capUnitFactor = 1e-9;
    s.capDecimals = 2;
    s.dampingFactor = 0.9;
    s.dampingComplement = 0.1;
    return s;
}

// A line asked for alone, in any order, is the line the whole text has in
// its place: the smoothing picks up from the nearest value it kept.
TEST(DataViewTable, AnyLineAloneIsItsLineOfTheWholeText) {
    const MeasurementState m = longRun();
    const DataViewTable table({}, m, smoothedNanofarads(), 1e-9);
    ASSERT_EQ(table.lineCount(), 2 * 10001 + 700);
    const QStringList lines = dataViewText(table).value().split(u'\n');
    ASSERT_EQ(lines.size(), table.lineCount());
    for (qsizetype row : {qsizetype(20701), qsizetype(0), qsizetype(1023), qsizetype(1024),
                          qsizetype(1025), qsizetype(10000), qsizetype(10001), qsizetype(10002),
                          qsizetype(20002), qsizetype(5), qsizetype(6), qsizetype(7)})
        EXPECT_EQ(table.line(row), lines[row]) << row;
    EXPECT_EQ(lines[10001].left(14), "10001\t2\t10.001");

    std::string piece;
    table.appendLines(piece, 10000, 3, "|");
    EXPECT_EQ(QString::fromStdString(piece), lines.mid(10000, 3).join(u'|') + u'|');
}

// The table lists what was recorded when it was made; points a run stores
// later come with the next one.
TEST(DataViewTable, PointsStoredLaterWaitForTheNextTable) {
    MeasurementState m = twoCycles();
    const DataViewTable table({}, m, rawScale(), 1e-12);
    const QString before = dataViewText(table).value();
    m.capacitanceTable[2][3] = 99e-12;
    m.pointIndex = 4;
    EXPECT_EQ(table.lineCount(), 8);
    EXPECT_EQ(dataViewText(table).value(), before);
    EXPECT_EQ(DataViewTable({}, m, rawScale(), 1e-12).lineCount(), 9);
}

// A long copy or file reports its progress between pieces and stops when
// told to.
TEST(DataViewTable, LongJobsReportProgressAndStopWhenAsked) {
    const MeasurementState m = longRun();
    const DataViewTable table({}, m, smoothedNanofarads(), 1e-9);
    std::vector<qsizetype> reported;
    const auto bytes = dataViewFileBytes("h", table, [&](qsizetype done, qsizetype total) {
        EXPECT_EQ(total, 20702);
        reported.push_back(done);
        return true;
    });
    ASSERT_TRUE(bytes);
    ASSERT_GE(reported.size(), 2u);
    EXPECT_EQ(reported.back(), 20702);
    EXPECT_EQ(bytes->count("\r\n"), 1 + 20702);

    int calls = 0;
    EXPECT_FALSE(dataViewText(table, [&](qsizetype, qsizetype) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
}

// Three recorded points give the same text on screen, on the clipboard and
// in the file, byte for byte, as the view always gave.
TEST(DataViewWindow, ThreeRowsGiveTheSameBytesAsEver) {
    MeasurementState m;
    m.potentialStep = 0.025;
    m.pointPeriod = 0.0125;
    m.cycleCount = 2;
    buildSweepProgram(m, -0.2, -0.15);
    sizeCapacitanceTable(m);
    m.capacitanceTable[1] = {41.2345678e-9, -3.25e-12, 1234.5e-9, 0, 0};
    m.cycleIndex = 1;
    m.pointIndex = 3;
    struct Case {
        int unit;
        int capDecimals;
        double damping;
        bool cycles;
        const char* header;
        const char* text;
    };
    const Case cases[] = {
        {1, 1, 0.3, true, "Point\tCycle\tTime [s]\tE [V]\tC [nF]",
         "    0\t1\t0.000\t-0.200\t41.235\n    1\t1\t0.013\t-0.175\t12.368\n"
         "    2\t1\t0.025\t-0.150\t867.860"},
        {2, 1, 0, false, "Point\tTime [s]\tE [V]\tC [uF]",
         "    0\t0.000\t-0.200\t0.041235\n    1\t0.013\t-0.175\t-0.000003\n"
         "    2\t0.025\t-0.150\t1.234500"},
        {1, 4, 0, true, "Point\tCycle\tTime [s]\tE [V]\tC [nF]",
         "    0\t1\t0.000\t-0.200\t41.23457\n    1\t1\t0.013\t-0.175\t-0.00325\n"
         "    2\t1\t0.025\t-0.150\t1234.50000"},
    };
    TempProgramDir dir;
    for (const Case& c : cases) {
        DataViewDialog view{ProfileDocument{}};
        GraphScale s;
        s.capUnitFactor = 1e-9;
        s.capDecimals = static_cast<std::uint8_t>(c.capDecimals);
        s.dampingFactor = c.damping;
        s.dampingComplement = 1 - c.damping;
        QComboBox unit;
        unit.addItems({"pF", "nF", "uF"});
        unit.setCurrentIndex(c.unit);
        view.setSource(&m, &s, &unit);
        view.cycleNumberCheck->setChecked(c.cycles);
        view.refresh();
        EXPECT_EQ(view.headerView->toPlainText(), c.header);
        QStringList shown;
        for (qsizetype i = 0; i < view.dataView->lineCount(); ++i)
            shown << view.dataView->lineText(i);
        EXPECT_EQ(shown.join(u'\n'), c.text);

        view.copyAllToClipboard();
        EXPECT_EQ(QApplication::clipboard()->text(), c.text);

        auto prompts = std::make_unique<RecordingPrompts>();
        prompts->saveChoices.push_back(FileChoice{dir.filePath("t.txt"), 0});
        view.setPrompts(std::move(prompts));
        view.writeDataToFile();
        EXPECT_EQ(fileBytes(dir.filePath("t.txt")), QByteArray(c.header) + "\r\n" +
                                                        QByteArray(c.text).replace("\n", "\r\n") +
                                                        "\r\n");
    }
}

TEST(DataViewWindow, ReadsItsKeysRefreshesAndWritesTheFile) {
    TempProgramDir dir;
    const auto ini = ProfileDocument::fromBytes("[View data]\r\nCurrent=0\r\nTime=0\r\n"
                                                "[Setup]\r\nInitial directory=" +
                                                dir.path().toUtf8() + "\r\n");
    DataViewDialog view(ini);
    EXPECT_TRUE(view.pointNumberCheck->isChecked());
    EXPECT_FALSE(view.timeCheck->isChecked());
    EXPECT_FALSE(view.capacitanceCheck->isChecked());
    EXPECT_EQ(view.dataView->toPlainText(), "No data");

    const MeasurementState m = twoCycles();
    const GraphScale s = rawScale();
    QComboBox unit;
    unit.addItems({"pF", "nF"});
    view.setSource(&m, &s, &unit);
    view.capacitanceCheck->click();
    EXPECT_EQ(view.headerView->toPlainText(), "Point\tCycle\tE [V]\tC [pF]");
    EXPECT_EQ(view.dataView->toPlainText().split(u'\n').value(7), "    7\t2\t-0.150\t22.000");

    view.copyAllToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), view.dataView->toPlainText());
    EXPECT_EQ(view.dataView->selectedLines(), (std::pair<qsizetype, qsizetype>{0, 7}));

    auto prompts = std::make_unique<RecordingPrompts>();
    RecordingPrompts& p = *prompts;
    view.setPrompts(std::move(prompts));
    p.saveChoices.push_back(FileChoice{dir.filePath("table.txt"), 0});
    view.writeDataToFile();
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

// A column ticked off or on lists the table again where it was read.
TEST(DataViewWindow, AColumnTickedKeepsThePlace) {
    const MeasurementState m = longRun();
    const GraphScale s = smoothedNanofarads();
    QComboBox unit;
    unit.addItems({"pF", "nF"});
    unit.setCurrentIndex(1);
    DataViewDialog view{ProfileDocument{}};
    view.setSource(&m, &s, &unit);
    view.show();
    view.dataView->setCurrentLine(12345);
    const qsizetype first = view.dataView->firstVisibleLine();
    ASSERT_GT(first, 0);
    view.timeCheck->click();
    EXPECT_EQ(view.headerView->toPlainText(), "Point\tCycle\tE [V]\tC [nF]");
    EXPECT_EQ(view.dataView->firstVisibleLine(), first);
    EXPECT_EQ(view.dataView->currentLine(), 12345);
    EXPECT_EQ(view.dataView->lineText(12345),
              DataViewTable({true, true, false, true, true}, m, s, 1e-9).line(12345));
}

// Writing the view's file on a full disk fails with a message that names
// the file and the reason, and the old file stays as it was.
TEST(DataViewWindow, AFailedWriteSaysSoAndKeepsTheOldFile) {
    TempProgramDir dir;
    DataViewDialog view{ProfileDocument{}};
    const MeasurementState m = twoCycles();
    const GraphScale s = rawScale();
    QComboBox unit;
    unit.addItems({"pF"});
    view.setSource(&m, &s, &unit);
    view.refresh();
    auto prompts = std::make_unique<RecordingPrompts>();
    RecordingPrompts& p = *prompts;
    view.setPrompts(std::move(prompts));
    const QString path = dir.filePath("table.txt");
    ASSERT_TRUE(writeFileBytes(path, "old table\r\n"));
    p.saveChoices.push_back(FileChoice{path, 0});
    {
        FileSizeLimit full(16);
        ASSERT_TRUE(full.set());
        view.writeDataToFile();
    }
    ASSERT_EQ(p.errors.size(), 1);
    EXPECT_TRUE(p.errors[0].contains(QDir::toNativeSeparators(path))) << p.errors[0].toStdString();
    EXPECT_EQ(fileBytes(path), "old table\r\n");
}

// The table box: keys move the current line and the selection, the copy
// key asks for the selected lines, and the screen stays on the current line.
TEST(DataTextView, KeysMoveTheLineAndTheSelection) {
    const MeasurementState m = longRun();
    const DataViewTable table({}, m, smoothedNanofarads(), 1e-9);
    DataTextView view;
    view.resize(300, 200);
    view.setTable(&table);
    view.show();
    int copies = 0;
    QObject::connect(&view, &DataTextView::copyRequested, [&] { ++copies; });
    auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&view, &event);
    };
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Down);
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(view.currentLine(), 5);
    EXPECT_EQ(view.selectedLines(), (std::pair<qsizetype, qsizetype>{3, 5}));
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies, 1);

    const int page = view.pageLineCount();
    ASSERT_GT(page, 2);
    press(Qt::Key_PageDown);
    EXPECT_EQ(view.currentLine(), 5 + page);
    EXPECT_EQ(view.selectedLines(), (std::pair<qsizetype, qsizetype>{5 + page, 5 + page}));
    EXPECT_FALSE(view.lineRect(view.currentLine()).isEmpty());
    press(Qt::Key_End);
    EXPECT_EQ(view.currentLine(), table.lineCount() - 1);
    EXPECT_EQ(view.firstVisibleLine(), table.lineCount() - page);
    EXPECT_EQ(view.lineAt(view.lineRect(view.currentLine()).center().y()), view.currentLine());
    press(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(view.selectedLines(), (std::pair<qsizetype, qsizetype>{0, table.lineCount() - 1}));
    EXPECT_EQ(view.firstVisibleLine(), 0);
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.selectedLines(), (std::pair<qsizetype, qsizetype>{0, table.lineCount() - 1}));
}

// What an assistive tool meets walking the window: every object, and the
// list items among them.
struct Walk {
    int objects = 0;
    int lineItems = 0;
};

void walk(QAccessibleInterface* node, Walk& seen) {
    ++seen.objects;
    if (node->role() == QAccessible::ListItem)
        ++seen.lineItems;
    (void)node->text(QAccessible::Name);
    (void)node->state();
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i))
            walk(child, seen);
}

// Screen readers see the table as a list named "Data" whose items are the
// lines on screen, and every line by its number through the table
// interface: walking the window meets as many objects at a million lines
// as at a hundred.
TEST(DataTextView, AWalkOfTheWindowMeetsOnlyTheLinesOnScreen) {
    const GraphScale s = rawScale();
    std::vector<Walk> walks;
    for (const qsizetype lines : {qsizetype(100), qsizetype(1000000)}) {
        SCOPED_TRACE(lines);
        const MeasurementState m = runOfLines(lines);
        const DataViewTable table({}, m, s, 1e-12);
        ASSERT_EQ(table.lineCount(), lines);
        DataViewDialog window{ProfileDocument{}};
        DataTextView& view = *window.dataView;
        window.resize(600, 400);
        window.show();
        view.setTable(&table);
        ASSERT_GT(view.shownLineCount(), 3);
        ASSERT_LT(view.shownLineCount(), 100);

        Walk seen;
        walk(QAccessible::queryAccessibleInterface(&window), seen);
        EXPECT_EQ(seen.lineItems, view.shownLineCount());
        walks.push_back(seen);

        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->role(), QAccessible::List);
        EXPECT_EQ(list->text(QAccessible::Name), "Data");
        QAccessibleTableInterface* rows = list->tableInterface();
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->rowCount(), lines);
        EXPECT_EQ(rows->columnCount(), 1);

        // Scrolled to the end, the children are the last lines.
        view.setCurrentLine(lines - 1);
        const qsizetype first = view.firstVisibleLine();
        ASSERT_EQ(list->childCount(), lines - first);
        QAccessibleInterface* line = list->child(list->childCount() - 1);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->role(), QAccessible::ListItem);
        EXPECT_EQ(line->text(QAccessible::Name), table.line(lines - 1));
        EXPECT_EQ(line->parent(), list);
        EXPECT_EQ(list->indexOfChild(line), list->childCount() - 1);
        EXPECT_FALSE(line->state().offscreen);

        // A line off the screen is there by its number, not among the children.
        QAccessibleInterface* far = rows->cellAt(int(lines / 2), 0);
        ASSERT_NE(far, nullptr);
        EXPECT_EQ(far->text(QAccessible::Name), table.line(lines / 2));
        EXPECT_EQ(far->tableCellInterface()->rowIndex(), lines / 2);
        EXPECT_TRUE(far->state().offscreen);
        EXPECT_EQ(list->indexOfChild(far), -1);
    }
    EXPECT_EQ(walks[0].objects, walks[1].objects);
}

// A screen reader reads the line under the cursor and follows it line by
// line, whether the keys move it or the reader does.
TEST(DataTextView, ScreenReadersFollowTheCurrentLine) {
    const MeasurementState m = runOfLines(1000000);
    const DataViewTable table({}, m, rawScale(), 1e-12);
    DataViewDialog window{ProfileDocument{}};
    DataTextView& view = *window.dataView;
    window.show();
    view.setTable(&table);
    window.activateWindow();
    view.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(view.hasFocus());

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    auto currentText = [&] {
        QAccessibleInterface* line = list->focusChild();
        return line ? line->text(QAccessible::Name) : QString("(none)");
    };
    auto press = [&](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    EXPECT_EQ(currentText(), table.line(0));

    // Down past the end of the page: each line in turn, on screen, focused.
    const int steps = view.pageLineCount() + 3;
    for (int i = 1; i <= steps; ++i) {
        press(Qt::Key_Down);
        ASSERT_EQ(currentText(), table.line(i)) << i;
        QAccessibleInterface* current = list->focusChild();
        EXPECT_TRUE(current->state().focused);
        EXPECT_TRUE(current->state().selected);
        EXPECT_FALSE(current->state().offscreen);
        EXPECT_EQ(list->child(list->indexOfChild(current)), current);
    }
    press(Qt::Key_Up);
    EXPECT_EQ(currentText(), table.line(steps - 1));

    // The reader moves the cursor: to a line on screen, and to one by number.
    QAccessibleInterface* first = list->child(0);
    ASSERT_NE(first->actionInterface(), nullptr);
    first->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(view.currentLine(), view.firstVisibleLine());
    EXPECT_EQ(list->focusChild(), first);
    QAccessibleTableInterface* rows = list->tableInterface();
    ASSERT_TRUE(rows->selectRow(700000));
    EXPECT_EQ(view.currentLine(), 700000);
    EXPECT_EQ(currentText(), table.line(700000));
    EXPECT_FALSE(list->focusChild()->state().offscreen);
    EXPECT_TRUE(rows->isRowSelected(700000));
    EXPECT_EQ(rows->selectedRows(), QList<int>{700000});
    press(Qt::Key_Down);
    EXPECT_EQ(currentText(), table.line(700001));
}

} // namespace
