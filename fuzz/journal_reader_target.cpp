// The run journal's reader: what is recovered is a prefix of the lines
// written. The input describes a journal as the program writes it (its
// header as Save writes it with the points recorded before the run went on,
// then one line per point appended) and what a crash leaves of it: the file
// cut anywhere after the header, a stretch of the data the disk never
// received (read back as zero bytes), and zero bytes beyond the last one
// written. The data recovered must be exactly the lines written whole before
// the first byte lost, and open as that many data lines.
//
// An input whose first byte has its top bit set is a journal file as it
// lies on the disk instead: what is recovered must then be the file's own
// header and whole data lines from the start of its data, none after a zero
// byte.

#include "files/measurement_file.h"
#include "files/run_journal.h"
#include "fuzz_check.h"
#include "measurement/sweep_program.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// Takes fixed-size pieces from the front of the input; zeros once it is
// used up.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    unsigned byte() { return size_ > 0 ? (--size_, *data_++) : 0u; }
    unsigned word() {
        const unsigned low = byte();
        return low | byte() << 8;
    }
    QByteArray bytes(std::size_t n) {
        n = std::min(n, size_);
        const QByteArray out(reinterpret_cast<const char*>(data_), static_cast<qsizetype>(n));
        data_ += n;
        size_ -= n;
        return out;
    }
    bool atEnd() const { return size_ == 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

constexpr std::array<double, 5> kUnitFactors{1e-12, 1e-9, 1e-6, 1e-3, 1.0};
constexpr std::size_t kMaxValues = 512;

SetupTexts journalSetup() {
    SetupTexts t;
    t[SetupKey::DateTime] = QStringLiteral("05.03.2024 14:02:11");
    t[SetupKey::CMin] = QStringLiteral("0");
    t[SetupKey::CMax] = QStringLiteral("100");
    t[SetupKey::CUnits] = QStringLiteral("nF");
    t[SetupKey::Damping] = QStringLiteral("0");
    t[SetupKey::DampingUnits] = QStringLiteral("%");
    t[SetupKey::PMin] = QStringLiteral("0");
    t[SetupKey::PMax] = QStringLiteral("300");
    t[SetupKey::SweepSpeed] = QStringLiteral("100");
    t[SetupKey::PotentialStep] = QStringLiteral("100");
    t[SetupKey::Cycles] = QStringLiteral("3");
    return t;
}

LoadBase programBase() {
    LoadBase b;
    b.sweepText = QStringLiteral("100");
    b.stepText = QStringLiteral("1");
    b.cyclesText = QStringLiteral("1");
    b.potMinText = QStringLiteral("-100");
    b.potMaxText = QStringLiteral("1000");
    b.unitIndex = 1;
    b.scaleUnitFactor = 1e-9;
    b.sweepSpeed = 0.1;
    b.potentialStep = 0.001;
    b.pointPeriod = 0.01;
    b.cycleCount = 1;
    return b;
}

// Where the data begin: after the "[Data]" line, the only line that starts
// with "[Data]" since texts are written with their "[" replaced.
qsizetype dataStart(const QByteArray& header) {
    const qsizetype at = header.indexOf("\r\n[Data]\r\n");
    return at < 0 ? -1 : at + 10;
}

void checkWrittenJournal(InputReader& in) {
    const double unitFactor = kUnitFactors[in.byte() % kUnitFactors.size()];
    const int capDecimals = static_cast<int>(in.byte() % 8);
    const int recordedBefore = static_cast<int>(in.byte() % 21);
    const QStringList description =
        QString::fromUtf8(in.bytes(in.byte() % 64)).split(u'\n', Qt::KeepEmptyParts);
    const unsigned cutLow = in.word();
    const unsigned cut = cutLow | in.word() << 16;
    const unsigned holeStart = in.word();
    const unsigned holeLength = in.byte();
    const unsigned zerosAfter = in.word() % 8192;
    std::vector<double> values;
    while (!in.atEnd() && values.size() < kMaxValues) {
        const QByteArray piece = in.bytes(sizeof(double));
        double v = 0;
        std::memcpy(&v, piece.constData(), static_cast<std::size_t>(piece.size()));
        values.push_back(std::isfinite(v) ? v : 0.0);
    }

    // The header: setup, description, "[Data]" and the points recorded so
    // far (three cycles of seven points, 0 .. 300 mV in 100 mV steps).
    MeasurementState m;
    m.potentialStep = 0.1;
    m.cycleCount = 3;
    buildSweepProgram(m, 0.0, 0.3);
    sizeCapacitanceTable(m);
    const int columns = m.pointsPerCycle + 1;
    const int before = std::min(recordedBefore, static_cast<int>(values.size()));
    for (int i = 0; i < before; ++i)
        m.capacitanceTable[static_cast<std::size_t>(1 + i / columns)]
                          [static_cast<std::size_t>(i % columns)] = values[static_cast<size_t>(i)];
    m.cycleIndex = 1 + before / columns;
    m.pointIndex = before % columns;
    const QByteArray header =
        measurementFileBytes(journalSetup(), description, m, unitFactor, capDecimals);
    const qsizetype data = dataStart(header);
    FUZZ_CHECK(data > 0, "the header has no \"[Data]\" line");

    // The lines appended while the run went on, as the journal writes them.
    std::string appended;
    const int decimals = fileDataDecimals(unitFactor, capDecimals);
    for (std::size_t i = static_cast<std::size_t>(before); i < values.size(); ++i)
        appendDataLine(appended, values[i], unitFactor, decimals);
    const QByteArray written = header + QByteArray::fromStdString(appended);
    const qsizetype dataBytes = written.size() - data;

    // What the crash left.
    const qsizetype kept = data + std::min<qsizetype>(cut, dataBytes);
    QByteArray file = written.left(kept);
    qsizetype firstLost = kept;
    if (holeLength > 0) {
        const qsizetype from = data + std::min<qsizetype>(holeStart, dataBytes);
        const qsizetype to = std::min<qsizetype>(from + holeLength, kept);
        if (from < to) {
            std::memset(file.data() + from, 0, static_cast<size_t>(to - from));
            firstLost = from;
        }
    }
    file.append(QByteArray(static_cast<qsizetype>(zerosAfter), '\0'));

    // The lines written whole before the first byte lost.
    qsizetype wholeEnd = data;
    long long wholeLines = 0;
    for (qsizetype at = data; (at = written.indexOf('\n', at)) >= 0 && at < firstLost; ++at) {
        wholeEnd = at + 1;
        ++wholeLines;
    }

    const MeasurementFileContents recovered = journalContents(file);
    FUZZ_CHECK(recovered.dataOffset == data, "the data start at byte " +
                                                 std::to_string(recovered.dataOffset) +
                                                 ", written at " + std::to_string(data));
    FUZZ_CHECK(recovered.bytes == written.left(wholeEnd),
               "recovered " + std::to_string(recovered.bytes.size() - data) + " bytes of data, " +
                   "the lines written whole before byte " + std::to_string(firstLost) + " are " +
                   std::to_string(wholeEnd - data));
    FUZZ_CHECK(recovered.description == parseMeasurementFile(header).description,
               "the description is recovered otherwise");
    const LoadOutcome opened = loadMeasurementFile(recovered, programBase());
    FUZZ_CHECK(opened.loaded, "the recovered journal is refused: " + opened.error.toStdString());
    FUZZ_CHECK(opened.loaded->dataLines == wholeLines,
               "the recovered journal opens with " + std::to_string(opened.loaded->dataLines) +
                   " data lines, " + std::to_string(wholeLines) + " were written whole");
}

void checkFileOnDisk(const QByteArray& file) {
    const MeasurementFileContents whole = parseMeasurementFile(file);
    const MeasurementFileContents recovered = journalContents(file);
    FUZZ_CHECK(recovered.dataOffset == whole.dataOffset && recovered.crLineEnds == whole.crLineEnds,
               "the journal's \"[Data]\" line is read otherwise");
    FUZZ_CHECK(recovered.assignments == whole.assignments &&
                   recovered.description == whole.description,
               "the journal's header is read otherwise");
    FUZZ_CHECK(whole.bytes.startsWith(recovered.bytes), "what is recovered is not in the file");
    if (whole.dataOffset < 0) {
        FUZZ_CHECK(recovered.bytes == whole.bytes, "a file without data loses bytes");
        return;
    }
    const QByteArray data = recovered.bytes.mid(whole.dataOffset);
    const char separator = whole.crLineEnds ? '\r' : '\n';
    FUZZ_CHECK(recovered.bytes.size() >= whole.dataOffset, "the header is cut");
    FUZZ_CHECK(data.isEmpty() || data.endsWith(separator), "a torn line is recovered");
    FUZZ_CHECK(!data.contains('\0'), "a line holding a lost byte is recovered");
    // No whole line before the first lost byte is left out.
    const QByteArray rest = whole.bytes.mid(whole.dataOffset);
    const qsizetype zero = rest.indexOf('\0');
    const QByteArray intact = zero < 0 ? rest : rest.left(zero);
    FUZZ_CHECK(data.size() == intact.lastIndexOf(separator) + 1,
               "recovered " + std::to_string(data.size()) + " bytes of data, " +
                   std::to_string(intact.lastIndexOf(separator) + 1) + " were whole");
}

} // namespace

void fuzzJournalReader(const std::uint8_t* data, std::size_t size) {
    if (size > 0 && (data[0] & 0x80) != 0) {
        checkFileOnDisk(
            QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
        return;
    }
    InputReader in(data, size);
    in.byte(); // the mode
    checkWrittenJournal(in);
}
