/*
 * Tests writing the graph as a picture file: the default picture size, the layout of axis texts
 * and caption, PNG and SVG output, refused sizes and paths, and a measurement without data.
 * curve() builds a synthetic measurement whose first cycle has one value far above the axis, so
 * clipping can be tested. The Export fixture points a GraphPicture at that measurement, and its
 * helpers collect the curve-coloured pixels inside and outside the plot rectangle, rasterize an
 * SVG file and join the placed texts. The PNG's plot area is compared pixel for pixel with
 * drawGraph on a RasterCanvas, and each SVG with renderGraphImage.
 */
#include "graph/axis_scale.h"
#include "graph/graph_export.h"
#include "graph/raster_canvas.h"
#include "scaled_axes.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// The curve's colour; only pixels of exactly this value are counted as curve.
const QRgb kCurve = qRgb(255, 0, 0);
// The on-screen graph size; the default picture is twice it, 1138 × 958.
const QSize kScreen(569, 479);

// `cycles` cycles of `steps` + 1 points on the default axes (-100 .. 1000
// mV, 0 .. 100 nF): a curve from 20 to 80 nF and back, one point of the
// first cycle far above the axis.
MeasurementState curve(int cycles, int steps) {
    MeasurementState m;
    m.pointsPerCycle = steps;
    for (int k = 0; k <= steps; ++k) {
        const double half = 2.0 * std::min(k, steps - k) / steps; // 0 .. 1 .. 0
        // half runs 0 → 1 → 0 over the cycle, so the potential goes from −0.1 V to 1.0 V and back;
        // e.g. k = 100 of 400 gives half 0.5 and 0.45 V.
        m.sweepPotentials.push_back(-0.1 + 1.1 * half);
    }
    // cycles + 1 rows: row 0 stays zero and rows 1 .. cycles are filled below.
    m.capacitanceTable.assign(static_cast<size_t>(cycles) + 1,
                              std::vector<double>(static_cast<size_t>(steps) + 1, 0));
    for (int c = 1; c <= cycles; ++c)
        for (int k = 0; k <= steps; ++k)
            m.capacitanceTable[size_t(c)][size_t(k)] = 50e-9 + 30e-9 * std::sin(6.283 * k / steps) +
                                                       0.05e-9 * c + 0.2e-9 * std::sin(k * 1.7);
    // 500 nF lies far above the 100 nF axis top; with 400 steps this is point 50 of cycle 1.
    m.capacitanceTable[1][size_t(steps) / 8] = 500e-9;
    m.cycleIndex = cycles;
    m.pointIndex = steps + 1;
    m.pointPeriod = 0.01;
    return m;
}

struct Export : ::testing::Test {
    QTemporaryDir dir;
    // picture.measurement points at this member, so assigning a new curve to m in a test changes
    // what is drawn without touching the picture.
    MeasurementState m = curve(2, 400);
    GraphPicture picture;

    void SetUp() override {
        picture.scale = scaledAxes("-100", "1000", "0", "100", 1);
        picture.measurement = &m;
        picture.options.dampingText = "0";
        picture.options.curve = QColor(kCurve);
        picture.options.background = Qt::white;
        picture.unitName = "nF";
        picture.caption = QStringLiteral("Platinum disc, 0.5 M H2SO4");
        picture.font = QApplication::font();
        // The layout scales from this screen size to the picture size; the first test below shows
        // 1138 × 958 giving magnification 2.
        picture.screenSize = kScreen;
    }

    // The pixels of the curve's colour: inside the plot area, and outside.
    static std::pair<std::set<std::pair<int, int>>, int> curvePixels(const QImage& image,
                                                                     const QRect& plot) {
        // Inside pixels are kept as coordinates so two pictures can be compared; outside ones are
        // only counted, since any one of them fails.
        std::set<std::pair<int, int>> inside;
        int outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == kCurve) {
                    if (plot.contains(x, y))
                        inside.emplace(x, y);
                    else
                        ++outside;
                }
        return {inside, outside};
    }

    static QImage render(const QString& svgFile, const QSize& size) {
        QSvgRenderer renderer(svgFile);
        EXPECT_TRUE(renderer.isValid());
        // Filled white first, so the background the SVG leaves undrawn is white, and curve pixels
        // are found as in the raster picture.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
        p.end();
        return image;
    }

    static QString texts(const std::vector<PlacedText>& placed) {
        QStringList out;
        for (const PlacedText& t : placed)
            out << t.text;
        // Joined with '|' so the caller can split the result and look for whole labels such as "0"
        // rather than substrings.
        return out.join('|');
    }
};

} // namespace

