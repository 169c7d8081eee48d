// The measurement file: read as the Open command reads it (without a
// window), the result checked against the file's lines, the table's
// invariants and the layout rule; then saved as the Save command saves it
// and opened again, which must give the same measurement.

#include "core/fixed_notation.h"
#include "core/number_reader.h"
#include "core/text_encoding.h"
#include "files/measurement_file.h"
#include "fuzz_check.h"
#include "graph/axis_scale.h"
#include "measurement/sweep_program.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

const std::array<QString, 3> kDampingUnits{QStringLiteral("%"), QStringLiteral("ms"),
                                           QStringLiteral("s")};

// The program's controls as a file finds and leaves them: the texts of the
// setup lines, the unit items and the sweep values in force.
struct Program {
    SetupTexts texts;
    int unitIndex = 1;
    int dampingUnitIndex = 0;
    double scaleUnitFactor = 1e-9;
    double sweepSpeed = 0, potentialStep = 0, pointPeriod = 0;
    int cycleCount = 0;
};

// The program as it starts without a settings file.
Program startingProgram() {
    Program p;
    p.texts[SetupKey::CMin] = QStringLiteral("0");
    p.texts[SetupKey::CMax] = QStringLiteral("100");
    p.texts[SetupKey::CUnits] = QStringLiteral("nF");
    p.texts[SetupKey::Damping] = QStringLiteral("0");
    p.texts[SetupKey::DampingUnits] = QStringLiteral("%");
    p.texts[SetupKey::PMin] = QStringLiteral("-100");
    p.texts[SetupKey::PMax] = QStringLiteral("1000");
    p.texts[SetupKey::SweepSpeed] = QStringLiteral("100");
    p.texts[SetupKey::PotentialStep] = QStringLiteral("1");
    p.texts[SetupKey::Cycles] = QStringLiteral("1");
    MeasurementState m;
    applySweepSpeedText(m, p.texts[SetupKey::SweepSpeed]);
    applyPotentialStepText(m, p.texts[SetupKey::PotentialStep]);
    applyCycleCountText(m, p.texts[SetupKey::Cycles]);
    updatePointPeriod(m);
    p.sweepSpeed = m.sweepSpeed;
    p.potentialStep = m.potentialStep;
    p.pointPeriod = m.pointPeriod;
    p.cycleCount = m.cycleCount;
    return p;
}

LoadBase loadBase(const Program& p) {
    LoadBase b;
    b.sweepText = p.texts[SetupKey::SweepSpeed];
    b.stepText = p.texts[SetupKey::PotentialStep];
    b.cyclesText = p.texts[SetupKey::Cycles];
    b.potMinText = p.texts[SetupKey::PMin];
    b.potMaxText = p.texts[SetupKey::PMax];
    b.unitIndex = p.unitIndex;
    b.scaleUnitFactor = p.scaleUnitFactor;
    b.sweepSpeed = p.sweepSpeed;
    b.potentialStep = p.potentialStep;
    b.pointPeriod = p.pointPeriod;
    b.cycleCount = p.cycleCount;
    return b;
}

// The file's lines as the format describes them, read here apart from the
// reader: a byte 26 ends the file; lines end at LF (a CR anywhere in a line
// is dropped), or at CR in a file without any LF.
struct FileLines {
    std::vector<QByteArray> raw;
    QStringList text;
};

FileLines fileLines(QByteArray bytes) {
    if (const qsizetype eof = bytes.indexOf('\x1a'); eof >= 0)
        bytes.truncate(eof);
    const bool crOnly = !bytes.contains('\n') && bytes.contains('\r');
    FileLines lines;
    QList<QByteArray> pieces = bytes.split(crOnly ? '\r' : '\n');
    if (!bytes.isEmpty() && bytes.endsWith(crOnly ? '\r' : '\n'))
        pieces.removeLast();
    if (bytes.isEmpty())
        pieces.clear();
    for (QByteArray& piece : pieces) {
        if (!crOnly)
            piece.replace("\r", "");
        lines.text << decodeLine(piece);
        lines.raw.push_back(std::move(piece));
    }
    return lines;
}

