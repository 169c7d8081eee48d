/*
 * Shows a field's state through its colour, style sheet, hint, accessible description and a
 * dynamic property.
 */
#include "widgets/field_marks.h"

#include "widgets/hints.h"

#include <QLineEdit>

void showFieldLook(QLineEdit* edit, FieldLook look, const QString& hint) {
    setHint(edit, hint);
    edit->setAccessibleDescription(look == FieldLook::Plain ? QString() : hint);
    QString style;
    // Plain leaves the style empty, which clears the colours of an earlier look.
    if (look == FieldLook::NotInForce)
        style = QStringLiteral("QLineEdit { color: #b00000; background: #ffe0e0; }");
    else if (look == FieldLook::Fixed)
        style = QStringLiteral("QLineEdit { background: palette(window); }");
    // Setting a style sheet restyles the widget: only when it changes.
    if (edit->styleSheet() != style)
        edit->setStyleSheet(style);
    // Set on every call, so the property never keeps an earlier mark.
    edit->setProperty("notInForce", look == FieldLook::NotInForce);
}
