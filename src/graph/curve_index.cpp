/*
 * Draws the chosen curves from block summaries of their smoothed values instead of smoothing every
 * point on every redraw. build walks the curves once, chaining the smoothing across cycles the
 * same way the point-by-point drawCurves does. For each kBlock points it stores the smoothed value
 * entering the block and the block's lowest and highest smoothed value. drawCurves checks fits and
 * rebuilds where it fails, or falls back on the plain walk where runs of points per pixel column
 * are short. It then steps point by point only where a block crosses a run's edge, and leaves the
 * scale's smoothed value and pen as the plain walk would.
 */
#include "graph/curve_index.h"

#include "graph/comparison_overlays.h"
#include "graph/curve_pixels.h"
#include "graph/cycle_colours.h"
#include "graph/smoothing.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Only the extent of what is recorded is compared, not the table's values; sameEnds adds a check
// of each cycle's first and last drawn value. factor and complement are compared with ==, so any
// change of the damping rebuilds.
bool CurveIndex::fits(const MeasurementState& m, const CurveChoice& choice, double factor,
                      double complement) const {
    return built_ && measurement_ == &m && cycleIndex_ == m.cycleIndex &&
           pointIndex_ == m.pointIndex && pointsPerCycle_ == m.pointsPerCycle &&
           rows_ == m.capacitanceTable.size() && sweepSize_ == m.sweepPotentials.size() &&
           choice_.selection == choice.selection && choice_.selectedCycle == choice.selectedCycle &&
           choice_.graphType == choice.graphType &&
           choice_.referenceCycle == choice.referenceCycle && factor_ == factor &&
           complement_ == complement && sameEnds(m);
}

// Recomputes each held cycle's columns under the current rule and reads its end values again, so a
// cycle whose columns moved fails. NaN counts as equal to NaN here, since == alone would call a
// NaN end changed on every redraw.
bool CurveIndex::sameEnds(const MeasurementState& m) const {
    const CurveRule rule = curveRule(m, choice_);
    auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    for (const Cycle& c : cycles_) {
        if (rule.columns(m, c.cycle) != std::pair<int, int>(c.begin, c.end))
            return false;
        const std::vector<double>& row = m.capacitanceTable[static_cast<size_t>(c.cycle)];
        if (!same(rule.value(row, c.begin), c.firstValue) ||
            !same(rule.value(row, c.end - 1), c.lastValue))
            return false;
    }
    return true;
}

void CurveIndex::forget() {
    // The captured key fields stay; built_ false alone makes fits fail.
    built_ = false;
    cycles_.clear();
    blocks_.clear();
}

