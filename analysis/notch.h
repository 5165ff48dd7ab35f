// A notch: the combined response 0 at one frequency, 1 away from it.
#pragma once

#include <string>

#include "analysis/quantise.h"
#include "analysis/tap_filter.h"
#include "analysis/target_grid.h"

namespace quorrel {

// What a notch must do, and is refused for when its taps cannot.
constexpr double kNotchDepthDecibels = -30.0;  // at most this at the notch
constexpr double kNotchWidthTolerance = 0.20;  // -3 dB band within 20 % of the width
constexpr double kNotchFlatDecibels = 0.5;     // within this of 0 dB ...
constexpr double kNotchFlatDistance = 3.0;     // ... beyond this many widths from the notch

// The second-order notch of the bilinear transform (zeros on the unit
// circle at `at`, poles just inside) whose combined response is below
// -3 dB over exactly `width` around `at`; gain 1 at DC and Nyquist.
// `at` and `width` in cycles per pixel, with 0 < at - width/2 and
// at + width/2 < 0.5.
TapFilter DesignNotch(double at, double width);

// The same notch's single-pass -3 dB width, as a single-pass notch design
// (such as scipy's iirnotch) takes it: a single pass at half power over
// this width gives the combined response's -3 dB over `width`.
double SinglePassNotchWidth(double width);

// The ideal notch's combined response, sampled evenly over 0..0.5 and
// closely within four widths of the notch.
TargetGrid NotchTargetGrid(double at, double width);

struct NotchFigures {
    double depth_decibels;       // combined gain at `at`
    double band_low, band_high;  // -3 dB crossings around `at`, or -1 when missing
    double flat_decibels;        // largest |gain in dB| beyond kNotchFlatDistance widths
};

NotchFigures MeasureNotch(double at, double width, const TapFilter& filter);

// An empty string when the figures meet the notch's targets, else the first
// one missed.
std::string NotchMiss(double at, double width, const NotchFigures& figures);

// Q10 taps for the notch: zeros exactly on the unit circle (b[1] = b[3],
// b[4] = 0), two poles, gain exactly 1 at DC, stable; among the taps near
// the design (or taps that survive the dialog) those closest to it in the
// largest error, preferring ones that meet the targets.
QuantisedDesign NotchTaps(double at, double width, bool dialog_safe);

}  // namespace quorrel
