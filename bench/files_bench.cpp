// Save and open a measurement of 1,000,000 values (100 cycles of 10,001
// points), each beside the time of merely writing or reading the same bytes,
// and open beside reading them with std::from_chars, with its peak memory;
// the text export of those values; the data view's Refresh of 220,100 rows,
// and on the million points its showing (with the peak memory it adds),
// scrolling, a column ticked, its file and the bytes of that file; a walk
// of its window's accessibility tree at 100 and at a million lines.
#include "core/atomic_file.h"
#include "core/profile_file.h"
#include "files/data_text_view.h"
#include "files/data_view_dialog.h"
#include "files/measurement_file.h"
#include "files/text_export.h"
#include "widgets/prompts.h"

#include "bench_support.h"
#include "support/measurement_fixtures.h"
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <malloc.h>

namespace {

double peakResidentBytes();
double residentBytes();
void resetPeakResident();

// The file's setup of the million points: 100 cycles from
// 0 to 500 mV and back in 0.1 mV steps (10,001 points per cycle).
SetupTexts setup() {
    return savedSetupTexts(
        {.potMin = "0", .potMax = "500", .sweepSpeed = "100", .step = "0.1", .cycles = "100"});
}

const MeasurementState& million() {
    static const MeasurementState m = finishedRun(100, 0.5, 0.0001);
    return m;
}

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

QString path() {
    return folder().filePath("big.cyc");
}

void BM_SaveMeasurement(benchmark::State& state) {
    const MeasurementState& m = million();
    for (auto _ : state) {
        const QByteArray bytes = measurementFileBytes(setup(), {"Gold"}, m, 1e-9, 2);
        if (!replaceFile(path(), bytes))
            state.SkipWithError("write failed");
    }
    state.counters["values"] = double((m.cycleIndex - 1) * (m.pointsPerCycle + 1) + m.pointIndex);
}
BENCHMARK(BM_SaveMeasurement)->Unit(benchmark::kMillisecond);

// Building the bytes alone.
void BM_BuildMeasurementBytes(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(measurementFileBytes(setup(), {"Gold"}, million(), 1e-9, 2));
}
BENCHMARK(BM_BuildMeasurementBytes)->Unit(benchmark::kMillisecond);

// The same bytes through the same safe replace (temporary file, flush to
// disk, rename), and through a plain write without the flush.
void BM_WriteSameBytesSafely(benchmark::State& state) {
    const QByteArray bytes = measurementFileBytes(setup(), {"Gold"}, million(), 1e-9, 2);
    for (auto _ : state)
        replaceFile(path(), bytes);
    state.counters["MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_WriteSameBytesSafely)->Unit(benchmark::kMillisecond);

void BM_WriteSameBytesPlain(benchmark::State& state) {
    const QByteArray bytes = measurementFileBytes(setup(), {"Gold"}, million(), 1e-9, 2);
    for (auto _ : state) {
        QFile f(folder().filePath("plain.cyc"));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
}
BENCHMARK(BM_WriteSameBytesPlain)->Unit(benchmark::kMillisecond);

// Open is given the controls of the default run, one cycle.
LoadBase base() {
    return controlsShowing(
        {.potMin = "-100", .potMax = "1000", .sweepSpeed = "100", .step = "1", .cycles = "1"});
}

// Open as the window opens: the file read a part at a time, each data line
// converted as it arrives, the values laid into the table.
LoadOutcome openAsTheWindowDoes() {
    std::optional<MeasurementFileContents> contents = readMeasurementFile(path());
    if (!contents)
        return {};
    return loadMeasurementFileTakingValues(*contents, base());
}

void BM_OpenMeasurement(benchmark::State& state) {
    replaceFile(path(), measurementFileBytes(setup(), {"Gold"}, million(), 1e-9, 2));
    for (auto _ : state) {
        LoadOutcome out = openAsTheWindowDoes();
        if (!out.loaded || out.loaded->state.cycleIndex != 100)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_OpenMeasurement)->Unit(benchmark::kMillisecond);

void BM_ReadSameBytes(benchmark::State& state) {
    replaceFile(path(), measurementFileBytes(setup(), {"Gold"}, million(), 1e-9, 2));
    for (auto _ : state) {
        auto bytes = readWholeFile(path());
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadSameBytes)->Unit(benchmark::kMillisecond);

// What no reader of these files can go below: the bytes read whole and each
// data line converted by std::from_chars into a table of the same size.
std::vector<double> readWithFromChars() {
    const std::optional<QByteArray> bytes = readWholeFile(path());
    std::vector<double> values;
    if (!bytes)
        return values;
    const qsizetype data = bytes->indexOf("[Data]\r\n");
    if (data < 0)
        return values;
    values.reserve(1010000);
    const char* p = bytes->constData() + data + 8;
    const char* end = bytes->constData() + bytes->size();
    while (p < end) {
        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* stop = lf ? lf : end;
        double v = 0;
        std::from_chars(p, stop, v);
        values.push_back(v);
        p = stop + 1;
    }
    return values;
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Open beside its floor, taken in turn in each iteration (the order
// alternating), so that a drift of the shared machine touches both: the
// ratios of wall and of thread CPU time, and the peak memory each adds
// beside the table's own size.
void BM_OpenAgainstFromChars(benchmark::State& state) {
    replaceFile(path(), measurementFileBytes(setup(), {"Gold"}, million(), 1e-9, 2));
    const double table = capacitanceTableBytes(101, million().pointsPerCycle + 1);
    const auto peakOf = [](const auto& work) {
        malloc_trim(0);
        const double before = residentBytes();
        resetPeakResident();
        work();
        return peakResidentBytes() - before;
    };
    state.counters["open_peak_per_table"] =
        peakOf([] { benchmark::DoNotOptimize(openAsTheWindowDoes()); }) / table;
    state.counters["floor_peak_per_table"] =
        peakOf([] { benchmark::DoNotOptimize(readWithFromChars()); }) / table;
    double wall[2] = {0, 0}, cpu[2] = {0, 0};
    int turn = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const int which = (turn + k) % 2; // 0 open, 1 floor
            const double w0 = wallSeconds(), c0 = threadSeconds();
            if (which == 0) {
                LoadOutcome out = openAsTheWindowDoes();
                if (!out.loaded || out.loaded->state.cycleIndex != 100)
                    state.SkipWithError("load failed");
                benchmark::DoNotOptimize(out);
            } else {
                benchmark::DoNotOptimize(readWithFromChars());
            }
            wall[which] += wallSeconds() - w0;
            cpu[which] += threadSeconds() - c0;
        }
        ++turn;
    }
    const double n = double(state.iterations());
    state.counters["open_ms"] = wall[0] / n * 1e3;
    state.counters["floor_ms"] = wall[1] / n * 1e3;
    state.counters["open_cpu_ms"] = cpu[0] / n * 1e3;
    state.counters["floor_cpu_ms"] = cpu[1] / n * 1e3;
    state.counters["wall_ratio"] = wall[0] / wall[1];
    state.counters["cpu_ratio"] = cpu[0] / cpu[1];
}
BENCHMARK(BM_OpenAgainstFromChars)->Unit(benchmark::kMillisecond)->MinTime(3);

// The data view of `m` as the window shows it: nF with two decimals.
struct DataViewOf {
    explicit DataViewOf(const MeasurementState& m) {
        scale.capUnitFactor = 1e-9;
        scale.capDecimals = 2;
        scale.dampingFactor = 0.3;
        scale.dampingComplement = 0.7;
        unit.addItems({"pF", "nF"});
        unit.setCurrentIndex(1);
        view.setSource(&m, &scale, &unit);
    }
    GraphScale scale;
    QComboBox unit;
    DataViewDialog view{ProfileDocument{}};
};

// 100 cycles of 2,201 points: -100 .. 1000 mV in 1 mV steps.
void BM_DataViewRefresh(benchmark::State& state) {
    const MeasurementState m = finishedRun(100, 1.1, 0.001);
    DataViewOf shown(m);
    DataViewDialog& view = shown.view;
    for (auto _ : state)
        view.refresh();
    state.counters["rows"] = double((m.cycleIndex - 1) * (m.pointsPerCycle + 1) + m.pointIndex);
}
BENCHMARK(BM_DataViewRefresh)->Unit(benchmark::kMillisecond);

// Peak resident memory of the process since the last reset, in bytes.
double peakResidentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024;
    return 0;
}

double residentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024;
    return 0;
}

// Lets the peak start again from what the process holds now.
void resetPeakResident() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The data view over a million recorded points (100 cycles of 10,001), as
// the main window shows it: nF with two decimals on the axis, smoothing on.
struct BigView {
    const MeasurementState& m = million();
    GraphScale scale;
    QComboBox unit;
    DataViewDialog view{ProfileDocument{}};

    BigView() {
        scale.capUnitFactor = 1e-9;
        scale.capDecimals = 2;
        scale.dampingFactor = 0.3;
        scale.dampingComplement = 0.7;
        unit.addItems({"pF", "nF"});
        unit.setCurrentIndex(1);
        view.setSource(&m, &scale, &unit);
    }
    double tableBytes() const {
        return capacitanceTableBytes(static_cast<long long>(m.capacitanceTable.size()),
                                     m.pointsPerCycle + 1);
    }
};

// Showing the window: its Refresh and its first paint. The peak memory
// the showing adds is given beside the table's own size.
void BM_DataViewShowMillion(benchmark::State& state) {
    BigView big;
    big.view.hide();
    const double before = residentBytes();
    resetPeakResident();
    big.view.show();
    benchmark::DoNotOptimize(big.view.grab());
    big.view.hide();
    state.counters["view_peak_MB"] = (peakResidentBytes() - before) / 1e6;
    state.counters["table_MB"] = big.tableBytes() / 1e6;
    for (auto _ : state) {
        big.view.show();
        benchmark::DoNotOptimize(big.view.grab());
        big.view.hide();
    }
}
BENCHMARK(BM_DataViewShowMillion)->Unit(benchmark::kMillisecond);

// Scrolling the shown table by a page, and to a far place, then painting.
void BM_DataViewScrollMillion(benchmark::State& state) {
    BigView big;
    big.view.show();
    QScrollBar* bar = static_cast<QAbstractScrollArea*>(big.view.dataView)->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // Alternately a page down and a jump to a far place.
        const int value = (step++ % 2) ? bar->value() + bar->pageStep()
                                       : int((step * 7919LL) % (bar->maximum() + 1));
        bar->setValue(value);
        benchmark::DoNotOptimize(big.view.dataView->grab());
    }
    big.view.hide();
}
BENCHMARK(BM_DataViewScrollMillion)->Unit(benchmark::kMillisecond);

// Ticking a column off or on in the shown window, then painting.
void BM_DataViewColumnMillion(benchmark::State& state) {
    BigView big;
    big.view.show();
    for (auto _ : state) {
        big.view.timeCheck->click();
        benchmark::DoNotOptimize(big.view.grab());
    }
    big.view.hide();
}
BENCHMARK(BM_DataViewColumnMillion)->Unit(benchmark::kMillisecond);

// What an assistive tool does on focus or in a review mode: every object
// of the window, its role, name and state.
int walkAccessible(QAccessibleInterface* node) {
    int objects = 1;
    benchmark::DoNotOptimize(node->role());
    benchmark::DoNotOptimize(node->text(QAccessible::Name));
    benchmark::DoNotOptimize(node->state());
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i))
            objects += walkAccessible(child);
    return objects;
}

// The data view of `lines` recorded points shown, its whole accessibility
// tree walked in-process; the first walk's memory growth (peak) beside.
void BM_DataViewAccessibleWalk(benchmark::State& state) {
    const qsizetype lines = state.range(0);
    MeasurementState m = runOfLines(lines);
    DataViewOf shown(m);
    DataViewDialog& view = shown.view;
    view.show();
    benchmark::DoNotOptimize(view.grab());
    if (view.dataView->lineCount() != lines)
        state.SkipWithError("the table has other lines");
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&view);
    const double before = residentBytes();
    resetPeakResident();
    int objects = walkAccessible(window);
    state.counters["walk_peak_MB"] = (peakResidentBytes() - before) / 1e6;
    for (auto _ : state)
        objects = walkAccessible(window);
    state.counters["objects"] = objects;
    view.hide();
}
BENCHMARK(BM_DataViewAccessibleWalk)->Arg(100)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Answers the save dialog with one file.
class SaveTo : public UserPrompts {
public:
    explicit SaveTo(QString path) : path_(std::move(path)) {}
    QMessageBox::StandardButton askYesNoCancel(const QString&, const QString&) override {
        return QMessageBox::Cancel;
    }
    void showError(const QString&, const QString& text) override { error = text; }
    void showInformation(const QString&, const QString&) override {}
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest&) override {
        return FileChoice{path_, 0};
    }
    QString error;

