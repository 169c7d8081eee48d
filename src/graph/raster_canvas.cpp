#include "graph/raster_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace {

quint32 pixelOf(const QColor& c) {
    return 0xff000000u | (c.rgb() & 0x00ffffffu);
}

long long floorDiv(long long a, long long b) { // b > 0
    long long q = a / b;
    if (a % b != 0 && a < 0)
        --q;
    return q;
}

// The minor coordinate of step t of a line whose major coordinate moves by
// `major` (> 0 steps) while the minor one moves by `minor`: the nearest
// pixel, a half going upwards.
long long minorAt(long long start, long long minor, long long major, long long t) {
    return start + floorDiv(2 * minor * t + major, 2 * major);
}

// Narrows [lo, hi] to the steps t whose minor coordinate lies in [0, limit];
// the minor coordinate is monotonic in t. Returns false when none does.
bool clipMinor(long long start, long long minor, long long major, long long limit, long long& lo,
               long long& hi) {
    auto inside = [&](long long t) {
        const long long v = minorAt(start, minor, major, t);
        return v >= 0 && v <= limit;
    };
    if (inside(lo) && inside(hi))
        return true;
    // Direction in which the minor coordinate grows with t.
    const bool rising = minor >= 0;
    auto below = [&](long long t) { // before the inside part (in t order)
        const long long v = minorAt(start, minor, major, t);
        return rising ? v < 0 : v > limit;
    };
    auto above = [&](long long t) { // after the inside part
        const long long v = minorAt(start, minor, major, t);
        return rising ? v > limit : v < 0;
    };
    // First t not below.
    long long a = lo, b = hi + 1;
    while (a < b) {
        const long long m = a + (b - a) / 2;
        if (below(m))
            a = m + 1;
        else
            b = m;
    }
    const long long first = a;
    // First t above.
    a = first;
    b = hi + 1;
    while (a < b) {
        const long long m = a + (b - a) / 2;
        if (above(m))
            b = m;
        else
            a = m + 1;
    }
    const long long end = a; // one past the last inside
    if (first >= end)
        return false;
    lo = first;
    hi = end - 1;
    return true;
}

// Narrows [lo, hi] so that start + dir * t lies in [0, limit].
bool clipMajor(long long start, int dir, long long limit, long long& lo, long long& hi) {
    if (dir > 0) {
        lo = std::max(lo, -start);
        hi = std::min(hi, limit - start);
    } else {
        lo = std::max(lo, start - limit);
        hi = std::min(hi, start);
    }
    return lo <= hi;
}

} // namespace

RasterCanvas::RasterCanvas() {
    resize(0, 0);
}

void RasterCanvas::resize(int width, int height) {
    endText();
    metrics_.reset();
    pending_ = false;
    image_ = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    w_ = image_.width();
    h_ = image_.height();
    bits_ = image_.isNull() ? nullptr : image_.bits();
    stride_ = image_.bytesPerLine();
}

const QImage& RasterCanvas::image() {
    flush();
    return image_;
}

void RasterCanvas::setPen(const QColor& color, int width, PenStyle style) {
    width = std::max(width, 1);
    if (color == penColor_ && style == style_ && width == penWidth_)
        return;
    flush();
    penColor_ = color;
    pen_ = pixelOf(color);
    penWidth_ = width;
    style_ = style;
}

void RasterCanvas::setBrush(const QColor& color) {
    brush_ = pixelOf(color);
}

void RasterCanvas::moveTo(int x, int y) {
    flush();
    cx_ = x;
    cy_ = y;
}

void RasterCanvas::lineTo(int x, int y) {
    if (style_ == PenStyle::Solid && x == cx_) {
        if (pending_) {
            spanLo_ = std::min(spanLo_, y);
            spanHi_ = std::max(spanHi_, y);
        } else {
            pending_ = true;
            spanLo_ = std::min(cy_, y);
            spanHi_ = std::max(cy_, y);
        }
        cy_ = y;
        return;
    }
    flush();
    segment(cx_, cy_, x, y, style_ == PenStyle::Dot);
    cx_ = x;
    cy_ = y;
}

