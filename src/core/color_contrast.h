#pragma once

#include <QColor>

// Text on a coloured background stays readable whatever the desktop's colour
// scheme: the text colour is chosen for the background, never taken from the
// palette (a dark scheme's light text on an amber banner cannot be read).

// Relative luminance of a colour, 0 (black) to 1 (white), as the web's
// accessibility guidelines define it for sRGB.
double relativeLuminance(const QColor& color);

// (L1 + 0.05) / (L2 + 0.05) of the lighter to the darker colour: 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

// Black or white, whichever stands out more against `background`.
QColor readableTextColor(const QColor& background);
