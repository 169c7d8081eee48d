/*
 * Renders the graph into a picture of a requested size and writes it as PNG or SVG. layoutPicture
 * scales line width and font against the screen size, reserves room for the caption and axis
 * numbers, and fixes the plot rectangle and its scale; both renderers start from that layout. For
 * PNG, the plot is rasterised on its own canvas and copied into a white image. For SVG, the curves
 * are drawn as vectors unless the reduced curve is too long, in which case pixel runs from raster
 * masks are filled instead. Both formats check the size first and reach disk through writePicture,
 * which replaces the file whole.
 */
#include "graph/graph_export.h"

#include "graph/comparison_overlays.h"
#include "graph/cycle_colours.h"

#include "core/atomic_file.h"
#include "core/nearest.h"
#include "graph/painter_canvas.h"
#include "graph/raster_canvas.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFontInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

namespace {

const QColor kTextColor = Qt::black;

const MeasurementState& measurementOf(const GraphPicture& p) {
    static const MeasurementState kNone;
    // A picture without a measurement draws from one default-constructed state shared by all such
    // calls.
    return p.measurement ? *p.measurement : kNone;
}

double pixelsPer(int extent, double from, double to) {
    const double span = to - from;
    // A zero or non-finite span gives 0 pixels per unit instead of a division by it.
    return span != 0 && std::isfinite(span) ? extent / span : 0;
}

int widestText(Canvas& measure, const std::vector<AxisTick>& ticks) {
    int widest = 0;
    for (const AxisTick& t : ticks)
        widest = std::max(widest, measure.textSize(t.text).width());
    return widest;
}

// Counts the points of the curve's polylines once reduced to a few a pixel
// column, without drawing them.
class PolylineCounter : public Canvas {
public:
    void setPen(const QColor&, int, PenStyle) override {}
    void setBrush(const QColor&) override {}
    void moveTo(int x, int y) override {
        finish();
        cx_ = x;
        cy_ = y;
    }
    void lineTo(int x, int y) override {
        if (line_.isEmpty())
            line_.start(QPoint(cx_, cy_));
        line_.add(QPoint(x, y));
        // Once 4096 points are held and no pixel column is still open, all but one of them are
        // added to the count before keepLast. This keeps memory bounded on long curves.
        if (line_.size() >= 4096 && !line_.columnOpen()) {
            count_ += line_.size() - 1;
            line_.keepLast();
        }
        cx_ = x;
        cy_ = y;
    }
    void rectangle(int, int, int, int) override {}
    void text(int, int, const QString&) override {}
    QSize textSize(const QString&) override { return {}; }

    qsizetype count() {
        // Finishes the open line first so that it is counted; call this only after drawing is
        // complete.
        finish();
        return count_;
    }

private:
    void finish() {
        // Reached on every moveTo and from count(). A moveTo with no lineTo since the last one
        // adds nothing.
        if (!line_.isEmpty())
            count_ += line_.points().size();
        line_.clear();
    }
    ColumnPolyline line_;
    qsizetype count_ = 0;
    int cx_ = 0;
    int cy_ = 0;
};

// A picture goes to disk as every file of the program does: whole or not at
// all, a full disk reported, the old file kept on failure.
void writeWhole(const QString& path, const QByteArray& bytes, ExportResult& r) {
    QString error;
    // On failure replaceFile fills error and the result is marked failed; on success r stays as
    // the caller made it.
    if (!replaceFile(path, bytes, &error)) {
        r.ok = false;
        r.error = error;
    }
}

std::optional<QString> sizeProblem(const QSize& size) {
    // Either side outside the limits refuses the picture. The message names the allowed range and
    // the size that was asked for.
    if (size.width() < kSmallestPictureSide || size.height() < kSmallestPictureSide ||
        size.width() > kLargestPictureSide || size.height() > kLargestPictureSide)
        return QCoreApplication::translate(
                   "GraphExport",
                   "A picture of the graph is %1 to %2 pixels wide and high, not %3 x %4.")
            .arg(kSmallestPictureSide)
            .arg(kLargestPictureSide)
            .arg(size.width())
            .arg(size.height());
    return std::nullopt;
}

} // namespace

QSize defaultPictureSize(const QSize& screenSize) {
    // Takes twice the screen in each direction, then cuts each side to the largest side and raises
    // it to the smallest, independently. A 1920 x 1080 screen gives 3840 x 2160 when both lie
    // within the limits.
    const QSize twice = screenSize * 2;
    return twice.boundedTo(QSize(kLargestPictureSide, kLargestPictureSide))
        .expandedTo(QSize(kSmallestPictureSide, kSmallestPictureSide));
}

