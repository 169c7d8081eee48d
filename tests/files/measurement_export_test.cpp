/*
 * Tests the CSV and JSON exports of a measurement. A parametrised suite writes one measurement and
 * header with each format's writer. Each format's own reader then parses the bytes into one common
 * ReadBack, holding facts as name-to-text pairs, description lines, points and per-cycle
 * completeness, so a single expected value serves both formats. Numbers are parsed with from_chars
 * and printed with to_chars, so the tests demand exact double round trips. Further tests cover
 * JSON cycle completeness and NaN handling, the Mott–Schottky analysis in the JSON, CSV quoting
 * and number formatting, and turning start times into ISO text with an offset.
 */
#include "files/csv_export.h"
#include "files/json_export.h"
#include "support/measurement_fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// Two cycles of 0 .. 0.3 V in 0.1 V steps (7 points a cycle): the first in
// full, the second stopped after 3 points; capacitances no short decimal
// holds exactly.
MeasurementState stoppedRun() {
    MeasurementState m = newRun(3, 0.3, 0.1);
    // Row 0 is left as newRun made it. The readers match cycle numbers with row numbers, so rows
    // from 1 onward are the cycles.
    for (size_t r = 1; r < m.capacitanceTable.size(); ++r)
        for (size_t k = 0; k < m.capacitanceTable[r].size(); ++k)
            m.capacitanceTable[r][k] = (1.0 / 3 + double(r) / 7 + double(k) * 1e-17) * 1e-9;
    // A value no fixed-decimal text could hold, to check that exponent notation round-trips.
    m.capacitanceTable[1][2] = 1.234567890123456789e-300;
    // Cycle 2 stopped with 3 points recorded, which gives the 7 + 3 points the suite expects.
    m.cycleIndex = 2;
    m.pointIndex = 3;
    return m;
}

// Fills every field, with commas, quotes and an empty description line, to exercise CSV quoting
// and JSON strings.
ExportHead fullHead() {
    ExportHead h;
    h.program = "Morvane 9.9";
    h.source = "/data/run, \"A\".cyc";
    h.start = "2026-12-15T13:02:05+01:00";
    h.description = {"Gold, polished", "", "quote \" inside"};
    h.facts.sample = "n-Si (100)";
    h.facts.operatorName = "Anna, B.";
    h.facts.workingElectrode = "Si";
    h.facts.electrodeAreaCm2 = "0.785";
    h.facts.referenceElectrode = "Ag/AgCl (3 M KCl)";
    h.facts.electrolyte = "0.5 M H2SO4";
    h.facts.temperatureC = "25";
    h.facts.relativePermittivity = "11.7";
    h.potMin = 0;
    h.potMax = 0.3;
    return h;
}

// What a reader finds in an export, whatever its format.
struct Point {
    int cycle;
    int point;
    double e;
    double c;
    // The defaulted comparison lets whole vectors of points be checked with one EXPECT_EQ.
    bool operator==(const Point&) const = default;
};
struct ReadBack {
    std::map<std::string, std::string> facts; // name -> value as text
    std::vector<std::string> description;
    std::vector<Point> points;
    std::vector<bool> complete; // per cycle, where the format says
};

// Parses the whole text as a double and fails the test if any character is left over. On failure
// the result is 0.
double exactly(const std::string& text) {
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(result.ec == std::errc() && result.ptr == text.data() + text.size()) << text;
    return value;
}

// RFC 4180 field, unquoted.
std::string unquote(const std::string& field) {
    // Text that does not start with a quote is returned as it is.
    if (field.size() < 2 || field.front() != '"')
        return field;
    std::string out;
    for (size_t i = 1; i + 1 < field.size(); ++i) {
        out += field[i];
        // Keeps one quote of each doubled pair: the field "quote "" inside", with its outer
        // quotes, reads as quote " inside.
        if (field[i] == '"')
            ++i; // a doubled quote
    }
    return out;
}

