/*
 * Tests exploring the main window's graph: box zoom, middle-button pan, keyboard zoom, the Back,
 * Forward and Home view history, touchpad pinch, a cursor stepped by keys, and copying the graph
 * to the clipboard. The fixture opens the windows over a temporary program directory, loads a
 * saved two-cycle measurement and draws it once in SetUp. Its helpers send synthesized mouse and
 * key events straight to the plot area. The tests check that view changes move the axis limits and
 * the status-bar note, while the sweep edits, the scale's sweep limits and the saved flag stay as
 * they were.
 */
#include "app/app_windows.h"
#include "app/graph_commands.h"
#include "app/graph_panel.h"
#include "app/main_window.h"
#include "app/main_window_actions.h"
#include "app/parameter_panel.h"
#include "graph/plot_widgets.h"
#include "measurement/measurement.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QStatusBar>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace {

// Members are initialized in declaration order, so each reference below is bound only after the
// object it points into exists; moving dir or windows further down would bind these references to
// objects not yet built.
struct ExploreWindow : ::testing::Test {
    TempProgramDir dir;
    AppWindows windows{dir.path()};
    MainWindow& w = *windows.mainWindow;
    ParameterPanel& p = *w.parameterPanel();
    GraphPanel& g = *w.graphPanel();
    GraphCommands& commands = *w.graphCommands();
    // Looked up by object name, so findChild returns null if no such label exists, and the tests
    // dereference it without a check.
    QLabel* note = w.statusBar()->findChild<QLabel*>("ViewNote");

    void SetUp() override {
        w.setPrompts(std::make_unique<RecordingPrompts>());
        // Two cycles at -100, 450, 1000, 450, -100 mV, saved.
        MeasurementState m = w.measurement();
        m.pointsPerCycle = 4;
        m.sweepPotentials = {-0.1, 0.45, 1.0, 0.45, -0.1};
        // Row 0 is zeros; rows 1 and 2 hold cycles 1 and 2, one value per sweep potential, so the
        // 1000 mV peak is 60 nF in cycle 1 and 30 nF in cycle 2.
        m.capacitanceTable = {std::vector<double>(5, 0),
                              {10e-9, 20e-9, 60e-9, 20e-9, 10e-9},
                              {12e-9, 22e-9, 30e-9, 22e-9, 12e-9}};
        m.cycleIndex = 2;
        // One past the last of the five points of cycle 2.
        m.pointIndex = 5;
        Measurement& held = *w.findChild<Measurement*>();
        held.load(std::move(m), {});
        // Marked saved so the tests can show that view changes leave dataSaved true.
        held.markSaved(true);
        // Drawn at once rather than by the redraw timer, so the scale, limits and labels exist
        // before the first assertion.
        w.drawScheduledGraph();
    }

    void mouse(QEvent::Type type, Qt::MouseButton button, QPoint at) {
        // A release reports no buttons still held, and a move reports NoButton as its own button
        // while the pressed one stays in the held set.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent e(type, QPointF(at), g.plotArea->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QApplication::sendEvent(g.plotArea, &e);
    }
    // The halfway move gives the handler an intermediate move, as a real drag would, before the
    // move to the end point.
    void drag(Qt::MouseButton button, QPoint from, QPoint to) {
        mouse(QEvent::MouseButtonPress, button, from);
        mouse(QEvent::MouseMove, button, (from + to) / 2);
        mouse(QEvent::MouseMove, button, to);
        mouse(QEvent::MouseButtonRelease, button, to);
    }
    void click(QPoint at) {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, at);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, at);
    }
    void key(int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(g.plotArea, &e);
    }
    // The capacitance limits as text, which every view change rewrites (e.g. "32" and "77" after
    // the box below).
    std::pair<QString, QString> capLimits() const {
        return {p.capMinEdit->text(), p.capMaxEdit->text()};
    }
    QString status() const { return w.statusBar()->currentMessage(); }
};

using Limits = std::pair<QString, QString>;

} // namespace

