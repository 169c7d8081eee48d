#include "graph/painter_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>

namespace {

// A polyline is sent in pieces of this many points; each piece starts where
// the last one ended.
constexpr int kPieceSize = 256;

// The part of the segment a-b within `clip` (Liang-Barsky), as the
// fractions t0 <= t1 of the way from a to b; false when none is.
bool clipSegment(QPointF a, QPointF b, const QRectF& clip, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - clip.left(), clip.right() - a.x(), a.y() - clip.top(),
                         clip.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

} // namespace

QPen canvasPen(const QColor& color, int width, PenStyle style) {
    QPen pen(color);
    pen.setWidth(std::max(width, 1));
    pen.setStyle(style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::BevelJoin);
    return pen;
}

// ---- ColumnPolyline ----

void ColumnPolyline::start(QPoint p) {
    points_.clear();
    points_.append(p);
    column_ = false;
}

void ColumnPolyline::add(QPoint p) {
    const QPoint& back = points_.last();
    if (p.x() == back.x()) {
        // Still in the column of the last point kept: only its span counts.
        if (!column_) {
            column_ = true;
            lo_ = hi_ = back.y();
        }
        lo_ = std::min(lo_, p.y());
        hi_ = std::max(hi_, p.y());
        last_ = p.y();
        return;
    }
    closeColumn();
    points_.append(p);
}

void ColumnPolyline::closeColumn() {
    if (!column_)
        return;
    column_ = false;
    const int x = points_.last().x();
    // The column's points cover exactly lo .. hi; the line goes on from the
    // last of them.
    for (int y : {lo_, hi_, last_}) {
        if (points_.last().y() != y)
            points_.append(QPoint(x, y));
    }
}

const QPolygon& ColumnPolyline::points() {
    closeColumn();
    return points_;
}

void ColumnPolyline::keepLast() {
    closeColumn();
    if (points_.isEmpty())
        return;
    const QPoint end = points_.last();
    points_.clear();
    points_.append(end);
}

void ColumnPolyline::clear() {
    points_.clear();
    column_ = false;
}

// ---- PainterCanvas ----

PainterCanvas::PainterCanvas(QPainter& painter) : p_(painter) {
    p_.setRenderHint(QPainter::Antialiasing, false);
}

PainterCanvas::~PainterCanvas() {
    flush();
}

void PainterCanvas::setPen(const QColor& color, int width, PenStyle style) {
    // Curves set the same pen for every point; a new QPen each time would
    // cost more than the line.
    if (width == penWidth_ && style == penStyle_ && color == penColor_)
        return;
    flush();
    penColor_ = color;
    penWidth_ = width;
    penStyle_ = style;
    p_.setPen(canvasPen(color, width, style));
}

void PainterCanvas::setBrush(const QColor& color) {
    brush_ = color;
}

void PainterCanvas::setLineClip(std::optional<QRect> clip) {
    flush();
    clip_ = clip;
}

void PainterCanvas::moveTo(int x, int y) {
    flush();
    cx_ = x;
    cy_ = y;
}

void PainterCanvas::lineTo(int x, int y) {
    if (line_.isEmpty())
        line_.start(QPoint(cx_, cy_));
    line_.add(QPoint(x, y));
    if (line_.size() >= kPieceSize && !line_.columnOpen()) {
        send(line_.points());
        line_.keepLast();
    }
    cx_ = x;
    cy_ = y;
}

void PainterCanvas::flush() {
    if (line_.isEmpty())
        return;
    send(line_.points());
    line_.clear();
}

void PainterCanvas::send(const QPolygon& line) {
    if (!clip_) {
        if (line.size() == 1)
            p_.drawPoint(line.first());
        else
            p_.drawPolyline(line);
        return;
    }
    const QRectF clip(QPointF(clip_->left(), clip_->top()),
                      QPointF(clip_->right(), clip_->bottom()));
    if (line.size() == 1) {
        if (clip_->contains(line.first()))
            p_.drawPoint(line.first());
        return;
    }
    // The visible runs of the line, each drawn as a polyline of its own.
    QPolygonF run;
    auto finishRun = [&] {
        if (run.size() > 1)
            p_.drawPolyline(run);
        run.clear();
    };
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1];
        const QPointF b = line[i];
        double t0, t1;
        if (!clipSegment(a, b, clip, t0, t1)) {
            finishRun();
            continue;
        }
        // On the clip's edge exactly, whatever the rounding of t.
        auto inside = [&](QPointF p) {
            return QPointF(std::clamp(p.x(), clip.left(), clip.right()),
                           std::clamp(p.y(), clip.top(), clip.bottom()));
        };
        const QPointF from = t0 > 0 ? inside(a + (b - a) * t0) : a;
        const QPointF to = t1 < 1 ? inside(a + (b - a) * t1) : b;
        if (run.isEmpty() || run.last() != from) {
            finishRun();
            run.append(from);
        }
        run.append(to);
        if (t1 < 1)
            finishRun();
    }
    finishRun();
}

void PainterCanvas::rectangle(int x1, int y1, int x2, int y2) {
    flush();
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1)
        return;
    p_.fillRect(x1, y1, x2 - x1, y2 - y1, brush_);
    // The outline's pen, w pixels wide, lies along the inside of the edges.
    const int w = std::max(penWidth_, 1);
    const int inset = w / 2;
    const int width = x2 - x1 - w;
    const int height = y2 - y1 - w;
    if (width >= 0 && height >= 0) {
        p_.save();
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(x1 + inset, y1 + inset, width, height);
        p_.restore();
    } else {
        p_.fillRect(x1, y1, x2 - x1, y2 - y1, penColor_);
    }
}

void PainterCanvas::text(int x, int y, const QString& s) {
    flush();
    const QFontMetrics fm(p_.font(), p_.device());
    p_.drawText(QPoint(x, y + fm.ascent()), s);
}

QSize PainterCanvas::textSize(const QString& s) {
    const QFontMetrics fm(p_.font(), p_.device());
    return QSize(fm.horizontalAdvance(s), fm.ascent() + fm.descent());
}
