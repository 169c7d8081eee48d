#include "graph/dashed_canvas.h"

#include <algorithm>
#include <cstdlib>

namespace {

long long floorDiv(long long a, long long b) { // b > 0
    long long q = a / b;
    if (a % b != 0 && a < 0)
        --q;
    return q;
}

// The coordinate `t` of `steps` pixels along a line from `from` that moves
// by `delta`: the nearest pixel, a half going upwards.
int along(int from, long long delta, long long steps, long long t) {
    return static_cast<int>(from + floorDiv(2 * delta * t + steps, 2 * steps));
}

} // namespace

DashedCanvas::DashedCanvas(Canvas& target, const DashPattern& pattern, int penScale)
    : target_(target) {
    const int scale = std::max(penScale, 1);
    for (const std::uint8_t length : pattern.lengths) {
        if (length == 0)
            break;
        lengths_[static_cast<size_t>(count_++)] = length * scale;
    }
    // A pattern of an odd count would draw where it left out the time
    // before: it ends with a gap as long as the last dash.
    if (count_ % 2 == 1) {
        const int last = lengths_[static_cast<size_t>(count_ - 1)];
        lengths_[static_cast<size_t>(count_)] = last;
        ++count_;
    }
}

void DashedCanvas::setPen(const QColor& color, int width, PenStyle style) {
    // A curve sets its pen before every point: only a change is passed on.
    if (penSet_ && color == penColor_ && width == penWidth_ && style == penStyle_)
        return;
    penSet_ = true;
    penColor_ = color;
    penWidth_ = width;
    penStyle_ = style;
    target_.setPen(color, width, style);
}

void DashedCanvas::setBrush(const QColor& color) {
    target_.setBrush(color);
}

void DashedCanvas::moveTo(int x, int y) {
    element_ = 0;
    into_ = 0;
    x_ = x;
    y_ = y;
    targetValid_ = false;
}

void DashedCanvas::lineTo(int x, int y) {
    if (count_ == 0) {
        draw(x_, y_, x, y);
        x_ = x;
        y_ = y;
        return;
    }
    const long long steps = std::max(std::llabs(static_cast<long long>(x) - x_),
                                     std::llabs(static_cast<long long>(y) - y_));
    const long long left = lengths_[static_cast<size_t>(element_)] - into_;
    if (steps < left) {
        // Within the dash or the gap the pen is in: the line drawn whole or
        // not at all, as most lines of a curve of many points are. A point
        // (the first of a curve) is drawn unless the last line ended on it.
        if (element_ % 2 == 0 && (steps != 0 || !targetValid_ || targetX_ != x || targetY_ != y))
            draw(x_, y_, x, y);
        into_ += static_cast<int>(steps);
        x_ = x;
        y_ = y;
        return;
    }
    split(x, y, steps);
}

void DashedCanvas::split(int x, int y, long long steps) {
    const int x0 = x_;
    const int y0 = y_;
    const long long dx = static_cast<long long>(x) - x0;
    const long long dy = static_cast<long long>(y) - y0;
    long long t = 0;
    while (t < steps) {
        const long long take =
            std::min<long long>(lengths_[static_cast<size_t>(element_)] - into_, steps - t);
        if (element_ % 2 == 0)
            draw(along(x0, dx, steps, t), along(y0, dy, steps, t), along(x0, dx, steps, t + take),
                 along(y0, dy, steps, t + take));
        t += take;
        into_ += static_cast<int>(take);
        if (into_ == lengths_[static_cast<size_t>(element_)]) {
            into_ = 0;
            element_ = (element_ + 1) % count_;
        }
    }
    x_ = x;
    y_ = y;
}

void DashedCanvas::draw(int x0, int y0, int x1, int y1) {
    if (!targetValid_ || x0 != targetX_ || y0 != targetY_)
        target_.moveTo(x0, y0);
    target_.lineTo(x1, y1);
    targetX_ = x1;
    targetY_ = y1;
    targetValid_ = true;
}

void DashedCanvas::rectangle(int x1, int y1, int x2, int y2) {
    target_.rectangle(x1, y1, x2, y2);
    targetValid_ = false;
}

void DashedCanvas::text(int x, int y, const QString& s) {
    target_.text(x, y, s);
}

QSize DashedCanvas::textSize(const QString& s) {
    return target_.textSize(s);
}
