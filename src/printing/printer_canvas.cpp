/*
 * Draws report text in the report's two fonts on the graph's painter canvas, starting in the body
 * font, with a white box under body text.
 */
#include "printing/printer_canvas.h"

#include <QFontMetrics>
#include <QPainter>

PrinterCanvas::PrinterCanvas(QPainter& painter, const QFont& titleFont, const QFont& bodyFont)
    : PainterCanvas(painter), title_(titleFont), body_(bodyFont) {
    painter.setFont(body_);
}

void PrinterCanvas::text(int x, int y, const QString& s) {
    flush();
    if (opaqueText_) {
        // The white box is the string's measured size in the current font, starting at (x, y).
        const QSize box = textSize(s);
        painter().fillRect(x, y, box.width(), box.height(), Qt::white);
    }
    PainterCanvas::text(x, y, s);
}

void PrinterCanvas::useFont(ReportFont font) {
    flush();
    // Only the body font turns the white box on; title text is drawn without it.
    opaqueText_ = font == ReportFont::Body;
    painter().setFont(font == ReportFont::Title ? title_ : body_);
}
