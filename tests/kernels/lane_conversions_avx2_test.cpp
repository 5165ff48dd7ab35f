// The AVX2 lane conversions against the reference. Compiled with -mavx2.
#include <immintrin.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "processing/color_convert.h"
#include "processing/kernels.h"

namespace quorrel {
namespace {

#include "processing/x86/avx2_vector.inl"
using V = Avx2Vector;
#include "processing/x86/lane_arithmetic.inl"

#define LANE_SUITE Avx2LaneConversions
#define LANE_LEVEL KernelLevel::kAvx2
#include "tests/kernels/lane_conversions.inl"

}  // namespace
}  // namespace quorrel
