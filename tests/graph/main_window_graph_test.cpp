#include "app/app_windows.h"
#include "app/graph_panel.h"
#include "app/main_window.h"
#include "app/parameter_panel.h"
#include "graph/graph_colors_dialog.h"
#include "graph/plot_widgets.h"
#include "measurement/measurement.h"
#include "support/process_events_until.h"
#include "support/temp_program_dir.h"
#include "widgets/radio_group.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QRgb kGrey = qRgb(128, 128, 128);

// The redraw timer's interval ends now: it fires as its event loop would
// fire it, without waiting for the clock. Nothing when it is not running
// (or already went off while events were handled).
void fireRedrawTimer(MainWindow& w) {
    if (!w.redrawTimer()->isActive())
        return;
    QTimerEvent due(w.redrawTimer()->timerId());
    QApplication::sendEvent(w.redrawTimer(), &due);
}

const QImage& plotImage(MainWindow& w) {
    return w.graphPanel()->plotArea->canvas().image();
}

} // namespace

TEST(MainWindowGraph, DefaultsShowFramedPlotGridZeroMarkAndPeriod) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    EXPECT_EQ(w.parameterPanel()->periodLabel->text(), "Measurement period: 10.0 ms");
    EXPECT_EQ(w.parameterPanel()->sweepSpeedEdit->toolTip(), "Measurement period: 10.0 ms");
    EXPECT_EQ(w.parameterPanel()->potentialStepEdit->toolTip(), "Measurement period: 10.0 ms");
    EXPECT_EQ(w.measurement().cycleCount, 1);

    ASSERT_EQ(w.graphPanel()->plotArea->width(), 502);
    ASSERT_EQ(w.graphPanel()->plotArea->height(), 441);
    w.drawScheduledGraph();
    const QImage& image = plotImage(w);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));     // frame
    EXPECT_EQ(image.pixel(501, 440), qRgb(0, 0, 0)); // frame
    EXPECT_EQ(image.pixel(250, 200), qRgb(255, 255, 255));
    for (int y = 1; y < 440; ++y) // the solid 0 mV line
        ASSERT_EQ(image.pixel(46, y), kGrey) << y;
    EXPECT_EQ(image.pixel(91, 4), kGrey); // dotted lines: every other pixel
    EXPECT_NE(image.pixel(91, 3), kGrey);
    EXPECT_EQ(w.graphPanel()->verticalMaxLabel->text(), "100");
    EXPECT_EQ(w.graphPanel()->verticalMinLabel->text(), "0");
    EXPECT_EQ(w.graphPanel()->potentialMinLabel->text(), "-100");
    EXPECT_EQ(w.graphPanel()->potentialMaxLabel->text(), "1000");
    // The "0" mark goes beside the row of 0 nF, the bottom edge here, where
    // the lower caption already says "0" and the mark would cover the
    // potential axis' lower caption: it is placed there, not shown.
    EXPECT_TRUE(w.graphPanel()->zeroMarkLabel->isHidden());
    EXPECT_EQ(w.graphPanel()->zeroMarkLabel->y(), w.graphPanel()->plotArea->y() + 441 - 6);
}

TEST(MainWindowGraph, AxisChangesRedrawOnce100msAfterTheFirst) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    w.drawScheduledGraph();
    EXPECT_FALSE(w.redrawTimer()->isActive());
    w.parameterPanel()->potMaxEdit->setText("50");
    ASSERT_TRUE(w.redrawTimer()->isActive());
    EXPECT_TRUE(w.redrawTimer()->isSingleShot());
    EXPECT_EQ(w.redrawTimer()->interval(), 100);
    // No event is handled meanwhile, so the timer cannot go off: the clock
    // only moves on far enough to tell a restarted interval from this one.
    while (w.redrawTimer()->remainingTime() > 90) {
    }
    const int remaining = w.redrawTimer()->remainingTime();
    w.parameterPanel()->potMaxEdit->setText("500"); // a burst: the interval is not restarted
    ASSERT_TRUE(w.redrawTimer()->isActive());
    EXPECT_LE(w.redrawTimer()->remainingTime(), remaining);
    EXPECT_EQ(w.graphPanel()->potentialMaxLabel->text(), "1000"); // nothing drawn yet
    fireRedrawTimer(w);
    EXPECT_FALSE(w.redrawTimer()->isActive());
    EXPECT_EQ(w.graphPanel()->potentialMaxLabel->text(), "500");
    EXPECT_EQ(w.scale().potMax, 0.5);

    for (auto change : std::initializer_list<std::function<void()>>{
             [&] { w.parameterPanel()->capacitanceUnitBox->setCurrentIndex(0); },
             [&] { w.parameterPanel()->graphType->setItemIndex(1); },
             [&] { w.parameterPanel()->dampingEdit->setText("5"); },
             [&] { w.parameterPanel()->diffMaxEdit->setText("3"); }}) {
        w.redrawTimer()->stop();
        change();
        EXPECT_TRUE(w.redrawTimer()->isActive());
    }
}

