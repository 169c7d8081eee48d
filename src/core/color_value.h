#pragma once

#include <QColor>

// Colours are held and stored as one integer: red in the lowest byte, then
// green, then blue (red + 256 * green + 65536 * blue).
inline int colorToInt(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

inline QColor colorFromInt(int v) {
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}
