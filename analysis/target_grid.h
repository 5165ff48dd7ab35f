// A target combined gain sampled on a grid of frequencies, and how far taps
// are from it.
#pragma once

#include <functional>
#include <vector>

#include "analysis/tap_filter.h"
#include "processing/coefficients.h"

namespace quorrel {

struct TargetGrid {
    std::vector<double> frequency;  // cycles per pixel, ascending, within 0..0.5
    std::vector<double> gain;       // the target combined gain there
};

// `points` frequencies evenly from 0 to 0.5, both ends included, plus
// `extra` ones, with the target at each.
TargetGrid SampleTarget(const std::function<double(double)>& target, int points,
                        const std::vector<double>& extra = {});

struct TargetError {
    double largest;    // largest |combined gain - target| on the grid
    double frequency;  // where it is
};

TargetError ErrorAgainst(const TargetGrid& grid, const TapFilter& filter);
TargetError ErrorAgainst(const TargetGrid& grid, const CoefficientSet& a, const CoefficientSet& b);

}  // namespace quorrel
