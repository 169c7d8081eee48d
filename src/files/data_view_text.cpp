#include "files/data_view_text.h"

#include "core/fixed_notation.h"
#include "files/measurement_file.h"
#include "graph/smoothing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

namespace {

// A line is found from the running value kept before every this many rows.
constexpr qsizetype kCheckpointRows = 1024;
// Long texts are built in pieces of this many lines (a multiple of the
// checkpoint distance, so that each piece starts on a kept value).
constexpr qsizetype kPieceRows = 16 * kCheckpointRows;

const char kNoData[] = "No data";

void appendInteger(std::string& out, long long value, int width = 0) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    for (auto n = res.ptr - buf; n < width; ++n)
        out += ' ';
    out.append(buf, res.ptr);
}

// Builds a long text piece by piece into `out` (QString or QByteArray).
// Room for the whole is reserved first, so that the text is never moved
// while it grows: as much per line as the first piece takes or the last
// line, whichever is more (point numbers and times only get longer).
template <class Text>
bool appendInPieces(Text& out, const DataViewTable& table, qsizetype first, qsizetype count,
                    std::string_view lineEnd, const DataViewProgress& progress) {
    std::string piece;
    for (qsizetype done = 0; done < count;) {
        const qsizetype n = std::min(kPieceRows, count - done);
        piece.clear();
        table.appendLines(piece, first + done, n, lineEnd);
        if (done == 0 && n < count) {
            std::string last;
            table.appendLines(last, first + count - 1, 1, lineEnd);
            const double perLine = std::max(double(piece.size()) / double(n), double(last.size()));
            out.reserve(out.size() + qsizetype(perLine * double(count) * 1.02) + 64);
        }
        if constexpr (std::is_same_v<Text, QString>)
            out.append(QLatin1String(piece.data(), qsizetype(piece.size())));
        else
            out.append(piece.data(), qsizetype(piece.size()));
        done += n;
        if (progress && !progress(done, count))
            return false;
    }
    return true;
}

// The step between the potentials listed: that of the sweep program the
// data were taken with, which the step field may have left since.
double potentialStepOf(const MeasurementState& m) {
    const auto& p = m.sweepPotentials;
    return p.size() >= 2 ? p[1] - p[0] : m.potentialStep;
}

} // namespace

int distinctDecimals(double step) {
    constexpr int kLeast = 3;
    constexpr int kMost = 9;
    step = std::fabs(step);
    if (!(step > 0) || !std::isfinite(step))
        return kLeast;
    // A step of exactly one unit of a decimal (0.001) keeps that decimal
    // even where its logarithm comes out a hair off.
    const int d = static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    return std::clamp(d, kLeast, kMost);
}

QString dataViewHeader(const DataViewColumns& columns, const QString& unitText) {
    QString header;
    if (columns.pointNumber)
        header = QStringLiteral("Point\t");
    if (columns.cycleNumber)
        header += QStringLiteral("Cycle\t");
    if (columns.time)
        header += QStringLiteral("Time [s]\t");
    if (columns.potential)
        header += QStringLiteral("E [V]\t");
    if (columns.capacitance)
        header += QStringLiteral("C [") + unitText + u']';
    return header;
}

DataViewTable::DataViewTable(const DataViewColumns& columns, const MeasurementState& m,
                             const GraphScale& scale, double unitFactor)
    : m_(&m), columns_(columns), dampingFactor_(scale.dampingFactor),
      dampingComplement_(scale.dampingComplement), unitFactor_(unitFactor),
      // The window's text is also what its file holds: no coarser than 1 pF.
      capDecimals_(fileCapacitanceDecimals(unitFactor, scale.capDecimals + 1)),
      timeDecimals_(distinctDecimals(m.pointPeriod)),
      potentialDecimals_(distinctDecimals(potentialStepOf(m))), pointPeriod_(m.pointPeriod) {
    // One walk notes where each cycle starts and, with the capacitance
    // shown, the smoothed value every kCheckpointRows rows. The smoothing
    // starts from the first point of cycle 1 and runs on across cycle
    // boundaries, as on the graph.
    int cycles = 0;
    double running = 0;
    qsizetype row = 0;
    forEachRecordedPoint(m, [&](int cycle, int, double value) {
        for (; cycles < cycle; ++cycles)
            cycleStarts_.push_back(row);
        if (row == 0)
            running = value;
        if (columns.capacitance) {
            if (row % kCheckpointRows == 0)
                checkpoints_.push_back(running);
            running = smoothStep(running, value, dampingFactor_, dampingComplement_);
        }
        ++row;
    });
    rows_ = row;
    cycleStarts_.push_back(row);
}

