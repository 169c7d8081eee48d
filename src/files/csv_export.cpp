/*
 * Builds the CSV export in one std::string: the column head, the "# name: value" fact lines, then
 * one row per recorded point, with every line ending in CR LF. The string is turned into a
 * QByteArray at the end. forEachRecordedPoint is walked twice: once only to count points so the
 * buffer can be reserved, and once to write the rows. Texts pass through appendField's quoting,
 * and numbers through appendShortest.
 */
#include "files/csv_export.h"

#include <charconv>
#include <optional>

namespace {

// A field holding a comma, a quote or a line end is quoted, its quotes
// doubled; one with blanks at an end too, which readers would trim.
void appendField(std::string& out, const QString& text) {
    // toStdString gives UTF-8. Every character tested here is ASCII, and no byte of a multi-byte
    // UTF-8 sequence is ASCII, so testing bytes is enough. Example: say "hi" becomes "say ""hi""",
    // and " x" becomes " x" wrapped in quotes.
    const std::string bytes = text.toStdString();
    const bool quoted = bytes.find_first_of(",\"\r\n") != std::string::npos ||
                        (!bytes.empty() && (bytes.front() == ' ' || bytes.back() == ' '));
    if (!quoted) {
        out += bytes;
        return;
    }
    out += '"';
    for (const char c : bytes) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void appendFact(std::string& out, const char* name, const QString& value) {
    out += "# ";
    out += name;
    out += ": ";
    appendField(out, value);
    out += "\r\n";
}

void appendNumberFact(std::string& out, const char* name, double value) {
    out += "# ";
    out += name;
    out += ": ";
    appendShortest(out, value);
    out += "\r\n";
}

// A numeric fact as its number when it reads as one in range, else as typed.
void appendExperimentFact(std::string& out, const char* name, const QString& text,
                          std::optional<double> value) {
    // A fact left blank, or holding only blanks, gets no line.
    if (text.trimmed().isEmpty())
        return;
    // When the fact reads as a number in range, its shortest form is written; otherwise the text
    // is written as typed, quoted where needed.
    if (value)
        appendNumberFact(out, name, *value);
    else
        appendFact(out, name, text);
}

} // namespace

QByteArray csvExportBytes(const ExportHead& head, const MeasurementState& m) {
    std::string out;
    long long points = 0;
    // The first pass only counts points. The reserve allows 1024 bytes for the head and about 64
    // per row; a longer export only costs reallocations.
    forEachRecordedPoint(m, [&](int, int, double) { ++points; });
    out.reserve(1024 + static_cast<size_t>(points) * 64);

    out += kCsvColumnHead;
    out += "\r\n";
    appendFact(out, "program", head.program);
    appendFact(out, "source", head.source);
    appendFact(out, "start", head.start);
    for (const QString& line : head.description)
        appendFact(out, "description", line);
    appendNumberFact(out, "E min / V", head.potMin);
    appendNumberFact(out, "E max / V", head.potMax);
    appendNumberFact(out, "sweep speed / (V/s)", m.sweepSpeed);
    appendNumberFact(out, "potential step / V", m.potentialStep);
    appendNumberFact(out, "point period / s", m.pointPeriod);
    appendNumberFact(out, "cycles planned", m.cycleCount);
    appendNumberFact(out, "points per cycle", m.pointsPerCycle + 1);
    if (const QString recorded = recordedText(m); !recorded.isEmpty())
        appendFact(out, "recorded", recorded);

    const ExperimentFacts& f = head.facts;
    appendExperimentFact(out, "sample", f.sample, std::nullopt);
    appendExperimentFact(out, "operator", f.operatorName, std::nullopt);
    appendExperimentFact(out, "working electrode", f.workingElectrode, std::nullopt);
    appendExperimentFact(out, "electrode area / cm2", f.electrodeAreaCm2, electrodeAreaCm2(f));
    appendExperimentFact(out, "reference electrode", f.referenceElectrode, std::nullopt);
    appendExperimentFact(out, "electrolyte", f.electrolyte, std::nullopt);
    appendExperimentFact(out, "temperature / °C", f.temperatureC, temperatureC(f));
    appendExperimentFact(out, "relative permittivity", f.relativePermittivity,
                         relativePermittivity(f));

    // Columns up to `turn` inclusive are forward, later ones reverse. With pointsPerCycle 100,
    // `turn` is 50, so columns 0 to 50 are forward and 51 onward reverse.
    const int turn = m.pointsPerCycle / 2;
    forEachRecordedPoint(m, [&](int row, int column, double value) {
        // Sixteen characters hold any 32-bit int in decimal (at most 11 with the sign), so
        // to_chars cannot run out of room.
        char buffer[16];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, row).ptr;
        out.append(buffer, end);
        out += column <= turn ? ",forward," : ",reverse,";
        // The buffer is reused for the column, because the row's digits were already appended.
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, column).ptr);
        out += ',';
        // Time is the column times the point period: column 10 with a period of 0.5 s writes 5.
        appendShortest(out, column * m.pointPeriod);
        out += ',';
        // The potential is looked up by column alone, so a point's potential is the same in every
        // cycle.
        appendShortest(out, m.sweepPotentials[static_cast<size_t>(column)]);
        out += ',';
        appendShortest(out, value);
        out += "\r\n";
    });
    return QByteArray::fromStdString(out);
}
