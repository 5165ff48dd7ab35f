/*
 * Decodes and encodes PNG in memory with libspng. DecodePng checks the header's claimed size
 * against the file's length before it allocates anything, decodes to 8-bit RGBA, then turns each
 * pixel into BGRA in place. EncodePng packs BGRA into 8-bit RGB. Each call makes its own context,
 * and Context frees it on every exit, whether the call returns or throws.
 */
#include "cli/png_codec.h"

#include <spng.h>

#include <cstdlib>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "cli/png_limits.h"
#include "cli/tool_error.h"

namespace quorrel {
namespace {

// Lets unique_ptr free an spng context with spng_ctx_free, so a throw anywhere after creation
// leaks nothing.
struct ContextDeleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// Samples per pixel for PngFileCanHold; a palette pixel is a single index sample, whatever colours
// it maps to.
uint64_t ChannelsOf(uint8_t colour_type) {
    switch (colour_type) {
        case SPNG_COLOR_TYPE_TRUECOLOR: return 3;
        case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA: return 2;
        case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA: return 4;
        default: return 1;  // grey, palette
    }
}

}  // namespace

BgraImage DecodePng(const std::vector<uint8_t>& file, const std::string& name) {
    Context context(spng_ctx_new(0));
    if (!context) throw ToolError(kExitBadData, "cannot decode " + name + ": out of memory");
    auto fail = [&](int error) {
        return ToolError(kExitBadData, name + " is not a readable PNG: " + spng_strerror(error));
    };

    int error = spng_set_png_buffer(context.get(), file.data(), file.size());
    if (error != 0) throw fail(error);
    spng_ihdr header;
    error = spng_get_ihdr(context.get(), &header);
    if (error != 0) throw fail(error);

    // Refused before any pixel buffer exists, because a tiny file claiming a huge frame would
    // otherwise ask for gigabytes.
    if (!PngFileCanHold(header.width, header.height, header.bit_depth, ChannelsOf(header.color_type),
                        file.size()))
        throw ToolError(kExitBadData, PngTooLargeMessage(name, header.width, header.height, file.size()));

    BgraImage image;
    image.size = FrameSize{static_cast<int32_t>(header.width), static_cast<int32_t>(header.height)};
    const size_t frame_bytes = FrameByteCount(image.size);
    size_t decoded_bytes = 0;
    error = spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &decoded_bytes);
    if (error != 0) throw fail(error);
    // The caller's frame must match spng's RGBA8 output byte for byte; a mismatch is reported with
    // spng's overflow text.
    if (decoded_bytes != frame_bytes) throw fail(SPNG_EOVERFLOW);

    // A header that passed the size check can still need more memory than there is; that case gets
    // its own message instead of bad_alloc.
    try {
        image.pixels.resize(frame_bytes);
    } catch (const std::bad_alloc&) {
        throw ToolError(kExitBadData, FrameTooLargeMessage(name, header.width, header.height));
    }
    error = spng_decode_image(context.get(), image.pixels.data(), frame_bytes, SPNG_FMT_RGBA8, 0);
    if (error != 0) throw fail(error);
    // Swaps red and blue in each 4-byte pixel and clears the fourth byte: RGBA (10, 20, 30, 255)
    // becomes BGRA (30, 20, 10, 0).
    for (size_t i = 0; i < frame_bytes; i += 4) {
        const uint8_t red = image.pixels[i];
        image.pixels[i] = image.pixels[i + 2];
        image.pixels[i + 2] = red;
        image.pixels[i + 3] = 0;
    }
    return image;
}

std::vector<uint8_t> EncodePng(const BgraImage& image) {
    const size_t width = static_cast<size_t>(image.size.width);
    const size_t pixels = width * static_cast<size_t>(image.size.height);
    std::vector<uint8_t> rgb(pixels * 3);
    // Drops the fourth byte and reverses the order: BGRA (30, 20, 10, 0) becomes RGB (10, 20, 30).
    for (size_t i = 0; i < pixels; ++i) {
        rgb[3 * i] = image.pixels[4 * i + 2];
        rgb[3 * i + 1] = image.pixels[4 * i + 1];
        rgb[3 * i + 2] = image.pixels[4 * i];
    }

    Context context(spng_ctx_new(SPNG_CTX_ENCODER));
    auto fail = [](int error) {
        return ToolError(kExitBadData, std::string("cannot encode the PNG: ") + spng_strerror(error));
    };
    if (!context) throw fail(SPNG_EMEM);
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{};
    header.width = static_cast<uint32_t>(image.size.width);
    header.height = static_cast<uint32_t>(image.size.height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    int error = spng_set_ihdr(context.get(), &header);
    // Encoding runs only if the header was accepted, so one check below reports whichever step
    // failed.
    if (error == 0)
        error = spng_encode_image(context.get(), rgb.data(), rgb.size(), SPNG_FMT_PNG,
                                  SPNG_ENCODE_FINALIZE);
    if (error != 0) throw fail(error);
    size_t length = 0;
    void* buffer = spng_get_png_buffer(context.get(), &length, &error);
    if (buffer == nullptr) throw fail(error);
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    // The buffer spng hands over is the caller's to free, so it is copied out and then released
    // with free.
    std::vector<uint8_t> file(bytes, bytes + length);
    std::free(buffer);
    return file;
}

}  // namespace quorrel
