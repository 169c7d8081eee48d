#include "app/app_windows.h"
#include "app/graph_commands.h"
#include "app/graph_panel.h"
#include "app/main_window.h"
#include "app/main_window_actions.h"
#include "app/parameter_panel.h"
#include "graph/plot_widgets.h"
#include "measurement/measurement.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"
#include "widgets/radio_group.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Answers the picture size too, and keeps what was asked.
struct PicturePrompts : RecordingPrompts {
    std::deque<std::optional<QSize>> sizes;
    std::vector<QSize> suggested;
    std::optional<QSize> choosePictureSize(const QString&, const QSize& s, int, int) override {
        suggested.push_back(s);
        if (sizes.empty())
            return s;
        const auto answer = sizes.front();
        sizes.pop_front();
        return answer;
    }
};

struct GraphWindow : ::testing::Test {
    TempProgramDir dir;
    AppWindows windows{dir.path()};
    MainWindow& w = *windows.mainWindow;
    ParameterPanel& p = *w.parameterPanel();
    GraphPanel& g = *w.graphPanel();
    PicturePrompts* prompts = nullptr;

    void SetUp() override {
        auto answers = std::make_unique<PicturePrompts>();
        prompts = answers.get();
        w.setPrompts(std::move(answers));
    }

    // One cycle at -100, 450, 1000, 450, -100 mV with these capacitances.
    void holdCurve(std::vector<double> values) {
        MeasurementState m = w.measurement();
        m.pointsPerCycle = 4;
        m.sweepPotentials = {-0.1, 0.45, 1.0, 0.45, -0.1};
        m.capacitanceTable = {std::vector<double>(5, 0), values};
        m.cycleIndex = 1;
        m.pointIndex = 5;
        w.findChild<Measurement*>()->load(std::move(m), {});
    }

    std::vector<QString> axisTexts() const {
        std::vector<QString> out;
        for (const PlacedText& t : g.plotFrame->axisTexts())
            out.push_back(t.text);
        return out;
    }
    int shown(const QString& text) const {
        const auto all = axisTexts();
        return int(std::count(all.begin(), all.end(), text));
    }
    bool shows(const QString& text) const {
        const auto all = axisTexts();
        return std::find(all.begin(), all.end(), text) != all.end();
    }

    void wheel(QPoint at, int angle, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWheelEvent e(at, g.plotArea->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(g.plotArea, &e);
    }
};

} // namespace

TEST_F(GraphWindow, NumbersAndTitlesAroundThePlotClearOfEveryCaption) {
    w.drawScheduledGraph();
    EXPECT_TRUE(shows("C / nF"));
    EXPECT_TRUE(shows("E / mV"));
    for (const char* number : {"10", "50", "90", "300", "800"})
        EXPECT_TRUE(shows(number)) << number;
    // The ends of both axes carry their captions, which no number covers;
    // at 0 .. 100 nF the lower caption marks the row of 0, and the "0" mark,
    // which would cover it and the potential axis' lower caption, is not
    // shown. "0" and "100" are left for the potential axis.
    EXPECT_EQ(shown("100"), 1);
    EXPECT_EQ(shown("0"), 1);
    EXPECT_FALSE(shows("-100"));
    EXPECT_TRUE(g.zeroMarkLabel->isHidden());
    const QPoint frameAt = g.plotFrame->pos();
    const std::vector<const QLabel*> captions = {g.verticalMaxLabel, g.verticalMinLabel,
                                                 g.potentialMinLabel, g.potentialMaxLabel};
    auto textOf = [&](const QLabel* caption) {
        const QFontMetrics fm = caption->fontMetrics();
        return QStyle::alignedRect(caption->layoutDirection(), caption->alignment(),
                                   QSize(fm.horizontalAdvance(caption->text()), fm.height()),
                                   caption->contentsRect())
            .translated(caption->pos() - frameAt);
    };
    for (const QLabel* caption : captions) {
        for (const PlacedText& t : g.plotFrame->axisTexts())
            EXPECT_FALSE(t.box.intersects(textOf(caption)))
                << t.text.toStdString() << " covers " << caption->text().toStdString();
    }
    // With 0 inside the axis the "0" mark shows, and no number covers it.
    p.capMinEdit->setText("-50");
    p.capMaxEdit->setText("50");
    w.drawScheduledGraph();
    EXPECT_FALSE(g.zeroMarkLabel->isHidden());
    EXPECT_EQ(shown("0"), 1);
    EXPECT_TRUE(shows("-40"));
    // The captions read as the numbers beside them, one count of decimals
    // an axis, and none of them covers another: the lower end of the
    // vertical axis and the left end of the potential axis meet in the
    // corner.
    p.potMinEdit->setText("-500.0");
    p.potMaxEdit->setText("500");
    p.capMinEdit->setText("11");
    p.capMaxEdit->setText("12");
    w.drawScheduledGraph();
    EXPECT_EQ(g.potentialMinLabel->text(), "-500");
    EXPECT_EQ(g.potentialMaxLabel->text(), "500");
    EXPECT_EQ(g.verticalMinLabel->text(), "11.0");
    EXPECT_EQ(g.verticalMaxLabel->text(), "12.0");
    EXPECT_TRUE(shows("-400"));
    EXPECT_TRUE(shows("11.5"));
    for (size_t i = 0; i < captions.size(); ++i)
        for (size_t j = i + 1; j < captions.size(); ++j)
            EXPECT_FALSE(textOf(captions[i]).intersects(textOf(captions[j])))
                << captions[i]->text().toStdString() << " / " << captions[j]->text().toStdString();
    // Titles follow the unit and the graph type.
    p.capacitanceUnitBox->setCurrentIndex(0);
    p.graphType->setItemIndex(1);
    w.drawScheduledGraph();
    EXPECT_TRUE(shows(QString::fromUtf8("\u0394C / pF")));
}

