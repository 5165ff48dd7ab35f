// What a PNG header may claim: both platforms' decoders refuse the same
// files with the same words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorrel {

// Deflate cannot expand its input more than about 1032 times, so a header
// that claims more pixel data than that from the whole file is a lie, and
// believing it would allocate gigabytes for a file of a few bytes.
// `channels` is 1 for grey and palette, 2 grey with alpha, 3 RGB, 4 RGBA.
inline bool PngFileCanHold(uint32_t width, uint32_t height, uint32_t bit_depth, uint32_t channels,
                           size_t file_size) {
    constexpr uint64_t kDeflateMaxExpansion = 1032;
    const uint64_t bits_per_row = uint64_t{width} * bit_depth * channels;
    // At least the filter byte and the packed samples of every row.
    const uint64_t least_data = uint64_t{height} * (1 + (bits_per_row + 7) / 8);
    return least_data <= kDeflateMaxExpansion * (uint64_t{file_size} + 64);
}

inline std::string PngTooLargeMessage(const std::string& name, uint32_t width, uint32_t height,
                                      size_t file_size) {
    return name + " is not a readable PNG: its header claims " + std::to_string(width) + "x" +
           std::to_string(height) + " pixels, more than its " + std::to_string(file_size) +
           " bytes can hold";
}

inline std::string FrameTooLargeMessage(const std::string& name, uint32_t width, uint32_t height) {
    return "cannot decode " + name + ": a " + std::to_string(width) + "x" + std::to_string(height) +
           " frame does not fit in memory";
}

}  // namespace quorrel
