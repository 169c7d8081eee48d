/*
 * Checks the plot panel's widgets as a user meets them: a PlotFrame and a PlotArea side by side in
 * one parent. Panel places both at fixed geometry, counts frame paints and area resizes through
 * their signals, shows the panel and drains events. The tests draw through the RasterCanvas that
 * beginDrawing returns and publish it with showDrawing. They also send synthetic mouse, wheel and
 * leave events and read the signals that come out, and give the frame an AxisDecoration to see its
 * texts placed, painted and dropped.
 */
#include "graph/plot_widgets.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// The frame and area are children of panel, which deletes them; the area's 502 x 441 is the plot
// size the other graph tests assume.
struct Panel {
    QWidget panel;
    PlotFrame* frame = new PlotFrame(&panel);
    PlotArea* area = new PlotArea(&panel);
    int framePaints = 0;
    int resizes = 0;
    Panel() {
        panel.resize(600, 520);
        frame->setGeometry(8, 40, 569, 479);
        area->setGeometry(56, 54, 502, 441);
        QObject::connect(frame, &PlotFrame::painted, [this] { ++framePaints; });
        QObject::connect(area, &PlotArea::resized, [this] { ++resizes; });
        panel.show();
        settle();
    }
    // Several rounds of event processing let posted show, resize and paint events arrive before
    // the counters are read.
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
};

} // namespace

TEST(PlotWidgets, DrawingOnThePlotRepaintsNothingBeneath) {
    Panel p;
    // The frame must already have painted once, or the unchanged count below would prove nothing.
    ASSERT_GT(p.framePaints, 0);
    EXPECT_TRUE(p.area->needsRedraw());
    RasterCanvas& canvas = p.area->beginDrawing();
    EXPECT_EQ(canvas.width(), 502);
    EXPECT_EQ(canvas.height(), 441);
    // beginDrawing clears the redraw request that a new area starts with.
    EXPECT_FALSE(p.area->needsRedraw());
    const int before = p.framePaints;
    for (int i = 0; i < 10; ++i) {
        canvas.setPen(Qt::blue, 1, PenStyle::Solid);
        canvas.moveTo(i, 0);
        canvas.lineTo(i * 10, 100);
        p.area->showDrawing();
        Panel::settle();
    }
    EXPECT_EQ(p.framePaints, before);
    // The last line, i = 9, runs from (9, 0) to (90, 100), so its end pixel shows the pen colour.
    EXPECT_EQ(p.area->grab().toImage().pixel(90, 100), qRgb(0, 0, 255));
}

TEST(PlotWidgets, ResizeAsksForARedraw) {
    Panel p;
    p.area->beginDrawing();
    const int before = p.resizes;
    p.area->resize(600, 400);
    Panel::settle();
    EXPECT_GT(p.resizes, before);
    // A resize after drawing began asks for a redraw again, and the next canvas takes the new
    // width.
    EXPECT_TRUE(p.area->needsRedraw());
    EXPECT_EQ(p.area->beginDrawing().width(), 600);
}