private:
    QString path_;
};

// "Write data to text file" of the shown million-point table.
void BM_DataViewFileMillion(benchmark::State& state) {
    BigView big;
    big.view.show();
    auto prompts = std::make_unique<SaveTo>(folder().filePath("view.txt"));
    SaveTo& answers = *prompts;
    big.view.setPrompts(std::move(prompts));
    for (auto _ : state) {
        big.view.writeDataToFile();
        if (!answers.error.isEmpty())
            state.SkipWithError("write failed");
    }
    big.view.hide();
    state.counters["MB"] = double(QFile(folder().filePath("view.txt")).size()) / 1e6;
}
BENCHMARK(BM_DataViewFileMillion)->Unit(benchmark::kMillisecond);

// The bytes of that file alone, built from the measurement.
void BM_DataViewFileBytesMillion(benchmark::State& state) {
    BigView big;
    const DataViewTable table({}, big.m, big.scale, 1e-9);
    for (auto _ : state)
        benchmark::DoNotOptimize(dataViewFileBytes(QStringLiteral("header"), table));
}
BENCHMARK(BM_DataViewFileBytesMillion)->Unit(benchmark::kMillisecond);

// The text export of the million values, built and written safely.
void BM_ExportMillion(benchmark::State& state) {
    const QString file = folder().filePath("export.txt");
    for (auto _ : state) {
        const QByteArray bytes = textExportBytes(setup(), {"Gold"}, million(), 1e-9, 2);
        if (!replaceFile(file, bytes))
            state.SkipWithError("write failed");
    }
    state.counters["MB"] = double(QFile(file).size()) / 1e6;
}
BENCHMARK(BM_ExportMillion)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
