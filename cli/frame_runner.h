// Runs frames through the core, with the rows of each frame split into
// bands that the threads take in turn, each thread with a started instance
// of its own. A thread that is held up (the machine is busy with other
// work, or with the stream's reading and writing) simply takes fewer bands,
// so the threads finish a frame together. Rows never affect each other, so
// the result does not depend on the split.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "cli/frame_size.h"
#include "cli/task_thread.h"
#include "processing/instance.h"

namespace quorrel {

class FrameRunner {
public:
    // Rows per band: a whole number of every kernel level's row groups,
    // and small enough that bands even out between threads.
    static constexpr int32_t kBandRows = 32;

    // Starts min(threads, bands) instances with the taps of `taps`, each for
    // a band of `band_rows` rows of a `size` frame. Throws
    // ToolError(kExitBadData) when the core cannot start one.
    FrameRunner(const InstanceData& taps, FrameSize size, int threads, int32_t band_rows = kBandRows);
    ~FrameRunner();  // ends every instance
    FrameRunner(const FrameRunner&) = delete;
    FrameRunner& operator=(const FrameRunner&) = delete;

    // Filters one top-down BGRA frame of the size given at construction.
    // `source` and `destination` must not overlap.
    void Run(const uint8_t* source, uint8_t* destination);

    int thread_count() const { return static_cast<int>(instances_.size()); }

private:
    // Takes bands until none are left, through `instance`.
    void RunBands(InstanceData& instance, const uint8_t* source, uint8_t* destination);

    FrameSize size_;
    int32_t band_rows_;
    int32_t band_count_;
    std::atomic<int32_t> next_band_{0};
    std::vector<InstanceData> instances_;
    // Instance 0 runs on the calling thread, instance k on helpers_[k - 1].
    std::vector<std::unique_ptr<TaskThread>> helpers_;
};

}  // namespace quorrel