qsizetype lineEqualTo(const FileLines& lines, const char* head) {
    for (size_t i = 0; i < lines.raw.size(); ++i)
        if (lines.raw[i] == head)
            return static_cast<qsizetype>(i);
    return -1;
}

// The setup pass: from "[Setup]" on, every key a line holds is assigned the
// text after the line's first "="; the pass ends with the first line
// holding "[".
std::vector<std::pair<SetupKey, QString>> setupAssignments(const QStringList& lines,
                                                           qsizetype setupLine) {
    std::vector<std::pair<SetupKey, QString>> out;
    if (setupLine < 0)
        return out;
    for (qsizetype i = setupLine + 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        for (int k = 0; k < kSetupKeyCount; ++k)
            if (line.contains(setupKeyText(static_cast<SetupKey>(k))))
                out.emplace_back(static_cast<SetupKey>(k), line.mid(line.indexOf(u'=') + 1));
        if (line.contains(u'['))
            break;
    }
    return out;
}

// The program after the setup lines went into its controls: the last text
// of each key, the unit items a text names exactly.
Program afterSetup(Program p, const std::vector<std::pair<SetupKey, QString>>& assignments) {
    for (const auto& [key, value] : assignments) {
        if (key == SetupKey::CUnits) {
            for (int i = 0; i < static_cast<int>(CapUnitNames.size()); ++i)
                if (value == QLatin1StringView(CapUnitNames[static_cast<size_t>(i)]))
                    p.unitIndex = i;
        } else if (key == SetupKey::DampingUnits) {
            for (int i = 0; i < static_cast<int>(kDampingUnits.size()); ++i)
                if (value == kDampingUnits[static_cast<size_t>(i)])
                    p.dampingUnitIndex = i;
        } else {
            p.texts[key] = value;
        }
    }
    p.texts[SetupKey::CUnits] = QLatin1StringView(CapUnitNames[static_cast<size_t>(p.unitIndex)]);
    p.texts[SetupKey::DampingUnits] = kDampingUnits[static_cast<size_t>(p.dampingUnitIndex)];
    return p;
}

std::string cellText(long long n) {
    return "value " + std::to_string(n);
}

