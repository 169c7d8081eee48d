#pragma once

#include "graph/curve_plot.h"
#include "measurement/measurement_state.h"

#include <QString>
#include <optional>

// New limits of the vertical axis in the display unit, with the texts the
// two limit edits take ("12", "18.5": no more decimals than they need).
struct AxisLimits {
    double lower = 0;
    double upper = 0;
    QString lowerText;
    QString upperText;
};

// Limits that fit the curve the graph shows: the chosen cycles and graph
// type, smoothed as drawn with the weight `dampingFactor`, in the display
// unit of `unitFactor` farads. The lowest and highest value are widened to
// the next line of the shared grid step rule, so that the curve fills the
// plot between two round numbers; a flat curve gets a span of a tenth of its
// value (1 unit around 0) on either side. None when nothing is shown.
std::optional<AxisLimits> fitLimits(const MeasurementState& m, const CurveChoice& curves,
                                    double dampingFactor, double unitFactor);

// The zoom of one turn of the wheel: `notches` steps of 15 degrees away from
// the operator (negative: towards) narrow the axis to 0.8 of its span per
// step (widen it by 1 / 0.8).
double wheelZoomFactor(double notches);

// Limits lower .. upper scaled by `factor` around `value`, which stays where
// it was on the axis: the value under the pointer stays under it. The new
// limits are rounded to the decimals of their grid's numbers ("13.1" ..
// "17", not 13.1186 .. 16.9586), which moves them by at most a twentieth of
// the span. None when the result would be no usable axis (not finite, beyond
// 1e15 units, or a span below a millionth of the values' size).
std::optional<AxisLimits> zoomLimits(double lower, double upper, double value, double factor);

// Limits lower .. upper moved by `fraction` of their span towards the upper
// limit (negative: towards the lower), rounded and refused as by zoomLimits.
std::optional<AxisLimits> panLimits(double lower, double upper, double fraction);

// The share of the span one wheel step pans.
inline constexpr double kWheelPanFraction = 0.1;
