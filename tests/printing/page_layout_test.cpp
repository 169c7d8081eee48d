#include "printing/page_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// An A4 sheet at 600 pixels per inch with a border of 100 pixels all round.
PrinterMetrics a4(int border = 0) {
    PrinterMetrics m;
    m.paperWidth = 4960;
    m.paperHeight = 7014;
    m.width = m.paperWidth - 2 * border;
    m.height = m.paperHeight - 2 * border;
    m.dpiX = m.dpiY = 600;
    return m;
}

const PageMargins kTwoCm{2.0, 2.0, 2.0, 2.0};

} // namespace

TEST(PaperSize, A4At600DpiReadsInCentimetres) {
    EXPECT_EQ(paperSizeText(paperSizeCm(a4())), "21.0 x 29.7 cm");
    PrinterMetrics m = a4();
    std::swap(m.paperWidth, m.paperHeight);
    EXPECT_EQ(paperSizeText(paperSizeCm(m)), "29.7 x 21.0 cm");
    m.dpiX = m.dpiY = 0; // no resolution: no size, no division by zero
    EXPECT_EQ(paperSizeText(paperSizeCm(m)), "0.0 x 0.0 cm");
}

TEST(Mockup, GeometryTable) {
    const PaperSize portrait = paperSizeCm(a4());
    const PaperSize landscape{portrait.height, portrait.width};
    struct Case {
        int orientation;
        PaperSize paper;
        QRect panel, printArea, frame;
    };
    const Case cases[] = {
        {0, portrait, QRect(40, 24, 128, 180), QRect(12, 12, 104, 156), QRect(12, 90, 104, 78)},
        // Landscape swaps the panel, and the sheet's sides with it.
        {1, landscape, QRect(16, 50, 180, 128), QRect(12, 12, 156, 104), QRect(12, 64, 156, 52)},
        // No item: the panel stays where it is.
        {-1, portrait, QRect(1, 2, 128, 180), QRect(12, 12, 104, 156), QRect(12, 90, 104, 78)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const MockupLayout l =
            mockupLayout(c.orientation, QRect(1, 2, 128, 180), c.paper, kTwoCm, 12);
        EXPECT_EQ(l.panel, c.panel);
        EXPECT_EQ(l.printArea, c.printArea);
        EXPECT_EQ(l.frame, c.frame);
    }
}

TEST(Mockup, BandsRuleCurveAndLabelsFollowTheFrame) {
    const MockupLayout l = mockupLayout(0, QRect(), paperSizeCm(a4()), kTwoCm, 12);
    // Frame 104 x 78 at (12, 90): bands a fifth of it, at one and three fifths.
    EXPECT_EQ(l.gridRow1, QRect(12, 90 + 16, 104, 16));
    EXPECT_EQ(l.gridRow2, QRect(12, 90 + 48, 104, 16));
    EXPECT_EQ(l.gridCol1, QRect(12 + 21, 90, 21, 78));
    EXPECT_EQ(l.gridCol2, QRect(12 + 63, 90, 21, 78));
    EXPECT_EQ(l.titleRule, QRect(12, 12 + 12, 104, 1));
    EXPECT_EQ(l.curve, QRect(13, 90 + 23, 83, 4));
    EXPECT_EQ(l.title, QPoint(13, 13));
    EXPECT_EQ(l.text, QPoint(13, 12 + 31));
    EXPECT_EQ(l.textWidth, 102);
    EXPECT_EQ(l.titleFontSize, 7);
    EXPECT_EQ(l.textFontSize, 6);
    EXPECT_EQ(mockupLayout(0, QRect(), paperSizeCm(a4()), kTwoCm, 9).textFontSize, 4); // 4.5 -> 4
}

TEST(Mockup, SheetWithoutSizeFillsThePanel) {
    const MockupLayout l = mockupLayout(0, QRect(), PaperSize{}, kTwoCm, 12);
    EXPECT_EQ(l.printArea, QRect(0, 0, 128, 180));
}

TEST(PageGeometry, MarginsBorderAndScales) {
    // 2 cm at 600 dpi is 472 pixels, of which the border takes 100.
    const PrinterMetrics m = a4(100);
    const PageGeometry g = pageGeometry(m, kTwoCm, 0, 1e-7, -0.1, 1.0);
    EXPECT_EQ(g.ox, 100);
    EXPECT_EQ(g.oy, 100);
    EXPECT_EQ(g.left, 372);
    EXPECT_EQ(g.rightMargin, 372);
    EXPECT_EQ(g.top, 372);
    EXPECT_EQ(g.bottomMargin, 372);
    EXPECT_EQ(g.frameTop, 372 + (6814 - 372 - 372) / 2);
    EXPECT_DOUBLE_EQ(g.capScale, (6814 - 744) * 0.5 / 1e-7);
    EXPECT_DOUBLE_EQ(g.potScale, (4760 - 744) / 1.1);
    EXPECT_EQ(QRect(QPoint(g.frameLeft, g.frameTop), QPoint(g.frameRight, g.frameBottom)),
              QRect(QPoint(372, 3407), QPoint(4760 - 372, 6814 - 372)));

    // The graph's numbers and titles take room inside the margins: the frame
    // and its scales shrink, the margins stay; an inset beyond the room
    // leaves a frame of no width or height.
    const PageGeometry inset =
        pageGeometry(m, kTwoCm, 0, 1e-7, -0.1, 1.0, FrameInsets{300, 50, 200});
    EXPECT_EQ(inset.left, 372);
    EXPECT_EQ(inset.rightMargin, 372);
    EXPECT_EQ(inset.bottomMargin, 372);
    EXPECT_EQ(inset.frameTop, g.frameTop);
    EXPECT_EQ(
        QRect(QPoint(inset.frameLeft, inset.frameTop), QPoint(inset.frameRight, inset.frameBottom)),
        QRect(QPoint(672, 3407), QPoint(4760 - 422, 6814 - 572)));
    EXPECT_DOUBLE_EQ(inset.capScale, (6814 - 572 - 3407) / 1e-7);
    EXPECT_DOUBLE_EQ(inset.potScale, (4760 - 422 - 672) / 1.1);
    const PageGeometry none =
        pageGeometry(m, kTwoCm, 0, 1e-7, -0.1, 1.0, FrameInsets{5000, 0, 9000});
    EXPECT_EQ(none.frameRight, none.frameLeft);
    EXPECT_EQ(none.frameBottom, none.frameTop);
    EXPECT_EQ(none.capScale, 0);
    EXPECT_EQ(none.potScale, 0);
}

// Margin texts are read leniently, so any number reaches the page: each
// margin is clamped to the sheet, so every edge stays on it and no pixel
// computation overflows.
TEST(PageGeometry, MarginsOfAnySizeAreClampedToTheSheet) {
    const PrinterMetrics m = a4(100); // 4960 x 7014 pixels, 100 of border
    struct Case {
        double margin;
        int fromLeftEdge, fromTopEdge; // the margin in pixels from the sheet's edges
    };
    const Case cases[] = {
        {-1e300, 0, 0},      {-1, 0, 0},           {0, 0, 0}, {2.0, 472, 472}, {25, 4960, 5906},
        {1e300, 4960, 7014}, {std::nan(""), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.margin);
        const PageGeometry g =
            pageGeometry(m, PageMargins{c.margin, c.margin, c.margin, c.margin}, 0, 1e-7, 0, 1);
        EXPECT_EQ(g.left, c.fromLeftEdge - 100);
        EXPECT_EQ(g.rightMargin, c.fromLeftEdge - 100);
        EXPECT_EQ(g.top, c.fromTopEdge - 100);
        EXPECT_EQ(g.bottomMargin, c.fromTopEdge - 100);
        // Every edge on the sheet, which spans -100 .. 4860 and -100 .. 6914.
        for (int x : {g.left, m.width - g.rightMargin}) {
            EXPECT_GE(x, -100);
            EXPECT_LE(x, 4860);
        }
        for (int y : {g.top, g.frameTop, m.height - g.bottomMargin}) {
            EXPECT_GE(y, -100);
            EXPECT_LE(y, 6914);
        }
        EXPECT_TRUE(std::isfinite(g.capScale) && std::isfinite(g.potScale));

        const MockupLayout l = mockupLayout(
            0, QRect(), paperSizeCm(m), PageMargins{c.margin, c.margin, c.margin, c.margin}, 12);
        EXPECT_GE(l.printArea.left(), 0);
        EXPECT_GE(l.printArea.top(), 0);
        EXPECT_LE(l.printArea.left() + std::max(l.printArea.width(), 0), 128);
        EXPECT_LE(l.printArea.top() + std::max(l.printArea.height(), 0), 180);
    }
}

TEST(Mockup, FontOfAnySizeDoesNotWrapTheTitleRule) {
    // The rule lies below the panel, and its rectangle has a bottom edge.
    const MockupLayout l = mockupLayout(0, QRect(), paperSizeCm(a4()), kTwoCm, INT_MAX);
    EXPECT_GT(l.titleRule.top(), l.panel.height());
    EXPECT_EQ(l.titleRule.bottom(), l.titleRule.top());
    EXPECT_GT(l.titleFontSize, 0);
}

TEST(FontPixelHeight, HalvesGoToEven) {
    EXPECT_EQ(fontPixelHeight(12, 600), 100);
    EXPECT_EQ(fontPixelHeight(14, 600), 117); // 116.67
    EXPECT_EQ(fontPixelHeight(3, 60), 2);     // 2.5 -> 2
    EXPECT_EQ(fontPixelHeight(9, 60), 8);     // 7.5 -> 8
}

TEST(FontStyleSetting, ReadTable) {
    struct Case {
        const char* text;
        bool bold, italic;
    };
    const Case cases[] = {
        {"Bold", true, false},       {"Italic", false, true}, {"Bold, Italic", true, true},
        {"bold", false, false},      {"", false, false},      {"Italic, Bold", false, false},
        {"Underline", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QFont f(QStringLiteral("Arial"), 12);
        applyFontStyleSetting(f, QString::fromLatin1(c.text));
        EXPECT_EQ(f.bold(), c.bold);
        EXPECT_EQ(f.italic(), c.italic);
    }
}

TEST(FontStyleSetting, WriteTable) {
    struct Case {
        bool bold, italic, underline, strikeOut;
        std::optional<QString> written;
    };
    const Case cases[] = {
        {false, false, false, false, QString()},
        {true, false, false, false, QStringLiteral("Bold")},
        {false, true, false, false, QStringLiteral("Italic")},
        {true, true, false, false, QStringLiteral("Bold, Italic")},
        {false, false, true, false, std::nullopt},
        {true, false, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        QFont f(QStringLiteral("Arial"), 12);
        f.setBold(c.bold);
        f.setItalic(c.italic);
        f.setUnderline(c.underline);
        f.setStrikeOut(c.strikeOut);
        EXPECT_EQ(fontStyleSetting(f), c.written);
    }
}
