#pragma once

#include "graph/curve_index.h"

#include <QFrame>
#include <QStringList>

class PlotArea;
class PlotFrame;
class QColor;
class QLabel;
class QPlainTextEdit;
class QPushButton;
struct AxisLabels;
struct GraphScale;
struct MeasurementState;
struct PlotOptions;

// The main window's right-hand panel: the status panels above the plot, the
// plot in its frame with the captions of its axes, and the description of
// the experiment below it. Every control keeps its form name as objectName.
class GraphPanel : public QFrame {
    Q_OBJECT

public:
    explicit GraphPanel(QWidget* parent);

    // Status panels, each described by its hint.
    QLabel* statusPanel;      // what the program is doing ("Measuring", "Saving", ...)
    QLabel* cyclePanel;       // hint "Time": the cycle of the latest point
    QLabel* potentialPanel;   // its potential
    QLabel* capacitancePanel; // its capacitance
    QLabel* pointNumberPanel; // its number within the cycle
    QLabel* analysisPanel;    // readings per point, or the capacitance pointed at
    // The plot: the frame box around it and the area the graph is drawn in.
    PlotFrame* plotFrame;
    PlotArea* plotArea;
    // Axis captions: the two ends of the vertical axis, of the potential
    // axis, and the "0" mark beside the row of capacitance 0.
    QLabel* verticalMaxLabel;
    QLabel* verticalMinLabel;
    QLabel* potentialMinLabel;
    QLabel* potentialMaxLabel;
    QLabel* zeroMarkLabel;
    QPlainTextEdit* descriptionEdit;
    // Beside the description: the experiment's facts.
    QPushButton* experimentButton;

    // The captions the axis scaling gave; a vertical one it left unset stays.
    void showAxisLabels(const AxisLabels& labels);
    // A full redraw into the plot's picture, the "0" mark moved beside the
    // row of capacitance 0 (shown where it covers no other caption), the
    // axes' numbers and titles around the plot in the frame; capacitances
    // are shown in `unitName`.
    void drawGraph(GraphScale& scale, const MeasurementState& m, const PlotOptions& options,
                   const QString& unitName);
    // The measurement's values were replaced (loaded, cleared): the next
    // redraw reads them afresh instead of the block index it keeps of them.
    void forgetCurves();
    // One point of the live curve.
    void drawPoint(GraphScale& scale, double potential, double capacitance, const QColor& curve);

    // Empties the read-outs of a point and the status; while a run goes on
    // the status says "Measuring".
    void clearReadouts(bool measuring);
    // Empties every status panel.
    void clearStatusPanels();

    // The description of the experiment, a line each; none for an empty memo.
    QStringList description() const;
    void showDescription(const QStringList& lines);

protected:
    // The status panels keep their design places while their row fits; in a
    // narrower panel they share the room in their design proportions.
    void resizeEvent(QResizeEvent* event) override;

private:
    void showAxisNumbers(const GraphScale& scale, const QString& capacitanceTitle);

    // Of the curves last drawn, so that a redraw of a long curve that only
    // changes the view reads blocks instead of every point.
    CurveIndex curveIndex_;
};
