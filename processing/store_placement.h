// Where a frame run puts its group stores inside the working frames.
#pragma once

#include <cstddef>
#include <cstdint>

#include "processing/work_frame.h"

namespace quorrel {

// Bytes each working frame is allocated beyond its w*h pixels, so that a
// group store can begin on any cache line of a 4 KiB page.
constexpr size_t kStorePlacementSlack = 4096 + 64;

// Lines between the low and the high store's page offsets: apart by a
// quarter page plus a line, so the two never share low address bits or an
// L1 set.
constexpr uint32_t kStoreLinesApart = 17;

struct GroupStores {
    WorkPixel* low;
    WorkPixel* high;
};

// The group stores of a frame run, the low one in `low_frame` and the high
// one in `high_frame` (working frames allocated with the slack), each on a
// cache line at most 4095 + 63 bytes into its frame.
//
// A load the CPU sees after a store to an address with the same low 12 bits
// waits for that store (4K aliasing), and lines on the same page offset
// compete for the same L1 set. The stores stream alongside the source rows
// (forward pass) and the destination rows (backward pass), so which of
// those penalties a frame met used to depend on where the heap and the host
// had put the buffers: a heap that hands out large blocks on 64 KiB
// boundaries puts all of them on the same offset. Placing the stores by the
// source's and destination's page offsets instead, as far from both as the
// page allows, gives every frame the same layout, whatever the allocators
// did.
GroupStores PlaceGroupStores(WorkPixel* low_frame, WorkPixel* high_frame, const void* source,
                             const void* destination);

}  // namespace quorrel
