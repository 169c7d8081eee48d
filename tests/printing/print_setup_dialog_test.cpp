/*
 * Tests PrintSetupDialog on the PDF-file printer: its defaults, the A4 page mockup in either
 * orientation, reading and writing the "Page setup" profile section, and the font, colour and
 * printer-setup pickers. The pickers are swapped for lambdas so no modal dialog opens. PdfPage
 * selects the PDF printer before refreshing the preview, so the mockup's geometry does not depend
 * on the printers installed. Tests drive the dialog through its controls (click, setText, mouse
 * events) and read widget geometry and pageSettings() back.
 */
#include "core/profile_file.h"
#include "graph/color_sample.h"
#include "printing/print_setup_dialog.h"
#include "widgets/radio_group.h"
#include "widgets/spin_edit.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// The dialog on the PDF file printer, whatever printers this machine has.
struct PdfPage {
    // The empty-profile default gives fresh settings; the preview is refreshed only after the
    // printer is chosen, so it measures the PDF printer's paper.
    explicit PdfPage(const ProfileDocument& ini = ProfileDocument{}) : page(ini) {
        page.printer().selectPdfFile();
        page.refreshPreview();
    }
    PrintSetupDialog page;
};

// CRLF endings and this key order must match writeSettings byte for byte, "3,0" included. The
// colours are read with red in the low byte: 255 gives red, 65280 gives green.
const char* kAllKeys = "[Page setup]\r\n"
                       "Orientation=1\r\n"
                       "Margin top=1.5\r\n"
                       "Margin bottom=2.5\r\n"
                       "Margin left=3,0\r\n"
                       "Margin right=1\r\n"
                       "C line color=255\r\n"
                       "C line width=7\r\n"
                       "Visible grid=0\r\n"
                       "Font name=DejaVu Serif\r\n"
                       "Font size=10\r\n"
                       "Font color=65280\r\n"
                       "Font style=Bold, Italic\r\n";

} // namespace

TEST(PrintSetup, FreshSettingsAndTheA4Mockup) {
    PdfPage p;
    PrintSetupDialog& page = p.page;
    EXPECT_EQ(page.windowTitle(), "Print report");
    // Index 0 is portrait; index 1 turns the page to landscape.
    EXPECT_EQ(page.orientationGroup->itemIndex(), 0);
    for (QLineEdit* e :
         {page.topMarginEdit, page.bottomMarginEdit, page.leftMarginEdit, page.rightMarginEdit})
        EXPECT_EQ(e->text(), "2.0");
    EXPECT_EQ(page.curveColor(), QColor(0, 0, 255));
    EXPECT_EQ(page.curveSample->fillColor(), QColor(0, 0, 255));
    EXPECT_EQ(page.lineWidthEdit->value(), 2);
    EXPECT_TRUE(page.gridCheck->isChecked());
    EXPECT_EQ(page.reportFont().family(), "Arial");
    EXPECT_EQ(page.reportFont().pointSize(), 12);
    EXPECT_FALSE(page.reportFont().bold() || page.reportFont().italic());
    EXPECT_EQ(page.reportFontColor(), QColor(0, 0, 0));

    EXPECT_EQ(page.printerBox->currentText(), "PDF file (no printer)");
    // The 128 x 180 preview keeps A4's 21.0 x 29.7 proportion.
    EXPECT_EQ(page.paperSizeLabel->text(), "21.0 x 29.7 cm");
    EXPECT_EQ(page.pagePreview->geometry(), QRect(40, 24, 128, 180));
    // The print area is inset 12 pixels each side: 128 - 24 = 104 wide, 180 - 24 = 156 high.
    EXPECT_EQ(page.printAreaShape->geometry(), QRect(12, 12, 104, 156));
    // The graph frame fills the lower half of the print area: 156 / 2 = 78 high, from 90 down to
    // 168.
    EXPECT_EQ(page.graphFrameShape->geometry(), QRect(12, 90, 104, 78));
    // The rule's top is the area's top plus the font's point size: 12 + 12 = 24.
    EXPECT_EQ(page.titleRuleShape->geometry(), QRect(12, 24, 104, 1));
    EXPECT_EQ(page.titleLabel->text(), "Morvane");
    EXPECT_EQ(page.titleLabel->font().pointSize(), 7);
    EXPECT_EQ(page.descriptionLabel->font().pointSize(), 6);
}

TEST(PrintSetup, MockupFollowsOrientationMarginsAndGrid) {
    PdfPage p;
    PrintSetupDialog& page = p.page;
    page.orientationGroup->button(1)->click();
    EXPECT_FALSE(page.printer().printer().pageLayout().orientation() == QPageLayout::Portrait);
    // Landscape swaps the preview to 180 x 128, and the print area to 156 x 104.
    EXPECT_EQ(page.pagePreview->geometry(), QRect(16, 50, 180, 128));
    EXPECT_EQ(page.paperSizeLabel->text(), "29.7 x 21.0 cm");
    EXPECT_EQ(page.printAreaShape->geometry(), QRect(12, 12, 156, 104));

    // Text that is not a number is read as a zero margin, so the area starts at the edge.
    page.leftMarginEdit->setText("x"); // read leniently as 0: the area starts at the edge
    EXPECT_EQ(page.marginLeft, 0);
    EXPECT_EQ(page.printAreaShape->geometry().left(), 0);

    for (QWidget* s :
         {page.gridRow1Shape, page.gridRow2Shape, page.gridColumn1Shape, page.gridColumn2Shape})
        EXPECT_FALSE(s->isHidden());
    // Unchecking the grid hides all four grid shapes and clears the grid flag in the settings.
    page.gridCheck->click();
    for (QWidget* s :
         {page.gridRow1Shape, page.gridRow2Shape, page.gridColumn1Shape, page.gridColumn2Shape})
        EXPECT_TRUE(s->isHidden());
    EXPECT_FALSE(page.pageSettings().grid);
}

