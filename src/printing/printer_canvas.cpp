#include "printing/printer_canvas.h"

#include "graph/painter_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

// A polyline is sent in pieces of this many points; each piece starts where
// the last one ended.
constexpr int kPieceSize = 256;

} // namespace

PrinterCanvas::PrinterCanvas(QPainter& painter, const QFont& titleFont, const QFont& bodyFont)
    : p_(painter), title_(titleFont), body_(bodyFont) {
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setFont(body_);
}

PrinterCanvas::~PrinterCanvas() {
    flush();
}

void PrinterCanvas::setPen(const QColor& color, int width, PenStyle style) {
    if (width == penWidth_ && style == penStyle_ && color == penColor_)
        return;
    flush();
    penColor_ = color;
    penWidth_ = width;
    penStyle_ = style;
    QPen pen = canvasPen(color, width, style);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::BevelJoin);
    p_.setPen(pen);
}

void PrinterCanvas::setBrush(const QColor& color) {
    brush_ = color;
}

void PrinterCanvas::moveTo(int x, int y) {
    flush();
    cx_ = x;
    cy_ = y;
}

void PrinterCanvas::lineTo(int x, int y) {
    if (line_.isEmpty()) {
        line_.append(QPoint(cx_, cy_));
        column_ = false;
    }
    const QPoint& back = line_.last();
    if (x == back.x()) {
        // Still in the column of the last point kept: only its span counts.
        if (!column_) {
            column_ = true;
            lo_ = hi_ = back.y();
        }
        lo_ = std::min(lo_, y);
        hi_ = std::max(hi_, y);
        last_ = y;
    } else {
        closeColumn();
        line_.append(QPoint(x, y));
        if (line_.size() >= kPieceSize) {
            const QPoint end = line_.last();
            p_.drawPolyline(line_);
            line_.clear();
            line_.append(end);
        }
    }
    cx_ = x;
    cy_ = y;
}

void PrinterCanvas::closeColumn() {
    if (!column_)
        return;
    column_ = false;
    const int x = line_.last().x();
    // The column's points cover exactly lo .. hi; the line goes on from the
    // last of them.
    for (int y : {lo_, hi_, last_}) {
        if (line_.last().y() != y)
            line_.append(QPoint(x, y));
    }
}

void PrinterCanvas::flush() {
    if (line_.isEmpty())
        return;
    closeColumn();
    if (line_.size() == 1)
        p_.drawPoint(line_.first());
    else
        p_.drawPolyline(line_);
    line_.clear();
}

void PrinterCanvas::rectangle(int x1, int y1, int x2, int y2) {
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

void PrinterCanvas::text(int x, int y, const QString& s) {
    flush();
    const QFontMetrics fm(p_.font(), p_.device());
    if (opaqueText_)
        p_.fillRect(x, y, fm.horizontalAdvance(s), fm.ascent() + fm.descent(), Qt::white);
    p_.drawText(QPoint(x, y + fm.ascent()), s);
}

void PrinterCanvas::useFont(ReportFont font) {
    flush();
    opaqueText_ = font == ReportFont::Body;
    p_.setFont(font == ReportFont::Title ? title_ : body_);
}
