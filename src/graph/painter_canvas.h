#pragma once

#include "graph/canvas.h"

class QPainter;
class QPen;

// The QPen of a canvas pen: at least one pixel wide, solid or dotted.
QPen canvasPen(const QColor& color, int width, PenStyle style);

// A canvas over a QPainter (the printer, or any paint device), drawn without
// antialiasing. The painter's font is used for text.
class PainterCanvas : public Canvas {
public:
    explicit PainterCanvas(QPainter& painter);

    void setPen(const QColor& color, int width, PenStyle style) override;
    void setBrush(const QColor& color) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void text(int x, int y, const QString& s) override;

private:
    QPainter& p_;
    QColor penColor_;
    int penWidth_ = -1;
    PenStyle penStyle_ = PenStyle::Solid;
    int cx_ = 0;
    int cy_ = 0;
};
