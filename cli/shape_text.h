// What `design` says about a Gaussian, sharpen or notch design.
#pragma once

#include <string>

#include "analysis/shape_design.h"

namespace quorrel {

// One line: the design asked for, as both passes together give it.
std::string DescribeShape(const ShapeRequest& request);

// The largest error against the target over 0 to 0.5 cycles per pixel and,
// for a notch, its depth, band and flatness; each line ends in a newline.
std::string ShapeAccuracy(const ShapeRequest& request, const ShapeDesign& design);

}  // namespace quorrel
