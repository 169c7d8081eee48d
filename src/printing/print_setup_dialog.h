#pragma once

#include "printing/page_layout.h"
#include "printing/report.h"
#include "printing/report_printer.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <functional>

class ColorSample;
class ProfileDocument;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPrintPreviewDialog;
class QPushButton;
class RadioGroup;
class SpinEdit;

// The report's setup as section "Page setup" holds it, defaults for what
// the file does not hold: the orientation item (0 portrait, 1 landscape),
// the page settings (margins read as the dialog reads them) and the body
// font.
struct ReportPageSetup {
    int orientation = 0;
    ReportPageSettings page;
    QFont font;
};
ReportPageSetup readReportPageSetup(const ProfileDocument& ini);

// A plain rectangle outline of the page mock-up.
class PageMockupShape : public QWidget {
    Q_OBJECT
public:
    PageMockupShape(const QColor& outline, Qt::PenStyle style, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor outline_;
    Qt::PenStyle style_;
};

// The "Print report" dialog: the current printer (chosen from the print
// server's printers or the PDF file, remembered by name) and its paper, the
// orientation, the page margins, the curve's colour and width, the grid and
// the report font, with a mock-up of the page that follows every change and
// "Preview..." of the page itself. Its values live as long as the program;
// "&Cancel" reverts nothing.
class PrintSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrintSetupDialog(const ProfileDocument& ini, QWidget* parent = nullptr);
    ~PrintSetupDialog() override;

    // Section "Page setup", written by the main window's close.
    void writeSettings(ProfileDocument& ini) const;

    // Section "Page setup" into the controls, then a refresh.
    void readSettings(const ProfileDocument& ini);

    // Handlers.
    // Reads the printer, its paper and the margins, and redraws the mock-up.
    void refreshPreview();
    void chooseFont();         // "&Font"
    void pickCurveColor();     // a click on the curve of the mock-up
    void changePrinterSetup(); // "Printer &setup"
    void showPreview();        // "Preview..."
    // The printers the print server offers now, its default marked, and the
    // PDF file last; the current printer selected.
    void listPrinters();
    // A printer chosen from the list.
    void choosePrinter(int index);

    // What reading the settings had to say about the remembered printer
    // (gone, another one taken instead); empty when it was there.
    QString printerNotice() const { return printerNotice_; }

    // Shows the system printer setup for the current printer; also the main
    // window's "Pri&nter setup" command, which refreshes nothing here.
    bool printerSetup(QWidget* parent);

    // What the report takes from the dialog.
    ReportPageSettings pageSettings() const;
    QFont reportFont() const { return font_; }
    QColor reportFontColor() const { return fontColor_; }
    QColor curveColor() const;
    ReportPrinter& printer() { return printer_; }
    // "Include analysis": the report adds the analysis of the cycle shown.
    bool includeAnalysis() const;

    // Margins in cm and sheet size in cm, as the last refresh read them.
    double marginTop = 0;
    double marginBottom = 0;
    double marginLeft = 0;
    double marginRight = 0;
    double paperWidth = 0;
    double paperHeight = 0;

    // Dialogs, replaced by tests. The colour picker gives `initial` when
    // cancelled; the font picker returns false when cancelled; the printer
    // setup returns whether it was accepted.
    std::function<QColor(const QColor& initial, QWidget* parent)> pickColor;
    std::function<bool(QFont& font, QColor& color, QWidget* parent)> pickFont;
    std::function<bool(QPrinter& printer, QWidget* parent)> runPrinterSetup;
    // The report the preview draws, as the Print command would print it now;
    // no preview without it. The preview itself is shown by `runPreview`.
    std::function<ReportSource()> previewSource;
    std::function<void(QPrintPreviewDialog& preview)> runPreview;

    QFrame* printerFrame;
    QLabel* printerCaption;
    QComboBox* printerBox;
    QLabel* paperSizeCaption;
    QLabel* paperSizeLabel;
    QPushButton* fontButton;
    QPushButton* printButton;
    QPushButton* cancelButton;
    QPushButton* printerSetupButton;
    QPushButton* previewButton;
    QGroupBox* pageBox;
    QFrame* pagePreview;
    RadioGroup* orientationGroup;
    QGroupBox* marginsBox;
    QLineEdit* leftMarginEdit;
    QLineEdit* rightMarginEdit;
    QLineEdit* topMarginEdit;
    QLineEdit* bottomMarginEdit;
    QGroupBox* graphBox;
    QCheckBox* gridCheck;
    QCheckBox* includeAnalysisCheck;
    SpinEdit* lineWidthEdit;
    PageMockupShape* gridRow1Shape;
    PageMockupShape* gridRow2Shape;
    PageMockupShape* gridColumn1Shape;
    PageMockupShape* gridColumn2Shape;
    PageMockupShape* printAreaShape;
    PageMockupShape* graphFrameShape;
    PageMockupShape* titleRuleShape;
    ColorSample* curveSample;
    QLabel* titleLabel;
    QLabel* descriptionLabel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The mock-up's panel on the design grid; on the screen it grows with
    // the font like the rest of the dialog.
    QRect mockupPanel_{40, 24, 128, 180};
    ReportPrinter printer_;
    // The printer the settings file keeps: the operator's choice, kept while
    // that printer is away.
    QString rememberedPrinter_;
    QString printerNotice_;
    QFont font_;
    QColor fontColor_ = Qt::black;
};
