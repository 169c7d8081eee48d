/*
 * Selects the first item whose text matches exactly; without a match nothing changes.
 */
#include "widgets/list_selection.h"

#include <QComboBox>

void selectItemWithText(QComboBox* box, const QString& text) {
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i) == text) {
            box->setCurrentIndex(i);
            return;
        }
    }
}
