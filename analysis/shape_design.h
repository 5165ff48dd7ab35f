// Designs in the words of picture work: a Gaussian blur by its sigma, an
// unsharp mask by its amount, a notch at a frequency.
#pragma once

#include <string>

#include "analysis/quantise.h"
#include "analysis/target_grid.h"

namespace quorrel {

enum class ShapeType { kGaussian, kSharpen, kNotch };

struct ShapeRequest {
    ShapeType type;
    double sigma = 0.0;   // gaussian, sharpen: the Gaussian's sigma in pixels
    double amount = 0.0;  // sharpen: how much of the detail is added back
    double at = 0.0;      // notch: its frequency, cycles per pixel
    double width = 0.0;   // notch: the width of its band below -3 dB
};

// The largest sharpening amount accepted: the peak gain 1 + A must leave
// room in the 16-bit taps.
constexpr double kLargestAmount = 8.0;

// An empty string for a request that can be designed, else what is wrong
// with its numbers (a usage error, not a refusal).
std::string CheckShapeRequest(const ShapeRequest& request);

// The combined response asked for, at `frequency` cycles per pixel:
// G_sigma, 1 + A (1 - G_sigma), or the ideal notch's.
double ShapeTarget(const ShapeRequest& request, double frequency);

struct ShapeDesign {
    QuantisedDesign taps;  // taps.refusal says why when there are none
    TargetError error;     // largest error against the target over 0..0.5
};

// Q10 taps (or, with `dialog_safe`, taps that the settings dialog keeps)
// whose combined response follows the target: gain exactly 1 at DC and
// stable, or refused with what to do instead. Requires
// CheckShapeRequest(request) to be empty.
ShapeDesign DesignShape(const ShapeRequest& request, bool dialog_safe);

// The grid the error is reported on (fine enough for a narrow notch).
TargetGrid ShapeTargetGrid(const ShapeRequest& request);

}  // namespace quorrel
