// Feed-forward taps for a wanted squared magnitude.
#pragma once

namespace quorrel {

// Given r[0..3], the autocorrelation of the wanted taps (so that
// |B(f)|^2 = r[0] + 2 r[1] cos(2 pi f) + 2 r[2] cos(4 pi f) + 2 r[3] cos(6 pi f),
// positive at every frequency), the minimum-phase taps b[0..3] with that
// |B|^2, up to a factor: they are scaled to sum to `dc_sum`.
void MinimumPhaseTaps(const double r[4], double dc_sum, double b[4]);

}  // namespace quorrel