TEST_F(Export, DefaultSizeIsTwiceTheScreen) {
    EXPECT_EQ(defaultPictureSize(kScreen), QSize(1138, 958));
    // The size is clamped to 100 .. 8000 per side: 30 × 2 = 60 becomes 100 and 5000 × 2 = 10000
    // becomes 8000.
    EXPECT_EQ(defaultPictureSize(QSize(30, 5000)), QSize(100, 8000));
    const PictureLayout l = layoutPicture(picture, QSize(1138, 958));
    EXPECT_DOUBLE_EQ(l.magnification, 2);
    EXPECT_EQ(l.lineWidth, 2);
    EXPECT_EQ(QFontInfo(l.font).pixelSize(), 2 * QFontInfo(picture.font).pixelSize());
}

TEST_F(Export, PngOpensWithNumbersTitlesCaptionAndTheCurveInsideThePlot) {
    const QSize size = defaultPictureSize(kScreen);
    const QString file = dir.filePath("graph.png");
    const ExportResult r = exportGraphPng(file, picture, size);
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    QImageReader reader(file);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), size);

    const PictureLayout l = layoutPicture(picture, size);
    ASSERT_TRUE(l.caption.has_value());
    EXPECT_EQ(l.caption->text, picture.caption);
    const QString shown = texts(l.axisTexts);
    for (const char* expected : {"C / nF", "E / mV", "0", "50", "100", "1000"})
        EXPECT_TRUE(shown.split('|').contains(expected))
            << expected << " in " << shown.toStdString();
    // Every text is written where it was placed: dark pixels in its box.
    std::vector<PlacedText> all = l.axisTexts;
    all.push_back(*l.caption);
    // Every axis text and the caption must have at least one pixel with grey value below 100
    // inside its box.
    for (const PlacedText& t : all) {
        int dark = 0;
        for (int y = t.box.top(); y <= t.box.bottom(); ++y)
            for (int x = t.box.left(); x <= t.box.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        EXPECT_GT(dark, 0) << t.text.toStdString();
    }
    // The curve (two pixels wide at twice the size) stays inside the plot,
    // also where a value lies far above the axis.
    const auto [inside, outside] = curvePixels(image, l.plot);
    EXPECT_GT(inside.size(), 1000u);
    // Nothing is drawn outside, so the 500 nF point must be clipped at the plot's edge.
    EXPECT_EQ(outside, 0);
    // The image is the screen's rasterizer at that size.
    GraphScale s = l.scale;
    RasterCanvas plot;
    plot.resize(l.plot.width(), l.plot.height());
    PlotOptions o = picture.options;
    o.lineWidth = 2;
    // The same scale and options, with the line width the layout chose at magnification 2, drawn
    // on a canvas the plot's size, must match the PNG's plot region exactly.
    drawGraph(plot, s, m, o, l.plot.width(), l.plot.height());
    EXPECT_EQ(image.copy(l.plot), plot.image());
}

TEST_F(Export, SvgOpensWithItsTextsAndAClippedPolyline) {
    const QSize size = defaultPictureSize(kScreen);
    const QString file = dir.filePath("graph.svg");
    const ExportResult r = exportGraphSvg(file, picture, size);
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    QSvgRenderer renderer(file);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(QPoint(0, 0), size));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(f.readAll());
    for (const char* expected :
         {">C / nF<", ">E / mV<", ">50<", ">1000<", ">Platinum disc, 0.5 M H2SO4<", "<polyline"})
        EXPECT_TRUE(svg.contains(expected)) << expected;

    // Drawn, the curve lies within the plot area (the file clips it, as
    // an SVG keeps every point it is given), close to the raster picture.
    const PictureLayout l = layoutPicture(picture, size);
    const QImage image = render(file, size);
    // The plot rectangle is widened by one pixel on each side, so pixels up to one pixel outside
    // the plot still count as inside.
    const auto [drawn, outside] = curvePixels(image, l.plot.adjusted(-1, -1, 1, 1));
    EXPECT_EQ(outside, 0);
    const auto [raster, rasterOutside] = curvePixels(renderGraphImage(picture, size), l.plot);
    // The rendered curve must cover at least half as many pixels as the raster one.
    EXPECT_GT(drawn.size(), raster.size() / 2);
    int near = 0;
    for (const auto& [x, y] : drawn) {
        bool found = false;
        // Each drawn pixel must have a raster curve pixel within two pixels on both axes, a 5 × 5
        // window.
        for (int dy = -2; dy <= 2 && !found; ++dy)
            for (int dx = -2; dx <= 2 && !found; ++dx)
                found = raster.count({x + dx, y + dy}) > 0;
        near += found;
    }
    EXPECT_EQ(near, static_cast<int>(drawn.size()));
}

