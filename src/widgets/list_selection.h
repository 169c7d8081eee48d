#pragma once

class QComboBox;
class QString;

// A drop-down list takes the item whose text equals `text` exactly, case
// included; with no such item the selection stays as it was. Settings and
// measurement files name list items this way.
void selectItemWithText(QComboBox* box, const QString& text);