// A trailing separator yields a trailing empty part, and empty text yields one empty part; readCsv
// relies on the first.
std::vector<std::string> split(const std::string& text, const std::string& by) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(by, from)) != std::string::npos; from = at + by.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// Parses the CSV text: the column-head line first, then lines starting "# name: value" for facts
// and description lines, then data lines of six fields (cycle, branch, point, time, E, C).
ReadBack readCsv(const QByteArray& bytes, const MeasurementState& m) {
    ReadBack r;
    std::vector<std::string> lines = split(bytes.toStdString(), "\r\n");
    EXPECT_EQ(lines.back(), ""); // the last line ends with CR LF too
    lines.pop_back();
    EXPECT_EQ(lines.at(0), kCsvColumnHead);
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_EQ(line.find('\n'), std::string::npos);
        // A prefix test: rfind from position 0 matches only at the start.
        if (line.rfind("# ", 0) == 0) {
            const size_t colon = line.find(": ");
            const std::string name = line.substr(2, colon - 2);
            const std::string value = unquote(line.substr(colon + 2));
            if (name == "description")
                r.description.push_back(value);
            else
                r.facts[name] = value;
            continue;
        }
        const std::vector<std::string> f = split(line, ",");
        EXPECT_EQ(f.size(), 6u) << line;
        const int cycle = std::stoi(f[0]);
        const int point = std::stoi(f[2]);
        // Up to half the points are labelled forward. With 7 points, 7 / 2 is 3, so points 0..3
        // are forward and 4..6 reverse.
        EXPECT_EQ(f[1], point <= m.pointsPerCycle / 2 ? "forward" : "reverse") << line;
        // The time column must equal point × pointPeriod exactly; with a period of 1 s, point 4 is
        // written as 4.
        EXPECT_EQ(exactly(f[3]), point * m.pointPeriod) << line;
        r.points.push_back({cycle, point, exactly(f[4]), exactly(f[5])});
    }
    return r;
}

// Renders a JSON value in the CSV's terms, so both readers' facts compare against one map: null as
// "null", numbers as their shortest round-trip text, anything else as its string.
std::string text(const QJsonValue& v) {
    if (v.isNull())
        return "null";
    if (v.isDouble()) {
        char buffer[32];
        return std::string(buffer, std::to_chars(buffer, buffer + 32, v.toDouble()).ptr);
    }
    return v.toString().toStdString();
}

