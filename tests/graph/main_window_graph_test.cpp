#include "app/main_window.h"
#include "app/app_windows.h"
#include "graph/graph_colors_dialog.h"
#include "graph/plot_widgets.h"
#include "support/temp_program_dir.h"
#include "widgets/radio_group.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QRgb kGrey = qRgb(128, 128, 128);

void waitMs(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

const QImage& plotImage(MainWindow& w) {
    return w.PaintBox2->canvas().image();
}

} // namespace

TEST(MainWindowGraph, DefaultsShowFramedPlotGridZeroMarkAndPeriod) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    EXPECT_EQ(w.Label3->text(), "Measurement period: 10.0 ms");
    EXPECT_EQ(w.SweepEdit->toolTip(), "Measurement period: 10.0 ms");
    EXPECT_EQ(w.PotStepEdit->toolTip(), "Measurement period: 10.0 ms");
    EXPECT_EQ(w.Measurement.CycleCount, 1);

    ASSERT_EQ(w.PaintBox2->width(), 502);
    ASSERT_EQ(w.PaintBox2->height(), 441);
    w.Timer2Timer();
    const QImage& image = plotImage(w);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));     // frame
    EXPECT_EQ(image.pixel(501, 440), qRgb(0, 0, 0)); // frame
    EXPECT_EQ(image.pixel(250, 200), qRgb(255, 255, 255));
    for (int y = 1; y < 440; ++y) // the solid 0 mV line
        ASSERT_EQ(image.pixel(46, y), kGrey) << y;
    EXPECT_EQ(image.pixel(91, 4), kGrey); // dotted lines: every other pixel
    EXPECT_NE(image.pixel(91, 3), kGrey);
    EXPECT_EQ(w.Label5->text(), "100");
    EXPECT_EQ(w.Label6->text(), "0");
    EXPECT_EQ(w.Label7->text(), "-100");
    EXPECT_EQ(w.Label8->text(), "1000");
    EXPECT_FALSE(w.Label9->isHidden());
    EXPECT_EQ(w.Label9->y(), w.PaintBox2->y() + 441 - 6);
}

TEST(MainWindowGraph, AxisChangesRedrawOnce100msAfterTheFirst) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    w.Timer2Timer();
    EXPECT_FALSE(w.Timer2->isActive());
    w.PotMaxEdit->setText("50");
    ASSERT_TRUE(w.Timer2->isActive());
    waitMs(40);
    const int remaining = w.Timer2->remainingTime();
    w.PotMaxEdit->setText("500"); // a burst: the interval is not restarted
    EXPECT_LE(w.Timer2->remainingTime(), remaining);
    EXPECT_EQ(w.Label8->text(), "1000"); // nothing drawn yet
    waitMs(150);
    EXPECT_FALSE(w.Timer2->isActive());
    EXPECT_EQ(w.Label8->text(), "500");
    EXPECT_EQ(w.Scale.PotMax, 0.5);

    for (auto change : std::initializer_list<std::function<void()>>{
             [&] { w.CurrUnitBox->setCurrentIndex(0); }, [&] { w.GraphType->setItemIndex(1); },
             [&] { w.DampingEdit->setText("5"); }, [&] { w.DiffMaxEdit->setText("3"); }}) {
        w.Timer2->stop();
        change();
        EXPECT_TRUE(w.Timer2->isActive());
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
    w.Graphsetup1Click();
    EXPECT_TRUE(w.Timer2->isActive()); // redraw requested after the dialog closed
    w.Timer2Timer();
    EXPECT_EQ(plotImage(w).pixel(250, 200), qRgb(200, 220, 240));

    colors.pickColor = [](const QColor&, QWidget*) { return QColor(255, 0, 0); };
    colors.curveColorButton->click();
    w.DrawPoint(0.2, 50e-9); // pen up after the redraw: moves only
    w.DrawPoint(0.4, 50e-9);
    const int y = 441 - 220; // 50 nF on 0 .. 100 nF (220.5 goes to the even 220)
    EXPECT_EQ(plotImage(w).pixel(200, y), qRgb(255, 0, 0));
}

TEST(MainWindowGraph, ShiftReleaseReadoutAndDoubleClickReset) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    w.XYFactors();
    w.PaintBox2MouseUp(w.PaintBox2, Qt::RightButton, Qt::ShiftModifier, Qt::NoButton,
                       QPoint(7, 220));
    EXPECT_EQ(w.Panel4->text(), "50.11 nF");
    EXPECT_TRUE(w.Timer2->isActive());
    w.Panel4->setText("kept");
    w.PaintBox2MouseUp(w.PaintBox2, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier,
                       Qt::NoButton, QPoint(7, 0));
    w.PaintBox2MouseUp(w.PaintBox2, Qt::LeftButton, Qt::NoModifier, Qt::NoButton, QPoint(7, 0));
    EXPECT_EQ(w.Panel4->text(), "kept");

    for (QLabel* l : {w.Panel4, w.Panel5, w.Panel6, w.Panel7, w.Panel8, w.Panel3})
        l->setText("x");
    w.Measurement.Measuring = 1;
    w.PaintBox2DblClick();
    EXPECT_EQ(w.Panel5->text(), "Measuring");
    for (QLabel* l : {w.Panel4, w.Panel6, w.Panel7, w.Panel8})
        EXPECT_TRUE(l->text().isEmpty());
    EXPECT_EQ(w.Panel3->text(), "x");
    w.Measurement.Measuring = 0;
    w.PaintBox2DblClick();
    EXPECT_TRUE(w.Panel5->text().isEmpty());
}

TEST(MainWindowGraph, SweepEditsFollowTheRules) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    w.SweepEdit->setText("50");
    w.PotStepEdit->setText("2");
    EXPECT_EQ(w.Label3->text(), "Measurement period: 40.0 ms");
    w.SweepEdit->setText("0");
    w.SweepEdit->setText("");
    EXPECT_EQ(w.Label3->text(), "Measurement period: 40.0 ms");
    EXPECT_DOUBLE_EQ(w.Measurement.SweepSpeed, 0.05);
    w.CyclesEdit->setText("3.7");
    EXPECT_EQ(w.Measurement.CycleCount, 3);
    w.PotStepEdit->setText("1");
    w.XYFactors();
    EXPECT_EQ(w.BuildSweepProgram(), SweepProgramResult::Built);
    EXPECT_EQ(w.Measurement.PointsPerCycle, 2200);
}

TEST(MainWindowGraph, FirstPaintDrawsOnceThenTheProgramIdles) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    int redraws = 0;
    QObject::connect(w.Timer2, &QTimer::timeout, [&] { ++redraws; });
    w.show();
    waitMs(400);
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(w.PaintBox2->needsRedraw());
    w.update(); // an expose only copies the picture
    w.PaintBox2->repaint();
    waitMs(300);
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(w.Timer2->isActive());
    w.resize(w.size() + QSize(40, 30)); // a resize asks for one redraw
    waitMs(300);
    EXPECT_EQ(redraws, 2);
    EXPECT_EQ(w.PaintBox2->canvas().width(), w.PaintBox2->width());
}