TEST_F(Export, SvgOfALongCurveIsThePixelRunsOfTheRasterPicture) {
    // 40 cycles of 4001 points: far more points than the file takes as a
    // polyline.
    m = curve(40, 4000);
    const QSize size = defaultPictureSize(kScreen);
    const QString file = dir.filePath("long.svg");
    const ExportResult r = exportGraphSvg(file, picture, size);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_LT(QFileInfo(file).size(), 300'000);

    const PictureLayout l = layoutPicture(picture, size);
    const auto [drawn, outside] = curvePixels(render(file, size), l.plot);
    EXPECT_EQ(outside, 0);
    EXPECT_FALSE(drawn.empty());

    // The curve is one path of rectangles in the plot's coordinates, one a
    // run of pixels in a column: together exactly the raster picture's.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(f.readAll());
    // The first d attribute in the file is taken as the curve's path.
    const QRegularExpression path(QStringLiteral(" d=\"([^\"]*)\""));
    const auto found = path.match(svg);
    ASSERT_TRUE(found.hasMatch());
    const QRegularExpression rect(
        QStringLiteral("M(\\d+),(\\d+) L(\\d+),\\2 L\\3,(\\d+) L\\1,\\4 L\\1,\\2"));
    std::set<std::pair<int, int>> runs;
    int rects = 0;
    for (auto it = rect.globalMatch(found.captured(1)); it.hasNext(); ++rects) {
        const auto r = it.next();
        for (int x = r.captured(1).toInt(); x < r.captured(3).toInt(); ++x)
            for (int y = r.captured(2).toInt(); y < r.captured(4).toInt(); ++y)
                runs.emplace(l.plot.x() + x, l.plot.y() + y);
    }
    // More rectangles than plot columns, so some columns hold more than one run.
    EXPECT_GT(rects, l.plot.width());
    const auto [raster, rasterOutside] = curvePixels(renderGraphImage(picture, size), l.plot);
    // The union of the runs must be exactly the raster picture's curve pixels.
    EXPECT_EQ(runs, raster);
}

TEST_F(Export, FailuresNameTheFileAndLeaveNothingBehind) {
    const QString missing = dir.filePath("no such folder/graph.png");
    // Both exporters fail on a folder that does not exist, and the error names it.
    for (const ExportResult& r : {exportGraphPng(missing, picture, QSize(800, 600)),
                                  exportGraphSvg(missing, picture, QSize(800, 600))}) {
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains("no such folder")) << r.error.toStdString();
    }
    // An existing file stays as it was when the size is refused.
    const QString kept = dir.filePath("kept.png");
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    // 99 and 8001 lie just outside the 100 .. 8000 range, and afterwards the file must still hold
    // "old".
    for (const QSize& size : {QSize(99, 500), QSize(500, 8001)}) {
        const ExportResult r = exportGraphPng(kept, picture, size);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains("100 to 8000")) << r.error.toStdString();
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}

TEST_F(Export, NoDataNoCurveButAxes) {
    // With no data and an empty caption, the layout has no caption but keeps the axis texts; no
    // curve pixel is drawn, and SVG export still succeeds.
    MeasurementState empty;
    picture.measurement = &empty;
    picture.caption.clear();
    const QSize size(800, 600);
    const PictureLayout l = layoutPicture(picture, size);
    EXPECT_FALSE(l.caption.has_value());
    EXPECT_FALSE(l.axisTexts.empty());
    const auto [inside, outside] = curvePixels(renderGraphImage(picture, size), l.plot);
    EXPECT_TRUE(inside.empty());
    EXPECT_TRUE(exportGraphSvg(dir.filePath("empty.svg"), picture, size).ok);
}
