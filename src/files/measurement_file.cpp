#include "files/measurement_file.h"

#include "core/atomic_file.h"
#include "core/fixed_notation.h"
#include "core/number_reader.h"
#include "core/text_encoding.h"
#include "graph/axis_scale.h"
#include "measurement/sweep_program.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr std::array<const char*, kSetupKeyCount> kKeys{"Date time=",
                                                        "C min=",
                                                        "C max=",
                                                        "C units=",
                                                        "Damping=",
                                                        "Damping units=",
                                                        "P min=",
                                                        "P max=",
                                                        "Sweep speed=",
                                                        "Potential step=",
                                                        "Number of cycles=",
                                                        "Quiet time=",
                                                        "Sample=",
                                                        "Operator=",
                                                        "Working electrode=",
                                                        "Electrode area (cm2)=",
                                                        "Reference electrode=",
                                                        "Electrolyte=",
                                                        "Temperature (C)=",
                                                        "Relative permittivity=",
                                                        "Analysis half width (steps)=",
                                                        "Analysis peak prominence (%)=",
                                                        "Analysis Mott-Schottky window (mV)=",
                                                        "Analysis points="};

constexpr int kFirstFactKey = static_cast<int>(SetupKey::Sample);
constexpr int kFirstAnalysisKey = static_cast<int>(SetupKey::AnalysisHalfWidth);
static_assert(kFirstFactKey + kExperimentFactCount == kFirstAnalysisKey);
static_assert(kFirstAnalysisKey + kAnalysisSettingCount == kSetupKeyCount);

// A fact is typed text: an "=" in it would let the value match a key of the
// setup pass ("P min=" in a sample's name would move the potential limit of
// every reader). It is written as the full-width U+FF1D, which reads the
// same to the eye, as "[" is written as U+FF3B. A line break, which no
// field holds but a settings file edited by hand might, becomes a blank, so
// that the value stays on its own line.
QString factValueText(QString value) {
    value.replace(u'=', QChar(0xFF1D));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

// Every reader of a measurement file stops at a byte 26 (Ctrl-Z), this
// program's older copies too; a text that holds the character (pasted into a
// control or the description) is written with the visible symbol for it,
// U+241A, so that everything after it is still read.
// For the same readers a line holding "[" ends the setup lines and the
// description: a field text holding one (a typo: "1[") would hide every
// later setup line, so that the file reopened with another sweep, and a
// description line "[Data]" would turn the rest of the description into
// data. Such a text is written with the full-width bracket U+FF3B, which
// reads the same to the eye and, in a number, is as malformed as "[" (the
// field "1[" reads 1 either way).
void appendTextLine(std::string& out, QString text) {
    text.replace(QChar(0x1A), QChar(0x241A));
    text.replace(u'[', QChar(0xFF3B));
    out += text.toUtf8().toStdString();
    out += "\r\n";
}

// Walks the lines of a file. In the usual form lines end at LF, and every CR
// in a line (the one of CR LF, or a stray one) is dropped from it; a file
// without any LF has its lines end at CR.
class LineCursor {
public:
    LineCursor(const QByteArray& bytes, qsizetype from, bool crLineEnds)
        : p_(bytes.constData() + from), end_(bytes.constData() + bytes.size()),
          separator_(crLineEnds ? '\r' : '\n') {}

    // The next line as it stands in the file (CRs still in it), or false at
    // the end. A final line end does not start another line.
    bool next(QByteArrayView& raw) {
        if (p_ >= end_)
            return false;
        const char* stop =
            static_cast<const char*>(std::memchr(p_, separator_, static_cast<size_t>(end_ - p_)));
        if (!stop)
            stop = end_;
        raw = QByteArrayView(p_, stop - p_);
        p_ = stop < end_ ? stop + 1 : end_;
        return true;
    }
    const char* position() const { return p_; }

private:
    const char* p_;
    const char* end_;
    char separator_;
};

// How many lines LineCursor gives from `from` on: one per line end, and one
// more for text after the last.
long long countLines(const QByteArray& bytes, qsizetype from, bool crLineEnds) {
    if (from >= bytes.size())
        return 0;
    const char separator = crLineEnds ? '\r' : '\n';
    const long long ends = std::count(bytes.constBegin() + from, bytes.constEnd(), separator);
    return ends + (bytes.back() != separator ? 1 : 0);
}

QByteArray withoutCr(QByteArrayView raw) {
    QByteArray out;
    out.reserve(raw.size());
    for (char c : raw)
        if (c != '\r')
            out.push_back(c);
    return out;
}

bool lineEquals(QByteArrayView raw, QByteArrayView wanted) {
    if (!raw.contains('\r'))
        return raw == wanted;
    return withoutCr(raw) == wanted;
}

QString lineText(QByteArrayView raw) {
    if (!raw.contains('\r'))
        return decodeLine(raw);
    return decodeLine(withoutCr(raw));
}

// A plain number as files hold it: a sign, digits, a point and digits,
// 15 digits at most, then at most the CR of the line end. Its value is the
// lenient reader's, computed the same way (the digits and the power of ten
// are exact doubles, so one division rounds correctly), without making a
// text of the line first. False for anything else.
bool plainNumber(QByteArrayView raw, double& value) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = raw.data();
    const char* end = p + raw.size();
    if (p < end && end[-1] == '\r')
        --end;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    std::uint64_t mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    for (; p < end && static_cast<unsigned char>(*p - '0') < 10; ++p, ++digits)
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    if (p < end && *p == '.') {
        for (++p; p < end && static_cast<unsigned char>(*p - '0') < 10;
             ++p, ++digits, ++fractionDigits)
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    }
    if (p != end || digits == 0 || digits > 15)
        return false;
    const double v = static_cast<double>(mantissa) / kPow10[fractionDigits];
    value = negative ? -v : v;
    return true;
}

