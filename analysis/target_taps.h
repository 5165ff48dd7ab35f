// The Q10 taps nearest a fitted design, judged by the largest error against
// its target.
#pragma once

#include "analysis/quantise.h"
#include "analysis/target_grid.h"

namespace quorrel {

struct TargetTaps {
    QuantisedDesign taps;  // refusal set when no usable taps were found
    TargetError error;     // of the taps against the grid's target
};

// Starting from the fit rounded to Q10 (or, with `dialog_safe`, to taps that
// the settings dialog gives back unchanged), walks to neighbouring taps
// while the largest error over the grid falls. Only sets with a gain of
// exactly 1 at DC (sum of b = 1024 + sum of a[2..4]) and every pole strictly
// inside the unit circle are considered.
TargetTaps NearestTapsForTarget(const TapFilter& fit, const TargetGrid& grid, bool dialog_safe);

}  // namespace quorrel