TEST_F(GraphWindow, PointerReadoutInTheStatusBar) {
    w.drawScheduledGraph();
    QMouseEvent move(QEvent::MouseMove, QPointF(251, 220), QPointF(251, 220), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(g.plotArea, &move);
    EXPECT_EQ(w.statusBar()->currentMessage(), "E = 450.0 mV   C = 50.11 nF");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(g.plotArea, &leave);
    EXPECT_TRUE(w.statusBar()->currentMessage().isEmpty());
    // Shift-click keeps showing the level in the analysis panel.
    w.showCapacitanceAt(Qt::LeftButton, Qt::ShiftModifier, Qt::NoButton, QPoint(7, 220));
    EXPECT_EQ(g.analysisPanel->text(), "50.11 nF");
}

TEST_F(GraphWindow, ShiftWheelZoomsTheCapacitanceAxisAndCtrlWheelPans) {
    w.drawScheduledGraph();
    // Row 220 of 441 shows 100 * 221 / 441 = 50.1134 nF; a notch away
    // narrows the axis to 0.8 of its span around it, 10.023 .. 90.023,
    // rounded to the whole nanofarads its grid's numbers are written in.
    const double under = 100.0 * 221 / 441;
    wheel(QPoint(100, 220), 120, Qt::ShiftModifier);
    EXPECT_EQ(p.capMinEdit->text(), "10");
    EXPECT_EQ(p.capMaxEdit->text(), "90");
    // A view change shows at once.
    EXPECT_FALSE(w.redrawTimer()->isActive());
    EXPECT_NEAR(((441 - 220) / w.scale().capScale + w.scale().capAxisMin) * 1e9, under, 0.5);
    // Back out, then Ctrl pans by a tenth of the span per notch.
    wheel(QPoint(100, 220), -120, Qt::ShiftModifier);
    EXPECT_EQ(p.capMinEdit->text(), "0");
    EXPECT_EQ(p.capMaxEdit->text(), "100");
    wheel(QPoint(100, 220), 120, Qt::ControlModifier);
    EXPECT_EQ(p.capMinEdit->text(), "10");
    EXPECT_EQ(p.capMaxEdit->text(), "110");
    // A touchpad's small turns add up until they move the rounded limits.
    wheel(QPoint(100, 220), 120, Qt::ControlModifier);
    wheel(QPoint(100, 220), -240, Qt::ControlModifier);
    ASSERT_EQ(p.capMinEdit->text(), "0");
    for (int i = 0; i < 5; ++i)
        wheel(QPoint(100, 220), 1, Qt::ShiftModifier);
    EXPECT_EQ(p.capMinEdit->text(), "0");
    EXPECT_EQ(p.capMaxEdit->text(), "100");
    wheel(QPoint(100, 220), 1, Qt::ShiftModifier);
    EXPECT_EQ(p.capMinEdit->text(), "1");
    EXPECT_EQ(p.capMaxEdit->text(), "99");
    // The difference graphs zoom their own limits.
    p.graphType->setItemIndex(1);
    const QString diffMin = p.diffMinEdit->text(), diffMax = p.diffMaxEdit->text();
    wheel(QPoint(100, 0), -120, Qt::ControlModifier);
    EXPECT_NE(p.diffMinEdit->text(), diffMin);
    EXPECT_NE(p.diffMaxEdit->text(), diffMax);
    EXPECT_EQ(p.capMinEdit->text(), "1");
}

TEST_F(GraphWindow, FitFromTheMenuAndTheToolBar) {
    // Both reach the command by its text.
    QMenu* setup = w.menuBar()->findChild<QMenu*>("Setup1");
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->actions().contains(w.windowActions()->fitAxisAction));
    EXPECT_EQ(w.windowActions()->fitAxisButton->accessibleName(), "Fit capacitance axis");
    EXPECT_EQ(w.windowActions()->fitAxisButton->defaultAction(), w.windowActions()->fitAxisAction);

    // Nothing shown: the limits stay, and the status bar says why.
    w.windowActions()->fitAxisAction->trigger();
    EXPECT_EQ(p.capMaxEdit->text(), "100");
    EXPECT_FALSE(w.statusBar()->currentMessage().isEmpty());

    holdCurve({12.3e-9, 15e-9, 17.8e-9, 16e-9, 13e-9});
    w.windowActions()->fitAxisButton->click();
    EXPECT_EQ(p.capMinEdit->text(), "12");
    EXPECT_EQ(p.capMaxEdit->text(), "18");
    w.drawScheduledGraph();
    EXPECT_DOUBLE_EQ(w.scale().capAxisMin, 12e-9);
    // An axis upside down stays so; the difference graph fits its limits.
    p.capMinEdit->setText("100");
    p.capMaxEdit->setText("0");
    w.windowActions()->fitAxisAction->trigger();
    EXPECT_EQ(p.capMinEdit->text(), "18");
    EXPECT_EQ(p.capMaxEdit->text(), "12");
    p.graphType->setItemIndex(1);
    w.windowActions()->fitAxisAction->trigger();
    EXPECT_EQ(p.diffMinEdit->text(), "0");
    EXPECT_EQ(p.diffMaxEdit->text(), "1");
}

