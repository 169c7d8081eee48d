/*
 * Builds the report's print-setup dialog (printer, paper, page mock-up, orientation, margins,
 * graph line, font) and keeps it in step with the profile document. The constructor places every
 * widget at fixed coordinates, connects them, then calls readSettings, which fills the controls
 * from the ini and ends in refreshPreview. Nearly every change goes through refreshPreview, which
 * pushes orientation into printer_, reads the paper size and the four margin fields back into
 * members, and lays out the mock-up shapes from mockupLayout. pageSettings, writeSettings and
 * showPreview read those members and controls. The colour, font, printer and preview dialogs are
 * reached through member callables set here to the local run* functions.
 */
#include "printing/print_setup_dialog.h"

#include "core/color_value.h"
#include "core/number_reader.h"
#include "core/profile_file.h"
#include "core/settings_keys.h"
#include "graph/color_sample.h"
#include "widgets/design_scale.h"
#include "widgets/list_selection.h"
#include "widgets/radio_group.h"
#include "widgets/spin_edit.h"

#include "widgets/dialog_button.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace {

const QColor kSilver(192, 192, 192);
const QColor kGrey(128, 128, 128);
constexpr int kDefaultCurveColor = 16711680; // blue

// A cancelled colour dialog gives an invalid colour, so the initial one comes back and callers can
// assign the result unconditionally.
QColor runColorDialog(const QColor& initial, QWidget* parent) {
    const QColor picked = QColorDialog::getColor(
        initial, parent, QCoreApplication::translate("PrintSetupDialog", "Color"));
    return picked.isValid() ? picked : initial;
}

// The font dialog with the font's colour beside it, as the report font has
// both.
bool runFontDialog(QFont& font, QColor& color, QWidget* parent) {
    // The font dialog is embedded without its own buttons so that one Ok/Cancel box serves both
    // the font and the colour button added beside them.
    QDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::translate("PrintSetupDialog", "Font"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* fonts = new QFontDialog(font, &dialog);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // Qt::Widget makes the QFontDialog lay out inside this dialog instead of opening as a separate
    // window.
    fonts->setWindowFlags(Qt::Widget);
    layout->addWidget(fonts);
    QColor chosen = color;
    auto* colorButton =
        new QPushButton(QCoreApplication::translate("PrintSetupDialog", "Co&lor..."), &dialog);
    auto showColor = [colorButton](const QColor& c) {
        colorButton->setStyleSheet(QStringLiteral("QPushButton { color: %1 }").arg(c.name()));
    };
    showColor(chosen);
    // The lambda captures `chosen` and `dialog` by reference, which holds because exec() blocks
    // until the dialog is closed.
    QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
        chosen = runColorDialog(chosen, &dialog);
        showColor(chosen);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->addButton(colorButton, QDialogButtonBox::ActionRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // On cancel neither `font` nor `color` is touched, even if the colour button was used, because
    // the picked colour lives only in `chosen`.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = fonts->currentFont();
    color = chosen;
    return true;
}

void runPreviewDialog(QPrintPreviewDialog& preview) {
    preview.exec();
}

bool runPrintDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QCoreApplication::translate("PrintSetupDialog", "Printer setup"));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

// Mock-up shapes let mouse presses through, so a press lands on pagePreview, whose event filter
// refreshes the preview.
PageMockupShape::PageMockupShape(const QColor& outline, Qt::PenStyle style, QWidget* parent)
    : QWidget(parent), outline_(outline), style_(style) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Drawing stops at width-1 and height-1 so the right and bottom edges fall inside the widget. A
// shape only 1 px high or wide becomes a line: a 100×1 title rule draws from (0,0) to (99,0).
void PageMockupShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QPen pen(outline_);
    pen.setStyle(style_);
    p.setPen(pen);
    if (height() <= 1 || width() <= 1)
        p.drawLine(0, 0, width() - 1, height() - 1);
    else
        p.drawRect(0, 0, width() - 1, height() - 1);
}

