// Tiny PNGs of every colour type and bit depth, written by libspng, for
// the decoders' tests.
#pragma once

#include <spng.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace quorrel {

// Lets the unique_ptr free the spng context on every way out of TinyPng, including after a failed
// EXPECT.
struct ContextDeleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// Packs samples into PNG rows as the PNG itself stores them: sub-byte
// samples high bits first, 16-bit samples in host order as spng takes them.
inline std::vector<uint8_t> PackRows(const std::vector<uint16_t>& samples, int depth, size_t row_samples) {
    // Each row is packed separately, so a row of sub-byte samples ends on a byte boundary, padded
    // with zero bits; the loop takes samples.size() to be a whole number of rows of row_samples.
    std::vector<uint8_t> bytes;
    for (size_t start = 0; start < samples.size(); start += row_samples) {
        if (depth == 16) {
            for (size_t i = 0; i < row_samples; ++i) {
                uint8_t pair[2];
                // Copies the two bytes of the sample as they lie in memory, so the byte order is
                // the host's.
                std::memcpy(pair, &samples[start + i], 2);
                bytes.insert(bytes.end(), pair, pair + 2);
            }
            continue;
        }
        // Starting at 8 makes the first sample of every row open a fresh byte.
        int used = 8;
        for (size_t i = 0; i < row_samples; ++i) {
            if (used == 8) {
                bytes.push_back(0);
                used = 0;
            }
            used += depth;
            // Places each sample just below the bits already used; at depth 4 the samples 15, 1
            // give used 4 then 8, so 15 << 4 = 0xF0 and 1 << 0 fill one byte 0xF1. The cast keeps
            // 8 bits, so each sample must fit in depth bits.
            bytes.back() |= static_cast<uint8_t>(samples[start + i] << (8 - used));
        }
    }
    return bytes;
}

// Writes a 2x2 PNG of the given type with spng itself.
inline std::vector<uint8_t> TinyPng(uint8_t color_type, uint8_t depth, const std::vector<uint16_t>& samples,
                             const std::vector<uint32_t>& palette) {
    Context context(spng_ctx_new(SPNG_CTX_ENCODER));
    // Keeps the encoded file in memory, to be taken out with spng_get_png_buffer.
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{};
    header.width = 2;
    header.height = 2;
    header.bit_depth = depth;
    header.color_type = color_type;
    // ASSERT_ cannot be used in a function that returns a value, so failures are reported with
    // EXPECT_ and the encoding goes on.
    EXPECT_EQ(spng_set_ihdr(context.get(), &header), 0);
    if (!palette.empty()) {
        spng_plte plte{};
        plte.n_entries = static_cast<uint32_t>(palette.size());
        for (size_t i = 0; i < palette.size(); ++i) {
            // Splits each 0xRRGGBB entry: 0x646E78 gives red 0x64, green 0x6E, blue 0x78. The
            // palette must fit spng's fixed entries array.
            plte.entries[i].red = static_cast<uint8_t>(palette[i] >> 16);
            plte.entries[i].green = static_cast<uint8_t>(palette[i] >> 8);
            plte.entries[i].blue = static_cast<uint8_t>(palette[i]);
        }
        EXPECT_EQ(spng_set_plte(context.get(), &plte), 0);
    }
    // The image is 2 rows high, so half the samples make a row: "rgb 8" has 12 samples, giving 6
    // per row, 2 pixels of 3 channels.
    std::vector<uint8_t> rows = PackRows(samples, depth, samples.size() / 2);
    // SPNG_FMT_PNG takes rows in the PNG's own layout, which is why PackRows packs them;
    // finalising ends the stream so the buffer holds a whole file.
    EXPECT_EQ(spng_encode_image(context.get(), rows.data(), rows.size(), SPNG_FMT_PNG,
                                SPNG_ENCODE_FINALIZE),
              0);
    size_t length = 0;
    int error = 0;
    void* buffer = spng_get_png_buffer(context.get(), &length, &error);
    // The bytes are copied out before the library buffer is freed.
    std::vector<uint8_t> file(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + length);
    std::free(buffer);
    return file;
}

// BGRA bytes of 0xRRGGBB colours, byte 3 zero as the decoders leave it.
inline std::vector<uint8_t> Bgra(const std::vector<uint32_t>& rgb) {
    std::vector<uint8_t> bytes;
    for (uint32_t c : rgb) {
        // 0x010203 becomes the bytes 03 02 01 00.
        const uint8_t pixel[4] = {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                                  static_cast<uint8_t>(c >> 16), 0};
        bytes.insert(bytes.end(), pixel, pixel + 4);
    }
    return bytes;
}