// Maps the JSON keys onto the CSV fact names, so both formats meet the same expected map.
ReadBack readJson(const QByteArray& bytes, const MeasurementState&) {
    ReadBack r;
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(bytes, &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(o["format"].toString(), "morvane-measurement");
    EXPECT_EQ(o["version"].toInt(), 1);
    r.facts["program"] = text(o["program"]);
    r.facts["source"] = text(o["source"]);
    r.facts["start"] = text(o["start"]);
    // recorded is only taken when present, so its absence can be checked.
    if (!o["recorded"].isNull())
        r.facts["recorded"] = text(o["recorded"]);
    for (const QJsonValue line : o["description"].toArray())
        r.description.push_back(line.toString().toStdString());
    const QJsonObject e = o["experiment"].toObject();
    // Pairs of CSV fact name and JSON key.
    const std::pair<const char*, const char*> experiment[] = {
        {"sample", "sample"},
        {"operator", "operator"},
        {"working electrode", "working_electrode"},
        {"electrode area / cm2", "electrode_area_cm2"},
        {"reference electrode", "reference_electrode"},
        {"electrolyte", "electrolyte"},
        {"temperature / °C", "temperature_C"},
        {"relative permittivity", "relative_permittivity"},
    };
    for (const auto& [name, key] : experiment)
        if (!e[key].isNull())
            r.facts[name] = text(e[key]);
    // The experiment object must keep all eight keys, with null for those not given.
    EXPECT_EQ(e.size(), 8);
    const QJsonObject s = o["sweep"].toObject();
    r.facts["E min / V"] = text(s["E_min_V"]);
    r.facts["E max / V"] = text(s["E_max_V"]);
    r.facts["sweep speed / (V/s)"] = text(s["speed_V_per_s"]);
    r.facts["potential step / V"] = text(s["step_V"]);
    r.facts["point period / s"] = text(s["point_period_s"]);
    r.facts["cycles planned"] = text(s["cycles_planned"]);
    r.facts["points per cycle"] = text(s["points_per_cycle"]);
    for (const QJsonValue cycleValue : o["cycles"].toArray()) {
        const QJsonObject cycle = cycleValue.toObject();
        const QJsonArray ev = cycle["E_V"].toArray(), cf = cycle["C_F"].toArray();
        EXPECT_EQ(ev.size(), cf.size());
        // completeness is taken per cycle, while the point index comes from the array position.
        r.complete.push_back(cycle["complete"].toBool());
        for (qsizetype k = 0; k < ev.size(); ++k)
            r.points.push_back(
                {cycle["cycle"].toInt(), int(k), ev[k].toDouble(), cf[k].toDouble()});
    }
    return r;
}

struct Format {
    const char* name;
    // Writer and reader of one format, so each test body runs against both.
    QByteArray (*write)(const ExportHead&, const MeasurementState&);
    ReadBack (*read)(const QByteArray&, const MeasurementState&);
};

class MeasurementExport : public testing::TestWithParam<Format> {};

TEST_P(MeasurementExport, ReadsBackEveryDoubleFactAndPoint) {
    const MeasurementState m = stoppedRun();
    const ExportHead head = fullHead();
    const QByteArray bytes = GetParam().write(head, m);
    // The export must not begin with a UTF-8 byte-order mark.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    const ReadBack r = GetParam().read(bytes, m);

    std::vector<Point> expected;
    forEachRecordedPoint(m, [&](int row, int k, double c) {
        expected.push_back({row, k, m.sweepPotentials[size_t(k)], c});
    });
    EXPECT_EQ(expected.size(), 10u); // 7 + 3
    EXPECT_EQ(r.points, expected);

    EXPECT_EQ(r.description, (std::vector<std::string>{"Gold, polished", "", "quote \" inside"}));
    // The point period of 1 s is the 0.1 V step over the speed of 0.1 V/s.
    const std::map<std::string, std::string> facts = {
        {"program", "Morvane 9.9"},
        {"source", "/data/run, \"A\".cyc"},
        {"start", "2026-12-15T13:02:05+01:00"},
        {"E min / V", "0"},
        {"E max / V", "0.3"},
        {"sweep speed / (V/s)", "0.1"},
        {"potential step / V", "0.1"},
        {"point period / s", "1"},
        {"cycles planned", "3"},
        {"points per cycle", "7"},
        {"recorded", "2 of 3 cycles, stopped in cycle 2 at point 3"},
        {"sample", "n-Si (100)"},
        {"operator", "Anna, B."},
        {"working electrode", "Si"},
        {"electrode area / cm2", "0.785"},
        {"reference electrode", "Ag/AgCl (3 M KCl)"},
        {"electrolyte", "0.5 M H2SO4"},
        {"temperature / °C", "25"},
        {"relative permittivity", "11.7"},
    };
    EXPECT_EQ(r.facts, facts);
}

TEST_P(MeasurementExport, GivesNoFactNotGivenAndNoPointNotRecorded) {
    MeasurementState m = stoppedRun();
    // Stopped at the start of cycle 1 with nothing recorded, so no "recorded" fact and no points
    // may appear.
    m.cycleIndex = 1;
    m.pointIndex = 0; // nothing recorded
    ExportHead head;
    head.program = "Morvane 9.9";
    head.facts.temperatureC = "warm"; // not a number: no number given
    const ReadBack r = GetParam().read(GetParam().write(head, m), m);
    EXPECT_TRUE(r.points.empty());
    EXPECT_TRUE(r.description.empty());
    for (const char* fact :
         {"recorded", "sample", "operator", "electrode area / cm2", "relative permittivity"})
        EXPECT_EQ(r.facts.count(fact), 0u) << fact;
}

// The name generator makes the test names end in csv or json.
INSTANTIATE_TEST_SUITE_P(Formats, MeasurementExport,
                         testing::Values(Format{"csv", csvExportBytes, readCsv},
                                         Format{"json", jsonExportBytes, readJson}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonExport, MarksCompleteCyclesAndWritesNoNumberJsonCannotHold) {
    MeasurementState m = finishedRun(2, 0.2, 0.1); // ended by itself
    // Row 1 is the first cycle, which is why the NaN shows up as null in cycles[0]: JSON has no
    // NaN.
    m.capacitanceTable[1][1] = std::numeric_limits<double>::quiet_NaN();
    const QByteArray bytes = jsonExportBytes(ExportHead{}, m);
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    const QJsonArray cycles = o["cycles"].toArray();
    ASSERT_EQ(cycles.size(), 2);
    EXPECT_TRUE(cycles[0]["complete"].toBool());
    EXPECT_TRUE(cycles[1]["complete"].toBool()); // its final point is never recorded
    EXPECT_TRUE(cycles[0]["C_F"].toArray()[1].isNull());
    // An empty head writes null for source and start.
    EXPECT_TRUE(o["source"].isNull());
    EXPECT_TRUE(o["start"].isNull());

    const ReadBack stopped = readJson(jsonExportBytes(ExportHead{}, stoppedRun()), stoppedRun());
    // The stopped run's second cycle was cut short, so it is marked incomplete.
    EXPECT_EQ(stopped.complete, (std::vector<bool>{true, false}));
}

// A Mott–Schottky curve of a known n-type electrode: 1/C^2 = S (E - E0) with
// S for N = 1e17 cm^-3, eps_r = 10, A = 1 cm^2. Each cycle and branch gets
// its analysis, with the file's settings, the facts' permittivity and area
// and 25 °C as no temperature is given.
TEST(JsonExport, AnalysesEveryCycleAndBranchWithTheFilesSettings) {
    const double e0 = -0.3;
    // The Mott–Schottky slope 2 / (q ε_r ε0 N A²) in SI units: N = 1e17 cm^-3 is 1e23 m^-3, and A
    // = 1 cm² gives A² = 1e-8 m^4.
    const double slope = 2 / (kElementaryCharge * 10 * kVacuumPermittivity * 1e23 * 1e-8);
    // A sweep of 0..1 V in 0.01 V steps: 101 points on the forward branch.
    MeasurementState m = finishedRun(2, 1.0, 0.01);
    // Sets C = 1 / sqrt(S (E − E0)), so 1/C² is an exact straight line.
    for (size_t r = 1; r < m.capacitanceTable.size(); ++r)
        for (size_t k = 0; k < m.capacitanceTable[r].size(); ++k)
            m.capacitanceTable[r][k] = 1 / std::sqrt(slope * (m.sweepPotentials[k] - e0));
    ExportHead head;
    head.facts.electrodeAreaCm2 = "1";
    head.facts.relativePermittivity = "10";
    head.analysis.automaticWindow = false;
    // Bounds set between grid points select 0.20..0.60 V, which is 41 points.
    head.analysis.windowFrom = 0.195; // between points: 0.2 .. 0.6 V
    head.analysis.windowTo = 0.605;

    const QJsonArray analysis =
        QJsonDocument::fromJson(jsonExportBytes(head, m)).object()["analysis"].toArray();
    // Two cycles times two branches.
    ASSERT_EQ(analysis.size(), 4);
    const char* const branches[] = {"forward", "reverse", "forward", "reverse"};
    const double edges[] = {1.0, 0.99, 1.0, 0.99}; // C falls with E: the minimum at the top
    for (int i = 0; i < 4; ++i) {
        const QJsonObject a = analysis[i].toObject();
        SCOPED_TRACE(i);
        EXPECT_EQ(a["cycle"].toInt(), i / 2 + 1);
        EXPECT_EQ(a["branch"].toString(), branches[i]);
        EXPECT_NEAR(a["minimum"]["E_V"].toDouble(), edges[i], 1e-12);
        EXPECT_TRUE(a["minimum"]["at_edge"].toBool());
        EXPECT_TRUE(a["peaks"].toArray().isEmpty());
        const QJsonObject ms = a["mott_schottky"].toObject();
        EXPECT_FALSE(ms["automatic"].toBool());
        EXPECT_EQ(ms["points"].toInt(), 41);
        EXPECT_EQ(ms["type"].toString(), "n");
        EXPECT_NEAR(ms["slope_per_F2_V"].toDouble() / slope, 1, 1e-9);
        EXPECT_NEAR(ms["intercept_V"].toDouble(), e0, 1e-9);
        // The flat-band potential is the intercept minus kT/q at 25 °C, which is 0.0256926 V.
        EXPECT_NEAR(ms["E_fb_V"].toDouble(), e0 - 0.0256926, 1e-6);
        EXPECT_NEAR(ms["doping_per_cm3"].toDouble() / 1e17, 1, 1e-9);
        EXPECT_NEAR(ms["r2"].toDouble(), 1, 1e-12);
    }
    EXPECT_NEAR(analysis[0]["mott_schottky"]["window_V"][0].toDouble(), 0.2, 1e-12);
    EXPECT_NEAR(analysis[0]["mott_schottky"]["window_V"][1].toDouble(), 0.6, 1e-12);

    // Without an area no doping density; the default window is the
    // automatic one, over the whole straight line.
    const QJsonObject plain = QJsonDocument::fromJson(jsonExportBytes(ExportHead{}, m))
                                  .object()["analysis"][0]["mott_schottky"]
                                  .toObject();
    EXPECT_TRUE(plain["doping_per_cm3"].isNull());
    EXPECT_TRUE(plain["automatic"].toBool());
    // The automatic window spans the whole forward branch of 101 points.
    EXPECT_EQ(plain["points"].toInt(), 101);

    // No recorded point, no analysis.
    EXPECT_TRUE(QJsonDocument::fromJson(jsonExportBytes(ExportHead{}, newRun(1, 1.0, 0.01)))
                    .object()["analysis"]
                    .toArray()
                    .isEmpty());
}

TEST(CsvExport, QuotesFieldsAndWritesDotsAndExponents) {
    MeasurementState m = stoppedRun();
    // A value written in exponent form, as checked below.
    m.capacitanceTable[1][0] = 1.5e-11;
    ExportHead head = fullHead();
    // The area is written as the number it parses to, so "0.50" comes out as 0.5.
    head.facts.electrodeAreaCm2 = "0.50"; // written as the number it reads as
    const QByteArray bytes = csvExportBytes(head, m);
    // Commas and quotes force quoting, and an inner quote is doubled.
    EXPECT_TRUE(bytes.contains("\r\n# operator: \"Anna, B.\"\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n# description: \"quote \"\" inside\"\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n# electrode area / cm2: 0.5\r\n"));
    // Cycle 1, forward, point 0, time 0, E 0, then the exponent value set above.
    EXPECT_TRUE(bytes.contains("\r\n1,forward,0,0,0,1.5e-11\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n1,reverse,4,4,"));
}

TEST(ExportStartTime, GivesIsoWithOffsetAndKeepsWhatReadsAsNoDate) {
    const QDateTime local(QDate(2024, 3, 5), QTime(14, 2, 11));
    // A start text in day.month.year form is read as local time and given back as ISO text with
    // the local offset.
    const QString iso = exportStartTime("05.03.2024 14:02:11");
    EXPECT_EQ(iso, isoTimeWithOffset(local));
    EXPECT_TRUE(iso.startsWith("2024-03-05T14:02:11")) << iso.toStdString();
    // An offset of −(5 × 3600 + 1800) seconds is written as −05:30.
    EXPECT_EQ(isoTimeWithOffset(
                  QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone(-(5 * 3600 + 1800)))),
              "2026-01-02T03:04:05-05:30");
    // Text that reads as no date is kept unchanged, and empty text stays empty.
    EXPECT_EQ(exportStartTime("after lunch"), "after lunch");
    EXPECT_EQ(exportStartTime(""), "");
}

} // namespace
