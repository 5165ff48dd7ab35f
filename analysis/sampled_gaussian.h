// The sampled Gaussian kernel's frequency response, and the classic
// recursive filter that approximates it, from which the fits start.
#pragma once

#include "analysis/tap_filter.h"

namespace quorrel {

// G(f) of g[n] = exp(-n^2 / (2 sigma^2)) over all integers n, normalised to
// a sum of 1; f in cycles per pixel. sigma > 0.
double SampledGaussianResponse(double sigma, double frequency);

// Young and van Vliet's three-pole recursive Gaussian (one pass; run both
// ways it approximates the continuous Gaussian of this sigma). Gain 1 at DC.
TapFilter YoungVanVlietGaussian(double sigma);

}  // namespace quorrel
