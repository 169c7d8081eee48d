#include "printing/report.h"

#include "core/nearest.h"
#include "graph/axis_numbers.h"
#include "graph/axis_scale.h"
#include "graph/comparison_overlays.h"
#include "graph/curve_plot.h"
#include "graph/cycle_colours.h"
#include "graph/grid.h"
#include "graph/smoothing.h"
#include "measurement/run_outcome.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <climits>

namespace {

const QColor kFrameColor = Qt::black;
const QColor kBandColor = Qt::white;

// Whole pixels of a page coordinate, kept within the bound the plot uses.
int pagePixel(double v) {
    if (v > kPixelLimit)
        v = kPixelLimit;
    if (!(v >= -kPixelLimit))
        v = -kPixelLimit;
    return nearest(v);
}

// A white rectangle without a visible outline: the pen is white and one
// pixel wide, so it stays inside the band.
void whiteBand(Canvas& canvas, int x1, int y1, int x2, int y2) {
    canvas.setPen(kBandColor, 1, PenStyle::Solid);
    canvas.setBrush(kBandColor);
    canvas.rectangle(x1, y1, x2, y2);
}

} // namespace

QStringList reportTextLines(const ReportSource& s) {
    QStringList lines;
    lines << QCoreApplication::translate("Report", "File: ") +
                 QFileInfo(s.documentFileName).fileName();
    lines << QCoreApplication::translate("Report", "Date & Time: ") +
                 (s.measurement ? s.measurement->startTimeText : QString());
    lines << s.description;
    lines << QString();
    lines << QCoreApplication::translate("Report", "Potential min:  ") + s.potMin +
                 QStringLiteral(" mV");
    lines << QCoreApplication::translate("Report", "Potential max:  ") + s.potMax +
                 QStringLiteral(" mV");
    lines << QCoreApplication::translate("Report", "Sweep speed:  ") + s.sweep +
                 QStringLiteral(" mV/s");
    lines << QCoreApplication::translate("Report", "Potential step:  ") + s.potStep +
                 QStringLiteral(" mV");
    lines << QCoreApplication::translate("Report", "Number of cycles:  ") + s.cycles;
    lines << QCoreApplication::translate("Report", "Signal damping:  ") + s.damping +
                 QStringLiteral(" ") + s.dampingUnit;
    if (!s.facts.isEmpty()) {
        lines << QString();
        for (ExperimentFact fact : kExperimentFacts) {
            const QString& text = factText(s.facts, fact);
            if (text.isEmpty())
                continue;
            QString line = experimentFactName(fact) + QStringLiteral(":  ") + text;
            if (const QString unit = experimentFactUnit(fact); !unit.isEmpty())
                line += u' ' + unit;
            lines << line;
        }
    }
    lines << QString();
    lines << QCoreApplication::translate("Report", "Capacitance axis:  ") + s.capMin +
                 QStringLiteral(" .. ") + s.capMax + QStringLiteral(" ") + s.capUnit;
    lines << QCoreApplication::translate("Report", "Potential axis:  ") + s.potMin +
                 QStringLiteral(" .. ") + s.potMax + QStringLiteral(" mV");
    // How far the data reach, so that a stopped run is not taken for a
    // finished one on paper either.
    if (s.measurement) {
        const QString recorded = recordedLine(runOutcome(*s.measurement));
        if (!recorded.isEmpty())
            lines << recorded;
    }
    if (s.comparisons)
        for (const ComparisonCurve& c : *s.comparisons)
            lines << QCoreApplication::translate("Report", "Compared with:  ") + c.name;
    return lines;
}

QStringList reportResultLines(const std::vector<ReportResults>& results, int width,
                              const std::function<int(const QString&)>& measure) {
    QStringList lines;
    for (const ReportResults& block : results) {
        QString line = block.title + QLatin1Char(':');
        for (const QString& item : block.items) {
            const QString longer = line + QStringLiteral("  ") + item + QLatin1Char(';');
            if (measure(longer) <= width) {
                line = longer;
            } else {
                lines << line;
                line = item + QLatin1Char(';');
            }
        }
        if (line.endsWith(QLatin1Char(';')))
            line.chop(1);
        lines << line;
    }
    return lines;
}