// A 2x2 PNG of one colour type and depth, and the pixels it holds.
struct TinyPngCase {
    // Shown by SCOPED_TRACE when a case fails.
    const char* name;
    std::vector<uint8_t> file;
    std::vector<uint32_t> expected;  // 0xRRGGBB each, top-left first
};

inline std::vector<TinyPngCase> TinyPngCases() {
    const uint8_t G = SPNG_COLOR_TYPE_GRAYSCALE, GA = SPNG_COLOR_TYPE_GRAYSCALE_ALPHA,
                  RGB = SPNG_COLOR_TYPE_TRUECOLOR, RGBA = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA,
                  P = SPNG_COLOR_TYPE_INDEXED;
    // Three entries, so palette samples use the indexes 0 to 2.
    const std::vector<uint32_t> palette = {0x090807, 0x646E78, 0xFF0080};
    struct Case {
        const char* name;
        uint8_t color_type;
        uint8_t depth;
        // Channel values in PNG order, so the count is 4 times the channels: 8 for grey+alpha, 16
        // for RGBA.
        std::vector<uint16_t> samples;  // 4 pixels, top-left first
        // What the decoders must give: a 4-bit grey 1 widens to 0x11, 16-bit samples keep their
        // high byte (0x1234 gives 0x12), and alpha is dropped.
        std::vector<uint32_t> expected;  // 0xRRGGBB each
    };
    static const Case cases[] = {
        {"grey 1", G, 1, {1, 0, 0, 1}, {0xFFFFFF, 0, 0, 0xFFFFFF}},
        {"grey 4", G, 4, {15, 1, 8, 0}, {0xFFFFFF, 0x111111, 0x888888, 0}},
        {"grey 8", G, 8, {10, 200, 0, 255}, {0x0A0A0A, 0xC8C8C8, 0, 0xFFFFFF}},
        {"grey 16", G, 16, {0x1234, 0xABCD, 0x0000, 0xFFFF}, {0x121212, 0xABABAB, 0, 0xFFFFFF}},
        {"grey+alpha 8", GA, 8, {10, 0, 200, 255, 30, 128, 40, 7}, {0x0A0A0A, 0xC8C8C8, 0x1E1E1E, 0x282828}},
        {"grey+alpha 16", GA, 16, {0x1234, 0, 0xABCD, 0xFFFF, 0x0000, 0x8000, 0xFFFF, 0x0707},
         {0x121212, 0xABABAB, 0, 0xFFFFFF}},
        {"rgb 8", RGB, 8, {1, 2, 3, 250, 251, 252, 0, 128, 255, 9, 8, 7},
         {0x010203, 0xFAFBFC, 0x0080FF, 0x090807}},
        {"rgb 16", RGB, 16,
         {0x0102, 0x0304, 0x0506, 0xFAFF, 0xFB00, 0xFC10, 0, 0x8000, 0xFFFF, 0x0900, 0x0800, 0x0700},
         {0x010305, 0xFAFBFC, 0x0080FF, 0x090807}},
        {"rgba 8", RGBA, 8, {1, 2, 3, 0, 250, 251, 252, 255, 0, 128, 255, 1, 9, 8, 7, 128},
         {0x010203, 0xFAFBFC, 0x0080FF, 0x090807}},
        {"rgba 16", RGBA, 16,
         {0x0102, 0x0304, 0x0506, 0, 0xFAFF, 0xFB00, 0xFC10, 0xFFFF, 0, 0x8000, 0xFFFF, 1, 0x0900,
          0x0800, 0x0700, 0x8000},
         {0x010305, 0xFAFBFC, 0x0080FF, 0x090807}},
        {"palette 2", P, 2, {1, 0, 2, 1}, {0x646E78, 0x090807, 0xFF0080, 0x646E78}},
        {"palette 8", P, 8, {2, 2, 0, 1}, {0xFF0080, 0xFF0080, 0x090807, 0x646E78}},
    };
    std::vector<TinyPngCase> made;
    for (const Case& c : cases) {
        // Only indexed cases get a palette; the others are written without a PLTE chunk.
        made.push_back({c.name,
                        TinyPng(c.color_type, c.depth, c.samples,
                                c.color_type == P ? palette : std::vector<uint32_t>{}),
                        c.expected});
    }
    return made;
}

}  // namespace quorrel
