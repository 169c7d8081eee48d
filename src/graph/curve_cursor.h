#pragma once

#include "graph/curve_plot.h"
#include "graph/graph_scale.h"
#include "measurement/measurement_state.h"

#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// One measured point of a curve shown: its cycle, its column of the sweep
// (the point's number), its potential (V) and its value as measured (F; the
// difference for the difference graphs), not smoothed.
struct CurvePoint {
    int cycle = 0;
    int point = 0;
    double potential = 0;
    double value = 0;
};

// The measured points of the curves a graph shows, in plotting order, and
// an index over them that finds the point nearest to a place on the plot
// without visiting every point: a k-d tree in the values' own units whose
// distances are weighed by the pixel scales of the moment, so that it
// serves every zoom without being built again. The tree is built on the
// first search.
class CurvePoints {
public:
    CurvePoints() = default;
    CurvePoints(const MeasurementState& m, const CurveChoice& choice);

    size_t size() const { return points_.size(); }
    bool empty() const { return points_.empty(); }
    const CurvePoint& operator[](size_t i) const { return points_[i]; }

    // The point nearest on screen to (potential, value), with
    // `pixelsPerVolt` and `pixelsPerFarad` the plot's scales; none when no
    // point has finite values.
    std::optional<size_t> nearest(double potential, double value, double pixelsPerVolt,
                                  double pixelsPerFarad) const;
    // The point with that cycle and number, if shown.
    std::optional<size_t> find(int cycle, int point) const;
    // The point with the number of point `i` in the cycle `cycles` cycles
    // after it (before it for a negative count), or that cycle's point
    // with the nearest number where it has not that one; none when that
    // cycle is not shown.
    std::optional<size_t> inOtherCycle(size_t i, int cycles) const;

private:
    void buildTree() const;
    struct Query {
        double potential, value;
        double pixelsPerVolt, pixelsPerFarad;
    };
    void search(size_t lo, size_t hi, int axis, const Query& q, std::array<double, 2> offset,
                double cellDistance, size_t& best, double& bestDistance) const;

    std::vector<CurvePoint> points_;
    // The k-d tree: indices of the points with finite values, each range
    // split at its middle on potential and value by turns.
    mutable std::vector<std::uint32_t> tree_;
    mutable bool treeBuilt_ = false;
};

// Where point `p` lies on a plot area `height` pixels high, in pixels.
QPointF cursorPixel(const CurvePoint& p, const GraphScale& scale, int height);

// The status bar's text for the cursor on `p`, potential and value with the
// decimals of their axes, the value in the unit `unitFactor` farads named
// `unitName`: "Cycle 2, point 431, E = −69.0 mV, C = 11.52 nF" ("ΔC" for
// the difference graphs), negative numbers with the minus sign.
QString cursorReadout(const CurvePoint& p, const GraphScale& scale, double unitFactor,
                      const QString& unitName, bool difference);