TEST_F(ExploreWindow, BoxAndDragChangeTheViewButNeitherTheSweepNorTheData) {
    const QString potMin = p.potMinEdit->text(), potMax = p.potMaxEdit->text();
    ASSERT_EQ(capLimits(), Limits("0", "100"));
    // -100 .. 1000 mV over 502 pixels and 0 .. 100 nF over 441: the box from
    // (100, 100) to (300, 300) covers 119.1 .. 557.4 mV and 32.0 .. 77.3 nF.
    drag(Qt::LeftButton, {100, 100}, {300, 300});
    // The box's 32.0 .. 77.3 nF are rounded to whole nF, and those rounded values become the
    // scale, as capAxisMin shows.
    EXPECT_EQ(capLimits(), Limits("32", "77"));
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->text(), "View: 119 .. 557 mV");
    EXPECT_DOUBLE_EQ(w.scale().potAxisMin, 0.119);
    EXPECT_DOUBLE_EQ(w.scale().potAxisMax, 0.557);
    EXPECT_DOUBLE_EQ(w.scale().capAxisMin, 32e-9);
    // A middle drag 50 pixels right shows 43.6 mV lower.
    drag(Qt::MiddleButton, {200, 200}, {250, 200});
    // The box leaves 438 mV across 502 pixels, so 50 pixels are 50 × 438 / 502 = 43.6 mV: 119 −
    // 43.6 and 557 − 43.6 give 75 and 513.
    EXPECT_EQ(note->text(), "View: 75 .. 513 mV");
    EXPECT_EQ(capLimits(), Limits("32", "77"));
    // + zooms both axes around the centre.
    key(Qt::Key_Plus);
    EXPECT_NE(note->text(), "View: 75 .. 513 mV");
    EXPECT_NE(capLimits(), Limits("32", "77"));
    // The sweep never moved, and no view change is a change of the data.
    EXPECT_EQ(p.potMinEdit->text(), potMin);
    EXPECT_EQ(p.potMaxEdit->text(), potMax);
    // potMin and potMax keep the sweep in volts, while potAxisMin and potAxisMax carry the view.
    EXPECT_DOUBLE_EQ(w.scale().potMin, -0.1);
    EXPECT_DOUBLE_EQ(w.scale().potMax, 1.0);
    EXPECT_TRUE(w.measurement().dataSaved);

    // Back walks the views left, Forward returns; Home resets.
    w.windowActions()->backViewAction->trigger();
    EXPECT_EQ(note->text(), "View: 75 .. 513 mV");
    w.windowActions()->backViewAction->trigger();
    EXPECT_EQ(note->text(), "View: 119 .. 557 mV");
    w.windowActions()->backViewAction->trigger();
    EXPECT_TRUE(note->isHidden());
    EXPECT_EQ(capLimits(), Limits("0", "100"));
    EXPECT_FALSE(w.windowActions()->backViewAction->isEnabled());
    w.windowActions()->forwardViewAction->trigger();
    EXPECT_EQ(note->text(), "View: 119 .. 557 mV");
    EXPECT_EQ(capLimits(), Limits("32", "77"));
    EXPECT_EQ(w.windowActions()->resetViewAction->shortcut(), QKeySequence(Qt::Key_Home));
    w.windowActions()->resetViewAction->trigger();
    EXPECT_TRUE(note->isHidden());
    EXPECT_EQ(capLimits(), Limits("0", "100"));
    EXPECT_DOUBLE_EQ(w.scale().potAxisMin, -0.1);
    EXPECT_TRUE(w.measurement().dataSaved);

    // A touchpad's pinch, fingers twice as far apart: half the span on
    // both axes around the fingers.
    const QPointF centre(251, 220);
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
                              centre, centre, g.plotArea->mapToGlobal(centre), 1.0, QPointF());
    QApplication::sendEvent(g.plotArea, &pinch);
    // The centre (251, 220) lies at 450 mV (−100 + 251 × 1100 / 502) and 50.1 nF (100 − 220 × 100
    // / 441), so halving the spans gives 175 .. 725 mV and, rounded, 25 .. 75 nF.
    EXPECT_EQ(capLimits(), Limits("25", "75"));
    EXPECT_EQ(note->text(), "View: 175 .. 725 mV");
    w.windowActions()->resetViewAction->trigger();

    // Typing a sweep limit ends the potential view; the axis shows the sweep.
    drag(Qt::LeftButton, {100, 100}, {300, 300});
    ASSERT_FALSE(note->isHidden());
    p.potMinEdit->setText("-200");
    // The limit edit only schedules a redraw, so the graph is drawn here before the view is
    // checked.
    w.drawScheduledGraph();
    EXPECT_TRUE(note->isHidden());
    EXPECT_DOUBLE_EQ(w.scale().potAxisMin, -0.2);
}

