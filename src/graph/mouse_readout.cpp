/*
 * Turns pointer pixels into status-bar texts by inverting the GraphScale mapping. The two per-axis
 * readouts format with each axis' decimals, and pointerReadout joins them. It yields none while
 * either scale is still zero.
 */
#include "graph/mouse_readout.h"

#include "core/fixed_notation.h"

bool isShiftOnlyRelease(Qt::KeyboardModifiers modifiers, Qt::MouseButtons heldButtons) {
    // Other modifier bits, such as the keypad flag, are masked off, so only these four keys are
    // compared.
    const Qt::KeyboardModifiers keys =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return keys == Qt::ShiftModifier && heldButtons == Qt::NoButton;
}

std::optional<QString> capacitanceReadout(const GraphScale& s, int height, int y,
                                          const QString& unitName) {
    if (s.capScale == 0 || s.capUnitFactor == 0)
        return std::nullopt;
    // Rows count from the bottom: y equal to height gives capAxisMin.
    const double c = (height - y) / s.capScale + s.capAxisMin;
    return fixedText(c / s.capUnitFactor, s.capDecimals) + QLatin1Char(' ') + unitName;
}

std::optional<QString> potentialReadout(const GraphScale& s, int x) {
    if (s.potScale == 0)
        return std::nullopt;
    // p is in volts, so it is multiplied by 1000 to show mV.
    const double p = x / s.potScale + s.potAxisMin;
    return fixedText(p * 1000, s.potDecimals) + QStringLiteral(" mV");
}

std::optional<QString> pointerReadout(const GraphScale& s, int height, int x, int y,
                                      const QString& unitName, bool difference) {
    const auto potential = potentialReadout(s, x);
    const auto capacitance = capacitanceReadout(s, height, y, unitName);
    if (!potential || !capacitance)
        return std::nullopt;
    return QStringLiteral("E = ") + *potential +
           (difference ? QStringLiteral("   \u0394C = ") : QStringLiteral("   C = ")) +
           *capacitance;
}
