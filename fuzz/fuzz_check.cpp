/*
 * Formats a double as text for the detail of a failed fuzz check.
 */
#include "fuzz_check.h"

#include <cstdio>

std::string shown(double v) {
    char text[40];
    // 17 significant digits are enough for the text to read back as the same double.
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}