void RasterCanvas::columnTo(int x, int first, int low, int high, int last) {
    lineTo(x, first);
    if (style_ != PenStyle::Solid) {
        Canvas::columnTo(x, first, low, high, last);
        return;
    }
    // In the column now: the rows join its span as lineTo would join them.
    if (pending_) {
        spanLo_ = std::min(spanLo_, low);
        spanHi_ = std::max(spanHi_, high);
    } else {
        pending_ = true;
        spanLo_ = std::min(first, low);
        spanHi_ = std::max(first, high);
    }
    cy_ = last;
}

void RasterCanvas::endText() {
    if (!textPainter_)
        return;
    textPainter_->end();
    textPainter_.reset();
    bits_ = image_.bits(); // the painter may not move the data, but be sure
}

void RasterCanvas::flush() {
    if (textPainter_)
        endText();
    if (!pending_)
        return;
    pending_ = false;
    if (penWidth_ > 1) {
        const int a = (penWidth_ - 1) / 2;
        fill(cx_ - a, spanLo_ - a, cx_ - a + penWidth_, spanHi_ - a + penWidth_, pen_);
        return;
    }
    if (cx_ < 0 || cx_ >= w_)
        return;
    const int lo = std::max(spanLo_, 0);
    const int hi = std::min(spanHi_, h_ - 1);
    for (int y = lo; y <= hi; ++y)
        row(y)[cx_] = pen_;
}

// Walks the one-pixel line from (x0, y0) to (x1, y1), calling plot(x, y, t)
// for step t of each pixel that lies within 0 .. width - 1 + pad and
// 0 .. height - 1 + pad.
template <class Plot> void RasterCanvas::walk(int x0, int y0, int x1, int y1, int pad, Plot plot) {
    const long long xLimit = static_cast<long long>(w_) - 1 + pad;
    const long long yLimit = static_cast<long long>(h_) - 1 + pad;
    const long long dx = static_cast<long long>(x1) - x0;
    const long long dy = static_cast<long long>(y1) - y0;
    const long long adx = std::llabs(dx);
    const long long ady = std::llabs(dy);
    if (adx == 0 && ady == 0) {
        if (x0 >= 0 && x0 <= xLimit && y0 >= 0 && y0 <= yLimit)
            plot(x0, y0, 0);
        return;
    }
    // Both ends inside: so is every pixel between them, nothing to clip.
    const bool inside = x0 >= 0 && x0 <= xLimit && x1 >= 0 && x1 <= xLimit && y0 >= 0 &&
                        y0 <= yLimit && y1 >= 0 && y1 <= yLimit;
    if (adx >= ady) {
        const int sx = dx > 0 ? 1 : -1;
        long long lo = 0, hi = adx;
        if (!inside &&
            (!clipMajor(x0, sx, xLimit, lo, hi) || !clipMinor(y0, dy, adx, yLimit, lo, hi)))
            return;
        const long long den = 2 * adx;
        const long long inc = 2 * dy;
        long long num = 2 * dy * lo + adx;
        // From the first end (lo 0) the quotient is 0 and the rest adx.
        const long long q = lo == 0 ? 0 : floorDiv(num, den);
        long long y = y0 + q;
        long long r = num - q * den; // 0 <= r < den
        int x = static_cast<int>(x0 + sx * lo);
        for (long long t = lo; t <= hi; ++t) {
            plot(x, static_cast<int>(y), t);
            x += sx;
            r += inc;
            if (r >= den) {
                r -= den;
                ++y;
            } else if (r < 0) {
                r += den;
                --y;
            }
        }
    } else {
        const int sy = dy > 0 ? 1 : -1;
        long long lo = 0, hi = ady;
        if (!inside &&
            (!clipMajor(y0, sy, yLimit, lo, hi) || !clipMinor(x0, dx, ady, xLimit, lo, hi)))
            return;
        const long long den = 2 * ady;
        const long long inc = 2 * dx;
        long long num = 2 * dx * lo + ady;
        const long long q = lo == 0 ? 0 : floorDiv(num, den);
        long long x = x0 + q;
        long long r = num - q * den;
        int y = static_cast<int>(y0 + sy * lo);
        for (long long t = lo; t <= hi; ++t) {
            plot(static_cast<int>(x), y, t);
            y += sy;
            r += inc;
            if (r >= den) {
                r -= den;
                ++x;
            } else if (r < 0) {
                r += den;
                --x;
            }
        }
    }
}

