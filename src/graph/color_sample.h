#pragma once

#include <QColor>
#include <QWidget>

// A rectangle shape with a fill and an outline colour: the samples of the
// graph colours dialog, which also hold the colours the graph is drawn in,
// and the curve sample of the print setup's page mock-up.
class ColorSample : public QWidget {
    Q_OBJECT
public:
    explicit ColorSample(QWidget* parent = nullptr);

    QColor fillColor() const { return fill_; }
    QColor outlineColor() const { return outline_; }
    void setFillColor(const QColor& c);
    void setOutlineColor(const QColor& c);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_ = Qt::white;
    QColor outline_ = Qt::black;
};
