/*
 * Builds the JSON export directly in a std::string. The order is the head fields, the experiment
 * facts, the sweep, one object per cycle holding recorded points, and then the analysis of each
 * branch. Small appenders write each kind of value: escaped strings, shortest numbers or null when
 * a number is not finite, and null for optional values that are absent. Both the cycle list and
 * the analysis list walk the table rows from 1 and skip rows with no recorded columns, so each
 * "cycle" number is the row index. Each list item starts on a new CR LF line, and only items after
 * the first are preceded by a comma.
 */
#include "files/json_export.h"

#include "analysis/branches.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace {

void appendString(std::string& out, const QString& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text.toStdString()) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be
        // negative and compare below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendNumber(std::string& out, double value) {
    // NaN and the infinities have no JSON form.
    if (std::isfinite(value))
        appendShortest(out, value);
    else
        out += "null";
}

void appendInteger(std::string& out, long long value) {
    // 24 bytes hold the sign and every digit of any long long.
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void appendStringOrNull(std::string& out, const QString& text) {
    // Text that is blank or only whitespace counts as not given.
    if (text.trimmed().isEmpty())
        out += "null";
    else
        appendString(out, text);
}

void appendNumberOrNull(std::string& out, std::optional<double> value) {
    if (value)
        appendNumber(out, *value);
    else
        out += "null";
}

// The fields carry their units in their names. atEdge is written as a JSON boolean.
void appendMinimum(std::string& out, const std::optional<CapacitanceMinimum>& minimum) {
    if (!minimum) {
        out += "null";
        return;
    }
    out += "{\"E_V\": ";
    appendNumber(out, minimum->potential);
    out += ", \"C_F\": ";
    appendNumber(out, minimum->capacitance);
    out += ", \"at_edge\": ";
    out += minimum->atEdge ? "true" : "false";
    out += '}';
}

void appendPeaks(std::string& out, const std::vector<Peak>& peaks) {
    out += '[';
    for (size_t i = 0; i < peaks.size(); ++i) {
        const Peak& p = peaks[i];
        // Every peak after the first is preceded by a comma; an empty vector gives "[]".
        out += i > 0 ? ", {\"E_V\": " : "{\"E_V\": ";
        appendNumber(out, p.potential);
        out += ", \"height_F\": ";
        appendNumber(out, p.height);
        out += ", \"fwhm_V\": ";
        appendNumber(out, p.fwhm);
        out += ", \"charge_C\": ";
        appendNumber(out, p.charge);
        out += '}';
    }
    out += ']';
}

void appendMottSchottky(std::string& out, const std::optional<MottSchottkyFit>& fit,
                        const ExperimentFacts& facts) {
    if (!fit) {
        out += "null";
        return;
    }
    const MottSchottkyFit& f = *fit;
    out += "{\"window_V\": [";
    appendNumber(out, f.from);
    out += ", ";
    appendNumber(out, f.to);
    out += "], \"automatic\": ";
    out += f.automatic ? "true" : "false";
    out += ", \"slope_per_F2_V\": ";
    appendNumber(out, f.line.slope);
    out += ", \"intercept_V\": ";
    appendNumber(out, f.intercept);
    out += ", \"type\": ";
    // CarrierType::None, or any type other than N and P, is written as null.
    out += f.type == CarrierType::N ? "\"n\"" : f.type == CarrierType::P ? "\"p\"" : "null";
    out += ", \"E_fb_V\": ";
    // When the facts give no temperature, the flat-band potential is computed at
    // kDefaultTemperatureC.
    appendNumber(out, flatBandPotential(f, temperatureC(facts).value_or(kDefaultTemperatureC)));
    out += ", \"doping_per_cm3\": ";
    const auto area = electrodeAreaCm2(facts);
    const auto permittivity = relativePermittivity(facts);
    // Doping density needs the electrode area, the permittivity and a carrier type; if any of them
    // is missing, it is null.
    if (area && permittivity && f.type != CarrierType::None)
        appendNumber(out, dopingDensityPerCm3(f.line.slope, *permittivity, *area));
    else
        out += "null";
    out += ", \"r2\": ";
    appendNumber(out, f.line.r2);
    out += ", \"points\": ";
    appendInteger(out, f.line.points);
    out += '}';
}

// One object per branch holding points of every cycle holding points,
// analysed as the graph shows it (or raw, as the settings ask).
void appendAnalysis(std::string& out, const ExportHead& head, const MeasurementState& m) {
    const AnalysisSettings& s = head.analysis;
    // Raw settings turn smoothing off, so the branches are split with damping 0.
    const double damping = s.raw ? 0 : head.dampingFactor;
    const int rows = static_cast<int>(m.capacitanceTable.size());
    bool first = true;
    // Row 0 holds no data, so the rows start at 1.
    for (int r = 1; r < rows; ++r) {
        if (recordedColumns(m, r) == 0)
            continue;
        const CycleBranches branches = splitCycle(m, r, damping);
        // The forward branch comes first, then the reverse; name is a C string written between the
        // quotes.
        for (const auto& [name, branch] :
             {std::pair{"forward", &branches.forward}, std::pair{"reverse", &branches.reverse}}) {
            if (branch->size() == 0)
                continue;
            const BranchAnalysis a = analyseBranch(*branch, s);
            // Empty branches were skipped above, so this marks the first object actually written,
            // not the first branch.
            out += first ? "\r\n" : ",\r\n";
            first = false;
            out += "{\"cycle\": ";
            appendInteger(out, r);
            out += ", \"branch\": \"";
            out += name;
            out += "\", \"minimum\": ";
            appendMinimum(out, a.minimum);
            out += ", \"peaks\": ";
            appendPeaks(out, a.peaks);
            out += ", \"mott_schottky\": ";
            appendMottSchottky(out, a.fit, head.facts);
            out += '}';
        }
    }
}

} // namespace

