#include "graph/graph_colors_dialog.h"

#include "core/color_value.h"
#include "core/profile_file.h"
#include "core/settings_keys.h"

#include "widgets/dialog_button.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFrame>
#include <QPushButton>

namespace {

constexpr int kDefaultCurve = 16711680;      // blue
constexpr int kDefaultAdditional = 255;      // red
constexpr int kDefaultBackground = 16777215; // white

QColor runColorDialog(const QColor& initial, QWidget* parent) {
    const QColor picked = QColorDialog::getColor(
        initial, parent, QCoreApplication::translate("GraphColorsDialog", "Color"));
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
    return c;
}

GraphColorsDialog::GraphColorsDialog(const ProfileDocument& ini, QWidget* parent)
    : QDialog(parent), pickColor(runColorDialog) {
    setObjectName(QStringLiteral("GColors"));
    setWindowTitle(tr("Graph colors"));
    setFixedSize(275, 172);

    sampleFrame = new QFrame(this);
    sampleFrame->setObjectName(QStringLiteral("Bevel1"));
    sampleFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    sampleFrame->setGeometry(8, 8, 257, 113);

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
        return makeDialogButton(this, name, text, place);
    };
    okButton = button("Button1", tr("OK"), QRect(184, 136, 75, 25));
    okButton->setDefault(true);
    curveColorButton = button("Button2", tr("Current line"), QRect(144, 24, 113, 25));
    additionalColorButton = button("Button3", tr("Additional line"), QRect(144, 56, 113, 25));
    backgroundColorButton = button("Button4", tr("Background"), QRect(144, 88, 113, 25));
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
}

void GraphColorsDialog::writeSettings(ProfileDocument& ini) const {
    ini.writeInteger(GraphSetupKeys::kSection, GraphSetupKeys::kCurveColor,
                     colorToInt(curveColor()));
    ini.writeInteger(GraphSetupKeys::kSection, GraphSetupKeys::kAdditionalColor,
                     colorToInt(additionalColor()));
    ini.writeInteger(GraphSetupKeys::kSection, GraphSetupKeys::kBackgroundColor,
                     colorToInt(backgroundColor()));
}

QColor GraphColorsDialog::curveColor() const {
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
    backgroundSample->setFillColor(pickColor(backgroundSample->fillColor(), this));
}
