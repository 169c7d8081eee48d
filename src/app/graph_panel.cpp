#include "app/graph_panel.h"

#include "graph/axis_numbers.h"
#include "graph/axis_scale.h"
#include "graph/curve_plot.h"
#include "graph/plot_widgets.h"
#include "graph/segment_box.h"
#include "widgets/anchors.h"
#include "widgets/design_scale.h"
#include "widgets/hints.h"
#include "widgets/status_text_label.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <algorithm>
#include <array>

namespace {

// The panel's design size, which the places of its controls refer to.
constexpr QSize kPanelDesign(585, 591);

// A status panel: a sunken box showing a value, described by its hint.
// A text too long for its panel shows cut, and in full as the tool tip.
QLabel* makeStatusPanel(QWidget* parent, const char* name, const QString& hint) {
    auto* p = new StatusTextLabel(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    p->setAlignment(Qt::AlignCenter);
    setHint(p, hint);
    p->setAccessibleDescription(hint);
    return p;
}

// Labels are only touched when their text changes: a label repaint also
// repaints the frame box beneath it.
void setCaption(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

// Where a caption's text lies on the panel: its label's box shows the text
// aligned within it; none for an empty caption.
QRect captionTextRect(const QLabel* label) {
    if (label->text().isEmpty())
        return {};
    const QFontMetrics fm = label->fontMetrics();
    const QSize size(fm.horizontalAdvance(label->text()), fm.height());
    const QRect inside = QStyle::alignedRect(label->layoutDirection(), label->alignment(), size,
                                             label->contentsRect());
    return inside.translated(label->pos());
}

} // namespace

GraphPanel::GraphPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Panel2"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    resize(kPanelDesign);
    auto* anchors = new Anchors(this, kPanelDesign);
    const int lt = Anchors::Left | Anchors::Top;

    statusPanel = makeStatusPanel(this, "Panel5", tr("Current status of the program"));
    anchors->place(statusPanel, QRect(8, 8, 97, 22), lt);
    cyclePanel = makeStatusPanel(this, "Panel6", tr("Time"));
    anchors->place(cyclePanel, QRect(112, 8, 41, 22), lt);
    potentialPanel = makeStatusPanel(this, "Panel7", tr("Potential"));
    anchors->place(potentialPanel, QRect(160, 8, 73, 22), lt);
    capacitancePanel = makeStatusPanel(this, "Panel8", tr("Capacitance"));
    anchors->place(capacitancePanel, QRect(240, 8, 81, 22), lt);
    pointNumberPanel = makeStatusPanel(this, "Panel3", tr("Number of point"));
    anchors->place(pointNumberPanel, QRect(328, 8, 49, 22), lt);
    analysisPanel = makeStatusPanel(this, "Panel4", tr("Analysis result"));
    analysisPanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    anchors->place(analysisPanel, QRect(384, 8, 193, 22), lt | Anchors::Right);

    plotFrame = new PlotFrame(this);
    plotFrame->setObjectName(QStringLiteral("PaintBox1"));
    anchors->place(plotFrame, QRect(8, 40, 569, 479), Anchors::All);
    plotArea = new PlotArea(this);
    plotArea->setObjectName(QStringLiteral("PaintBox2"));
    plotArea->setAccessibleName(tr("Plot"));
    setHint(plotArea, tr("Graphic presentation of the signal"));
    anchors->place(plotArea, QRect(56, 54, 502, 441), Anchors::All);

    auto axisLabel = [&](const char* name, QRect r, Qt::Alignment align, int edges,
                         const QString& description) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(align);
        anchors->place(l, r, edges);
        l->setAccessibleDescription(description);
        return l;
    };
    const int lb = Anchors::Left | Anchors::Bottom;
    const Qt::Alignment rightMiddle = Qt::AlignRight | Qt::AlignVCenter;
    verticalMaxLabel =
        axisLabel("Label5", QRect(10, 48, 44, 14), rightMiddle, lt, tr("Top of the vertical axis"));
    verticalMinLabel = axisLabel("Label6", QRect(10, 488, 44, 14), rightMiddle, lb,
                                 tr("Bottom of the vertical axis"));
    // The potential axis' captions and numbers sit below the lower half of
    // the vertical axis' lower caption, which is centred on the plot's bottom
    // edge: the two meet in the corner without covering each other.
    potentialMinLabel = axisLabel("Label7", QRect(26, 503, 60, 14), Qt::AlignHCenter | Qt::AlignTop,
                                  lb, tr("Left end of the potential axis"));
    potentialMaxLabel =
        axisLabel("Label8", QRect(498, 503, 60, 14), Qt::AlignRight | Qt::AlignTop,
                  Anchors::Right | Anchors::Bottom, tr("Right end of the potential axis"));
    zeroMarkLabel = axisLabel("Label9", QRect(40, 48, 14, 14), rightMiddle, lt,
                              tr("Zero of the vertical axis"));
    zeroMarkLabel->setText(QStringLiteral("0"));
    zeroMarkLabel->hide();

    descriptionEdit = new QPlainTextEdit(this);
    descriptionEdit->setObjectName(QStringLiteral("Memo1"));
    descriptionEdit->setAccessibleName(tr("Description of the experiment"));
    setHint(descriptionEdit, tr("Description of the experiment"));
    descriptionEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control, as everywhere else in the window.
    descriptionEdit->setTabChangesFocus(true);
    descriptionEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    anchors->place(descriptionEdit, QRect(8, 526, 478, 57),
                   Anchors::Left | Anchors::Right | Anchors::Bottom);
    experimentButton =
        new QPushButton(QCoreApplication::translate("GraphPanel", "Experiment..."), this);
    experimentButton->setObjectName(QStringLiteral("ExperimentButton"));
    setHint(experimentButton,
            QCoreApplication::translate(
                "GraphPanel", "The sample, the electrodes and the conditions of the experiment"));
    experimentButton->setAutoDefault(false);
    anchors->place(experimentButton, QRect(490, 526, 88, 25), Anchors::Right | Anchors::Bottom);
}

