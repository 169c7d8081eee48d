/*
 * Plots 1/C² against potential, with the fitted line drawn across the whole range and the fit's
 * window shaded, and turns a left-button drag into a new window. showPlot stores the data and
 * derives the axis ranges that paintEvent and potentialAt both map through area(). The mouse
 * handlers share dragFrom_ and dragTo_ as pixel columns. dragFrom_ holds a value from a left press
 * until its release, and a release at least three pixels from the press emits windowDragged with
 * the two potentials in ascending order.
 */
#include "app/mott_schottky_plot.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr int kMargin = 6;
}

MottSchottkyPlot::MottSchottkyPlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MottSchottkyPlot"));
    setAccessibleName(tr("Mott–Schottky plot"));
    setAccessibleDescription(tr("1/C² against the potential, the fitted line and its window; "
                                "drag across the plot to choose the window"));
    setMinimumSize(240, 160);
}

void MottSchottkyPlot::showPlot(const MottSchottkyPoints& points,
                                const std::optional<MottSchottkyFit>& fit) {
    points_ = points;
    fit_ = fit;
    if (!points_.potentials.empty()) {
        const auto [e0, e1] =
            std::minmax_element(points_.potentials.begin(), points_.potentials.end());
        const auto [y0, y1] =
            std::minmax_element(points_.inverseSquare.begin(), points_.inverseSquare.end());
        eMin_ = *e0;
        eMax_ = *e1;
        // The y range reaches down to zero at least, so the zero line is on the plot even when
        // every 1/C² is positive.
        yMin_ = std::min(0.0, *y0);
        yMax_ = *y1;
    }
    update();
}

QRectF MottSchottkyPlot::area() const {
    return QRectF(kMargin, kMargin, width() - 2 * kMargin, height() - 2 * kMargin);
}

double MottSchottkyPlot::potentialAt(int x) const {
    // A range of zero width, or one holding NaN, fails the > test and also gives NaN.
    if (points_.potentials.empty() || !(eMax_ > eMin_))
        return std::numeric_limits<double>::quiet_NaN();
    const QRectF a = area();
    // Columns outside the area clamp to its ends. With left 6 and width 200, x = 106 gives t = 0.5
    // and so the mid-range potential.
    const double t = std::clamp((x - a.left()) / a.width(), 0.0, 1.0);
    return eMin_ + t * (eMax_ - eMin_);
}

void MottSchottkyPlot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QRectF a = area();
    p.setPen(palette().text().color());
    p.drawRect(a);
    // Fewer than two points or a flat range would make px or py divide by zero, so only the frame
    // and a message are drawn.
    if (points_.potentials.size() < 2 || !(eMax_ > eMin_) || !(yMax_ > yMin_)) {
        p.drawText(a, Qt::AlignCenter, tr("No points to plot"));
        return;
    }
    auto px = [&](double e) { return a.left() + (e - eMin_) / (eMax_ - eMin_) * a.width(); };
    auto py = [&](double y) { return a.bottom() - (y - yMin_) / (yMax_ - yMin_) * a.height(); };
    // The line is evaluated at the ends of the potential range and may leave the y range; the clip
    // keeps it and the shading inside the frame.
    p.setClipRect(a);
    if (fit_) {
        const double l = px(std::min(fit_->from, fit_->to));
        const double r = px(std::max(fit_->from, fit_->to));
        p.fillRect(QRectF(l, a.top(), std::max(1.0, r - l), a.height()),
                   QColor(255, 220, 120, 120));
    }
    if (dragFrom_) {
        const int l = std::min(*dragFrom_, dragTo_);
        p.fillRect(QRect(l, int(a.top()), std::abs(dragTo_ - *dragFrom_), int(a.height())),
                   QColor(120, 160, 255, 90));
    }
    // Every point would be slow and no clearer on a small plot: at most a
    // few per pixel column.
    const size_t n = points_.potentials.size();
    // With 2000 points on a 200-pixel area, 2000 / 400 = 5, so every fifth point is drawn; with
    // 300 points, 300 / 400 is 0 and the floor of 1 draws them all.
    const size_t every = std::max<size_t>(1, n / static_cast<size_t>(std::max(1.0, a.width() * 2)));
    p.setPen(QPen(QColor(0, 0, 200), 2));
    for (size_t i = 0; i < n; i += every)
        p.drawPoint(QPointF(px(points_.potentials[i]), py(points_.inverseSquare[i])));
    if (fit_) {
        p.setPen(QPen(QColor(200, 0, 0), 1.5));
        const auto line = [&](double e) { return fit_->line.intercept + fit_->line.slope * e; };
        p.drawLine(QPointF(px(eMin_), py(line(eMin_))), QPointF(px(eMax_), py(line(eMax_))));
    }
}

void MottSchottkyPlot::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || points_.potentials.empty())
        return;
    dragFrom_ = dragTo_ = event->position().toPoint().x();
    update();
}

void MottSchottkyPlot::mouseMoveEvent(QMouseEvent* event) {
    if (!dragFrom_)
        return;
    dragTo_ = event->position().toPoint().x();
    update();
}

void MottSchottkyPlot::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragFrom_ || event->button() != Qt::LeftButton)
        return;
    dragTo_ = event->position().toPoint().x();
    const int from = *dragFrom_;
    dragFrom_.reset();
    update();
    // A click without a drag chooses nothing.
    if (std::abs(dragTo_ - from) < 3)
        return;
    // potentialAt clamps, so a drag past either edge ends at that edge's limit of the range.
    emit windowDragged(potentialAt(std::min(from, dragTo_)), potentialAt(std::max(from, dragTo_)));
}
