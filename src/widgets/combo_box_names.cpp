/*
 * Registers an accessible-interface factory that answers for QComboBox widgets. The name the
 * program set is their name, and the current or typed text is their value. For any other class
 * name, or for an object that is not a widget, the factory returns null, so Qt's own interfaces
 * handle it. Popup handling and the one child follow the box's view.
 */
#include "widgets/combo_box_names.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace {

class NamedComboBoxAccessible final : public QAccessibleWidget {
public:
    explicit NamedComboBoxAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            // A box without a name is heard by its current item.
            if (const QString name = box()->accessibleName(); !name.isEmpty())
                return name;
            return currentText();
        case QAccessible::Value:
            return currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // The list that opens is the one child, as with Qt's own interface.
    int childCount() const override { return box()->view() ? 1 : 0; }
    // The only valid index is 0, and only while the box has a view.
    QAccessibleInterface* child(int index) const override {
        if (index != 0 || !box()->view())
            return nullptr;
        return QAccessible::queryAccessibleInterface(box()->view());
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return box()->view() && child && child->object() == box()->view() ? 0 : -1;
    }

    // Expanded follows whether the popup list is visible right now.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view() && box()->view()->isVisible();
        s.editable = box()->isEditable();
        return s;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    // Both actions toggle the popup: they hide it when it is open and show it otherwise. Any other
    // action goes to the base class.
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            if (box()->view() && box()->view()->isVisible())
                box()->hidePopup();
            else
                box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
    // An editable box reports what is typed in its field, which may differ from the selected
    // item's text.
    QString currentText() const {
        return box()->isEditable() && box()->lineEdit() ? box()->lineEdit()->text()
                                                        : box()->currentText();
    }
};

// The static_cast relies on the class-name check just above it.
QAccessibleInterface* comboBoxInterface(const QString& className, QObject* object) {
    if (className != QLatin1String("QComboBox") || !object || !object->isWidgetType())
        return nullptr;
    return new NamedComboBoxAccessible(static_cast<QComboBox*>(object));
}

} // namespace

void installComboBoxNames() {
    QAccessible::installFactory(&comboBoxInterface);
}