// The lenient reading of a line: short lines of plain ASCII go through a
// buffer on the stack.
double lenientDataValue(QByteArrayView raw) {
    constexpr qsizetype kShort = 48;
    if (raw.size() <= kShort) {
        char16_t buf[kShort];
        qsizetype n = 0;
        bool plain = true;
        for (char c : raw) {
            const auto b = static_cast<unsigned char>(c);
            if (b >= 0x80) {
                plain = false;
                break;
            }
            if (c != '\r')
                buf[n++] = b;
        }
        if (plain)
            return readNumber(QStringView(buf, n));
    }
    return readNumber(lineText(raw));
}

} // namespace

double dataLineValue(QByteArrayView raw) {
    double value;
    return plainNumber(raw, value) ? value : lenientDataValue(raw);
}

QString setupKeyText(SetupKey key) {
    return QString::fromLatin1(kKeys[static_cast<size_t>(key)]);
}

SetupKey setupKeyOf(ExperimentFact fact) {
    return static_cast<SetupKey>(kFirstFactKey + static_cast<int>(fact));
}

void SetupTexts::setFacts(const ExperimentFacts& facts) {
    for (ExperimentFact fact : kExperimentFacts)
        (*this)[setupKeyOf(fact)] = factText(facts, fact);
}

void SetupTexts::setAnalysis(const AnalysisSettings& settings) {
    const AnalysisSettingTexts texts = analysisSettingTexts(settings);
    for (int i = 0; i < kAnalysisSettingCount; ++i) {
        const QString& text = texts[static_cast<size_t>(i)];
        values[static_cast<size_t>(kFirstAnalysisKey + i)] =
            isDefaultAnalysisText(static_cast<AnalysisSetting>(i), text) ? QString() : text;
    }
}

QString quietTimeSetupText(double seconds) {
    if (!(seconds > 0))
        return QString();
    return QString::number(seconds, 'g', 12);
}

int fileCapacitanceDecimals(double unitFactor, int shownDecimals) {
    // One more decimal for every power of ten the unit lies above 1 pF; the
    // tolerance absorbs the rounding of factors such as 1e-9 / 1000.
    int picofaradDecimals = 0;
    for (double step = unitFactor; step > 1e-12 * (1 + 1e-9) && picofaradDecimals < 40; step /= 10)
        ++picofaradDecimals;
    return std::max(shownDecimals, picofaradDecimals);
}

double displayUnitFactor(int unitIndex, double scaleUnitFactor) {
    if (const auto f = capUnitFactor(unitIndex))
        return *f;
    return scaleUnitFactor > 0 ? scaleUnitFactor : CapUnitFactors[0];
}

QString displayUnitName(int unitIndex, double scaleUnitFactor) {
    return capUnitName(displayUnitFactor(unitIndex, scaleUnitFactor));
}

int fileDataDecimals(double unitFactor, int capDecimals) {
    return fileCapacitanceDecimals(unitFactor, capDecimals + 2);
}

void appendDataLine(std::string& out, double farads, double unitFactor, int decimals) {
    appendFixed(out, farads / unitFactor, decimals);
    out += "\r\n";
}

