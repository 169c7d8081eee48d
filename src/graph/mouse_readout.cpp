#include "graph/mouse_readout.h"

#include "core/fixed_notation.h"

bool isShiftOnlyRelease(Qt::KeyboardModifiers modifiers, Qt::MouseButtons heldButtons) {
    const Qt::KeyboardModifiers keys =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return keys == Qt::ShiftModifier && heldButtons == Qt::NoButton;
}

std::optional<QString> capacitanceReadout(const GraphScale& s, int height, int y,
                                          const QString& unitName) {
    if (s.CapScale == 0 || s.CapUnitFactor == 0)
        return std::nullopt;
    const double c = (height - y) / s.CapScale + s.CapAxisMin;
    return fixedText(c / s.CapUnitFactor, s.CapDecimals) + QLatin1Char(' ') + unitName;
}
