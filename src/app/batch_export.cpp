/*
 * Turns measurement files into export bytes without any window, and drives the command-line batch
 * export over them. runBatchExport reads the settings file only when the format is a picture, then
 * hands each input (a folder expanding to its *.cyc files) to exportMeasurementFile and writes the
 * bytes to standard output or to the path outputPath picks, logging one line per input.
 * exportMeasurementFile reads and loads the file, then branches: txt, png, svg and pdf first
 * rebuild the graph's scale from the file's setup lines, while csv and json share one ExportHead.
 * A failing input sets the exit status to 1 without stopping the others.
 */
#include "app/batch_export.h"

#include "core/atomic_file.h"
#include "core/profile_file.h"
#include "files/csv_export.h"
#include "files/json_export.h"
#include "files/measurement_file.h"
#include "files/text_export.h"
#include "graph/axis_scale.h"
#include "graph/graph_colors_dialog.h"
#include "graph/graph_export.h"
#include "graph/smoothing.h"
#include "printing/print_setup_dialog.h"
#include "printing/report_printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("BatchExport", text);
}

// A path as the operator would type it from here.
QString shown(const QString& path) {
    const QString relative = QDir::current().relativeFilePath(path);
    return relative.startsWith(QLatin1String("..")) ? QDir::toNativeSeparators(path)
                                                    : QDir::toNativeSeparators(relative);
}

