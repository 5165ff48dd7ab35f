/*
 * Starts one instance per worker plus count - 1 helper threads. Run then has every thread call
 * RunBands, and each thread claims bands from the shared next_band_ counter until none are left.
 * If any start fails, everything already made is undone before ToolError is thrown.
 */
#include "cli/frame_runner.h"

#include <algorithm>
#include <exception>
#include <string>

#include "cli/tool_error.h"

namespace quorrel {

FrameRunner::FrameRunner(const InstanceData& taps, FrameSize size, int threads, int32_t band_rows)
    : size_(size), band_rows_(std::max<int32_t>(1, std::min(band_rows, size.height))) {
    // band_count_ is the height divided by band_rows_, rounded up: 100 rows in bands of 32 give 4
    // bands. Threads are capped at that number, so 8 threads start only 4 instances; a height of
    // zero still gets one instance.
    band_count_ = static_cast<int32_t>((static_cast<int64_t>(size.height) + band_rows_ - 1) / band_rows_);
    const int32_t count = std::max(1, std::min<int32_t>(threads, band_count_));
    instances_.resize(static_cast<size_t>(count));
    // Every instance is initialised before any is started, so the cleanup below only meets
    // initialised instances.
    for (InstanceData& instance : instances_) InitInstance(&instance);
    for (InstanceData& instance : instances_) {
        instance.y_a = taps.y_a;
        instance.y_b = taps.y_b;
        instance.uv_a = taps.uv_a;
        instance.uv_b = taps.uv_b;
        if (StartInstance(&instance, size.width, band_rows_) != 0) {
            for (InstanceData& started : instances_) EndInstance(&started);
            throw ToolError(kExitBadData, "cannot start the filter for " + std::to_string(size.width) +
                                              "x" + std::to_string(size.height) +
                                              " frames: out of memory");
        }
    }
    try {
        for (int32_t k = 1; k < count; ++k) helpers_.push_back(std::make_unique<TaskThread>());
    } catch (const std::exception& e) {
        helpers_.clear();
        for (InstanceData& instance : instances_) EndInstance(&instance);
        throw ToolError(kExitBadData, std::string("cannot start the filter threads: ") + e.what());
    }
}

FrameRunner::~FrameRunner() {
    // The helpers are destroyed before the instances are ended.
    helpers_.clear();
    for (InstanceData& instance : instances_) EndInstance(&instance);
}

void FrameRunner::RunBands(InstanceData& instance, const uint8_t* source, uint8_t* destination) {
    const size_t row_bytes = static_cast<size_t>(size_.width) * kBytesPerPixel;
    for (;;) {
        // Each fetch_add hands out a distinct band index, so each band is filtered exactly once
        // per frame.
        const int32_t band = next_band_.fetch_add(1, std::memory_order_relaxed);
        if (band >= band_count_) return;
        const int32_t first = band * band_rows_;
        // The last band may be short: with 100 rows, band 3 starts at row 96 and has 4 rows.
        const int32_t rows = std::min(band_rows_, size_.height - first);
        const size_t offset = static_cast<size_t>(first) * row_bytes;
        const Rgb32Frame in{const_cast<uint8_t*>(source + offset), size_.width, rows, 0};
        const Rgb32Frame out{destination + offset, size_.width, rows, 0};
        RunInstance(&instance, in, out);
    }
}

void FrameRunner::Run(const uint8_t* source, uint8_t* destination) {
    // The helpers' Post and Wait order this store before their first band
    // and their last band before the next frame's.
    next_band_.store(0, std::memory_order_relaxed);
    for (size_t k = 1; k < instances_.size(); ++k) {
        InstanceData* instance = &instances_[k];
        helpers_[k - 1]->Post([this, instance, source, destination] { RunBands(*instance, source, destination); });
    }
    RunBands(instances_[0], source, destination);
    for (auto& helper : helpers_) helper->Wait();
}

}  // namespace quorrel
