#pragma once

#include "graph/canvas.h"

#include <QPolygon>
#include <QRect>
#include <optional>

class QPainter;
class QPen;

// The QPen of a canvas pen: at least one pixel wide, solid or dotted.
QPen canvasPen(const QColor& color, int width, PenStyle style);

// Builds a polyline from consecutive points, keeping of the points that stay
// in one pixel column only what the column shows: its lowest, highest and
// last point, in the order that draws the same pixels. A curve of a million
// points over a few hundred columns thus keeps a few points a column.
class ColumnPolyline {
public:
    // Starts afresh at `p`.
    void start(QPoint p);
    // The next point of the line.
    void add(QPoint p);
    // True while no point was started.
    bool isEmpty() const { return points_.isEmpty(); }
    // The points kept so far, with the open column closed.
    const QPolygon& points();
    // Keeps only the last point, the start of what follows.
    void keepLast();
    // Points kept, not counting an open column.
    qsizetype size() const { return points_.size(); }
    bool columnOpen() const { return column_; }
    void clear();

private:
    void closeColumn();

    QPolygon points_;
    bool column_ = false; // points after the last kept one stay in its column
    int lo_ = 0;          // their lowest, highest and last y
    int hi_ = 0;
    int last_ = 0;
};

// A canvas over a QPainter (the printer, a picture, any paint device), drawn
// without antialiasing. Consecutive lines are sent as polylines reduced by
// ColumnPolyline, so that a curve of many points makes a page or a file that
// draws quickly with the same picture. Rectangle outlines lie inside the
// rectangle whatever the pen width, so bands drawn next to a frame never
// trim it. Lines may be clipped to a rectangle here, for paint devices that
// do not clip themselves (an SVG file keeps every point it is given).
class PainterCanvas : public Canvas {
public:
    explicit PainterCanvas(QPainter& painter);
    ~PainterCanvas() override;

    void setPen(const QColor& color, int width, PenStyle style) override;
    void setBrush(const QColor& color) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void text(int x, int y, const QString& s) override;
    QSize textSize(const QString& s) override;

    // Lines drawn from now on keep only their parts within `clip` (pixel
    // centres, both edges included); none for no clipping.
    void setLineClip(std::optional<QRect> clip);

    // Draws the polyline collected so far.
    void flush();

protected:
    QPainter& painter() { return p_; }

private:
    void send(const QPolygon& line);

    QPainter& p_;
    QColor penColor_;
    int penWidth_ = -1;
    PenStyle penStyle_ = PenStyle::Solid;
    QColor brush_ = Qt::white;
    std::optional<QRect> clip_;

    int cx_ = 0; // current position
    int cy_ = 0;
    ColumnPolyline line_; // the polyline being collected, from the current start
};