// The loaded table against the layout rule: the file's values laid row by
// row into cycles of pointsPerCycle + 1, as many as cycleCount rows take;
// the indices where the values end (at the last cycle's last point when
// they fill the table); every other cell 0.
void checkLayout(const LoadedMeasurement& loaded, const std::vector<double>& values,
                 double factor) {
    const MeasurementState& m = loaded.state;
    FUZZ_CHECK(m.pointsPerCycle >= 0 &&
                   m.sweepPotentials.size() == static_cast<size_t>(m.pointsPerCycle) + 1,
               "sweep program of " + std::to_string(m.sweepPotentials.size()) + " potentials for " +
                   std::to_string(m.pointsPerCycle) + " points per cycle");
    const size_t columns = static_cast<size_t>(m.pointsPerCycle) + 1;
    for (size_t i = 0; i < columns; ++i)
        FUZZ_CHECK(m.sweepPotentials[i] == m.sweepPotentials[columns - 1 - i],
                   "the sweep does not come back the way it went");
    FUZZ_CHECK(m.sweepPotentials[0] == loaded.potMin, "the sweep does not start at P min");

    const long long n = static_cast<long long>(values.size());
    const long long cols = static_cast<long long>(columns);
    const long long capacity = m.cycleCount > 0 ? m.cycleCount * cols : 0;
    long long cycleIndex = 1, pointIndex = 0;
    if (capacity > 0 && n >= capacity) {
        cycleIndex = m.cycleCount;
        pointIndex = m.pointsPerCycle;
    } else if (capacity > 0) {
        cycleIndex = n / cols + 1;
        pointIndex = n % cols;
    }
    FUZZ_CHECK(m.cycleIndex == cycleIndex && m.pointIndex == pointIndex,
               std::to_string(n) + " values end at cycle " + std::to_string(m.cycleIndex) +
                   " point " + std::to_string(m.pointIndex) + ", expected cycle " +
                   std::to_string(cycleIndex) + " point " + std::to_string(pointIndex));
    const long long recorded = (cycleIndex - 1) * cols + pointIndex;
    FUZZ_CHECK(loaded.dataLines == n && loaded.skippedValues == n - recorded,
               std::to_string(loaded.dataLines) + " data lines, " +
                   std::to_string(loaded.skippedValues) + " skipped; expected " +
                   std::to_string(n) + " and " + std::to_string(n - recorded));

    const std::vector<std::vector<double>>& table = m.capacitanceTable;
    FUZZ_CHECK(!table.empty() && table.size() <= static_cast<size_t>(std::max(m.cycleCount, 0)) + 1,
               std::to_string(table.size()) + " rows for " + std::to_string(m.cycleCount) +
                   " cycles");
    if (recorded > 0)
        FUZZ_CHECK(static_cast<size_t>(m.cycleIndex) < table.size(),
                   "the last recorded point lies outside the table");
    const long long stored = std::min(n, capacity);
    long long cell = 0;
    for (size_t r = 1; r < table.size(); ++r) {
        FUZZ_CHECK(table[r].size() == columns, "row " + std::to_string(r) + " has " +
                                                   std::to_string(table[r].size()) + " cells");
        for (size_t k = 0; k < columns; ++k, ++cell) {
            const double expected =
                cell < stored ? values[static_cast<size_t>(cell)] * factor : 0.0;
            FUZZ_CHECK(table[r][k] == expected || (std::isnan(expected) && std::isnan(table[r][k])),
                       cellText(cell) + " is " + shown(table[r][k]) + ", expected " +
                           shown(expected));
        }
    }
    FUZZ_CHECK(cell >= stored, "the table holds " + std::to_string(cell) + " cells for " +
                                   std::to_string(stored) + " stored values");

    long long walked = 0;
    forEachRecordedPoint(m, [&](int, int, double v) {
        FUZZ_CHECK(v == values[static_cast<size_t>(walked)] * factor,
                   "recorded " + cellText(walked) + " is not the file's");
        ++walked;
    });
    FUZZ_CHECK(walked == recorded, "the recorded points are " + std::to_string(walked) +
                                       ", expected " + std::to_string(recorded));
}

// A text as the file holds it: the characters that would end the file or a
// section for its readers (Ctrl-Z, "[") as their look-alikes.
QString asWritten(QString text) {
    text.replace(QChar(0x1A), QChar(0x241A));
    text.replace(u'[', QChar(0xFF3B));
    return text;
}

