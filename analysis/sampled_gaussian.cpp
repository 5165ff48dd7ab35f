#include "analysis/sampled_gaussian.h"

#include <cmath>

namespace quorrel {
namespace {

constexpr double kTwoPi = 6.283185307179586476925;

}  // namespace

double SampledGaussianResponse(double sigma, double frequency) {
    if (sigma >= 1.0) {
        // Poisson's sum: the continuous Gaussian's spectrum repeated at every
        // integer frequency. From sigma 1 on, copies beyond the nearest on
        // each side are below 1e-19 at 0..0.5.
        const double spread = 0.5 * kTwoPi * kTwoPi * sigma * sigma;
        double response = 0.0, sum = 0.0;
        for (int k = -2; k <= 2; ++k) {
            response += std::exp(-spread * (frequency - k) * (frequency - k));
            sum += std::exp(-spread * k * k);
        }
        return response / sum;
    }
    // Terms beyond 9 sigma are below 1e-17 of the centre.
    const int reach = static_cast<int>(std::ceil(9.0 * sigma));
    double sum = 1.0, response = 1.0;
    for (int n = 1; n <= reach; ++n) {
        const double g = std::exp(-0.5 * n * n / (sigma * sigma));
        sum += 2.0 * g;
        response += 2.0 * g * std::cos(kTwoPi * frequency * n);
    }
    return response / sum;
}

TapFilter YoungVanVlietGaussian(double sigma) {
    const double q = sigma >= 2.5 ? 0.98711 * sigma - 0.96330
                                  : 3.97156 - 4.14554 * std::sqrt(1.0 - 0.26891 * sigma);
    const double q2 = q * q, q3 = q2 * q;
    const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q2 + 0.422205 * q3;
    const double b1 = 2.44413 * q + 2.85619 * q2 + 1.26661 * q3;
    const double b2 = -(1.4281 * q2 + 1.26661 * q3);
    const double b3 = 0.422205 * q3;
    TapFilter filter{{1.0 - (b1 + b2 + b3) / b0, 0.0, 0.0, 0.0},
                     {1.0, -b1 / b0, -b2 / b0, -b3 / b0}};
    return filter;
}

}  // namespace quorrel
