/*
 * Checks the response plotter end to end: WriteResponsePlot draws a set of named tap-filter curves
 * into a PNG or an SVG, chosen by the path's extension, and returns an empty string on success or
 * a message otherwise. The PNG test reads the picture back with cairo. It then uses the
 * PlotGeometry that GeometryFor derives from the same curves to turn a frequency and a gain in
 * decibels into pixel coordinates, and looks for each curve's colour there. Each fixture test
 * works in its own temporary folder, which SetUp requires to exist.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "analysis/response_plot.h"
#include "analysis/tap_filter.h"
#include "tests/support/temp_folder.h"

namespace quorrel {
namespace {

CoefficientSet Taps(int t1, int t2, int t3, int t4) {
    return CoefficientSet{{static_cast<Tap>(t1), static_cast<Tap>(t2), static_cast<Tap>(t3),
                           static_cast<Tap>(t4)}};
}

class ResponsePlotTest : public testing::Test {
protected:
    // An ASSERT failing in SetUp stops the test before its body runs, so no test writes into a
    // folder that was never made.
    void SetUp() override { ASSERT_TRUE(folder_.made()); }

    // Luma: identity, flat at 0 dB. Chroma: the two-tap average, -6.02 dB at 0.25.
    std::vector<PlotCurve> Curves() const {
        // The plotted chroma gain is cos²(πf), as in the slope check below: at f = 0.25, cos² =
        // 0.5 and 20·log10(0.5) = -6.02 dB.
        return {{"Y", TapFilterOf(Taps(0, 0, 0, 0), Taps(1024, 0, 0, 0))},
                {"UV", TapFilterOf(Taps(0, 0, 0, 0), Taps(512, 512, 0, 0))}};
    }

    TempFolder folder_{"plot"};
};

// True when a pixel within `reach` rows of (x, y) has the colour.
bool ColourNear(cairo_surface_t* image, double x, double y, PlotColour colour, int reach) {
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // Only the single column at the rounded x is searched; reach widens the search vertically,
    // e.g. reach 2 scans five rows from y-2 to y+2.
    const int column = static_cast<int>(std::lround(x));
    for (int row = static_cast<int>(std::lround(y)) - reach; row <= std::lround(y) + reach; ++row) {
        // Cairo image surfaces hold 32-bit native-endian ARGB pixels, so one pixel read as
        // uint32_t has red in bits 16-23, green in 8-15 and blue in 0-7; rows are stride bytes
        // apart, not width times four.
        const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + row * stride + 4 * column);
        const int red = (pixel >> 16) & 255, green = (pixel >> 8) & 255, blue = pixel & 255;
        // The summed channel difference must stay under 30, so a pixel blended slightly with the
        // background still counts as the colour.
        if (std::abs(red - colour.red) + std::abs(green - colour.green) + std::abs(blue - colour.blue) < 30)
            return true;
    }
    return false;
}

TEST_F(ResponsePlotTest, WritesAPngWithEachCurveWhereItsGainIs) {
    const std::string path = folder_.Path("plot.png");
    ASSERT_EQ(WriteResponsePlot(path, Curves()), "");
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    // The geometry comes from the same curves the plot was drawn from, so the checks below follow
    // the layout rather than hard-coded pixels.
    const PlotGeometry g = GeometryFor(Curves());
    EXPECT_EQ(cairo_image_surface_get_width(image), g.width);
    EXPECT_EQ(cairo_image_surface_get_height(image), g.height);
    EXPECT_EQ(g.width, 800);
    EXPECT_EQ(g.height, 480);

    const PlotColour luma = CurveColour(0), chroma = CurveColour(1);
    EXPECT_TRUE(ColourNear(image, g.XOf(0.25), g.YOf(0.0), luma, 2));
    EXPECT_TRUE(ColourNear(image, g.XOf(0.25), g.YOf(-6.0206), chroma, 2));
    // Luma's colour must be absent where chroma sits, so a plot that drew both curves in one place
    // or in one colour fails.
    EXPECT_FALSE(ColourNear(image, g.XOf(0.25), g.YOf(-6.0206), luma, 2));
    // And on the slope, at 0.1 cycles per pixel.
    EXPECT_TRUE(ColourNear(image, g.XOf(0.1), g.YOf(20 * std::log10(std::pow(std::cos(3.14159265358979 * 0.1), 2))), chroma, 2));
    cairo_surface_destroy(image);
}

TEST_F(ResponsePlotTest, WritesAnSvgByItsExtension) {
    const std::string path = folder_.Path("plot.svg");
    ASSERT_EQ(WriteResponsePlot(path, Curves()), "");
    std::ifstream file(path);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<svg"), std::string::npos);
    // Only the start of the width attribute is matched, so any formatting of 800 that begins with
    // those digits passes.
    EXPECT_NE(text.find("width=\"800"), std::string::npos);
}

TEST_F(ResponsePlotTest, ReportsFilesItCannotWrite) {
    // An unknown extension is refused with a message naming both accepted ones; a path in a
    // missing folder fails for either format with some non-empty message.
    EXPECT_NE(WriteResponsePlot(folder_.Path("plot.jpg"), Curves()).find(".png or .svg"), std::string::npos);
    EXPECT_NE(WriteResponsePlot(folder_.Path("missing/plot.png"), Curves()), "");
    EXPECT_NE(WriteResponsePlot(folder_.Path("missing/plot.svg"), Curves()), "");
}

TEST(PlotGeometry, MakesRoomForAPeakAboveZeroDecibels) {
    // A first difference peaks at 4 (+12 dB) at Nyquist.
    const PlotGeometry g = GeometryFor({{"Y", TapFilterOf(Taps(0, 0, 0, 0), Taps(1024, -1024, 0, 0))}});
    EXPECT_GE(g.highest_decibels, 12.05);
    EXPECT_EQ(g.lowest_decibels, -60.0);
    // YOf maps the top of the decibel range onto the plot's top edge, and XOf maps Nyquist, 0.5,
    // onto its right edge.
    EXPECT_NEAR(g.YOf(g.highest_decibels), g.top, 1e-9);
    EXPECT_NEAR(g.XOf(0.5), g.right, 1e-9);
}

}  // namespace
}  // namespace quorrel
