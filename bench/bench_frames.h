// What the benchmark and the timing program share: a test frame, and the
// frame run and the kernels timed at one level.
#pragma once

#include <cstddef>
#include <cstdint>

#include "processing/instance.h"
#include "processing/kernels.h"

namespace quorrel {
namespace bench {

struct FrameSize {
    int32_t width;
    int32_t height;
    const char* name;
};
// 640x480, 1280x720, 1366x768 (a width that is no multiple of 16),
// 1920x1080, 2560x1440, 3840x2160.
extern const FrameSize kFrameSizes[6];
// The most common of them, 1920x1080, where the benchmarks look closer.
extern const FrameSize& kCommonFrameSize;

// Where the host frames begin: `source` and `destination` bytes past a
// 64 KiB boundary each. A heap that hands out large blocks on such
// boundaries (Windows' does) puts every frame and working buffer on the same
// offset, the layout once behind a run at half speed; benchmarks start from
// it and also time others.
struct FramePlacement {
    uint32_t source;
    uint32_t destination;
    const char* name;
};
extern const FramePlacement kSameOffsets;
extern const FramePlacement kPlacements[4];

// Bytes on a 64 KiB boundary plus an offset, from the C heap.
class PlacedBuffer {
  public:
    PlacedBuffer(size_t size, uint32_t offset);
    ~PlacedBuffer();
    PlacedBuffer(const PlacedBuffer&) = delete;
    PlacedBuffer& operator=(const PlacedBuffer&) = delete;
    uint8_t* data() const { return data_; }

  private:
    void* block_;
    uint8_t* data_;
};

// A started instance with a smoothing filter and a noisy source frame.
class BenchFrame {
  public:
    explicit BenchFrame(FrameSize size, FramePlacement placement = kSameOffsets);
    ~BenchFrame();
    BenchFrame(const BenchFrame&) = delete;
    BenchFrame& operator=(const BenchFrame&) = delete;

    int64_t pixels() const { return static_cast<int64_t>(size_.width) * size_.height; }
    // One frame through RunInstance at the active level.
    void Run();
    // The same bytes copied: the bandwidth bound.
    void Copy();
    // Only one kernel of `set` over every group of the frame.
    void ForwardInOnly(const KernelSet& set);
    void BackwardOutOnly(const KernelSet& set);
    // Only one stage of the whole-frame reference order.
    void ReferenceConvertIn();
    void ReferenceFilterRows();
    void ReferenceConvertOut();

  private:
    size_t frame_bytes() const { return static_cast<size_t>(size_.width) * size_.height * 4; }

    FrameSize size_;
    InstanceData instance_;
    PlacedBuffer source_;
    PlacedBuffer destination_;
};

}  // namespace bench
}  // namespace quorrel
