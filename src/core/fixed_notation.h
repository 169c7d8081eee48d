#pragma once

#include <QString>
#include <string>

// Fixed notation as every text of the program writes numbers: "-" for
// negatives, no thousands separator, "." whatever the locale, exactly
// `decimals` decimals. The exact value of the double is rounded, an exact half
// going away from zero (12.25 with one decimal gives "12.3"). A text whose
// digits are all zero carries no sign ("0.0", never "-0.0").
void appendFixed(std::string& out, double value, int decimals);
std::string fixedString(double value, int decimals);
QString fixedText(double value, int decimals);
