#pragma once

#include <QColor>
#include <QSize>
#include <QString>

enum class PenStyle { Solid, Dot };

// The small drawing surface the graph and the report draw on: a pen (colour,
// width, style), a brush, a current position, lines, rectangles and text.
// Coordinates are whole pixels of the surface, origin at its top-left corner.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void setPen(const QColor& color, int width, PenStyle style) = 0;
    virtual void setBrush(const QColor& color) = 0;
    virtual void moveTo(int x, int y) = 0;
    // A line from the current position to (x, y), both end pixels included;
    // (x, y) becomes the current position.
    virtual void lineTo(int x, int y) = 0;
    // The line on through several points that all lie in column x: to
    // (x, first), then over the rows low .. high (low <= first, last <=
    // high), ending at (x, last), which becomes the current position. What
    // lineTo through those points draws, wherever a line covers both its
    // end pixels; a long curve has many points a column and hands each
    // column over at once.
    virtual void columnTo(int x, int first, int low, int high, int last) {
        lineTo(x, first);
        lineTo(x, low);
        if (high != low)
            lineTo(x, high);
        if (last != high)
            lineTo(x, last);
    }
    // Fills x1 .. x2 - 1, y1 .. y2 - 1 with the brush and outlines it with
    // the pen.
    virtual void rectangle(int x1, int y1, int x2, int y2) = 0;
    // Text whose top-left corner is at (x, y).
    virtual void text(int x, int y, const QString& s) = 0;
    // The box text() covers: the text's advance and the font's height, in
    // pixels of the surface, so that texts can be placed without overlaps.
    virtual QSize textSize(const QString& s) = 0;
};
