// The AVX2 kernels: 16 rows per vector, as two 8-row halves that the in-lane
// AVX2 operations keep apart. Compiled with -mavx2; nothing in this file runs
// unless the ladder saw AVX2 and the OS saving YMM state.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "processing/coefficients.h"
#include "processing/kernels.h"
#include "processing/x86/x86_kernels.h"

namespace quorrel {
namespace {

#include "processing/x86/avx2_vector.inl"
using V = Avx2Vector;
#include "processing/x86/lane_arithmetic.inl"
#include "processing/x86/lane_kernels.inl"

}  // namespace

extern const KernelSet kAvx2Kernels = {KernelLevel::kAvx2, kLanes, &ForwardIn, &BackwardOut,
                                       &kSse2Kernels};

}  // namespace quorrel
