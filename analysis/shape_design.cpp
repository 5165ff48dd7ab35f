#include "analysis/shape_design.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/notch.h"
#include "analysis/response_fit.h"
#include "analysis/sampled_gaussian.h"
#include "analysis/minimum_phase_taps.h"
#include "analysis/target_taps.h"

namespace quorrel {
namespace {

constexpr double kLargestSigma = 100.0;
constexpr double kSmallestYoungSigma = 0.5;
// The fit runs on a coarser grid than the choice of Q10 taps and the report.
constexpr int kFitPoints = 257;
constexpr int kReportPoints = 1025;
// Accepted errors against the target: for a Gaussian what three poles
// reach at Q10 up to sigma 8 (and somewhat beyond), for a sharpen the same
// relative to its peak 1 + A.
constexpr double kGaussianAcceptedError = 0.03;
// A blur that three poles cannot hold is split into steps of this sigma.
constexpr double kComfortableSigma = 8.0;

bool Positive(double value) { return value > 0.0 && std::isfinite(value); }

double AcceptedError(const ShapeRequest& request) {
    return request.type == ShapeType::kSharpen ? kGaussianAcceptedError * (1.0 + request.amount)
                                               : kGaussianAcceptedError;
}

TargetGrid Sampled(const ShapeRequest& request, int points) {
    return SampleTarget([&request](double f) { return ShapeTarget(request, f); }, points);
}

// x[0..3] correlated with itself at lags 0..3.
void Autocorrelation(const double x[4], double r[4]) {
    for (int lag = 0; lag < 4; ++lag) {
        r[lag] = 0.0;
        for (int k = 0; k + lag < 4; ++k) r[lag] += x[k] * x[k + lag];
    }
}

// The fitted Gaussian's poles with the feed-forward taps that make
// 1 + A (1 - G) out of its G: (1 + A) |A|^2 - A |B|^2 is the new |B|^2.
TapFilter SharpenStart(const TapFilter& gaussian, double amount) {
    double ra[4], rb[4], r[4];
    Autocorrelation(gaussian.a, ra);
    Autocorrelation(gaussian.b, rb);
    for (int k = 0; k < 4; ++k) r[k] = (1.0 + amount) * ra[k] - amount * rb[k];
    TapFilter start = gaussian;
    MinimumPhaseTaps(r, gaussian.a[0] + gaussian.a[1] + gaussian.a[2] + gaussian.a[3], start.b);
    return start;
}

std::string SmoothRefusal(const ShapeRequest& request, bool dialog_safe, const TargetTaps& found) {
    char text[400];
    const char* what = dialog_safe ? "taps that survive the dialog" : "Q10 taps";
    if (!found.taps.refusal.empty())
        std::snprintf(text, sizeof text, "%s: ", found.taps.refusal.c_str());
    else
        std::snprintf(text, sizeof text,
                      "the nearest %s are %.4f off the target (at most %.4f is accepted): ", what,
                      found.error.largest, AcceptedError(request));
    char advice[300];
    if (request.type == ShapeType::kGaussian) {
        const int steps = std::max(
            2, static_cast<int>(std::ceil(std::pow(request.sigma / kComfortableSigma, 2.0))));
        std::snprintf(advice, sizeof advice,
                      "sigma %g is too large for three poles at this precision; blur in %d steps "
                      "instead, %d filter instances each with --sigma %.3g",
                      request.sigma, steps, steps,
                      request.sigma / std::sqrt(static_cast<double>(steps)));
    } else {
        std::snprintf(advice, sizeof advice,
                      "sharpening by %g with sigma %g is beyond three poles at this precision; "
                      "use a smaller sigma or amount",
                      request.amount, request.sigma);
    }
    std::string message = text;
    message += advice;
    if (dialog_safe) message += ", or drop --dialog-safe and keep the line in the script";
    return message;
}

ShapeDesign DesignSmooth(const ShapeRequest& request, bool dialog_safe) {
    ShapeRequest gaussian = request;
    gaussian.type = ShapeType::kGaussian;
    // Young and van Vliet's formulas hold from sigma 0.5; below, the target
    // is nearly flat and any start near it does.
    const TapFilter start = YoungVanVlietGaussian(std::max(request.sigma, kSmallestYoungSigma));
    TapFilter fit = FitToTarget(start, Sampled(gaussian, kFitPoints));
    if (request.type == ShapeType::kSharpen)
        fit = FitToTarget(SharpenStart(fit, request.amount), Sampled(request, kFitPoints));
    const TargetGrid grid = ShapeTargetGrid(request);
    TargetTaps found = NearestTapsForTarget(fit, grid, dialog_safe);
    // A tiny sigma is flat to within Q10's reach: the fit may then end on
    // poles cancelled by zeros, where the plain identity does as well.
    const CoefficientSet identity_a{{1024, 0, 0, 0}}, identity_b{{1024, 0, 0, 0}};
    const TargetError identity = ErrorAgainst(grid, identity_a, identity_b);
    if (found.taps.refusal.empty() && identity.largest <= found.error.largest) {
        found.taps.a = identity_a;
        found.taps.b = identity_b;
        found.error = identity;
    }
    ShapeDesign design{found.taps, found.error};
    if (!found.taps.refusal.empty() || found.error.largest > AcceptedError(request))
        design.taps.refusal = SmoothRefusal(request, dialog_safe, found);
    return design;
}

// `value` rounded up to two significant digits, to be typed as it is shown.
double RoundUpToTwoDigits(double value) {
    const double unit = std::pow(10.0, std::floor(std::log10(value)) - 1.0);
    return std::ceil(value / unit * (1.0 - 1e-12)) * unit;
}

// The narrowest notch at `at`, wider than `width` in steps of a quarter,
// that the taps hold, or 0.
double NarrowestNotch(double at, double width, bool dialog_safe) {
    for (double w = RoundUpToTwoDigits(width * 1.25); at - 0.5 * w > 0.0 && at + 0.5 * w < 0.5;
         w = RoundUpToTwoDigits(w * 1.25))
        if (NotchTaps(at, w, dialog_safe).refusal.empty()) return w;
    return 0.0;
}

ShapeDesign DesignNotchShape(const ShapeRequest& request, bool dialog_safe) {
    ShapeDesign design{NotchTaps(request.at, request.width, dialog_safe), {}};
    design.error = ErrorAgainst(ShapeTargetGrid(request), design.taps.a, design.taps.b);
    if (design.taps.refusal.empty()) return design;
    char text[400];
    const double narrowest = NarrowestNotch(request.at, request.width, dialog_safe);
    std::snprintf(text, sizeof text, "%s cannot hold a notch at %g, %g wide: %s; ",
                  dialog_safe ? "taps that survive the dialog" : "Q10 taps", request.at,
                  request.width, design.taps.refusal.c_str());
    std::string message = text;
    if (narrowest > 0.0) {
        std::snprintf(text, sizeof text, "they hold one %g wide there: use --width %g", narrowest,
                      narrowest);
        message += text;
    } else {
        message += "choose a notch farther from 0 and 0.5";
    }
    if (dialog_safe) message += ", or drop --dialog-safe";
    design.taps.refusal = message;
    return design;
}

}  // namespace

std::string CheckShapeRequest(const ShapeRequest& request) {
    char text[160];
    if (request.type != ShapeType::kNotch &&
        !(Positive(request.sigma) && request.sigma <= kLargestSigma)) {
        std::snprintf(text, sizeof text, "--sigma must be greater than 0 and at most %g pixels",
                      kLargestSigma);
        return text;
    }
    if (request.type == ShapeType::kSharpen &&
        !(Positive(request.amount) && request.amount <= kLargestAmount)) {
        std::snprintf(text, sizeof text, "--amount must be greater than 0 and at most %g",
                      kLargestAmount);
        return text;
    }
    if (request.type == ShapeType::kNotch) {
        if (!(request.at > 0.0 && request.at < 0.5))
            return "--at must lie strictly between 0 and 0.5 cycles per pixel";
        if (!Positive(request.width)) return "--width must be greater than 0";
        if (!(request.at - 0.5 * request.width > 0.0 && request.at + 0.5 * request.width < 0.5))
            return "the notch's band (--at plus and minus half of --width) must lie strictly "
                   "between 0 and 0.5 cycles per pixel";
    }
    return "";
}

double ShapeTarget(const ShapeRequest& request, double frequency) {
    switch (request.type) {
        case ShapeType::kGaussian: return SampledGaussianResponse(request.sigma, frequency);
        case ShapeType::kSharpen:
            return 1.0 + request.amount * (1.0 - SampledGaussianResponse(request.sigma, frequency));
        case ShapeType::kNotch:
            return CombinedGain(DesignNotch(request.at, request.width), frequency);
    }
    return 0.0;
}

TargetGrid ShapeTargetGrid(const ShapeRequest& request) {
    return request.type == ShapeType::kNotch ? NotchTargetGrid(request.at, request.width)
                                             : Sampled(request, kReportPoints);
}

ShapeDesign DesignShape(const ShapeRequest& request, bool dialog_safe) {
    return request.type == ShapeType::kNotch ? DesignNotchShape(request, dialog_safe)
                                             : DesignSmooth(request, dialog_safe);
}

}  // namespace quorrel
