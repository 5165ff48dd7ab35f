// Drives `quorrel response`, `quorrel design` and the warning of `quorrel
// run` through the built binary: output, exit codes and messages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>

#include "analysis/dialog_safe.h"
#include "analysis/poles.h"
#include "analysis/response_plot.h"
#include "analysis/shape_design.h"
#include "cli/png_codec.h"
#include "settings/script_line.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tool_run.h"

namespace quorrel {
namespace {

// Y: y = x/2 + 1.1 y[-1], which runs away; UV: the identity.
const char kUnstableLuma[] = "Config(64410, 0, 33554432, 0, 0, 0, 67108864, 0)";

// Each test gets its own temporary folder. The tool runs against that folder, and its files are
// read back from it.
class AnalysisCommandsTest : public testing::Test {
protected:
    // If the folder cannot be made, the test stops here, so no later step runs the tool or reads
    // files against a missing folder.
    void SetUp() override { ASSERT_TRUE(folder_.made()); }

    std::string Path(const std::string& name) const { return folder_.Path(name); }
    ToolResult Run(const std::string& args) const { return RunTool(folder_, args); }

    TempFolder folder_{"design"};
};

// The taps of the first Config line in `text`.
bool TapsOfLine(const std::string& text, InstanceData* instance) {
    // The pattern takes everything from "Config(" up to the first ")", so only the first Config
    // line in the output is used.
    std::smatch match;
    if (!std::regex_search(text, match, std::regex("Config\\([^)]*\\)"))) return false;
    ScriptArguments arguments;
    // ReadScriptLine signals failure with a non-empty result, which makes this helper return
    // false.
    if (!ReadScriptLine(match.str().c_str(), &arguments).empty()) return false;
    // InitInstance gives the instance its starting state, and ScriptConfig then applies the parsed
    // arguments. The test reads the taps out of the instance afterwards.
    InitInstance(instance);
    ScriptConfig(instance, arguments.value);
    return true;
}

TEST_F(AnalysisCommandsTest, ResponseSummarisesBothGroupsAndWarnsOfRunaways) {
    const ToolResult r = Run(std::string("response '") + kUnstableLuma + "' --plot plot.png");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("Y (luma)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("UV (chroma)"), std::string::npos) << r.out;
    // The warning must name the Y group. The next check confirms that no such sentence appears for
    // the UV group, whose taps are the identity.
    EXPECT_NE(r.out.find("WARNING: the Y taps are UNSTABLE"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("UV taps are"), std::string::npos) << r.out;
    // The printed pole magnitude is above 1, which is what makes the Y taps run away.
    EXPECT_NE(r.out.find("poles  1.0996"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("keeps every tap"), std::string::npos) << r.out;
    // Bytes 1 to 3 of a PNG file's signature spell "PNG".
    EXPECT_EQ(folder_.Read("plot.png").substr(1, 3), "PNG");
}

// True when a pixel within `reach` rows of (x, y) has about the colour.
bool ColourNear(const BgraImage& image, double x, double y, PlotColour colour, int reach) {
    // The search covers 2*reach+1 rows centred on the rounded y, all in the one rounded column.
    const int column = static_cast<int>(std::lround(x));
    for (int row = static_cast<int>(std::lround(y)) - reach; row <= std::lround(y) + reach; ++row) {
        // Pixels are stored as BGRA, four bytes each, row by row. That puts blue at offset 0 and
        // red at offset 2.
        const uint8_t* pixel = &image.pixels[4 * (static_cast<size_t>(row) * image.size.width + column)];
        // A pixel matches when the summed channel differences stay under 30. For example,
        // differences of 10, 10 and 9 (29) match.
        if (std::abs(pixel[2] - colour.red) + std::abs(pixel[1] - colour.green) +
                std::abs(pixel[0] - colour.blue) < 30)
            return true;
    }
    return false;
}

// Both kinds of picture, from the tool itself (on Windows drawn by other
// means than on Linux), under names beyond ASCII: each curve where its
// gain is.
TEST_F(AnalysisCommandsTest, PlotsShowEachCurveWhereItsGainIs) {
    // Luma: identity, flat at 0 dB. Chroma: the two-tap average, -6.02 dB at 0.25.
    const std::string line = "Config(0, 0, 67108864, 0, 0, 0, 33554944, 0)";
    const std::string png = "Kurve \u00fc \u65e5.png", svg = "Kurve \u00fc \u65e5.svg";
    const ToolResult r = Run("response '" + line + "' --plot '" + png + "'");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("Plot written to " + png), std::string::npos) << r.out;
    const BgraImage image = DecodePng(folder_.ReadBytes(png), png);
    ASSERT_EQ(image.size.width, 800);
    ASSERT_EQ(image.size.height, 480);
    // The geometry is computed for the same two filters. Its XOf and YOf then give the pixel
    // position of a frequency and of a gain in dB.
    const PlotGeometry g = GeometryFor({{"Y", TapFilterOf(CoefficientSet{{0, 0, 0, 0}}, CoefficientSet{{1024, 0, 0, 0}})},
                                        {"UV", TapFilterOf(CoefficientSet{{0, 0, 0, 0}}, CoefficientSet{{512, 512, 0, 0}})}});
    const PlotColour luma = CurveColour(0), chroma = CurveColour(1);
    EXPECT_TRUE(ColourNear(image, g.XOf(0.25), g.YOf(0.0), luma, 2));
    EXPECT_TRUE(ColourNear(image, g.XOf(0.25), g.YOf(-6.0206), chroma, 2));
    // Luma must be absent where chroma is expected, so that two overlapping curves cannot pass the
    // checks.
    EXPECT_FALSE(ColourNear(image, g.XOf(0.25), g.YOf(-6.0206), luma, 2));
    // The expected chroma gain is 40*log10(cos(pi*f)), twice the dB of the average's magnitude
    // cos(pi*f). At f=0.25 this is the -6.02 checked above. At 0.1, cos is 0.951, giving about
    // -0.87 dB.
    EXPECT_TRUE(ColourNear(image, g.XOf(0.1), g.YOf(40 * std::log10(std::cos(3.14159265358979 * 0.1))), chroma, 2));

    // The same line is drawn again, this time as an SVG picture at the same 800 by 480 size.
    ASSERT_EQ(Run("response '" + line + "' --plot '" + svg + "'").exit_code, 0);
    const std::string text = folder_.Read(svg);
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("width=\"800\" height=\"480\""), std::string::npos);
    EXPECT_NE(text.find("stroke=\"#dc640a\""), std::string::npos) << "the chroma curve";
}

TEST_F(AnalysisCommandsTest, ResponseSaysWhatPressingOkWouldChange) {
    // Y b[1] = 1025 shows as 1.00 and comes back as 1024.
    const ToolResult r = Run("response 'Config(0, 0, 67174400, 0, 0, 0, 67108864, 0)'");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // Each tap that the dialog's round trip would alter is listed as group, tap, old value and new
    // value.
    EXPECT_NE(r.out.find("would change 1 tap:\n  Y b[1] 1025 -> 1024\n"), std::string::npos) << r.out;
    // The summary of the filter with the changed taps follows immediately.
    EXPECT_NE(r.out.find("and the response would then be:\nY (luma)"), std::string::npos) << r.out;
}

TEST_F(AnalysisCommandsTest, DesignPrintsTheLineTheDialogAndTheResponse) {
    const std::string base = "Config(0, 0, 33554944, 0, 0, 0, 67108864, 0)";
    // Only the chroma group is designed. Luma must come back unchanged from the base line.
    const ToolResult r = Run("design lowpass --cutoff 0.1 --order 2 --for chroma --base '" + base + "'");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    InstanceData designed;
    ASSERT_TRUE(TapsOfLine(r.out, &designed)) << r.out;
    // Luma keeps the base's two-tap average; chroma gets the design.
    EXPECT_EQ(designed.y_b.tap[0], 512);
    EXPECT_EQ(designed.y_b.tap[1], 512);
    // StabilityOf looks only at the feedback taps, so this checks the designed chroma a taps.
    EXPECT_EQ(StabilityOf(designed.uv_a), Stability::kStable);
    EXPECT_NE(designed.uv_a.tap[1], 0);
    long sum = 0;
    // a[0] counts as 1024 (1.0 in Q10). The sum is zero when the b taps add up to 1024 plus
    // a[1..3]. For example, b = 600, 300, 200, 0 with a[1..3] = 100, 0, -24 gives 1100 - 1100 = 0.
    for (int k = 0; k < 4; ++k) sum += designed.uv_b.tap[k] - (k ? designed.uv_a.tap[k] : 1024);
    EXPECT_EQ(sum, 0) << "DC gain of the designed chroma taps";
    EXPECT_NE(r.out.find("a[i]:"), std::string::npos) << r.out;  // the dialog's rows
    // The cutoff asked for is 0.1, so the printed -3 dB point must read 0.10.
    EXPECT_NE(r.out.find("-3 dB  at 0.10"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Pressing OK in the settings dialog would change"), std::string::npos) << r.out;
}

TEST_F(AnalysisCommandsTest, DialogSafeDesignSurvivesOk) {
    const ToolResult r = Run("design highpass --cutoff 0.2 --order 3 --dialog-safe");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    InstanceData designed;
    ASSERT_TRUE(TapsOfLine(r.out, &designed)) << r.out;
    // The fourteen taps the dialog shows: a[2..4] and b[1..4] of each group.
    for (const CoefficientSet* a : {&designed.y_a, &designed.uv_a})
        for (int k = 1; k < 4; ++k) EXPECT_TRUE(SurvivesDialog(a->tap[k])) << "a" << k + 1;
    for (const CoefficientSet* b : {&designed.y_b, &designed.uv_b})
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(SurvivesDialog(b->tap[k])) << "b" << k + 1;
    // The tool itself must also report that the dialog keeps every tap.
    EXPECT_NE(r.out.find("keeps every tap"), std::string::npos) << r.out;
}

TEST_F(AnalysisCommandsTest, ShapeDesignsReportTheErrorOfTheLineTheyPrint) {
    // {type, sigma, amount, at, width}
    const struct {
        const char* args;
        ShapeRequest request;
        bool luma;
    } cases[] = {
        {"design gaussian --sigma 1.5 --for chroma --plot gaussian.svg", {ShapeType::kGaussian, 1.5}, false},
        {"design sharpen --amount 0.5 --sigma 1 --for luma", {ShapeType::kSharpen, 1.0, 0.5}, true},
        {"design notch --at 0.2652 --width 0.02 --for luma", {ShapeType::kNotch, 0, 0, 0.2652, 0.02}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolResult design = Run(c.args);
        ASSERT_EQ(design.exit_code, 0) << design.err;
        InstanceData designed;
        ASSERT_TRUE(TapsOfLine(design.out, &designed)) << design.out;
        const CoefficientSet& a = c.luma ? designed.y_a : designed.uv_a;
        const CoefficientSet& b = c.luma ? designed.y_b : designed.uv_b;
        std::smatch match;
        // This captures the largest error as the design command printed it.
        ASSERT_TRUE(std::regex_search(design.out, match,
                                      std::regex("over 0 to 0.5 cycles per pixel: ([0-9.]+), at")))
            << design.out;
        // The error is recomputed from the taps parsed out of the printed Config line. The two
        // must agree within 5e-5, which ties the report to the line that was printed.
        EXPECT_NEAR(std::stod(match[1]), ErrorAgainst(ShapeTargetGrid(c.request), a, b).largest, 5e-5);

        // `response` on the printed line describes the same filter.
        ASSERT_TRUE(std::regex_search(design.out, match, std::regex("Config\\([^)]*\\)")));
        const ToolResult response = Run("response '" + match.str() + "'");
        ASSERT_EQ(response.exit_code, 0) << response.err;
        // The summary is everything before "Pressing OK". When that phrase is absent, find gives
        // npos and the whole output is used.
        const std::string summary = response.out.substr(0, response.out.find("Pressing OK"));
        // The design output must contain the response command's summary word for word.
        EXPECT_NE(design.out.find(summary), std::string::npos) << design.out << "\n" << response.out;
    }
    // Only the gaussian case asked for a plot, so its file must exist and hold SVG.
    EXPECT_NE(folder_.Read("gaussian.svg").find("<svg"), std::string::npos);
}

TEST_F(AnalysisCommandsTest, RefusalsAndUsageErrorsHaveTheirExitCodes) {
    const struct {
        const char* args;
        // In this table, 1 marks a refused design or a file that cannot be written, and 2 marks a
        // usage error.
        int exit_code;
        const char* message;
    } cases[] = {
        {"design lowpass --cutoff 0.0001 --order 1", 1, "design refused: cutoff 0.0001 is too low"},
        {"design highpass --cutoff 0.004 --order 3", 1, "design refused: the rounded taps are unstable"},
        {"design lowpass --cutoff 0.5", 2, "strictly between 0 and 0.5"},
        {"design lowpass --cutoff 0.1 --order 4", 2, "--order"},
        {"design bandpass --cutoff 0.1", 2, "bandpass"},
        {"design lowpass --cutoff 0.1 --for alpha", 2, "alpha"},
        {"design lowpass --order 2", 2, "design lowpass needs --cutoff"},
        {"design lowpass --cutoff 0.1 --sigma 2", 2, "--sigma does not apply to design lowpass"},
        {"design gaussian", 2, "design gaussian needs --sigma"},
        {"design gaussian --sigma 1 --order 2", 2, "--order does not apply to design gaussian"},
        {"design gaussian --sigma 0", 2, "--sigma must be greater than 0"},
        {"design gaussian --sigma 30", 1, "design refused: "},
        {"design sharpen --sigma 1", 2, "design sharpen needs --amount"},
        {"design sharpen --sigma 1 --amount -0.5", 2, "--amount must be greater than 0"},
        {"design notch --at 0.2652", 2, "design notch needs --width"},
        {"design notch --at 0.5 --width 0.01", 2, "--at must lie strictly between 0 and 0.5"},
        {"design notch --at 0.01 --width 0.05", 2, "the notch's band"},
        {"design notch --at 0.2652 --width 0.0002", 1, "use --width 0.0005"},
        {"response 'Config(1, 2)'", 2, "bad Config line"},
        {"response 'Config(0, 0, 67108864, 0, 0, 0, 67108864, 0)' --plot plot.gif", 2, ".png or .svg"},
        {"response 'Config(0, 0, 67108864, 0, 0, 0, 67108864, 0)' --plot missing/plot.png", 1,
         "cannot write"},
    };
    for (const auto& c : cases) {
        const ToolResult r = Run(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.args << "\n" << r.err;
        // Messages are matched as substrings of standard error, so wording around them may vary.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    }
}

TEST_F(AnalysisCommandsTest, RunWarnsOnceAboutUnstableTaps) {
    // This creates the input image that both runs read.
    ASSERT_EQ(Run("sample in.png").exit_code, 0);
    const ToolResult unstable = Run(std::string("run in.png out.png --config '") + kUnstableLuma + "'");
    EXPECT_EQ(unstable.exit_code, 0) << unstable.err;
    // Comparing the whole error stream shows the warning appears exactly once, with nothing else
    // printed.
    EXPECT_EQ(unstable.err, "quorrel: warning: Y taps are unstable: filtered rows will saturate to 0 or 4095\n");
    const ToolResult stable = Run("run in.png out.png --config 'Config(0, 0, 33554944, 0, 0, 0, 67108864, 0)'");
    EXPECT_EQ(stable.exit_code, 0);
    // Stable taps must produce no warning at all.
    EXPECT_EQ(stable.err, "");
}

}  // namespace
}  // namespace quorrel
