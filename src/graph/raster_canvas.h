#pragma once

#include "graph/canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <memory>
#include <optional>

// A canvas over an image of its own, drawn without antialiasing by a small
// rasterizer: a line covers both its end pixels and carries nothing over to
// the next line, so a polyline gives the same pixels however its points are
// batched. Consecutive solid lines that stay in one pixel column are
// collected into one vertical span and drawn when the column is left, which
// is what makes curves of many points per column cheap without changing a
// single pixel. A pen w pixels wide sets a w x w block for every pixel of
// the one-pixel line (the block's top-left (w - 1) / 2 pixels above and left
// of it); the screen draws with one-pixel pens, larger pictures with wider.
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
    void columnTo(int x, int first, int low, int high, int last) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void text(int x, int y, const QString& s) override;
    QSize textSize(const QString& s) override;

    // The font of text(); the application's font until set.
    void setFont(const QFont& font);

    // Copies `image` with its top-left corner at (x, y), clipped to this
    // canvas.
    void copyImage(int x, int y, const QImage& image);

    // Draws the collected vertical span, if any, and ends a run of texts.
    void flush();
    // Where the pen stands: the end of the last line or move.
    QPoint position() const { return {cx_, cy_}; }

private:
    void endText();
    template <class Plot> void walk(int x0, int y0, int x1, int y1, int pad, Plot plot);
    void segment(int x0, int y0, int x1, int y1, bool dotted);
    void fill(int x1, int y1, int x2, int y2, quint32 color);
    // The pen's block for the pixel (x, y).
    void block(int x, int y) {
        const int a = (penWidth_ - 1) / 2;
        fill(x - a, y - a, x - a + penWidth_, y - a + penWidth_, pen_);
    }
    quint32* row(int y) { return reinterpret_cast<quint32*>(bits_ + y * stride_); }

    QImage image_;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    int w_ = 0;
    int h_ = 0;

    QColor penColor_ = Qt::black;
    quint32 pen_ = 0xff000000;
    int penWidth_ = 1;
    PenStyle style_ = PenStyle::Solid;
    QFont font_;
    std::optional<QFontMetrics> metrics_; // of font_ on the image, once asked for
    // Consecutive texts share one painter: opening one costs more than a
    // short text.
    std::unique_ptr<QPainter> textPainter_;
    quint32 brush_ = 0xffffffff;

    int cx_ = 0; // current position
    int cy_ = 0;
    bool pending_ = false; // a vertical span in column cx_ waits to be drawn
    int spanLo_ = 0;
    int spanHi_ = 0;
};