// The file saved as the Save command writes it, and opened again in the
// same program: the same measurement, every value within half a step of
// the last decimal written, which is never coarser than 1 pF.
void checkSaveAndReopen(const MeasurementFileContents& contents, const LoadedMeasurement& loaded,
                        const Program& program) {
    const MeasurementState& m = loaded.state;
    GraphScale scale;
    scale.capUnitFactor = program.scaleUnitFactor;
    AxisControls axes;
    axes.potMin = program.texts[SetupKey::PMin];
    axes.potMax = program.texts[SetupKey::PMax];
    axes.currMin = program.texts[SetupKey::CMin];
    axes.currMax = program.texts[SetupKey::CMax];
    axes.unitIndex = program.unitIndex;
    axes.width = 502;
    axes.height = 441;
    scaleAxes(axes, scale);

    SetupTexts written = program.texts;
    written[SetupKey::DateTime] = loaded.startTime.value_or(QString());
    written[SetupKey::QuietTime] = quietTimeSetupText(m.quietTime); // the measurement's own
    const double unitFactor = displayUnitFactor(program.unitIndex, scale.capUnitFactor);
    const QByteArray saved =
        measurementFileBytes(written, contents.description, m, unitFactor, scale.capDecimals);
    const int decimals = fileCapacitanceDecimals(unitFactor, scale.capDecimals + 2);
    const double step = unitFactor * std::pow(10.0, -decimals);
    FUZZ_CHECK(step <= 1e-12 * (1 + 1e-9), "values are written in steps of " + shown(step) + " F");

    // Every setup line written is read back as written.
    const MeasurementFileContents again = parseMeasurementFile(saved);
    std::array<std::optional<QString>, kSetupKeyCount> reread;
    for (const auto& [key, value] : again.assignments)
        reread[static_cast<size_t>(key)] = value;
    for (int k = 0; k < kSetupKeyCount; ++k) {
        const QString& text = written.values[static_cast<size_t>(k)];
        // A fact added to the format is written only when given.
        const std::optional<QString> expected = k >= kSpecifiedSetupKeyCount && text.isEmpty()
                                                    ? std::nullopt
                                                    : std::optional(asWritten(text));
        FUZZ_CHECK(reread[static_cast<size_t>(k)] == expected,
                   "the saved line " + setupKeyText(static_cast<SetupKey>(k)).toStdString() +
                       shown(expected.value_or("(no line)")) + " reads back as " +
                       shown(reread[static_cast<size_t>(k)].value_or("(not read)")));
    }
    FUZZ_CHECK(again.description == contents.description, "the description reads back otherwise");

    Program now = program;
    now.sweepSpeed = m.sweepSpeed;
    now.potentialStep = m.potentialStep;
    now.pointPeriod = m.pointPeriod;
    now.cycleCount = m.cycleCount;
    now.scaleUnitFactor = scale.capUnitFactor;
    const LoadOutcome reopened = loadMeasurementFile(again, loadBase(now));
    FUZZ_CHECK(reopened.loaded, "the saved file is refused: " + reopened.error.toStdString());
    const LoadedMeasurement& l2 = *reopened.loaded;
    const MeasurementState& m2 = l2.state;
    FUZZ_CHECK(m2.sweepSpeed == m.sweepSpeed && m2.potentialStep == m.potentialStep &&
                   m2.pointPeriod == m.pointPeriod && m2.cycleCount == m.cycleCount,
               "the sweep values reopen otherwise");
    FUZZ_CHECK(l2.potMin == loaded.potMin && l2.potMax == loaded.potMax &&
                   m2.sweepPotentials == m.sweepPotentials,
               "the sweep program reopens otherwise");
    FUZZ_CHECK(m2.cycleIndex == m.cycleIndex && m2.pointIndex == m.pointIndex &&
                   l2.skippedValues == 0,
               "the indices reopen as cycle " + std::to_string(m2.cycleIndex) + " point " +
                   std::to_string(m2.pointIndex) + ", were " + std::to_string(m.cycleIndex) + " " +
                   std::to_string(m.pointIndex));
    FUZZ_CHECK(l2.startTime == asWritten(written[SetupKey::DateTime]),
               "the start time reopens otherwise");

    std::vector<double> first;
    forEachRecordedPoint(m, [&](int, int, double v) { first.push_back(v); });
    size_t i = 0;
    forEachRecordedPoint(m2, [&](int, int, double v) {
        FUZZ_CHECK(i < first.size(), "the reopened file holds more points");
        const double was = first[i];
        const double tolerance = step * (0.5 + 1e-6) + 4 * DBL_EPSILON * std::abs(was);
        FUZZ_CHECK(std::abs(v - was) <= tolerance, cellText(static_cast<long long>(i)) +
                                                       " reopens as " + shown(v) + ", was " +
                                                       shown(was));
        ++i;
    });
    FUZZ_CHECK(i == first.size(), "the reopened file holds fewer points");
}

