/*
 * A widget that paints its whole area in the fill colour and a one-pixel outline; each setter
 * repaints it.
 */
#include "graph/color_sample.h"

#include <QPainter>

ColorSample::ColorSample(QWidget* parent) : QWidget(parent) {}

void ColorSample::setFillColor(const QColor& c) {
    fill_ = c;
    update();
}

void ColorSample::setOutlineColor(const QColor& c) {
    outline_ = c;
    update();
}

void ColorSample::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), fill_);
    p.setPen(outline_);
    p.drawRect(0, 0, width() - 1, height() - 1);
}