PictureLayout layoutPicture(const GraphPicture& p, const QSize& size) {
    PictureLayout l;
    // Magnification is the smaller of the width and height ratios to the screen, so a 3840 x 2160
    // picture of a 1920 x 1080 screen gives 2. Without a screen size, the PictureLayout default is
    // kept before clamping.
    if (p.screenSize.width() > 0 && p.screenSize.height() > 0)
        l.magnification = std::min(double(size.width()) / p.screenSize.width(),
                                   double(size.height()) / p.screenSize.height());
    // Limited to the range 0.25 to 50, so extreme sizes keep usable text and lines.
    l.magnification = std::clamp(l.magnification, 0.25, 50.0);
    const auto scaled = [&](double pixels) {
        // Each scaled length is rounded and kept at least 1 pixel. At magnification 2 the pad
        // becomes 12; at 0.25 a one-pixel line still stays 1.
        return std::max(1, nearest(pixels * l.magnification));
    };
    l.lineWidth = scaled(1);
    l.font = p.font;
    l.font.setPixelSize(scaled(QFontInfo(p.font).pixelSize()));

    RasterCanvas measure;
    // The texts are measured on a raster canvas with the scaled font, the same font the renderers
    // draw with.
    measure.setFont(l.font);
    const int pad = scaled(6);
    const int gapX = scaled(2);
    const int line = measure.textSize(QStringLiteral("0")).height();
    // The row of potentials lies below the half of the lowest capacitance
    // that reaches under the plot, so that the two meet in the corner.
    const int gapY = std::max(scaled(3), line / 2 + scaled(1));

    // The numbers' texts do not depend on the plot's size: measure them
    // first to leave room for them.
    const GraphScale& s = p.scale;
    // Ticks are computed for a nominal 1000-pixel axis, since only their texts matter for the
    // margins. Potentials use the factor 1e-3 and capacitances the scale's unit factor.
    const auto potTexts = axisTicks(s.potAxisMin, s.potAxisMax,
                                    pixelsPer(1000, s.potAxisMin, s.potAxisMax), 1000, 1e-3);
    const auto capTexts =
        axisTicks(s.capAxisMin, s.capAxisMax, pixelsPer(1000, s.capAxisMin, s.capAxisMax), 1000,
                  s.capUnitFactor);

    // top accumulates the pad, then an optional caption line plus a pad, then the capacitance
    // title line and gapY.
    int top = pad;
    if (!p.caption.isEmpty()) {
        l.caption = PlacedText{QRect(QPoint(pad, pad), measure.textSize(p.caption)), p.caption};
        top += line + pad;
    }
    top += line + gapY; // the capacitance title
    const int left = pad + widestText(measure, capTexts) + gapX;
    // The right margin leaves room for half the widest potential number, so a number near the
    // plot's right edge can overhang it.
    const int right = std::max(pad, widestText(measure, potTexts) / 2 + pad / 2);
    const int bottom = gapY + 2 * line + pad; // numbers, then the potential title
    // Both plot sides are kept at least 1 pixel, even when the margins fill a small picture.
    l.plot = QRect(left, top, std::max(size.width() - left - right, 1),
                   std::max(size.height() - top - bottom, 1));

    l.scale = s;
    // The pixel scales are recomputed for the plot's real size, replacing the ones made for the
    // screen.
    l.scale.potScale = pixelsPer(l.plot.width(), s.potAxisMin, s.potAxisMax);
    l.scale.capScale = pixelsPer(l.plot.height(), s.capAxisMin, s.capAxisMax);
    AxisDecoration d = graphAxisDecoration(
        l.scale, l.plot, l.scale.potScale, l.scale.capScale,
        capacitanceAxisTitle(showsDifference(p.options.curves.graphType), p.unitName));
    d.surface = size;
    d.gapX = gapX;
    d.gapY = gapY;
    // The caption's box is passed as keep-clear, so the axis texts are placed around it.
    if (l.caption)
        d.keepClear.push_back(l.caption->box);
    l.axisTexts = placeAxisTexts(measure, d);
    return l;
}

