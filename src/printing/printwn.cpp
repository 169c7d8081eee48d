/*
 * Builds and runs the "Print report" dialog. The constructor places every control at fixed
 * coordinates, wires each control that shapes the page to Panel1Click, and then calls FormCreate,
 * which fills the controls from section "Page setup". Panel1Click is the one refresh: it gives the
 * orientation to the printer, reads back the printer name and paper size, parses the margins into
 * the public fields and places the mock-up's shapes and sample texts through mockupLayout.
 * writeSettings stores the same keys FormCreate reads, and the colour, font and printer dialogs
 * run through replaceable hooks.
 */
#include "printing/printwn.h"

#include "core/color_value.h"
#include "core/number_reader.h"
#include "core/profile_file.h"
#include "graph/colors.h"
#include "widgets/radio_group.h"
#include "widgets/spin_edit.h"

#include "widgets/dialog_button.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {

// Every key that FormCreate reads and writeSettings writes sits in this one section, and the names
// must match in both, or a saved value is not found on the next start.
const QString kSection = QStringLiteral("Page setup");

// Silver outlines the mock-up's four grid bands; grey, dotted, outlines the print area.
const QColor kSilver(192, 192, 192);
const QColor kGrey(128, 128, 128);
// Used when the file has no "C line color"; it goes through colorFromInt like every stored colour.
constexpr int kDefaultCurveColor = 16711680; // blue

// Qt's colour dialog gives an invalid colour on cancel; mapping that back to `initial` lets
// callers assign the result without checking, as CLineMouseDown does.
QColor runColorDialog(const QColor& initial, QWidget* parent) {
    const QColor picked = QColorDialog::getColor(initial, parent, QStringLiteral("Color"));
    return picked.isValid() ? picked : initial;
}

