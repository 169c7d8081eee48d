#include "widgets/combo_box_names.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

QString heard(QComboBox& box, QAccessible::Text t) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
    return iface ? iface->text(t) : QStringLiteral("<no interface>");
}

} // namespace

TEST(ComboBoxNames, AListIsHeardByItsNameWithItsItemAsValue) {
    installComboBoxNames();
    installComboBoxNames(); // a second time changes nothing

    QComboBox unit;
    unit.addItems({"pF", "nF"});
    unit.setCurrentIndex(1);
    unit.setAccessibleName("Capacitance unit");
    EXPECT_EQ(heard(unit, QAccessible::Name), "Capacitance unit");
    EXPECT_EQ(heard(unit, QAccessible::Value), "nF");
    unit.setCurrentIndex(0); // the value follows the item, the name stays
    EXPECT_EQ(heard(unit, QAccessible::Name), "Capacitance unit");
    EXPECT_EQ(heard(unit, QAccessible::Value), "pF");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&unit);
    EXPECT_EQ(iface->role(), QAccessible::ComboBox);
    EXPECT_TRUE(iface->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::showMenuAction()));
    ASSERT_EQ(iface->childCount(), 1); // the list that opens
    EXPECT_EQ(iface->child(0)->object(), static_cast<QObject*>(unit.view()));
    EXPECT_EQ(iface->indexOfChild(iface->child(0)), 0);

    // An editable list gives what is typed as its value.
    QComboBox typed;
    typed.setEditable(true);
    typed.addItems({"Ag/AgCl"});
    typed.setAccessibleName("Reference electrode");
    typed.lineEdit()->setText("Hg/HgO");
    EXPECT_EQ(heard(typed, QAccessible::Name), "Reference electrode");
    EXPECT_EQ(heard(typed, QAccessible::Value), "Hg/HgO");

    // Without a name the list keeps being heard by its item.
    QComboBox unnamed;
    unnamed.addItems({"LPT1"});
    EXPECT_EQ(heard(unnamed, QAccessible::Name), "LPT1");
}
