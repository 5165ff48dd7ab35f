// The group stores land inside their working frames' slack, on cache lines
// well away from the source's and destination's page offsets, wherever the
// allocators put the frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "processing/store_placement.h"

namespace quorrel {
namespace {

uint32_t LinesBetween(uintptr_t a, uintptr_t b) {
    const uint32_t d = static_cast<uint32_t>((a >> 6) - (b >> 6)) % 64;
    return d < 64 - d ? d : 64 - d;
}

TEST(PlaceGroupStores, StaysInTheSlackAndAwayFromTheFrames) {
    // Two pages plus the slack: room for every frame start on the first page.
    std::vector<uint8_t> memory(3 * 4096 + kStorePlacementSlack);
    const uintptr_t base = (reinterpret_cast<uintptr_t>(memory.data()) + 4095) & ~uintptr_t{4095};
    // Frame starts a heap might give: on a line, 16-byte and 2-byte steps off one.
    const uint32_t frame_offsets[] = {0, 2, 16, 48, 62, 64, 2048 + 16, 4094};
    for (uint32_t low_offset : frame_offsets) {
        for (uint32_t high_offset : {0u, 48u, 1030u}) {
            auto* low_frame = reinterpret_cast<WorkPixel*>(base + low_offset);
            auto* high_frame = reinterpret_cast<WorkPixel*>(base + 4096 + high_offset);
            for (uint32_t s = 0; s < 4096; s += 64 + 8) {
                for (uint32_t d = 0; d < 4096; d += 128 + 24) {
                    const auto* source = reinterpret_cast<const void*>(base + 8 * 4096 + s);
                    const auto* destination = reinterpret_cast<const void*>(base + 16 * 4096 + d);
                    const GroupStores stores = PlaceGroupStores(low_frame, high_frame, source, destination);
                    const auto low = reinterpret_cast<uintptr_t>(stores.low);
                    const auto high = reinterpret_cast<uintptr_t>(stores.high);
                    SCOPED_TRACE(testing::Message() << "frames +" << low_offset << " +" << high_offset
                                                    << ", source +" << s << ", destination +" << d);
                    ASSERT_GE(low, reinterpret_cast<uintptr_t>(low_frame));
                    ASSERT_GE(high, reinterpret_cast<uintptr_t>(high_frame));
                    ASSERT_LT(low - reinterpret_cast<uintptr_t>(low_frame), kStorePlacementSlack - 64);
                    ASSERT_LT(high - reinterpret_cast<uintptr_t>(high_frame), kStorePlacementSlack - 64);
                    ASSERT_EQ(low % 64, 0u);
                    ASSERT_EQ(high % 64, 0u);
                    EXPECT_EQ(LinesBetween(high, low), kStoreLinesApart);
                    // Every pair of (source, destination) lines leaves a gap of
                    // at least 8 lines for both stores.
                    for (uintptr_t store : {low, high}) {
                        EXPECT_GE(LinesBetween(store, reinterpret_cast<uintptr_t>(source)), 8u);
                        EXPECT_GE(LinesBetween(store, reinterpret_cast<uintptr_t>(destination)), 8u);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace quorrel
