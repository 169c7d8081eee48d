#pragma once

#include "graph/axis_numbers.h"
#include "graph/raster_canvas.h"

#include <QPoint>
#include <QWidget>
#include <vector>

// The frame box around the plot area: the button-face colour with a black
// outline, and the axes' numbers and titles around the plot area in the
// frame's font. Like the plot area it paints from an image of its own,
// drawn again only when the texts, the size, the font or the colours
// change. Reports each paint and each mouse release.
class PlotFrame : public QWidget {
    Q_OBJECT
public:
    explicit PlotFrame(QWidget* parent = nullptr);

    // Places the numbers and titles of `decoration` (in the frame's
    // coordinates; the surface is the frame) and shows them until the next
    // call or the next resize, which leaves the frame bare until then.
    void setAxisDecoration(AxisDecoration decoration);
    // The texts shown, where they are.
    const std::vector<PlacedText>& axisTexts() const { return texts_; }

signals:
    void painted();
    // `held` are the mouse buttons still down after the release.
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                       Qt::MouseButtons held, QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void render();

    RasterCanvas canvas_;
    std::vector<PlacedText> texts_;
    bool stale_ = true;
};

// The plot area. The graph is drawn into a back-buffer image through
// canvas(); painting only copies that image, so an expose costs no redraw.
// A resize asks for a redraw through resized(). The pointer's moves over
// the area, its leaving and the wheel turned over it are reported.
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
    void pointerMoved(QPoint pos);
    void pointerLeft();
    // `angleDelta` in eighths of a degree, as the wheel event gives it.
    void wheelTurned(QPoint pos, QPoint angleDelta, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    RasterCanvas canvas_;
    bool stale_ = true;
};
