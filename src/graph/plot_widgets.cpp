#include "graph/plot_widgets.h"

#include "graph/painter_canvas.h"

#include <QMouseEvent>
#include <QPainter>

PlotFrame::PlotFrame(QWidget* parent) : QWidget(parent) {
    setObjectName("PaintBox1");
}

void PlotFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PainterCanvas canvas(p);
    canvas.setPen(Qt::black, 1, PenStyle::Solid);
    canvas.setBrush(palette().color(QPalette::Button));
    canvas.rectangle(0, 0, width(), height());
    p.end();
    emit painted();
}

void PlotFrame::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event->button(), event->modifiers(), event->buttons(),
                       event->position().toPoint());
}

PlotArea::PlotArea(QWidget* parent) : QWidget(parent) {
    setObjectName("PaintBox2");
    setAccessibleName("Plot");
    setToolTip("Graphic presentation of the signal");
    // Painting covers the whole widget from the image: nothing beneath it
    // needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

RasterCanvas& PlotArea::beginDrawing() {
    if (canvas_.width() != width() || canvas_.height() != height())
        canvas_.resize(width(), height());
    stale_ = false;
    return canvas_;
}

void PlotArea::showDrawing() {
    update();
}

void PlotArea::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QImage& image = canvas_.image();
    p.drawImage(0, 0, image);
    // After a resize, until the redraw it asked for, the new strip shows the
    // background of the window.
    const QRegion rest = QRegion(event->rect()) - QRegion(image.rect());
    for (const QRect& r : rest)
        p.fillRect(r, palette().color(QPalette::Window));
}

void PlotArea::resizeEvent(QResizeEvent*) {
    stale_ = true;
    emit resized();
}

void PlotArea::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event->button(), event->modifiers(), event->buttons(),
                       event->position().toPoint());
}

void PlotArea::mouseDoubleClickEvent(QMouseEvent*) {
    emit doubleClicked();
}
