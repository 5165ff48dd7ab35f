/*
 * Searches for Q10 integer taps near a fitted filter that give the smallest largest error against
 * a sampled target. TapWalk precomputes a scaled delay phasor for each grid frequency, maps values
 * to allowed taps, and scores candidate sets. It remembers the worst grid point between calls, so
 * the next candidate is checked there first. NearestTapsForTarget rounds the fit, then repeatedly
 * tries all 3^6 one-step moves of the six free taps and keeps the best, until nothing improves or
 * 64 moves pass.
 */
#include "analysis/target_taps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "analysis/dialog_safe.h"
#include "analysis/poles.h"
#include "settings/coefficient_text.h"

namespace quorrel {
namespace {

constexpr double kTwoPi = 6.283185307179586476925;
constexpr int kFree = 6;  // a[2..4], b[1..3]; b[4] follows from the DC gain
constexpr int kLargestWalk = 64;

using Taps = std::array<int, kFree>;

class TapWalk {
public:
    TapWalk(const TargetGrid& grid, bool dialog_safe) : grid_(grid), dialog_safe_(dialog_safe) {
        for (double f : grid.frequency) {
            std::array<std::complex<double>, 4> d;
            // The phasor is e^(-j 2 pi f k) / 1024, so an integer Q10 tap times it gives that
            // tap's real-valued share of the response. For example, f = 0.25 and k = 1 give
            // -j/1024.
            for (int k = 0; k < 4; ++k) d[k] = std::polar(1.0 / 1024.0, -kTwoPi * f * k);
            delay_.push_back(d);
        }
    }

    bool Allowed(int tap) const {
        return tap >= kLowestTypedTap && tap <= kHighestTypedTap &&
               (!dialog_safe_ || SurvivesDialog(static_cast<Tap>(tap)));
    }

    // The nearest allowed tap from `tap` in `direction` (+1 or -1), itself
    // included when `direction` is 0 and it is allowed.
    int Neighbour(int tap, int direction) const {
        if (direction == 0) return tap;
        // Only values the dialog keeps are taken. At the end of the range the tap itself comes
        // back, so a requested step can end up as no move.
        for (int v = tap + direction; v >= kLowestTypedTap && v <= kHighestTypedTap; v += direction)
            if (Allowed(v)) return v;
        return tap;
    }

    int Nearest(double value) const {
        const int rounded = static_cast<int>(
            std::clamp<double>(std::lround(value * 1024.0), kLowestTypedTap, kHighestTypedTap));
        if (Allowed(rounded)) return rounded;
        const int below = Neighbour(rounded, -1), above = Neighbour(rounded, 1);
        // On a tie between the allowed values below and above, the lower one wins.
        return std::fabs(below - value * 1024.0) <= std::fabs(above - value * 1024.0) ? below
                                                                                      : above;
    }

    // The largest error of the taps, or infinity when they are not usable;
    // gives up (returning infinity) once the error reaches `bound`.
    double Error(const Taps& t, double bound, QuantisedDesign* out) {
        // Sets b[4] so that the sum of b equals 1024 plus the sum of a[2..4]. For a = {-410, 0, 0}
        // and b = {154, 307, 153}, last = 1024 - 410 - 614 = 0.
        const int last = 1024 + t[0] + t[1] + t[2] - t[3] - t[4] - t[5];
        if (!Allowed(last)) return kNever;
        QuantisedDesign d{};
        d.a = CoefficientSet{
            {1024, static_cast<Tap>(t[0]), static_cast<Tap>(t[1]), static_cast<Tap>(t[2])}};
        d.b = CoefficientSet{{static_cast<Tap>(t[3]), static_cast<Tap>(t[4]),
                              static_cast<Tap>(t[5]), static_cast<Tap>(last)}};
        if (StabilityOf(d.a) != Stability::kStable) return kNever;
        // The last worst point first: a worse set is usually caught there.
        double largest = Point(d, worst_);
        // The walk passes the best error so far as `bound`, so any set that is not strictly better
        // is dropped as soon as one point reaches it.
        if (largest >= bound) return kNever;
        size_t worst = worst_;
        for (size_t i = 0; i < delay_.size(); ++i) {
            const double e = Point(d, i);
            if (e > largest) {
                largest = e;
                worst = i;
                if (largest >= bound) return kNever;
            }
        }
        // Updated only when every point stayed under the bound, and kept across calls for every
        // later candidate.
        worst_ = worst;
        d.gain_exact = true;
        *out = d;
        return largest;
    }

