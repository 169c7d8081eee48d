#pragma once

#include <QPushButton>
#include <QRect>
#include <QString>

// A dialog's push button at its design place. Only the button the dialog
// names as default reacts to Enter.
inline QPushButton* makeDialogButton(QWidget* parent, const char* name, const QString& text,
                                     QRect place) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    b->setAutoDefault(false);
    return b;
}