void CurveIndex::build(const MeasurementState& m, const CurveChoice& choice, double factor,
                       double complement) {
    forget();
    measurement_ = &m;
    cycleIndex_ = m.cycleIndex;
    pointIndex_ = m.pointIndex;
    pointsPerCycle_ = m.pointsPerCycle;
    rows_ = m.capacitanceTable.size();
    sweepSize_ = m.sweepPotentials.size();
    choice_ = choice;
    factor_ = factor;
    complement_ = complement;

    const CurveRule rule = curveRule(m, choice);
    // One block per kBlock points of a cycle, the last possibly shorter, plus the closing block:
    // columns 0 .. 39 take (40 + 15) / 16 = 3 blocks. Reserving keeps blocks_ from reallocating
    // during the walk.
    size_t blocks = 1;
    for (int c = rule.firstCycle; c <= rule.lastCycle; ++c) {
        const auto [begin, end] = rule.columns(m, c);
        blocks += static_cast<size_t>((end - begin + kBlock - 1) / kBlock);
    }
    blocks_.reserve(blocks);
    // `first` and `smoothed` run over all cycles as one chain, as the polyline does: only the
    // curve's very first point is taken unsmoothed, matching drawCurves from a lifted pen. Each
    // cycle's first block enters with the last value of the cycle before.
    bool first = true;
    double smoothed = std::numeric_limits<double>::quiet_NaN();
    for (int c = rule.firstCycle; c <= rule.lastCycle; ++c) {
        const auto [begin, end] = rule.columns(m, c);
        // A cycle with no drawable columns gets no entry and no block, as the draw loop skips it
        // too.
        if (begin >= end)
            continue;
        const std::vector<double>& row = m.capacitanceTable[static_cast<size_t>(c)];
        cycles_.push_back(
            Cycle{c, begin, end, blocks_.size(), rule.value(row, begin), rule.value(row, end - 1)});
        rule.withValues(row, [&](auto valueOf) {
            for (int b = begin; b < end; b += kBlock) {
                // The draw loop reads this back as blocks[b + 1].enter to resume smoothing after
                // taking block b whole.
                const double enter = smoothed;
                const int blockEnd = std::min(end, b + kBlock);
                int k = b;
                if (first) {
                    smoothed = valueOf(k++);
                    first = false;
                } else {
                    smoothed = smoothStep(smoothed, valueOf(k++), factor, complement);
                }
                double low = smoothed;
                double high = smoothed;
                bool nan = std::isnan(smoothed);
                for (; k < blockEnd; ++k) {
                    smoothed = smoothStep(smoothed, valueOf(k), factor, complement);
                    nan |= std::isnan(smoothed);
                    low = std::min(low, smoothed);
                    high = std::max(high, smoothed);
                }
                // A NaN spoils low and high, so the draw loop never takes this block whole;
                // std::min and std::max alone drop a NaN or keep it depending on argument order.
                if (nan)
                    low = high = std::numeric_limits<double>::quiet_NaN();
                blocks_.push_back(Block{enter, low, high});
            }
        });
    }
    // The closing block has only an enter, the smoothed value after the last point. A skip over
    // the final real block reads it as its next enter, and drawCurves stores it back into the
    // scale.
    blocks_.push_back(Block{smoothed, 0, 0});
    built_ = true;
}

