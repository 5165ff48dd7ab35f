// Gaussian, sharpen and notch designs against scipy's reference values
// (data/shape_reference.txt, from make_reference.py) and their targets.
#include "analysis/shape_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/dialog_safe.h"
#include "analysis/notch.h"
#include "analysis/poles.h"
#include "analysis/response_summary.h"
#include "analysis/sampled_gaussian.h"
#include "analysis/minimum_phase_taps.h"

namespace quorrel {
namespace {

// The reference file lists the smooth shapes' targets at these 65 frequencies, from 0 to Nyquist
// in steps of 1/128.
constexpr int kReferencePoints = 65;  // f_i = 0.5 i / 64
// FineError's grid has steps of 0.5/8192, 128 times finer than the reference grid.
constexpr int kFinePoints = 8193;

// One parsed line of the reference file; which fields are filled depends on the shape type.
struct ReferenceShape {
    ShapeRequest request;
    std::vector<double> target;  // gaussian, sharpen: at the reference frequencies
    double single_pass_width;    // notch: the rest from iirnotch
    // The expected unquantised notch; the file gives three b and three a taps, and the fourth of
    // each is set to zero before comparing all four.
    TapFilter notch;
    // The frequencies where the reference notch crosses half power, below and above its centre.
    double low_edge, high_edge;
};

// Parses every line by its leading word, taking anything that is neither gaussian nor sharpen as a
// notch, and keeps only the wanted type, so each caller sees its own count.
std::vector<ReferenceShape> ReadShapes(ShapeType wanted) {
    std::ifstream file(QUORREL_ANALYSIS_DATA "/shape_reference.txt");
    std::vector<ReferenceShape> shapes;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string type;
        fields >> type;
        // Value-initialised, so the fields a type does not read stay zero, and Name prints zeros
        // for them.
        ReferenceShape s{};
        if (type == "gaussian") {
            s.request.type = ShapeType::kGaussian;
            fields >> s.request.sigma;
        } else if (type == "sharpen") {
            s.request.type = ShapeType::kSharpen;
            fields >> s.request.amount >> s.request.sigma;
        } else {
            s.request.type = ShapeType::kNotch;
            fields >> s.request.at >> s.request.width >> s.single_pass_width;
            s.notch.b[3] = s.notch.a[3] = 0.0;
            for (int k = 0; k < 3; ++k) fields >> s.notch.b[k];
            for (int k = 0; k < 3; ++k) fields >> s.notch.a[k];
            fields >> s.low_edge >> s.high_edge;
        }
        if (s.request.type != ShapeType::kNotch) {
            s.target.resize(kReferencePoints);
            for (double& v : s.target) fields >> v;
        }
        // The stream stays good only if every number the type needs was read, so a short or
        // malformed line is reported with its text, even a line of a type that is then dropped.
        EXPECT_TRUE(fields) << line;
        if (s.request.type == wanted) shapes.push_back(s);
    }
    return shapes;
}

// Maps index 0..64 onto 0..0.5; e.g. i = 16 gives 0.125.
double ReferenceFrequency(int i) { return 0.5 * i / (kReferencePoints - 1); }

// Prints all four numbers whatever the type, so every failure trace identifies its case.
std::string Name(const ShapeRequest& r) {
    std::ostringstream name;
    name << "sigma " << r.sigma << " amount " << r.amount << " at " << r.at << " width " << r.width;
    return name.str();
}

// What every design promises, dialog-safe or not.
void ExpectUsableTaps(const QuantisedDesign& taps) {
    // An ASSERT in a void helper returns from the helper only; the caller carries on with a
    // refused design's taps.
    ASSERT_EQ(taps.refusal, "");
    // The DC gain is exactly one in the taps' own integers: b's sum equals 1024 plus a's last
    // three. For the identity, b = {1024,0,0,0} with a all zero, this gives 1024 = 1024.
    EXPECT_EQ(taps.b.tap[0] + taps.b.tap[1] + taps.b.tap[2] + taps.b.tap[3],
              1024 + taps.a.tap[1] + taps.a.tap[2] + taps.a.tap[3]);
    // Checked on the rounded integer a taps themselves, not on the continuous design.
    EXPECT_EQ(StabilityOf(taps.a), Stability::kStable);
}

// The largest error against the request's target on a grid much finer than
// the one the design chose its taps on.
double FineError(const ShapeRequest& request, const QuantisedDesign& taps) {
    // Takes the largest absolute difference from ShapeTarget over all 8193 points, with both 0 and
    // 0.5 included.
    const TapFilter filter = TapFilterOf(taps.a, taps.b);
    double largest = 0.0;
    for (int i = 0; i < kFinePoints; ++i) {
        const double f = 0.5 * i / (kFinePoints - 1);
        largest = std::max(largest, std::fabs(CombinedGain(filter, f) - ShapeTarget(request, f)));
    }
    return largest;
}

// Gaussian and sharpen: the targets match scipy's, and the Q10 taps come
// within `bound` of them at scipy's points and on a fine grid.
void ExpectSmoothDesignsMeetTargets(ShapeType type) {
    const std::vector<ReferenceShape> shapes = ReadShapes(type);
    // The counts are twelve Gaussian lines and eight sharpen lines; a changed reference file must
    // change them too.
    ASSERT_EQ(shapes.size(), type == ShapeType::kGaussian ? 12u : 8u);
    for (const ReferenceShape& s : shapes) {
        SCOPED_TRACE(Name(s.request));
        // Sharpen's bound grows with the amount, e.g. 0.015 for amount 0.5; Gaussians get 0.01 up
        // to sigma 3 and 0.03 beyond.
        const double bound = type == ShapeType::kSharpen ? 0.01 * (1.0 + s.request.amount)
                             : s.request.sigma <= 3.0    ? 0.01
                                                         : 0.03;
        const ShapeDesign design = DesignShape(s.request, false);
        ExpectUsableTaps(design.taps);
        const TapFilter filter = TapFilterOf(design.taps.a, design.taps.b);
        for (int i = 0; i < kReferencePoints; ++i) {
            const double f = ReferenceFrequency(i);
            // If the target function disagrees with scipy, comparing the taps against it would
            // mean nothing; this ASSERT ends the whole helper, skipping the remaining shapes.
            ASSERT_NEAR(ShapeTarget(s.request, f), s.target[i], 1e-12) << "f " << f;
            EXPECT_LE(std::fabs(CombinedGain(filter, f) - s.target[i]), bound) << "f " << f;
        }
        const double fine = FineError(s.request, design.taps);
        EXPECT_LE(fine, bound);
        // What design reports is the same figure.
        EXPECT_NEAR(design.error.largest, fine, 1e-4);
    }
}

TEST(DesignShape, GaussianFollowsTheSampledGaussian) {
    ExpectSmoothDesignsMeetTargets(ShapeType::kGaussian);
}

TEST(DesignShape, SharpenFollowsTheUnsharpMask) {
    ExpectSmoothDesignsMeetTargets(ShapeType::kSharpen);
}

TEST(DesignNotch, MatchesScipysIirnotchForTheCombinedWidth) {
    const std::vector<ReferenceShape> shapes = ReadShapes(ShapeType::kNotch);
    ASSERT_EQ(shapes.size(), 7u);
    for (const ReferenceShape& s : shapes) {
        SCOPED_TRACE(Name(s.request));
        EXPECT_NEAR(SinglePassNotchWidth(s.request.width), s.single_pass_width, 1e-9);
        // Compared on all four taps, which relies on ReadShapes zeroing the fourth expected b and
        // a.
        const TapFilter design = DesignNotch(s.request.at, s.request.width);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(design.b[k], s.notch.b[k], 1e-9) << "b" << k;
            EXPECT_NEAR(design.a[k], s.notch.a[k], 1e-9) << "a" << k;
        }
        // Exactly two half-power crossings are expected, one either side of the notch, and they
        // must match the reference edges.
        const std::vector<double> edges = GainCrossings(design, kHalfPowerGain);
        ASSERT_EQ(edges.size(), 2u);
        EXPECT_NEAR(edges[0], s.low_edge, 1e-9);
        EXPECT_NEAR(edges[1], s.high_edge, 1e-9);
    }
}

