#include "graph/painter_canvas.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

const QRgb kWhite = qRgb(255, 255, 255);

// Which pixels a painter canvas sets on a white image.
template <class Draw> QImage paint(QSize size, Draw draw) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kWhite);
    QPainter p(&image);
    {
        PainterCanvas canvas(p);
        canvas.setPen(Qt::black, 1, PenStyle::Solid);
        draw(canvas);
    }
    p.end();
    return image;
}

} // namespace

TEST(ColumnPolyline, KeepsTheSpanAndTheLastPointOfEachColumn) {
    ColumnPolyline line;
    line.start(QPoint(0, 5));
    line.add(QPoint(1, 7));
    for (int i = 0; i < 1000; ++i) // in column 1, between 2 and 9, ending at 4
        line.add(QPoint(1, i == 999 ? 4 : 2 + (i * 7919) % 8));
    line.add(QPoint(2, 4));
    EXPECT_EQ(line.points(), QPolygon({QPoint(0, 5), QPoint(1, 7), QPoint(1, 2), QPoint(1, 9),
                                       QPoint(1, 4), QPoint(2, 4)}));
    line.keepLast();
    EXPECT_EQ(line.points(), QPolygon({QPoint(2, 4)}));
    line.add(QPoint(2, 8)); // an open column closes when read
    EXPECT_TRUE(line.columnOpen());
    EXPECT_EQ(line.points(), QPolygon({QPoint(2, 4), QPoint(2, 8)}));
}

TEST(PainterCanvas, LinesKeepOnlyWhatLiesWithinTheClip) {
    const QRect clip(10, 5, 80, 20); // pixel centres 10..89, 5..24
    const QImage image = paint(QSize(100, 30), [&](PainterCanvas& c) {
        c.setLineClip(clip);
        c.moveTo(-50, 10); // across the clip
        c.lineTo(150, 10);
        c.moveTo(0, 0); // wholly outside
        c.lineTo(99, 0);
        c.moveTo(50, -1000); // in through the top, out through the bottom
        c.lineTo(50, 1000);
        c.moveTo(20, 20); // inside, a single point
        c.lineTo(20, 20);
    });
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(image.pixel(x, 10) != kWhite, x >= 10 && x < 90) << x;
    for (int y = 0; y < 30; ++y)
        EXPECT_EQ(image.pixel(50, y) != kWhite, y >= 5 && y < 25) << y;
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(image.pixel(x, 0), kWhite) << x;
    EXPECT_NE(image.pixel(20, 20), kWhite);
}