QImage renderGraphImage(const GraphPicture& p, const QSize& size) {
    const PictureLayout l = layoutPicture(p, size);
    RasterCanvas plot;
    // The plot is drawn on its own canvas of plot size; it is then copied at the plot's offset
    // into a white picture, with caption and axis texts drawn last on top.
    plot.resize(l.plot.width(), l.plot.height());
    plot.setFont(l.font); // the legend's, grown with the picture
    GraphScale s = l.scale;
    PlotOptions o = p.options;
    // The line width scaled to the picture replaces the screen's width.
    o.lineWidth = l.lineWidth;
    drawGraph(plot, s, measurementOf(p), o, l.plot.width(), l.plot.height());

    RasterCanvas out;
    out.resize(size.width(), size.height());
    out.setFont(l.font);
    out.setPen(Qt::white, 1, PenStyle::Solid);
    out.setBrush(Qt::white);
    out.rectangle(0, 0, size.width(), size.height());
    out.copyImage(l.plot.x(), l.plot.y(), plot.image());
    if (l.caption)
        drawPlacedTexts(out, {*l.caption}, kTextColor);
    drawPlacedTexts(out, l.axisTexts, kTextColor);
    return out.image();
}

PictureBytes graphPngBytes(const GraphPicture& picture, const QSize& size) {
    PictureBytes r;
    if (const auto problem = sizeProblem(size)) {
        r.problem = *problem;
        return r;
    }
    const QImage image = renderGraphImage(picture, size);
    QBuffer buffer(&r.bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // A light compression: a graph is mostly flat colour, which that packs
    // well, in a good deal less time than the default.
    writer.setQuality(80);
    // A failed write leaves no partial bytes, and the writer's message becomes the problem.
    if (!writer.write(image)) {
        r.bytes.clear();
        r.problem = writer.errorString();
    }
    return r;
}

namespace {

// The bytes on disk, or the reason they could not be made, naming the file.
ExportResult writePicture(const QString& path, const PictureBytes& picture, bool sizeRefused) {
    ExportResult r;
    if (!picture.problem.isEmpty()) {
        r.ok = false;
        // A refused size is reported as it stands; any other problem is wrapped by
        // writeFailureMessage, which names the path.
        r.error = sizeRefused ? picture.problem : writeFailureMessage(path, picture.problem);
        return r;
    }
    writeWhole(path, picture.bytes, r);
    return r;
}

} // namespace

ExportResult exportGraphPng(const QString& path, const GraphPicture& picture, const QSize& size) {
    // sizeProblem is checked again so that writePicture can tell a refused size from a failed
    // encode.
    return writePicture(path, graphPngBytes(picture, size), sizeProblem(size).has_value());
}

namespace {

// The pixel runs of `colour` in each column of `mask` (curves on white),
// as rectangles of whole pixels: filled, they cover exactly the pixels of
// the runs.
QPainterPath pixelRuns(const QImage& mask, QRgb colour) {
    QPainterPath path;
    const int w = mask.width();
    const int h = mask.height();
    for (int x = 0; x < w; ++x) {
        int start = -1;
        // y runs one past the last row, so a run that reaches the bottom edge is still closed.
        // Each run becomes one rectangle one pixel wide.
        for (int y = 0; y <= h; ++y) {
            // A pixel matches only when its whole 32-bit value equals colour, alpha included.
            const bool set =
                y < h && reinterpret_cast<const QRgb*>(mask.constScanLine(y))[x] == colour;
            if (set && start < 0) {
                start = y;
            } else if (!set && start >= 0) {
                path.addRect(QRect(x, start, 1, y - start));
                start = -1;
            }
        }
    }
    return path;
}

} // namespace

PictureBytes graphSvgBytes(const GraphPicture& picture, const QSize& size) {
    PictureBytes r;
    if (const auto problem = sizeProblem(size)) {
        r.problem = *problem;
        return r;
    }
    const PictureLayout l = layoutPicture(picture, size);
    const MeasurementState& m = measurementOf(picture);
    PlotOptions o = picture.options;
    o.lineWidth = l.lineWidth;
    const int w = l.plot.width();
    const int h = l.plot.height();

    // How long the curve's polyline is once reduced.
    PolylineCounter counter;
    {
        GraphScale s = l.scale;
        drawGraph(counter, s, m, o, w, h);
    }
    // The graph is first drawn onto a counter to learn how many points its reduced polylines have.
    // Above kSvgCurvePoints, the curves are written as filled pixel runs instead of paths.
    const bool asRuns = counter.count() > kSvgCurvePoints;

    QBuffer buffer(&r.bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    // With the view box equal to the size, one SVG unit is one picture pixel.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96);
    svg.setTitle(picture.caption.isEmpty() ? QStringLiteral("Graph") : picture.caption);
    svg.setDescription(QStringLiteral("Capacitance against potential"));

    QPainter painter;
    // A painter that cannot begin records the problem and returns before anything is drawn.
    if (!painter.begin(&svg)) {
        r.problem =
            QCoreApplication::translate("GraphExport", "The SVG picture could not be started.");
        return r;
    }
    painter.setFont(l.font);
    {
        PainterCanvas canvas(painter);
        canvas.setPen(Qt::white, 1, PenStyle::Solid);
        canvas.setBrush(Qt::white);
        canvas.rectangle(0, 0, size.width(), size.height());

        // The plot's lines run through pixel centres, as the raster ones
        // cover whole pixels.
        painter.save();
        painter.translate(l.plot.x() + 0.5, l.plot.y() + 0.5);
        GraphScale s = l.scale;
        drawPlotBackground(canvas, s, m, o, w, h);
        if (!asRuns) {
            // The vector lines are clipped to the plot rectangle and flushed before the legend
            // draws over them.
            canvas.setLineClip(QRect(0, 0, w, h));
            drawComparisons(canvas, s, o, h);
            drawCurves(canvas, s, m, o, h);
            canvas.flush();
        } else {
            // Each comparison is drawn alone on a white mask, and the pixels of its own colour are
            // filled as rectangles. The half-pixel shift back makes the rectangles land on whole
            // pixels.
            painter.translate(-0.5, -0.5); // whole pixels
            if (o.comparisons) {
                for (const ComparisonCurve& c : *o.comparisons) {
                    RasterCanvas mask;
                    mask.resize(w, h);
                    mask.setPen(Qt::white, 1, PenStyle::Solid);
                    mask.setBrush(Qt::white);
                    mask.rectangle(0, 0, w, h);
                    drawComparison(mask, s, o, c, h);
                    painter.fillPath(pixelRuns(mask.image(), c.colour.rgb()), c.colour);
                }
            }
            painter.translate(0.5, 0.5);
            RasterCanvas mask;
            mask.resize(w, h);
            mask.setPen(Qt::white, 1, PenStyle::Solid);
            mask.setBrush(Qt::white);
            mask.rectangle(0, 0, w, h);
            PlotOptions black = o;
            // With one curve colour the curves go onto the mask in black, so their pixels can be
            // picked out whatever o.curve is; per-cycle colours are not affected by this.
            black.curve = Qt::black;
            drawCurves(mask, s, m, black, h);
            painter.translate(-0.5, -0.5); // whole pixels again
            if (!o.colourPerCycle) {
                // The value 0xff000000u is opaque black, the colour the curves were drawn in on
                // the mask.
                painter.fillPath(pixelRuns(mask.image(), 0xff000000u), o.curve);
            } else {
                std::vector<QRgb> done;
                // Each cycle keeps its own colour on the mask, so each distinct legend colour is
                // filled once from its pixels. Cycles that share a colour, as when the six colours
                // wrap round, are filled together by the first one.
                for (const LegendEntry& e : cycleLegend(m, o)) {
                    const QRgb colour = e.colour.rgb();
                    if (std::find(done.begin(), done.end(), colour) != done.end())
                        continue;
                    done.push_back(colour);
                    painter.fillPath(pixelRuns(mask.image(), colour), e.colour);
                }
            }
            painter.translate(0.5, 0.5);
        }
        // The legend is drawn as vectors at the plot's offset, over the curves.
        drawGraphLegend(canvas, s, m, o, w, h);
        // Restoring the painter drops the plot translation, so the caption and axis texts use
        // picture coordinates.
        painter.restore();

        if (l.caption)
            drawPlacedTexts(canvas, {*l.caption}, kTextColor);
        drawPlacedTexts(canvas, l.axisTexts, kTextColor);
    }
    // A failure to finish discards the bytes written so far.
    if (!painter.end()) {
        r.bytes.clear();
        r.problem =
            QCoreApplication::translate("GraphExport", "The SVG picture could not be finished.");
    }
    return r;
}

ExportResult exportGraphSvg(const QString& path, const GraphPicture& picture, const QSize& size) {
    return writePicture(path, graphSvgBytes(picture, size), sizeProblem(size).has_value());
}
