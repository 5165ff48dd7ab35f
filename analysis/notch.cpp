#include "analysis/notch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "analysis/dialog_safe.h"
#include "analysis/poles.h"
#include "analysis/response_summary.h"
#include "analysis/target_grid.h"
#include "settings/coefficient_text.h"

namespace quorrel {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFlatPoints = 8193;
constexpr int kGridPoints = 1025;
// Candidates per tap on each side of the design's value.
constexpr int kQ10Reach = 3;
constexpr int kDialogSafeReach = 3;
// Candidates measured against the targets, closest first; beyond these the
// targets are out of reach.
constexpr size_t kMeasured = 16;

double Decibels(double gain) { return GainInDecibels(gain); }

struct Candidate {
    QuantisedDesign taps;
    double error;
};

}  // namespace

double SinglePassNotchWidth(double width) {
    // The bilinear notch has |H|^2 = t^2 / (t^2 + beta^2), t a warped
    // distance from the notch, so its band below a level g^2 is
    // proportional to sqrt((1 - g^2) / g^2): 1 at half power, sqrt(sqrt 2 - 1)
    // at 1/sqrt 2, the level at which the combined response is -3 dB.
    return std::atan(std::sqrt(std::sqrt(2.0) - 1.0) * std::tan(kPi * width)) / kPi;
}

TapFilter DesignNotch(double at, double width) {
    const double beta = std::tan(kPi * SinglePassNotchWidth(width));
    const double gain = 1.0 / (1.0 + beta);
    const double c = std::cos(2.0 * kPi * at);
    TapFilter filter{{gain, -2.0 * gain * c, gain, 0.0},
                     {1.0, -2.0 * gain * c, 2.0 * gain - 1.0, 0.0}};
    return filter;
}

TargetGrid NotchTargetGrid(double at, double width) {
    const TapFilter ideal = DesignNotch(at, width);
    std::vector<double> close;
    for (int i = -100; i <= 100; ++i) close.push_back(at + 4.0 * width * i / 100.0);
    return SampleTarget([&ideal](double f) { return CombinedGain(ideal, f); }, kGridPoints, close);
}

NotchFigures MeasureNotch(double at, double width, const TapFilter& filter) {
    NotchFigures figures{Decibels(CombinedGain(filter, at)), -1.0, -1.0, 0.0};
    for (double crossing : GainCrossings(filter, kHalfPowerGain)) {
        if (crossing <= at) figures.band_low = crossing;
        if (crossing > at && figures.band_high < 0.0) figures.band_high = crossing;
    }
    for (int i = 0; i < kFlatPoints; ++i) {
        const double f = 0.5 * i / (kFlatPoints - 1);
        if (std::fabs(f - at) < kNotchFlatDistance * width) continue;
        figures.flat_decibels =
            std::max(figures.flat_decibels, std::fabs(Decibels(CombinedGain(filter, f))));
    }
    return figures;
}

std::string NotchMiss(double at, double width, const NotchFigures& figures) {
    char text[200];
    if (!(figures.depth_decibels <= kNotchDepthDecibels)) {
        std::snprintf(text, sizeof text, "the gain at %g is %.1f dB, not %g dB or less", at,
                      figures.depth_decibels, kNotchDepthDecibels);
        return text;
    }
    const double band = figures.band_high - figures.band_low;
    if (figures.band_low < 0.0 || figures.band_high < 0.0 ||
        !(std::fabs(band - width) <= kNotchWidthTolerance * width)) {
        std::snprintf(text, sizeof text, "the band below -3 dB is %.5f wide, not %g", band, width);
        return text;
    }
    if (!(figures.flat_decibels <= kNotchFlatDecibels)) {
        std::snprintf(text, sizeof text, "the gain strays %.2f dB from 0 dB beyond %g of the notch",
                      figures.flat_decibels, kNotchFlatDistance * width);
        return text;
    }
    return "";
}

QuantisedDesign NotchTaps(double at, double width, bool dialog_safe) {
    const TapFilter design = DesignNotch(at, width);
    const TargetGrid grid = NotchTargetGrid(at, width);
    auto nearby = [dialog_safe](double value) {
        if (dialog_safe) return NearbyDialogSafeTaps(value * 1024.0, kDialogSafeReach);
        return NearbyTaps(std::lround(value * 1024.0), kQ10Reach);
    };
    std::vector<Candidate> candidates;
    for (Tap a2 : nearby(design.a[1]))
        for (Tap a3 : nearby(design.a[2]))
            for (Tap b1 : nearby(design.b[0])) {
                // b[2] takes what the gain at DC needs; b[1] = b[3] keeps the
                // zeros on the circle.
                const long b2 = 1024L + a2 + a3 - 2L * b1;
                if (b2 < kLowestTypedTap || b2 > kHighestTypedTap) continue;
                if (dialog_safe && !SurvivesDialog(static_cast<Tap>(b2))) continue;
                Candidate c{};
                c.taps.a = CoefficientSet{{1024, a2, a3, 0}};
                c.taps.b = CoefficientSet{{b1, static_cast<Tap>(b2), b1, 0}};
                c.taps.gain_exact = true;
                if (StabilityOf(c.taps.a) != Stability::kStable) continue;
                c.error = ErrorAgainst(grid, c.taps.a, c.taps.b).largest;
                candidates.push_back(c);
            }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& x, const Candidate& y) { return x.error < y.error; });
    // Measuring is slower than the error; the closest candidates usually
    // meet the targets, so they are measured first.
    if (candidates.size() > kMeasured) candidates.resize(kMeasured);
    for (const Candidate& c : candidates)
        if (NotchMiss(at, width, MeasureNotch(at, width, TapFilterOf(c.taps.a, c.taps.b))).empty())
            return c.taps;
    QuantisedDesign refused{};
    if (candidates.empty()) {
        refused.refusal = "no stable taps near the notch give a gain of exactly 1 at DC";
    } else {
        refused = candidates.front().taps;
        refused.refusal =
            NotchMiss(at, width, MeasureNotch(at, width, TapFilterOf(refused.a, refused.b)));
    }
    return refused;
}

}  // namespace quorrel