namespace {

// The height of a line of text in the canvas' current font, as drawn on its
// device: a font the system substitutes for the one asked for has metrics
// of its own.
int lineHeight(Canvas& canvas) {
    return canvas.textSize(QStringLiteral("Xg")).height();
}

int widestText(Canvas& canvas, const std::vector<AxisTick>& ticks) {
    int widest = 0;
    for (const AxisTick& t : ticks)
        widest = std::max(widest, canvas.textSize(t.text).width());
    return widest;
}

} // namespace

void drawReport(Canvas& canvas, ReportFonts& fonts, const PrinterMetrics& metrics,
                const ReportPageSettings& page, const ReportSource& source,
                const ReportProgress& progress) {
    static const MeasurementState kNoData;
    GraphScale scratch;
    GraphScale& scale = source.scale ? *source.scale : scratch;
    const MeasurementState& m = source.measurement ? *source.measurement : kNoData;

    const int W = metrics.width;
    const int H = metrics.height;

    // The axes' numbers and titles are written in the body font beside and
    // below the frame, inside the margins: the frame gives them the room
    // they take. Their texts depend on the axis limits only, not on where the
    // frame ends.
    fonts.useFont(ReportFont::Body);
    const int numberHeight = lineHeight(canvas);
    const int gapX = printerPixels(3, metrics.dpiY);
    // The row of potentials clears the lower half of the lowest capacitance.
    const int gapY = std::max(gapX, numberHeight / 2 + printerPixels(1, metrics.dpiY));
    const int pitch = nearest(1.1 * numberHeight);
    QStringList resultLines;
    FrameInsets insets;
    {
        const PageGeometry margins =
            pageGeometry(metrics, page.margins, scale.capAxisMin, scale.capAxisMax,
                         scale.potAxisMin, scale.potAxisMax);
        const AxisDecoration d =
            graphAxisDecoration(scale,
                                QRect(QPoint(margins.frameLeft, margins.frameTop),
                                      QPoint(margins.frameRight - 1, margins.frameBottom - 1)),
                                margins.potScale, margins.capScale, QString());
        const int widestPotential = widestText(canvas, d.potentialTicks);
        // A potential is centred on its grid line, the first on the frame's
        // left edge and the last on its right edge.
        insets.left =
            std::max(widestText(canvas, d.capacitanceTicks) + gapX, widestPotential / 2 + 1);
        insets.right = widestPotential - widestPotential / 2;
        insets.bottom = gapY + 2 * numberHeight; // the numbers, then the title
        if (!source.results.empty()) {
            // The results under the axis title, a line's gap apart, in as
            // many lines as three quarters of the room under the frame's top
            // take; the graph keeps the rest.
            const int width = metrics.width - margins.rightMargin - margins.left;
            resultLines = reportResultLines(source.results, width, [&](const QString& text) {
                return canvas.textSize(text).width();
            });
            const int room = metrics.height - margins.bottomMargin - margins.frameTop;
            const int fitting = std::max((room * 3 / 4 - insets.bottom) / pitch - 1, 0);
            if (resultLines.size() > fitting)
                resultLines.resize(fitting);
            if (!resultLines.isEmpty())
                insets.bottom += static_cast<int>(resultLines.size() + 1) * pitch;
        }
    }
    const PageGeometry g = pageGeometry(metrics, page.margins, scale.capAxisMin, scale.capAxisMax,
                                        scale.potAxisMin, scale.potAxisMax, insets);
    const int L = g.left;
    const int right = W - g.rightMargin;
    const int bottom = H - g.bottomMargin;
    const int frameLeft = g.frameLeft;
    const int frameRight = g.frameRight;
    const int frameBottom = g.frameBottom;

    // Frame. Widths are screen pixels, made printer pixels of the same size.
    const int thinWidth = printerPixels(std::max(page.lineWidth / 2, 1), metrics.dpiY);
    const int curveWidth = printerPixels(page.lineWidth, metrics.dpiY);
    int penWidth = thinWidth;
    canvas.setPen(kFrameColor, thinWidth, PenStyle::Solid);
    canvas.setBrush(Qt::white);
    canvas.rectangle(frameLeft, g.frameTop, frameRight, frameBottom);

    // Grid. The lines run on past the frame's right edge; the band right of
    // the frame trims them.
    if (page.grid) {
        const int frameHeight = frameBottom - g.frameTop;
        for (const GridLine& line :
             gridLines(scale.capAxisMin, scale.capAxisMax, g.capScale, frameHeight, false)) {
            const int y = frameBottom - line.offset;
            canvas.setPen(kGridColor, thinWidth, line.solid ? PenStyle::Solid : PenStyle::Dot);
            canvas.moveTo(frameLeft, y);
            canvas.lineTo(W + frameLeft, y);
        }
        for (const GridLine& line : gridLines(scale.potAxisMin, scale.potAxisMax, g.potScale,
                                              frameRight - frameLeft, true)) {
            const int x = frameLeft + line.offset;
            canvas.setPen(kGridColor, thinWidth, line.solid ? PenStyle::Solid : PenStyle::Dot);
            canvas.moveTo(x, g.frameTop);
            if (x > frameLeft)
                canvas.lineTo(x, frameBottom);
        }
    }

    auto px = [&](double potential) {
        return frameLeft + pagePixel((potential - scale.potAxisMin) * g.potScale);
    };
    auto py = [&](double capacitance) {
        return g.frameTop - pagePixel((capacitance - scale.capAxisMax) * g.capScale);
    };

    // The comparisons under the curve, each as one polyline of every
    // recorded point in its colour and dash.
    if (source.comparisons) {
        for (const ComparisonCurve& c : *source.comparisons) {
            const MeasurementState& other = c.measurement;
            const double factor =
                source.dampingUnitIndex >= 0
                    ? smoothingFactor(source.damping, source.dampingUnitIndex, other.pointPeriod)
                    : scale.dampingFactor;
            DashedCanvas dashed(canvas, c.dash, curveWidth);
            dashed.setPen(c.colour, curveWidth, PenStyle::Solid);
            bool first = true;
            double smoothed = 0;
            forEachRecordedPoint(other, [&](int, int k, double value) {
                const double potential = other.sweepPotentials[static_cast<size_t>(k)];
                if (first) {
                    first = false;
                    dashed.moveTo(px(potential), py(value));
                    smoothed = value;
                }
                smoothed = smoothStep(smoothed, value, factor, 1 - factor);
                dashed.lineTo(px(potential), py(smoothed));
            });
        }
    }

    // Curve: every recorded point as measured, smoothed on across cycle
    // ends, as one polyline.
    // The report draws every cycle as the plain graph does.
    PlotOptions colours;
    colours.curves = CurveChoice{static_cast<int>(CurveSelection::AllCycles), 1,
                                 static_cast<int>(CurveType::Normal), 1};
    colours.curve = page.curveColor;
    colours.colourPerCycle = source.colourPerCycle;
    colours.palette = source.palette;
    colours.comparisons = source.comparisons;
    if (hasRecordedPoints(m)) {
        penWidth = curveWidth;
        canvas.setPen(page.curveColor, curveWidth, PenStyle::Solid);
        const double cycles = m.cycleIndex;
        int shown = -1;
        int lastRow = -1;
        forEachRecordedPoint(m, [&](int row, int k, double value) {
            const double potential = m.sweepPotentials[static_cast<size_t>(k)];
            if (lastRow < 0) {
                // The pen starts on the first point, unsmoothed; the line
                // to it then draws that point.
                canvas.moveTo(px(potential), py(value));
                scale.smoothedValue = value;
            }
            if (row != lastRow) {
                lastRow = row;
                if (colours.colourPerCycle)
                    canvas.setPen(curveColourOf(m, colours, row), curveWidth, PenStyle::Solid);
                const int percent = nearest(row * 100 / cycles);
                if (percent != shown && progress.curve) {
                    shown = percent;
                    progress.curve(percent);
                }
            }
            scale.smoothedValue = smoothStep(scale.smoothedValue, value, scale.dampingFactor,
                                             scale.dampingComplement);
            canvas.lineTo(px(potential), py(scale.smoothedValue));
        });
    }
    if (const std::vector<LegendEntry> entries = graphLegend(m, colours); !entries.empty()) {
        fonts.useFont(ReportFont::Body);
        const QSize legend = legendSize(canvas, entries, thinWidth);
        const QSize frame(frameRight - frameLeft, frameBottom - g.frameTop);
        const int margin = 3 * thinWidth;
        CornerInk ink(legend, frame, margin);
        const auto gather = [&](const MeasurementState& series) {
            forEachRecordedPoint(series, [&](int, int k, double value) {
                ink.add(px(series.sweepPotentials[static_cast<size_t>(k)]) - frameLeft,
                        py(value) - g.frameTop);
            });
        };
        gather(m);
        if (source.comparisons)
            for (const ComparisonCurve& c : *source.comparisons)
                gather(c.measurement);
        const QRect box = legendBox(ink.emptiest(), legend, frame, margin);
        drawLegend(canvas, entries, box.topLeft() + QPoint(frameLeft, g.frameTop), thinWidth,
                   Qt::white);
    }

    // Bands that trim the curve and the grid to the frame: the top margin,
    // below, left and right of the frame. They reach to the sheet's far
    // edges and a pixel beyond: a sheet may end a fraction of a pixel past
    // the printable area, and a curve running off the page would show there.
    auto beyond = [](int side, int border) {
        return static_cast<int>(std::clamp<long long>(
            static_cast<long long>(side) + std::max(border, 0) + 1, side, INT_MAX));
    };
    const int sheetRight = beyond(W, g.ox);
    const int sheetBottom = beyond(H, g.oy);
    whiteBand(canvas, 0, 0, sheetRight, g.top - 1 + (g.bottomMargin - g.top) / 2);
    whiteBand(canvas, 0, frameBottom, sheetRight, sheetBottom);
    whiteBand(canvas, 0, 0, frameLeft, sheetBottom);
    whiteBand(canvas, frameRight, 0, sheetRight, sheetBottom);

    // Title and its rule. Heights are those of the fonts as the device draws
    // them, so that no line's background covers the descenders of the line
    // above it.
    if (progress.textPhase)
        progress.textPhase();
    fonts.useFont(ReportFont::Title);
    canvas.setPen(Qt::black, penWidth, PenStyle::Solid);
    canvas.text(L, g.top, kReportTitle);
    int y = g.top + lineHeight(canvas);
    // The rule's ink starts 5 pixels under the title and, its square ends
    // reaching half the pen's width past them, lies between the margins.
    const int ruleY = y + 5 + penWidth / 2;
    const int capReach = (penWidth + 1) / 2;
    canvas.moveTo(L + capReach, ruleY);
    canvas.lineTo(std::max(right - capReach, L + capReach), ruleY);

    // Text lines, as far as they fit above the bottom margin. Each line's
    // background is kept clear of the axes' texts written after it.
    fonts.useFont(ReportFont::Body);
    canvas.setPen(page.fontColor, penWidth, PenStyle::Solid);
    const int h = lineHeight(canvas);
    y = std::max(y + h, ruleY + penWidth - penWidth / 2 + 1);
    std::vector<QRect> written;
    const QStringList lines = reportTextLines(source);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            y += pitch;
        if (y + h > bottom)
            break;
        if (!lines[i].isEmpty()) {
            canvas.text(L, y, lines[i]);
            written.push_back(QRect(QPoint(L, y), canvas.textSize(lines[i])));
        }
    }

    // The right margin: trims any line too long for the page.
    whiteBand(canvas, right, 0, sheetRight, sheetBottom);

    // The axes' numbers and titles in the body font, in the room left for
    // them beside and below the frame. The curve is always the measured
    // capacitance, whatever the screen shows.
    const QString unit =
        source.capUnit.isEmpty() ? capUnitName(scale.capUnitFactor) : source.capUnit;
    AxisDecoration axes = graphAxisDecoration(
        scale, QRect(QPoint(frameLeft, g.frameTop), QPoint(frameRight - 1, frameBottom - 1)),
        g.potScale, g.capScale, capacitanceAxisTitle(false, unit));
    // Nothing goes into the right or the bottom margin; the insets keep the
    // left one clear.
    axes.surface = QSize(std::max(right, 0), std::max(bottom, 0));
    axes.gapX = gapX;
    axes.gapY = gapY;
    axes.keepClear = std::move(written);
    drawPlacedTexts(canvas, placeAxisTexts(canvas, axes), page.fontColor);

    // The results, from a line under the axis title.
    canvas.setPen(page.fontColor, penWidth, PenStyle::Solid);
    y = frameBottom + gapY + 2 * numberHeight + pitch;
    for (const QString& line : std::as_const(resultLines)) {
        canvas.text(L, y, line);
        y += pitch;
    }
}
