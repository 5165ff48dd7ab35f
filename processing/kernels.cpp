/*
 * Chooses the kernel set that the fused frame run calls. On first use, a function-local static
 * builds a ladder: the one-row reference set sits at index 0, and when the x86 kernels are
 * compiled in, each further instruction set the CPU reports takes the next index. The climb stops
 * at the first set that is missing. An atomic cap, changed only through SetKernelLevelCap, bounds
 * the index that ActiveKernels reads. Name lookup and parsing share one fixed table of four names.
 */
#include "processing/kernels.h"

#include <atomic>
#include <cstring>

#include "processing/color_convert.h"
#include "processing/cpu_features.h"
#include "processing/row_filter.h"
#include "processing/work_frame.h"
#include "processing/x86/x86_kernels.h"

namespace quorrel {
namespace {

// The reference set works one row at a time: the low store holds the
// forward pass's output, the high store the converted row and later the
// backward pass's output.
void ReferenceForwardIn(const uint8_t* const* source_rows, int32_t w, const FilterTaps& taps,
                        int32_t chroma_bias, void* pairs_low, void* pairs_high) {
    // The high store first holds the converted row. The forward pass then writes into the low
    // store. Only source_rows[0] is read, since this set has one lane.
    WorkPixel* x = static_cast<WorkPixel*>(pairs_high);
    ConvertRgb32RowToWork(source_rows[0], x, w);
    FilterRowForward(x, static_cast<WorkPixel*>(pairs_low), w, taps, chroma_bias);
}

void ReferenceBackwardOut(const void* pairs_low, const void* pairs_high, int32_t w,
                          const FilterTaps& taps, int32_t chroma_bias,
                          uint8_t* const* destination_rows, int32_t /*row_count*/) {
    // The backward pass writes its output over the converted row in the high store, which is why
    // the const is cast away. That row is then converted into the single destination row.
    WorkPixel* z = static_cast<WorkPixel*>(const_cast<void*>(pairs_high));
    FilterRowBackward(static_cast<const WorkPixel*>(pairs_low), z, w, taps, chroma_bias);
    ConvertWorkRowToRgb32(z, destination_rows[0], w);
}

// at[i] is the set for level i. Every index up to highest is non-null, and every index above it is
// null.
struct Ladder {
    const KernelSet* at[kKernelLevelCount];
    KernelLevel highest;
};

// Reference first; each instruction set the CPU runs takes the next rung.
Ladder ClimbLadder() {
    // The tests are nested, so AVX2 is checked only after SSE2 and AVX-512 only after AVX2. This
    // keeps the ladder free of gaps.
    Ladder ladder{{&kReferenceRowKernels, nullptr, nullptr, nullptr}, KernelLevel::kReference};
#ifdef QUORREL_X86_KERNELS
    const CpuFeatures cpu = DetectCpuFeatures();
    if (cpu.sse2) {
        ladder.at[1] = &kSse2Kernels;
        ladder.highest = KernelLevel::kSse2;
        if (cpu.avx2) {
            ladder.at[2] = &kAvx2Kernels;
            ladder.highest = KernelLevel::kAvx2;
            if (cpu.avx512) {
                ladder.at[3] = &kAvx512Kernels;
                ladder.highest = KernelLevel::kAvx512;
            }
        }
    }
#endif
    return ladder;
}

const Ladder& TheLadder() {
    // A function-local static is initialised once and is thread-safe, so detection runs exactly
    // once.
    static const Ladder ladder = ClimbLadder();
    return ladder;
}

// This starts at the top level (3), so by default ActiveKernels uses the highest rung the CPU has.
std::atomic<int32_t> level_cap{kKernelLevelCount - 1};

const char* const kLevelNames[kKernelLevelCount] = {"reference", "sse2", "avx2",
                                                   "avx512"};

}  // namespace

extern const KernelSet kReferenceRowKernels = {KernelLevel::kReference, 1, &ReferenceForwardIn,
                                               &ReferenceBackwardOut, nullptr};

const KernelSet& ActiveKernels() {
    const Ladder& ladder = TheLadder();
    int32_t level = level_cap.load(std::memory_order_relaxed);
    // For example, the default cap 3 on a CPU with only SSE2 gives level 1.
    if (level > static_cast<int32_t>(ladder.highest)) level = static_cast<int32_t>(ladder.highest);
    return *ladder.at[level];
}

KernelLevel ActiveKernelLevel() { return ActiveKernels().level; }

const KernelSet* KernelsAt(KernelLevel level) {
    const int32_t index = static_cast<int32_t>(level);
    if (index < 0 || index >= kKernelLevelCount) return nullptr;
    return TheLadder().at[index];
}

KernelLevel HighestSupportedKernelLevel() { return TheLadder().highest; }

bool SetKernelLevelCap(KernelLevel cap) {
    // KernelsAt returns null both for a level outside 0..3 and for a rung this CPU lacks. Either
    // way the cap stays as it was.
    if (KernelsAt(cap) == nullptr) return false;
    level_cap.store(static_cast<int32_t>(cap), std::memory_order_relaxed);
    return true;
}

const char* KernelLevelName(KernelLevel level) {
    const int32_t index = static_cast<int32_t>(level);
    if (index < 0 || index >= kKernelLevelCount) return "unknown";
    return kLevelNames[index];
}

bool ParseKernelLevel(const char* text, KernelLevel* level) {
    if (text == nullptr) return false;
    for (int32_t i = 0; i < kKernelLevelCount; ++i) {
        // The match is exact and case-sensitive, so "SSE2" is rejected.
        if (std::strcmp(text, kLevelNames[i]) == 0) {
            *level = static_cast<KernelLevel>(i);
            return true;
        }
    }
    return false;
}

}  // namespace quorrel