double DataViewTable::cell(const Position& at) const {
    const auto& table = m_->capacitanceTable;
    if (size_t(at.cycle) >= table.size() || size_t(at.point) >= table[size_t(at.cycle)].size())
        return 0;
    return table[size_t(at.cycle)][size_t(at.point)];
}

void DataViewTable::advance(Position& at) const {
    ++at.row;
    const int cycles = int(cycleStarts_.size()) - 1;
    while (at.cycle < cycles && at.row >= cycleStarts_[size_t(at.cycle)])
        ++at.cycle;
    at.point = int(at.row - cycleStarts_[size_t(at.cycle - 1)]);
}

DataViewTable::Position DataViewTable::positionOf(qsizetype row) const {
    Position at;
    const qsizetype start = columns_.capacitance ? row - row % kCheckpointRows : row;
    at.row = start;
    at.cycle = int(std::upper_bound(cycleStarts_.begin(), cycleStarts_.end(), start) -
                   cycleStarts_.begin());
    at.point = int(start - cycleStarts_[size_t(at.cycle - 1)]);
    if (columns_.capacitance) {
        at.running = checkpoints_[size_t(start / kCheckpointRows)];
        while (at.row < row) {
            at.running = smoothStep(at.running, cell(at), dampingFactor_, dampingComplement_);
            advance(at);
        }
    }
    return at;
}

void DataViewTable::appendRow(std::string& out, Position& at) const {
    const size_t start = out.size();
    if (columns_.pointNumber) {
        appendInteger(out, at.row, 5);
        out += '\t';
    }
    if (columns_.cycleNumber) {
        appendInteger(out, at.cycle);
        out += '\t';
    }
    if (columns_.time) {
        appendFixed(out, static_cast<double>(at.row) * pointPeriod_, timeDecimals_);
        out += '\t';
    }
    if (columns_.potential) {
        const auto& potentials = m_->sweepPotentials;
        appendFixed(out, size_t(at.point) < potentials.size() ? potentials[size_t(at.point)] : 0,
                    potentialDecimals_);
        out += '\t';
    }
    if (columns_.capacitance) {
        at.running = smoothStep(at.running, cell(at), dampingFactor_, dampingComplement_);
        appendFixed(out, at.running / unitFactor_, capDecimals_);
        out += '\t';
    }
    if (out.size() > start)
        out.pop_back(); // the last TAB
    advance(at);
}

QString DataViewTable::line(qsizetype index) const {
    if (rows_ == 0 || index < 0 || index >= rows_)
        return rows_ == 0 && index == 0 ? QString::fromLatin1(kNoData) : QString();
    Position at = next_ && next_->row == index ? *next_ : positionOf(index);
    std::string text;
    appendRow(text, at);
    next_ = at;
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

void DataViewTable::appendLines(std::string& out, qsizetype first, qsizetype count,
                                std::string_view lineEnd) const {
    first = std::max<qsizetype>(first, 0);
    count = std::min(count, lineCount() - first);
    if (count <= 0)
        return;
    if (rows_ == 0) {
        out += kNoData;
        out += lineEnd;
        return;
    }
    Position at = positionOf(first);
    for (qsizetype n = 0; n < count; ++n) {
        appendRow(out, at);
        out += lineEnd;
    }
}

std::optional<QString> dataViewText(const DataViewTable& table, qsizetype first, qsizetype count,
                                    const DataViewProgress& progress) {
    QString text;
    if (!appendInPieces(text, table, first, count, "\n", progress))
        return std::nullopt;
    if (text.endsWith(u'\n'))
        text.chop(1); // no line end after the last line
    return text;
}

std::optional<QByteArray> dataViewFileBytes(const QString& header, const DataViewTable& table,
                                            const DataViewProgress& progress) {
    QByteArray out = header.toUtf8();
    out += "\r\n";
    if (!appendInPieces(out, table, 0, table.lineCount(), "\r\n", progress))
        return std::nullopt;
    return out;
}