TEST_F(GraphWindow, ExportGraphAsPngOrSvg) {
    QMenu* file = w.menuBar()->findChild<QMenu*>("File1");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->actions().contains(w.windowActions()->exportGraphAction));
    holdCurve({12.3e-9, 15e-9, 17.8e-9, 16e-9, 13e-9});
    g.descriptionEdit->setPlainText("Gold electrode\nsecond line");

    // A PNG at the size chosen.
    prompts->saveChoices.push_back({dir.filePath("graph.png"), 0});
    prompts->sizes.push_back(QSize(800, 600));
    w.windowActions()->exportGraphAction->trigger();
    ASSERT_EQ(prompts->saveRequests.size(), 1u);
    const FileDialogRequest& asked = prompts->saveRequests[0];
    EXPECT_EQ(asked.filters, QStringList({"PNG pictures (*.png)", "SVG pictures (*.svg)"}));
    EXPECT_EQ(asked.defaultSuffixes, QStringList({".png", ".svg"}));
    EXPECT_TRUE(asked.confirmOverwrite);
    ASSERT_EQ(prompts->suggested.size(), 1u);
    EXPECT_EQ(prompts->suggested[0], g.plotFrame->size() * 2); // twice the screen
    QImageReader png(dir.filePath("graph.png"));
    EXPECT_EQ(png.read().size(), QSize(800, 600));
    EXPECT_TRUE(prompts->errors.isEmpty());

    // An SVG (no size asked) carrying the caption and the titles.
    prompts->saveChoices.push_back({dir.filePath("graph.svg"), 1});
    w.windowActions()->exportGraphAction->trigger();
    EXPECT_EQ(prompts->suggested.size(), 1u);
    QSvgRenderer svg(dir.filePath("graph.svg"));
    EXPECT_TRUE(svg.isValid());
    QFile f(dir.filePath("graph.svg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    for (const char* text : {">Gold electrode<", ">C / nF<", ">E / mV<"})
        EXPECT_TRUE(bytes.contains(text)) << text;
    EXPECT_FALSE(bytes.contains("second line"));

    // Cancelled at the size: nothing written; a folder that is not there:
    // the error names the file.
    prompts->saveChoices.push_back({dir.filePath("cancelled.png"), 0});
    prompts->sizes.push_back(std::nullopt);
    w.windowActions()->exportGraphAction->trigger();
    EXPECT_FALSE(QFile::exists(dir.filePath("cancelled.png")));
    prompts->saveChoices.push_back({dir.filePath("missing/graph.png"), 0});
    w.windowActions()->exportGraphAction->trigger();
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].contains("missing")) << prompts->errors[0].toStdString();
}