TEST(DesignShape, NotchMeetsItsTargetsInQ10) {
    for (const ReferenceShape& s : ReadShapes(ShapeType::kNotch)) {
        SCOPED_TRACE(Name(s.request));
        const double at = s.request.at, width = s.request.width;
        const ShapeDesign design = DesignShape(s.request, false);
        ExpectUsableTaps(design.taps);
        // Zeros exactly on the unit circle: symmetric b, two taps of each.
        EXPECT_EQ(design.taps.b.tap[0], design.taps.b.tap[2]);
        EXPECT_EQ(design.taps.b.tap[3], 0);
        EXPECT_EQ(design.taps.a.tap[3], 0);
        const TapFilter filter = TapFilterOf(design.taps.a, design.taps.b);
        // At the centre frequency the combined gain must be at least 30 dB down.
        EXPECT_LE(GainInDecibels(CombinedGain(filter, at)), -30.0);
        // -1 marks an edge not yet found; low keeps the last crossing below the centre and high
        // the first above it, so crossings farther out are ignored.
        double low = -1.0, high = -1.0;
        for (double c : GainCrossings(filter, kHalfPowerGain)) {
            if (c < at) low = c;
            if (c > at && high < 0.0) high = c;
        }
        ASSERT_GT(low, 0.0);
        ASSERT_GT(high, 0.0);
        // The measured band must be within 20% of the request, e.g. 0.016 to 0.024 for a width of
        // 0.02.
        EXPECT_NEAR(high - low, width, 0.2 * width);
        // Outside three widths either side of the centre, the gain must stay within 0.5 dB of flat
        // at every fine-grid point.
        for (int i = 0; i < kFinePoints; ++i) {
            const double f = 0.5 * i / (kFinePoints - 1);
            if (std::fabs(f - at) < 3.0 * width) continue;
            ASSERT_LE(std::fabs(GainInDecibels(CombinedGain(filter, f))), 0.5) << "f " << f;
        }
        EXPECT_NEAR(design.error.largest, FineError(s.request, design.taps), 1e-3);
    }
}

