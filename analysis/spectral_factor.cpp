#include "analysis/spectral_factor.h"

#include <array>
#include <cmath>
#include <complex>

#include "analysis/poles.h"

namespace quorrel {

void MinimumPhaseTaps(const double r[4], double dc_sum, double b[4]) {
    // In x = cos(2 pi f): |B|^2 = 8 r3 x^3 + 4 r2 x^2 + (2 r1 - 6 r3) x + r0 - 2 r2.
    // A vanishing r3 is nudged so that the cubic stays a cubic; its extra
    // root then lies far out and gives a tap of practically 0.
    const double scale = std::fabs(r[0]) + std::fabs(r[1]) + std::fabs(r[2]);
    double r3 = r[3];
    if (std::fabs(r3) < 1e-12 * scale) r3 = std::copysign(1e-12 * scale, r3 == 0.0 ? 1.0 : r3);
    const double lead = 8.0 * r3;
    const std::array<std::complex<double>, 3> roots =
        CubicRoots(4.0 * r[2] / lead, (2.0 * r[1] - 6.0 * r3) / lead, (r[0] - 2.0 * r[2]) / lead);
    // Each root x of the cubic is a factor (rho + 1/rho)/2 - x of the
    // squared magnitude, which comes from (1 - rho z^-1) with |rho| < 1.
    std::complex<double> c[4] = {1.0, 0.0, 0.0, 0.0};
    for (int k = 0; k < 3; ++k) {
        const std::complex<double> x = roots[k];
        const std::complex<double> s = std::sqrt(x * x - 1.0);
        const std::complex<double> outer = std::abs(x + s) >= std::abs(x - s) ? x + s : x - s;
        const std::complex<double> rho = 1.0 / outer;
        for (int j = k + 1; j > 0; --j) c[j] -= rho * c[j - 1];
    }
    double sum = 0.0;
    for (int k = 0; k < 4; ++k) sum += c[k].real();
    for (int k = 0; k < 4; ++k) b[k] = c[k].real() * dc_sum / sum;
}

}  // namespace quorrel
