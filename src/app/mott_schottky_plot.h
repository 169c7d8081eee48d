#pragma once

#include "analysis/mott_schottky.h"

#include <QWidget>
#include <optional>

// The small Mott–Schottky plot of the analysis window: 1/C^2 against E, the
// fitted line over the points and the fit's window shaded. A drag across
// the plot chooses a new window.
class MottSchottkyPlot : public QWidget {
    Q_OBJECT
public:
    explicit MottSchottkyPlot(QWidget* parent = nullptr);

    void showPlot(const MottSchottkyPoints& points, const std::optional<MottSchottkyFit>& fit);

    // The potential (V) at pixel column `x`; NaN while no points are shown.
    double potentialAt(int x) const;

signals:
    // A drag chose the window from .. to (V).
    void windowDragged(double from, double to);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF area() const;

    MottSchottkyPoints points_;
    std::optional<MottSchottkyFit> fit_;
    double eMin_ = 0, eMax_ = 0, yMin_ = 0, yMax_ = 0;
    std::optional<int> dragFrom_;
    int dragTo_ = 0;
};
