#pragma once

#include <QColor>

class QWidget;

// Fills `widget` with `background` and gives its text the colour that reads
// best on it (black or white), so that a coloured panel or banner stays
// readable with a dark desktop colour scheme too.
void setColoredBackground(QWidget* widget, const QColor& background);
