#include "files/measurement_file.h"

#include "core/atomic_file.h"
#include "core/fixed_notation.h"
#include "core/number_reader.h"
#include "core/text_encoding.h"
#include "graph/axis_scale.h"
#include "measurement/sweep_program.h"
#include "support/measurement_fixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

namespace {

// Two cycles of 0 .. 2 mV in 1 mV steps, the first measured (1 .. 5 pF);
// the indices are the caller's to set.
MeasurementState twoCyclesFirstMeasured() {
    MeasurementState m;
    m.potentialStep = 0.001;
    m.cycleCount = 2;
    EXPECT_EQ(buildSweepProgram(m, 0, 0.002), SweepProgramResult::Built);
    if (sizeCapacitanceTable(m))
        m.capacitanceTable[1] = {1e-12, 2e-12, 3e-12, 4e-12, 5e-12};
    return m;
}

// The controls before a file is opened: 0 .. 2 mV in 1 mV steps (4 steps
// per cycle), 2 cycles, unit pF.
LoadBase baseProgram() {
    return controlsShowing({.potMin = "0",
                            .potMax = "2",
                            .sweepSpeed = "100",
                            .step = "1",
                            .cycles = "2",
                            .unit = "pF"});
}

LoadOutcome loadBytes(const QByteArray& file, const LoadBase& base = baseProgram()) {
    return loadMeasurementFile(parseMeasurementFile(file), base);
}

// The setup lines of a file of -100 .. 200 mV in 50 mV steps at 50 mV/s.
SetupTexts setupFor(const QString& unit, const QString& cycles) {
    return savedSetupTexts({.potMin = "-100",
                            .potMax = "200",
                            .sweepSpeed = "50",
                            .step = "50",
                            .cycles = cycles,
                            .unit = unit});
}

struct RoundTrip {
    const char* name;
    int cycleIndex;
    int pointIndex;
    int unitIndex;
    int capDecimals;
};

class MeasurementFileRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(MeasurementFileRoundTrip, GivesBackIndicesAndValuesAtTheWrittenPrecision) {
    const RoundTrip c = GetParam();
    MeasurementState m;
    m.potentialStep = 0.05;
    m.cycleCount = 3;
    ASSERT_EQ(buildSweepProgram(m, -0.1, 0.2), SweepProgramResult::Built);
    ASSERT_EQ(m.pointsPerCycle, 12);
    ASSERT_TRUE(sizeCapacitanceTable(m));
    const double factor = CapUnitFactors[static_cast<size_t>(c.unitIndex)];
    for (size_t r = 1; r < m.capacitanceTable.size(); ++r)
        for (size_t k = 0; k < m.capacitanceTable[r].size(); ++k)
            m.capacitanceTable[r][k] = (std::sin(double(r * 13 + k)) * 40 - 3.3) * factor;
    m.cycleIndex = c.cycleIndex;
    m.pointIndex = c.pointIndex;

    const QStringList description{"Gold electrode", "0.1 M KCl"};
    const QByteArray bytes =
        measurementFileBytes(setupFor(CapUnitNames[static_cast<size_t>(c.unitIndex)], "3"),
                             description, m, factor, c.capDecimals);
    const MeasurementFileContents contents = parseMeasurementFile(bytes);
    const LoadOutcome out = loadMeasurementFile(contents, baseProgram());
    ASSERT_TRUE(out.loaded) << out.error.toStdString();
    const MeasurementState& back = out.loaded->state;

    EXPECT_EQ(contents.description, description);
    EXPECT_EQ(out.loaded->startTime, "05.03.2024 14:02:11");
    EXPECT_EQ(back.cycleCount, 3);
    EXPECT_DOUBLE_EQ(back.pointPeriod, 1.0);
    EXPECT_EQ(back.pointsPerCycle, 12);
    // A measurement without any point comes back as cycle 1 with no point.
    EXPECT_EQ(back.cycleIndex, std::max(c.cycleIndex, 1));
    EXPECT_EQ(back.pointIndex, c.pointIndex);
    EXPECT_EQ(out.loaded->skippedValues, 0);

