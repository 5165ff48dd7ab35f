// Fitting all seven taps of a channel group to a target combined response.
#pragma once

#include "analysis/tap_filter.h"
#include "analysis/target_grid.h"

namespace quorrel {

// From a stable `start`, the taps (before rounding) whose combined response
// comes closest to the target in the largest error over the grid, found by
// damped least squares reweighted towards the worst points. The gain at DC
// stays exactly 1 and the poles stay inside the unit circle throughout.
TapFilter FitToTarget(const TapFilter& start, const TargetGrid& target);

}  // namespace quorrel
