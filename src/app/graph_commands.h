#pragma once

#include "graph/curve_cursor.h"
#include "graph/graph_view.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QString>
#include <optional>
#include <utility>

class MainWindow;
class QKeyEvent;
class QLabel;
class QLineEdit;
struct GraphPicture;

// What the operator does with the graph beyond the mouse actions of old:
// the values under the pointer in the status bar; zoom and pan on both
// axes by wheel, box, drag, keys and touchpad; the capacitance axis fitted
// to the curve; the views walked back and forward and reset; a cursor on
// the measured points; and the graph written as a PNG or SVG picture or
// put on the clipboard. The capacitance axis changes through the limit
// edits (the difference limits for the difference graphs) as typing
// would, so that the settings, the file and the report follow them; the
// potential axis through a view of its own, which leaves the sweep's
// fields alone. A view change is no change of the data: it never marks the
// measurement unsaved.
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
    // pointer at `pos` on the plot: zooms both axes around the pointer,
    // with Shift the capacitance axis alone, with Alt the potential axis
    // alone; with Ctrl pans the capacitance axis; turned sideways pans the
    // potential axis.
    void turnWheel(QPoint pos, QPoint angleDelta, Qt::KeyboardModifiers modifiers);
    // Asks for a file (PNG or SVG) and, for a PNG, its size, and writes the
    // graph there.
    void exportGraph();
    // The graph at twice the screen's size on the clipboard, as PNG and SVG.
    void copyGraph();

    // The potential axis' view; none while it shows the sweep's limits.
    const std::optional<PotentialView>& potentialView() const { return potentialView_; }
    // True while a view change sets the limit edits.
    bool changingView() const { return changingView_ > 0; }
    // The view the graph shows.
    GraphView currentView() const;
    // The limits of the fields again: the sweep's on the potential axis,
    // the ones typed last on the vertical one.
    void resetView();
    void backView();
    void forwardView();
    // Both axes zoomed by `notches` wheel steps around the plot's centre.
    void zoomAtCentre(double notches);

    // The data cursor: placed on the measured point nearest to `pos` on the
    // plot, moved along its curve or to another cycle, removed.
    void placeCursor(QPoint pos);
    void moveCursor(int points);
    void moveCursorToCycle(int cycles);
    void removeCursor();
    // The cursor's cycle and point; none while there is no cursor.
    std::optional<std::pair<int, int>> cursor() const { return cursor_; }
    // What the status bar says about the cursor (empty without one).
    QString cursorText() const { return cursorText_; }

private:
    struct Span {
        double lower = 0;
        double upper = 0;
    };
    enum class WheelMode { ZoomBoth, ZoomCapacitance, ZoomPotential, PanCapacitance, PanPotential };
    enum class Drag { None, Box, Pan };

    // The two edits whose limits the vertical axis shows now.
    std::pair<QLineEdit*, QLineEdit*> limitEdits() const;
    void setLimits(const QString& lower, const QString& upper);
    void showStatus(const QString& text, int milliseconds = 0);
    // The limits shown now: capacitance in the display unit, potential in mV.
    Span capacitanceSpan() const;
    Span potentialSpan() const;
    // Puts new limits on either axis; `record` keeps the view left for Back.
    // False when neither moves.
    bool changeView(const std::optional<AxisLimits>& potential,
                    const std::optional<AxisLimits>& capacitance, bool record = true);
    void applyView(const GraphView& view);
    void redrawView();
    void showViewState();
    void zoomAt(QPointF pos, WheelMode mode, double notches, bool record);
    void pan(WheelMode mode, double fraction, bool record);
    GraphPicture currentPicture() const;

    void pressMouse(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void movePointer(QPoint pos);
    void releaseMouse(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButtons held, QPoint pos);
    void pressKey(QKeyEvent* event);
    void releaseKey(QKeyEvent* event);
    void pinch(QPoint pos, double growth);
    void plotDrawn(bool full);
    void limitEditChanged();

    const CurvePoints& shownPoints();
    void showCursor(size_t index);

    MainWindow& w_;
    QString pointerText_; // the read-out the status bar shows, if it still does
    // Wheel turns too small to move the rounded limits yet (a touchpad's),
    // added up until they do, and what they do.
    double pendingNotches_ = 0;
    WheelMode pendingMode_ = WheelMode::ZoomBoth;
    // A run of wheel turns is one view for Back.
    QElapsedTimer lastWheel_;

    std::optional<PotentialView> potentialView_;
    ViewHistory history_;
    int changingView_ = 0;
    bool viewRedraw_ = false;
    // The vertical limits the operator typed last, of each pair.
    std::pair<QString, QString> typedLimits_;
    std::pair<QString, QString> typedDifferenceLimits_;
    QLabel* viewNote_;

    Drag drag_ = Drag::None;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPoint dragFrom_;
    Span dragPotential_;
    Span dragCapacitance_;
    bool dragRecorded_ = false;
    bool spaceHeld_ = false;

    // The points the cursor walks, and what they were gathered from.
    struct PointsSource {
        int cycleIndex = 0;
        int pointIndex = 0;
        int graphType = 0;
        int selection = 0;
        int selectedCycle = 0;
        int referenceCycle = 0;
        const void* table = nullptr;
        bool operator==(const PointsSource&) const = default;
    };
    PointsSource pointsSource() const;
    CurvePoints points_;
    PointsSource pointsFrom_;
    bool pointsValid_ = false;
    std::optional<std::pair<int, int>> cursor_;
    QString cursorText_;
};
