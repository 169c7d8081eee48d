/*
 * Builds the graph colours dialog and holds its colours. ColorSample paints a filled, outlined
 * rectangle. TGColors places three samples inside a sunken box, a background rectangle with two
 * thin line strips over it, and adds four buttons. It reads the three colours from the "Graph
 * setup" section when constructed. The three pick buttons run pickColor and put the result into a
 * sample. The colour getters and writeSettings read the samples back, so the samples are the only
 * store of the colours.
 */
#include "graph/colors.h"

#include "core/color_value.h"
#include "core/profile_file.h"

#include "widgets/dialog_button.h"

#include <QColorDialog>
#include <QFrame>
#include <QPainter>
#include <QPushButton>

namespace {

const QString kSection = QStringLiteral("Graph setup");
const QString kCurveKey = QStringLiteral("C line color");
const QString kAdditionalKey = QStringLiteral("P line color");
const QString kBackgroundKey = QStringLiteral("Bkg color");

constexpr int kDefaultCurve = 16711680;      // blue
constexpr int kDefaultAdditional = 255;      // red
constexpr int kDefaultBackground = 16777215; // white

// QColorDialog gives an invalid colour when cancelled, so the preset comes back unchanged.
QColor runColorDialog(const QColor& initial, QWidget* parent) {
    const QColor picked = QColorDialog::getColor(initial, parent, QStringLiteral("Color"));
    return picked.isValid() ? picked : initial;
}

} // namespace

ColorSample::ColorSample(QWidget* parent) : QWidget(parent) {}

void ColorSample::setFillColor(const QColor& c) {
    fill_ = c;
    update();
}

void ColorSample::setOutlineColor(const QColor& c) {
    outline_ = c;
    update();
}

void ColorSample::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), fill_);
    p.setPen(outline_);
    p.drawRect(0, 0, width() - 1, height() - 1);
}

TGColors::TGColors(const ProfileDocument& ini, QWidget* parent)
    : QDialog(parent), pickColor(runColorDialog) {
    setObjectName(QStringLiteral("GColors"));
    setWindowTitle(QStringLiteral("Graph colors"));
    setFixedSize(275, 172);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 257, 113);

    Bkg = new ColorSample(this);
    Bkg->setObjectName(QStringLiteral("Bkg"));
    Bkg->setGeometry(16, 16, 121, 97);
    Bkg->setAccessibleDescription(QStringLiteral("Background"));
    CLine = new ColorSample(this);
    CLine->setObjectName(QStringLiteral("CLine"));
    // At 2 pixels high, the outline drawn by paintEvent covers the whole strip, so a line sample
    // shows its outline colour.
    CLine->setGeometry(24, 32, 105, 2);
    CLine->setAccessibleDescription(QStringLiteral("Current line"));
    PLine = new ColorSample(this);
    PLine->setObjectName(QStringLiteral("PLine"));
    PLine->setGeometry(24, 64, 105, 2);
    PLine->setAccessibleDescription(QStringLiteral("Additional line"));

    auto button = [this](const char* name, const QString& text, QRect place) {
        return makeDialogButton(this, name, text, place);
    };
    Button1 = button("Button1", QStringLiteral("OK"), QRect(184, 136, 75, 25));
    Button1->setDefault(true);
    Button2 = button("Button2", QStringLiteral("Current line"), QRect(144, 24, 113, 25));
    Button3 = button("Button3", QStringLiteral("Additional line"), QRect(144, 56, 113, 25));
    Button4 = button("Button4", QStringLiteral("Background"), QRect(144, 88, 113, 25));
    // Only OK closes the dialog; the pick buttons apply colours straight to the samples.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &TGColors::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TGColors::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TGColors::Button4Click);

    // Only the outlines of the line samples come from the settings; their
    // pickers offer the outline, the colour in use.
    Bkg->setOutlineColor(Qt::black);
    CLine->setOutlineColor(colorFromInt(ini.readInteger(kSection, kCurveKey, kDefaultCurve)));
    PLine->setOutlineColor(
        colorFromInt(ini.readInteger(kSection, kAdditionalKey, kDefaultAdditional)));
    // The background keeps its colour in the fill; its outline stays black.
    Bkg->setFillColor(colorFromInt(ini.readInteger(kSection, kBackgroundKey, kDefaultBackground)));
}

// Stores whatever the samples hold at the time of the call, picked colours included.
void TGColors::writeSettings(ProfileDocument& ini) const {
    ini.writeInteger(kSection, kCurveKey, colorToInt(curveColor()));
    ini.writeInteger(kSection, kAdditionalKey, colorToInt(additionalColor()));
    ini.writeInteger(kSection, kBackgroundKey, colorToInt(backgroundColor()));
}

QColor TGColors::curveColor() const {
    return CLine->outlineColor();
}
QColor TGColors::backgroundColor() const {
    return Bkg->fillColor();
}
QColor TGColors::additionalColor() const {
    return PLine->outlineColor();
}

void TGColors::pickLine(ColorSample* sample) {
    // Preset to the colour the line is drawn in, so that Cancel, which gives
    // the preset back, changes nothing.
    const QColor c = pickColor(sample->outlineColor(), this);
    // Fill and outline both take the colour so the sample stays one colour; the outline is what
    // curveColor and additionalColor read.
    sample->setFillColor(c);
    sample->setOutlineColor(c);
}

void TGColors::Button2Click() {
    pickLine(CLine);
}
void TGColors::Button3Click() {
    pickLine(PLine);
}

void TGColors::Button4Click() {
    // Preset to the current fill, so a cancelled picker leaves the background as it was.
    Bkg->setFillColor(pickColor(Bkg->fillColor(), this));
}
