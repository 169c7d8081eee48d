#pragma once

#include "files/analysis_setup.h"
#include "measurement/experiment_facts.h"
#include "measurement/measurement_state.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The setup lines of a measurement file, in the order they are written and
// in the order the reader matches them against a line. The first
// kSpecifiedSetupKeyCount are written always; those after them are facts
// added since, each written only when given (its text not empty), under a
// key that holds no other key and that no other key holds, so that a file
// without them stays as it always was and older readers skip them.
enum class SetupKey {
    DateTime,
    CMin,
    CMax,
    CUnits,
    Damping,
    DampingUnits,
    PMin,
    PMax,
    SweepSpeed,
    PotentialStep,
    Cycles,
    QuietTime, // seconds the meter held the first potential before the run
    // The experiment's facts, in the order of ExperimentFact. Their values
    // are texts typed by the operator: an "=" in one is written as U+FF1D,
    // so that no part of the value can match a key.
    Sample,
    Operator,
    WorkingElectrode,
    ElectrodeArea,
    ReferenceElectrode,
    Electrolyte,
    Temperature,
    RelativePermittivity,
    // The analysis settings, in the order of AnalysisSetting, each written
    // only when it differs from the default.
    AnalysisHalfWidth,
    AnalysisProminence,
    AnalysisWindow,
    AnalysisPoints,
};
inline constexpr int kSpecifiedSetupKeyCount = 11;
inline constexpr int kSetupKeyCount = 24;

// The setup line that carries a fact.
SetupKey setupKeyOf(ExperimentFact fact);

// The quiet time as its setup line gives it: empty (no line) for none.
QString quietTimeSetupText(double seconds);

// The key as it stands in the file, "=" included: "Date time=".
QString setupKeyText(SetupKey key);

// The start time of the run and the texts of the parameter controls, as the
// setup lines carry them.
struct SetupTexts {
    std::array<QString, kSetupKeyCount> values;
    QString& operator[](SetupKey key) { return values[static_cast<size_t>(key)]; }
    const QString& operator[](SetupKey key) const { return values[static_cast<size_t>(key)]; }
    // Puts the facts into their setup lines.
    void setFacts(const ExperimentFacts& facts);
    // Puts the analysis settings that differ from the defaults into their
    // setup lines and empties the others.
    void setAnalysis(const AnalysisSettings& settings);
};

// The factor that turns farads into the unit a text names beside its
// numbers: the item selected in the unit list, so that numbers and unit name
// always agree; with no item selected, the display scale's factor (pF
// before the scale was ever set).
double displayUnitFactor(int unitIndex, double scaleUnitFactor);
// The name of that unit ("nF"), by the same rule.
QString displayUnitName(int unitIndex, double scaleUnitFactor);

// How many decimals a file gives a capacitance written in the unit of
// `unitFactor` (farads per unit): `shownDecimals`, the number the display
// asks for, but never so few that a step of the last decimal is more than
// 1 pF (pF 0, nF 3, uF 6, mF 9, F 12). The measurement file, the text export
// and the data view's table all follow it.
int fileCapacitanceDecimals(double unitFactor, int shownDecimals);

// How many decimals the data lines of a measurement file give a capacitance
// in the unit of `unitFactor`, with `capDecimals` the display's decimals.
int fileDataDecimals(double unitFactor, int capDecimals);

// One data line as the measurement file writes it: `farads` in the unit of
// `unitFactor` with `decimals` (fileDataDecimals) decimals, then CR LF.
void appendDataLine(std::string& out, double farads, double unitFactor, int decimals);

// The whole measurement file: the setup lines, the description under
// "[Info]", and under "[Data]" the recorded points in the display unit with
// fileCapacitanceDecimals(unitFactor, capDecimals + 2) decimals. Every line
// ends with CR LF; texts are UTF-8, a character 26 (which ends a file for
// its readers) written as U+241A and a "[" (which ends the setup lines and
// the description for them) as U+FF3B.
QByteArray measurementFileBytes(const SetupTexts& setup, const QStringList& description,
                                const MeasurementState& m, double unitFactor, int capDecimals);

// The data lines of a file converted to numbers as they were read, in
// blocks, so that the loader can give each block back once it has laid it
// into the table.
struct DataValues {
    static constexpr size_t kBlockSize = size_t(1) << 14;
    std::vector<std::vector<double>> blocks;
    long long count = 0;

    void append(double value) {
        if (blocks.empty() || blocks.back().size() == kBlockSize) {
            blocks.emplace_back();
            blocks.back().reserve(kBlockSize);
        }
        blocks.back().push_back(value);
        ++count;
    }
};

