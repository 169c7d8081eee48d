/*
 * Checks how pointer positions on the plot area become readout text, and which mouse releases ask
 * for one. Both position tests scale the axes through scaledAxes from the same edits: -100 to 1000
 * mV and 0 to 100, with unit index 1, on the default 502 x 441 area. They compare exact strings,
 * and an axis left unscaled gives no value at all.
 */
#include "graph/axis_scale.h"
#include "graph/mouse_readout.h"
#include "scaled_axes.h"

#include <gtest/gtest.h>

TEST(MouseReadout, RowLevelInDisplayUnits) {
    const GraphScale s = scaledAxes("-100", "1000", "0", "100", 1);
    // Row 0 is the top edge and reads the axis maximum; row 441, the area's height, reads the
    // minimum.
    EXPECT_EQ(capacitanceReadout(s, 441, 0, "nF"), QString("100.00 nF"));
    EXPECT_EQ(capacitanceReadout(s, 441, 441, "nF"), QString("0.00 nF"));
    // Row 220 gives 100 * (441 - 220) / 441 = 50.113, shown with two decimals.
    EXPECT_EQ(capacitanceReadout(s, 441, 220, "nF"), QString("50.11 nF"));
    // A release over the frame box, below the plot area: still a level.
    EXPECT_EQ(capacitanceReadout(s, 441, 455, "nF"), QString("-3.17 nF"));
    // A default-built scale counts as unscaled, so no level is given.
    EXPECT_FALSE(capacitanceReadout(GraphScale{}, 441, 10, "pF").has_value());
}

TEST(MouseReadout, OnlyShiftAlone) {
    struct Case {
        Qt::KeyboardModifiers mods;
        Qt::MouseButtons held;
        bool readout;
    } cases[] = {
        {Qt::ShiftModifier, Qt::NoButton, true},
        {Qt::ShiftModifier | Qt::KeypadModifier, Qt::NoButton, true},
        {Qt::ShiftModifier | Qt::ControlModifier, Qt::NoButton, false},
        {Qt::ShiftModifier | Qt::AltModifier, Qt::NoButton, false},
        {Qt::ShiftModifier | Qt::MetaModifier, Qt::NoButton, false},
        {Qt::NoModifier, Qt::NoButton, false},
        {Qt::ControlModifier, Qt::NoButton, false},
        {Qt::ShiftModifier, Qt::LeftButton, false}, // another button still held
    };
    for (const Case& c : cases)
        EXPECT_EQ(isShiftOnlyRelease(c.mods, c.held), c.readout)
            << c.mods.toInt() << " " << c.held.toInt();
}

TEST(MouseReadout, PointerShowsPotentialAndLevelWithTheirDecimals) {
    const GraphScale s = scaledAxes("-100", "1000", "0", "100", 1);
    // The potential at x 251 is -100 + 251 * 1100 / 502 = 450.0 mV, and at x 46 it is 0.797, shown
    // as 0.8. The difference flag only renames C to ΔC; the value is unchanged.
    struct Case {
        int x, y;
        bool difference;
        const char* text;
    } cases[] = {
        {0, 0, false, "E = -100.0 mV   C = 100.00 nF"},
        {502, 441, false, "E = 1000.0 mV   C = 0.00 nF"},
        {251, 220, false, "E = 450.0 mV   C = 50.11 nF"},
        {46, 220, true, "E = 0.8 mV   \u0394C = 50.11 nF"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(pointerReadout(s, 441, k.x, k.y, "nF", k.difference), QString::fromUtf8(k.text))
            << k.x << "," << k.y;
    // Not before both axes were scaled.
    GraphScale potentialOnly = s;
    potentialOnly.capScale = 0;
    EXPECT_FALSE(pointerReadout(potentialOnly, 441, 10, 10, "nF", false).has_value());
    GraphScale capacitanceOnly = s;
    capacitanceOnly.potScale = 0;
    EXPECT_FALSE(pointerReadout(capacitanceOnly, 441, 10, 10, "nF", false).has_value());
}
