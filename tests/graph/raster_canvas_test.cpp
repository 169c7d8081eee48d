/*
 * Checks RasterCanvas, which draws lines, rectangles, copied images and text into a QImage, pixel
 * for pixel against plain references. referenceLine states the one-pixel line rule directly, and
 * noisyPolyline feeds it jittery curves with points thrown far outside the image. Wide pens are
 * checked by growing each thin-line pixel into a block. Live plotting, drawPoint after drawGraph,
 * must give exactly the image of one full drawGraph.
 */
#include "graph/curve_plot.h"
#include "graph/raster_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

QImage blank(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kWhite);
    return image;
}

// Fills the whole canvas with a white rectangle, so a canvas starts from the same white as
// blank().
void clearCanvas(RasterCanvas& c) {
    c.setPen(Qt::white, 1, PenStyle::Solid);
    c.setBrush(Qt::white);
    c.rectangle(0, 0, c.width(), c.height());
}

// A line as a plain formula, pixel by pixel: for each step of the longer
// axis the nearest pixel of the other (halves upwards), both ends included.
void referenceLine(QImage& image, int x0, int y0, int x1, int y1, QRgb color) {
    const long long dx = x1 - x0, dy = y1 - y0;
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    for (long long t = 0; t <= n; ++t) {
        long long x, y;
        if (std::llabs(dx) >= std::llabs(dy)) {
            x = x0 + (dx > 0 ? t : -t);
            // floor(v + 0.5) rounds halves upwards: with n = 2 and t = 1, dy = 1 gives y0 + 1 and
            // dy = -1 gives y0 + 0. The n == 0 test covers a one-point segment; the other branch
            // always has n >= 1.
            y = y0 + (n == 0 ? 0 : static_cast<long long>(std::floor(double(dy) * t / n + 0.5)));
        } else {
            y = y0 + (dy > 0 ? t : -t);
            x = x0 + static_cast<long long>(std::floor(double(dx) * t / n + 0.5));
        }
        // Pixels beyond the image are dropped one by one, so a segment from far outside still sets
        // its visible part.
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
            image.setPixel(static_cast<int>(x), static_cast<int>(y), color);
    }
}

// For 3000 points x runs from -5 to 54, so the curve enters and leaves a 50-wide image; y sways
// about row 20 by a sine of 10 plus noise of spread 3, the same on each run for a seed.
std::vector<QPoint> noisyPolyline(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0, 3);
    std::uniform_int_distribution<int> far(0, 40);
    std::vector<QPoint> points;
    for (int i = 0; i < count; ++i) {
        int x = i * 60 / count - 5;
        int y = 20 + static_cast<int>(std::lround(10 * std::sin(i * 0.05) + noise(rng)));
        // Each of the two draws hits 1 value in 41, so about one point in 41 jumps far in y and,
        // independently, one in 41 jumps far in x.
        if (far(rng) == 0) // now and then a point far outside
            y = (i % 2) ? 100000 : -100000;
        if (far(rng) == 1)
            x = (i % 2) ? -100000 : 100000;
        points.emplace_back(x, y);
    }
    return points;
}

} // namespace

TEST(RasterCanvas, PolylineMatchesPlainLinesAndBatching) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const auto points = noisyPolyline(3000, seed);
        RasterCanvas chained;
        chained.resize(50, 40);
        clearCanvas(chained);
        chained.setPen(Qt::black, 1, PenStyle::Solid);
        // A chained polyline must set the same pixels as separate segments, though each shared end
        // is reached from both sides.
        chained.moveTo(points[0].x(), points[0].y());
        for (size_t i = 1; i < points.size(); ++i)
            chained.lineTo(points[i].x(), points[i].y());

        RasterCanvas oneByOne;
        oneByOne.resize(50, 40);
        clearCanvas(oneByOne);
        oneByOne.setPen(Qt::black, 1, PenStyle::Solid);
        QImage reference = blank(50, 40);
        for (size_t i = 1; i < points.size(); ++i) {
            oneByOne.moveTo(points[i - 1].x(), points[i - 1].y());
            oneByOne.lineTo(points[i].x(), points[i].y());
            referenceLine(reference, points[i - 1].x(), points[i - 1].y(), points[i].x(),
                          points[i].y(), kBlack);
        }
        EXPECT_EQ(chained.image(), reference) << "seed " << seed;
        EXPECT_EQ(oneByOne.image(), reference) << "seed " << seed;
    }
}

