#include "graph/plot_widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

PlotFrame::PlotFrame(QWidget* parent) : QWidget(parent) {
    setObjectName("PaintBox1");
    // Painting covers the whole widget from the image.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlotFrame::setAxisDecoration(AxisDecoration decoration) {
    decoration.surface = size();
    canvas_.setFont(font());
    std::vector<PlacedText> texts = placeAxisTexts(canvas_, decoration);
    // Most redraws leave the axes as they were: nothing to paint then.
    if (texts == texts_)
        return;
    texts_ = std::move(texts);
    stale_ = true;
    update();
}

void PlotFrame::render() {
    stale_ = false;
    if (canvas_.width() != width() || canvas_.height() != height())
        canvas_.resize(width(), height());
    canvas_.setFont(font());
    canvas_.setPen(Qt::black, 1, PenStyle::Solid);
    canvas_.setBrush(palette().color(QPalette::Button));
    canvas_.rectangle(0, 0, width(), height());
    drawPlacedTexts(canvas_, texts_, palette().color(QPalette::WindowText));
}

void PlotFrame::paintEvent(QPaintEvent*) {
    if (stale_ || canvas_.width() != width() || canvas_.height() != height())
        render();
    QPainter p(this);
    p.drawImage(0, 0, canvas_.image());
    p.end();
    emit painted();
}

void PlotFrame::resizeEvent(QResizeEvent*) {
    // The texts were placed for the old size.
    texts_.clear();
    stale_ = true;
}

void PlotFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        stale_ = true;
    QWidget::changeEvent(event);
}

void PlotFrame::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event->button(), event->modifiers(), event->buttons(),
                       event->position().toPoint());
}

PlotArea::PlotArea(QWidget* parent) : QWidget(parent) {
    setObjectName("PaintBox2");
    setAccessibleName(tr("Plot"));
    setToolTip(tr("Graphic presentation of the signal"));
    // Painting covers the whole widget from the image: nothing beneath it
    // needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Moves without a button pressed are reported too: they show the values
    // under the pointer.
    setMouseTracking(true);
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

void PlotArea::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved(event->position().toPoint());
}

void PlotArea::leaveEvent(QEvent*) {
    emit pointerLeft();
}

void PlotArea::wheelEvent(QWheelEvent* event) {
    event->accept();
    emit wheelTurned(event->position().toPoint(), event->angleDelta(), event->modifiers());
}