TEST(DesignShape, DialogSafeTapsSurviveTheDialog) {
    // {type, sigma, amount, at, width}
    const ShapeRequest requests[] = {{ShapeType::kGaussian, 1.5},
                                     {ShapeType::kSharpen, 1.0, 0.5},
                                     {ShapeType::kNotch, 0, 0, 0.2652, 0.02}};
    for (const ShapeRequest& request : requests) {
        SCOPED_TRACE(Name(request));
        const ShapeDesign design = DesignShape(request, true);
        ExpectUsableTaps(design.taps);
        for (int k = 0; k < 4; ++k) {
            // Every tap except a[0] must be a value SurvivesDialog accepts.
            EXPECT_TRUE(SurvivesDialog(design.taps.a.tap[k]) || k == 0) << "a" << k;
            EXPECT_TRUE(SurvivesDialog(design.taps.b.tap[k])) << "b" << k;
        }
        EXPECT_LE(FineError(request, design.taps), request.type == ShapeType::kNotch ? 0.1 : 0.03);
    }
}

TEST(DesignShape, RefusesWhatQ10TapsCannotHoldAndSaysWhatToDo) {
    const ShapeRequest wide{ShapeType::kGaussian, 30.0};
    // A sigma of 30 must be refused with advice to split the blur over 15 instances; the numbers
    // are quoted from the expected refusal text.
    EXPECT_NE(DesignShape(wide, false)
                  .taps.refusal.find(
                      "blur in 15 steps instead, 15 filter instances each with --sigma 7.75"),
              std::string::npos)
        << DesignShape(wide, false).taps.refusal;

    const ShapeRequest dialog{ShapeType::kGaussian,
                              8.0};  // fine in Q10, 0.04 off in the dialog's steps
    EXPECT_NE(DesignShape(dialog, true).taps.refusal.find("drop --dialog-safe"), std::string::npos);

    // The refusal must state the band the design would actually give and suggest a width to use
    // instead.
    const ShapeRequest narrow{ShapeType::kNotch, 0, 0, 0.2652, 0.0002};
    const std::string refusal = DesignShape(narrow, false).taps.refusal;
    EXPECT_NE(refusal.find("the band below -3 dB is 0.0004"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("use --width 0.0005"), std::string::npos) << refusal;
}

TEST(DesignShape, ABlurTooSmallForQ10IsTheIdentity) {
    // g[1] = exp(-50): flat far below a Q10 step, so no poles cancelled by zeros.
    for (const ShapeRequest& request :
         {ShapeRequest{ShapeType::kGaussian, 0.1}, ShapeRequest{ShapeType::kSharpen, 0.1, 2.0}}) {
        // For both a blur and a sharpen at this sigma, the result is exactly b = {1024,0,0,0} with
        // a[1..3] zero.
        const ShapeDesign design = DesignShape(request, false);
        for (int k = 1; k < 4; ++k) {
            EXPECT_EQ(design.taps.a.tap[k], 0) << Name(request);
            EXPECT_EQ(design.taps.b.tap[k], 0) << Name(request);
        }
        EXPECT_EQ(design.taps.b.tap[0], 1024) << Name(request);
    }
}

TEST(CheckShapeRequest, RefusesNumbersThatMakeNoDesign) {
    const struct {
        ShapeRequest request;
        bool ok;
    } cases[] = {
        {{ShapeType::kGaussian, 1.5}, true},
        {{ShapeType::kGaussian, 0.0}, false},
        {{ShapeType::kGaussian, std::nan("")}, false},
        {{ShapeType::kGaussian, 1000.0}, false},
        {{ShapeType::kSharpen, 1.0, 0.5}, true},
        {{ShapeType::kSharpen, 1.0, 0.0}, false},
        {{ShapeType::kSharpen, 1.0, 9.0}, false},
        {{ShapeType::kSharpen, -1.0, 0.5}, false},
        {{ShapeType::kNotch, 0, 0, 0.2652, 0.02}, true},
        {{ShapeType::kNotch, 0, 0, 0.5, 0.02}, false},
        {{ShapeType::kNotch, 0, 0, 0.2652, 0.0}, false},
        {{ShapeType::kNotch, 0, 0, 0.01, 0.03}, false},
        {{ShapeType::kNotch, 0, 0, 0.49, 0.03}, false},
    };
    // empty() is true when CheckShapeRequest returns no message. The refused notch centres 0.01
    // and 0.49 both lie within half their width, 0.015, of an end of the band.
    for (const auto& c : cases)
        EXPECT_EQ(CheckShapeRequest(c.request).empty(), c.ok) << Name(c.request);
}

TEST(MinimumPhaseTaps, RecoversTapsFromTheirSquaredMagnitude) {
    // Zeros at 0.5 and 0.3 +/- 0.4i, all inside the circle; and a set whose
    // last tap is 0, where the cubic in cos loses its leading term; and one
    // with a single tap beyond the first.
    const double cases[][4] = {
        {1.0, -1.1, 0.55, -0.125}, {0.5, 0.3, 0.2, 0.0}, {0.8, 0.2, 0.0, 0.0}};
    for (const auto& b : cases) {
        // r is b's autocorrelation for lags 0 to 3; for {0.8, 0.2, 0, 0} it is {0.68, 0.16, 0, 0}.
        double r[4] = {0, 0, 0, 0};
        for (int lag = 0; lag < 4; ++lag)
            for (int k = 0; k + lag < 4; ++k) r[lag] += b[k] * b[k + lag];
        double found[4];
        // From r and the taps' sum, which is their gain at DC, MinimumPhaseTaps must return the
        // original taps to within 1e-9.
        MinimumPhaseTaps(r, b[0] + b[1] + b[2] + b[3], found);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(found[k], b[k], 1e-9) << "b" << k;
    }
}

}  // namespace
}  // namespace quorrel
