#pragma once

#include "graph/canvas.h"

#include <QPoint>
#include <QRect>
#include <algorithm>

// Passes the drawing on to `inner` and notes the box of every pixel the
// lines drawn through it may set: from the pen's position to each line's
// end, widened by the pen's block. What was drawn is shown by painting
// that box again.
class SegmentBoxCanvas final : public Canvas {
public:
    // `pen`: where the pen of `inner` stands.
    SegmentBoxCanvas(Canvas& inner, QPoint pen) : inner_(inner), x_(pen.x()), y_(pen.y()) {}

    // Empty while only the pen moved.
    QRect box() const { return box_; }

    void setPen(const QColor& color, int width, PenStyle style) override {
        penWidth_ = width;
        inner_.setPen(color, width, style);
    }
    void setBrush(const QColor& color) override { inner_.setBrush(color); }
    void moveTo(int x, int y) override {
        x_ = x;
        y_ = y;
        inner_.moveTo(x, y);
    }
    void lineTo(int x, int y) override {
        // A pen w pixels wide sets a w x w block for each pixel of the line,
        // (w - 1) / 2 pixels above and left of it.
        const int w = penWidth_ < 1 ? 1 : penWidth_;
        const int before = (w - 1) / 2;
        box_ |= QRect(QPoint(std::min(x_, x) - before, std::min(y_, y) - before),
                      QPoint(std::max(x_, x) - before + w - 1, std::max(y_, y) - before + w - 1));
        x_ = x;
        y_ = y;
        inner_.lineTo(x, y);
    }
    void rectangle(int x1, int y1, int x2, int y2) override {
        box_ |= QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
        inner_.rectangle(x1, y1, x2, y2);
    }
    void text(int x, int y, const QString& s) override {
        box_ |= QRect(QPoint(x, y), inner_.textSize(s));
        inner_.text(x, y, s);
    }
    QSize textSize(const QString& s) override { return inner_.textSize(s); }

private:
    Canvas& inner_;
    int x_;
    int y_;
    int penWidth_ = 1;
    QRect box_;
};