QByteArray measurementFileBytes(const SetupTexts& setup, const QStringList& description,
                                const MeasurementState& m, double unitFactor, int capDecimals) {
    std::string out;
    out.reserve(512 + static_cast<size_t>(m.capacitanceTable.size()) *
                          static_cast<size_t>(m.pointsPerCycle + 1) * 12);
    out += "[Setup]\r\n";
    for (int k = 0; k < kSetupKeyCount; ++k) {
        const QString& value = setup.values[static_cast<size_t>(k)];
        if (k >= kSpecifiedSetupKeyCount && value.isEmpty())
            continue;
        appendTextLine(out, QString::fromLatin1(kKeys[static_cast<size_t>(k)]) +
                                (k >= kFirstFactKey ? factValueText(value) : value));
    }
    out += "[Info]\r\n";
    for (const QString& line : description)
        appendTextLine(out, line);
    out += "[Data]\r\n";
    const int decimals = fileDataDecimals(unitFactor, capDecimals);
    forEachRecordedPoint(
        m, [&](int, int, double value) { appendDataLine(out, value, unitFactor, decimals); });
    return QByteArray::fromStdString(out);
}

MeasurementFileContents parseMeasurementFile(QByteArray bytes) {
    MeasurementFileContents c;
    if (const qsizetype eof = bytes.indexOf('\x1a'); eof >= 0)
        bytes.truncate(eof);
    c.crLineEnds = !bytes.contains('\n') && bytes.contains('\r');
    c.bytes = std::move(bytes);
    QByteArrayView raw;

    // Setup: from "[Setup]" to the first line holding "[" (that line included).
    LineCursor setup(c.bytes, 0, c.crLineEnds);
    bool found = false;
    while (!found && setup.next(raw))
        found = lineEquals(raw, "[Setup]");
    while (found && setup.next(raw)) {
        const QString text = lineText(raw);
        for (int k = 0; k < kSetupKeyCount; ++k) {
            if (text.contains(QLatin1StringView(kKeys[static_cast<size_t>(k)])))
                c.assignments.emplace_back(static_cast<SetupKey>(k),
                                           text.mid(text.indexOf(u'=') + 1));
        }
        if (text.contains(u'['))
            break;
    }

    // Description: from "[Info]" up to, not including, the next line with "[".
    LineCursor info(c.bytes, 0, c.crLineEnds);
    found = false;
    while (!found && info.next(raw))
        found = lineEquals(raw, "[Info]");
    while (found && info.next(raw)) {
        QString text = lineText(raw);
        if (text.contains(u'['))
            break;
        c.description << std::move(text);
    }

    LineCursor data(c.bytes, 0, c.crLineEnds);
    while (data.next(raw)) {
        if (lineEquals(raw, "[Data]")) {
            c.dataOffset = data.position() - c.bytes.constData();
            break;
        }
    }
    return c;
}

bool MeasurementFileStream::take(QByteArrayView part) {
    if (const qsizetype eof = part.indexOf('\x1a'); eof >= 0) {
        part = part.first(eof);
        ended_ = true;
    }
    if (stage_ == Stage::Data) {
        takeData(part);
    } else {
        head_.append(part);
        if (stage_ == Stage::LineEndsUnknown && part.contains('\n'))
            stage_ = Stage::Header;
        if (stage_ == Stage::Header)
            findDataLine();
    }
    return !ended_ && !needsWholeFile_;
}

MeasurementFileContents MeasurementFileStream::finish() {
    if (stage_ != Stage::Data)
        return parseMeasurementFile(std::move(head_));
    if (!tail_.isEmpty())
        takeLine(tail_);
    MeasurementFileContents c = parseMeasurementFile(std::move(head_));
    c.dataConverted = true;
    c.values = std::move(values_);
    return c;
}

// The passes of the setup lines and the description end at the latest at
// the "[Data]" line, so the lines before it are all they need, unless one
// of them starts among the data (needsWholeFile).
void MeasurementFileStream::findDataLine() {
    for (qsizetype lf; (lf = head_.indexOf('\n', scanned_)) >= 0;) {
        const QByteArrayView line(head_.constData() + scanned_, lf - scanned_);
        scanned_ = lf + 1;
        setupSeen_ = setupSeen_ || lineEquals(line, "[Setup]");
        infoSeen_ = infoSeen_ || lineEquals(line, "[Info]");
        if (lineEquals(line, "[Data]")) {
            stage_ = Stage::Data;
            const QByteArray data = head_.mid(scanned_);
            head_.truncate(scanned_);
            takeData(data);
            return;
        }
    }
}