// The four callables start as the local dialog runners and can be replaced, since every method
// below calls them only through these members.
PrintSetupDialog::PrintSetupDialog(const ProfileDocument& ini, QWidget* parent)
    : QDialog(parent), pickColor(runColorDialog), pickFont(runFontDialog),
      runPrinterSetup(runPrintDialog), runPreview(runPreviewDialog) {
    setObjectName(QStringLiteral("Page"));
    setWindowTitle(tr("Print report"));
    // The size is fixed because every child below is placed by absolute geometry rather than by
    // layouts.
    setFixedSize(443, 338);

    auto label = [](const QString& text, QWidget* parent, QRect place, const char* name) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(place);
        return l;
    };

    // Printer and paper.
    printerFrame = new QFrame(this);
    printerFrame->setObjectName(QStringLiteral("Bevel1"));
    printerFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    printerFrame->setGeometry(8, 8, 425, 49);
    printerCaption = label(tr("Printer:"), this, QRect(14, 16, 68, 16), "Label1");
    printerBox = new QComboBox(this);
    printerBox->setObjectName(QStringLiteral("PrinterBox"));
    printerBox->setGeometry(86, 13, 339, 21);
    printerBox->setAccessibleName(tr("Printer"));
    printerCaption->setBuddy(printerBox);
    paperSizeCaption = label(tr("Paper size:"), this, QRect(14, 36, 68, 16), "Label6");
    paperSizeLabel = label(QString(), this, QRect(86, 36, 339, 16), "Label7");
    paperSizeLabel->setAccessibleDescription(tr("Paper size"));

    auto button = [this](const char* name, const QString& text, QRect place) {
        return makeDialogButton(this, name, text, place);
    };
    printButton = button("Button2", tr("&Print"), QRect(352, 72, 81, 25));
    printButton->setDefault(true);
    cancelButton = button("Button3", tr("&Cancel"), QRect(352, 104, 81, 25));
    previewButton = button("PreviewButton", tr("Preview..."), QRect(352, 136, 81, 25));
    printerSetupButton = button("Button4", tr("Printer &setup"), QRect(352, 272, 81, 25));
    fontButton = button("Button1", tr("&Font"), QRect(352, 304, 81, 25));

    // The page: mock-up, orientation, margins, graph. Each group box is named
    // by its own title (a screen reader would take the inner ones for the
    // " Page " box around them).
    pageBox = new QGroupBox(tr(" Page "), this);
    pageBox->setObjectName(QStringLiteral("GroupBox1"));
    pageBox->setAccessibleName(pageBox->title().trimmed());
    pageBox->setGeometry(8, 64, 337, 265);

    pagePreview = new QFrame(pageBox);
    pagePreview->setObjectName(QStringLiteral("Panel1"));
    pagePreview->setGeometry(40, 24, 128, 180);
    pagePreview->setAutoFillBackground(true);
    QPalette white = pagePreview->palette();
    white.setColor(QPalette::Window, Qt::white);
    pagePreview->setPalette(white);
    pagePreview->setFrameStyle(QFrame::Box | QFrame::Plain);
    pagePreview->setAccessibleName(tr("Page preview"));
    // The filter on pagePreview and curveSample is what makes a press on the mock-up refresh it
    // and a press on the curve sample open the colour picker (see eventFilter).
    pagePreview->installEventFilter(this);

    printAreaShape = new PageMockupShape(kGrey, Qt::DotLine, pagePreview);
    printAreaShape->setObjectName(QStringLiteral("Shape5"));
    // The title and description labels also ignore the mouse, so clicks on the mock-up text reach
    // pagePreview.
    titleLabel = new QLabel(QStringLiteral("Morvane"), pagePreview);
    titleLabel->setObjectName(QStringLiteral("Label8"));
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleRuleShape = new PageMockupShape(Qt::black, Qt::SolidLine, pagePreview);
    titleRuleShape->setObjectName(QStringLiteral("Shape7"));
    descriptionLabel = new QLabel(tr("Description"), pagePreview);
    descriptionLabel->setObjectName(QStringLiteral("Label5"));
    descriptionLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    graphFrameShape = new PageMockupShape(Qt::black, Qt::SolidLine, pagePreview);
    graphFrameShape->setObjectName(QStringLiteral("Shape6"));
    gridRow1Shape = new PageMockupShape(kSilver, Qt::SolidLine, pagePreview);
    gridRow1Shape->setObjectName(QStringLiteral("Shape1"));
    gridRow2Shape = new PageMockupShape(kSilver, Qt::SolidLine, pagePreview);
    gridRow2Shape->setObjectName(QStringLiteral("Shape2"));
    gridColumn1Shape = new PageMockupShape(kSilver, Qt::SolidLine, pagePreview);
    gridColumn1Shape->setObjectName(QStringLiteral("Shape3"));
    gridColumn2Shape = new PageMockupShape(kSilver, Qt::SolidLine, pagePreview);
    gridColumn2Shape->setObjectName(QStringLiteral("Shape4"));
    curveSample = new ColorSample(pagePreview);
    curveSample->setObjectName(QStringLiteral("CLine"));
    curveSample->setCursor(Qt::PointingHandCursor);
    curveSample->setToolTip(tr("Color of capacitance line"));
    curveSample->setAccessibleName(tr("Color of capacitance line"));
    curveSample->installEventFilter(this);
    // The frame stays black where the grid bands meet it.
    graphFrameShape->raise();
    curveSample->raise();

    orientationGroup =
        new RadioGroup(tr(" Orientation "), {tr("Portrait"), tr("Landscape")}, pageBox);
    orientationGroup->setObjectName(QStringLiteral("Orientation1"));
    orientationGroup->setGeometry(8, 216, 193, 41);
    // RadioGroup's layout is turned horizontal only when it is a QBoxLayout; any other layout is
    // left as it is.
    if (auto* box = qobject_cast<QBoxLayout*>(orientationGroup->layout()))
        box->setDirection(QBoxLayout::LeftToRight); // two columns

    marginsBox = new QGroupBox(tr(" Margins [cm] "), pageBox);
    marginsBox->setObjectName(QStringLiteral("GroupBox2"));
    marginsBox->setAccessibleName(marginsBox->title().trimmed());
    marginsBox->setGeometry(216, 16, 113, 129);
    // Each margin field gets a label whose object name is "Label" plus the field's name, set after
    // creation because the helper is given an empty name.
    auto margin = [&](const char* name, const QString& text, int y) {
        auto* e = new QLineEdit(marginsBox);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(56, y, 49, 21);
        QLabel* l = label(text, marginsBox, QRect(8, y + 3, 44, 16), "");
        l->setObjectName(QStringLiteral("Label") + QLatin1String(name));
        l->setBuddy(e);
        return e;
    };
    leftMarginEdit = margin("Left", tr("Left"), 24);
    rightMarginEdit = margin("Right", tr("Right"), 48);
    topMarginEdit = margin("Top", tr("Top"), 72);
    bottomMarginEdit = margin("Bottom", tr("Bottom"), 96);

    // Off until asked for: the report stays as it always was.
    includeAnalysisCheck = new QCheckBox(tr("Include analysis"), pageBox);
    includeAnalysisCheck->setObjectName(QStringLiteral("IncludeAnalysis"));
    includeAnalysisCheck->setGeometry(218, 151, 111, 21);

    graphBox = new QGroupBox(tr(" Graph "), pageBox);
    graphBox->setObjectName(QStringLiteral("GroupBox3"));
    graphBox->setAccessibleName(graphBox->title().trimmed());
    graphBox->setGeometry(216, 176, 113, 81);
    gridCheck = new QCheckBox(tr("Visible grid"), graphBox);
    gridCheck->setObjectName(QStringLiteral("Grid"));
    gridCheck->setLayoutDirection(Qt::RightToLeft); // the text left of the box
    gridCheck->setGeometry(8, 20, 97, 21);
    QLabel* widthLabel = label(tr("Line width"), graphBox, QRect(6, 50, 64, 16), "LabelCWidth");
    lineWidthEdit = new SpinEdit(graphBox);
    lineWidthEdit->setObjectName(QStringLiteral("CWidth"));
    lineWidthEdit->setGeometry(70, 46, 37, 22);
    // The same 1–20 range is applied by readReportPageSetup, so the dialog and the dialog-free
    // reader agree on stored widths.
    lineWidthEdit->setRange(1, 20);
    widthLabel->setBuddy(lineWidthEdit);
    lineWidthEdit->setAccessibleName(tr("Line width"));

    connect(printButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(fontButton, &QPushButton::clicked, this, &PrintSetupDialog::chooseFont);
    connect(printerSetupButton, &QPushButton::clicked, this, &PrintSetupDialog::changePrinterSetup);
    connect(previewButton, &QPushButton::clicked, this, &PrintSetupDialog::showPreview);
    // activated fires only for the operator's own choice, not for the programmatic rebuilds in
    // listPrinters.
    connect(printerBox, &QComboBox::activated, this, &PrintSetupDialog::choosePrinter);
    connect(orientationGroup, &RadioGroup::clicked, this, &PrintSetupDialog::refreshPreview);
    connect(gridCheck, &QCheckBox::clicked, this, &PrintSetupDialog::refreshPreview);
    // A margin edit refreshes on every keystroke, which also keeps marginTop and the other margin
    // members current for pageSettings.
    for (QLineEdit* e : {topMarginEdit, bottomMarginEdit, leftMarginEdit, rightMarginEdit})
        connect(e, &QLineEdit::textChanged, this, &PrintSetupDialog::refreshPreview);

    // readSettings runs after every connection, so the setText calls inside it already trigger
    // refreshPreview.
    readSettings(ini);
}