// A first pass counts the points so the string is reserved once: 1024 bytes for the head plus 48
// per point. For example, 1,000,000 points reserve about 48 MB.
QByteArray jsonExportBytes(const ExportHead& head, const MeasurementState& m) {
    std::string out;
    long long points = 0;
    forEachRecordedPoint(m, [&](int, int, double) { ++points; });
    out.reserve(1024 + static_cast<size_t>(points) * 48);

    out += "{\r\n\"format\": \"morvane-measurement\",\r\n\"version\": 1,\r\n\"program\": ";
    appendString(out, head.program);
    out += ",\r\n\"source\": ";
    appendStringOrNull(out, head.source);
    out += ",\r\n\"start\": ";
    appendStringOrNull(out, head.start);
    out += ",\r\n\"recorded\": ";
    // recordedText is empty while nothing is recorded, so "recorded" is null then.
    appendStringOrNull(out, recordedText(m));
    out += ",\r\n\"description\": [";
    // The description is always an array, empty when it has no lines. Its lines go through
    // appendString, so a blank line stays "" rather than null.
    for (qsizetype i = 0; i < head.description.size(); ++i) {
        if (i > 0)
            out += ", ";
        appendString(out, head.description[i]);
    }
    const ExperimentFacts& f = head.facts;
    out += "],\r\n\"experiment\": {\"sample\": ";
    appendStringOrNull(out, f.sample);
    out += ", \"operator\": ";
    appendStringOrNull(out, f.operatorName);
    out += ", \"working_electrode\": ";
    appendStringOrNull(out, f.workingElectrode);
    out += ", \"electrode_area_cm2\": ";
    // Each of these facts is null when it is not given or is not a number in range.
    appendNumberOrNull(out, electrodeAreaCm2(f));
    out += ", \"reference_electrode\": ";
    appendStringOrNull(out, f.referenceElectrode);
    out += ", \"electrolyte\": ";
    appendStringOrNull(out, f.electrolyte);
    out += ", \"temperature_C\": ";
    appendNumberOrNull(out, temperatureC(f));
    out += ", \"relative_permittivity\": ";
    appendNumberOrNull(out, relativePermittivity(f));
    out += "},\r\n\"sweep\": {\"E_min_V\": ";
    appendNumber(out, head.potMin);
    out += ", \"E_max_V\": ";
    appendNumber(out, head.potMax);
    out += ", \"speed_V_per_s\": ";
    appendNumber(out, m.sweepSpeed);
    out += ", \"step_V\": ";
    appendNumber(out, m.potentialStep);
    out += ", \"point_period_s\": ";
    appendNumber(out, m.pointPeriod);
    out += ", \"points_per_cycle\": ";
    // A cycle holds points 0 to pointsPerCycle, so 3000 is written as 3001.
    appendInteger(out, static_cast<long long>(m.pointsPerCycle) + 1);
    out += ", \"cycles_planned\": ";
    appendInteger(out, m.cycleCount);
    out += "},\r\n\"cycles\": [";

    const int rows = static_cast<int>(m.capacitanceTable.size());
    bool first = true;
    for (int r = 1; r < rows; ++r) {
        const int columns = recordedColumns(m, r);
        if (columns == 0)
            continue;
        out += first ? "\r\n" : ",\r\n";
        first = false;
        out += "{\"cycle\": ";
        appendInteger(out, r);
        out += ", \"complete\": ";
        // A row that is not the last one held counts as complete. The last one counts as complete
        // only if the run ended by itself.
        out += isCompleteCycle(m, r) ? "true" : "false";
        out += ", \"E_V\": [";
        for (int k = 0; k < columns; ++k) {
            if (k > 0)
                out += ',';
            // Column k has the same potential in every cycle, taken from sweepPotentials, so "E_V"
            // and "C_F" always have equal length. Items are separated by a bare comma.
            appendNumber(out, m.sweepPotentials[static_cast<size_t>(k)]);
        }
        out += "], \"C_F\": [";
        const std::vector<double>& row = m.capacitanceTable[static_cast<size_t>(r)];
        for (int k = 0; k < columns; ++k) {
            if (k > 0)
                out += ',';
            appendNumber(out, row[static_cast<size_t>(k)]);
        }
        out += "]}";
    }
    // With no cycle objects, or no analysed branch, a list comes out as "[" CR LF "]", which is
    // still valid JSON.
    out += "\r\n],\r\n\"analysis\": [";
    appendAnalysis(out, head, m);
    out += "\r\n]\r\n}\r\n";
    return QByteArray::fromStdString(out);
}
