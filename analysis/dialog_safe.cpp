/*
 * Finds Q10 taps that come back unchanged after being formatted as dialog text and parsed again,
 * then searches among them for a design. NearbyDialogSafeTaps collects such taps around one scaled
 * design value. DialogSafeDesign builds one list per a tap and per b tap, admits only surviving
 * taps in the typed range, and lets SearchTaps choose.
 */
#include "analysis/dialog_safe.h"

#include <algorithm>
#include <cmath>

#include "analysis/tap_search.h"
#include "settings/coefficient_text.h"

namespace quorrel {
namespace {

// Candidates per tap on each side of the design value; survivors lie about
// 10.24 apart, so two reach as far as the dialog can move a tap.
constexpr int kCandidatesPerSide = 2;

}  // namespace

// The result differs from `tap` whenever its dialog text does not parse back to the same value.
Tap DialogRoundTrip(Tap tap) { return ParseCoefficient(FormatCoefficient(tap).text); }

bool SurvivesDialog(Tap tap) { return DialogRoundTrip(tap) == tap; }

std::vector<Tap> NearbyDialogSafeTaps(double q10_value, int per_side) {
    // Floor, then clamp to the typed range, e.g. 300.7 gives centre 300, so the search runs down
    // from 300 and up from 301.
    const int centre = static_cast<int>(std::clamp<double>(std::floor(q10_value), kLowestTypedTap, kHighestTypedTap));
    std::vector<Tap> below, above;
    for (int v = centre; v >= kLowestTypedTap && static_cast<int>(below.size()) < per_side; --v)
        if (SurvivesDialog(static_cast<Tap>(v))) below.push_back(static_cast<Tap>(v));
    for (int v = centre + 1; v <= kHighestTypedTap && static_cast<int>(above.size()) < per_side; ++v)
        if (SurvivesDialog(static_cast<Tap>(v))) above.push_back(static_cast<Tap>(v));
    // `below` was filled nearest first, so reversing it makes the whole list ascending; it holds
    // up to per_side taps each side, fewer near the range ends.
    std::vector<Tap> taps(below.rbegin(), below.rend());
    taps.insert(taps.end(), above.begin(), above.end());
    return taps;
}

QuantisedDesign DialogSafeDesign(const TapFilter& design, const DesignRequest& request) {
    TapCandidates candidates;
    for (int k = 1; k <= request.order; ++k)
        candidates.lists.push_back(NearbyDialogSafeTaps(design.a[k] * 1024.0, kCandidatesPerSide));
    for (int k = 0; k <= request.order; ++k)
        candidates.lists.push_back(NearbyDialogSafeTaps(design.b[k] * 1024.0, kCandidatesPerSide));
    candidates.allowed = [](Tap tap) {
        return tap >= kLowestTypedTap && tap <= kHighestTypedTap && SurvivesDialog(tap);
    };
    QuantisedDesign result = SearchTaps(design, request, candidates);
    // Any search refusal is replaced by this fixed message; otherwise MissRefusal gives "" when
    // the cutoff is close enough.
    if (!result.refusal.empty())
        result.refusal = "no set of taps that survive the dialog near the design is stable";
    else
        result.refusal = MissRefusal(request, result, "taps that survive the dialog");
    return result;
}

}  // namespace quorrel
