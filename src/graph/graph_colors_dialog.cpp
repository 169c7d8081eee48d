/*
 * Reads the graph's colours and cycle-colour settings from the profile, and offers a dialog to
 * change them. readGraphColors fills in defaults for missing keys, and the dialog's constructor
 * starts from what it returns. The dialog keeps each chosen colour in its sample widgets, and the
 * getters read the colours back from there, so the samples are the dialog's only store.
 * writeSettings writes the same five keys that readGraphColors reads. pickColor runs the colour
 * dialog by default and stands between each button and its sample.
 */
#include "graph/graph_colors_dialog.h"

#include "core/color_value.h"
#include "core/profile_file.h"
#include "core/settings_keys.h"

#include "widgets/dialog_button.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kDefaultCurve = 16711680;      // blue
constexpr int kDefaultAdditional = 255;      // red
constexpr int kDefaultBackground = 16777215; // white

QColor runColorDialog(const QColor& initial, QWidget* parent) {
    const QColor picked = QColorDialog::getColor(
        initial, parent, QCoreApplication::translate("GraphColorsDialog", "Color"));
    // An invalid result from QColorDialog::getColor means the picker was cancelled. Returning
    // initial then leaves the sample unchanged.
    return picked.isValid() ? picked : initial;
}

} // namespace

GraphColors readGraphColors(const ProfileDocument& ini) {
    GraphColors c;
    c.curve = colorFromInt(
        ini.readInteger(GraphSetupKeys::kSection, GraphSetupKeys::kCurveColor, kDefaultCurve));
    c.additional = colorFromInt(ini.readInteger(
        GraphSetupKeys::kSection, GraphSetupKeys::kAdditionalColor, kDefaultAdditional));
    c.background = colorFromInt(ini.readInteger(
        GraphSetupKeys::kSection, GraphSetupKeys::kBackgroundColor, kDefaultBackground));
    // Any nonzero value turns per-cycle colours on.
    c.colourPerCycle =
        ini.readInteger(GraphSetupKeys::kSection, GraphSetupKeys::kCycleColors, 0) != 0;
    // Only the value 1 selects the colour-blind palette; 0, a missing key or any other value gives
    // light to dark.
    c.palette = ini.readInteger(GraphSetupKeys::kSection, GraphSetupKeys::kCyclePalette, 0) == 1
                    ? CyclePalette::ColourBlindSafe
                    : CyclePalette::LightToDark;
    return c;
}

GraphColorsDialog::GraphColorsDialog(const ProfileDocument& ini, QWidget* parent)
    : QDialog(parent), pickColor(runColorDialog) {
    setObjectName(QStringLiteral("GColors"));
    setWindowTitle(tr("Graph colors"));
    // No layout manages the widgets: each is placed by an absolute rectangle within the fixed 275
    // x 232 window, so a new widget needs its own rectangle.
    setFixedSize(275, 232);

    sampleFrame = new QFrame(this);
    sampleFrame->setObjectName(QStringLiteral("Bevel1"));
    sampleFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    sampleFrame->setGeometry(8, 8, 257, 113);

    // The background sample is created before the line samples, so the line samples, as later
    // siblings, lie over it beside their buttons.
    backgroundSample = new ColorSample(this);
    backgroundSample->setObjectName(QStringLiteral("Bkg"));
    backgroundSample->setGeometry(16, 16, 121, 97);
    backgroundSample->setAccessibleDescription(tr("Background"));
    curveSample = new ColorSample(this);
    curveSample->setObjectName(QStringLiteral("CLine"));
    curveSample->setGeometry(24, 32, 105, 2);
    curveSample->setAccessibleDescription(tr("Current line"));
    additionalLineSample = new ColorSample(this);
    additionalLineSample->setObjectName(QStringLiteral("PLine"));
    additionalLineSample->setGeometry(24, 64, 105, 2);
    additionalLineSample->setAccessibleDescription(tr("Additional line"));

    auto button = [this](const char* name, const QString& text, QRect place) {
        // Each button is made with this dialog as its parent and under the given object name.
        return makeDialogButton(this, name, text, place);
    };
    okButton = button("Button1", tr("OK"), QRect(184, 196, 75, 25));
    okButton->setDefault(true);
    curveColorButton = button("Button2", tr("Current line"), QRect(144, 24, 113, 25));
    additionalColorButton = button("Button3", tr("Additional line"), QRect(144, 56, 113, 25));
    backgroundColorButton = button("Button4", tr("Background"), QRect(144, 88, 113, 25));
    cycleColoursBox = new QCheckBox(tr("A colour for each cycle"), this);
    cycleColoursBox->setObjectName(QStringLiteral("CycleColors"));
    cycleColoursBox->setGeometry(16, 130, 249, 21);
    paletteLabel = new QLabel(tr("Palette:"), this);
    paletteLabel->setGeometry(16, 160, 60, 21);
    paletteBox = new QComboBox(this);
    paletteBox->setObjectName(QStringLiteral("CyclePalette"));
    // In the order of CyclePalette.
    paletteBox->addItems({tr("Light to dark"), tr("Colour-blind safe")});
    paletteBox->setGeometry(80, 158, 185, 25);
    paletteLabel->setBuddy(paletteBox);
    paletteBox->setAccessibleName(tr("Palette"));
    // These connections keep the palette choice enabled only while per-cycle colours are on.
    connect(cycleColoursBox, &QCheckBox::toggled, paletteBox, &QWidget::setEnabled);
    connect(cycleColoursBox, &QCheckBox::toggled, paletteLabel, &QWidget::setEnabled);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(curveColorButton, &QPushButton::clicked, this, &GraphColorsDialog::pickCurveColor);
    connect(additionalColorButton, &QPushButton::clicked, this,
            &GraphColorsDialog::pickAdditionalColor);
    connect(backgroundColorButton, &QPushButton::clicked, this,
            &GraphColorsDialog::pickBackgroundColor);

    // Only the outlines of the line samples come from the settings; their
    // pickers offer the outline, the colour in use.
    backgroundSample->setOutlineColor(Qt::black);
    const GraphColors colors = readGraphColors(ini);
    curveSample->setOutlineColor(colors.curve);
    additionalLineSample->setOutlineColor(colors.additional);
    backgroundSample->setFillColor(colors.background);
    // The combo box items follow the order of CyclePalette, so the enum's value is the index.
    paletteBox->setCurrentIndex(static_cast<int>(colors.palette));
    const bool perCycle = colors.colourPerCycle;
    cycleColoursBox->setChecked(perCycle);
    // setChecked emits toggled only on a change, so an unchecked start would leave the palette
    // widgets enabled without these explicit calls.
    paletteBox->setEnabled(perCycle);
    paletteLabel->setEnabled(perCycle);
}

