#pragma once

// What several benchmarks share: a large measurement to draw, print or save,
// a canvas that draws the way a straight port of the drawing code does, and
// a main that runs the benchmarks with a headless QApplication.

#include "graph/canvas.h"
#include "graph/painter_canvas.h"
#include "measurement/measurement_state.h"
#include "measurement/sweep_program.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

// `cycles` full cycles from -100 to 1000 mV in `pointsPerCycle` steps: a
// smooth curve with noise of about half a pixel of the default 0 .. 100 nF
// axis on a 441-pixel plot, every point recorded.
inline MeasurementState noisyMeasurement(int cycles, int pointsPerCycle) {
    MeasurementState m;
    m.potentialStep = 1.1 / (pointsPerCycle / 2);
    buildSweepProgram(m, -0.1, 1.0);
    m.cycleCount = cycles;
    sizeCapacitanceTable(m);
    std::mt19937 rng(42);
    std::normal_distribution<double> noise(0, 0.5 * 100e-9 / 441);
    for (int c = 1; c <= cycles; ++c)
        for (int k = 0; k <= m.pointsPerCycle; ++k)
            m.capacitanceTable[size_t(c)][size_t(k)] =
                50e-9 + 30e-9 * std::sin(6.28 * k / m.pointsPerCycle) + 0.01e-9 * c + noise(rng);
    m.cycleIndex = cycles;
    m.pointIndex = m.pointsPerCycle + 1; // every point of the last cycle too
    return m;
}

// One QPainter line per segment, nothing collected or reduced: what the
// drawing code costs when ported straight.
class NaivePainterCanvas : public Canvas {
public:
    explicit NaivePainterCanvas(QPainter& painter) : p_(painter) {
        p_.setRenderHint(QPainter::Antialiasing, false);
    }
    void setPen(const QColor& color, int width, PenStyle style) override {
        p_.setPen(canvasPen(color, width, style));
    }
    void setBrush(const QColor& color) override { p_.setBrush(color); }
    void moveTo(int x, int y) override {
        cx_ = x;
        cy_ = y;
    }
    void lineTo(int x, int y) override {
        p_.drawLine(cx_, cy_, x, y);
        cx_ = x;
        cy_ = y;
    }
    void rectangle(int x1, int y1, int x2, int y2) override {
        p_.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    }
    void text(int x, int y, const QString& s) override {
        p_.drawText(QPoint(x, y + p_.fontMetrics().ascent()), s);
    }
    QSize textSize(const QString& s) override {
        return QSize(p_.fontMetrics().horizontalAdvance(s), p_.fontMetrics().height());
    }

private:
    QPainter& p_;
    int cx_ = 0;
    int cy_ = 0;
};

inline int runQtBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