    static constexpr double kNever = std::numeric_limits<double>::infinity();

private:
    double Point(const QuantisedDesign& d, size_t i) const {
        const std::array<std::complex<double>, 4>& w = delay_[i];
        std::complex<double> a = 1.0, b = 0.0;
        for (int k = 0; k < 4; ++k) {
            if (k > 0) a += static_cast<double>(d.a.tap[k]) * w[k];
            b += static_cast<double>(d.b.tap[k]) * w[k];
        }
        // The a phasor starts at 1.0 for the fixed 1024 tap, which keeps A and B on the same
        // scale. A zero |A| gives infinity, or NaN when |B| is also zero, and NaN is scored as
        // kNever.
        const double e = std::fabs(std::norm(b) / std::norm(a) - grid_.gain[i]);
        return std::isnan(e) ? kNever : e;
    }

    const TargetGrid& grid_;
    const bool dialog_safe_;
    std::vector<std::array<std::complex<double>, 4>> delay_;
    size_t worst_ = 0;
};

}  // namespace

TargetTaps NearestTapsForTarget(const TapFilter& fit, const TargetGrid& grid, bool dialog_safe) {
    TapWalk walk(grid, dialog_safe);
    // Free taps t[0..5] are a[2..4] and b[1..3], taken from fit.a[1..3] and fit.b[0..2].
    Taps current{walk.Nearest(fit.a[1]), walk.Nearest(fit.a[2]), walk.Nearest(fit.a[3]),
                 walk.Nearest(fit.b[0]), walk.Nearest(fit.b[1]), walk.Nearest(fit.b[2])};
    TargetTaps best{};
    // With an infinite bound, the rounded set is scored in full. If it is unusable, best_error
    // stays infinite and the walk still searches for a usable neighbour.
    double best_error = walk.Error(current, TapWalk::kNever, &best.taps);
    // Every tap one allowed step down, up or not at all, together; the walk
    // moves to the best neighbour until none is better.
    for (int move = 0; move < kLargestWalk; ++move) {
        Taps step_best = current;
        // Each code is six base-3 digits, where 0 means one step down, 1 means stay and 2 means
        // one step up. Code 364 is 1+3+9+27+81+243, so every digit is 1.
        for (int code = 0; code < 729; ++code) {
            if (code == 364) continue;  // no tap moved
            Taps trial;
            int rest = code;
            for (int k = 0; k < kFree; ++k, rest /= 3)
                trial[k] = walk.Neighbour(current[k], rest % 3 - 1);
            QuantisedDesign found;
            const double e = walk.Error(trial, best_error, &found);
            // Only a strict improvement is taken, so among equal errors the first code tried wins.
            if (e < best_error) {
                best_error = e;
                best.taps = found;
                step_best = trial;
            }
        }
        if (step_best == current) break;
        current = step_best;
    }
    // Every set tried was either unstable or had a last tap outside the allowed values, so the
    // error stays zero-initialised.
    if (best_error == TapWalk::kNever) {
        best.taps.refusal =
            dialog_safe ? "no taps that survive the dialog near the design are stable with a "
                          "gain of exactly 1 at DC"
                        : "no Q10 taps near the design are stable with a gain of exactly 1 at DC";
        return best;
    }
    best.error = ErrorAgainst(grid, best.taps.a, best.taps.b);
    return best;
}

}  // namespace quorrel
