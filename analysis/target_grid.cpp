/*
 * Samples a target gain function at frequencies between 0 and 0.5, and finds the largest absolute
 * gap between a tap filter's combined gain and those samples, along with the frequency where that
 * gap occurs.
 */
#include "analysis/target_grid.h"

#include <algorithm>
#include <cmath>

namespace quorrel {

TargetGrid SampleTarget(const std::function<double(double)>& target, int points,
                        const std::vector<double>& extra) {
    TargetGrid grid;
    // Spaces `points` frequencies evenly and includes both ends. With points = 5 they are 0,
    // 0.125, 0.25, 0.375 and 0.5.
    for (int i = 0; i < points; ++i) grid.frequency.push_back(0.5 * i / (points - 1));
    for (double f : extra)
        if (f > 0.0 && f < 0.5) grid.frequency.push_back(f);
    std::sort(grid.frequency.begin(), grid.frequency.end());
    for (double f : grid.frequency) grid.gain.push_back(target(f));
    return grid;
}

TargetError ErrorAgainst(const TargetGrid& grid, const TapFilter& filter) {
    TargetError error{0.0, 0.0};
    for (size_t i = 0; i < grid.frequency.size(); ++i) {
        const double e = std::fabs(CombinedGain(filter, grid.frequency[i]) - grid.gain[i]);
        if (!(e <= error.largest)) {  // a NaN or infinite gain counts as worst
            error.largest = e;
            error.frequency = grid.frequency[i];
        }
    }
    return error;
}

TargetError ErrorAgainst(const TargetGrid& grid, const CoefficientSet& a, const CoefficientSet& b) {
    return ErrorAgainst(grid, TapFilterOf(a, b));
}

}  // namespace quorrel
