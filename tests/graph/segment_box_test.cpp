#include "graph/raster_canvas.h"
#include "graph/segment_box.h"

#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>

// Every pixel a live segment sets lies in the box noted for it, whatever
// its direction and pen width (even at the image's edge), and the box is no
// larger than the segment's ends widened by the pen; a move alone notes none.
TEST(SegmentBox, HoldsEveryPixelTheSegmentSets) {
    struct Case {
        QPoint from;
        QPoint to;
        int penWidth;
    };
    const Case cases[] = {
        {{10, 10}, {30, 14}, 1}, {{30, 14}, {10, 10}, 1}, {{20, 5}, {20, 40}, 1},
        {{20, 40}, {20, 5}, 2},  {{5, 30}, {45, 2}, 3},   {{0, 0}, {3, 49}, 3},
        {{49, 49}, {47, 40}, 4}, {{12, 12}, {12, 12}, 2},
    };
    for (const Case& c : cases) {
        RasterCanvas canvas;
        canvas.resize(50, 50);
        canvas.setPen(Qt::white, 1, PenStyle::Solid);
        canvas.setBrush(Qt::white);
        canvas.rectangle(0, 0, 50, 50);
        canvas.moveTo(c.from.x(), c.from.y());
        const QImage before = canvas.image().copy();

        SegmentBoxCanvas segment(canvas, canvas.position());
        segment.setPen(Qt::blue, c.penWidth, PenStyle::Solid);
        segment.lineTo(c.to.x(), c.to.y());
        const QImage& after = canvas.image();

        const QRect box = segment.box();
        int changed = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
                if (after.pixel(x, y) != before.pixel(x, y)) {
                    ++changed;
                    EXPECT_TRUE(box.contains(x, y))
                        << x << "," << y << " outside " << box.x() << "," << box.y() << " "
                        << box.width() << "x" << box.height();
                }
        EXPECT_GT(changed, 0);
        EXPECT_LE(box.width(), std::abs(c.to.x() - c.from.x()) + c.penWidth);
        EXPECT_LE(box.height(), std::abs(c.to.y() - c.from.y()) + c.penWidth);
    }
    RasterCanvas canvas;
    canvas.resize(10, 10);
    SegmentBoxCanvas moved(canvas, canvas.position());
    moved.moveTo(5, 5);
    EXPECT_TRUE(moved.box().isEmpty());
}
