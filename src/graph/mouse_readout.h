#pragma once

#include "graph/graph_scale.h"

#include <QString>
#include <Qt>
#include <optional>

// A release over the graph reads the axis only while exactly the Shift key
// is held: no Ctrl, Alt or Meta, and no other mouse button still down (the
// released button itself no longer counts as held).
bool isShiftOnlyRelease(Qt::KeyboardModifiers modifiers, Qt::MouseButtons heldButtons);

// The capacitance level of pixel row `y` of a plot area `height` pixels high,
// in the display unit with its decimals, then " " and the unit's name:
// "50.11 nF". None while the vertical axis was never scaled.
std::optional<QString> capacitanceReadout(const GraphScale& scale, int height, int y,
                                          const QString& unitName);

// The potential of pixel column `x` of the plot area, in mV with the
// potential decimals and " mV": "450.2 mV". None while the potential axis
// was never scaled.
std::optional<QString> potentialReadout(const GraphScale& scale, int x);

// What the status bar shows while the pointer is at (x, y) over a plot area
// `height` pixels high: the potential and the capacitance (or, for the
// difference graphs, the difference) under it, each with its axis' decimals
// and unit: "E = 450.2 mV   C = 50.11 nF". None while an axis was never
// scaled.
std::optional<QString> pointerReadout(const GraphScale& scale, int height, int x, int y,
                                      const QString& unitName, bool difference);