void writeLine(FILE* stream, const QString& line) {
    // Each line is flushed at once, so the log keeps pace with the exports even when the program
    // stops partway.
    const QByteArray bytes = (line + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// The output of `input` beside it or in the folder --output names, or the
// file --output names.
QString outputPath(const QString& input, const CommandLine& commandLine, bool fromFolder) {
    const QFileInfo in(input);
    const QString name = in.completeBaseName() + u'.' + commandLine.exportFormat;
    const QString& output = commandLine.exportOutput;
    if (output.isEmpty())
        return in.dir().filePath(name);
    if (fromFolder || commandLine.exportInputs.size() > 1 || QFileInfo(output).isDir())
        return QDir(output).filePath(name);
    return output;
}

// The graph's frame on a main window of its design size: the screen the
// pictures' texts and lines are measured against.
constexpr QSize kDesignGraphSize{569, 479};

// The index of the first item equal to `text`, or -1 when none is; "ms" in {"%", "ms", "s"} gives
// 1.
int itemOf(const QString& text, std::initializer_list<const char*> items) {
    int i = 0;
    for (const char* item : items) {
        if (text == QLatin1StringView(item))
            return i;
        ++i;
    }
    return -1;
}

} // namespace

ExportLook exportLook(const ProfileDocument& settings) {
    ExportLook look;
    const GraphColors colors = readGraphColors(settings);
    look.graphBackground = colors.background;
    look.graphCurve = colors.curve;
    look.colourPerCycle = colors.colourPerCycle;
    look.cyclePalette = colors.palette;
    const ReportPageSetup page = readReportPageSetup(settings);
    // Only orientation 1 is landscape; any other value leaves the page portrait.
    look.landscape = page.orientation == 1;
    look.page = page.page;
    look.reportFont = page.font;
    return look;
}

std::optional<QByteArray> exportMeasurementFile(const QString& path, const QString& format,
                                                const QString& program, QString* error,
                                                const ExportLook& look) {
    QString reason;
    std::optional<MeasurementFileContents> contents = readMeasurementFile(path, &reason);
    // The reader's reason is passed on as it is; a refused load below gets "Cannot open" and the
    // path in front.
    if (!contents) {
        *error = reason;
        return std::nullopt;
    }
    // No window lends its fields: the file alone defines the measurement.
    LoadOutcome outcome = loadMeasurementFileTakingValues(*contents, LoadBase{});
    if (!outcome.loaded) {
        *error =
            QStringLiteral("Cannot open ") + QDir::toNativeSeparators(path) + u'\n' + outcome.error;
        return std::nullopt;
    }
    LoadedMeasurement& loaded = *outcome.loaded;
    const MeasurementState& m = loaded.state;

    // Only these three formats need the display scale; every other format goes on to the shared
    // head further down.
    const bool txt = format == QLatin1String("txt");
    const bool graph = format == QLatin1String("png") || format == QLatin1String("svg");
    const bool report = format == QLatin1String("pdf");
    if (txt || graph || report) {
        // The display as the file's setup lines leave it.
        SetupTexts setup;
        // The setup lines are copied in file order, so a key given twice keeps its last value.
        for (const auto& [key, value] : contents->assignments)
            setup[key] = value;
        AxisControls axes;
        axes.potMin = setup[SetupKey::PMin];
        axes.potMax = setup[SetupKey::PMax];
        axes.currMin = setup[SetupKey::CMin];
        axes.currMax = setup[SetupKey::CMax];
        // The unit index stays -1 when the units line names no entry of CapUnitNames.
        axes.unitIndex = -1;
        for (size_t i = 0; i < CapUnitNames.size(); ++i)
            if (setup[SetupKey::CUnits] == QLatin1StringView(CapUnitNames[i]))
                axes.unitIndex = static_cast<int>(i);
        // The scale is worked out for a graph of the design size, so the texts and decimals match
        // a main window that has not been resized.
        axes.width = kDesignGraphSize.width();
        axes.height = kDesignGraphSize.height();
        GraphScale scale;
        scaleAxes(axes, scale);
        if (txt)
            return textExportBytes(setup, contents->description, m,
                                   displayUnitFactor(axes.unitIndex, scale.capUnitFactor),
                                   scale.capDecimals);
        const QString fileName = QFileInfo(path).fileName();
        if (graph) {
            GraphPicture picture;
            picture.measurement = &m;
            picture.scale = scale;
            picture.options.dampingText = setup[SetupKey::Damping];
            // Here a damping unit outside the list gives -1, whereas the json branch below falls
            // back to 0 ("%").
            picture.options.dampingUnit = itemOf(setup[SetupKey::DampingUnits], {"%", "ms", "s"});
            picture.options.background = look.graphBackground;
            picture.options.curve = look.graphCurve;
            picture.options.colourPerCycle = look.colourPerCycle;
            picture.options.palette = look.cyclePalette;
            picture.unitName = displayUnitName(axes.unitIndex, scale.capUnitFactor);
            // The first description line, or an empty caption when the file has no description.
            picture.caption = contents->description.value(0);
            picture.font = QGuiApplication::font();
            picture.screenSize = kDesignGraphSize;
            const QSize size = defaultPictureSize(picture.screenSize);
            const PictureBytes made = format == QLatin1String("png") ? graphPngBytes(picture, size)
                                                                     : graphSvgBytes(picture, size);
            // An empty byte array is how a failure shows; the maker's problem text then becomes
            // the error.
            if (made.bytes.isEmpty())
                *error = made.problem;
            return made.bytes.isEmpty() ? std::nullopt : std::optional(made.bytes);
        }
        ReportSource source;
        source.measurement = &m;
        source.scale = &scale;
        source.caption = fileName + QStringLiteral(" - Morvane");
        source.documentFileName = path;
        source.description = contents->description;
        source.potMin = setup[SetupKey::PMin];
        source.potMax = setup[SetupKey::PMax];
        source.sweep = setup[SetupKey::SweepSpeed];
        source.potStep = setup[SetupKey::PotentialStep];
        source.cycles = setup[SetupKey::Cycles];
        source.damping = setup[SetupKey::Damping];
        source.dampingUnit = setup[SetupKey::DampingUnits];
        source.capMin = setup[SetupKey::CMin];
        source.capMax = setup[SetupKey::CMax];
        source.capUnit = setup[SetupKey::CUnits];
        source.facts = loaded.facts;
        source.colourPerCycle = look.colourPerCycle;
        source.palette = look.cyclePalette;
        const ReportPdf pdf = reportPdfBytes(look.landscape, look.page, look.reportFont, source);
        if (pdf.bytes.isEmpty())
            *error = pdf.problem;
        return pdf.bytes.isEmpty() ? std::nullopt : std::optional(pdf.bytes);
    }
    // Both csv and json reach this point; only json also gets the analysis and the damping factor.
    ExportHead head;
    if (format == QLatin1String("json")) {
        // The analysis as the window would give it for this file: its
        // settings and the smoothing its damping lines ask for ("%" when
        // they name no unit of the list).
        SetupTexts setup;
        for (const auto& [key, value] : contents->assignments)
            setup[key] = value;
        static const QString kDampingUnits[] = {QStringLiteral("%"), QStringLiteral("ms"),
                                                QStringLiteral("s")};
        int dampingUnit = 0;
        // The unit stays 0 ("%") when the damping-units line names none of the three.
        for (int i = 0; i < 3; ++i)
            if (setup[SetupKey::DampingUnits] == kDampingUnits[i])
                dampingUnit = i;
        head.analysis = loaded.analysis;
        // The smoothing factor depends on the measurement's point period as well as on the damping
        // text and its unit.
        head.dampingFactor = smoothingFactor(setup[SetupKey::Damping], dampingUnit, m.pointPeriod);
    }
    head.program = program;
    head.source = QFileInfo(path).fileName();
    // A file with no start time passes an empty text.
    head.start = exportStartTime(loaded.startTime.value_or(QString()));
    head.description = contents->description;
    head.facts = loaded.facts;
    head.potMin = loaded.potMin;
    head.potMax = loaded.potMax;
    // Every format other than "csv" that reaches this line is written as JSON.
    return format == QLatin1String("csv") ? csvExportBytes(head, m) : jsonExportBytes(head, m);
}

int runBatchExport(const CommandLine& commandLine, const QString& program,
                   const QString& settingsPath, FILE* log, FILE* out) {
    int status = 0;
    // Only the pictures take anything from the settings file.
    ExportLook look;
    // A settings file that fails to load stops the whole export with status 1 before any input is
    // read.
    if (exportsPicture(commandLine.exportFormat)) {
        QString settingsError;
        const ProfileDocument settings = ProfileDocument::load(settingsPath, &settingsError);
        if (!settingsError.isEmpty()) {
            writeLine(log, settingsError);
            return 1;
        }
        look = exportLook(settings);
    }
    // Newlines in the reason become ": " so each failure stays one log line: "Cannot open x\nbad
    // header" logs as "runs/a.cyc: Cannot open x: bad header". It only records status 1, so the
    // loop goes on.
    const auto fail = [&](const QString& input, const QString& reason) {
        QString line = reason;
        line.replace(u'\n', QStringLiteral(": "));
        writeLine(log, shown(input) + QStringLiteral(": ") + line);
        status = 1;
    };
    const auto exportOne = [&](const QString& input, bool fromFolder) {
        QString error;
        // With "-" no file is checked or written; the bytes of several inputs follow one another
        // on `out`.
        if (commandLine.exportOutput == QLatin1String("-")) {
            const auto bytes =
                exportMeasurementFile(input, commandLine.exportFormat, program, &error, look);
            if (!bytes)
                return fail(input, error);
            // A short write or a failed flush counts as a failure of this input.
            if (std::fwrite(bytes->constData(), 1, static_cast<size_t>(bytes->size()), out) !=
                    static_cast<size_t>(bytes->size()) ||
                std::fflush(out) != 0)
                return fail(input, tr("Unable to write to standard output"));
            writeLine(log, shown(input) + QStringLiteral(" -> -"));
            return;
        }
        const QString output = outputPath(input, commandLine, fromFolder);
        // The check comes before the export, so an output left alone costs no reading of its
        // input.
        if (!commandLine.exportForce && QFileInfo::exists(output))
            return fail(
                input,
                tr("%1 exists and is left as it is (--force replaces it)").arg(shown(output)));
        const auto bytes =
            exportMeasurementFile(input, commandLine.exportFormat, program, &error, look);
        if (!bytes)
            return fail(input, error);
        if (!replaceFile(output, *bytes, &error))
            return fail(input, error);
        writeLine(log, shown(input) + QStringLiteral(" -> ") + shown(output));
    };

    for (const QString& input : commandLine.exportInputs) {
        // Anything not a folder, including a path that does not exist, goes to exportOne, whose
        // reader reports the failure.
        if (!QFileInfo(input).isDir()) {
            exportOne(input, false);
            continue;
        }
        // Only the folder's own *.cyc files, hidden ones included, sorted by name; subfolders are
        // not searched.
        const QFileInfoList files = QDir(input).entryInfoList(
            {QStringLiteral("*.cyc")}, QDir::Files | QDir::Hidden, QDir::Name);
        // An empty folder counts as a failed input and sets the status to 1.
        if (files.isEmpty())
            fail(input, tr("no measurement files (*.cyc) in this folder"));
        for (const QFileInfo& file : files)
            exportOne(file.absoluteFilePath(), true);
    }
    return status;
}
