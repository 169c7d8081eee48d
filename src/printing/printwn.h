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
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class RadioGroup;
class SpinEdit;

// A plain rectangle outline of the page mock-up.
class MockShape : public QWidget {
    Q_OBJECT
public:
    MockShape(const QColor& outline, Qt::PenStyle style, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor outline_;
    Qt::PenStyle style_;
};

// The "Print report" dialog: the current printer and its paper, the
// orientation, the page margins, the curve's colour and width, the grid and
// the report font, with a mock-up of the page that follows every change.
// Its values live as long as the program; "&Cancel" reverts nothing.
class TPage : public QDialog {
    Q_OBJECT
public:
    explicit TPage(const ProfileDocument& ini, QWidget* parent = nullptr);
    ~TPage() override;

    // Section "Page setup", written by the main window's close.
    void writeSettings(ProfileDocument& ini) const;

    // Handlers.
    void FormCreate(const ProfileDocument& ini);
    void Panel1Click();    // the refresh
    void Button1Click();   // "&Font"
    void CLineMouseDown(); // the curve colour
    void Button4Click();   // "Printer &setup"

    // Shows the system printer setup for the current printer; also the main
    // window's "Pri&nter setup" command, which refreshes nothing here.
    bool printerSetup(QWidget* parent);

    // What the report takes from the dialog.
    ReportPageSettings pageSettings() const;
    QFont reportFont() const { return font_; }
    QColor reportFontColor() const { return fontColor_; }
    QColor curveColor() const;
    ReportPrinter& printer() { return printer_; }

    // Margins in cm and sheet size in cm, as the last refresh read them.
    double MarginTop = 0;
    double MarginBottom = 0;
    double MarginLeft = 0;
    double MarginRight = 0;
    double PaperWidth = 0;
    double PaperHeight = 0;

    // Dialogs, replaced by tests. The colour picker gives `initial` when
    // cancelled; the font picker returns false when cancelled; the printer
    // setup returns whether it was accepted.
    std::function<QColor(const QColor& initial, QWidget* parent)> pickColor;
    std::function<bool(QFont& font, QColor& color, QWidget* parent)> pickFont;
    std::function<bool(QPrinter& printer, QWidget* parent)> runPrinterSetup;

    QFrame* Bevel1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label6;
    QLabel* Label7;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QGroupBox* GroupBox1;
    QFrame* Panel1;
    RadioGroup* Orientation1;
    QGroupBox* GroupBox2;
    QLineEdit* Left;
    QLineEdit* Right;
    QLineEdit* Top;
    QLineEdit* Bottom;
    QGroupBox* GroupBox3;
    QCheckBox* Grid;
    SpinEdit* CWidth;
    MockShape* Shape1;
    MockShape* Shape2;
    MockShape* Shape3;
    MockShape* Shape4;
    MockShape* Shape5;
    MockShape* Shape6;
    MockShape* Shape7;
    ColorSample* CLine;
    QLabel* Label8;
    QLabel* Label5;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ReportPrinter printer_;
    QFont font_;
    QColor fontColor_ = Qt::black;
};