// Read a few bytes at a time, as Open reads a file in parts: the same
// header and, bit for bit, the same table.
void checkReadInParts(const QByteArray& bytes, const MeasurementFileContents& whole,
                      const LoadOutcome& outcome, const LoadBase& base) {
    const qsizetype partSize = 1 + bytes.size() % 13;
    MeasurementFileStream reader;
    for (qsizetype at = 0; at < bytes.size(); at += partSize)
        if (!reader.take(QByteArrayView(bytes).sliced(at, std::min(partSize, bytes.size() - at))))
            break;
    if (reader.needsWholeFile())
        return;
    MeasurementFileContents parts = reader.finish();
    FUZZ_CHECK(parts.assignments == whole.assignments && parts.description == whole.description &&
                   parts.crLineEnds == whole.crLineEnds &&
                   (parts.dataOffset >= 0) == (whole.dataOffset >= 0),
               "the header reads otherwise in parts of " + std::to_string(partSize) + " bytes");
    const LoadOutcome again = loadMeasurementFileTakingValues(parts, base);
    FUZZ_CHECK(again.loaded.has_value() == outcome.loaded.has_value() &&
                   again.error == outcome.error,
               "read in parts, the file is taken otherwise: " + again.error.toStdString());
    if (!again.loaded)
        return;
    const LoadedMeasurement& a = *outcome.loaded;
    const LoadedMeasurement& b = *again.loaded;
    FUZZ_CHECK(a.dataLines == b.dataLines && a.skippedValues == b.skippedValues &&
                   a.state.cycleIndex == b.state.cycleIndex &&
                   a.state.pointIndex == b.state.pointIndex,
               "read in parts, " + std::to_string(b.dataLines) + " data lines, whole " +
                   std::to_string(a.dataLines));
    FUZZ_CHECK(a.state.capacitanceTable.size() == b.state.capacitanceTable.size(),
               "read in parts, the table has other rows");
    for (size_t r = 0; r < a.state.capacitanceTable.size(); ++r) {
        const std::vector<double>& x = a.state.capacitanceTable[r];
        const std::vector<double>& y = b.state.capacitanceTable[r];
        FUZZ_CHECK(x.size() == y.size() &&
                       std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0,
                   "read in parts, row " + std::to_string(r) + " holds other values");
    }
    FUZZ_CHECK(parts.values.count == 0, "values are left after the table was laid out");
}

} // namespace

void fuzzMeasurementFile(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const FileLines lines = fileLines(bytes);
    const MeasurementFileContents contents = parseMeasurementFile(bytes);

    // The three passes against the lines.
    const auto assignments = setupAssignments(lines.text, lineEqualTo(lines, "[Setup]"));
    FUZZ_CHECK(contents.assignments == assignments, "the setup pass assigns otherwise");
    QStringList description;
    if (const qsizetype info = lineEqualTo(lines, "[Info]"); info >= 0) {
        for (qsizetype i = info + 1; i < lines.text.size() && !lines.text[i].contains(u'['); ++i)
            description << lines.text[i];
    }
    FUZZ_CHECK(contents.description == description, "the description reads otherwise");
    const qsizetype dataLine = lineEqualTo(lines, "[Data]");
    FUZZ_CHECK((contents.dataOffset >= 0) == (dataLine >= 0), "the \"[Data]\" line is missed");
    std::vector<double> values;
    if (dataLine >= 0)
        for (qsizetype i = dataLine + 1; i < lines.text.size(); ++i)
            values.push_back(readNumber(lines.text[i]));

    const Program start = startingProgram();
    const LoadOutcome outcome = loadMeasurementFile(contents, loadBase(start));
    checkReadInParts(bytes, contents, outcome, loadBase(start));
    if (!outcome.loaded) {
        FUZZ_CHECK(!outcome.error.isEmpty(), "a file is refused without a reason");
        return;
    }
    FUZZ_CHECK(!assignments.empty() || dataLine >= 0,
               "a file without setup lines or data is taken for a measurement");
    const Program opened = afterSetup(start, assignments);
    const double factor = displayUnitFactor(opened.unitIndex, start.scaleUnitFactor);
    checkLayout(*outcome.loaded, values, factor);
    // A line may hold several keys, and each takes the text after the line's
    // first "=": a field text that holds another key ("P min=3" typed into
    // the cycle count, or read from such a line) is read back into both
    // fields, as the format says. Only files with such texts are left out.
    bool holdsAKey = false;
    for (const QString& text : opened.texts.values)
        for (int k = 0; k < kSetupKeyCount; ++k)
            holdsAKey = holdsAKey || text.contains(setupKeyText(static_cast<SetupKey>(k)));
    if (!holdsAKey)
        checkSaveAndReopen(contents, *outcome.loaded, opened);
}
