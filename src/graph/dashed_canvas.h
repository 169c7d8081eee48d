#pragma once

#include "graph/canvas.h"

#include <array>
#include <cstdint>

// A dash pattern: lengths in pixels of a one-pixel pen, drawn and left out
// by turns ({10, 4}: ten drawn, four left out, again and again); a 0 ends
// the pattern early. No lengths: a solid line.
struct DashPattern {
    std::array<std::uint8_t, 6> lengths{};
    bool solid() const { return lengths[0] == 0; }
    bool operator==(const DashPattern&) const = default;
};

// Draws the lines of a polyline onto `target` with a dash pattern whose
// place carries on from one line to the next, so that a curve of many short
// lines is dashed as one line is. Lengths are counted in pixels along the
// longer axis of each line and grow with `penScale` (the pen's width in
// pixels). moveTo starts the pattern anew; everything but lines is passed on.
// While it draws, nothing else may draw on the target.
class DashedCanvas : public Canvas {
public:
    DashedCanvas(Canvas& target, const DashPattern& pattern, int penScale = 1);

    void setPen(const QColor& color, int width, PenStyle style) override;
    void setBrush(const QColor& color) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void text(int x, int y, const QString& s) override;
    QSize textSize(const QString& s) override;

private:
    // The line to (x, y), `steps` pixels long, in its dashes and gaps.
    void split(int x, int y, long long steps);
    // A line on the target, which is moved to its start unless there.
    void draw(int x0, int y0, int x1, int y1);

    Canvas& target_;
    std::array<int, 6> lengths_{}; // scaled, 0 where the pattern ends
    int count_ = 0;                // lengths in the pattern
    int element_ = 0;              // the length the pen is in: even drawn, odd left out
    int into_ = 0;                 // pixels of it gone by
    int x_ = 0;                    // current position
    int y_ = 0;
    // Where the target's pen stands after the last piece drawn, if valid.
    int targetX_ = 0;
    int targetY_ = 0;
    bool targetValid_ = false;
    // The pen last passed on.
    bool penSet_ = false;
    QColor penColor_;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
};