TEST(RasterCanvas, LinesIncludeBothEndsAndDotsAlternate) {
    RasterCanvas c;
    c.resize(12, 8);
    clearCanvas(c);
    c.setPen(Qt::black, 1, PenStyle::Solid);
    c.moveTo(2, 3);
    c.lineTo(7, 5);
    const QImage& solid = c.image();
    EXPECT_EQ(solid.pixel(2, 3), kBlack);
    EXPECT_EQ(solid.pixel(7, 5), kBlack);
    EXPECT_EQ(solid.pixel(8, 5), kWhite);

    clearCanvas(c);
    c.setPen(Qt::black, 1, PenStyle::Dot);
    c.moveTo(0, 1);
    c.lineTo(11, 1);
    QString seen;
    for (int x = 0; x < 12; ++x)
        seen += c.image().pixel(x, 1) == kBlack ? '#' : '.';
    // A one-pixel dotted pen sets every other pixel, starting with the first.
    EXPECT_EQ(seen, "#.#.#.#.#.#.");
}

TEST(RasterCanvas, RectangleFillsAndOutlinesInside) {
    RasterCanvas c;
    c.resize(6, 5);
    c.setPen(Qt::black, 1, PenStyle::Solid);
    c.setBrush(Qt::red);
    // Width and height count pixels: the outline runs along columns 0 and 5 and rows 0 and 4,
    // inside the box, and the brush fills what lies within.
    c.rectangle(0, 0, 6, 5);
    const QImage& image = c.image();
    EXPECT_EQ(image.pixel(0, 0), kBlack);
    EXPECT_EQ(image.pixel(5, 4), kBlack);
    EXPECT_EQ(image.pixel(5, 2), kBlack);
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 0, 0));
}

TEST(RasterCanvas, ColourChangeInsideAColumnKeepsDrawingOrder) {
    RasterCanvas c;
    c.resize(5, 10);
    clearCanvas(c);
    c.setPen(Qt::red, 1, PenStyle::Solid);
    c.moveTo(2, 0);
    c.lineTo(2, 9);
    c.setPen(Qt::blue, 1, PenStyle::Solid);
    c.lineTo(2, 5);
    const QImage& image = c.image();
    EXPECT_EQ(image.pixel(2, 0), qRgb(255, 0, 0));
    // Rows 5 to 9 were drawn red, then blue; the later colour must win even though both runs lie
    // in one column.
    EXPECT_EQ(image.pixel(2, 5), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(2, 9), qRgb(0, 0, 255));
}

// Points drawn one by one as a run finishes them give exactly the picture a
// full redraw of the same data gives.
TEST(RasterCanvas, LiveCurveEqualsFullRedraw) {
    MeasurementState m;
    m.pointsPerCycle = 400;
    m.sweepPotentials.resize(401);
    // A triangle sweep: indexes k and 400 - k share -0.1 + 0.0055 k, which goes from -0.1 V at
    // both ends to 1.0 V at k = 200.
    for (int k = 0; k <= 200; ++k)
        m.sweepPotentials[size_t(k)] = m.sweepPotentials[size_t(400 - k)] = -0.1 + k * 0.0055;
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0, 0.1e-9);
    // Four cycles of 401 values: cycles 1 to 3 hold about 50 nF with a 20 nF sine and 0.1 nF
    // noise, and cycle 0 stays zero.
    m.capacitanceTable.assign(4, std::vector<double>(401));
    for (int c = 1; c <= 3; ++c)
        for (int k = 0; k <= 400; ++k)
            m.capacitanceTable[size_t(c)][size_t(k)] =
                50e-9 + 20e-9 * std::sin(k * 0.02) + noise(rng);
    m.cycleIndex = 3;
    m.pointIndex = 250;
    m.pointPeriod = 0.01;

    GraphScale scale;
    scale.potAxisMin = -0.1;
    scale.potAxisMax = 1.0;
    // 502 / 1.1 pixels per volt spreads -0.1 to 1.0 V over the 502 columns, and 441 / 100 nF
    // spreads 0 to 100 nF over the 441 rows.
    scale.potScale = 502 / 1.1;
    scale.capAxisMin = 0;
    scale.capAxisMax = 100e-9;
    scale.capScale = 441 / 100e-9;
    PlotOptions options;
    options.dampingText = "0";

    RasterCanvas full;
    full.resize(502, 441);
    GraphScale s1 = scale;
    drawGraph(full, s1, m, options, 502, 441);

    RasterCanvas live;
    live.resize(502, 441);
    GraphScale s2 = scale;
    MeasurementState fresh = m;
    fresh.pointIndex = 0; // the redraw at the start of the run
    drawGraph(live, s2, fresh, options, 502, 441);
    forEachRecordedPoint(m, [&](int, int k, double value) {
        drawPoint(live, s2, m.sweepPotentials[size_t(k)], value, options.curve, 441);
        // Reading the image in between must leave the final picture unchanged.
        if (k % 37 == 0)
            live.image(); // a repaint now and then
    });
    EXPECT_EQ(live.image(), full.image());
}