    const double half = 0.5 * std::pow(10.0, -(c.capDecimals + 2)) * factor * (1 + 1e-9);
    int compared = 0;
    forEachRecordedPoint(m, [&](int r, int k, double v) {
        EXPECT_NEAR(back.capacitanceTable[size_t(r)][size_t(k)], v, half) << r << "," << k;
        ++compared;
    });
    EXPECT_EQ(out.loaded->dataLines, compared);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MeasurementFileRoundTrip,
    testing::Values(RoundTrip{"none", 0, 0, 1, 2}, RoundTrip{"stoppedInCycle2", 2, 7, 1, 2},
                    RoundTrip{"endedByItself", 3, 12, 1, 2}, RoundTrip{"picofarads", 2, 1, 0, 4},
                    RoundTrip{"microfarads", 3, 12, 2, 5}, RoundTrip{"farads", 1, 12, 4, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeasurementFileWriter, WritesTheLayoutWithCrLf) {
    MeasurementState m;
    m.potentialStep = 0.001;
    ASSERT_EQ(buildSweepProgram(m, 0, 0.001), SweepProgramResult::Built);
    m.cycleCount = 1;
    ASSERT_TRUE(sizeCapacitanceTable(m));
    m.capacitanceTable[1] = {1.5e-11, -2e-12, 0};
    m.cycleIndex = 1;
    m.pointIndex = 2;
    SetupTexts t;
    t[SetupKey::CUnits] = "pF";
    t[SetupKey::PMin] = "0";
    const QByteArray bytes = measurementFileBytes(t, {"Probe é"}, m, 1e-12, 2);
    EXPECT_EQ(bytes, QByteArray("[Setup]\r\nDate time=\r\nC min=\r\nC max=\r\nC units=pF\r\n"
                                "Damping=\r\nDamping units=\r\nP min=0\r\nP max=\r\n"
                                "Sweep speed=\r\nPotential step=\r\nNumber of cycles=\r\n"
                                "[Info]\r\nProbe \xc3\xa9\r\n[Data]\r\n15.0000\r\n-2.0000\r\n"));
}

// The reader's edge cases, each a small file read on top of baseProgram().
struct ReaderCase {
    const char* name;
    QByteArray file;
    std::function<void(const MeasurementFileContents&, const LoadedMeasurement&)> check;
};

QByteArray setupHead(const QByteArray& extra = {}) {
    return "[Setup]\r\nP min=0\r\nP max=2\r\nPotential step=1\r\nNumber of cycles=2\r\n" + extra +
           "[Info]\r\n";
}

using Values = std::vector<double>;
Values recorded(const MeasurementState& m) {
    Values v;
    forEachRecordedPoint(m, [&](int, int, double x) { v.push_back(x); });
    return v;
}

// The file fed to the reader `size` bytes at a time; read whole when the
// reader asks for it, as Open does.
MeasurementFileContents readInParts(const QByteArray& file, qsizetype size) {
    MeasurementFileStream stream;
    for (qsizetype at = 0; at < file.size(); at += size)
        if (!stream.take(QByteArrayView(file).sliced(at, std::min(size, file.size() - at))))
            break;
    return stream.needsWholeFile() ? parseMeasurementFile(file) : stream.finish();
}

bool sameBits(const std::vector<std::vector<double>>& a,
              const std::vector<std::vector<double>>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t r = 0; r < a.size(); ++r)
        if (a[r].size() != b[r].size() ||
            std::memcmp(a[r].data(), b[r].data(), a[r].size() * sizeof(double)) != 0)
            return false;
    return true;
}

std::vector<ReaderCase> readerCases() {
    return {
        {"NoDataLines", "[Setup]\r\nC min=0\r\n",
         [](const auto& c, const auto& l) {
             EXPECT_TRUE(c.description.isEmpty());
             EXPECT_EQ(l.state.cycleIndex, 1);
             EXPECT_EQ(l.state.pointIndex, 0);
             EXPECT_FALSE(l.startTime);
         }},
        {"DataWithoutSetup", "[Data]\r\n4\r\n",
         [](const auto& c, const auto& l) {
             EXPECT_TRUE(c.assignments.empty());
             EXPECT_EQ(recorded(l.state), Values{4e-12});
         }},
        {"KeysInAnotherOrderWithStrayLines",
         "junk\r\nC min=99\r\n[Setup]\r\n\r\nNumber of cycles=5\r\nwhatever\r\n"
         "C units=nF\r\n  Sweep speed=20\r\n[Info]\r\nC max=7\r\n",
         [](const auto& c, const auto& l) {
             ASSERT_EQ(c.assignments.size(), 3u);
             EXPECT_EQ(c.assignments[0].first, SetupKey::Cycles);
             EXPECT_EQ(c.assignments[2].second, "20");
             EXPECT_EQ(l.state.cycleCount, 5);
             EXPECT_DOUBLE_EQ(l.state.sweepSpeed, 0.02);
             EXPECT_DOUBLE_EQ(l.state.pointPeriod, 0.05);
             EXPECT_EQ(c.description, QStringList{"C max=7"});
         }},
        {"DampingUnitsIsNotDamping", "[Setup]\r\nDamping units=ms\r\n",
         [](const auto& c, const auto&) {
             ASSERT_EQ(c.assignments.size(), 1u);
             EXPECT_EQ(c.assignments[0].first, SetupKey::DampingUnits);
             EXPECT_EQ(c.assignments[0].second, "ms");
         }},
        {"UnitNFIsNoUnitAndKeepsPicofarads", setupHead("C units=NF\r\n") + "[Data]\r\n3\r\n",
         [](const auto&, const auto& l) { EXPECT_DOUBLE_EQ(recorded(l.state).at(0), 3e-12); }},
        {"UnitnFScalesToNanofarads", setupHead("C units=nF\r\n") + "[Data]\r\n3\r\n",
         [](const auto&, const auto& l) { EXPECT_DOUBLE_EQ(recorded(l.state).at(0), 3e-9); }},
        {"FirstEqualsSignSplits", "[Setup]\r\nDate time=1.2.2024 = noon\r\nnote=C min=5\r\n",
         [](const auto& c, const auto& l) {
             EXPECT_EQ(l.startTime, "1.2.2024 = noon");
             ASSERT_EQ(c.assignments.size(), 2u);
             EXPECT_EQ(c.assignments[1].second, "C min=5");
         }},
        {"BracketInDescriptionEndsIt",
         setupHead() + "first\r\nsee [1]\r\nlost\r\n[Data]\r\n1\r\n2\r\n",
         [](const auto& c, const auto& l) {
             EXPECT_EQ(c.description, QStringList{"first"});
             EXPECT_EQ(recorded(l.state), (Values{1e-12, 2e-12}));
         }},
        {"DescriptionLineDataStartsTheData", setupHead() + "a\r\n[Data]\r\n7 mV\r\n[Data]\r\n1\r\n",
         [](const auto& c, const auto& l) {
             EXPECT_EQ(c.description, QStringList{"a"});
             // "7 mV" reads 7, the real head reads 0, then 1.
             EXPECT_EQ(recorded(l.state), (Values{7e-12, 0, 1e-12}));
         }},
        {"CrOnlyLineEnds",
         "[Setup]\rP min=0\rP max=2\rNumber of cycles=2\r[Info]\rx\r[Data]\r1\r2\r",
         [](const auto& c, const auto& l) {
             EXPECT_EQ(c.description, QStringList{"x"});
             EXPECT_EQ(recorded(l.state), (Values{1e-12, 2e-12}));
         }},
        {"StrayCrIsDroppedFromItsLine", setupHead() + "a\rb\r\n[Data]\r\n1.5\r\r\n2\n",
         [](const auto& c, const auto& l) {
             EXPECT_EQ(c.description, QStringList{"ab"});
             EXPECT_EQ(recorded(l.state), (Values{1.5e-12, 2e-12}));
         }},
        {"CtrlZEndsTheFile", setupHead() + "[Data]\r\n1\r\n2\x1a\r\n3\r\n4\r\n",
         [](const auto&, const auto& l) {
             EXPECT_EQ(recorded(l.state), (Values{1e-12, 2e-12}));
         }},
        {"SurplusValuesAreSkipped", setupHead() + "[Data]\r\n" + QByteArray("1\r\n").repeated(13),
         [](const auto&, const auto& l) {
             // Two cycles of five points: nine recorded, the last cell held
             // but not recorded, three more skipped.
             EXPECT_EQ(l.state.cycleIndex, 2);
             EXPECT_EQ(l.state.pointIndex, 4);
             EXPECT_EQ(l.dataLines, 13);
             EXPECT_EQ(l.skippedValues, 4);
         }},
        {"MalformedValuesTakeTheirPlace",
         setupHead() + "[Data]\r\nabc\r\n1,5\r\n\r\n-12.5x\r\n2e-1\r\n",
         [](const auto&, const auto& l) {
             EXPECT_EQ(recorded(l.state), (Values{0, 1e-12, 0, 125e-12, 0.2e-12}));
             EXPECT_EQ(l.state.pointIndex, 0);
             EXPECT_EQ(l.state.cycleIndex, 2);
         }},
        {"Windows1252AndUtf8Text", setupHead() + "Kupfer \xe9lectrode\r\nLösung\r\n",
         [](const auto& c, const auto&) {
             EXPECT_EQ(c.description, (QStringList{"Kupfer électrode", "Lösung"}));
         }},
        {"SetupEndsAtTheFirstBracketLine", "[Setup]\r\nC min=1 [x]\r\nC max=9\r\n",
         [](const auto& c, const auto&) {
             ASSERT_EQ(c.assignments.size(), 1u);
             EXPECT_EQ(c.assignments[0].second, "1 [x]");
         }},
        {"SetupFirstFoundAmongTheData", "[Data]\r\n1\r\n[Setup]\r\nP max=1\r\n[Info]\r\n2\r\n",
         [](const auto& c, const auto& l) {
             ASSERT_EQ(c.assignments.size(), 1u);
             EXPECT_EQ(l.state.pointsPerCycle, 2);
             EXPECT_EQ(recorded(l.state), (Values{1e-12, 0, 0, 0, 2e-12}));
         }},
        {"InfoAgainAmongTheDataIsAValue", setupHead() + "a\r\n[Data]\r\n1\r\n[Info]\r\n2",
         [](const auto& c, const auto& l) {
             EXPECT_EQ(c.description, QStringList{"a"});
             EXPECT_EQ(recorded(l.state), (Values{1e-12, 0, 2e-12}));
         }},
        {"OtherCycleLengthLaysValuesAnew",
         "[Setup]\r\nP max=1\r\n[Info]\r\n[Data]\r\n1\r\n2\r\n3\r\n4\r\n",
         [](const auto&, const auto& l) {
             EXPECT_EQ(l.state.pointsPerCycle, 2);
             EXPECT_EQ(l.state.cycleIndex, 2);
             EXPECT_EQ(l.state.pointIndex, 1);
         }},
    };
}

class MeasurementFileReader : public testing::TestWithParam<ReaderCase> {};

TEST_P(MeasurementFileReader, ReadsTheCase) {
    const ReaderCase& c = GetParam();
    const MeasurementFileContents contents = parseMeasurementFile(c.file);
    const LoadOutcome out = loadMeasurementFile(contents, baseProgram());
    ASSERT_TRUE(out.loaded) << out.error.toStdString();
    c.check(contents, *out.loaded);
    // Read in parts, as Open reads: any split gives the same, bit for bit.
    for (const qsizetype size : {qsizetype(1), qsizetype(5), c.file.size() + 1}) {
        SCOPED_TRACE(size);
        MeasurementFileContents parts = readInParts(c.file, size);
        const LoadOutcome taken = loadMeasurementFileTakingValues(parts, baseProgram());
        ASSERT_TRUE(taken.loaded) << taken.error.toStdString();
        c.check(parts, *taken.loaded);
        EXPECT_TRUE(
            sameBits(taken.loaded->state.capacitanceTable, out.loaded->state.capacitanceTable));
        EXPECT_EQ(taken.loaded->skippedValues, out.loaded->skippedValues);
        EXPECT_EQ(parts.values.count, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MeasurementFileReader, testing::ValuesIn(readerCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Plain numbers take a quicker way than the lenient reader: the same
// values, bit for bit, and everything else still goes the lenient way.
TEST(MeasurementFileReader, DataLinesReadAsAnEditFieldReadsThem) {
    for (const char* line : {"0",
                             "-0",
                             "+0",
                             "12.5",
                             "-12.5\r",
                             "1.",
                             ".5",
                             "-.5",
                             "0.1",
                             "0.3",
                             "123456789012345",
                             "-999999999999.999",
                             "0.000000000000001",
                             "1234567890123456",
                             "12345678901234567890",
                             "1.0000000000000001",
                             " 1.5",
                             "1.5 ",
                             "1e3",
                             "-2.5E-3",
                             "1e",
                             "",
                             "-",
                             ".",
                             "+.",
                             "1.2.3",
                             "12a",
                             "1,5",
                             "1\r.5",
                             "1.5\r\r",
                             "\xef\xbc\x91",
                             "\xe9"
                             "12",
                             "4\t",
                             "0x10"}) {
        SCOPED_TRACE(line);
        const QByteArray raw(line);
        const double lenient = readNumber(decodeLine(QByteArray(raw).replace('\r', "")));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(dataLineValue(raw)),
                  std::bit_cast<std::uint64_t>(lenient));
    }
}

// Open reads the file from disk a part at a time: a large file gives what
// its whole bytes give, its data converted and not held as text; a file
// whose setup starts among its data is read whole; a missing file is named.
TEST(MeasurementFileReader, ReadsAFileFromDiskInParts) {
    QTemporaryDir dir;
    const QString path = dir.filePath("big.cyc");
    QByteArray big = setupHead() + "[Data]\r\n";
    for (int i = 0; i < 200000; ++i)
        big += QByteArray::number(i % 997) + "." + QByteArray::number(i % 10) + "\r\n";
    ASSERT_GT(big.size(), 1 << 20); // lines cross the ends of parts
    for (const QByteArray& file :
         {big, QByteArray("[Data]\r\n1\r\n[Setup]\r\nP max=1\r\nPotential step=1\r\n")}) {
        ASSERT_TRUE(replaceFile(path, file));
        std::optional<MeasurementFileContents> read = readMeasurementFile(path);
        ASSERT_TRUE(read);
        const MeasurementFileContents whole = parseMeasurementFile(file);
        EXPECT_EQ(read->assignments, whole.assignments);
        EXPECT_EQ(read->dataConverted, file == big);
        if (read->dataConverted) {
            EXPECT_EQ(read->bytes.size(), read->dataOffset);
        }
        const LoadOutcome taken = loadMeasurementFileTakingValues(*read, baseProgram());
        const LoadOutcome expected = loadMeasurementFile(whole, baseProgram());
        ASSERT_TRUE(taken.loaded && expected.loaded);
        EXPECT_EQ(taken.loaded->dataLines, expected.loaded->dataLines);
        EXPECT_TRUE(sameBits(taken.loaded->state.capacitanceTable,
                             expected.loaded->state.capacitanceTable));
    }
    QString error;
    EXPECT_FALSE(readMeasurementFile(dir.filePath("none.cyc"), &error));
    EXPECT_TRUE(error.contains("none.cyc")) << error.toStdString();
}

TEST(MeasurementFileReader, WithoutAnyCycleCountNoValueIsStored) {
    LoadBase base = baseProgram();
    base.cycleCount = 0;
    base.cyclesText = "0";
    const LoadOutcome out =
        loadBytes("[Setup]\r\nNumber of cycles=-3\r\n[Data]\r\n1\r\n2\r\n", base);
    ASSERT_TRUE(out.loaded);
    EXPECT_TRUE(recorded(out.loaded->state).empty());
    EXPECT_EQ(out.loaded->state.capacitanceTable.size(), 1u);
    EXPECT_EQ(out.loaded->skippedValues, 2);
}

// The 83-byte file below asks for 99,999,999 cycles of one point: within
// the cell limit, but each row is a vector of its own, several GB in all.
TEST(MeasurementFileReader, RefusesWhatCannotBeHeldBeforeAllocatingIt) {
    const QByteArray manyRows = "[Setup]\r\nP min=0\r\nP max=0\r\nPotential step=1\r\n"
                                "Number of cycles=99999999\r\n[Data]\r\n1\r\n";
    ASSERT_EQ(manyRows.size(), 83);
    const LoadOutcome rows = loadBytes(manyRows);
    EXPECT_FALSE(rows.loaded);
    EXPECT_TRUE(rows.error.contains("99999999 cycles")) << rows.error.toStdString();

    // A huge cycle count, a tiny step, and no valid step at all.
    EXPECT_FALSE(loadBytes("[Setup]\r\nNumber of cycles=2000000000\r\n").loaded);
    EXPECT_FALSE(loadBytes("[Setup]\r\nP max=1000000\r\nPotential step=0.00001\r\n").loaded);
    LoadBase noStep = baseProgram();
    noStep.potentialStep = 0;
    noStep.stepText = "x";
    const LoadOutcome out = loadBytes("[Setup]\r\nPotential step=-1\r\n", noStep);
    EXPECT_FALSE(out.loaded);
    EXPECT_FALSE(out.error.isEmpty());
}

long long cellsHeld(const MeasurementState& m) {
    long long cells = 0;
    for (const auto& row : m.capacitanceTable)
        cells += static_cast<long long>(row.size());
    return cells;
}

// A header asking for long cycles gets a table of the rows its data reach,
// not of the rows its header asks for: here 3 cycles of 200,001 points.
TEST(MeasurementFileReader, TheTableHoldsWhatTheFileHolds) {
    const QByteArray head = "[Setup]\r\nP min=0\r\nP max=100\r\nPotential step=0.001\r\n"
                            "Number of cycles=3\r\n[Data]\r\n";
    const LoadOutcome empty = loadBytes(head);
    ASSERT_TRUE(empty.loaded) << empty.error.toStdString();
    EXPECT_EQ(empty.loaded->state.pointsPerCycle, 200'000);
    EXPECT_EQ(cellsHeld(empty.loaded->state), 0);
    EXPECT_EQ(empty.loaded->state.cycleIndex, 1);
    EXPECT_EQ(empty.loaded->state.pointIndex, 0);

    const LoadOutcome three = loadBytes(head + "1\r\n2\r\n3");
    ASSERT_TRUE(three.loaded);
    EXPECT_EQ(cellsHeld(three.loaded->state), 200'001);
    EXPECT_EQ(recorded(three.loaded->state), (Values{1e-12, 2e-12, 3e-12}));

    // 1000 cycles of 5 points asked for, 7 values held: two rows. And a full
    // table with a surplus.
    const LoadOutcome seven =
        loadBytes("[Setup]\r\nP max=2\r\nNumber of cycles=1000\r\n[Data]\r\n" +
                  QByteArray("7\r\n").repeated(7));
    ASSERT_TRUE(seven.loaded);
    EXPECT_EQ(cellsHeld(seven.loaded->state), 10);
    EXPECT_EQ(seven.loaded->state.cycleIndex, 2);
    EXPECT_EQ(seven.loaded->state.pointIndex, 2);
    const LoadOutcome full = loadBytes(setupHead() + "[Data]\r\n" + QByteArray("7\n").repeated(12));
    ASSERT_TRUE(full.loaded);
    EXPECT_EQ(cellsHeld(full.loaded->state), 10);
    EXPECT_EQ(full.loaded->skippedValues, 3);
}

// Opening anything that is no measurement would empty the graph and take the
// file's name; it is refused instead. A file with either setup lines or a
// "[Data]" line is read as before.
TEST(MeasurementFileReader, RefusesAFileThatIsNotAMeasurement) {
    for (const QByteArray& file :
         {QByteArray(), QByteArray("Dear colleague,\r\nthe results follow.\r\n"),
          QByteArray("[Info]\r\na description alone\r\n"),
          QByteArray("[Setup]\r\nnothing=here\r\n[Info]\r\n"), QByteArray("\x1a[Data]\r\n1\r\n"),
          QByteArray("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10)}) {
        const LoadOutcome out = loadBytes(file);
        EXPECT_FALSE(out.loaded) << file.toStdString();
        EXPECT_TRUE(out.error.contains("not a measurement file")) << out.error.toStdString();
    }
}

struct Precision {
    double unitFactor;
    int shownDecimals;
    int fileDecimals;
};

// Never coarser than 1 pF in the unit written; where the display already
// asks for that much, exactly what it asks for (the bytes stay as they were).
TEST(MeasurementFileWriter, DecimalsResolveOnePicofarad) {
    for (const Precision& c :
         {Precision{1e-12, 0, 0}, Precision{1e-12, 4, 4}, Precision{1e-9, 2, 3},
          Precision{1e-9, 4, 4}, Precision{1e-6, 3, 6}, Precision{1e-6, 9, 9},
          Precision{1e-3, 2, 9}, Precision{1.0, 3, 12}, Precision{1.0, 14, 14}})
        EXPECT_EQ(fileCapacitanceDecimals(c.unitFactor, c.shownDecimals), c.fileDecimals)
            << c.unitFactor << " " << c.shownDecimals;
}

// The unit list's item decides; with none, the display scale's unit, pF
// before there is one. The number and the unit name never disagree.
TEST(MeasurementFileWriter, TheUnitWrittenAndItsNameFollowOneRule) {
    struct Case {
        int unitIndex;
        double scaleFactor;
        double factor;
        const char* name;
    };
    for (const Case& c : {Case{2, 1e-9, 1e-6, "uF"}, Case{-1, 1e-9, 1e-9, "nF"},
                          Case{-1, 0, 1e-12, "pF"}, Case{7, 1e-3, 1e-3, "mF"}}) {
        EXPECT_EQ(displayUnitFactor(c.unitIndex, c.scaleFactor), c.factor) << c.unitIndex;
        EXPECT_EQ(displayUnitName(c.unitIndex, c.scaleFactor), c.name) << c.unitIndex;
    }
}

// A measurement of a few nF seen in uF, or in F with an axis of 0 .. 1,
// comes back from its file within 1 pF at every point.
TEST(MeasurementFileWriter, MicrofaradAndFaradFilesKeepEveryPicofarad) {
    MeasurementState m;
    m.potentialStep = 0.05;
    m.cycleCount = 2;
    ASSERT_EQ(buildSweepProgram(m, -0.1, 0.2), SweepProgramResult::Built);
    ASSERT_TRUE(sizeCapacitanceTable(m));
    for (size_t r = 1; r < m.capacitanceTable.size(); ++r)
        for (size_t k = 0; k < m.capacitanceTable[r].size(); ++k)
            m.capacitanceTable[r][k] =
                (2 + std::sin(double(r * 13 + k))) * 1e-9 + double(k) * 3.7e-13;
    m.cycleIndex = 2;
    m.pointIndex = 12;
    for (const int unit : {2, 4}) {
        const double factor = CapUnitFactors[size_t(unit)];
        const QByteArray bytes = measurementFileBytes(setupFor(CapUnitNames[size_t(unit)], "2"), {},
                                                      m, factor, /*capDecimals*/ 1);
        const LoadOutcome out = loadMeasurementFile(parseMeasurementFile(bytes), baseProgram());
        ASSERT_TRUE(out.loaded) << out.error.toStdString();
        const MeasurementState& back = out.loaded->state;
        int compared = 0;
        forEachRecordedPoint(m, [&](int r, int k, double v) {
            EXPECT_NEAR(back.capacitanceTable[size_t(r)][size_t(k)], v, 1e-12)
                << CapUnitNames[size_t(unit)] << " " << r << "," << k;
            ++compared;
        });
        EXPECT_EQ(compared, 25);
    }
}

// A character 26 (Ctrl-Z) ends a file for every reader of it, older copies
// of this program too. Pasted into the description or a control, it is
// written as the symbol U+241A, and everything after it is read back.
TEST(MeasurementFileWriter, NeverWritesCtrlZ) {
    MeasurementState m = twoCyclesFirstMeasured();
    ASSERT_EQ(m.capacitanceTable.size(), 3u);
    m.cycleIndex = 2;
    m.pointIndex = 0;
    SetupTexts setup = setupFor("pF", "2");
    setup[SetupKey::DateTime] = QString("05.03.2024") + QChar(26);
    const QString sub(QChar(0x241A));
    const QByteArray bytes = measurementFileBytes(
        setup, {"before", "pasted " + QString(QChar(26)) + " here", QString(QChar(26))}, m, 1e-12,
        2);
    EXPECT_FALSE(bytes.contains('\x1a'));
    const MeasurementFileContents contents = parseMeasurementFile(bytes);
    EXPECT_EQ(contents.description, (QStringList{"before", "pasted " + sub + " here", sub}));
    const LoadOutcome out = loadMeasurementFile(contents, baseProgram());
    ASSERT_TRUE(out.loaded);
    EXPECT_EQ(out.loaded->startTime, "05.03.2024" + sub);
    EXPECT_EQ(recorded(out.loaded->state), (Values{1e-12, 2e-12, 3e-12, 4e-12, 5e-12}));
}

// A "[" ends the setup lines and the description for every reader. Typed
// into a field or the description it is written as U+FF3B: the file reads
// back whole, with the same sweep, and a description line "[Data]" stays
// description.
TEST(MeasurementFileWriter, TextsWithABracketHideNothing) {
    MeasurementState m = twoCyclesFirstMeasured();
    ASSERT_EQ(m.capacitanceTable.size(), 3u);
    m.cycleIndex = 1;
    m.pointIndex = 5;
    SetupTexts setup = setupFor("pF", "2");
    setup[SetupKey::CMin] = "1[";
    setup[SetupKey::PotentialStep] = "50[";
    const QByteArray bytes =
        measurementFileBytes(setup, {"see [1]", "[Data]", "last"}, m, 1e-12, 2);
    const QString bracket(QChar(0xFF3B));
    const MeasurementFileContents contents = parseMeasurementFile(bytes);
    EXPECT_EQ(contents.description,
              (QStringList{"see " + bracket + "1]", bracket + "Data]", "last"}));
    ASSERT_EQ(contents.assignments.size(), size_t(kSpecifiedSetupKeyCount));
    EXPECT_EQ(contents.assignments.back().second, "2"); // the last line is read too
    LoadBase fresh = baseProgram();
    const LoadOutcome out = loadMeasurementFile(contents, fresh);
    ASSERT_TRUE(out.loaded);
    EXPECT_DOUBLE_EQ(out.loaded->state.potentialStep, 0.05); // "50[" reads 50 mV either way
    EXPECT_DOUBLE_EQ(out.loaded->potMax, 0.2);
    EXPECT_EQ(out.loaded->skippedValues, 0);
}

// The quiet time is a line of its own after the specified ones, written only
// when there was one: a file without it is byte for byte what it was, and
// no key holds another, so that every reader matches each line to one key.
TEST(MeasurementFile, AQuietTimeHasALineOfItsOwnOnlyWhenThereWasOne) {
    for (int a = 0; a < kSetupKeyCount; ++a)
        for (int b = 0; b < kSetupKeyCount; ++b)
            EXPECT_TRUE(a == b || !setupKeyText(static_cast<SetupKey>(a))
                                       .contains(setupKeyText(static_cast<SetupKey>(b))))
                << a << " holds " << b;

    MeasurementState m = twoCyclesFirstMeasured();
    ASSERT_EQ(m.capacitanceTable.size(), 3u);
    m.cycleIndex = 1;
    m.pointIndex = 5;
    SetupTexts setup = setupFor("pF", "2");
    EXPECT_EQ(quietTimeSetupText(0), "");
    setup[SetupKey::QuietTime] = quietTimeSetupText(0);
    const QByteArray without = measurementFileBytes(setup, {"Gold"}, m, 1e-12, 0);
    EXPECT_FALSE(without.contains("Quiet"));
    EXPECT_TRUE(without.contains("Number of cycles=2\r\n[Info]\r\n"));

    setup[SetupKey::QuietTime] = quietTimeSetupText(30.5);
    const QByteArray with = measurementFileBytes(setup, {"Gold"}, m, 1e-12, 0);
    QByteArray withLineRemoved = with;
    withLineRemoved.replace("Number of cycles=2\r\nQuiet time=30.5\r\n[Info]",
                            "Number of cycles=2\r\n[Info]");
    EXPECT_EQ(withLineRemoved, without);

    struct Case {
        QByteArray file;
        double quietTime;
    };
    for (const Case& c : {Case{with, 30.5}, Case{without, 0},
                          Case{"[Setup]\r\nQuiet time=9999\r\n[Data]\r\n", 3600},
                          Case{"[Setup]\r\nQuiet time=-5\r\n[Data]\r\n", 0}}) {
        const LoadOutcome out = loadBytes(c.file);
        ASSERT_TRUE(out.loaded) << c.file.toStdString();
        EXPECT_EQ(out.loaded->state.quietTime, c.quietTime) << c.file.toStdString();
    }
}

} // namespace

namespace {

// The experiment's facts are lines of their own after the specified ones,
// under fixed keys, only those given; an "=" in a value cannot move a sweep
// value for any reader, and the rest of a value comes back as typed.
TEST(MeasurementFile, ExperimentFactsReopenWithoutTouchingTheSweep) {
    MeasurementState m = twoCyclesFirstMeasured();
    ASSERT_EQ(m.capacitanceTable.size(), 3u);
    m.cycleIndex = 1;
    m.pointIndex = 5;
    SetupTexts setup = setupFor("pF", "2");
    const QByteArray without = measurementFileBytes(setup, {"Gold"}, m, 1e-12, 0);

    ExperimentFacts facts;
    facts.sample = "n-Si P min=-999 Sweep speed=1";
    facts.operatorName = "  M. Curie ";
    facts.workingElectrode = "Si (100)";
    facts.electrodeAreaCm2 = "0.785";
    facts.referenceElectrode = "Ag/AgCl (3 M KCl)";
    facts.electrolyte = "0.5 M H2SO4 [deaerated]";
    facts.temperatureC = "25";
    facts.relativePermittivity = "11.7";
    setup.setFacts(facts);
    setup[SetupKey::QuietTime] = "2";
    const QByteArray with = measurementFileBytes(setup, {"Gold"}, m, 1e-12, 0);
    const QByteArray factLines = "Sample=n-Si P min\xef\xbc\x9d-999 Sweep speed\xef\xbc\x9d"
                                 "1\r\n"
                                 "Operator=  M. Curie \r\n"
                                 "Working electrode=Si (100)\r\n"
                                 "Electrode area (cm2)=0.785\r\n"
                                 "Reference electrode=Ag/AgCl (3 M KCl)\r\n"
                                 "Electrolyte=0.5 M H2SO4 \xef\xbc\xbb"
                                 "deaerated]\r\n"
                                 "Temperature (C)=25\r\n"
                                 "Relative permittivity=11.7\r\n";
    ASSERT_TRUE(with.contains("Number of cycles=2\r\nQuiet time=2\r\n" + factLines + "[Info]\r\n"))
        << with.toStdString();
    QByteArray withLinesRemoved = with;
    withLinesRemoved.replace("Quiet time=2\r\n" + factLines, "");
    EXPECT_EQ(withLinesRemoved, without);

    // Each line goes to one key: the setup pass as written meets the sweep
    // lines once each, and the facts.
    const MeasurementFileContents contents = parseMeasurementFile(with);
    ASSERT_EQ(contents.assignments.size(), size_t(SetupKey::AnalysisHalfWidth));
    for (size_t k = 0; k < contents.assignments.size(); ++k)
        EXPECT_EQ(contents.assignments[k].first, static_cast<SetupKey>(k));
    const LoadOutcome out = loadMeasurementFile(contents, baseProgram());
    ASSERT_TRUE(out.loaded);
    EXPECT_DOUBLE_EQ(out.loaded->potMin, -0.1);
    EXPECT_DOUBLE_EQ(out.loaded->state.sweepSpeed, 0.05);
    ExperimentFacts reopened = facts;
    reopened.sample = QString::fromUtf8("n-Si P min\xef\xbc\x9d-999 Sweep speed\xef\xbc\x9d"
                                        "1");
    reopened.electrolyte = QString::fromUtf8("0.5 M H2SO4 \xef\xbc\xbb"
                                             "deaerated]");
    EXPECT_EQ(out.loaded->facts, reopened);

    // Only the facts given get a line; a file without any gives none.
    ExperimentFacts some;
    some.temperatureC = "-5";
    setup.setFacts(some);
    const QByteArray one = measurementFileBytes(setup, {"Gold"}, m, 1e-12, 0);
    EXPECT_TRUE(one.contains("Quiet time=2\r\nTemperature (C)=-5\r\n[Info]"));
    EXPECT_EQ(loadBytes(one).loaded->facts, some);
    EXPECT_TRUE(loadBytes(without).loaded->facts.isEmpty());
}

// The analysis settings have lines of their own only where they differ
// from the defaults: a file with the defaults is byte for byte one without
// them, and each setting reopens as written; an unreadable value gives the
// default.
TEST(MeasurementFile, AnalysisSettingsHaveLinesOnlyWhereTheyAreNotTheDefaults) {
    MeasurementState m = twoCyclesFirstMeasured();
    m.cycleIndex = 1;
    m.pointIndex = 5;
    SetupTexts setup = setupFor("pF", "2");
    const QByteArray without = measurementFileBytes(setup, {"Gold"}, m, 1e-12, 0);
    setup.setAnalysis(AnalysisSettings{});
    EXPECT_EQ(measurementFileBytes(setup, {"Gold"}, m, 1e-12, 0), without);

    AnalysisSettings halfWidth, prominence, window, raw, all;
    halfWidth.halfWidth = all.halfWidth = 12;
    prominence.prominencePercent = all.prominencePercent = 0.5;
    window.automaticWindow = all.automaticWindow = false;
    window.windowFrom = all.windowFrom = 0.35;
    window.windowTo = all.windowTo = -0.125;
    raw.raw = all.raw = true;
    const struct {
        AnalysisSettings settings;
        QByteArray lines;
    } cases[] = {
        {halfWidth, "Analysis half width (steps)=12\r\n"},
        {prominence, "Analysis peak prominence (%)=0.5\r\n"},
        {window, "Analysis Mott-Schottky window (mV)=350;-125\r\n"},
        {raw, "Analysis points=raw\r\n"},
        {all, "Analysis half width (steps)=12\r\nAnalysis peak prominence (%)=0.5\r\n"
              "Analysis Mott-Schottky window (mV)=350;-125\r\nAnalysis points=raw\r\n"},
    };
    for (const auto& c : cases) {
        setup.setAnalysis(c.settings);
        const QByteArray with = measurementFileBytes(setup, {"Gold"}, m, 1e-12, 0);
        ASSERT_TRUE(with.contains("Number of cycles=2\r\n" + c.lines + "[Info]\r\n"))
            << with.toStdString();
        QByteArray withLinesRemoved = with;
        EXPECT_EQ(withLinesRemoved.replace(c.lines, ""), without);
        const LoadOutcome out = loadBytes(with);
        ASSERT_TRUE(out.loaded);
        EXPECT_EQ(out.loaded->analysis, c.settings) << c.lines.toStdString();
        EXPECT_DOUBLE_EQ(out.loaded->state.sweepSpeed, 0.05);
    }
    EXPECT_EQ(loadBytes(without).loaded->analysis, AnalysisSettings{});

    QByteArray odd = without;
    odd.replace("Number of cycles=2\r\n",
                "Number of cycles=2\r\nAnalysis half width (steps)=0\r\n"
                "Analysis peak prominence (%)=500\r\nAnalysis Mott-Schottky window (mV)=-100\r\n"
                "Analysis points=fine\r\n");
    EXPECT_EQ(loadBytes(odd).loaded->analysis, AnalysisSettings{});
}

} // namespace
