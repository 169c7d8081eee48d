// The page geometry of the printed report and the print setup's mock-up
// from margin texts as typed and printer metrics as reported: nothing
// overflows, and every edge lies on the sheet.
//
// Input, one item a line (a missing line keeps the value in brackets):
// the top, bottom, left and right margin texts [2.0], the printer metrics
// "W H PW PH RX RY" [an A4 sheet at 600 dpi, 100 pixels of border], the
// font size in points [12], the orientation item [0], and the axis limits
// "Cmin Cmax Pmin Pmax" [0 1e-7 -0.1 1.0].

#include "core/number_reader.h"
#include "core/text_encoding.h"
#include "fuzz_check.h"
#include "printing/page_layout.h"

#include <QRect>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace {

int clampedInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Whitespace-separated numbers of a line, read by the C library: the
// harness does not use the readers it checks.
template <class T> std::vector<T> numbers(QByteArrayView line) {
    std::istringstream in(line.toByteArray().toStdString());
    std::vector<T> out;
    std::string word;
    while (in >> word) {
        if constexpr (std::is_integral_v<T>)
            out.push_back(clampedInt(std::strtoll(word.c_str(), nullptr, 10)));
        else
            out.push_back(std::strtod(word.c_str(), nullptr));
    }
    return out;
}

// A printer as printers are: a printable area within a sheet of a size a
// printer could report, and a resolution. Others must only not overflow.
bool plausible(const PrinterMetrics& m) {
    constexpr int kLargest = 1 << 22; // 4 million pixels: 18 m at 600 dpi
    return m.width >= 0 && m.height >= 0 && m.width <= m.paperWidth && m.height <= m.paperHeight &&
           m.paperWidth <= kLargest && m.paperHeight <= kLargest && m.dpiX > 0 && m.dpiY > 0;
}

void checkPage(const PrinterMetrics& m, const PageMargins& margins, const double axes[4]) {
    const PageGeometry g = pageGeometry(m, margins, axes[0], axes[1], axes[2], axes[3]);
    if (!plausible(m))
        return;
    // The sheet in the printable area's coordinates. The border is taken as
    // half the difference of sheet and area on either side, so where that
    // difference is odd the far edges may lie a pixel beyond.
    const long long sheetLeft = -static_cast<long long>(g.ox) - 1;
    const long long sheetRight = sheetLeft + m.paperWidth + 2;
    const long long sheetTop = -static_cast<long long>(g.oy) - 1;
    const long long sheetBottom = sheetTop + m.paperHeight + 2;
    auto onSheetX = [&](long long x) { return x >= sheetLeft && x <= sheetRight; };
    auto onSheetY = [&](long long y) { return y >= sheetTop && y <= sheetBottom; };
    const long long right = static_cast<long long>(m.width) - g.rightMargin;
    const long long bottom = static_cast<long long>(m.height) - g.bottomMargin;
    const std::string where = " (L " + std::to_string(g.left) + ", right " + std::to_string(right) +
                              ", T " + std::to_string(g.top) + ", G " + std::to_string(g.frameTop) +
                              ", bottom " + std::to_string(bottom) + ")";
    FUZZ_CHECK(onSheetX(g.left) && onSheetX(right), "the frame leaves the sheet sideways" + where);
    FUZZ_CHECK(onSheetY(g.top) && onSheetY(g.frameTop) && onSheetY(bottom),
               "the page leaves the sheet up or down" + where);
    // The frame's top is the middle of the area between the margins.
    FUZZ_CHECK(std::abs(2 * static_cast<long long>(g.frameTop) - (g.top + bottom)) <= 1,
               "the frame does not start half way" + where);
}

void checkMockup(int orientation, const PrinterMetrics& m, const PageMargins& margins,
                 int fontSize) {
    const QRect current(3, 4, 150, 150);
    const PaperSize paper = paperSizeCm(m);
    const MockupLayout l = mockupLayout(orientation, current, paper, margins, fontSize);
    const QRect panel(0, 0, l.panel.width(), l.panel.height());
    auto inside = [&](const QRect& r) {
        // A rectangle of no size has no inside; its corner still lies on the panel.
        return r.left() >= 0 && r.top() >= 0 && r.left() <= panel.width() &&
               r.top() <= panel.height() && r.left() + std::max(r.width(), 0) <= panel.width() &&
               r.top() + std::max(r.height(), 0) <= panel.height();
    };
    FUZZ_CHECK(inside(l.printArea) && inside(l.frame),
               "the mock-up's page leaves its sheet: area " + std::to_string(l.printArea.left()) +
                   "," + std::to_string(l.printArea.top()) + " " +
                   std::to_string(l.printArea.width()) + "x" +
                   std::to_string(l.printArea.height()));
    FUZZ_CHECK(l.titleRule.top() >= l.printArea.top() || fontSize < 0,
               "the title rule wraps round above the page");
}

} // namespace

void fuzzPageGeometry(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto lines = splitLines(bytes);
    auto line = [&](size_t i) { return i < lines.size() ? lines[i] : QByteArrayView(); };
    auto margin = [&](size_t i) {
        return i < lines.size() ? readNumber(decodeLine(lines[i])) : 2.0;
    };
    const PageMargins margins{margin(0), margin(1), margin(2), margin(3)};

    PrinterMetrics m{4760, 6814, 4960, 7014, 600, 600};
    const auto metrics = numbers<int>(line(4));
    int* fields[] = {&m.width, &m.height, &m.paperWidth, &m.paperHeight, &m.dpiX, &m.dpiY};
    for (size_t i = 0; i < metrics.size() && i < 6; ++i)
        *fields[i] = metrics[i];
    const auto font = numbers<int>(line(5));
    const int fontSize = font.empty() ? 12 : font[0];
    const auto orientation = numbers<int>(line(6));
    double axes[4] = {0, 1e-7, -0.1, 1.0};
    const auto limits = numbers<double>(line(7));
    for (size_t i = 0; i < limits.size() && i < 4; ++i)
        axes[i] = limits[i];

    checkPage(m, margins, axes);
    checkMockup(orientation.empty() ? 0 : orientation[0], m, margins, fontSize);
    (void)fontPixelHeight(fontSize, m.dpiY);
}
