#include "graph/painter_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

PainterCanvas::PainterCanvas(QPainter& painter) : p_(painter) {
    p_.setRenderHint(QPainter::Antialiasing, false);
}

QPen canvasPen(const QColor& color, int width, PenStyle style) {
    QPen pen(color);
    pen.setWidth(std::max(width, 1));
    pen.setStyle(style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    return pen;
}

void PainterCanvas::setPen(const QColor& color, int width, PenStyle style) {
    // Curves set the same pen for every point; a new QPen each time would
    // cost more than the line.
    if (width == penWidth_ && style == penStyle_ && color == penColor_)
        return;
    penColor_ = color;
    penWidth_ = width;
    penStyle_ = style;
    p_.setPen(canvasPen(color, width, style));
}

void PainterCanvas::setBrush(const QColor& color) {
    p_.setBrush(color);
}

void PainterCanvas::moveTo(int x, int y) {
    cx_ = x;
    cy_ = y;
}

void PainterCanvas::lineTo(int x, int y) {
    p_.drawLine(cx_, cy_, x, y);
    cx_ = x;
    cy_ = y;
}

void PainterCanvas::rectangle(int x1, int y1, int x2, int y2) {
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1)
        return;
    const QBrush brush = p_.brush();
    p_.fillRect(x1, y1, x2 - x1, y2 - y1, brush);
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    p_.setBrush(brush);
}

void PainterCanvas::text(int x, int y, const QString& s) {
    p_.drawText(QPoint(x, y + p_.fontMetrics().ascent()), s);
}
