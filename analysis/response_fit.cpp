/*
 * Fits the six free taps of a three-pole filter to a sampled target combined gain, |B|^2/|A|^2 at
 * each grid frequency. FitToTarget rescales the start's feed-forward taps and hands them to Fit.
 * Fit::Run alternates batches of Levenberg-Marquardt steps on a weighted squared error with Lawson
 * reweighting of the grid points, and keeps the parameters with the smallest largest error.
 * FilterOf derives b[3] so the DC gain is always 1. Step accepts no trial that Settles rejects, so
 * a stable start stays stable.
 */
#include "analysis/response_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <vector>

#include "analysis/poles.h"

namespace quorrel {
namespace {

constexpr double kTwoPi = 6.283185307179586476925;
constexpr int kFree = 6;  // a[1..3] and b[0..2]; b[3] keeps the DC gain at 1
// Poles any closer to the circle are not worth the risk of a runaway.
constexpr double kLargestPoleRadius = 0.9995;
// Run makes at most 24 × 12 = 288 damped steps. A batch ends early once a step's relative
// improvement in weighted cost is no more than 1e-12.
constexpr int kReweightings = 24;
constexpr int kStepsPerWeighting = 12;

using Parameters = std::array<double, kFree>;
using Complex = std::complex<double>;

// Choosing b[3] this way makes sum(b) equal 1 + a[1] + a[2] + a[3] = sum(a), so the gain at DC (z
// = 1) is exactly 1 for any six parameters.
TapFilter FilterOf(const Parameters& p) {
    TapFilter f{{p[3], p[4], p[5], 1.0 + p[0] + p[1] + p[2] - p[3] - p[4] - p[5]},
                {1.0, p[0], p[1], p[2]}};
    return f;
}

// A NaN root also fails the negated comparison, so non-finite taps count as unstable.
bool Settles(const Parameters& p) {
    for (const std::complex<double>& pole : CubicRoots(p[0], p[1], p[2]))
        if (!(std::abs(pole) < kLargestPoleRadius)) return false;
    return true;
}

// Solves m x = v (kFree unknowns) by elimination with partial pivoting;
// false when m is singular.
bool Solve(std::array<std::array<double, kFree>, kFree> m, Parameters v, Parameters* x) {
    for (int col = 0; col < kFree; ++col) {
        int pivot = col;
        for (int row = col + 1; row < kFree; ++row)
            if (std::fabs(m[row][col]) > std::fabs(m[pivot][col])) pivot = row;
        // Only an exactly zero pivot stops the solve. That pivot is the largest magnitude left in
        // its column, so the whole remaining column is zero.
        if (m[pivot][col] == 0.0) return false;
        std::swap(m[pivot], m[col]);
        std::swap(v[pivot], v[col]);
        for (int row = col + 1; row < kFree; ++row) {
            const double factor = m[row][col] / m[col][col];
            for (int k = col; k < kFree; ++k) m[row][k] -= factor * m[col][k];
            v[row] -= factor * v[col];
        }
    }
    for (int row = kFree - 1; row >= 0; --row) {
        double sum = v[row];
        for (int k = row + 1; k < kFree; ++k) sum -= m[row][k] * (*x)[k];
        (*x)[row] = sum / m[row][row];
    }
    return true;
}

class Fit {
public:
    explicit Fit(const TargetGrid& target) : target_(target) {
        const size_t n = target.frequency.size();
        delay_.resize(n);
        // The weights start equal and sum to 1, and Run's reweighting restores that sum each
        // round.
        weight_.assign(n, 1.0 / n);
        // delay_[i][k] is e^(-2πi f k), the delay z^-k at grid point i. It is computed once, so
        // each residual evaluation only multiplies and adds.
        for (size_t i = 0; i < n; ++i)
            for (int k = 0; k < 4; ++k)
                delay_[i][k] = std::polar(1.0, -kTwoPi * target.frequency[i] * k);
    }