// The font dialog with the font's colour beside it, as the report font has
// both.
bool runFontDialog(QFont& font, QColor& color, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Font"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* fonts = new QFontDialog(font, &dialog);
    // Without buttons and not native, so the font dialog can sit inside this dialog and one
    // OK/Cancel covers the font and the colour together.
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // Qt::Widget makes the font dialog an ordinary child that the layout can hold.
    fonts->setWindowFlags(Qt::Widget);
    layout->addWidget(fonts);
    // The colour is edited in this copy and written back only on OK, so Cancel leaves both `font`
    // and `color` as they were.
    QColor chosen = color;
    auto* colorButton = new QPushButton(QStringLiteral("Co&lor..."), &dialog);
    auto showColor = [colorButton](const QColor& c) {
        // The button's text is drawn in the chosen colour as its preview.
        colorButton->setStyleSheet(QStringLiteral("QPushButton { color: %1 }").arg(c.name()));
    };
    showColor(chosen);
    // The lambda captures locals by reference; it can run only during exec() below, while they
    // still exist.
    QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
        chosen = runColorDialog(chosen, &dialog);
        showColor(chosen);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // ActionRole puts the colour button in the same row as OK and Cancel.
    buttons->addButton(colorButton, QDialogButtonBox::ActionRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The font is read after exec() returns; the embedded font dialog is a child of `dialog`,
    // which still exists here.
    font = fonts->currentFont();
    color = chosen;
    return true;
}

bool runPrintDialog(QPrinter& printer, QWidget* parent) {
    // The print dialog edits `printer` itself, so after acceptance the caller's printer carries
    // the new choices; the result only says whether it was accepted.
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Printer setup"));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

MockShape::MockShape(const QColor& outline, Qt::PenStyle style, QWidget* parent)
    : QWidget(parent), outline_(outline), style_(style) {
    // The shapes let the mouse through, so a click on them reaches Panel1 beneath and its event
    // filter.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MockShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QPen pen(outline_);
    pen.setStyle(style_);
    p.setPen(pen);
    // A shape one pixel thick or less is drawn as a corner-to-corner line, so a rule of height 1
    // still shows: width 100, height 1 gives a line from (0,0) to (99,0). The −1 keeps the outline
    // inside the widget.
    if (height() <= 1 || width() <= 1)
        p.drawLine(0, 0, width() - 1, height() - 1);
    else
        p.drawRect(0, 0, width() - 1, height() - 1);
}

// The three hooks start as the real dialogs defined above; tests replace them before calling the
// handlers.
TPage::TPage(const ProfileDocument& ini, QWidget* parent)
    : QDialog(parent), pickColor(runColorDialog), pickFont(runFontDialog),
      runPrinterSetup(runPrintDialog) {
    setObjectName(QStringLiteral("Page"));
    setWindowTitle(QStringLiteral("Print report"));
    setFixedSize(443, 338);

    // Creates a label at a fixed place, with the given object name.
    auto label = [](const QString& text, QWidget* parent, QRect place, const char* name) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(place);
        return l;
    };

    // Printer and paper.
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 425, 49);
    Label1 = label(QStringLiteral("Printer:"), this, QRect(14, 16, 68, 16), "Label1");
    Label2 = label(QString(), this, QRect(86, 16, 339, 16), "Label2");
    Label2->setAccessibleDescription(QStringLiteral("Printer"));
    Label6 = label(QStringLiteral("Paper size:"), this, QRect(14, 36, 68, 16), "Label6");
    Label7 = label(QString(), this, QRect(86, 36, 339, 16), "Label7");
    Label7->setAccessibleDescription(QStringLiteral("Paper size"));

    auto button = [this](const char* name, const QString& text, QRect place) {
        return makeDialogButton(this, name, text, place);
    };
    Button2 = button("Button2", QStringLiteral("&Print"), QRect(352, 72, 81, 25));
    // Default button, so Enter prints.
    Button2->setDefault(true);
    Button3 = button("Button3", QStringLiteral("&Cancel"), QRect(352, 104, 81, 25));
    Button4 = button("Button4", QStringLiteral("Printer &setup"), QRect(352, 272, 81, 25));
    Button1 = button("Button1", QStringLiteral("&Font"), QRect(352, 304, 81, 25));

    // The page: mock-up, orientation, margins, graph.
    GroupBox1 = new QGroupBox(QStringLiteral(" Page "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 64, 337, 265);

    Panel1 = new QFrame(GroupBox1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // Only the starting place: each refresh passes the panel's current geometry to mockupLayout
    // and sets the panel to the place it returns.
    Panel1->setGeometry(40, 24, 128, 180);
    // Auto-fill makes the white Window colour of the palette actually paint the page.
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setAccessibleName(QStringLiteral("Page preview"));
    // Presses on the page come to eventFilter, which refreshes.
    Panel1->installEventFilter(this);

    // Siblings created later are painted over earlier ones: print area, title, title rule,
    // description, frame, grid bands, then the curve sample.
    Shape5 = new MockShape(kGrey, Qt::DotLine, Panel1);
    Shape5->setObjectName(QStringLiteral("Shape5"));
    Label8 = new QLabel(QStringLiteral("Morvane"), Panel1);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape7 = new MockShape(Qt::black, Qt::SolidLine, Panel1);
    Shape7->setObjectName(QStringLiteral("Shape7"));
    Label5 = new QLabel(QStringLiteral("Description"), Panel1);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape6 = new MockShape(Qt::black, Qt::SolidLine, Panel1);
    Shape6->setObjectName(QStringLiteral("Shape6"));
    Shape1 = new MockShape(kSilver, Qt::SolidLine, Panel1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape2 = new MockShape(kSilver, Qt::SolidLine, Panel1);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape3 = new MockShape(kSilver, Qt::SolidLine, Panel1);
    Shape3->setObjectName(QStringLiteral("Shape3"));
    Shape4 = new MockShape(kSilver, Qt::SolidLine, Panel1);
    Shape4->setObjectName(QStringLiteral("Shape4"));
    CLine = new ColorSample(Panel1);
    CLine->setObjectName(QStringLiteral("CLine"));
    CLine->setCursor(Qt::PointingHandCursor);
    CLine->setToolTip(QStringLiteral("Color of capacitance line"));
    CLine->setAccessibleName(QStringLiteral("Color of capacitance line"));
    // Presses on the curve sample come to eventFilter, which opens the colour picker.
    CLine->installEventFilter(this);
    // The frame stays black where the grid bands meet it.
    Shape6->raise();
    // The curve sample goes on top so it stays visible and gets the clicks that choose its colour.
    CLine->raise();

    Orientation1 =
        new RadioGroup(QStringLiteral(" Orientation "),
                       {QStringLiteral("Portrait"), QStringLiteral("Landscape")}, GroupBox1);
    Orientation1->setObjectName(QStringLiteral("Orientation1"));
    Orientation1->setGeometry(8, 216, 193, 41);
    // Applied only when the group's layout is a box layout; any other layout keeps its own
    // arrangement.
    if (auto* box = qobject_cast<QBoxLayout*>(Orientation1->layout()))
        box->setDirection(QBoxLayout::LeftToRight); // two columns

    GroupBox2 = new QGroupBox(QStringLiteral(" Margins [cm] "), GroupBox1);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(216, 16, 113, 129);
    // Each margin is an edit at x 56 with its label 3 px lower on the left, e.g. y 24 puts Left's
    // edit at 24 and its label at 27; the label is the edit's buddy and is named "Label" plus the
    // edit's name, such as "LabelLeft".
    auto margin = [&](const char* name, const QString& text, int y) {
        auto* e = new QLineEdit(GroupBox2);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(56, y, 49, 21);
        QLabel* l = label(text, GroupBox2, QRect(8, y + 3, 44, 16), "");
        l->setObjectName(QStringLiteral("Label") + QLatin1String(name));
        l->setBuddy(e);
        return e;
    };
    Left = margin("Left", QStringLiteral("Left"), 24);
    Right = margin("Right", QStringLiteral("Right"), 48);
    Top = margin("Top", QStringLiteral("Top"), 72);
    Bottom = margin("Bottom", QStringLiteral("Bottom"), 96);

    GroupBox3 = new QGroupBox(QStringLiteral(" Graph "), GroupBox1);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(216, 176, 113, 81);
    Grid = new QCheckBox(QStringLiteral("Visible grid"), GroupBox3);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setLayoutDirection(Qt::RightToLeft); // the text left of the box
    Grid->setGeometry(8, 20, 97, 21);
    QLabel* widthLabel =
        label(QStringLiteral("Line width"), GroupBox3, QRect(6, 50, 64, 16), "LabelCWidth");
    CWidth = new SpinEdit(GroupBox3);
    CWidth->setObjectName(QStringLiteral("CWidth"));
    CWidth->setGeometry(70, 46, 37, 22);
    // Line width from 1 to 20, handed to the report by pageSettings.
    CWidth->setRange(1, 20);
    widthLabel->setBuddy(CWidth);
    CWidth->setAccessibleName(QStringLiteral("Line width"));

    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button1, &QPushButton::clicked, this, &TPage::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TPage::Button4Click);
    // Every control that shapes the page calls the refresh; the margin edits do so on each
    // keystroke.
    connect(Orientation1, &RadioGroup::clicked, this, &TPage::Panel1Click);
    connect(Grid, &QCheckBox::clicked, this, &TPage::Panel1Click);
    for (QLineEdit* e : {Top, Bottom, Left, Right})
        connect(e, &QLineEdit::textChanged, this, &TPage::Panel1Click);

    // Called last, after all wiring, so setting the controls fires their refreshes, and the final
    // Panel1Click sees every control filled.
    FormCreate(ini);
}

TPage::~TPage() = default;

void TPage::FormCreate(const ProfileDocument& ini) {
    // Controls that change on the way refresh through their own events.
    Orientation1->setItemIndex(ini.readInteger(kSection, QStringLiteral("Orientation"), 0));
    // Margins are kept as text, exactly as typed; they become numbers only in Panel1Click.
    Top->setText(ini.readString(kSection, QStringLiteral("Margin top"), QStringLiteral("2.0")));
    Bottom->setText(
        ini.readString(kSection, QStringLiteral("Margin bottom"), QStringLiteral("2.0")));
    Left->setText(ini.readString(kSection, QStringLiteral("Margin left"), QStringLiteral("2.0")));
    Right->setText(ini.readString(kSection, QStringLiteral("Margin right"), QStringLiteral("2.0")));
    const QColor curve =
        colorFromInt(ini.readInteger(kSection, QStringLiteral("C line color"), kDefaultCurveColor));
    // The sample keeps the curve colour as both outline and fill; curveColor reads the outline
    // back.
    CLine->setOutlineColor(curve);
    CLine->setFillColor(curve);
    CWidth->setValue(ini.readInteger(kSection, QStringLiteral("C line width"), 2));
    Grid->setChecked(ini.readBool(kSection, QStringLiteral("Visible grid"), true));
    font_ = QFont(ini.readString(kSection, QStringLiteral("Font name"), QStringLiteral("Arial")));
    // A stored size below 1 becomes 1, since a font needs a positive point size.
    font_.setPointSize(std::max(ini.readInteger(kSection, QStringLiteral("Font size"), 12), 1));
    fontColor_ = colorFromInt(ini.readInteger(kSection, QStringLiteral("Font color"), 0));
    // The style is applied last, on top of the family and size already set.
    applyFontStyleSetting(font_, ini.readString(kSection, QStringLiteral("Font style"), QString()));
    // One explicit refresh for values that fire no signal of their own, such as the font and its
    // colour.
    Panel1Click();
}

void TPage::writeSettings(ProfileDocument& ini) const {
    ini.writeInteger(kSection, QStringLiteral("Orientation"), Orientation1->itemIndex());
    ini.writeString(kSection, QStringLiteral("Margin top"), Top->text());
    ini.writeString(kSection, QStringLiteral("Margin bottom"), Bottom->text());
    ini.writeString(kSection, QStringLiteral("Margin left"), Left->text());
    ini.writeString(kSection, QStringLiteral("Margin right"), Right->text());
    // Stored as an integer by colorToInt, read back by colorFromInt in FormCreate.
    ini.writeInteger(kSection, QStringLiteral("C line color"), colorToInt(curveColor()));
    ini.writeInteger(kSection, QStringLiteral("C line width"), CWidth->value());
    ini.writeBool(kSection, QStringLiteral("Visible grid"), Grid->isChecked());
    ini.writeString(kSection, QStringLiteral("Font name"), font_.family());
    ini.writeInteger(kSection, QStringLiteral("Font size"), font_.pointSize());
    ini.writeInteger(kSection, QStringLiteral("Font color"), colorToInt(fontColor_));
    // The style key is written only when fontStyleSetting yields a value; otherwise a key already
    // in the file stays untouched.
    if (const auto style = fontStyleSetting(font_))
        ini.writeString(kSection, QStringLiteral("Font style"), *style);
}

QColor TPage::curveColor() const {
    return CLine->outlineColor();
}

// The margins come from the numbers of the last refresh, not from the edits' text.
ReportPageSettings TPage::pageSettings() const {
    ReportPageSettings s;
    s.margins = PageMargins{MarginTop, MarginBottom, MarginLeft, MarginRight};
    s.curveColor = curveColor();
    s.lineWidth = CWidth->value();
    s.grid = Grid->isChecked();
    s.fontPointSize = font_.pointSize();
    s.fontColor = fontColor_;
    return s;
}

// Order matters: the orientation goes to the printer before its metrics are read, so the paper
// width and height follow it.
void TPage::Panel1Click() {
    const int orientation = Orientation1->itemIndex();
    if (orientation == 0 || orientation == 1)
        printer_.setLandscape(orientation == 1);
    printer_.ensureUsable();
    Label2->setText(printer_.name());
    const PaperSize paper = paperSizeCm(printer_.metrics());
    PaperWidth = paper.width;
    PaperHeight = paper.height;
    Label7->setText(paperSizeText(paper));
    MarginTop = readNumber(Top->text());
    MarginBottom = readNumber(Bottom->text());
    MarginLeft = readNumber(Left->text());
    MarginRight = readNumber(Right->text());

    // mockupLayout returns every place at once, the panel included, and starts from the panel's
    // current rectangle, so each refresh builds on the last.
    const MockupLayout l = mockupLayout(
        orientation, Panel1->geometry(), paper,
        PageMargins{MarginTop, MarginBottom, MarginLeft, MarginRight}, font_.pointSize());
    Panel1->setGeometry(l.panel);
    Shape5->setGeometry(l.printArea);
    Shape6->setGeometry(l.frame);
    Shape1->setGeometry(l.gridRow1);
    Shape2->setGeometry(l.gridRow2);
    Shape3->setGeometry(l.gridCol1);
    Shape4->setGeometry(l.gridCol2);
    Shape7->setGeometry(l.titleRule);
    CLine->setGeometry(l.curve);
    // With the grid off, the bands are placed as usual but hidden.
    const bool grid = Grid->isChecked();
    for (MockShape* s : {Shape1, Shape2, Shape3, Shape4})
        s->setVisible(grid);

    // The title sample uses the family at the layout's scaled size, in plain style and black, so
    // only the description shows the chosen style and colour.
    QFont title = font_;
    title.setPointSize(std::max(l.titleFontSize, 1));
    title.setBold(false);
    title.setItalic(false);
    title.setUnderline(false);
    title.setStrikeOut(false);
    Label8->setFont(title);
    QPalette titlePalette = Label8->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::black);
    Label8->setPalette(titlePalette);
    // Title and description get the layout's text width, never negative, and the height of their
    // own text in their font.
    Label8->setGeometry(l.title.x(), l.title.y(), std::max(l.textWidth, 0),
                        Label8->sizeHint().height());

    QFont text = font_;
    text.setPointSize(std::max(l.textFontSize, 1));
    Label5->setFont(text);
    QPalette textPalette = Label5->palette();
    textPalette.setColor(QPalette::WindowText, fontColor_);
    Label5->setPalette(textPalette);
    Label5->setGeometry(l.text.x(), l.text.y(), std::max(l.textWidth, 0),
                        Label5->sizeHint().height());
}

// Font and colour are chosen in copies and taken only when the picker returns true; the refresh
// runs in both cases.
void TPage::Button1Click() {
    QFont font = font_;
    QColor color = fontColor_;
    if (pickFont(font, color, this)) {
        font_ = font;
        // A font sized in pixels reports a point size of −1; it then gets its rounded fractional
        // size, at least 1, so writeSettings never stores a size below 1.
        if (font_.pointSize() < 1)
            font_.setPointSize(std::max(qRound(font_.pointSizeF()), 1));
        fontColor_ = color;
    }
    Panel1Click();
}

// No refresh is needed: the sample shows the new colour itself. On cancel the picker returns the
// old colour, which is set again.
void TPage::CLineMouseDown() {
    const QColor c = pickColor(curveColor(), this);
    CLine->setOutlineColor(c);
    CLine->setFillColor(c);
}

// Returns what the hook returns and updates no control; Button4Click does the follow-up for this
// dialog.
bool TPage::printerSetup(QWidget* parent) {
    return runPrinterSetup(printer_.printer(), parent);
}

void TPage::Button4Click() {
    printerSetup(this);
    // Runs whether or not the setup was accepted: the radio group is set from the printer, because
    // the refresh below copies the radio group back onto the printer and would otherwise undo a
    // change of orientation.
    Orientation1->setItemIndex(printer_.landscape() ? 1 : 0);
    Panel1Click();
}

bool TPage::eventFilter(QObject* watched, QEvent* event) {
    // Only mouse presses count: a press on the curve sample opens the colour picker and is
    // consumed; a press on the page refreshes and is still passed on.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == CLine) {
            CLineMouseDown();
            return true;
        }
        if (watched == Panel1)
            Panel1Click();
    }
    return QDialog::eventFilter(watched, event);
}