TEST_F(ExploreWindow, CursorOnTheNearestPointStepsByKeys) {
    // Near the top of cycle 2 (1000 mV, 30 nF: pixel 502, 308.7), not
    // cycle 1's (60 nF).
    click({495, 305});
    const QString top = QString::fromUtf8("Cycle 2, point 2, E = 1000.0 mV, C = 30.00 nF");
    EXPECT_EQ(commands.cursorText(), top);
    EXPECT_EQ(status(), top);
    EXPECT_EQ(g.plotArea->accessibleDescription(), top);
    ASSERT_TRUE(g.plotArea->marker());
    // 308.7 rounds to pixel row 309.
    EXPECT_EQ(*g.plotArea->marker(), QPoint(502, 309));
    key(Qt::Key_Right);
    // Right moves to the next point of the same cycle: point 3 of cycle 2 is 450 mV and 22 nF.
    EXPECT_EQ(commands.cursorText(), "Cycle 2, point 3, E = 450.0 mV, C = 22.00 nF");
    // Back across the cycle boundary to the last point of cycle 1.
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Left);
    // Points are numbered 0 to 4: from point 3 of cycle 2, three Left steps reach point 0, and the
    // fourth reaches cycle 1's point 4.
    EXPECT_EQ(commands.cursorText(),
              QString::fromUtf8("Cycle 1, point 4, E = \u2212100.0 mV, C = 10.00 nF"));
    // PageDown keeps the point number and moves to the next cycle, so point 4 now reads cycle 2's
    // 12 nF.
    key(Qt::Key_PageDown);
    EXPECT_EQ(commands.cursorText(),
              QString::fromUtf8("Cycle 2, point 4, E = \u2212100.0 mV, C = 12.00 nF"));
    // A zoom keeps the cursor on its point, the marker moved with it.
    const QPoint before = *g.plotArea->marker();
    key(Qt::Key_Plus);
    ASSERT_TRUE(commands.cursor());
    // The cursor is held as the pair (cycle, point).
    EXPECT_EQ(*commands.cursor(), std::make_pair(2, 4));
    EXPECT_NE(*g.plotArea->marker(), before);
    // Esc takes it away while no run goes on.
    key(Qt::Key_Escape);
    EXPECT_FALSE(commands.cursor());
    EXPECT_FALSE(g.plotArea->marker());
    EXPECT_TRUE(g.plotArea->accessibleDescription().isEmpty());
    // Without a cursor the arrows pan.
    const QString view = note->text();
    key(Qt::Key_Right);
    EXPECT_NE(note->text(), view);
}

// Copy Graph puts a PNG at twice the plot frame's size on the clipboard, and beside it an SVG that
// renders and holds the potential axis title.
TEST_F(ExploreWindow, CopyGraphPutsPngAndSvgOnTheClipboard) {
    EXPECT_EQ(w.windowActions()->copyGraphAction->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    w.windowActions()->copyGraphAction->trigger();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QImage png = QImage::fromData(data->data("image/png"), "PNG");
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), g.plotFrame->size() * 2);
    const QByteArray svg = data->data("image/svg+xml");
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());
    EXPECT_TRUE(svg.contains("E / mV"));
}
