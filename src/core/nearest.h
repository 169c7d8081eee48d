#pragma once

#include <cfenv>
#include <climits>
#include <cmath>

// Conversion of a computed value to a whole number: the nearest integer, a
// value exactly halfway going to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Values beyond the int range saturate; NaN gives 0.
inline int nearest(long double v) {
    if (std::isnan(v))
        return 0;
    const long double r = std::nearbyint(v); // default rounding: halves to even
    if (r >= static_cast<long double>(INT_MAX))
        return INT_MAX;
    if (r <= static_cast<long double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(r);
}

inline int nearest(double v) {
    return nearest(static_cast<long double>(v));
}