PrintSetupDialog::~PrintSetupDialog() = default;

// Reads the same keys and defaults as readSettings without building a dialog, for printing
// straight from the stored setup. Margins default to the text "2.0" and pass through readNumber
// just as the margin fields' text does.
ReportPageSetup readReportPageSetup(const ProfileDocument& ini) {
    using namespace PageSetupKeys;
    ReportPageSetup s;
    s.orientation = ini.readInteger(kSection, kOrientation, 0);
    const auto margin = [&](const QString& key) {
        return readNumber(ini.readString(kSection, key, QStringLiteral("2.0")));
    };
    s.page.margins = PageMargins{margin(kMarginTop), margin(kMarginBottom), margin(kMarginLeft),
                                 margin(kMarginRight)};
    s.page.curveColor = colorFromInt(ini.readInteger(kSection, kCurveColor, kDefaultCurveColor));
    // As the dialog's field takes it.
    s.page.lineWidth = std::clamp(ini.readInteger(kSection, kLineWidth, 2), 1, 20);
    s.page.grid = ini.readBool(kSection, kVisibleGrid, true);
    s.font = QFont(ini.readString(kSection, kFontName, QStringLiteral("Arial")));
    // A stored size of 0 or below becomes 1 point. fontPointSize is then taken after the style has
    // been applied.
    s.font.setPointSize(std::max(ini.readInteger(kSection, kFontSize, 12), 1));
    applyFontStyleSetting(s.font, ini.readString(kSection, kFontStyle, QString()));
    s.page.fontPointSize = s.font.pointSize();
    s.page.fontColor = colorFromInt(ini.readInteger(kSection, kFontColor, 0));
    return s;
}

