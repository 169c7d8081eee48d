#pragma once

#include "graph/canvas.h"
#include "graph/graph_scale.h"

#include <algorithm>

// Pixel coordinates of the plot are kept within this bound before they are
// made whole pixels.
inline constexpr double kPixelLimit = 100000;

// NaN gives the lower bound. Written as two selects, which the compiler
// makes a max and a min without branches: the curve clamps every point.
inline double clampPixel(double v) {
    v = v > -kPixelLimit ? v : -kPixelLimit;
    return v < kPixelLimit ? v : kPixelLimit;
}

// Nearest for a value already within the pixel bound: adding and removing
// 1.5 * 2^52 leaves the double rounded to a whole number in the current
// (nearest, ties to even) rounding mode, which is what nearest() gives, at a
// fraction of its cost; the curve takes this for every point it draws. (The
// build does not allow the compiler to reassociate floating-point sums.)
inline int nearestPixel(double v) {
    constexpr double kRound = 6755399441055744.0; // 1.5 * 2^52
    return static_cast<int>((v + kRound) - kRound);
}

// Where a point of the curve lands on a plot area `height` pixels high.
struct PixelMap {
    double potAxisMin = 0;
    double potScale = 0;
    double capAxisMin = 0;
    double capScale = 0;
    int height = 0;

    PixelMap(const GraphScale& s, int plotHeight)
        : potAxisMin(s.potAxisMin), potScale(s.potScale), capAxisMin(s.capAxisMin),
          capScale(s.capScale), height(plotHeight) {}

    int column(double potential) const {
        return nearestPixel(clampPixel((potential - potAxisMin) * potScale));
    }
    int row(double value) const {
        return height - nearestPixel(clampPixel((value - capAxisMin) * capScale));
    }
};

// Hands the points of a polyline to a canvas a pixel column at a time:
// consecutive points in one column go over as their first, lowest, highest
// and last row (Canvas::columnTo), a column of one point as a plain line.
// Surfaces whose lines cover both end pixels draw the same pixels as they
// would from every point.
class ColumnReducer {
public:
    // With `penUp` the first point only places the pen; otherwise the line
    // goes on from the canvas' current position.
    ColumnReducer(Canvas& canvas, bool penUp) : canvas_(canvas), moveFirst_(penUp) {}

    void point(int x, int y) {
        if (open_ && x == x_) {
            low_ = std::min(low_, y);
            high_ = std::max(high_, y);
            last_ = y;
            several_ = true;
            return;
        }
        close();
        open_ = true;
        several_ = false;
        x_ = x;
        first_ = low_ = high_ = last_ = y;
    }

    // Two or more consecutive points, all in column x, as columnTo takes
    // them.
    void points(int x, int first, int low, int high, int last) {
        if (open_ && x == x_) {
            low_ = std::min(low_, low);
            high_ = std::max(high_, high);
            last_ = last;
            several_ = true;
            return;
        }
        close();
        open_ = true;
        several_ = true;
        x_ = x;
        first_ = first;
        low_ = low;
        high_ = high;
        last_ = last;
    }

    // Hands over the open column, before the pen changes and at the end.
    void close() {
        if (!open_)
            return;
        open_ = false;
        if (moveFirst_) {
            moveFirst_ = false;
            canvas_.moveTo(x_, first_);
            if (several_)
                canvas_.columnTo(x_, first_, low_, high_, last_);
            return;
        }
        if (several_)
            canvas_.columnTo(x_, first_, low_, high_, last_);
        else
            canvas_.lineTo(x_, first_);
    }

private:
    Canvas& canvas_;
    bool moveFirst_;
    bool open_ = false;
    bool several_ = false;
    int x_ = 0;
    int first_ = 0;
    int low_ = 0;
    int high_ = 0;
    int last_ = 0;
};