void GraphColorsDialog::writeSettings(ProfileDocument& ini) const {
    // Colours are stored as integers through colorToInt, and the per-cycle flag as 1 or 0.
    ini.writeInteger(GraphSetupKeys::kSection, GraphSetupKeys::kCurveColor,
                     colorToInt(curveColor()));
    ini.writeInteger(GraphSetupKeys::kSection, GraphSetupKeys::kAdditionalColor,
                     colorToInt(additionalColor()));
    ini.writeInteger(GraphSetupKeys::kSection, GraphSetupKeys::kBackgroundColor,
                     colorToInt(backgroundColor()));
    ini.writeInteger(GraphSetupKeys::kSection, GraphSetupKeys::kCycleColors,
                     colourPerCycle() ? 1 : 0);
    ini.writeInteger(GraphSetupKeys::kSection, GraphSetupKeys::kCyclePalette,
                     static_cast<int>(cyclePalette()));
}

bool GraphColorsDialog::colourPerCycle() const {
    return cycleColoursBox->isChecked();
}

CyclePalette GraphColorsDialog::cyclePalette() const {
    // Index 1 is the colour-blind item. Any other index, including -1 when nothing is selected,
    // maps to light to dark.
    return paletteBox->currentIndex() == 1 ? CyclePalette::ColourBlindSafe
                                           : CyclePalette::LightToDark;
}

QColor GraphColorsDialog::curveColor() const {
    // The line colours live in the samples' outlines, and the background colour in its sample's
    // fill.
    return curveSample->outlineColor();
}
QColor GraphColorsDialog::backgroundColor() const {
    return backgroundSample->fillColor();
}
QColor GraphColorsDialog::additionalColor() const {
    return additionalLineSample->outlineColor();
}

void GraphColorsDialog::pickLineColor(ColorSample* sample) {
    // Preset to the colour the line is drawn in, so that Cancel, which gives
    // the preset back, changes nothing.
    const QColor c = pickColor(sample->outlineColor(), this);
    // Both fill and outline take the picked colour, but curveColor and additionalColor read back
    // only the outline.
    sample->setFillColor(c);
    sample->setOutlineColor(c);
}

void GraphColorsDialog::pickCurveColor() {
    pickLineColor(curveSample);
}
void GraphColorsDialog::pickAdditionalColor() {
    pickLineColor(additionalLineSample);
}

void GraphColorsDialog::pickBackgroundColor() {
    // The picker is preset to the fill, which is the colour backgroundColor reads, so a cancelled
    // picker keeps it.
    backgroundSample->setFillColor(pickColor(backgroundSample->fillColor(), this));
}
