// The SSE2 lane conversions against the reference. Compiled with -msse2.
#include <emmintrin.h>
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

#include "processing/x86/sse2_vector.inl"
using V = Sse2Vector;
#include "processing/x86/lane_arithmetic.inl"

#define LANE_SUITE Sse2LaneConversions
#define LANE_LEVEL KernelLevel::kSse2
#include "tests/kernels/lane_conversions.inl"

}  // namespace
}  // namespace quorrel
