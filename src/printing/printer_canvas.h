#pragma once

#include "graph/painter_canvas.h"
#include "printing/report.h"

#include <QFont>

class QPainter;

// The report's canvas on a printer (or any paint device): the painter canvas
// of the graph, whose polylines keep a few points a pixel column so that a
// curve of a million points makes a page that prints and opens quickly, with
// the two fonts of the report. Body text is written on an opaque white
// background.
class PrinterCanvas : public PainterCanvas, public ReportFonts {
public:
    PrinterCanvas(QPainter& painter, const QFont& titleFont, const QFont& bodyFont);

    void text(int x, int y, const QString& s) override;
    void useFont(ReportFont font) override;

private:
    QFont title_;
    QFont body_;
    bool opaqueText_ = false;
};
