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
