#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class MainWindow;
class QLineEdit;

// What the operator does with the graph beyond the mouse actions of old:
// the values under the pointer in the status bar, the capacitance axis
// fitted to the curve, zoomed by the wheel around the pointer and panned by
// Ctrl+wheel, and the graph written as a PNG or SVG picture. The axis
// commands change the limit edits (the difference limits for the
// difference graphs) as typing would, so that the settings, the file and
// the report follow them.
class GraphCommands : public QObject {
    Q_OBJECT
public:
    // Connects itself to the window's plot and actions.
    explicit GraphCommands(MainWindow& window);

    // The status bar's read-out of the values at `pos` on the plot.
    void showPointer(QPoint pos);
    void clearPointer();
    // Rounded limits around the curve shown; nothing shown says so.
    void fitCapacitanceAxis();
    // The wheel turned by `angleDelta` (eighths of a degree) with the
    // pointer at `pos` on the plot: zooms the capacitance axis around the
    // pointer, or with Ctrl pans it.
    void turnWheel(QPoint pos, QPoint angleDelta, Qt::KeyboardModifiers modifiers);
    // Asks for a file (PNG or SVG) and, for a PNG, its size, and writes the
    // graph there.
    void exportGraph();

private:
    // The two edits whose limits the vertical axis shows now.
    std::pair<QLineEdit*, QLineEdit*> limitEdits() const;
    void setLimits(const QString& lower, const QString& upper);
    void showStatus(const QString& text, int milliseconds = 0);

    MainWindow& w_;
    QString pointerText_; // the read-out the status bar shows, if it still does
    // Wheel turns too small to move the rounded limits yet (a touchpad's),
    // added up until they do; whether they pan.
    double pendingNotches_ = 0;
    bool pendingPan_ = false;
};
