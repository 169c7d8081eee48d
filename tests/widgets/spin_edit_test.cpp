#include "widgets/spin_edit.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <gtest/gtest.h>

namespace {

// What a screen reader reads from a spin edit: its value and its limits.
TEST(SpinEditAccessibility, ExposesValueMinimumAndMaximum) {
    SpinEdit spin;
    spin.setRange(2, 4);
    spin.setValue(3);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&spin);
    ASSERT_NE(accessible, nullptr);
    QAccessibleValueInterface* value = accessible->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 3);
    EXPECT_EQ(value->minimumValue().toInt(), 2);
    EXPECT_EQ(value->maximumValue().toInt(), 4);
    EXPECT_EQ(value->minimumStepSize().toInt(), 1);

    // Typed text is read as the operator typed it; a value set by the reader
    // keeps to the limits like one set by the program.
    spin.setText(QStringLiteral("7"));
    EXPECT_EQ(value->currentValue().toInt(), 7);
    value->setCurrentValue(9);
    EXPECT_EQ(spin.text(), QStringLiteral("4"));
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("4"));
}

} // namespace
