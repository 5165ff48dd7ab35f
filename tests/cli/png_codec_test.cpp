/*
 * Tests the PNG codec. DecodePng turns a file's bytes into a top-down BGRA image, and EncodePng
 * writes an image back out. When the bytes are not a whole, consistent PNG, DecodePng throws a
 * ToolError with kExitBadData whose message names the file. The round trip is checked with libspng
 * for an eight-bit truecolour header and through DecodePng for the pixels. Headers rewritten by
 * hand check that a claimed size larger than the data can hold is refused.
 */
#include "cli/png_codec.h"

#include <spng.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/tool_error.h"
#include "tests/cli/tiny_png.h"

namespace quorrel {
namespace {

TEST(DecodePng, ReadsEveryColourTypeAsTopDownBgraWithoutAlpha) {
    for (const TinyPngCase& c : TinyPngCases()) {
        SCOPED_TRACE(c.name);
        const BgraImage image = DecodePng(c.file, "tiny.png");
        EXPECT_EQ(image.size.width, 2);
        EXPECT_EQ(image.size.height, 2);
        EXPECT_EQ(image.pixels, Bgra(c.expected));
    }
}

TEST(EncodePng, WritesEightBitRgbThatReadsBackExactly) {
    BgraImage image;
    image.size = FrameSize{3, 2};
    // The fourth byte of each pixel is 99, so the test can show the encoder drops it.
    image.pixels = {1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99, 250, 251, 252, 99, 0, 0, 0, 99, 255, 255, 255, 99};
    const std::vector<uint8_t> file = EncodePng(image);

    Context context(spng_ctx_new(0));
    spng_set_png_buffer(context.get(), file.data(), file.size());
    spng_ihdr header;
    ASSERT_EQ(spng_get_ihdr(context.get(), &header), 0);
    // Truecolour is RGB without alpha, so the fourth byte cannot be carried through the file.
    EXPECT_EQ(header.color_type, SPNG_COLOR_TYPE_TRUECOLOR);
    EXPECT_EQ(header.bit_depth, 8);

    const BgraImage back = DecodePng(file, "out.png");
    std::vector<uint8_t> expected = image.pixels;
    // Decoding fills the fourth byte with 0, so each 99 is expected back as 0.
    for (size_t i = 3; i < expected.size(); i += 4) expected[i] = 0;
    EXPECT_EQ(back.pixels, expected);
}

TEST(DecodePng, RefusesDataThatIsNotAWholePng) {
    BgraImage image;
    image.size = FrameSize{8, 8};
    image.pixels.assign(8 * 8 * 4, 77);
    const std::vector<uint8_t> whole = EncodePng(image);
    // Empty input, plain text, a file cut after 40 bytes (the signature and the whole 33-byte
    // header chunk still present), and one missing its last 20 bytes.
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'},
        std::vector<uint8_t>(whole.begin(), whole.begin() + 40),
        std::vector<uint8_t>(whole.begin(), whole.end() - 20),
    };
    for (const std::vector<uint8_t>& file : bad) {
        try {
            DecodePng(file, "broken.png");
            ADD_FAILURE() << "decoded " << file.size() << " bytes";
        } catch (const ToolError& e) {
            EXPECT_EQ(e.exit_code(), kExitBadData);
            EXPECT_NE(std::string(e.what()).find("broken.png"), std::string::npos) << e.what();
        }
    }
}

// Bitwise reflected CRC-32 with the polynomial PNG chunks use; 0u - (crc & 1) is all ones only
// when the low bit is set, so the polynomial is XORed in only then.
uint32_t Crc32(const uint8_t* data, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A valid PNG whose header is rewritten, with a correct checksum, to claim
// another size than its data holds.
std::vector<uint8_t> WithClaimedSize(std::vector<uint8_t> file, uint32_t width, uint32_t height) {
    // Writes v big-endian, as PNG stores its integers.
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    // After the 8-byte signature come the chunk length, "IHDR" at offset 12, width at 16 and
    // height at 20; the 13 header bytes end at 28, so the CRC sits at 29.
    put(16, width);
    put(20, height);
    put(29, Crc32(file.data() + 12, 17));  // over "IHDR" and its 13 bytes
    return file;
}

// A few bytes must not make the decoder reserve gigabytes for a frame whose
// data cannot be there.
TEST(DecodePng, RefusesAHeaderLargerThanTheFileCanHold) {
    BgraImage image;
    image.size = FrameSize{4, 4};
    image.pixels.assign(4 * 4 * 4, 9);
    const std::vector<uint8_t> small = EncodePng(image);
    // Both claims need far more pixel data than a 4x4 file holds; the second pairs a width of 5
    // with a very large height.
    const std::pair<uint32_t, uint32_t> claims[] = {{60000, 60000}, {5, 1694498819}};
    for (const auto& claim : claims) {
        try {
            DecodePng(WithClaimedSize(small, claim.first, claim.second), "liar.png");
            ADD_FAILURE() << "decoded a claimed " << claim.first << "x" << claim.second;
        } catch (const ToolError& e) {
            EXPECT_EQ(e.exit_code(), kExitBadData);
            EXPECT_NE(std::string(e.what()).find("more than its"), std::string::npos) << e.what();
        }
    }
    // The same rewrite to the true size still decodes.
    EXPECT_EQ(DecodePng(WithClaimedSize(small, 4, 4), "true.png").pixels.size(), 64u);
}

}  // namespace
}  // namespace quorrel