void MeasurementFileStream::takeData(QByteArrayView part) {
    const char* p = part.data();
    const char* end = p + part.size();
    if (!tail_.isEmpty()) {
        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!lf) {
            tail_.append(part);
            return;
        }
        tail_.append(QByteArrayView(p, lf - p));
        takeLine(tail_);
        tail_.clear();
        p = lf + 1;
    }
    while (p < end && !needsWholeFile_) {
        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!lf) {
            tail_ = QByteArray(p, end - p);
            return;
        }
        takeLine(QByteArrayView(p, lf - p));
        p = lf + 1;
    }
}

void MeasurementFileStream::takeLine(QByteArrayView line) {
    double value;
    if (plainNumber(line, value)) {
        values_.append(value);
        return;
    }
    if ((!setupSeen_ && lineEquals(line, "[Setup]")) ||
        (!infoSeen_ && lineEquals(line, "[Info]"))) {
        needsWholeFile_ = true;
        return;
    }
    values_.append(lenientDataValue(line));
}

std::optional<MeasurementFileContents> readMeasurementFile(const QString& path, QString* error) {
    MeasurementFileStream reader;
    if (!readFileInParts(
            path, [&](QByteArrayView part) { return reader.take(part); }, error))
        return std::nullopt;
    if (reader.needsWholeFile()) {
        auto bytes = readWholeFile(path, error);
        if (!bytes)
            return std::nullopt;
        return parseMeasurementFile(std::move(*bytes));
    }
    return reader.finish();
}

