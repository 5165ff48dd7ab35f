// Drives the built quorrel binary through the shell, as a user would:
// files, pipes, exit codes and messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli/config_line.h"
#include "cli/png_codec.h"
#include "cli/sample_picture.h"
#include "tests/cli/core_run.h"
#include "tests/cli/tiny_png.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tool_run.h"

namespace quorrel {
namespace {

// Demo-like taps, as the line the module would write for them.
const char kLine[] = "Config(0, 0, 33554944, 0, 64768, 0, 16777216, 0)";

// Each test gets its own temporary folder; the helpers name files inside it, and Run starts the
// tool there.
class ToolTest : public testing::Test {
protected:
    // A test must not go on against a folder that was never made.
    void SetUp() override { ASSERT_TRUE(folder_.made()); }

    std::string Path(const std::string& name) const { return folder_.Path(name); }
    std::set<std::string> Entries() const { return folder_.Entries(); }
    void Save(const std::string& name, const std::vector<uint8_t>& bytes) const {
        folder_.Write(name, bytes);
    }
    std::vector<uint8_t> Load(const std::string& name) const { return folder_.ReadBytes(name); }
    // input names the file that is fed to the tool's standard input, as the pipe test does with
    // Path("in.raw").
    ToolResult Run(const std::string& args, const std::string& input = "") const {
        return RunTool(folder_, args, input);
    }

    // Defaults first, then the line on top, as the tool does with --config kLine; this is the
    // expected filter for every run given kLine.
    static InstanceData LineTaps() {
        InstanceData taps;
        InitInstance(&taps);
        ApplyConfigLine(kLine, &taps);
        return taps;
    }

