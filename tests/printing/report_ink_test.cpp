// The report as it reaches paper: printed to a PDF file, rasterised by
// pdftoppm and its ink inspected, with a report font the machine lacks so
// that a substitute with metrics of its own draws the text.
#include "graph/axis_numbers.h"
#include "printing/printer_canvas.h"
#include "printing/report_printer.h"
#include "support/temp_program_dir.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRasterDpi = 300;

// The report's own canvas, noting each text it writes and the font it is
// written in.
class NotingCanvas : public PrinterCanvas {
public:
    using PrinterCanvas::PrinterCanvas;
    struct Written {
        QPoint at;
        QString text;
        QFont font;
    };
    std::vector<Written> written;

    void text(int x, int y, const QString& s) override {
        written.push_back(Written{QPoint(x, y), s, painter().font()});
        PrinterCanvas::text(x, y, s);
    }
};

// The pages of `pdf`, rasterised in grey.
std::vector<QImage> rasterise(const QString& pdf, const QString& prefix) {
    QProcess p;
    p.start("pdftoppm", {"-r", QString::number(kRasterDpi), "-gray", "-aa", "no", "-aaVector", "no",
                         pdf, prefix});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::vector<QImage> pages;
    for (int i = 1;; ++i) {
        QImage page;
        // pdftoppm numbers the pages with as many digits as the last needs.
        if (!page.load(prefix + "-" + QString::number(i) + ".pgm") &&
            !page.load(prefix + "-0" + QString::number(i) + ".pgm"))
            break;
        pages.push_back(page.convertToFormat(QImage::Format_Grayscale8));
    }
    return pages;
}

bool inked(const QImage& page, int x, int y) {
    return page.constScanLine(y)[x] < 128;
}

struct ReportInk : ::testing::Test {
    TempProgramDir dir;
    ReportPrinter printer;
    ReportPageSettings page;
    MeasurementState m;
    GraphScale scale;
    ReportSource source;
    QFont body{QStringLiteral("Arial"), 12};
    QFont title{QStringLiteral("Arial"), 14};

    void SetUp() override {
        printer.selectPdfFile();
        // Margins unlike each other, so that each is seen to hold.
        page.margins = PageMargins{1.5, 2.5, 3.0, 2.0};
        page.lineWidth = 5;
        scale.capAxisMin = 0;
        scale.capAxisMax = 1e-7;
        scale.potAxisMin = -0.4;
        scale.potAxisMax = 0.4;
        scale.capUnitFactor = 1e-9;
        scale.capDecimals = 2;
        scale.potDecimals = 1;
        scale.dampingFactor = 0;
        scale.dampingComplement = 1;
        // Points beyond every edge of the axes.
        m.pointsPerCycle = 4;
        m.sweepPotentials = {-0.7, -0.5, 0.7, 0.5, -0.7};
        m.capacitanceTable = {{0, 0, 0, 0, 0}, {-30e-9, 50e-9, 130e-9, 20e-9, 90e-9}};
        m.cycleIndex = 1;
        m.pointIndex = 5;
        m.startTimeText = QStringLiteral("2026-12-15 13:02:07");
        source.measurement = &m;
        source.scale = &scale;
        source.documentFileName = dir.filePath("cu-run1.cyc");
        // Descenders in every line, and a line wider than the page.
        source.description
            << QStringLiteral("Copper, glassy carbon, pyrolytic graphite - ").repeated(6);
        addSamples(3);
        source.potMin = "-500";
        source.potMax = "500";
        source.sweep = "50";
        source.potStep = "5";
        source.cycles = "1";
        source.damping = "0";
        source.dampingUnit = "%";
        source.capMin = "0";
        source.capMax = "100";
        source.capUnit = "nF";
    }

    void addSamples(int count) {
        for (int i = 0; i < count; ++i)
            source.description
                << QStringLiteral("Sample %1: quickly dipped, jig (typ. gap)").arg(i);
    }

    // Prints the report to `file` and returns what it wrote.
    std::vector<NotingCanvas::Written> printTo(const QString& file) {
        printer.printer().setOutputFileName(file);
        QPainter painter;
        EXPECT_TRUE(painter.begin(&printer.printer()));
        NotingCanvas canvas(painter, title, body);
        drawReport(canvas, canvas, printer.metrics(), page, source);
        canvas.flush();
        painter.end();
        return canvas.written;
    }