namespace {

LoadOutcome load(const MeasurementFileContents& contents, const LoadBase& base, DataValues* taken) {
    LoadOutcome outcome;
    // Whatever else a file holds, a measurement file has setup lines or data.
    if (contents.assignments.empty() && contents.dataOffset < 0) {
        outcome.error = QCoreApplication::translate(
            "MeasurementFile", "This is not a measurement file: it holds none of the "
                               "setup lines and no \"[Data]\" line.");
        return outcome;
    }
    LoadedMeasurement loaded;
    MeasurementState& m = loaded.state;
    m.sweepSpeed = base.sweepSpeed;
    m.potentialStep = base.potentialStep;
    m.pointPeriod = base.pointPeriod;
    m.cycleCount = base.cycleCount;

    // The setup values as the controls take them: a text equal to the one
    // already there changes nothing; the sweep values follow valid texts.
    QString sweep = base.sweepText, step = base.stepText, cycles = base.cyclesText;
    QString potMin = base.potMinText, potMax = base.potMaxText;
    int unitIndex = base.unitIndex;
    AnalysisSettingTexts analysisTexts;
    for (const auto& [key, value] : contents.assignments) {
        switch (key) {
        case SetupKey::DateTime:
            loaded.startTime = value;
            break;
        case SetupKey::CUnits:
            for (int i = 0; i < static_cast<int>(CapUnitNames.size()); ++i)
                if (value == QLatin1StringView(CapUnitNames[static_cast<size_t>(i)]))
                    unitIndex = i;
            break;
        case SetupKey::PMin:
            potMin = value;
            break;
        case SetupKey::PMax:
            potMax = value;
            break;
        case SetupKey::SweepSpeed:
            if (value != sweep)
                takeSweepText(m, SweepText::SweepSpeed, value);
            sweep = value;
            break;
        case SetupKey::PotentialStep:
            if (value != step)
                takeSweepText(m, SweepText::PotentialStep, value);
            step = value;
            break;
        case SetupKey::Cycles:
            if (value != cycles)
                takeSweepText(m, SweepText::Cycles, value);
            cycles = value;
            break;
        case SetupKey::QuietTime: {
            const double seconds = readNumber(value);
            m.quietTime = seconds > 0 ? std::min(seconds, kMaxQuietTimeSeconds) : 0;
            break;
        }
        default:
            if (const int k = static_cast<int>(key); k >= kFirstAnalysisKey)
                analysisTexts[static_cast<size_t>(k - kFirstAnalysisKey)] = value;
            else if (k >= kFirstFactKey)
                factText(loaded.facts, static_cast<ExperimentFact>(k - kFirstFactKey)) = value;
            break;
        }
    }

    // The potential limits as the axis scaling reads them.
    GraphScale scratch;
    AxisControls axes;
    axes.potMin = potMin;
    axes.potMax = potMax;
    scaleAxes(axes, scratch);
    loaded.potMin = scratch.potMin;
    loaded.potMax = scratch.potMax;
    loaded.analysis = analysisSettingsFromTexts(analysisTexts);

    switch (buildSweepProgram(m, loaded.potMin, loaded.potMax)) {
    case SweepProgramResult::Built:
        break;
    case SweepProgramResult::NoStep:
        outcome.error = QCoreApplication::translate(
            "MeasurementFile", "The file gives no potential step greater than zero, so "
                               "its values cannot be laid out.");
        return outcome;
    case SweepProgramResult::TooLarge:
        outcome.error = QCoreApplication::translate(
            "MeasurementFile", "The file's potential range holds too many steps for "
                               "one cycle to fit in memory.");
        return outcome;
    }
    const long long rows = static_cast<long long>(m.cycleCount) + 1;
    const long long columns = static_cast<long long>(m.pointsPerCycle) + 1;
    if (!capacitanceTableFits(rows, columns)) {
        outcome.error =
            QCoreApplication::translate("MeasurementFile",
                                        "The file asks for %1 cycles of %2 points, more than the "
                                        "memory can hold.")
                .arg(m.cycleCount)
                .arg(columns);
        return outcome;
    }

    // The table holds what the file holds: of rows 1 .. cycleCount only those
    // up to the cycle the data end in, each whole, so that every curve is
    // drawn from the same cells as before (unreached cells hold 0). Row 0
    // holds no data. A run sizes the table whole before it stores anything.
    loaded.dataLines = contents.dataConverted ? contents.values.count
                       : contents.dataOffset < 0
                           ? 0
                           : countLines(contents.bytes, contents.dataOffset, contents.crLineEnds);
    const long long stored =
        m.cycleCount < 1 ? 0 : std::min(loaded.dataLines, (rows - 1) * columns);
    const long long reachedRows = stored == 0 ? 0 : std::min(rows - 1, stored / columns + 1);
    const double factor = displayUnitFactor(unitIndex, base.scaleUnitFactor);
    m.cycleIndex = 1;
    m.pointIndex = 0;
    try {
        // Each row is made when the data reach it, so that values still to
        // be laid out and the table's rows are never held twice.
        m.capacitanceTable.assign(1, {});
        m.capacitanceTable.reserve(static_cast<size_t>(reachedRows + 1));
        if (stored > 0)
            m.capacitanceTable.emplace_back(static_cast<size_t>(columns), 0.0);
        double* row = stored > 0 ? m.capacitanceTable.back().data() : nullptr;
        const auto store = [&](double value) {
            row[m.pointIndex] = value * factor;
            if (++m.pointIndex > m.pointsPerCycle) {
                if (m.cycleIndex == m.cycleCount) {
                    // The table is full: stop where a run that ended by itself stops.
                    m.pointIndex = m.pointsPerCycle;
                } else {
                    ++m.cycleIndex;
                    m.pointIndex = 0;
                    row = m.capacitanceTable.emplace_back(static_cast<size_t>(columns), 0.0).data();
                }
            }
        };
        long long n = 0;
        if (stored > 0 && contents.dataConverted) {
            const DataValues& values = taken ? *taken : contents.values;
            for (size_t b = 0; b < values.blocks.size() && n < stored; ++b) {
                const std::vector<double>& block = values.blocks[b];
                const size_t count = static_cast<size_t>(
                    std::min<long long>(static_cast<long long>(block.size()), stored - n));
                for (size_t i = 0; i < count; ++i)
                    store(block[i]);
                n += static_cast<long long>(count);
                if (taken)
                    std::vector<double>().swap(taken->blocks[b]);
            }
        } else if (stored > 0) {
            LineCursor cursor(contents.bytes, contents.dataOffset, contents.crLineEnds);
            QByteArrayView raw;
            for (; n < stored && cursor.next(raw); ++n)
                store(dataLineValue(raw));
        }
        while (static_cast<long long>(m.capacitanceTable.size()) < reachedRows + 1)
            m.capacitanceTable.emplace_back(static_cast<size_t>(columns), 0.0);
    } catch (const std::bad_alloc&) {
        m.capacitanceTable = {};
        outcome.error =
            QCoreApplication::translate("MeasurementFile",
                                        "There is not enough memory for the %1 values the file "
                                        "holds.")
                .arg(stored);
        return outcome;
    }
    if (taken)
        *taken = DataValues{};
    const long long recorded = static_cast<long long>(m.cycleIndex - 1) * columns + m.pointIndex;
    loaded.skippedValues = loaded.dataLines - recorded;
    outcome.loaded = std::move(loaded);
    return outcome;
}

} // namespace

LoadOutcome loadMeasurementFile(const MeasurementFileContents& contents, const LoadBase& base) {
    return load(contents, base, nullptr);
}

LoadOutcome loadMeasurementFileTakingValues(MeasurementFileContents& contents,
                                            const LoadBase& base) {
    return load(contents, base, &contents.values);
}
