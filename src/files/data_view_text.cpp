#include "files/data_view_text.h"

#include "core/fixed_notation.h"
#include "files/measurement_file.h"
#include "graph/smoothing.h"

#include <charconv>
#include <string>

namespace {

void appendInteger(std::string& out, long long value, int width = 0) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    for (auto n = res.ptr - buf; n < width; ++n)
        out += ' ';
    out.append(buf, res.ptr);
}

} // namespace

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

QString dataViewTable(const DataViewColumns& columns, const MeasurementState& m,
                      const GraphScale& scale, double unitFactor) {
    if (!hasRecordedPoints(m))
        return QStringLiteral("No data");
    std::string out;
    out.reserve(static_cast<size_t>(m.CycleIndex) * static_cast<size_t>(m.PointsPerCycle + 1) * 40);
    // The smoothing starts from the first point of cycle 1 and runs on across
    // cycle boundaries, as on the graph.
    double running = m.CapacitanceTable[1][0];
    long long row = 0;
    // The window's text is also what its file holds: no coarser than 1 pF.
    const int capDecimals = fileCapacitanceDecimals(unitFactor, scale.CapDecimals + 1);
    forEachRecordedPoint(m, [&](int cycle, int point, double value) {
        const size_t start = out.size();
        if (columns.pointNumber) {
            appendInteger(out, row, 5);
            out += '\t';
        }
        if (columns.cycleNumber) {
            appendInteger(out, cycle);
            out += '\t';
        }
        if (columns.time) {
            appendFixed(out, static_cast<double>(row) * m.PointPeriod, 3);
            out += '\t';
        }
        if (columns.potential) {
            appendFixed(out, m.SweepPotentials[static_cast<size_t>(point)], 3);
            out += '\t';
        }
        if (columns.capacitance) {
            running = smoothStep(running, value, scale.DampingFactor, scale.DampingComplement);
            appendFixed(out, running / unitFactor, capDecimals);
            out += '\t';
        }
        if (out.size() > start)
            out.pop_back(); // the last TAB
        out += '\n';
        ++row;
    });
    out.pop_back(); // no line end after the last row
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

QByteArray dataViewFileBytes(const QString& header, const QString& table) {
    QByteArray out = header.toUtf8();
    out += "\r\n";
    const QByteArray body = table.toUtf8();
    out.reserve(out.size() + body.size() + body.count('\n') + 2);
    for (char c : body) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    out += "\r\n";
    return out;
}