void CurveIndex::drawCurves(Canvas& canvas, GraphScale& s, const MeasurementState& m,
                            const PlotOptions& o, int height) {
    // Blocks stand in for their points only where a block's lowest and
    // highest value give its lowest and highest row, which a finite
    // capacitance scale other than 0 guarantees (the mapping keeps or
    // reverses the order of the values, infinities included).
    const bool ordered =
        std::isfinite(s.capScale) && s.capScale != 0 && std::isfinite(s.capAxisMin);
    // A pen already down means the curve continues a polyline whose smoothing state the index was
    // not built from.
    if (!s.penUp || !ordered) {
        ::drawCurves(canvas, s, m, o, height);
        return;
    }
    const CurveRule rule = curveRule(m, o.curves);
    const PixelMap map(s, height);
    // The pixel column of each column of the sweep, and where the run of
    // sweep columns in the same pixel column ends: every cycle has the same.
    const SweepColumns sweep = sweepColumns(m, rule, map);
    if (!fits(m, o.curves, s.dampingFactor, s.dampingComplement)) {
        // Counts runs by hopping from each run's start to its end, so runEnd.size() / runs is the
        // average run length. For example, 1000 sweep columns in 50 runs average 20, below the
        // default 32, so the index is dropped and the plain walk draws. With shortestRun 0 the
        // product is 0 and the index is always built.
        size_t runs = 0;
        for (size_t k = 0; k < sweep.runEnd.size(); k = static_cast<size_t>(sweep.runEnd[k]))
            ++runs;
        if (sweep.runEnd.size() < runs * static_cast<size_t>(shortestRun_)) {
            forget();
            ::drawCurves(canvas, s, m, o, height);
            return;
        }
        build(m, o.curves, s.dampingFactor, s.dampingComplement);
    }
    // With no cycles nothing is drawn, and the scale's pen and smoothed value stay as the
    // background left them, as in the plain walk.
    if (cycles_.empty())
        return;

    const double factor = factor_;
    const double complement = complement_;
    const std::vector<int>& pixelColumn = sweep.pixel;
    const std::vector<int>& runEnd = sweep.runEnd;

    ColumnReducer columns(canvas, true);
    bool penSet = false;
    for (size_t ci = 0; ci < cycles_.size(); ++ci) {
        const Cycle& cycle = cycles_[ci];
        if (!penSet || o.colourPerCycle) {
            columns.close();
            canvas.setPen(o.colourPerCycle ? curveColourOf(m, o, cycle.cycle) : o.curve,
                          o.lineWidth, PenStyle::Solid);
            penSet = true;
        }
        const std::vector<double>& row = m.capacitanceTable[static_cast<size_t>(cycle.cycle)];
        const int rawPoint = ci == 0 ? cycle.begin : -1; // the curve's first point: not smoothed
        const Block* blocks = blocks_.data() + cycle.firstBlock;
        auto blockStart = [&](int b) { return cycle.begin + b * kBlock; };

        // Where the smoothing stands: `smoothed` is the value of the point
        // before `at`. The runs of a cycle follow each other, so it only
        // goes on.
        int at = cycle.begin;
        // The smoothed value before the cycle's first point, carried over from the cycle before.
        double smoothed = blocks[0].enter;
        auto step = [&] {
            const double v = rule.value(row, at);
            smoothed = at == rawPoint ? v : smoothStep(smoothed, v, factor, complement);
            ++at;
        };

        while (at < cycle.end) {
            const size_t k = static_cast<size_t>(at);
            const int x = pixelColumn[k];
            const int end = std::min(cycle.end, runEnd[k]);
            const bool one = end - at == 1;
            // The run's values: lowest and highest, and whether one is NaN,
            // which lands at the bottom clamp whatever the order.
            double low = std::numeric_limits<double>::infinity();
            double high = -low;
            bool nan = false;
            auto take = [&](double v) {
                if (std::isnan(v)) {
                    nan = true;
                    return;
                }
                low = std::min(low, v);
                high = std::max(high, v);
            };
            // The run's first point is always smoothed on its own, since its row is the column's
            // first row.
            step();
            const double first = smoothed;
            take(first);
            while (at < end) {
                const int b = (at - cycle.begin) / kBlock;
                const Block& block = blocks[b];
                const int next = std::min(cycle.end, blockStart(b + 1));
                // A block is taken whole only where the walk stands at its first point, it ends
                // within the run and it holds no NaN. Smoothing then resumes from the next block's
                // enter, the value of its last point. For example, a run of columns 5 .. 60 in a
                // cycle starting at 0 steps 6 .. 15, takes 16 .. 31 and 32 .. 47 whole, and steps
                // 48 .. 60, since that block ends at 64.
                if (at == blockStart(b) && next <= end && !std::isnan(block.low)) {
                    take(block.low);
                    take(block.high);
                    at = next;
                    smoothed = blocks[b + 1].enter;
                    continue;
                }
                step();
                take(smoothed);
            }
            // The scale keeps or reverses the order of values, so the rows of low and high bound
            // the rows of every value in the run, and the column spans the pixels the
            // point-by-point walk draws.
            const int firstRow = map.row(first);
            if (one) {
                columns.point(x, firstRow);
                continue;
            }
            int lowRow = firstRow;
            int highRow = firstRow;
            auto takeRow = [&](int r) {
                lowRow = std::min(lowRow, r);
                highRow = std::max(highRow, r);
            };
            // Fails only when every value of the run was NaN.
            if (low <= high) {
                takeRow(map.row(low));
                takeRow(map.row(high));
            }
            if (nan)
                takeRow(map.row(std::numeric_limits<double>::quiet_NaN()));
            // The last row comes from `smoothed`, the run's last point, whether it was reached by
            // stepping or by a block's skip.
            columns.points(x, firstRow, lowRow, highRow, map.row(smoothed));
        }
    }
    columns.close();
    // Leaves the scale as the plain walk would, with the final smoothed value and the pen down, so
    // a following drawPoint continues the curve.
    s.smoothedValue = blocks_.back().enter;
    s.penUp = false;
}

int drawGraph(Canvas& canvas, GraphScale& s, const MeasurementState& m, const PlotOptions& o,
              int width, int height, CurveIndex& index) {
    const int zeroRow = drawPlotBackground(canvas, s, m, o, width, height);
    drawComparisons(canvas, s, o, height);
    // Same order as the plain drawGraph; only the curves go through the index.
    index.drawCurves(canvas, s, m, o, height);
    drawGraphLegend(canvas, s, m, o, width, height);
    return zeroRow;
}