void GraphPanel::showAxisLabels(const AxisLabels& labels) {
    setCaption(potentialMinLabel, labels.potMin);
    setCaption(potentialMaxLabel, labels.potMax);
    if (labels.capMax)
        setCaption(verticalMaxLabel, *labels.capMax);
    if (labels.capMin)
        setCaption(verticalMinLabel, *labels.capMin);
}

void GraphPanel::drawGraph(GraphScale& scale, const MeasurementState& m, const PlotOptions& options,
                           const QString& unitName) {
    RasterCanvas& canvas = plotArea->beginDrawing();
    const int zeroRow =
        ::drawGraph(canvas, scale, m, options, canvas.width(), canvas.height(), curveIndex_);
    // The "0" mark beside the row of capacitance 0, wherever that row lies.
    const int plotTop = plotArea->mapTo(zeroMarkLabel->parentWidget(), QPoint(0, 0)).y();
    const int top = plotTop + std::clamp(zeroRow, -100000, 100000) - 6;
    if (zeroMarkLabel->y() != top)
        zeroMarkLabel->move(zeroMarkLabel->x(), top);
    showAxisNumbers(scale,
                    capacitanceAxisTitle(showsDifference(options.curves.graphType), unitName));
    plotArea->showDrawing();
}

void GraphPanel::showAxisNumbers(const GraphScale& scale, const QString& capacitanceTitle) {
    // Everything in the frame's coordinates: the plot lies inside it, the
    // captions beside it on the same panel.
    const QPoint frameAt = plotFrame->pos();
    const QRect plot(plotArea->pos() - frameAt, plotArea->size());
    AxisDecoration d =
        graphAxisDecoration(scale, plot, scale.potScale, scale.capScale, capacitanceTitle);
    // The numbers keep the captions' distance from the plot.
    d.gapX = std::max(1, plotArea->x() - verticalMaxLabel->geometry().right() - 1);
    d.gapY = std::max(1, potentialMinLabel->y() - plotArea->geometry().bottom() - 1);
    for (const QLabel* label :
         {verticalMaxLabel, verticalMinLabel, potentialMinLabel, potentialMaxLabel}) {
        const QRect text = captionTextRect(label);
        if (!text.isEmpty())
            d.keepClear.push_back(text.translated(-frameAt));
    }
    // The "0" mark shows where it covers no caption of the axes' ends (at
    // the bottom edge the lower caption marks that row already).
    const QRect zero = captionTextRect(zeroMarkLabel).translated(-frameAt);
    const bool zeroShown = coversNone(zero, d.keepClear);
    zeroMarkLabel->setVisible(zeroShown);
    if (zeroShown)
        d.keepClear.push_back(zero);
    plotFrame->setAxisDecoration(std::move(d));
}

void GraphPanel::forgetCurves() {
    curveIndex_.forget();
}

void GraphPanel::drawPoint(GraphScale& scale, double potential, double capacitance,
                           const QColor& curve) {
    RasterCanvas& canvas = plotArea->canvas();
    SegmentBoxCanvas segment(canvas, canvas.position());
    ::drawPoint(segment, scale, potential, capacitance, curve, canvas.height());
    plotArea->showSegment(segment.box());
}

void GraphPanel::clearReadouts(bool measuring) {
    analysisPanel->clear();
    statusPanel->clear();
    if (measuring)
        statusPanel->setText(tr("Measuring"));
    cyclePanel->clear();
    potentialPanel->clear();
    capacitancePanel->clear();
}

void GraphPanel::clearStatusPanels() {
    for (QLabel* panel : {pointNumberPanel, analysisPanel, statusPanel, cyclePanel, potentialPanel,
                          capacitancePanel})
        panel->clear();
}

QStringList GraphPanel::description() const {
    const QString text = descriptionEdit->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void GraphPanel::showDescription(const QStringList& lines) {
    descriptionEdit->setPlainText(lines.join(u'\n'));
}

void GraphPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // The row's design places, left to right; the last one stretches.
    static constexpr std::array<QRect, 6> kRow{{{8, 8, 97, 22},
                                                {112, 8, 41, 22},
                                                {160, 8, 73, 22},
                                                {240, 8, 81, 22},
                                                {328, 8, 49, 22},
                                                {384, 8, 193, 22}}};
    const std::array<QLabel*, 6> panels{statusPanel,      cyclePanel,       potentialPanel,
                                        capacitancePanel, pointNumberPanel, analysisPanel};
    // The anchors have placed them; that stands while the stretching panel
    // keeps at least a third of its design width.
    const int left = scaledDesign(8);
    const int designRight = scaledDesign(kRow.back()).right() + 1;
    const int needed = designRight - scaledDesign(kRow.back().width() * 2 / 3);
    const int available = width() - left;
    if (available >= needed)
        return;
    const double share = double(available - left) / double(designRight - left);
    for (size_t i = 0; i < panels.size(); ++i) {
        const QRect r = scaledDesign(kRow[i]);
        const int x = left + int((r.x() - left) * share);
        const int right = left + int((r.right() + 1 - left) * share);
        panels[i]->setGeometry(x, r.y(), std::max(1, right - x), r.height());
    }
}
