#include "graph/plot_widgets.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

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
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
};

} // namespace

TEST(PlotWidgets, DrawingOnThePlotRepaintsNothingBeneath) {
    Panel p;
    ASSERT_GT(p.framePaints, 0);
    EXPECT_TRUE(p.area->needsRedraw());
    RasterCanvas& canvas = p.area->beginDrawing();
    EXPECT_EQ(canvas.width(), 502);
    EXPECT_EQ(canvas.height(), 441);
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
    EXPECT_EQ(p.area->grab().toImage().pixel(90, 100), qRgb(0, 0, 255));
}

TEST(PlotWidgets, ResizeAsksForARedraw) {
    Panel p;
    p.area->beginDrawing();
    const int before = p.resizes;
    p.area->resize(600, 400);
    Panel::settle();
    EXPECT_GT(p.resizes, before);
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
    QMouseEvent onFrame(QEvent::MouseButtonRelease, QPointF(3, 470), QPointF(3, 470),
                        Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    QApplication::sendEvent(p.frame, &onFrame);
    EXPECT_EQ(frameAt, QPoint(3, 470));
}