void RasterCanvas::segment(int x0, int y0, int x1, int y1, bool dotted) {
    if (w_ == 0 || h_ == 0)
        return;
    const quint32 color = pen_;
    if (penWidth_ == 1) {
        walk(x0, y0, x1, y1, 0, [&](int x, int y, long long t) {
            if (!dotted || (t & 1) == 0)
                row(y)[x] = color;
        });
        return;
    }
    // The line is walked shifted by the pixels a block reaches right and
    // down, so that blocks of pixels just outside the image still count.
    const int w = penWidth_;
    const int b = w / 2;
    walk(x0 + b, y0 + b, x1 + b, y1 + b, w - 1, [&](int x, int y, long long t) {
        // Dots as long as the pen is wide, and gaps as long.
        if (!dotted || t % (2LL * w) == 0)
            block(x - b, y - b);
    });
}

void RasterCanvas::fill(int x1, int y1, int x2, int y2, quint32 color) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, w_);
    y2 = std::min(y2, h_);
    for (int y = y1; y < y2; ++y)
        std::fill(row(y) + x1, row(y) + std::max(x1, x2), color);
}

void RasterCanvas::rectangle(int x1, int y1, int x2, int y2) {
    flush();
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1)
        return;
    fill(x1, y1, x2, y2, brush_);
    // The outline lies inside the rectangle, as wide as the pen.
    const int w = std::min({penWidth_, x2 - x1, y2 - y1});
    fill(x1, y1, x2, y1 + w, pen_);
    fill(x1, y2 - w, x2, y2, pen_);
    fill(x1, y1, x1 + w, y2, pen_);
    fill(x2 - w, y1, x2, y2, pen_);
}

void RasterCanvas::text(int x, int y, const QString& s) {
    if (!textPainter_) {
        flush();
        if (image_.isNull())
            return;
        textPainter_ = std::make_unique<QPainter>(&image_);
        textPainter_->setFont(font_);
        textPainter_->setPen(penColor_);
    }
    textPainter_->drawText(QPoint(x, y + textPainter_->fontMetrics().ascent()), s);
}

QSize RasterCanvas::textSize(const QString& s) {
    if (!metrics_)
        metrics_.emplace(image_.isNull() ? QFontMetrics(font_) : QFontMetrics(font_, &image_));
    return QSize(metrics_->horizontalAdvance(s), metrics_->height());
}

void RasterCanvas::setFont(const QFont& font) {
    if (font == font_)
        return;
    endText();
    font_ = font;
    metrics_.reset();
}

void RasterCanvas::copyImage(int x, int y, const QImage& source) {
    flush();
    const QImage from = source.format() == QImage::Format_RGB32
                            ? source
                            : source.convertToFormat(QImage::Format_RGB32);
    const int left = std::max(x, 0);
    const int right = std::min(x + from.width(), w_);
    const int top = std::max(y, 0);
    const int bottom = std::min(y + from.height(), h_);
    if (left >= right)
        return;
    for (int line = top; line < bottom; ++line) {
        const auto* in = reinterpret_cast<const quint32*>(from.constScanLine(line - y));
        std::copy(in + (left - x), in + (right - x), row(line) + left);
    }
}
