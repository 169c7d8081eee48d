#pragma once

#include "graph/axis_scale.h"
#include "graph/canvas.h"
#include "graph/graph_scale.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <vector>

// The titles of the two axes: "E / mV" for the potential, "C / nF" for the
// capacitance and "ΔC / nF" for the difference graphs, in the unit shown.
QString potentialAxisTitle();
QString capacitanceAxisTitle(bool difference, const QString& unitName);

// True for the graph types whose vertical axis holds differences: every
// item of the graph type group but the plain graph, and none, as the axis
// limits are chosen.
bool showsDifference(int graphType);

// One number of an axis: where it goes, in pixels from the axis' first end
// (axisMin), the multiple of the grid step it stands for, and its text.
struct AxisTick {
    int offset = 0;
    double index = 0;
    QString text;
};

// The decimals of every number of an axis running from axisMin to axisMax
// (SI units, either order) in the display unit (`unitFactor` SI units to
// one): those the grid step needs to tell its lines apart, more where a limit
// needs them to be written as it is, but no more than 3 beyond the step's (a
// thousandth of a step). One count for the whole axis, ends included. 0 for
// an axis without a grid.
int axisDecimals(double axisMin, double axisMax, double unitFactor);

// A number of that axis: `value` (SI units) in the display unit with the
// axis' decimals.
QString axisNumberText(double value, double axisMin, double axisMax, double unitFactor);

// The numbers of an axis running from axisMin to axisMax (SI units, either
// order) over `extent` pixels at `pixelsPerUnit`: one at every grid line of
// the shared grid step rule that lies on the axis, its ends included. Each
// text is the value in the display unit (`unitFactor` SI units to one) with
// the axis' decimals. None for an axis without a grid.
std::vector<AxisTick> axisTicks(double axisMin, double axisMax, double pixelsPerUnit, int extent,
                                double unitFactor);

// The captions of the axes' ends as the axes' numbers write them: the limits
// `scale` holds, each with the decimals of its axis, so that a caption and
// the numbers beside it read alike ("-500", "-400", ..., "500"). An axis
// without a grid keeps the captions of `typed`.
AxisLabels axisEndLabels(const GraphScale& scale, const AxisLabels& typed);

// Everything around a plot area that carries numbers and titles.
struct AxisDecoration {
    QRect plot;                           // the plot area on the surface; its bottom edge lies at
                                          // plot.y() + plot.height(), where the grid puts offset 0
    QSize surface;                        // texts stay within 0,0 .. this size
    std::vector<AxisTick> potentialTicks; // below the plot, offsets from its left edge
    std::vector<AxisTick> capacitanceTicks; // left of the plot, offsets up from its bottom
    QString potentialTitle;                 // centred below the plot
    QString capacitanceTitle;               // above the plot's left end
    std::vector<QRect> keepClear;           // texts already there, which nothing covers
    int gapX = 2; // pixels between the plot's left edge and the numbers there
    int gapY = 2; // pixels between the plot's bottom edge and the numbers there
};

// The decoration of a graph whose axes `scale` holds, drawn over `plot` at
// `potScale` pixels per volt and `capScale` pixels per farad: potentials in
// mV, capacitances in the display unit, each axis with its own decimals.
AxisDecoration graphAxisDecoration(const GraphScale& scale, const QRect& plot, double potScale,
                                   double capScale, const QString& capacitanceTitle);

struct PlacedText {
    QRect box; // what the text covers; it is written at the box's top-left
    QString text;
    bool operator==(const PlacedText&) const = default;
};

// Where the titles and numbers go, measured by `canvas`. The titles come
// first: the vertical one above the plot's left end (or its right end, or inside
// its top left corner, where a text of `keepClear` is in the way), the potential one
// centred in a row of its own below the numbers, or within their row when
// the surface has no room for a second. A number is centred on its grid
// line, right-aligned beside the plot's left edge or below its bottom edge.
// Nothing covers a text of `keepClear` or leaves the surface; numbers too
// close to each other are thinned to every 2nd, 5th, 10th... line, counted
// from the value 0, so that those shown stay evenly spaced.
std::vector<PlacedText> placeAxisTexts(Canvas& canvas, const AxisDecoration& decoration);

// Writes the texts in `color`.
void drawPlacedTexts(Canvas& canvas, const std::vector<PlacedText>& texts, const QColor& color);

// True when `box` covers none of `others`.
bool coversNone(const QRect& box, const std::vector<QRect>& others);