void PrintSetupDialog::readSettings(const ProfileDocument& ini) {
    // The printer chosen last, by name; one that is gone gives way to the
    // default, and the operator is told which.
    rememberedPrinter_ =
        ini.readString(PageSetupKeys::kSection, PageSetupKeys::kPrinter, QString());
    printerNotice_.clear();
    // kPdfFilePrinter is a marker for the PDF-file target rather than a queue name. An empty
    // stored name leaves printer_ as it stands, with no notice.
    if (rememberedPrinter_ == PageSetupKeys::kPdfFilePrinter) {
        printer_.selectPdfFile();
    } else if (!rememberedPrinter_.isEmpty() && !printer_.selectPrinter(rememberedPrinter_)) {
        printer_.selectDefault();
        // printerNotice_ names both the vanished printer and the one now used. rememberedPrinter_
        // keeps the old name, so writeSettings stores it again unless another printer is chosen.
        printerNotice_ = tr("The printer \"%1\" is no longer installed; the report goes to \"%2\".")
                             .arg(rememberedPrinter_, printer_.name());
    }
    // The list is rebuilt only after the printer is settled, so its current item can match
    // printer_'s queue.
    listPrinters();
    // Controls that change on the way refresh through their own events.
    orientationGroup->setItemIndex(
        ini.readInteger(PageSetupKeys::kSection, PageSetupKeys::kOrientation, 0));
    topMarginEdit->setText(
        ini.readString(PageSetupKeys::kSection, PageSetupKeys::kMarginTop, QStringLiteral("2.0")));
    bottomMarginEdit->setText(ini.readString(PageSetupKeys::kSection, PageSetupKeys::kMarginBottom,
                                             QStringLiteral("2.0")));
    leftMarginEdit->setText(
        ini.readString(PageSetupKeys::kSection, PageSetupKeys::kMarginLeft, QStringLiteral("2.0")));
    rightMarginEdit->setText(ini.readString(PageSetupKeys::kSection, PageSetupKeys::kMarginRight,
                                            QStringLiteral("2.0")));
    const QColor curve = colorFromInt(
        ini.readInteger(PageSetupKeys::kSection, PageSetupKeys::kCurveColor, kDefaultCurveColor));
    // Outline and fill carry the same colour, and curveColor() reads the outline back.
    curveSample->setOutlineColor(curve);
    curveSample->setFillColor(curve);
    lineWidthEdit->setValue(ini.readInteger(PageSetupKeys::kSection, PageSetupKeys::kLineWidth, 2));
    gridCheck->setChecked(ini.readBool(PageSetupKeys::kSection, PageSetupKeys::kVisibleGrid, true));
    font_ = QFont(
        ini.readString(PageSetupKeys::kSection, PageSetupKeys::kFontName, QStringLiteral("Arial")));
    font_.setPointSize(
        std::max(ini.readInteger(PageSetupKeys::kSection, PageSetupKeys::kFontSize, 12), 1));
    // The colour is set before the style is applied so that all font state is ready when the final
    // refreshPreview runs.
    fontColor_ =
        colorFromInt(ini.readInteger(PageSetupKeys::kSection, PageSetupKeys::kFontColor, 0));
    applyFontStyleSetting(
        font_, ini.readString(PageSetupKeys::kSection, PageSetupKeys::kFontStyle, QString()));
    // An explicit refresh covers the cases where no textChanged fires, such as when the stored
    // margin text equals what the field already holds.
    refreshPreview();
}

