#pragma once

#include "graph/color_sample.h"
#include "graph/curve_plot.h"

#include <QColor>
#include <QDialog>
#include <functional>

class ProfileDocument;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

// The colours of section "Graph setup" as the program takes them at start,
// defaults for what the file does not hold.
struct GraphColors {
    QColor curve;
    QColor additional;
    QColor background;
    bool colourPerCycle = false;
    CyclePalette palette = CyclePalette::LightToDark;
};
GraphColors readGraphColors(const ProfileDocument& ini);

// The "Graph colors" dialog: a miniature of the graph whose samples hold the
// curve, additional-line and background colours for the whole program run,
// and three buttons that pick them, each picker preset to the colour in use.
// There is no cancel: a colour takes effect as soon as its picker closes, and
// a picker cancelled leaves its colour as it was.
class GraphColorsDialog : public QDialog {
    Q_OBJECT
public:
    explicit GraphColorsDialog(const ProfileDocument& ini, QWidget* parent = nullptr);

    // Section "Graph setup", written by the main window's close.
    void writeSettings(ProfileDocument& ini) const;

    QColor curveColor() const;      // outline of the current-line sample
    QColor backgroundColor() const; // fill of the background sample
    QColor additionalColor() const; // outline of the additional-line sample
    // "A colour for each cycle", off unless the settings say otherwise, and
    // the palette it runs through.
    bool colourPerCycle() const;
    CyclePalette cyclePalette() const;

    // Runs the colour picker preset to `initial`; gives the colour picked,
    // or `initial` when the picker was cancelled. Tests replace it.
    std::function<QColor(const QColor& initial, QWidget* parent)> pickColor;

    ColorSample* backgroundSample;
    ColorSample* curveSample;
    ColorSample* additionalLineSample;
    QFrame* sampleFrame;
    QPushButton* okButton;
    QPushButton* curveColorButton;
    QPushButton* additionalColorButton;
    QPushButton* backgroundColorButton;
    QCheckBox* cycleColoursBox;
    QLabel* paletteLabel;
    QComboBox* paletteBox;

    void pickCurveColor();
    void pickAdditionalColor();
    void pickBackgroundColor();

private:
    void pickLineColor(ColorSample* sample);
};
