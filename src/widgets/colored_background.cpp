/*
 * Colours a widget's background and chooses readable text for it, in every colour group.
 */
#include "widgets/colored_background.h"

#include "core/color_contrast.h"

#include <QPalette>
#include <QWidget>

void setColoredBackground(QWidget* widget, const QColor& background) {
    QPalette palette = widget->palette();
    const QColor text = readableTextColor(background);
    // Active and Inactive get the same colours so that the panel looks the same when its window
    // loses focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, background);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
    }
    // Disabled text stays told apart, at half strength of the readable colour.
    QColor disabled = text;
    // An alpha of 128 out of 255 draws the text at about half strength over the background.
    disabled.setAlpha(128);
    palette.setColor(QPalette::Disabled, QPalette::Window, background);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabled);
    widget->setPalette(palette);
    // Without automatic filling, a child widget does not paint its palette's Window colour.
    widget->setAutoFillBackground(true);
}
