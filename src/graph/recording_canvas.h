#pragma once

#include "graph/canvas.h"

#include <QRect>
#include <vector>

// A canvas that keeps every call, for tests that check what was drawn
// without reading pixels. Texts measure `charWidth` pixels a character and
// `lineHeight` pixels high, so that their places can be stated exactly.
class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(int charWidth = 6, int lineHeight = 12)
        : charWidth_(charWidth), lineHeight_(lineHeight) {}

    enum class Op { Pen, Brush, MoveTo, LineTo, Rectangle, Text };
    struct Call {
        Op op = Op::Pen;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0; // position, or rectangle corners
        QColor color;                       // pen or brush colour
        int width = 0;
        PenStyle style = PenStyle::Solid;
        QString text;
    };

    void setPen(const QColor& color, int width, PenStyle style) override;
    void setBrush(const QColor& color) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void text(int x, int y, const QString& s) override;
    QSize textSize(const QString& s) override;

    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

    // A line drawn, with the pen in force when it was drawn.
    struct Line {
        int x1, y1, x2, y2;
        QColor color;
        PenStyle style;
    };
    std::vector<Line> lines() const;

    // A text written, with the box it covers.
    struct Text {
        QRect box;
        QString text;
        QColor color;
    };
    std::vector<Text> texts() const;

private:
    std::vector<Call> calls_;
    int charWidth_;
    int lineHeight_;
};