void PrintSetupDialog::writeSettings(ProfileDocument& ini) const {
    ini.writeInteger(PageSetupKeys::kSection, PageSetupKeys::kOrientation,
                     orientationGroup->itemIndex());
    ini.writeString(PageSetupKeys::kSection, PageSetupKeys::kMarginTop, topMarginEdit->text());
    ini.writeString(PageSetupKeys::kSection, PageSetupKeys::kMarginBottom,
                    bottomMarginEdit->text());
    ini.writeString(PageSetupKeys::kSection, PageSetupKeys::kMarginLeft, leftMarginEdit->text());
    ini.writeString(PageSetupKeys::kSection, PageSetupKeys::kMarginRight, rightMarginEdit->text());
    // The curve colour is read from the sample widget, not from a member, so a pick made through
    // pickCurveColor is saved.
    ini.writeInteger(PageSetupKeys::kSection, PageSetupKeys::kCurveColor, colorToInt(curveColor()));
    ini.writeInteger(PageSetupKeys::kSection, PageSetupKeys::kLineWidth, lineWidthEdit->value());
    ini.writeBool(PageSetupKeys::kSection, PageSetupKeys::kVisibleGrid, gridCheck->isChecked());
    ini.writeString(PageSetupKeys::kSection, PageSetupKeys::kFontName, font_.family());
    ini.writeInteger(PageSetupKeys::kSection, PageSetupKeys::kFontSize, font_.pointSize());
    ini.writeInteger(PageSetupKeys::kSection, PageSetupKeys::kFontColor, colorToInt(fontColor_));
    // The style key is written only when fontStyleSetting returns a value.
    if (const auto style = fontStyleSetting(font_))
        ini.writeString(PageSetupKeys::kSection, PageSetupKeys::kFontStyle, *style);
    // Nothing is written when no printer has been remembered, so the printer key keeps whatever
    // the ini already had.
    if (!rememberedPrinter_.isEmpty())
        ini.writeString(PageSetupKeys::kSection, PageSetupKeys::kPrinter, rememberedPrinter_);
}

bool PrintSetupDialog::includeAnalysis() const {
    return includeAnalysisCheck->isChecked();
}

QColor PrintSetupDialog::curveColor() const {
    return curveSample->outlineColor();
}

// The margins come from the members that refreshPreview last parsed, not from the edits directly.
// The two match because every edit change triggers a refresh.
ReportPageSettings PrintSetupDialog::pageSettings() const {
    ReportPageSettings s;
    s.margins = PageMargins{marginTop, marginBottom, marginLeft, marginRight};
    s.curveColor = curveColor();
    s.lineWidth = lineWidthEdit->value();
    s.grid = gridCheck->isChecked();
    s.fontPointSize = font_.pointSize();
    s.fontColor = fontColor_;
    return s;
}

