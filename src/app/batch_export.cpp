#include "app/batch_export.h"

#include "core/atomic_file.h"
#include "files/csv_export.h"
#include "files/json_export.h"
#include "files/measurement_file.h"
#include "files/text_export.h"
#include "graph/axis_scale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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

} // namespace

std::optional<QByteArray> exportMeasurementFile(const QString& path, const QString& format,
                                                const QString& program, QString* error) {
    QString reason;
    std::optional<QByteArray> bytes = readWholeFile(path, &reason);
    if (!bytes) {
        *error = reason;
        return std::nullopt;
    }
    const MeasurementFileContents contents = parseMeasurementFile(std::move(*bytes));
    // No window lends its fields: the file alone defines the measurement.
    LoadOutcome outcome = loadMeasurementFile(contents, LoadBase{});
    if (!outcome.loaded) {
        *error =
            QStringLiteral("Cannot open ") + QDir::toNativeSeparators(path) + u'\n' + outcome.error;
        return std::nullopt;
    }
    LoadedMeasurement& loaded = *outcome.loaded;
    const MeasurementState& m = loaded.state;

    if (format == QLatin1String("txt")) {
        SetupTexts setup;
        for (const auto& [key, value] : contents.assignments)
            setup[key] = value;
        AxisControls axes;
        axes.potMin = setup[SetupKey::PMin];
        axes.potMax = setup[SetupKey::PMax];
        axes.currMin = setup[SetupKey::CMin];
        axes.currMax = setup[SetupKey::CMax];
        axes.unitIndex = -1;
        for (size_t i = 0; i < CapUnitNames.size(); ++i)
            if (setup[SetupKey::CUnits] == QLatin1StringView(CapUnitNames[i]))
                axes.unitIndex = static_cast<int>(i);
        GraphScale scale;
        scaleAxes(axes, scale);
        return textExportBytes(setup, contents.description, m,
                               displayUnitFactor(axes.unitIndex, scale.capUnitFactor),
                               scale.capDecimals);
    }
    ExportHead head;
    head.program = program;
    head.source = QFileInfo(path).fileName();
    head.start = exportStartTime(loaded.startTime.value_or(QString()));
    head.description = contents.description;
    head.facts = loaded.facts;
    head.potMin = loaded.potMin;
    head.potMax = loaded.potMax;
    return format == QLatin1String("csv") ? csvExportBytes(head, m) : jsonExportBytes(head, m);
}

int runBatchExport(const CommandLine& commandLine, const QString& program, FILE* log, FILE* out) {
    int status = 0;
    const auto fail = [&](const QString& input, const QString& reason) {
        QString line = reason;
        line.replace(u'\n', QStringLiteral(": "));
        writeLine(log, shown(input) + QStringLiteral(": ") + line);
        status = 1;
    };
    const auto exportOne = [&](const QString& input, bool fromFolder) {
        QString error;
        if (commandLine.exportOutput == QLatin1String("-")) {
            const auto bytes =
                exportMeasurementFile(input, commandLine.exportFormat, program, &error);
            if (!bytes)
                return fail(input, error);
            if (std::fwrite(bytes->constData(), 1, static_cast<size_t>(bytes->size()), out) !=
                    static_cast<size_t>(bytes->size()) ||
                std::fflush(out) != 0)
                return fail(input, tr("Unable to write to standard output"));
            writeLine(log, shown(input) + QStringLiteral(" -> -"));
            return;
        }
        const QString output = outputPath(input, commandLine, fromFolder);
        if (!commandLine.exportForce && QFileInfo::exists(output))
            return fail(
                input,
                tr("%1 exists and is left as it is (--force replaces it)").arg(shown(output)));
        const auto bytes = exportMeasurementFile(input, commandLine.exportFormat, program, &error);
        if (!bytes)
            return fail(input, error);
        if (!replaceFile(output, *bytes, &error))
            return fail(input, error);
        writeLine(log, shown(input) + QStringLiteral(" -> ") + shown(output));
    };

    for (const QString& input : commandLine.exportInputs) {
        if (!QFileInfo(input).isDir()) {
            exportOne(input, false);
            continue;
        }
        const QFileInfoList files = QDir(input).entryInfoList(
            {QStringLiteral("*.cyc")}, QDir::Files | QDir::Hidden, QDir::Name);
        if (files.isEmpty())
            fail(input, tr("no measurement files (*.cyc) in this folder"));
        for (const QFileInfo& file : files)
            exportOne(file.absoluteFilePath(), true);
    }
    return status;
}
