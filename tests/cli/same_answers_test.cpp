// Another build of the tool (quorrel.exe under wine, through
// QUORREL_TOOL_COMMAND) against the native one: the same exit codes, the
// same text on both streams, the same bytes on standard output, and output
// files that hold the same pixels. Plot PNGs are drawn by each platform's
// own library and are compared by their size only; the commands' tests
// look at what they show.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cli/frame_file.h"
#include "cli/png_codec.h"
#include "cli/sample_picture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tool_run.h"

namespace quorrel {
namespace {

// What each case finds in its folder.
const std::set<std::string> kInputs = {"in.png", "in.raw", "short.png", "text.png", "cut.png"};

// A config line passed to two run cases, with its single quotes included so the command line keeps
// it as one argument.
const char kLine[] = "'Config(0, 0, 33554944, 0, 64768, 0, 16777216, 0)'";

TEST(SameAnswers, AsTheNativeTool) {
    // Without another build there is nothing to compare the native tool against.
    if (!TestingAnotherTool()) GTEST_SKIP() << "runs when QUORREL_TOOL_COMMAND names another build";
    const struct {
        std::string args;
        const char* input;  // piped into standard input, or nullptr
    } cases[] = {
        {"line --y-b 0.5,0.5,0,0 --uv-a -0.75,0,0 --uv-b 0.25,0,0,0", nullptr},
        {"show 'Config(196608,0,67174400,0,0,0,67108864,0)'", nullptr},
        {"response 'Config(0, 0, 67108864, 0, 67173212, 28180480, 4718735, 3342336)' --plot plot.svg", nullptr},
        {"response 'Config(64410, 0, 33554432, 0, 0, 0, 67108864, 0)' --plot plot.png", nullptr},
        {"design lowpass --cutoff 0.08 --for chroma --dialog-safe", nullptr},
        {"design highpass --cutoff 0.2 --order 3", nullptr},
        {"design lowpass --cutoff 0.1 --for chroma --base 'Config(0, 0, 33554944, 0, 0, 0, 67108864, 0)'", nullptr},
        {"design lowpass --cutoff 0.0001 --order 1", nullptr},
        {"design lowpass --cutoff 0.5", nullptr},
        {"design gaussian --sigma 1.5 --for chroma --plot plot.svg", nullptr},
        {"design sharpen --amount 0.5 --sigma 1 --for luma --dialog-safe", nullptr},
        {"design notch --at 0.2652 --width 0.04 --for luma", nullptr},
        {"design gaussian --sigma 40", nullptr},
        {"sample made.png", nullptr},
        {"sample -", nullptr},
        {std::string("run --threads 3 --config ") + kLine + " in.png out.png", nullptr},
        {"run in.png out.raw", nullptr},
        {std::string("run --size 480x320 --config ") + kLine + " - -", "in.raw"},
        {"run --size 480x320 - out.png", "in.raw"},
        {"run missing.png out.png", nullptr},
        {"run short.png out.png", nullptr},
        {"run text.png out.png", nullptr},
        {"run cut.png out.png", nullptr},
        {"run in.png .", nullptr},
        {"run --size 480x321 in.raw out.raw", nullptr},
        {"frobnicate", nullptr},
        {"run --help", nullptr},
    };
    // The sample picture is made once and is the source of every case's in.png and in.raw.
    const BgraImage sample = MakeSamplePicture();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // Fresh folders for each case, so files one case writes cannot affect the next.
        TempFolder native_folder("native"), other_folder("other");
        ASSERT_TRUE(native_folder.made() && other_folder.made());
        for (const TempFolder* folder : {&native_folder, &other_folder}) {
            // Both folders get input encoded by this build, so the two tools read identical bytes.
            const std::vector<uint8_t> png = EncodePng(sample);
            folder->Write("in.png", png);
            folder->Write("in.raw", sample.pixels);
            // Not PNGs: too short for a header, text, and a picture cut off.
            folder->Write("short.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'});
            folder->Write("text.png", std::vector<uint8_t>(200, 'x'));
            // Half of a valid PNG: the header is intact but the image data is cut off.
            folder->Write("cut.png", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2));
        }
        const std::string native_input = c.input ? native_folder.Path(c.input) : "";
        const std::string other_input = c.input ? other_folder.Path(c.input) : "";
        // The native tool is run by its own path, and the other build through RunTool.
        const ToolResult native = RunCommandIn(native_folder, "'" QUORREL_TOOL "'", c.args, native_input);
        const ToolResult other = RunTool(other_folder, c.args, other_input);
        EXPECT_EQ(other.exit_code, native.exit_code);
        EXPECT_EQ(other.err, native.err);
        // EXPECT_TRUE rather than EXPECT_EQ, so a mismatch prints at most 2000 characters of the
        // other output instead of both streams in full.
        EXPECT_TRUE(other.out == native.out) << "standard output differs:\n" << other.out.substr(0, 2000);

        const std::set<std::string> names = native_folder.Entries();
        // Both runs must leave the same set of names, outputs included, before any contents are
        // compared.
        ASSERT_EQ(other_folder.Entries(), names);
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            // Inputs that both folders still hold unchanged are skipped; an input one run
            // overwrote falls through to the comparisons below.
            if (kInputs.count(name) != 0 && other_folder.Read(name) == native_folder.Read(name)) continue;
            if (name == "plot.png") {
                const BgraImage mine = DecodePng(other_folder.ReadBytes(name), name);
                const BgraImage theirs = DecodePng(native_folder.ReadBytes(name), name);
                EXPECT_EQ(mine.size.width, theirs.size.width);
                EXPECT_EQ(mine.size.height, theirs.size.height);
            } else if (IsPngPath(name)) {
                EXPECT_EQ(DecodePng(other_folder.ReadBytes(name), name).pixels,
                          DecodePng(native_folder.ReadBytes(name), name).pixels);
            } else {
                // Everything else, raw frames and SVG plots included, must be equal byte for byte.
                EXPECT_TRUE(other_folder.Read(name) == native_folder.Read(name));
            }
        }
    }
}

}  // namespace
}  // namespace quorrel
