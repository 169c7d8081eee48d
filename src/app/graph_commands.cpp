#include "app/graph_commands.h"

#include "app/graph_panel.h"
#include "app/main_window.h"
#include "app/main_window_actions.h"
#include "app/parameter_panel.h"
#include "core/number_reader.h"
#include "graph/axis_fit.h"
#include "graph/axis_numbers.h"
#include "graph/graph_export.h"
#include "graph/mouse_readout.h"
#include "graph/plot_widgets.h"
#include "graph/smoothing.h"
#include "widgets/prompts.h"
#include "widgets/radio_group.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>

namespace {

const QString kExportCaption = QStringLiteral("Export graph");
constexpr int kNoteMilliseconds = 5000;

} // namespace

GraphCommands::GraphCommands(MainWindow& window) : QObject(&window), w_(window) {
    const PlotArea* plot = w_.graphPanel()->plotArea;
    connect(plot, &PlotArea::pointerMoved, this, &GraphCommands::showPointer);
    connect(plot, &PlotArea::pointerLeft, this, &GraphCommands::clearPointer);
    connect(plot, &PlotArea::wheelTurned, this, &GraphCommands::turnWheel);
    connect(w_.windowActions()->fitAxisAction, &QAction::triggered, this,
            &GraphCommands::fitCapacitanceAxis);
    connect(w_.windowActions()->exportGraphAction, &QAction::triggered, this,
            &GraphCommands::exportGraph);
}

void GraphCommands::showStatus(const QString& text, int milliseconds) {
    w_.statusBar()->showMessage(text, milliseconds);
}

void GraphCommands::showPointer(QPoint pos) {
    const bool difference = showsDifference(w_.parameterPanel()->graphType->itemIndex());
    if (const auto text = pointerReadout(w_.scale(), w_.graphPanel()->plotArea->height(), pos.x(),
                                         pos.y(), w_.shownUnitName(), difference)) {
        pointerText_ = *text;
        showStatus(pointerText_);
    }
}

void GraphCommands::clearPointer() {
    // Only the read-out goes: a note shown since stays for its time.
    if (!pointerText_.isEmpty() && w_.statusBar()->currentMessage() == pointerText_)
        w_.statusBar()->clearMessage();
    pointerText_.clear();
}

std::pair<QLineEdit*, QLineEdit*> GraphCommands::limitEdits() const {
    const ParameterPanel& p = *w_.parameterPanel();
    if (showsDifference(p.graphType->itemIndex()))
        return {p.diffMinEdit, p.diffMaxEdit};
    return {p.capMinEdit, p.capMaxEdit};
}

void GraphCommands::setLimits(const QString& lower, const QString& upper) {
    // Each edit asks for a redraw as typing would; the two give one.
    const auto [lowerEdit, upperEdit] = limitEdits();
    lowerEdit->setText(lower);
    upperEdit->setText(upper);
}

void GraphCommands::fitCapacitanceAxis() {
    const PlotOptions o = w_.plotOptions();
    const double damping =
        smoothingFactor(o.dampingText, o.dampingUnit, w_.measurement().pointPeriod);
    const auto limits = fitLimits(w_.measurement(), o.curves, damping, w_.shownUnitFactor());
    if (!limits) {
        showStatus(QStringLiteral("No curve is shown to fit the capacitance axis to."),
                   kNoteMilliseconds);
        return;
    }
    // An axis the operator turned upside down stays so.
    const auto [lowerEdit, upperEdit] = limitEdits();
    if (readNumber(lowerEdit->text()) > readNumber(upperEdit->text()))
        setLimits(limits->upperText, limits->lowerText);
    else
        setLimits(limits->lowerText, limits->upperText);
}

void GraphCommands::turnWheel(QPoint pos, QPoint angleDelta, Qt::KeyboardModifiers modifiers) {
    const double notches = angleDelta.y() / 120.0;
    if (notches == 0)
        return;
    const bool pan = modifiers & Qt::ControlModifier;
    if (pan != pendingPan_)
        pendingNotches_ = 0;
    pendingPan_ = pan;
    pendingNotches_ += notches;
    // The limits as the edits hold them now (a redraw may still be on its
    // way); equal ones stand for the axis drawn, 0 .. 1 F.
    const auto [lowerEdit, upperEdit] = limitEdits();
    double lower = readNumber(lowerEdit->text());
    double upper = readNumber(upperEdit->text());
    if (lower == upper) {
        const double unit = w_.shownUnitFactor();
        lower = w_.scale().CapAxisMin / unit;
        upper = w_.scale().CapAxisMax / unit;
    }
    std::optional<AxisLimits> limits;
    if (pan) {
        limits = panLimits(lower, upper, pendingNotches_ * kWheelPanFraction);
    } else {
        const int height = w_.graphPanel()->plotArea->height();
        if (height <= 0)
            return;
        const double value = lower + (upper - lower) * (height - pos.y()) / height;
        limits = zoomLimits(lower, upper, value, wheelZoomFactor(pendingNotches_));
    }
    if (limits && limits->lower == lower && limits->upper == upper)
        return; // rounded back to where they are: wait for more of the turn
    pendingNotches_ = 0;
    if (limits)
        setLimits(limits->lowerText, limits->upperText);
}

void GraphCommands::exportGraph() {
    // The picture shows what the controls say now.
    if (w_.redrawTimer()->isActive())
        w_.drawScheduledGraph();

    FileDialogRequest request;
    request.caption = kExportCaption;
    request.filters = {QStringLiteral("PNG pictures (*.png)"),
                       QStringLiteral("SVG pictures (*.svg)")};
    request.defaultSuffixes = {QStringLiteral(".png"), QStringLiteral(".svg")};
    request.directory = w_.initialDirectory();
    const QFileInfo document(w_.documentFileName());
    request.fileName =
        (w_.documentFileName().isEmpty() ? QStringLiteral("graph") : document.completeBaseName()) +
        QStringLiteral(".png");
    request.confirmOverwrite = true;
    const auto choice = w_.prompts().chooseSaveFile(request);
    if (!choice)
        return;
    // The extension decides, else the filter chosen.
    const QString suffix = QFileInfo(choice->path).suffix().toLower();
    const bool svg = suffix == QLatin1String("svg") ||
                     (suffix != QLatin1String("png") && choice->filterIndex == 1);

    const PlotFrame& frame = *w_.graphPanel()->plotFrame;
    GraphPicture picture;
    picture.measurement = &w_.measurement();
    picture.scale = w_.scale();
    picture.options = w_.plotOptions();
    picture.unitName = w_.shownUnitName();
    picture.caption = w_.graphPanel()->description().value(0);
    picture.font = frame.font();
    picture.screenSize = frame.size();
    QSize size = defaultPictureSize(picture.screenSize);
    if (!svg) {
        const auto chosen = w_.prompts().choosePictureSize(
            kExportCaption, size, kSmallestPictureSide, kLargestPictureSide);
        if (!chosen)
            return;
        size = *chosen;
    }
    const ExportResult r = svg ? exportGraphSvg(choice->path, picture, size)
                               : exportGraphPng(choice->path, picture, size);
    if (!r.ok) {
        w_.prompts().showError(w_.caption(), r.error);
        return;
    }
    showStatus(QStringLiteral("Graph written to %1").arg(QDir::toNativeSeparators(choice->path)),
               kNoteMilliseconds);
}
