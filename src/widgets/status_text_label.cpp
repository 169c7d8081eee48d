/*
 * Draws a label's text cut on the right to fit the room left after the frame, margin and indent.
 * Whenever the text was cut, the tool tip becomes the outside hint followed by the full text. Each
 * paint updates the tool tip, so it follows the width last drawn.
 */
#include "widgets/status_text_label.h"

#include <QPainter>
#include <QStyle>

void StatusTextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const int margin = this->margin();
    QRect room = contentsRect().adjusted(margin, margin, -margin, -margin);
    // A negative indent counts as none here.
    const int indent = this->indent() < 0 ? 0 : this->indent();
    if (alignment() & Qt::AlignLeft)
        room.setLeft(room.left() + indent);
    else if (alignment() & Qt::AlignRight)
        room.setRight(room.right() - indent);
    const QString full = text();
    const QString shown = fontMetrics().elidedText(full, Qt::ElideRight, room.width());
    cut_ = shown != full;
    style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(),
                          shown, foregroundRole());
    updateToolTip();
}

void StatusTextLabel::updateToolTip() {
    // A tool tip set from outside since the last paint is the panel's hint.
    if (toolTip() != shownTip_)
        hint_ = toolTip();
    QString tip = hint_;
    if (cut_)
        tip = hint_.isEmpty() ? text() : hint_ + QStringLiteral(": ") + text();
    shownTip_ = tip;
    if (toolTip() != tip)
        setToolTip(tip);
}