// A measurement file as read: the setup assignments in the order the reader
// meets them (a key that occurs twice is assigned twice), the description,
// and where the data lines begin. parseMeasurementFile leaves the data as
// text in `bytes`; readMeasurementFile converts them while reading, so that
// the file's bytes and its values are never held together.
struct MeasurementFileContents {
    std::vector<std::pair<SetupKey, QString>> assignments;
    QStringList description;
    QByteArray bytes;           // the file up to a Ctrl-Z (read: up to its data)
    qsizetype dataOffset = -1;  // first byte after the "[Data]" line; -1: no such line
    bool crLineEnds = false;    // a file without any LF has its lines end at CR
    bool dataConverted = false; // the data lines are in `values`, not in `bytes`
    DataValues values;
};

// Splits the file into lines and runs the setup and description passes.
// Lines end at LF or CR LF; a CR elsewhere is dropped from its line, except
// in a file without a single LF, whose lines end at CR. A byte 26 ends the
// file. Lines that are not UTF-8 are read as Windows-1252.
MeasurementFileContents parseMeasurementFile(QByteArray bytes);

// Reads a measurement file a part at a time, converting each data line as
// it arrives, so that the file's bytes and its values are never held
// together. Until the first LF it cannot tell how lines end and holds what
// it is given; after that it holds only the lines up to "[Data]".
class MeasurementFileStream {
public:
    // Takes the next part of the file; false when no more of it is needed
    // (a Ctrl-Z ended it, or needsWholeFile).
    bool take(QByteArrayView part);
    // A "[Setup]" or "[Info]" line first met among the data lines starts
    // its pass there: such a file is for parseMeasurementFile, whole.
    bool needsWholeFile() const { return needsWholeFile_; }
    // What parseMeasurementFile gives for all the parts taken, the data
    // lines converted into `values`.
    MeasurementFileContents finish();

private:
    enum class Stage { LineEndsUnknown, Header, Data };
    void findDataLine();
    void takeData(QByteArrayView part);
    void takeLine(QByteArrayView line);

    Stage stage_ = Stage::LineEndsUnknown;
    QByteArray head_;       // the bytes up to the data
    qsizetype scanned_ = 0; // the lines of head_ before this were looked at
    QByteArray tail_;       // a data line not yet ended
    DataValues values_;
    bool setupSeen_ = false;
    bool infoSeen_ = false;
    bool ended_ = false;
    bool needsWholeFile_ = false;
};

// The file at `path` read a part at a time, with the same result as
// parseMeasurementFile of its whole bytes, the data lines converted as they
// arrive. None, with the reason naming the file in `error`, when the file
// cannot be read.
std::optional<MeasurementFileContents> readMeasurementFile(const QString& path,
                                                           QString* error = nullptr);

// A data line's number, read as an edit field reads it; CRs in the line
// are dropped.
double dataLineValue(QByteArrayView line);

// The program as it stands when a file is opened: the texts of the controls
// the setup lines change, the values taken from them so far, and the scale's
// unit factor.
struct LoadBase {
    QString sweepText, stepText, cyclesText, potMinText, potMaxText;
    int unitIndex = -1;
    double scaleUnitFactor = 0;
    double sweepSpeed = 0;
    double potentialStep = 0;
    double pointPeriod = 0;
    int cycleCount = 0;
};

// The measurement a file gives: sweep values and program, the quiet time
// (0 without its line), the table (row 0
// empty, then rows 1 .. cycleIndex) with the data and the indices, the
// start time when the file names one, the potential limits (V) it was laid
// out for, how many data values found no place in the table, and the
// experiment's facts the file gives (the others empty) and the analysis
// settings it gives (the defaults for those it does not).
struct LoadedMeasurement {
    MeasurementState state;
    std::optional<QString> startTime;
    double potMin = 0;
    double potMax = 0;
    long long dataLines = 0;
    long long skippedValues = 0;
    ExperimentFacts facts;
    AnalysisSettings analysis;
};

struct LoadOutcome {
    std::optional<LoadedMeasurement> loaded;
    QString error; // why the file was refused
};

// Lays the file's data into a new measurement, the way the program would
// after putting the setup values into its controls. Nothing outside is
// changed. Refused with a reason: a file with none of the setup lines and no
// "[Data]" line (not a measurement file), and one whose sweep program or
// table would be larger than the program holds (kMaxTableCells,
// kMaxTableBytes), before anything is allocated for it. The table gets only
// the rows up to the cycle the data end in, so that memory follows what the
// file holds. Values beyond the last cell of the
// table are not stored; the indices then stop at the last cycle's last
// point, as after a run that ended by itself.
LoadOutcome loadMeasurementFile(const MeasurementFileContents& contents, const LoadBase& base);
// The same, giving the converted values of `contents` back block by block as
// they are laid into the table (its `values` are empty afterwards), so that
// the memory a large file needs is its table's.
LoadOutcome loadMeasurementFileTakingValues(MeasurementFileContents& contents,
                                            const LoadBase& base);
