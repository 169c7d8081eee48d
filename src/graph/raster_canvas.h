#pragma once

#include "graph/canvas.h"

#include <QImage>

// A canvas over an image of its own, drawn without antialiasing by a small
// rasterizer: every pen is one pixel wide, a line covers both its end pixels
// and carries nothing over to the next line, so a polyline gives the same
// pixels however its points are batched. Consecutive solid lines that stay
// in one pixel column are collected into one vertical span and drawn when
// the column is left, which is what makes curves of many points per column
// cheap without changing a single pixel.
class RasterCanvas : public Canvas {
public:
    RasterCanvas();

    // A new image of the given size (contents undefined until drawn).
    void resize(int width, int height);
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

    // The image with everything drawn so far.
    const QImage& image();

    void setPen(const QColor& color, int width, PenStyle style) override;
    void setBrush(const QColor& color) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void text(int x, int y, const QString& s) override;

    // Draws the collected vertical span, if any.
    void flush();

private:
    void segment(int x0, int y0, int x1, int y1, bool dotted);
    void fill(int x1, int y1, int x2, int y2, quint32 color);
    quint32* row(int y) { return reinterpret_cast<quint32*>(bits_ + y * stride_); }

    QImage image_;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    int w_ = 0;
    int h_ = 0;

    QColor penColor_ = Qt::black;
    quint32 pen_ = 0xff000000;
    PenStyle style_ = PenStyle::Solid;
    quint32 brush_ = 0xffffffff;

    int cx_ = 0; // current position
    int cy_ = 0;
    bool pending_ = false; // a vertical span in column cx_ waits to be drawn
    int spanLo_ = 0;
    int spanHi_ = 0;
};
