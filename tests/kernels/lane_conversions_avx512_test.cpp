// The AVX-512 lane conversions against the reference. Compiled with the
// AVX-512 kernels' flags.
#include "processing/x86/avx512_intrinsics.h"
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
#include "processing/x86/avx512_vector.inl"
using V = Avx512KernelVector;
#include "processing/x86/lane_arithmetic.inl"

#define LANE_SUITE Avx512LaneConversions
#define LANE_LEVEL KernelLevel::kAvx512
#include "tests/kernels/lane_conversions.inl"

}  // namespace
}  // namespace quorrel