void PrintSetupDialog::refreshPreview() {
    const int orientation = orientationGroup->itemIndex();
    // Indices other than 0 and 1 (none checked) leave the printer's orientation alone.
    if (orientation == 0 || orientation == 1)
        printer_.setLandscape(orientation == 1);
    printer_.ensureUsable();
    const int current = printerBox->findData(printer_.queueName());
    if (current >= 0)
        printerBox->setCurrentIndex(current);
    else
        listPrinters(); // a printer the list did not have yet
    // Paper size is taken after the orientation change, so in landscape the width and height come
    // back already swapped by the printer's metrics.
    const PaperSize paper = paperSizeCm(printer_.metrics());
    paperWidth = paper.width;
    paperHeight = paper.height;
    paperSizeLabel->setText(paperSizeText(paper));
    marginTop = readNumber(topMarginEdit->text());
    marginBottom = readNumber(bottomMarginEdit->text());
    marginLeft = readNumber(leftMarginEdit->text());
    marginRight = readNumber(rightMarginEdit->text());

    // mockupPanel_ is passed in and then replaced by the returned panel, so each layout starts
    // from the panel geometry of the previous one.
    const MockupLayout l = mockupLayout(
        orientation, mockupPanel_, paper,
        PageMargins{marginTop, marginBottom, marginLeft, marginRight}, font_.pointSize());
    mockupPanel_ = l.panel;
    // Layout rectangles are in design units, and scaledDesign maps each one to widget pixels.
    pagePreview->setGeometry(scaledDesign(l.panel));
    printAreaShape->setGeometry(scaledDesign(l.printArea));
    graphFrameShape->setGeometry(scaledDesign(l.frame));
    gridRow1Shape->setGeometry(scaledDesign(l.gridRow1));
    gridRow2Shape->setGeometry(scaledDesign(l.gridRow2));
    gridColumn1Shape->setGeometry(scaledDesign(l.gridCol1));
    gridColumn2Shape->setGeometry(scaledDesign(l.gridCol2));
    titleRuleShape->setGeometry(scaledDesign(l.titleRule));
    curveSample->setGeometry(scaledDesign(l.curve));
    const bool grid = gridCheck->isChecked();
    for (PageMockupShape* s : {gridRow1Shape, gridRow2Shape, gridColumn1Shape, gridColumn2Shape})
        s->setVisible(grid);

    // The mock-up title takes only the family from font_: its size comes from the layout, styles
    // are cleared and the colour is fixed to black, while the description below uses fontColor_.
    QFont title = font_;
    title.setPointSize(std::max(l.titleFontSize, 1));
    title.setBold(false);
    title.setItalic(false);
    title.setUnderline(false);
    title.setStrikeOut(false);
    titleLabel->setFont(title);
    QPalette titlePalette = titleLabel->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::black);
    titleLabel->setPalette(titlePalette);
    // Only the x, y and width of the 1-unit-high rectangle are used. The label height comes from
    // its own size hint, and a negative text width is clamped to 0.
    const QRect titleAt = scaledDesign(QRect(l.title, QSize(std::max(l.textWidth, 0), 1)));
    titleLabel->setGeometry(titleAt.x(), titleAt.y(), titleAt.width(),
                            titleLabel->sizeHint().height());

    QFont text = font_;
    text.setPointSize(std::max(l.textFontSize, 1));
    descriptionLabel->setFont(text);
    QPalette textPalette = descriptionLabel->palette();
    textPalette.setColor(QPalette::WindowText, fontColor_);
    descriptionLabel->setPalette(textPalette);
    const QRect textAt = scaledDesign(QRect(l.text, QSize(std::max(l.textWidth, 0), 1)));
    descriptionLabel->setGeometry(textAt.x(), textAt.y(), textAt.width(),
                                  descriptionLabel->sizeHint().height());
}

void PrintSetupDialog::chooseFont() {
    QFont font = font_;
    QColor color = fontColor_;
    // With the default runner, nothing changes on cancel, but the preview still refreshes.
    if (pickFont(font, color, this)) {
        font_ = font;
        // pointSize() is -1 when the size is held otherwise, for example in pixels. The rounded
        // pointSizeF, never below 1, replaces it so writeSettings and the mock-up get a usable
        // size.
        if (font_.pointSize() < 1)
            font_.setPointSize(std::max(qRound(font_.pointSizeF()), 1));
        fontColor_ = color;
    }
    refreshPreview();
}