TEST(MainWindowGraph, ColoursDialogChangesBackgroundAndCurve) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    GraphColorsDialog& colors = *windows.graphColorsDialog;
    colors.pickColor = [](const QColor&, QWidget*) { return QColor(200, 220, 240); };
    QTimer::singleShot(0, &colors, [&] {
        colors.backgroundColorButton->click();
        colors.accept();
    });
    w.editGraphColors();
    EXPECT_TRUE(w.redrawTimer()->isActive()); // redraw requested after the dialog closed
    w.drawScheduledGraph();
    EXPECT_EQ(plotImage(w).pixel(250, 200), qRgb(200, 220, 240));

    colors.pickColor = [](const QColor&, QWidget*) { return QColor(255, 0, 0); };
    colors.curveColorButton->click();
    w.drawPoint(0.2, 50e-9); // pen up after the redraw: moves only
    w.drawPoint(0.4, 50e-9);
    const int y = 441 - 220; // 50 nF on 0 .. 100 nF (220.5 goes to the even 220)
    EXPECT_EQ(plotImage(w).pixel(200, y), qRgb(255, 0, 0));
}

TEST(MainWindowGraph, ShiftReleaseReadoutAndDoubleClickReset) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    w.scaleAxes();
    w.showCapacitanceAt(Qt::RightButton, Qt::ShiftModifier, Qt::NoButton, QPoint(7, 220));
    EXPECT_EQ(w.graphPanel()->analysisPanel->text(), "50.11 nF");
    EXPECT_TRUE(w.redrawTimer()->isActive());
    w.graphPanel()->analysisPanel->setText("kept");
    w.showCapacitanceAt(Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, Qt::NoButton,
                        QPoint(7, 0));
    w.showCapacitanceAt(Qt::LeftButton, Qt::NoModifier, Qt::NoButton, QPoint(7, 0));
    EXPECT_EQ(w.graphPanel()->analysisPanel->text(), "kept");

    for (QLabel* l : {w.graphPanel()->analysisPanel, w.graphPanel()->statusPanel,
                      w.graphPanel()->cyclePanel, w.graphPanel()->potentialPanel,
                      w.graphPanel()->capacitancePanel, w.graphPanel()->pointNumberPanel})
        l->setText("x");
    Measurement& held = *w.findChild<Measurement*>();
    held.beginRun(RunLayout{}, "x", 0);
    w.clearReadoutsAndRedraw();
    EXPECT_EQ(w.graphPanel()->statusPanel->text(), "Measuring");
    for (QLabel* l : {w.graphPanel()->analysisPanel, w.graphPanel()->cyclePanel,
                      w.graphPanel()->potentialPanel, w.graphPanel()->capacitancePanel})
        EXPECT_TRUE(l->text().isEmpty());
    EXPECT_EQ(w.graphPanel()->pointNumberPanel->text(), "x");
    held.endRun();
    w.clearReadoutsAndRedraw();
    EXPECT_TRUE(w.graphPanel()->statusPanel->text().isEmpty());
}

TEST(MainWindowGraph, SweepEditsFollowTheRules) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    w.parameterPanel()->sweepSpeedEdit->setText("50");
    w.parameterPanel()->potentialStepEdit->setText("2");
    EXPECT_EQ(w.parameterPanel()->periodLabel->text(), "Measurement period: 40.0 ms");
    w.parameterPanel()->sweepSpeedEdit->setText("0");
    w.parameterPanel()->sweepSpeedEdit->setText("");
    EXPECT_EQ(w.parameterPanel()->periodLabel->text(), "Measurement period: 40.0 ms");
    EXPECT_DOUBLE_EQ(w.measurement().sweepSpeed, 0.05);
    w.parameterPanel()->cyclesEdit->setText("3.7");
    EXPECT_EQ(w.measurement().cycleCount, 3);
    w.parameterPanel()->potentialStepEdit->setText("1");
    w.scaleAxes();
    EXPECT_EQ(w.buildSweepProgram(), SweepProgramResult::Built);
    EXPECT_EQ(w.measurement().pointsPerCycle, 2200);
}

TEST(MainWindowGraph, FirstPaintDrawsOnceThenTheProgramIdles) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    int redraws = 0;
    QObject::connect(w.redrawTimer(), &QTimer::timeout, [&] { ++redraws; });
    w.show();
    // The first paint asks for the redraw, which the timer then brings.
    ASSERT_TRUE(processEventsUntil([&] { return w.redrawTimer()->isActive() || redraws > 0; }));
    fireRedrawTimer(w);
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(w.graphPanel()->plotArea->needsRedraw());
    w.update(); // an expose only copies the picture
    w.graphPanel()->plotArea->repaint();
    QApplication::processEvents();
    EXPECT_FALSE(w.redrawTimer()->isActive());
    EXPECT_EQ(redraws, 1);
    w.resize(w.size() + QSize(40, 30)); // a resize asks for one redraw
    ASSERT_TRUE(processEventsUntil([&] { return w.redrawTimer()->isActive() || redraws > 1; }));
    fireRedrawTimer(w);
    EXPECT_EQ(redraws, 2);
    EXPECT_FALSE(w.redrawTimer()->isActive());
    EXPECT_EQ(w.graphPanel()->plotArea->canvas().width(), w.graphPanel()->plotArea->width());
}
