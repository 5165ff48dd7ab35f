// The AVX-512 kernels, with VNNI's fused multiply-adds: 32 rows per 512-bit
// vector in 64-bit code, 16 per 256-bit vector in 32-bit code (which
// reaches 8 vector registers only). Compiled with -mavx512f -mavx512bw
// -mavx512vl -mavx512vnni; nothing in this file runs unless the ladder saw
// all four and the OS saving the opmask and ZMM state.
#include "processing/x86/avx512_intrinsics.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "processing/coefficients.h"
#include "processing/kernels.h"
#include "processing/x86/x86_kernels.h"

namespace quorrel {
namespace {

#include "processing/x86/avx2_vector.inl"
#include "processing/x86/avx512_vector.inl"
using V = Avx512KernelVector;
#include "processing/x86/lane_arithmetic.inl"
#include "processing/x86/lane_kernels.inl"

}  // namespace

extern const KernelSet kAvx512Kernels = {KernelLevel::kAvx512, kLanes, &ForwardIn, &BackwardOut,
                                         &kAvx2Kernels};

}  // namespace quorrel
