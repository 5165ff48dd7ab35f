/*
 * Formats text about a shape design request for the command line. DescribeShape gives one line
 * naming the requested Gaussian, unsharp mask or notch and the response both passes give together.
 * ShapeAccuracy reports the design's largest error against that target and, for a notch, the
 * depth, band and flatness measured from the designed taps. Both write into fixed stack buffers
 * through snprintf, which cuts text that would not fit.
 */
#include "cli/shape_text.h"

#include <cstdio>

#include "analysis/notch.h"
#include "analysis/tap_filter.h"

namespace quorrel {

std::string DescribeShape(const ShapeRequest& request) {
    char text[256];
    switch (request.type) {
        case ShapeType::kGaussian:
            std::snprintf(text, sizeof text,
                          "Gaussian blur, sigma %g: both passes together follow G(f), the response "
                          "of the sampled Gaussian",
                          request.sigma);
            break;
        case ShapeType::kSharpen:
            // The Nyquist figure is the target evaluated by ShapeTarget at 0.5 cycles per pixel,
            // the top of the range the error is measured over.
            std::snprintf(text, sizeof text,
                          "Unsharp mask, amount %g, sigma %g: both passes together follow "
                          "1 + %g (1 - G(f)), %.4f at Nyquist",
                          request.amount, request.sigma, request.amount, ShapeTarget(request, 0.5));
            break;
        case ShapeType::kNotch:
            // The single-pass half-power width is derived from the requested both-pass width by
            // SinglePassNotchWidth.
            std::snprintf(text, sizeof text,
                          "Notch at %g cycles per pixel, %g wide: both passes together 0 at %g and "
                          "below -3 dB over %g (one pass: half power over %.5f)",
                          request.at, request.width, request.at, request.width,
                          SinglePassNotchWidth(request.width));
            break;
    }
    return text;
}

std::string ShapeAccuracy(const ShapeRequest& request, const ShapeDesign& design) {
    // Indexed by the integer value of request.type, so the order here must follow the order of
    // ShapeType's values.
    static const char* const kTargets[] = {"G(f)", "1 + A (1 - G(f))", "the ideal notch"};
    char line[320];
    std::snprintf(line, sizeof line,
                  "Largest error against %s over 0 to 0.5 cycles per pixel: %.4f, at %.4f\n",
                  kTargets[static_cast<int>(request.type)], design.error.largest,
                  design.error.frequency);
    // The first line is copied out before the buffer is reused for the notch line.
    std::string text = line;
    if (request.type == ShapeType::kNotch) {
        // The figures come from the filter built from the designed taps a and b, so they show what
        // the design achieves, not what was asked for.
        const NotchFigures figures =
            MeasureNotch(request.at, request.width, TapFilterOf(design.taps.a, design.taps.b));
        std::snprintf(line, sizeof line,
                      "Notch: %.1f dB at %g; below -3 dB from %.5f to %.5f (%.5f wide); within "
                      "%.2f dB of 0 dB beyond %g of the notch\n",
                      figures.depth_decibels, request.at, figures.band_low, figures.band_high,
                      figures.band_high - figures.band_low, figures.flat_decibels,
                      kNotchFlatDistance * request.width);
        text += line;
    }
    return text;
}

}  // namespace quorrel