// With the default runner a cancelled colour dialog returns the current colour, so the sample is
// simply repainted unchanged. No refresh is needed because the sample shows the colour itself.
void PrintSetupDialog::pickCurveColor() {
    const QColor c = pickColor(curveColor(), this);
    curveSample->setOutlineColor(c);
    curveSample->setFillColor(c);
}

// Cancelling leaves rememberedPrinter_ as it was, although the dialog may already have edited
// printer_.
bool PrintSetupDialog::printerSetup(QWidget* parent) {
    if (!runPrinterSetup(printer_.printer(), parent))
        return false;
    // The printer chosen there is the one remembered.
    rememberedPrinter_ =
        printer_.isPdfFile() ? PageSetupKeys::kPdfFilePrinter : printer_.queueName();
    return true;
}

void PrintSetupDialog::listPrinters() {
    // The blocker keeps the clear and the re-adds below from emitting the box's signals while the
    // list is half built.
    const QSignalBlocker quiet(printerBox);
    printerBox->clear();
    const QString byDefault = QPrinterInfo::defaultPrinterName();
    // Item text may carry a "(default)" suffix, while item data is always the bare queue name,
    // which is what findData and choosePrinter match on.
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        printerBox->addItem(name == byDefault ? tr("%1 (default)").arg(name) : name, name);
    // A printer set up outside the list (the system's printer setup) shows
    // all the same.
    if (!printer_.isPdfFile() && printerBox->findData(printer_.queueName()) < 0)
        printerBox->addItem(printer_.name(), printer_.queueName());
    // The PDF-file item is always last and is marked by empty data, which is how choosePrinter
    // recognises it.
    printerBox->addItem(ReportPrinter::pdfFileName(), QString());
    printerBox->setCurrentIndex(printerBox->findData(printer_.queueName()));
}

void PrintSetupDialog::choosePrinter(int index) {
    const QString name = printerBox->itemData(index).toString();
    // Empty item data means the PDF-file item that listPrinters always appends.
    if (name.isEmpty()) {
        printer_.selectPdfFile();
        rememberedPrinter_ = PageSetupKeys::kPdfFilePrinter;
    } else if (printer_.selectPrinter(name)) {
        rememberedPrinter_ = name;
    } else {
        // Gone since the list was made.
        listPrinters();
    }
    refreshPreview();
}

void PrintSetupDialog::showPreview() {
    // Without a source callable set, the Preview button does nothing.
    if (!previewSource)
        return;
    // The preview draws from copies: drawing moves the display scale's
    // smoothing state, which is the screen's.
    ReportSource source = previewSource();
    GraphScale scale;
    if (source.scale) {
        // The local copy stands in for the scale only when the source has one; a null scale stays
        // null.
        scale = *source.scale;
        source.scale = &scale;
    }
    const ReportPageSettings settings = pageSettings();
    const QFont font = font_;
    QPrintPreviewDialog preview(&printer_.printer(), this);
    // The lambda captures settings, font and source by reference. They outlive it because
    // runPreview blocks until the preview closes.
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
            [&](QPrinter* printer) { drawReportOnPrinter(*printer, settings, font, source); });
    runPreview(preview);
    // The preview dialog can change the printer's page setup, so the mock-up and paper label are
    // refreshed afterwards.
    refreshPreview();
}

void PrintSetupDialog::showEvent(QShowEvent* event) {
    // Printers come and go on the print server while the program runs.
    listPrinters();
    QDialog::showEvent(event);
}

// The result of printerSetup is ignored: orientation is taken back from printer_ either way, and
// the refresh re-syncs the printer box and paper size.
void PrintSetupDialog::changePrinterSetup() {
    printerSetup(this);
    orientationGroup->setItemIndex(printer_.landscape() ? 1 : 0);
    refreshPreview();
}

bool PrintSetupDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // A press on the curve sample is consumed, so the sample and pagePreview get no press of
        // their own.
        if (watched == curveSample) {
            pickCurveColor();
            return true;
        }
        // A press on the mock-up only refreshes it and is then passed on.
        if (watched == pagePreview)
            refreshPreview();
    }
    return QDialog::eventFilter(watched, event);
}
