#include "printing/report.h"

#include "core/nearest.h"
#include "graph/axis_numbers.h"
#include "graph/axis_scale.h"
#include "graph/curve_plot.h"
#include "graph/grid.h"
#include "graph/smoothing.h"

#include <QFileInfo>
#include <algorithm>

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
    lines << QStringLiteral("File: ") + QFileInfo(s.documentFileName).fileName();
    lines << QStringLiteral("Date & Time: ") +
                 (s.measurement ? s.measurement->StartTimeText : QString());
    lines << s.description;
    lines << QString();
    lines << QStringLiteral("Potential min:  ") + s.potMin + QStringLiteral(" mV");
    lines << QStringLiteral("Potential max:  ") + s.potMax + QStringLiteral(" mV");
    lines << QStringLiteral("Sweep speed:  ") + s.sweep + QStringLiteral(" mV/s");
    lines << QStringLiteral("Potential step:  ") + s.potStep + QStringLiteral(" mV");
    lines << QStringLiteral("Number of cycles:  ") + s.cycles;
    lines << QStringLiteral("Signal damping:  ") + s.damping + QStringLiteral(" ") + s.dampingUnit;
    lines << QString();
    lines << QStringLiteral("Capacitance axis:  ") + s.capMin + QStringLiteral(" .. ") + s.capMax +
                 QStringLiteral(" ") + s.capUnit;
    lines << QStringLiteral("Potential axis:  ") + s.potMin + QStringLiteral(" .. ") + s.potMax +
                 QStringLiteral(" mV");
    return lines;
}

void drawReport(Canvas& canvas, ReportFonts& fonts, const PrinterMetrics& metrics,
                const ReportPageSettings& page, const ReportSource& source,
                const ReportProgress& progress) {
    static const MeasurementState kNoData;
    GraphScale scratch;
    GraphScale& scale = source.scale ? *source.scale : scratch;
    const MeasurementState& m = source.measurement ? *source.measurement : kNoData;

    const int W = metrics.width;
    const int H = metrics.height;
    const PageGeometry g = pageGeometry(metrics, page.margins, scale.CapAxisMin, scale.CapAxisMax,
                                        scale.PotAxisMin, scale.PotAxisMax);
    const int L = g.left;
    const int right = W - g.rightMargin;
    const int bottom = H - g.bottomMargin;

    // Frame. Widths are screen pixels, made printer pixels of the same size.
    const int thinWidth = printerPixels(std::max(page.lineWidth / 2, 1), metrics.dpiY);
    const int curveWidth = printerPixels(page.lineWidth, metrics.dpiY);
    int penWidth = thinWidth;
    canvas.setPen(kFrameColor, thinWidth, PenStyle::Solid);
    canvas.setBrush(Qt::white);
    canvas.rectangle(L, g.frameTop, right, bottom);

    // Grid. The lines run on past the frame's right edge; the last white
    // band trims them.
    if (page.grid) {
        const int frameHeight = bottom - g.frameTop;
        for (const GridLine& line :
             gridLines(scale.CapAxisMin, scale.CapAxisMax, g.capScale, frameHeight, false)) {
            const int y = bottom - line.offset;
            canvas.setPen(kGridColor, thinWidth, line.solid ? PenStyle::Solid : PenStyle::Dot);
            canvas.moveTo(L, y);
            canvas.lineTo(W + L, y);
        }
        for (const GridLine& line :
             gridLines(scale.PotAxisMin, scale.PotAxisMax, g.potScale, right - L, true)) {
            const int x = L + line.offset;
            canvas.setPen(kGridColor, thinWidth, line.solid ? PenStyle::Solid : PenStyle::Dot);
            canvas.moveTo(x, g.frameTop);
            if (x > L)
                canvas.lineTo(x, bottom);
        }
    }

    // Curve: every recorded point as measured, smoothed on across cycle
    // ends, as one polyline.
    if (hasRecordedPoints(m)) {
        penWidth = curveWidth;
        canvas.setPen(page.curveColor, curveWidth, PenStyle::Solid);
        auto px = [&](double potential) {
            return L + pagePixel((potential - scale.PotAxisMin) * g.potScale);
        };
        auto py = [&](double capacitance) {
            return g.frameTop - pagePixel((capacitance - scale.CapAxisMax) * g.capScale);
        };
        const double cycles = m.CycleIndex;
        int shown = -1;
        int lastRow = -1;
        forEachRecordedPoint(m, [&](int row, int k, double value) {
            const double potential = m.SweepPotentials[static_cast<size_t>(k)];
            if (lastRow < 0) {
                // The pen starts on the first point, unsmoothed; the line
                // to it then draws that point.
                canvas.moveTo(px(potential), py(value));
                scale.SmoothedValue = value;
            }
            if (row != lastRow) {
                lastRow = row;
                const int percent = nearest(row * 100 / cycles);
                if (percent != shown && progress.curve) {
                    shown = percent;
                    progress.curve(percent);
                }
            }
            scale.SmoothedValue = smoothStep(scale.SmoothedValue, value, scale.DampingFactor,
                                             scale.DampingComplement);
            canvas.lineTo(px(potential), py(scale.SmoothedValue));
        });
    }

    // Bands that trim the curve to the frame: the top margin, below and
    // left of the frame.
    whiteBand(canvas, 0, 0, W, g.top - 1 + (g.bottomMargin - g.top) / 2);
    whiteBand(canvas, 0, bottom, W, H);
    whiteBand(canvas, 0, 0, L, H);

    // Title and its rule.
    if (progress.textPhase)
        progress.textPhase();
    fonts.useFont(ReportFont::Title);
    canvas.setPen(Qt::black, penWidth, PenStyle::Solid);
    canvas.text(L, g.top, kReportTitle);
    int y = g.top + fontPixelHeight(page.fontPointSize + 2, metrics.dpiY);
    canvas.moveTo(L, y + 5);
    canvas.lineTo(right, y + 5);

    // Text lines.
    fonts.useFont(ReportFont::Body);
    canvas.setPen(page.fontColor, penWidth, PenStyle::Solid);
    const int h = fontPixelHeight(page.fontPointSize, metrics.dpiY);
    const int pitch = nearest(1.1 * h);
    y += h;
    const QStringList lines = reportTextLines(source);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            y += pitch;
        if (!lines[i].isEmpty())
            canvas.text(L, y, lines[i]);
    }

    // The right margin: trims the grid and any line too long for the page.
    whiteBand(canvas, right, 0, W, H);

    // The axes' numbers and titles in the body font, in the margins beside
    // and below the frame, where nothing trims them. The curve is always the
    // measured capacitance, whatever the screen shows.
    const QString unit =
        source.capUnit.isEmpty() ? capUnitName(scale.CapUnitFactor) : source.capUnit;
    AxisDecoration axes =
        graphAxisDecoration(scale, QRect(QPoint(L, g.frameTop), QPoint(right - 1, bottom - 1)),
                            g.potScale, g.capScale, capacitanceAxisTitle(false, unit));
    axes.surface = QSize(W, H);
    // The row of potentials clears the lower half of the lowest capacitance.
    axes.gapX = printerPixels(3, metrics.dpiY);
    axes.gapY = std::max(axes.gapX, canvas.textSize(QStringLiteral("0")).height() / 2 +
                                        printerPixels(1, metrics.dpiY));
    drawPlacedTexts(canvas, placeAxisTexts(canvas, axes), page.fontColor);
}