    TempFolder folder_{"tool"};
};

// The same input is run at 1 and 3 threads, and each output must match the single core run, so the
// thread count cannot change pixels.
TEST_F(ToolTest, FiltersAPngAsTheCoreDoes) {
    const BgraImage sample = MakeSamplePicture();
    Save("in.png", EncodePng(sample));
    for (const char* threads : {"1", "3"}) {
        const ToolResult result = Run(std::string("run --threads ") + threads + " --config '" + kLine +
                                      "' in.png out.png");
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const BgraImage out = DecodePng(Load("out.png"), "out.png");
        EXPECT_EQ(out.pixels, RunCore(LineTaps(), sample.size, sample.pixels)) << threads;
    }
    // Nothing but input and output may be left in the folder, so no temporary files remain after a
    // successful run.
    EXPECT_EQ(Entries(), (std::set<std::string>{"in.png", "out.png"}));
}

TEST_F(ToolTest, PipesWholeFramesThenNamesTheShortOne) {
    const FrameSize size{37, 11};
    const size_t frame = FrameByteCount(size);
    // 3 whole frames plus 100 bytes, drawn from seed 5, so the fourth frame is short.
    std::vector<uint8_t> stream = RandomBytes(3 * frame + 100, 5);
    Save("in.raw", stream);

    const ToolResult result = Run(std::string("run --size 37x11 --config '") + kLine + "' - -", Path("in.raw"));
    EXPECT_EQ(result.exit_code, 1);
    // Frames are counted from 1 in the message, so the short one is frame 4.
    EXPECT_EQ(result.err, "quorrel: standard input ends inside frame 4: it has 100 of " +
                              std::to_string(frame) + " bytes\n");
    // The three whole frames reach standard output before the failure.
    ASSERT_EQ(result.out.size(), 3 * frame) << "every whole frame before the short one";
    for (size_t k = 0; k < 3; ++k) {
        const std::vector<uint8_t> in(stream.begin() + k * frame, stream.begin() + (k + 1) * frame);
        const std::vector<uint8_t> expected = RunCore(LineTaps(), size, in);
        // Each frame is filtered on its own, so each slice must equal the core run of that frame
        // alone.
        EXPECT_EQ(result.out.compare(k * frame, frame, std::string(expected.begin(), expected.end())), 0)
            << "frame " << k + 1;
    }

    // Into a file, the failed run leaves the old file as it was.
    Save("out.raw", {'o', 'l', 'd'});
    // No --config here, so the default taps are used; the short fourth frame still fails the run.
    EXPECT_EQ(Run("run --size 37x11 in.raw out.raw").exit_code, 1);
    EXPECT_EQ(Load("out.raw"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    // The failed run left no temporary file beside the old output.
    EXPECT_EQ(Entries(), (std::set<std::string>{"in.raw", "out.raw"}));

    // Whole frames only: the default taps give the colour bytes back.
    stream.resize(3 * frame);
    Save("in.raw", stream);
    const ToolResult whole = Run("run --size 37x11 --threads 2 - out.raw", Path("in.raw"));
    ASSERT_EQ(whole.exit_code, 0) << whole.err;
    EXPECT_EQ(whole.err, "") << "no progress into a pipe or file";
    const std::vector<uint8_t> out = Load("out.raw");
    ASSERT_EQ(out.size(), stream.size());
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], i % 4 == 3 ? 0 : stream[i]) << "byte " << i;
}

// Usage errors exit with 2 and data or file errors with 1; each message must name the offending
// text, and no case may leave a file behind.
TEST_F(ToolTest, RefusesBadArgumentsAndBadDataWithTheirExitCodes) {
    Save("in.raw", std::vector<uint8_t>(64));
    Save("bad.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'});
    const struct {
        const char* args;
        int exit_code;
        const char* message;
    } cases[] = {
        {"run in.raw out.raw", 2, "--size"},
        {"run --size 4x0 in.raw out.raw", 2, "--size"},
        {"run --size 4x4x4 in.raw out.raw", 2, "--size"},
        {"run --size 4x4 bad.png out.png", 2, "--size"},
        {"run --size 4x4 --config 'Config(1, 2)' in.raw out.raw", 2, "Config(1, 2)"},
        {"run --threads 0 --size 4x4 in.raw out.raw", 2, "--threads"},
        {"run --size 4x4", 2, "IN"},
        {"frobnicate", 2, "subcommand"},
        {"show 'Config(0, 0)'", 2, "Config(0, 0)"},
        {"line --y-a 0.5,0.5", 2, "--y-a"},
        {"run bad.png out.png", 1, "bad.png"},
        {"run missing.png out.png", 1, "missing.png"},
        {"run --size 4x4 in.raw nowhere/out.raw", 1, "nowhere/out.raw"},
        {"run --size 2x2 in.raw out.png", 1, "more than one frame"},
    };
    for (const auto& c : cases) {
        const ToolResult result = Run(c.args);
        EXPECT_EQ(result.exit_code, c.exit_code) << c.args << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.args << ": " << result.err;
        // Checked after each case, so one run leaving a file is caught at that case.
        EXPECT_EQ(Entries(), (std::set<std::string>{"in.raw", "bad.png"})) << c.args;
    }
}

TEST_F(ToolTest, LineAndShowSpeakTheModulesLine) {
    // These boxes must give exactly kLine, the line the other tests use.
    const ToolResult line = Run("line --y-b 0.5,0.5,0,0 --uv-a -0.75,0,0 --uv-b 0.25,0,0,0");
    EXPECT_EQ(line.exit_code, 0);
    EXPECT_EQ(line.out, std::string(kLine) + "\n");
    // With no boxes the tool writes the default line.
    EXPECT_EQ(Run("line").out, "Config(0, 0, 67108864, 0, 0, 0, 67108864, 0)\n");
    // Box texts are cut at 9 characters and read as the dialog reads them.
    EXPECT_EQ(Run("line --y-b 1.00000000001,0.123456789,,junk").out,
              "Config(0, 0, 67108990, 0, 0, 0, 67108864, 0)\n");

    // a[1] = 3 survives OK; Y b[1] = 1025 shows as 1.00 and saves as 1024.
    const ToolResult show = Run("show 'Config(196608,0,67174400,0,0,0,67108864,0)'");
    // show prints the Y and UV taps side by side, then the line that OK would save.
    EXPECT_EQ(show.exit_code, 0) << show.err;
    EXPECT_EQ(show.out,
              "Y                                   UV\n"
              "a[i]:          0.00   0.00   0.00   a[i]:          0.00   0.00   0.00\n"
              "b[i]:   1.00   0.00   0.00   0.00   b[i]:   1.00   0.00   0.00   0.00\n"
              "OK saves: Config(196608, 0, 67108864, 0, 0, 0, 67108864, 0)\n");
}

// The Windows tool reads PNGs with another decoder: every colour type and
// depth must still give the same pixels. Default taps give them back.
TEST_F(ToolTest, ReadsEveryColourTypeAndDepth) {
    // No --size is given: a PNG input carries its own size, and the default taps hand its colours
    // back as raw BGRA.
    for (const TinyPngCase& c : TinyPngCases()) {
        SCOPED_TRACE(c.name);
        Save("tiny.png", c.file);
        const ToolResult result = Run("run tiny.png tiny.raw");
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(Load("tiny.raw"), Bgra(c.expected));
    }
}

// Names beyond ASCII, in a folder with one, as IN and OUT; an existing OUT
// is replaced by a successful run and nothing else is left beside it.
TEST_F(ToolTest, TakesAnyFileNameAndReplacesAnExistingOutput) {
    // A folder and file names with characters beyond ASCII and spaces, so the arguments must be
    // quoted in the shell.
    const std::string folder = "Ordner \u00df";
    const std::string in = "\u00dcbung \u65e5\u672c.png", out = "Ergebnis \u65e5\u672c.png",
                      raw = "Rohdaten \u00e9.raw";
    // create_directory is true only if it made the folder.
    ASSERT_TRUE(std::filesystem::create_directory(Path(folder)));
    const BgraImage sample = MakeSamplePicture();
    Save(folder + "/" + in, EncodePng(sample));
    // Both outputs exist beforehand with the bytes "old", so a successful run must replace them.
    Save(folder + "/" + out, {'o', 'l', 'd'});
    Save(folder + "/" + raw, {'o', 'l', 'd'});

    const ToolResult picture =
        Run(std::string("run --config '") + kLine + "' '" + folder + "/" + in + "' '" + folder + "/" + out + "'");
    ASSERT_EQ(picture.exit_code, 0) << picture.err;
    const std::vector<uint8_t> expected = RunCore(LineTaps(), sample.size, sample.pixels);
    EXPECT_EQ(DecodePng(Load(folder + "/" + out), out).pixels, expected);

    // The filtered PNG is read back and written raw with the default taps, so the raw bytes must
    // equal the filtered pixels.
    const ToolResult stream = Run("run '" + folder + "/" + out + "' '" + folder + "/" + raw + "'");
    ASSERT_EQ(stream.exit_code, 0) << stream.err;
    EXPECT_EQ(Load(folder + "/" + raw), expected);

    // Lists the folder to show that no temporary file was left beside the outputs.
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(Path(folder)))
        entries.insert(entry.path().filename().string());
    EXPECT_EQ(entries, (std::set<std::string>{in, out, raw}));

    const ToolResult missing = Run("run 'Fehlt \u00fc.png' out.png");
    EXPECT_EQ(missing.exit_code, 1);
    // The name is reported as given, followed by the system's error text.
    EXPECT_EQ(missing.err, "quorrel: cannot open Fehlt \u00fc.png: No such file or directory\n");
}

// Progress on a terminal (a console, for quorrel.exe under wine), through
// script(1)'s pseudo-terminal; nothing into a file.
TEST_F(ToolTest, ShowsProgressOnATerminalOnly) {
    // 250 frames of 16x16 pixels, every byte 9.
    Save("in.raw", std::vector<uint8_t>(250 * 16 * 16 * 4, 9));
    const std::string run = ToolCommand() + " run --size 16x16 in.raw out.raw";
    // script runs the tool on a pseudo-terminal and discards its own log; what the terminal showed
    // comes back as the output.
    const ToolResult terminal = RunCommandIn(folder_, "script -qec \"" + run + "\" /dev/null", "");
    ASSERT_EQ(terminal.exit_code, 0) << terminal.out;
    // A console draws with cursor moves rather than spaces: compare without.
    const std::string shown = std::regex_replace(terminal.out, std::regex("\x1b\\[[0-9;?]*[A-Za-z]| "), "");
    EXPECT_NE(shown.find("250frames,"), std::string::npos) << terminal.out;

    // The same run without a terminal must write nothing to standard error.
    const ToolResult file = Run("run --size 16x16 in.raw out.raw");
    EXPECT_EQ(file.exit_code, 0);
    EXPECT_EQ(file.err, "");
}

}  // namespace
}  // namespace quorrel
