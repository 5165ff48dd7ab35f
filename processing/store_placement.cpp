#include "processing/store_placement.h"

#include <initializer_list>

namespace quorrel {
namespace {

constexpr uint32_t kLinesPerPage = 64;

uint32_t LineOf(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p) >> 6) % kLinesPerPage;
}

uint32_t LinesBetween(uint32_t a, uint32_t b) {
    const uint32_t d = (a - b) % kLinesPerPage;
    return d < kLinesPerPage - d ? d : kLinesPerPage - d;
}

// The first cache line of `frame` that lies on `line` of its page.
WorkPixel* OnLine(WorkPixel* frame, uint32_t line) {
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(frame) + 63) & ~static_cast<uintptr_t>(63);
    const uintptr_t lines_on = (line - (aligned >> 6)) % kLinesPerPage;
    return reinterpret_cast<WorkPixel*>(aligned + lines_on * 64);
}

// The cache line of the page (0..63) the low store begins on, as far from
// the source's and the destination's lines as the high one allows.
uint32_t LowStoreLine(uint32_t source_line, uint32_t destination_line) {
    uint32_t best_line = 0;
    uint32_t best_gap = 0;
    for (uint32_t line = 0; line < kLinesPerPage; ++line) {
        const uint32_t high = (line + kStoreLinesApart) % kLinesPerPage;
        uint32_t gap = LinesBetween(line, source_line);
        for (uint32_t d : {LinesBetween(line, destination_line), LinesBetween(high, source_line),
                           LinesBetween(high, destination_line)})
            if (d < gap) gap = d;
        if (gap > best_gap) {
            best_gap = gap;
            best_line = line;
        }
    }
    return best_line;
}

}  // namespace

GroupStores PlaceGroupStores(WorkPixel* low_frame, WorkPixel* high_frame, const void* source,
                             const void* destination) {
    const uint32_t low = LowStoreLine(LineOf(source), LineOf(destination));
    return GroupStores{OnLine(low_frame, low),
                       OnLine(high_frame, (low + kStoreLinesApart) % kLinesPerPage)};
}

}  // namespace quorrel
