// The SSE2 kernels: 8 rows per vector. Compiled with -msse2 only.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "processing/coefficients.h"
#include "processing/kernels.h"
#include "processing/x86/x86_kernels.h"

namespace quorrel {
namespace {

#include "processing/x86/sse2_vector.inl"
using V = Sse2Vector;
#include "processing/x86/lane_arithmetic.inl"
#include "processing/x86/lane_kernels.inl"

}  // namespace

extern const KernelSet kSse2Kernels = {KernelLevel::kSse2, kLanes, &ForwardIn, &BackwardOut,
                                       &kReferenceRowKernels};

}  // namespace quorrel
