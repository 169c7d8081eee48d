#pragma once

#include "graph/axis_numbers.h"
#include "graph/raster_canvas.h"

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <optional>
#include <vector>

class PacedUpdate;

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
// A resize asks for a redraw through resized(). The pointer's presses,
// moves and releases over the area, its leaving, the wheel turned and a
// touchpad's pinch over it, and the keys pressed while it has the focus
// are reported. Over the image it shows the data cursor's marker and the
// box being drawn, which cost no redraw either.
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
    // Shows a live segment drawn inside `box` onto the last full redraw:
    // only the boxes drawn since the last paint are painted again, at most
    // once per display frame.
    void showSegment(const QRect& box);
    // True until the first full redraw and after every resize.
    bool needsRedraw() const { return stale_; }

    // The data cursor's marker at that pixel; none hides it.
    void setMarker(std::optional<QPoint> at);
    std::optional<QPoint> marker() const { return marker_; }
    // The outline of the box being drawn; an empty one hides it.
    void setBand(const QRect& band);

signals:
    void resized();
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                       Qt::MouseButtons held, QPoint pos);
    void doubleClicked();
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    // Also while a button is held.
    void pointerMoved(QPoint pos);
    void pointerLeft();
    // `angleDelta` in eighths of a degree, as the wheel event gives it.
    void wheelTurned(QPoint pos, QPoint angleDelta, Qt::KeyboardModifiers modifiers);
    // A touchpad's pinch at `pos`: `growth` is the change of the fingers'
    // distance since the last report, as a fraction (0.1: ten percent apart).
    void pinched(QPoint pos, double growth);
    // A key pressed or released with the focus here; a receiver that acts
    // on it accepts the event, else the window sees it.
    void keyPressed(QKeyEvent* event);
    void keyReleased(QKeyEvent* event);
    // What was drawn is shown: after a full redraw (`full`) or a live point.
    void drawn(bool full);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    RasterCanvas canvas_;
    bool stale_ = true;
    bool fullDrawing_ = false;
    // Live segments drawn since the last paint, painted once per frame.
    QRect liveBox_;
    PacedUpdate* liveFrame_;
    std::optional<QPoint> marker_;
    QRect band_;
};
