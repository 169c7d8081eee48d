/*
 * Keeps every canvas call in order as one Call in calls_, drawing nothing. Each call is stored
 * whole, so later queries can replay the sequence. texts() and lines() walk calls_ from the start,
 * carrying forward the pen and the current position as a drawing would. Text sizes come from the
 * fixed charWidth_ and lineHeight_, not from a font.
 */
#include "graph/recording_canvas.h"

void RecordingCanvas::setPen(const QColor& color, int width, PenStyle style) {
    Call c;
    c.op = Op::Pen;
    c.color = color;
    c.width = width;
    c.style = style;
    calls_.push_back(c);
}

void RecordingCanvas::setBrush(const QColor& color) {
    Call c;
    c.op = Op::Brush;
    c.color = color;
    calls_.push_back(c);
}

void RecordingCanvas::moveTo(int x, int y) {
    Call c;
    c.op = Op::MoveTo;
    c.x1 = x;
    c.y1 = y;
    calls_.push_back(c);
}

void RecordingCanvas::lineTo(int x, int y) {
    Call c;
    c.op = Op::LineTo;
    c.x1 = x;
    c.y1 = y;
    calls_.push_back(c);
}

void RecordingCanvas::rectangle(int x1, int y1, int x2, int y2) {
    Call c;
    c.op = Op::Rectangle;
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    calls_.push_back(c);
}

void RecordingCanvas::text(int x, int y, const QString& s) {
    Call c;
    c.op = Op::Text;
    c.x1 = x;
    c.y1 = y;
    c.text = s;
    calls_.push_back(c);
}

// The width is charWidth_ per UTF-16 unit of `s`: "abc" with charWidth_ 6 gives 18. texts()
// reports the same box for a recorded text.
QSize RecordingCanvas::textSize(const QString& s) {
    return QSize(charWidth_ * static_cast<int>(s.size()), lineHeight_);
}

std::vector<RecordingCanvas::Text> RecordingCanvas::texts() const {
    std::vector<Text> out;
    // A text drawn before any setPen gets a default-constructed, invalid QColor.
    QColor color;
    for (const Call& c : calls_) {
        if (c.op == Op::Pen)
            color = c.color;
        else if (c.op == Op::Text)
            out.push_back(
                Text{QRect(QPoint(c.x1, c.y1),
                           QSize(charWidth_ * static_cast<int>(c.text.size()), lineHeight_)),
                     c.text, color});
    }
    return out;
}

std::vector<RecordingCanvas::Line> RecordingCanvas::lines() const {
    std::vector<Line> out;
    // Before any moveTo the position is (0, 0), so a first lineTo(5, 7) gives the line (0, 0)–(5,
    // 7). Each lineTo then starts where the previous one ended.
    int x = 0, y = 0;
    QColor color;
    PenStyle style = PenStyle::Solid;
    for (const Call& c : calls_) {
        switch (c.op) {
        case Op::Pen:
            color = c.color;
            style = c.style;
            break;
        case Op::MoveTo:
            x = c.x1;
            y = c.y1;
            break;
        case Op::LineTo:
            out.push_back(Line{x, y, c.x1, c.y1, color, style});
            x = c.x1;
            y = c.y1;
            break;
        // Brush, Rectangle and Text calls neither move the position nor make a line.
        default:
            break;
        }
    }
    return out;
}