TEST(RasterCanvas, WidePensSetABlockForEveryPixelOfTheLine) {
    // The one-pixel line's pixels, each grown to a w x w block whose
    // top-left corner lies (w - 1) / 2 above and left of it; blocks of
    // pixels outside the image still reach into it.
    for (const int w : {2, 3}) {
        const auto points = noisyPolyline(400, 5);
        RasterCanvas c;
        c.resize(50, 40);
        clearCanvas(c);
        c.setPen(Qt::black, w, PenStyle::Solid);
        c.moveTo(points[0].x(), points[0].y());
        for (size_t i = 1; i < points.size(); ++i)
            c.lineTo(points[i].x(), points[i].y());
        // The thin line on a larger image, so that pixels just outside count.
        QImage thin = blank(60, 50);
        // The shift by 5 keeps thin-line pixels up to 5 outside the 50 x 40 image within the 60 x
        // 50 one.
        for (size_t i = 1; i < points.size(); ++i)
            referenceLine(thin, points[i - 1].x() + 5, points[i - 1].y() + 5, points[i].x() + 5,
                          points[i].y() + 5, kBlack);
        QImage reference = blank(50, 40);
        // a is 0 for w = 2, so the block reaches right and down, and 1 for w = 3, which centres
        // it.
        const int a = (w - 1) / 2;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 60; ++x)
                if (thin.pixel(x, y) == kBlack)
                    for (int by = 0; by < w; ++by)
                        for (int bx = 0; bx < w; ++bx) {
                            // Thin pixel (x, y) stands for image pixel (x - 5, y - 5); for w = 3,
                            // thin pixel (5, 5) gives a block over -1 to 1, of which only 0 to 1
                            // lands in the image.
                            const int px = x - 5 - a + bx, py = y - 5 - a + by;
                            if (px >= 0 && py >= 0 && px < 50 && py < 40)
                                reference.setPixel(px, py, kBlack);
                        }
        EXPECT_EQ(c.image(), reference) << "width " << w;
    }

    // Dots as long as the pen is wide; outlines as wide as the pen, inside.
    RasterCanvas c;
    c.resize(12, 8);
    clearCanvas(c);
    c.setPen(Qt::black, 2, PenStyle::Dot);
    c.moveTo(0, 1);
    c.lineTo(11, 1);
    QString seen;
    // Row 2 is read because a width-2 block with a = 0 covers rows 1 and 2.
    for (int x = 0; x < 12; ++x)
        seen += c.image().pixel(x, 2) == kBlack ? '#' : '.';
    EXPECT_EQ(seen, "##..##..##..");
    c.setPen(Qt::black, 2, PenStyle::Solid);
    c.setBrush(Qt::red);
    c.rectangle(0, 0, 12, 8);
    // A width-2 outline covers the two outer rings, so (1, 1) and (10, 6) take the pen colour and
    // (2, 2) is the first brush pixel.
    EXPECT_EQ(c.image().pixel(1, 1), kBlack);
    EXPECT_EQ(c.image().pixel(10, 6), kBlack);
    EXPECT_EQ(c.image().pixel(2, 2), qRgb(255, 0, 0));
}

TEST(RasterCanvas, CopiesImagesClippedAndMeasuresItsFont) {
    RasterCanvas c;
    c.resize(10, 10);
    clearCanvas(c);
    QImage red(6, 6, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    // The 6 x 6 image at (7, -2) covers x 7 to 12 and y -2 to 3; only x 7 to 9 and y 0 to 3 fall
    // within the canvas.
    c.copyImage(7, -2, red);
    EXPECT_EQ(c.image().pixel(7, 0), qRgb(255, 0, 0));
    EXPECT_EQ(c.image().pixel(9, 3), qRgb(255, 0, 0));
    EXPECT_EQ(c.image().pixel(9, 4), kWhite);
    EXPECT_EQ(c.image().pixel(6, 0), kWhite);

    QFont font;
    font.setPixelSize(10);
    c.setFont(font);
    const QSize small = c.textSize("123");
    font.setPixelSize(20);
    c.setFont(font);
    const QSize large = c.textSize("123");
    EXPECT_GT(small.width(), 0);
    EXPECT_GT(large.width(), small.width());
    EXPECT_GT(large.height(), small.height());
    EXPECT_GT(c.textSize("12345").width(), large.width());
}
