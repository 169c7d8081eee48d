#include "graph/plot_widgets.h"

#include "core/paced_update.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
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
    // The graph's keys (zoom, pan, the data cursor) need the focus; Tab
    // reaches it as a click does.
    setFocusPolicy(Qt::StrongFocus);
    // A run finishes a point every few milliseconds; more paints than the
    // display shows would only cost the window's thread. 16 ms: a frame of
    // a 60 Hz display, the slowest common one.
    constexpr int kFrameMs = 16;
    liveFrame_ = new PacedUpdate(
        kFrameMs,
        [this] {
            update(liveBox_);
            liveBox_ = QRect();
        },
        this);
}

RasterCanvas& PlotArea::beginDrawing() {
    if (canvas_.width() != width() || canvas_.height() != height())
        canvas_.resize(width(), height());
    stale_ = false;
    fullDrawing_ = true;
    return canvas_;
}

void PlotArea::showDrawing() {
    // The whole image is painted again: what live segments waited for too.
    liveBox_ = QRect();
    liveFrame_->reset();
    update();
    const bool full = fullDrawing_;
    fullDrawing_ = false;
    emit drawn(full);
}

void PlotArea::showSegment(const QRect& box) {
    liveBox_ |= box & rect();
    if (!liveBox_.isEmpty())
        liveFrame_->request();
    emit drawn(false);
}

void PlotArea::setMarker(std::optional<QPoint> at) {
    if (at == marker_)
        return;
    marker_ = at;
    update();
}

void PlotArea::setBand(const QRect& band) {
    if (band == band_)
        return;
    band_ = band;
    update();
}

void PlotArea::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QImage& image = canvas_.image();
    // Only what is to be painted: a live segment's box is a few pixels.
    const QRect box = event->rect() & image.rect();
    if (!box.isEmpty())
        p.drawImage(box.topLeft(), image, box);
    // After a resize, until the redraw it asked for, the new strip shows the
    // background of the window.
    const QRegion rest = QRegion(event->rect()) - QRegion(image.rect());
    for (const QRect& r : rest)
        p.fillRect(r, palette().color(QPalette::Window));
    // Marker and box in the inverse of what lies beneath, so that they show
    // on every background and curve colour.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::NoBrush);
    if (marker_) {
        const QPoint c = *marker_;
        p.drawRect(QRect(c - QPoint(4, 4), QSize(9, 9)));
        p.drawLine(c - QPoint(8, 0), c - QPoint(5, 0));
        p.drawLine(c + QPoint(5, 0), c + QPoint(8, 0));
        p.drawLine(c - QPoint(0, 8), c - QPoint(0, 5));
        p.drawLine(c + QPoint(0, 5), c + QPoint(0, 8));
    }
    if (!band_.isEmpty())
        p.drawRect(band_.adjusted(0, 0, -1, -1));
}

void PlotArea::resizeEvent(QResizeEvent*) {
    stale_ = true;
    emit resized();
}

void PlotArea::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event->button(), event->modifiers(), event->buttons(),
                       event->position().toPoint());
}

void PlotArea::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void PlotArea::keyPressEvent(QKeyEvent* event) {
    event->ignore();
    emit keyPressed(event);
    if (!event->isAccepted())
        QWidget::keyPressEvent(event);
}

void PlotArea::keyReleaseEvent(QKeyEvent* event) {
    event->ignore();
    emit keyReleased(event);
    if (!event->isAccepted())
        QWidget::keyReleaseEvent(event);
}

bool PlotArea::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            emit pinched(gesture->position().toPoint(), gesture->value());
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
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
