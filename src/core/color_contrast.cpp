/*
 * Picks black or white text for a coloured background. Each sRGB channel is linearised, the three
 * are weighted into a luminance, and two luminances give a contrast ratio; readableTextColor
 * compares the background's ratio against black with its ratio against white.
 */
#include "core/color_contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableTextColor(const QColor& background) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // Ties go to black; the two ratios are equal near luminance 0.179.
    return contrastRatio(background, black) >= contrastRatio(background, white) ? black : white;
}
