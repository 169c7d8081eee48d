#pragma once

#include "graph/canvas.h"
#include "printing/report.h"

#include <QColor>
#include <QFont>
#include <QPolygon>

class QPainter;

// The report's canvas on a printer (or any paint device). Consecutive lines
// are sent as polylines, and points that stay in one pixel column are
// reduced to the column's span, the way the screen does it: a curve of a
// million points makes a page that prints and opens quickly, with the same
// picture. Rectangle outlines lie inside the rectangle whatever the pen
// width, so bands drawn next to a frame never trim it. Body text is written
// on an opaque white background.
class PrinterCanvas : public Canvas, public ReportFonts {
public:
    PrinterCanvas(QPainter& painter, const QFont& titleFont, const QFont& bodyFont);
    ~PrinterCanvas() override;

    void setPen(const QColor& color, int width, PenStyle style) override;
    void setBrush(const QColor& color) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void text(int x, int y, const QString& s) override;
    void useFont(ReportFont font) override;

    // Draws the polyline collected so far.
    void flush();

private:
    void closeColumn();

    QPainter& p_;
    QFont title_;
    QFont body_;
    bool opaqueText_ = false;
    QColor penColor_;
    int penWidth_ = -1;
    PenStyle penStyle_ = PenStyle::Solid;
    QColor brush_ = Qt::white;

    int cx_ = 0; // current position
    int cy_ = 0;
    QPolygon line_; // the polyline being collected, from the current start
    // Points after the last one in line_ that stay in its column: their
    // lowest, highest and last y.
    bool column_ = false;
    int lo_ = 0;
    int hi_ = 0;
    int last_ = 0;
};
