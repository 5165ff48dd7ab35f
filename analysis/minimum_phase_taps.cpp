#include "analysis/minimum_phase_taps.h"

#include <array>
#include <cmath>
#include <complex>
#include <vector>

#include "analysis/poles.h"

namespace quorrel {

namespace {

// The roots of c[3] x^3 + c[2] x^2 + c[1] x + c[0], of whatever degree
// the leading coefficients that are not negligible leave.
std::vector<std::complex<double>> RootsInCos(const double c[4]) {
    const double scale = std::fabs(c[0]) + std::fabs(c[1]) + std::fabs(c[2]) + std::fabs(c[3]);
    const auto negligible = [scale](double v) { return std::fabs(v) <= 1e-13 * scale; };
    if (!negligible(c[3])) {
        const std::array<std::complex<double>, 3> roots =
            CubicRoots(c[2] / c[3], c[1] / c[3], c[0] / c[3]);
        return {roots.begin(), roots.end()};
    }
    if (!negligible(c[2])) {
        const std::complex<double> root =
            std::sqrt(std::complex<double>(c[1] * c[1] - 4.0 * c[2] * c[0]));
        // The larger root from the formula, the other from the product.
        const std::complex<double> larger = -0.5 * (c[1] + (c[1] < 0.0 ? -root : root)) / c[2];
        return {larger, c[0] / (c[2] * larger)};
    }
    if (!negligible(c[1])) return {-c[0] / c[1]};
    return {};
}

}  // namespace

void MinimumPhaseTaps(const double r[4], double dc_sum, double b[4]) {
    // In x = cos(2 pi f): |B|^2 = 8 r3 x^3 + 4 r2 x^2 + (2 r1 - 6 r3) x + r0 - 2 r2.
    const double in_cos[4] = {r[0] - 2.0 * r[2], 2.0 * r[1] - 6.0 * r[3], 4.0 * r[2], 8.0 * r[3]};
    // Each root x is a factor (rho + 1/rho)/2 - x of the squared magnitude,
    // which comes from (1 - rho z^-1) with |rho| < 1.
    std::complex<double> c[4] = {1.0, 0.0, 0.0, 0.0};
    int degree = 0;
    for (const std::complex<double>& x : RootsInCos(in_cos)) {
        const std::complex<double> s = std::sqrt(x * x - 1.0);
        const std::complex<double> outer = std::abs(x + s) >= std::abs(x - s) ? x + s : x - s;
        const std::complex<double> rho = 1.0 / outer;
        ++degree;
        for (int j = degree; j > 0; --j) c[j] -= rho * c[j - 1];
    }
    double sum = 0.0;
    for (int k = 0; k < 4; ++k) sum += c[k].real();
    for (int k = 0; k < 4; ++k) b[k] = c[k].real() * dc_sum / sum;
}

}  // namespace quorrel
