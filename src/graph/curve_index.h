#pragma once

#include "graph/canvas.h"
#include "graph/curve_plot.h"
#include "graph/graph_scale.h"
#include "measurement/measurement_state.h"

#include <cstddef>
#include <vector>

// The smoothed values of the curves a redraw shows, summed up in blocks of
// consecutive points: the value each block starts from and its lowest and
// highest value. A redraw of a long curve then reads a block instead of its
// points wherever the block lies in one pixel column, and smooths again
// only the points of the blocks that cross from one column to the next, so
// that it costs about columns x cycles, whatever the number of points, and
// draws the very pixels the point-by-point redraw draws.
//
// Built for one measurement, curve choice and smoothing factor; a redraw
// builds it again when the choice, the factor or the recorded points
// change. The values of recorded points are taken to stay as they are:
// whoever replaces them (a file loaded, the data cleared, a run begun)
// calls forget(). As a second guard, the first and last value of every
// cycle drawn must still be those it was built from.
class CurveIndex {
public:
    static constexpr int kBlock = 16;

    // The index is built only where the sweep's runs of points in one pixel
    // column are at least `shortestRun` points long on average (0: always);
    // with shorter runs few blocks fit in a column, and the plain walk
    // draws as fast without building anything.
    explicit CurveIndex(int shortestRun = 2 * kBlock) : shortestRun_(shortestRun) {}

    // True when the index holds the curves of `choice` in `m` smoothed by
    // `factor` (its complement as the plot takes it).
    bool fits(const MeasurementState& m, const CurveChoice& choice, double factor,
              double complement) const;
    void build(const MeasurementState& m, const CurveChoice& choice, double factor,
               double complement);
    // Drops what the index holds, so that the next redraw builds it anew.
    void forget();

    // Draws the chosen curves as drawCurves does, from a fresh start (the
    // pen up after the plot's background), building the index first where
    // it does not fit. Falls back on drawCurves where the index cannot
    // stand in for the points: a pen not up, or a capacitance scale that
    // does not keep the order of the values.
    void drawCurves(Canvas& canvas, GraphScale& scale, const MeasurementState& m,
                    const PlotOptions& options, int height);

    // Blocks held, for tests and benchmarks.
    size_t blockCount() const { return blocks_.empty() ? 0 : blocks_.size() - 1; }

private:
    struct Block {
        double enter; // the smoothed value before the block's first point
        double low;   // NaN when a value of the block is NaN
        double high;
    };
    struct Cycle {
        int cycle;
        int begin; // columns of the sweep drawn
        int end;
        size_t firstBlock;
        double firstValue; // the values of its first and last point drawn
        double lastValue;
    };
    bool sameEnds(const MeasurementState& m) const;

    int shortestRun_;
    bool built_ = false;
    const MeasurementState* measurement_ = nullptr;
    int cycleIndex_ = 0;
    int pointIndex_ = 0;
    int pointsPerCycle_ = 0;
    size_t rows_ = 0;
    size_t sweepSize_ = 0;
    CurveChoice choice_;
    double factor_ = 0;
    double complement_ = 0;

    std::vector<Cycle> cycles_;
    std::vector<Block> blocks_; // and one more: the last smoothed value as its enter
};

// drawGraph with the chosen curves drawn through `index`.
int drawGraph(Canvas& canvas, GraphScale& scale, const MeasurementState& m,
              const PlotOptions& options, int width, int height, CurveIndex& index);
