/*
 * Builds benchmark frames. PlacedBuffer puts heap bytes at a chosen offset past a 64 KiB boundary.
 * BenchFrame owns a started instance with fixed taps, a seeded random source and a zeroed
 * destination. It can run a whole frame, a plain copy, one kernel over every full row group, or
 * one reference stage on the instance's working frames.
 */
#include "bench/bench_frames.h"

#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>

#include "processing/color_convert.h"
#include "processing/row_filter.h"
#include "processing/store_placement.h"

namespace quorrel {
namespace bench {

const FrameSize kFrameSizes[6] = {{640, 480, "640x480"},     {1280, 720, "1280x720"},
                                   {1366, 768, "1366x768"},    {1920, 1080, "1920x1080"},
                                   {2560, 1440, "2560x1440"}, {3840, 2160, "3840x2160"}};

// Element 3 of the table is 1920x1080.
const FrameSize& kCommonFrameSize = kFrameSizes[3];

const FramePlacement kSameOffsets = {0, 0, "same"};
const FramePlacement kPlacements[4] = {
    kSameOffsets, {16, 16, "16/16"}, {0, 2048, "0/2048"}, {2048 + 64, 64, "2112/64"}};

PlacedBuffer::PlacedBuffer(size_t size, uint32_t offset)
    : block_(std::malloc(size + offset + 65536)), data_(nullptr) {
    if (block_ == nullptr) throw std::runtime_error("cannot allocate a frame");
    // Rounds up to the next 64 KiB multiple, so a block at 0x12345 gives 0x20000.
    const uintptr_t boundary = (reinterpret_cast<uintptr_t>(block_) + 65535) & ~static_cast<uintptr_t>(65535);
    data_ = reinterpret_cast<uint8_t*>(boundary + offset);
}

PlacedBuffer::~PlacedBuffer() { std::free(block_); }

// size_ is declared before source_ and destination_, so frame_bytes() already sees it when they
// are built.
BenchFrame::BenchFrame(FrameSize size, FramePlacement placement)
    : size_(size),
      source_(frame_bytes(), placement.source),
      destination_(frame_bytes(), placement.destination) {
    InitInstance(&instance_);
    // Each set's b taps sum to 1024 plus its a tap: 154+307+153 = 614 = 1024-410, and 77+153+77 =
    // 307 = 1024-717.
    instance_.y_a = CoefficientSet{{0, -410, 0, 0}};
    instance_.y_b = CoefficientSet{{154, 307, 153, 0}};
    instance_.uv_a = CoefficientSet{{0, -717, 0, 0}};
    instance_.uv_b = CoefficientSet{{77, 153, 77, 0}};
    if (StartInstance(&instance_, size.width, size.height) != 0) {
        // A constructor that throws skips the destructor, so the instance is ended here.
        EndInstance(&instance_);
        throw std::runtime_error("cannot allocate the working frames");
    }
    // A fixed seed gives every run and every placement the same source bytes.
    std::mt19937 random(1);
    uint8_t* source = source_.data();
    for (size_t i = 0; i < frame_bytes(); ++i) source[i] = static_cast<uint8_t>(random());
    std::memset(destination_.data(), 0, frame_bytes());
}

BenchFrame::~BenchFrame() { EndInstance(&instance_); }

void BenchFrame::Run() {
    const Rgb32Frame source{source_.data(), size_.width, size_.height, 0};
    const Rgb32Frame destination{destination_.data(), size_.width, size_.height, 0};
    RunInstance(&instance_, source, destination);
}

void BenchFrame::Copy() { std::memcpy(destination_.data(), source_.data(), frame_bytes()); }

void BenchFrame::ForwardInOnly(const KernelSet& set) {
    const FilterTaps taps = TapsOf(instance_);
    const int32_t bias = ChromaBias(taps.uv_a, taps.uv_b);
    const ptrdiff_t stride = static_cast<ptrdiff_t>(size_.width) * 4;
    const uint8_t* rows[kMaxKernelLanes];
    // Called with the same arguments as in BackwardOutOnly, so both kernels use one store
    // placement.
    const GroupStores stores =
        PlaceGroupStores(instance_.third, instance_.first, source_.data(), destination_.data());
    // Only whole groups of set.lanes rows run. At height 1080 with 16 lanes, that is 67 groups, or
    // 1072 rows.
    for (int32_t row = 0; row + set.lanes <= size_.height; row += set.lanes) {
        for (int32_t l = 0; l < set.lanes; ++l) rows[l] = source_.data() + stride * (row + l);
        set.forward_in(rows, size_.width, taps, bias, stores.low, stores.high);
    }
}

void BenchFrame::BackwardOutOnly(const KernelSet& set) {
    const FilterTaps taps = TapsOf(instance_);
    const int32_t bias = ChromaBias(taps.uv_a, taps.uv_b);
    const ptrdiff_t stride = static_cast<ptrdiff_t>(size_.width) * 4;
    uint8_t* rows[kMaxKernelLanes];
    const GroupStores stores =
        PlaceGroupStores(instance_.third, instance_.first, source_.data(), destination_.data());
    for (int32_t row = 0; row + set.lanes <= size_.height; row += set.lanes) {
        for (int32_t l = 0; l < set.lanes; ++l) rows[l] = destination_.data() + stride * (row + l);
        set.backward_out(stores.low, stores.high, size_.width, taps, bias, rows, set.lanes);
    }
}

void BenchFrame::ReferenceConvertIn() {
    // The reference stages chain through the working frames: convert-in writes first, filter-rows
    // reads first and writes second, and convert-out reads second into the destination.
    ConvertRgb32ToWork(source_.data(), instance_.first, size_.width, size_.height, 0);
}

void BenchFrame::ReferenceFilterRows() {
    FilterRows(instance_.first, instance_.second, instance_.third, size_.width, size_.height,
               instance_.y_a, instance_.y_b, instance_.uv_a, instance_.uv_b);
}

void BenchFrame::ReferenceConvertOut() {
    ConvertWorkToRgb32(instance_.second, destination_.data(), size_.width, size_.height, 0);
}

}  // namespace bench
}  // namespace quorrel
