#pragma once

#include <QRect>
#include <QSize>

class QFont;
class QWidget;

// The windows are drawn on a design grid made for an 11-pixel dialog font.
// With the desktop's own font, which is usually larger and may be set up to
// 150 % or more, every design place and size grows by the same factor, so
// that each text keeps the room it had on the design grid and the windows
// keep their arrangement. A smaller font keeps the design grid (factor 1).

// The factor for `font`: how much wider and taller its text runs than the
// same text in an 11-pixel font of the same family and of DejaVu Sans (the
// font the design grid was checked with), whichever is more; at least 1.
double designScaleFor(const QFont& font);

// The factor for the application's font, or the one the environment
// variable MORVANE_DESIGN_SCALE gives (0 < factor <= 10).
double designScale();

// A design value, place or size at the application's factor.
int scaledDesign(int value);
QSize scaledDesign(QSize size);
QRect scaledDesign(QRect rect);

// Scales a window laid out on the design grid: the place and size of every
// child widget that no layout manages, and the window's fixed, minimum and
// current size. Call it once, at the end of the window's constructor. Widgets
// placed by Anchors are already scaled and are left alone.
void scaleDesignGeometry(QWidget* window);

// The property that marks a widget as placed at its scaled design place
// already (by Anchors), so that scaleDesignGeometry leaves it alone.
inline constexpr char kDesignScaledProperty[] = "designScaled";