TEST(PlotWidgets, ReleasesReportModifiersAndHeldButtons) {
    Panel p;
    Qt::KeyboardModifiers mods;
    Qt::MouseButtons held;
    QPoint at;
    int doubles = 0;
    QObject::connect(p.area, &PlotArea::mouseReleased,
                     [&](Qt::MouseButton, Qt::KeyboardModifiers m, Qt::MouseButtons h, QPoint pos) {
                         mods = m;
                         held = h;
                         at = pos;
                     });
    QObject::connect(p.area, &PlotArea::doubleClicked, [&] { ++doubles; });
    // A right-button release while the left button is still down, with Shift: the signal must pass
    // on the held left button, not only the released one.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 220), QPointF(10, 220),
                        Qt::RightButton, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(p.area, &release);
    EXPECT_EQ(mods, Qt::ShiftModifier);
    EXPECT_EQ(held, Qt::LeftButton);
    EXPECT_EQ(at, QPoint(10, 220));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(p.area, &dbl);
    EXPECT_EQ(doubles, 1);

    QPoint frameAt;
    QObject::connect(p.frame, &PlotFrame::mouseReleased,
                     [&](Qt::MouseButton, Qt::KeyboardModifiers, Qt::MouseButtons, QPoint pos) {
                         frameAt = pos;
                     });
    // The frame reports releases in its own coordinates, here below the rows 14 to 455 where the
    // plot area lies.
    QMouseEvent onFrame(QEvent::MouseButtonRelease, QPointF(3, 470), QPointF(3, 470),
                        Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    QApplication::sendEvent(p.frame, &onFrame);
    EXPECT_EQ(frameAt, QPoint(3, 470));
}

TEST(PlotWidgets, FrameShowsTheAxisTextsUntilItsSizeChanges) {
    Panel p;
    AxisDecoration d;
    // The area sits at (56, 54) in the panel and the frame at (8, 40), so in frame coordinates the
    // plot starts at (48, 14).
    d.plot = QRect(48, 14, 502, 441);
    d.potentialTitle = "E / mV";
    d.capacitanceTitle = "C / nF";
    d.potentialTicks = {AxisTick{46, 0, "0.0"}, AxisTick{251, 5, "500.0"}};
    d.capacitanceTicks = {AxisTick{220, 5, "50.00"}};
    d.keepClear = {QRect(2, 448, 44, 14)};
    p.frame->setAxisDecoration(d);
    Panel::settle();
    std::vector<QString> texts;
    for (const PlacedText& t : p.frame->axisTexts())
        texts.push_back(t.text);
    // "500.0" gives way to the title centred in its row.
    EXPECT_EQ(texts, (std::vector<QString>{"C / nF", "E / mV", "0.0", "50.00"}));
    // Each is painted where it was placed, in the window's text colour.
    const QImage shown = p.frame->grab().toImage();
    // Each text box must hold at least one pixel of exactly the palette's text colour.
    const QRgb ink = p.frame->palette().color(QPalette::WindowText).rgb();
    for (const PlacedText& t : p.frame->axisTexts()) {
        int inked = 0;
        for (int y = t.box.top(); y <= t.box.bottom(); ++y)
            for (int x = t.box.left(); x <= t.box.right(); ++x)
                inked += shown.pixel(x, y) == ink;
        EXPECT_GT(inked, 0) << t.text.toStdString();
    }
    // Any size change empties the placed texts.
    p.frame->resize(400, 300);
    Panel::settle();
    EXPECT_TRUE(p.frame->axisTexts().empty());
}

TEST(PlotWidgets, PointerMovesLeavingAndTheWheelAreReported) {
    Panel p;
    std::vector<QPoint> moves;
    int left = 0;
    QPoint wheelAt, delta;
    Qt::KeyboardModifiers wheelMods;
    QObject::connect(p.area, &PlotArea::pointerMoved, [&](QPoint pos) { moves.push_back(pos); });
    QObject::connect(p.area, &PlotArea::pointerLeft, [&] { ++left; });
    QObject::connect(p.area, &PlotArea::wheelTurned,
                     [&](QPoint pos, QPoint angle, Qt::KeyboardModifiers m) {
                         wheelAt = pos;
                         delta = angle;
                         wheelMods = m;
                     });
    EXPECT_TRUE(p.area->hasMouseTracking()); // moves without a button count
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 40), QPointF(30, 40), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(p.area, &move);
    EXPECT_EQ(moves, (std::vector<QPoint>{QPoint(30, 40)}));
    // An angle delta of 240 is two wheel notches of 120 each; the pixel delta is left empty.
    QWheelEvent wheel(QPointF(12, 220), QPointF(12, 220), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(p.area, &wheel);
    // The area accepts the wheel event, so it is not passed on to the panel.
    EXPECT_TRUE(wheel.isAccepted());
    EXPECT_EQ(wheelAt, QPoint(12, 220));
    EXPECT_EQ(delta, QPoint(0, 240));
    EXPECT_EQ(wheelMods, Qt::ControlModifier);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(p.area, &leave);
    EXPECT_EQ(left, 1);
}
