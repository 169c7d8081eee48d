#pragma once

#include "graph/axis_numbers.h"
#include "graph/curve_plot.h"
#include "graph/graph_scale.h"
#include "measurement/measurement_state.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

// The graph as the screen shows it, for a picture file: the axes as last
// scaled (the picture smooths on its own copy), the curves, smoothing and
// colours of the last redraw, the unit's name, the caption (the first line
// of the description) and the screen's font and graph size, against which
// a picture of another size scales its texts and lines.
struct GraphPicture {
    const MeasurementState* measurement = nullptr;
    GraphScale scale;
    PlotOptions options;
    QString unitName;
    QString caption;
    QFont font;
    QSize screenSize; // the graph's frame on screen
};

// Sides of a picture, in pixels.
inline constexpr int kSmallestPictureSide = 100;
inline constexpr int kLargestPictureSide = 8000;

// The default size of a picture: twice the graph on screen.
QSize defaultPictureSize(const QSize& screenSize);

// How the picture of `size` is laid out: white, the caption at the top, the
// plot area (background, frame, grid and curves as on screen) with numbers
// at its grid lines, "E / mV" below and the capacitance title above its
// left end. Texts and lines grow with the picture against the screen.
struct PictureLayout {
    double magnification = 1; // of texts against the screen
    int lineWidth = 1;        // of frame, grid and curve, pixels
    QFont font;
    QRect plot;
    std::optional<PlacedText> caption;
    std::vector<PlacedText> axisTexts;
    GraphScale scale; // the axes with the pixel scales of this plot area
};
PictureLayout layoutPicture(const GraphPicture& picture, const QSize& size);

// The picture through the screen's rasterizer: every pixel of the plot as
// the screen would draw it at that size.
QImage renderGraphImage(const GraphPicture& picture, const QSize& size);

// Writes the picture as a PNG file of `size` pixels, or as an SVG file of
// that size drawn in vectors with Qt SVG. In the SVG the curve is a
// polyline whose points in one pixel column are reduced to the column's
// span; a curve still too long for a small file (over kSvgCurvePoints such
// points) is written as the pixel runs it covers in each column, exactly
// the raster picture. The file is replaced only once it is whole; a
// failure leaves what was there and says why, naming the file.
struct ExportResult {
    bool ok = true;
    QString error;
};
ExportResult exportGraphPng(const QString& path, const GraphPicture& picture, const QSize& size);
ExportResult exportGraphSvg(const QString& path, const GraphPicture& picture, const QSize& size);

// The bytes of those two pictures, as the files would hold them (the
// clipboard takes them too); an empty `bytes` with the reason in `problem`
// when they could not be made.
struct PictureBytes {
    QByteArray bytes;
    QString problem;
};
PictureBytes graphPngBytes(const GraphPicture& picture, const QSize& size);
PictureBytes graphSvgBytes(const GraphPicture& picture, const QSize& size);

inline constexpr qsizetype kSvgCurvePoints = 100000;
