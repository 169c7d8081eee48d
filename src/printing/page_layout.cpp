#include "printing/page_layout.h"

#include "core/fixed_notation.h"
#include "core/nearest.h"

#include <QCoreApplication>
#include <algorithm>
#include <climits>

namespace {

constexpr double kCmPerInch = 2.54;

// Panel of the mock-up in portrait; landscape swaps the sides.
const QRect kPortraitPanel(40, 24, 128, 180);
const QRect kLandscapePanel(16, 50, 180, 128);

// Margins are read leniently, so any number may arrive ("-1e300", "1e300").
// Measured from the sheet's edge, a margin lies between none and the whole
// side: clamped so, every shape of the page stays on the sheet and no
// pixel computation leaves the int range. Margins within the sheet are
// taken as they are, also two that overlap.
double marginOnSheet(double margin, double side) {
    if (!(margin > 0)) // NaN too
        return 0;
    return std::min(margin, std::max(side, 0.0));
}

int saturated(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// A shape of the mock-up this far off its panel is as unseen as one further
// off; closer to the int limits its rectangle could not even be formed.
constexpr long long kFarOff = 1 << 24;

// Position and length along one side of the mock-up: `extent` pixels stand
// for `paper` cm, of which `before` and `after` are margins.
struct Span {
    int start;
    int length;
};
Span mapMargins(int extent, double paper, double before, double after) {
    if (!(paper > 0))
        return Span{0, extent};
    before = marginOnSheet(before, paper);
    after = marginOnSheet(after, paper);
    return Span{nearest(extent * before / paper),
                nearest((paper - before - after) * extent / paper)};
}

// A margin of `cm` in device pixels at `dpi`, on a side of the sheet
// `sheet` pixels long: the margin clamped to the sheet.
long long marginPixels(int dpi, double cm, int sheet) {
    const long double pixels = static_cast<long double>(dpi) * cm / kCmPerInch;
    const long long side = std::max(sheet, 0);
    if (!(pixels > 0))
        return 0;
    if (pixels >= static_cast<long double>(side))
        return side;
    return nearest(pixels);
}

} // namespace

PaperSize paperSizeCm(const PrinterMetrics& m) {
    PaperSize s;
    if (m.dpiX > 0)
        s.width = m.paperWidth * kCmPerInch / m.dpiX;
    if (m.dpiY > 0)
        s.height = m.paperHeight * kCmPerInch / m.dpiY;
    return s;
}

QString paperSizeText(const PaperSize& size) {
    return fixedText(size.width, 1) + QStringLiteral(" x ") + fixedText(size.height, 1) +
           QStringLiteral(" cm");
}

MockupLayout mockupLayout(int orientation, const QRect& currentPanel, const PaperSize& paper,
                          const PageMargins& margins, int fontPointSize) {
    MockupLayout l;
    l.panel = orientation == 0 ? kPortraitPanel : orientation == 1 ? kLandscapePanel : currentPanel;
    const int mw = l.panel.width();
    const int mh = l.panel.height();

    const Span h = mapMargins(mw, paper.width, margins.left, margins.right);
    const Span v = mapMargins(mh, paper.height, margins.top, margins.bottom);
    l.printArea = QRect(h.start, v.start, h.length, v.length);

    const int frameHeight = l.printArea.height() / 2;
    l.frame = QRect(l.printArea.left(), l.printArea.top() + l.printArea.height() - frameHeight,
                    l.printArea.width(), frameHeight);

    const int rowHeight = nearest(l.frame.height() / 5.0);
    l.gridRow1 = QRect(l.frame.left(), l.frame.top() + rowHeight, l.frame.width(), rowHeight);
    l.gridRow2 = QRect(l.frame.left(), l.frame.top() + 3 * rowHeight, l.frame.width(), rowHeight);
    const int colWidth = nearest(l.frame.width() / 5.0);
    l.gridCol1 = QRect(l.frame.left() + colWidth, l.frame.top(), colWidth, l.frame.height());
    l.gridCol2 = QRect(l.frame.left() + 3 * colWidth, l.frame.top(), colWidth, l.frame.height());

    // The font size comes from the settings file as any integer.
    const long long ruleTop = static_cast<long long>(l.printArea.top()) + fontPointSize;
    l.titleRule = QRect(l.printArea.left(), saturated(std::clamp(ruleTop, -kFarOff, kFarOff)),
                        l.printArea.width(), 1);
    l.curve = QRect(l.frame.left() + 1, l.frame.top() + nearest(l.frame.height() * 0.3),
                    nearest(l.frame.width() * 0.8), 4);

    l.title = QPoint(l.printArea.left() + 1, l.printArea.top() + 1);
    l.text =
        QPoint(l.printArea.left() + 1, l.printArea.top() + nearest(l.printArea.height() * 0.2));
    l.textWidth = l.printArea.width() - 2;
    l.titleFontSize = nearest(fontPointSize / 2.0) + 1;
    l.textFontSize = nearest(fontPointSize / 2.0);
    return l;
}

PageGeometry pageGeometry(const PrinterMetrics& m, const PageMargins& margins, double capAxisMin,
                          double capAxisMax, double potAxisMin, double potAxisMax,
                          const FrameInsets& insets) {
    // Wide integers throughout: the metrics are whatever the printer reports.
    PageGeometry g;
    const long long ox = (static_cast<long long>(m.paperWidth) - m.width) / 2;
    const long long oy = (static_cast<long long>(m.paperHeight) - m.height) / 2;
    const long long left = marginPixels(m.dpiX, margins.left, m.paperWidth) - ox;
    const long long right = marginPixels(m.dpiX, margins.right, m.paperWidth) - ox;
    const long long top = marginPixels(m.dpiY, margins.top, m.paperHeight) - oy;
    const long long bottom = marginPixels(m.dpiY, margins.bottom, m.paperHeight) - oy;
    g.ox = saturated(ox);
    g.oy = saturated(oy);
    g.left = saturated(left);
    g.rightMargin = saturated(right);
    g.top = saturated(top);
    g.bottomMargin = saturated(bottom);
    const long long frameTop = top + (m.height - bottom - top) / 2;
    g.frameTop = saturated(frameTop);
    const long long frameLeft = left + std::max(insets.left, 0);
    const long long frameRight = std::max(m.width - right - std::max(insets.right, 0), frameLeft);
    const long long frameBottom =
        std::max(m.height - bottom - std::max(insets.bottom, 0), frameTop);
    g.frameLeft = saturated(frameLeft);
    g.frameRight = saturated(frameRight);
    g.frameBottom = saturated(frameBottom);
    g.capScale = static_cast<double>(frameBottom - frameTop) / (capAxisMax - capAxisMin);
    g.potScale = static_cast<double>(frameRight - frameLeft) / (potAxisMax - potAxisMin);
    return g;
}

int fontPixelHeight(int points, int dpi) {
    return nearest(static_cast<double>(points) * dpi / 72);
}

int printerPixels(int screenPixels, int dpi) {
    constexpr int kScreenDpi = 96;
    if (dpi <= 0)
        return std::max(screenPixels, 1);
    return std::max(nearest(static_cast<double>(screenPixels) * dpi / kScreenDpi), 1);
}

void applyFontStyleSetting(QFont& font, const QString& setting) {
    if (setting == QLatin1String("Bold")) {
        font.setBold(true);
    } else if (setting == QLatin1String("Italic")) {
        font.setItalic(true);
    } else if (setting == QLatin1String("Bold, Italic")) {
        font.setBold(true);
        font.setItalic(true);
    }
}

std::optional<QString> fontStyleSetting(const QFont& font) {
    if (font.underline() || font.strikeOut() || font.overline())
        return std::nullopt;
    if (font.bold() && font.italic())
        return QCoreApplication::translate("PageLayout", "Bold, Italic");
    if (font.bold())
        return QCoreApplication::translate("PageLayout", "Bold");
    if (font.italic())
        return QCoreApplication::translate("PageLayout", "Italic");
    return QString();
}