    // The same texts, each drawn alone (no other text or background near
    // it) in its font at its place, on as few pages as that allows.
    void printAlone(const std::vector<NotingCanvas::Written>& texts, const QString& file) {
        printer.printer().setOutputFileName(file);
        QPainter painter;
        ASSERT_TRUE(painter.begin(&printer.printer()));
        std::vector<std::vector<QRect>> pages;
        std::vector<std::vector<const NotingCanvas::Written*>> onPage;
        for (const auto& t : texts) {
            const QFontMetrics fm(t.font, &printer.printer());
            const QRect area = QRect(t.at, QSize(fm.horizontalAdvance(t.text), fm.height()))
                                   .adjusted(-fm.height(), -fm.height(), fm.height(), fm.height());
            size_t i = 0;
            while (i < pages.size() && !coversNone(area, pages[i]))
                ++i;
            if (i == pages.size()) {
                pages.emplace_back();
                onPage.emplace_back();
            }
            pages[i].push_back(area);
            onPage[i].push_back(&t);
        }
        PainterCanvas canvas(painter);
        canvas.setPen(Qt::black, 1, PenStyle::Solid);
        for (size_t i = 0; i < onPage.size(); ++i) {
            if (i > 0)
                printer.printer().newPage();
            for (const auto* t : onPage[i]) {
                painter.setFont(t->font);
                canvas.text(t->at.x(), t->at.y(), t->text);
            }
        }
        painter.end();
    }

    std::vector<NotingCanvas::Written> printAndCheckInk();

    // The area between the margins on the sheet, in pixels of the raster.
    QRect marginBox(const QImage& sheet) const {
        const double perCm = kRasterDpi / 2.54;
        const PageMargins& mg = page.margins;
        return QRect(QPoint(int(std::floor(mg.left * perCm)), int(std::floor(mg.top * perCm))),
                     QPoint(int(std::ceil(sheet.width() - mg.right * perCm)) - 1,
                            int(std::ceil(sheet.height() - mg.bottom * perCm)) - 1));
    }
};

// Prints the report and checks its ink: none outside the margins, and
// every pixel of each text, drawn alone, inked in the report too within the
// margins (a line wider than the page is cut at the right margin).
// Returns the texts written.
std::vector<NotingCanvas::Written> ReportInk::printAndCheckInk() {
    const auto texts = printTo(dir.filePath("report.pdf"));
    const auto report = rasterise(dir.filePath("report.pdf"), dir.filePath("report"));
    EXPECT_EQ(report.size(), 1u);
    if (report.empty())
        return texts;
    const QImage& sheet = report[0];
    const QRect inside = marginBox(sheet);

    int outside = 0;
    QPoint firstOutside;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            if (inked(sheet, x, y) && !inside.contains(x, y) && outside++ == 0)
                firstOutside = QPoint(x, y);
    EXPECT_EQ(outside, 0) << "first at " << firstOutside.x() << ", " << firstOutside.y()
                          << " outside " << inside.x() << ", " << inside.y() << " .. "
                          << inside.right() << ", " << inside.bottom();

    printAlone(texts, dir.filePath("alone.pdf"));
    const auto alone = rasterise(dir.filePath("alone.pdf"), dir.filePath("alone"));
    EXPECT_FALSE(alone.empty());
    int glyphPixels = 0;
    int lost = 0;
    QPoint firstLost;
    for (const QImage& ref : alone) {
        EXPECT_EQ(ref.size(), sheet.size());
        if (ref.size() != sheet.size())
            break;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (!inked(ref, x, y))
                    continue;
                ++glyphPixels;
                if (!inked(sheet, x, y) && lost++ == 0)
                    firstLost = QPoint(x, y);
            }
    }
    EXPECT_GT(glyphPixels, 10000);
    EXPECT_EQ(lost, 0) << "first at " << firstLost.x() << ", " << firstLost.y();
    return texts;
}

} // namespace

TEST_F(ReportInk, EveryGlyphWholeAndNoInkOutsideTheMargins) {
    // Arial is the report's default font, and Debian has none: a substitute
    // with other metrics draws it. (Where Arial is installed, its own
    // metrics are tested.)
    const auto texts = printAndCheckInk();
    auto wrote = [&](const QString& s) {
        return std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.text == s; });
    };
    // Every text of the page was written: the axes' numbers at both ends.
    QStringList all;
    for (const auto& t : texts)
        all << t.text;
    for (const char* text : {"Morvane", "File: cu-run1.cyc", "Potential axis:  -500 .. 500 mV",
                             "C / nF", "E / mV", "-400", "400", "0", "100"})
        EXPECT_TRUE(wrote(QString::fromUtf8(text)))
            << text << " among: " << all.join(QStringLiteral(" | ")).toStdString();
}

// A description longer than the page: the lines run down over the graph,
// and those that would reach below the bottom margin are left out.
TEST_F(ReportInk, TextLinesStopAtTheBottomMargin) {
    addSamples(60);
    const auto texts = printAndCheckInk();
    const auto sample = [&](int i) {
        return std::any_of(texts.begin(), texts.end(), [&](const auto& t) {
            return t.text == QStringLiteral("Sample %1: quickly dipped, jig (typ. gap)").arg(i);
        });
    };
    EXPECT_TRUE(sample(30));
    EXPECT_FALSE(sample(59));
}
