#pragma once

#include "graph/raster_canvas.h"

#include <QPoint>
#include <QWidget>

// The frame box around the plot area: the button-face colour with a black
// outline. Reports each paint and each mouse release.
class PlotFrame : public QWidget {
    Q_OBJECT
public:
    explicit PlotFrame(QWidget* parent = nullptr);

signals:
    void painted();
    // `held` are the mouse buttons still down after the release.
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                       Qt::MouseButtons held, QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The plot area. The graph is drawn into a back-buffer image through
// canvas(); painting only copies that image, so an expose costs no redraw.
// A resize asks for a redraw through resized().
class PlotArea : public QWidget {
    Q_OBJECT
public:
    explicit PlotArea(QWidget* parent = nullptr);

    // The canvas for a full redraw, its image sized to the widget.
    RasterCanvas& beginDrawing();
    // The canvas as it stands, for drawing onto the last full redraw.
    RasterCanvas& canvas() { return canvas_; }
    // Shows what was drawn since the last paint.
    void showDrawing();
    // True until the first full redraw and after every resize.
    bool needsRedraw() const { return stale_; }

signals:
    void resized();
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                       Qt::MouseButtons held, QPoint pos);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    RasterCanvas canvas_;
    bool stale_ = true;
};