TEST(PrintSetup, SettingsReadAndWrittenBack) {
    PdfPage p(ProfileDocument::fromBytes(kAllKeys));
    PrintSetupDialog& page = p.page;
    EXPECT_EQ(page.orientationGroup->itemIndex(), 1);
    EXPECT_EQ(page.marginTop, 1.5);
    // A comma as the decimal separator is accepted.
    EXPECT_EQ(page.marginLeft, 3); // "3,0" read leniently
    EXPECT_EQ(page.curveColor(), QColor(255, 0, 0));
    EXPECT_EQ(page.lineWidthEdit->value(), 7);
    EXPECT_FALSE(page.gridCheck->isChecked());
    EXPECT_EQ(page.reportFont().family(), "DejaVu Serif");
    EXPECT_EQ(page.reportFont().pointSize(), 10);
    EXPECT_TRUE(page.reportFont().bold() && page.reportFont().italic());
    EXPECT_EQ(page.reportFontColor(), QColor(0, 255, 0));

    ProfileDocument out;
    page.writeSettings(out);
    EXPECT_EQ(out.toBytes(), QByteArray(kAllKeys));
}

TEST(PrintSetup, UnnameableFontStyleKeepsTheStoredKey) {
    ProfileDocument ini = ProfileDocument::fromBytes("[Page setup]\r\nFont style=Italic\r\n");
    PdfPage p(ini);
    // Underline has no word in the "Font style" key, so writeSettings must leave the stored
    // "Italic" unchanged.
    p.page.pickFont = [](QFont& font, QColor&, QWidget*) {
        font.setUnderline(true);
        return true;
    };
    p.page.fontButton->click();
    p.page.writeSettings(ini);
    // The "?" default would show up if the key had been removed.
    EXPECT_EQ(ini.readString("Page setup", "Font style", "?"), "Italic");
}

TEST(PrintSetup, FontAndCurveColourPickers) {
    PdfPage p;
    PrintSetupDialog& page = p.page;
    page.pickFont = [](QFont& font, QColor& color, QWidget*) {
        font.setPointSize(20);
        color = Qt::red;
        return true;
    };
    page.fontButton->click();
    EXPECT_EQ(page.reportFont().pointSize(), 20);
    EXPECT_EQ(page.pageSettings().fontPointSize, 20);
    EXPECT_EQ(page.pageSettings().fontColor, QColor(Qt::red));
    EXPECT_EQ(page.titleRuleShape->geometry().top(), 12 + 20); // the rule moves down
    EXPECT_EQ(page.titleLabel->font().pointSize(), 11);

    page.pickFont = [](QFont& font, QColor&, QWidget*) {
        font.setPointSize(8);
        // Returning false is a cancel: the size changed inside the lambda must not reach the
        // dialog.
        return false; // cancelled
    };
    page.fontButton->click();
    EXPECT_EQ(page.reportFont().pointSize(), 20);

    std::vector<QColor> offered;
    QColor answer(Qt::darkGreen);
    page.pickColor = [&](const QColor& initial, QWidget*) {
        offered.push_back(initial);
        // An invalid answer hands back the initial colour, as a cancelled picker would.
        return answer.isValid() ? answer : initial;
    };
    auto press = [&] {
        // A right-button press on the curve sample opens the colour picker.
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page.curveSample, &e);
    };
    press();
    answer = QColor(); // cancelled
    press();
    // The second offer starts from dark green, so the first pick was applied and the cancel kept
    // it.
    EXPECT_EQ(offered, (std::vector<QColor>{QColor(Qt::blue), QColor(Qt::darkGreen)}));
    EXPECT_EQ(page.curveColor(), QColor(Qt::darkGreen));
    EXPECT_EQ(page.curveSample->fillColor(), QColor(Qt::darkGreen));
    EXPECT_EQ(page.pageSettings().curveColor, QColor(Qt::darkGreen));
}

TEST(PrintSetup, PrinterSetupSetsTheOrientation) {
    PdfPage p;
    PrintSetupDialog& page = p.page;
    // The printer's own setup dialog is replaced; the landscape it sets is read back into the
    // orientation group and the mockup.
    page.runPrinterSetup = [](QPrinter& printer, QWidget*) {
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    page.printerSetupButton->click();
    EXPECT_EQ(page.orientationGroup->itemIndex(), 1);
    EXPECT_EQ(page.pagePreview->geometry(), QRect(16, 50, 180, 128));
    EXPECT_EQ(page.paperSizeLabel->text(), "29.7 x 21.0 cm");
}

namespace {

// Each group box of the dialog is announced by its own title, the inner ones
// too (a screen reader must not take them for the " Page " box around them).
TEST(PrintSetup, GroupBoxesCarryTheirOwnAccessibleNames) {
    PdfPage p;
    // Object names paired with the titles a screen reader must speak; the dialog's widgets must
    // keep these object names.
    const std::pair<const char*, const char*> boxes[] = {{"GroupBox1", "Page"},
                                                         {"Orientation1", "Orientation"},
                                                         {"GroupBox2", "Margins [cm]"},
                                                         {"GroupBox3", "Graph"}};
    for (const auto& [name, spoken] : boxes) {
        auto* box = p.page.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromLatin1(spoken)) << name;
    }
}

} // namespace