    // The parameters with the smallest largest error seen, the start's
    // included: reweighting usually lowers it but may also wander off.
    Parameters Run(Parameters p) {
        std::vector<double> residual;
        Residuals(p, &residual, nullptr);
        Parameters best = p;
        double best_largest = Largest(residual);
        for (int round = 0; round < kReweightings; ++round) {
            // Lambda starts afresh each round because the new weights have changed the cost being
            // minimised.
            double lambda = 1e-3;
            for (int step = 0; step < kStepsPerWeighting; ++step)
                if (!Step(&p, &lambda)) break;
            Residuals(p, &residual, nullptr);
            if (Largest(residual) < best_largest) {
                best_largest = Largest(residual);
                best = p;
            }
            // Lawson's reweighting: weight grows where the error is large,
            // which drives the least-squares fit towards the minimax one.
            double total = 0.0;
            for (size_t i = 0; i < weight_.size(); ++i) {
                // The 1e-12 stops a point with a zero residual from getting weight 0, which later
                // multiplications could never raise again.
                weight_[i] *= std::fabs(residual[i]) + 1e-12;
                total += weight_[i];
            }
            // Normalising back to a sum of 1 stops repeated multiplication by small residuals from
            // driving every weight towards underflow.
            for (double& w : weight_) w /= total;
        }
        return best;
    }

private:
    // Residuals and, when `jacobian` is given, their derivatives.
    void Residuals(const Parameters& p, std::vector<double>* residual,
                   std::vector<Parameters>* jacobian) const {
        const TapFilter f = FilterOf(p);
        const size_t n = delay_.size();
        residual->resize(n);
        if (jacobian) jacobian->resize(n);
        for (size_t i = 0; i < n; ++i) {
            const std::array<Complex, 4>& d = delay_[i];
            Complex a = 1.0, b = f.b[0];
            for (int k = 1; k < 4; ++k) {
                a += f.a[k] * d[k];
                b += f.b[k] * d[k];
            }
            const double a_norm = std::norm(a), b_norm = std::norm(b);
            // This is the squared magnitude of one pass with a[0] = 1, which is the combined gain
            // of both passes.
            const double gain = b_norm / a_norm;
            (*residual)[i] = gain - target_.gain[i];
            if (!jacobian) continue;
            Parameters& row = (*jacobian)[i];
            // d gain / d b[k] = 2 Re(conj(B) d[k]) / |A|^2; b[3] moves
            // opposite to b[0..2] and with a[1..3].
            const double via_b3 = 2.0 * std::real(std::conj(b) * d[3]) / a_norm;
            for (int k = 0; k < 3; ++k) {
                // For p[k] = a[k+1] the quotient rule gives -gain · 2 Re(conj(A) d[k+1]) / |A|^2.
                // Add via_b3, because b[3] rises with each a tap.
                row[k] = -2.0 * gain * std::real(std::conj(a) * d[k + 1]) / a_norm + via_b3;
                row[3 + k] = 2.0 * std::real(std::conj(b) * d[k]) / a_norm - via_b3;
            }
        }
    }

    static double Largest(const std::vector<double>& residual) {
        double largest = 0.0;
        for (double r : residual) largest = std::max(largest, std::fabs(r));
        return largest;
    }

    double Cost(const std::vector<double>& residual) const {
        double sum = 0.0;
        for (size_t i = 0; i < residual.size(); ++i) sum += weight_[i] * residual[i] * residual[i];
        return sum;
    }

    // One Levenberg-Marquardt step; false when no step improves the fit.
    bool Step(Parameters* p, double* lambda) const {
        std::vector<double> residual;
        std::vector<Parameters> jacobian;
        Residuals(*p, &residual, &jacobian);
        const double cost = Cost(residual);
        // These are the weighted normal equations (JᵀWJ) delta = -JᵀW r.
        std::array<std::array<double, kFree>, kFree> normal{};
        Parameters gradient{};
        for (size_t i = 0; i < residual.size(); ++i)
            for (int r = 0; r < kFree; ++r) {
                gradient[r] -= weight_[i] * jacobian[i][r] * residual[i];
                for (int c = 0; c < kFree; ++c)
                    normal[r][c] += weight_[i] * jacobian[i][r] * jacobian[i][c];
            }
        for (int attempt = 0; attempt < 12; ++attempt) {
            std::array<std::array<double, kFree>, kFree> damped = normal;
            // Scaling the diagonal by 1 + lambda means a large lambda gives a short step, measured
            // on each parameter's own scale.
            for (int k = 0; k < kFree; ++k) damped[k][k] *= 1.0 + *lambda;
            Parameters delta{}, trial = *p;
            if (Solve(damped, gradient, &delta)) {
                for (int k = 0; k < kFree; ++k) trial[k] += delta[k];
                // A trial with a pole at radius 0.9995 or more is rejected just like a worse one.
                if (Settles(trial)) {
                    std::vector<double> trial_residual;
                    Residuals(trial, &trial_residual, nullptr);
                    const double trial_cost = Cost(trial_residual);
                    if (trial_cost < cost) {
                        *p = trial;
                        *lambda = std::max(*lambda * 0.3, 1e-9);
                        // The improvement is kept even when this returns false. False only tells
                        // Run that the gain fell to a relative 1e-12 or less and the batch should
                        // end.
                        return cost - trial_cost > 1e-12 * cost;
                    }
                }
            }
            *lambda *= 10.0;
        }
        // After 12 failed attempts lambda has grown by a factor of 10^12, and *p is unchanged.
        return false;
    }

    const TargetGrid& target_;
    std::vector<std::array<Complex, 4>> delay_;
    std::vector<double> weight_;
};

}  // namespace

TapFilter FitToTarget(const TapFilter& start, const TargetGrid& target) {
    // Scaled so that the gain at DC is exactly 1 before the first step.
    const double a_sum = start.a[0] + start.a[1] + start.a[2] + start.a[3];
    const double b_sum = start.b[0] + start.b[1] + start.b[2] + start.b[3];
    // The b taps are scaled by sum(a)/sum(b); for example, sum(a) 0.5 and sum(b) 0.25 double every
    // b tap. For a start with a[0] = 1, FilterOf's derived b[3] then equals the scaled start.b[3].
    Parameters p{start.a[1],
                 start.a[2],
                 start.a[3],
                 start.b[0] * a_sum / b_sum,
                 start.b[1] * a_sum / b_sum,
                 start.b[2] * a_sum / b_sum};
    return FilterOf(Fit(target).Run(p));
}

}  // namespace quorrel
