/*
 * Draws combined magnitude responses on an 800 by 480 canvas and writes them as a PNG or an SVG,
 * chosen by the file's extension. WriteResponsePlot finds the kind and has GeometryFor fix the
 * frame from the curves' peaks. It then passes one drawing routine to either renderer, so both
 * formats get the same picture. Draw paints back to front: background, grid and labels, the -3 dB
 * line, each curve clipped to the plotting area, then the legend on top.
 */
#include "analysis/response_plot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdio>

#include "analysis/response_summary.h"
#include "platform/utf8_file.h"

namespace quorrel {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kCurvePoints = 1600;
// This is 10·log10(1/2), the half-power level.
constexpr double kHalfPowerDecibels = -3.0102999566398120;

enum class PictureKind { kPng, kSvg, kUnknown };

PictureKind KindOf(const std::string& path) {
    // Only the text after the last dot counts, compared without case. "Plot.SVG" is an SVG, while
    // "plot" and "plot.png.txt" are unknown.
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return PictureKind::kUnknown;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "png") return PictureKind::kPng;
    if (extension == "svg") return PictureKind::kSvg;
    return PictureKind::kUnknown;
}

constexpr PlotColour kWhite{255, 255, 255}, kGrid{224, 224, 224}, kZeroLine{153, 153, 153},
                     kInk{51, 51, 51}, kLegendInk{26, 26, 26}, kHalfPower{191, 26, 26};

void DrawAxes(PlotCanvas& canvas, const PlotGeometry& g) {
    char label[32];
    // Draws eleven vertical lines from 0 to 0.5. Only the even ones are labelled, giving 0.0, 0.1
    // … 0.5.
    for (int tenth = 0; tenth <= 10; ++tenth) {  // every 0.05 cycles per pixel
        // Rounding and then adding 0.5 puts a 1-pixel line on a pixel's centre, so it is not
        // smeared over two pixels.
        const double x = std::round(g.XOf(tenth * 0.05)) + 0.5;
        canvas.Lines({{x, g.top}, {x, g.bottom}}, {kGrid, 1.0});
        if (tenth % 2 == 0) {
            std::snprintf(label, sizeof label, "%.1f", tenth * 0.05);
            canvas.Text(x, g.bottom + 6, label, 12.0, kInk, 0.5, 0.0);
        }
    }
    // The 1e-9 still lets the top line be drawn if the 10 dB steps pick up rounding. With
    // GeometryFor's integer bounds, db reaches 0.0 exactly, which the exact comparison below
    // needs.
    for (double db = g.lowest_decibels; db <= g.highest_decibels + 1e-9; db += 10.0) {
        const double y = std::round(g.YOf(db)) + 0.5;
        canvas.Lines({{g.left, y}, {g.right, y}}, {db == 0.0 ? kZeroLine : kGrid, 1.0});
        std::snprintf(label, sizeof label, "%.0f", db);
        canvas.Text(g.left - 6, y, label, 12.0, kInk, 1.0, 0.5);
    }
    const double left = g.left + 0.5, top = g.top + 0.5, right = g.right - 0.5, bottom = g.bottom - 0.5;
    canvas.Lines({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, {kInk, 1.0}, true);
    canvas.Text(0.5 * (g.left + g.right), g.height - 8, "cycles per pixel", 12.0, kInk, 0.5, 1.0);
    canvas.Text(16, 0.5 * (g.top + g.bottom), "dB (both passes)", 12.0, kInk, 0.5, 0.5, true);
}

void DrawHalfPowerLine(PlotCanvas& canvas, const PlotGeometry& g) {
    const double y = g.YOf(kHalfPowerDecibels);
    PlotPen dashed{kHalfPower, 1.0};
    dashed.dashed = true;
    canvas.Lines({{g.left, y}, {g.right, y}}, dashed);
    canvas.Text(g.right - 4, y + 3, "-3 dB", 11.0, kHalfPower, 1.0, 0.0);
}

void DrawCurve(PlotCanvas& canvas, const PlotGeometry& g, const PlotCurve& curve, PlotColour colour) {
    canvas.Clip(g.left, g.top, g.right, g.bottom);
    // Values off the scale are drawn just beyond it, where the clip cuts them.
    const double floor_db = g.lowest_decibels - 10.0, ceiling_db = g.highest_decibels + 10.0;
    std::vector<PlotPoint> points;
    for (int i = 0; i <= kCurvePoints; ++i) {
        // Takes 1601 samples from 0 to 0.5 cycles per pixel, 1/3200 apart.
        const double frequency = 0.5 * i / kCurvePoints;
        // An infinite value in decibels is clamped the same way, to 10 dB beyond the scale.
        const double db = std::clamp(GainInDecibels(CombinedGain(curve.filter, frequency)),
                                     floor_db, ceiling_db);
        points.push_back({g.XOf(frequency), g.YOf(db)});
    }
    PlotPen pen{colour, 2.0};
    pen.round_joins = true;
    canvas.Lines(points, pen);
    canvas.Unclip();
}

void DrawLegend(PlotCanvas& canvas, const PlotGeometry& g, const std::vector<PlotCurve>& curves) {
    double y = g.top + 16;
    // Entries stack 18 pixels apart, starting 16 below the top. Each entry is a 26-pixel stroke in
    // the curve's colour followed by its label.
    for (size_t i = 0; i < curves.size(); ++i, y += 18) {
        canvas.Lines({{g.right - 140, y}, {g.right - 114, y}}, {CurveColour(i), 2.0});
        canvas.Text(g.right - 108, y, curves[i].label, 12.0, kLegendInk, 0.0, 0.5);
    }
}

void Draw(PlotCanvas& canvas, const PlotGeometry& g, const std::vector<PlotCurve>& curves) {
    canvas.Fill(kWhite);
    DrawAxes(canvas, g);
    DrawHalfPowerLine(canvas, g);
    for (size_t i = 0; i < curves.size(); ++i) DrawCurve(canvas, g, curves[i], CurveColour(i));
    DrawLegend(canvas, g, curves);
}

// The whole picture at once, so that a failed write is reported; the file
// goes through the platform's UTF-8 names.
std::string WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = OpenUtf8File(path, "wb");
    if (file == nullptr) return "cannot write " + path + ": " + ErrnoText(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // errno is saved before fclose, which may overwrite it. A failed write reports this value, and
    // a failed close reports its own.
    const int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return "";
    return "cannot write " + path + ": " + ErrnoText(written ? errno : error);
}

}  // namespace

bool IsPlotFileName(const std::string& path) { return KindOf(path) != PictureKind::kUnknown; }

PlotColour CurveColour(size_t index) {
    static const PlotColour colours[] = {{31, 90, 190}, {220, 100, 10}};
    // The index is taken modulo 2, so indices 0, 2, 4 … share the first colour.
    return colours[index % 2];
}

double PlotGeometry::XOf(double frequency) const { return left + (right - left) * frequency / 0.5; }

double PlotGeometry::YOf(double decibels) const {
    // Maps decibels linearly, highest at the top. For example, highest 10, lowest -60, top 20 and
    // bottom 430 put 0 dB at 20 + 410·10/70 ≈ 78.6.
    return top + (bottom - top) * (highest_decibels - decibels) / (highest_decibels - lowest_decibels);
}

PlotGeometry GeometryFor(const std::vector<PlotCurve>& curves) {
    PlotGeometry g;
    g.width = kWidth;
    g.height = kHeight;
    g.left = 70;
    g.right = kWidth - 20;
    g.top = 20;
    g.bottom = kHeight - 50;
    g.lowest_decibels = -60.0;
    double peak_db = 0.0;
    for (const PlotCurve& curve : curves)
        peak_db = std::max(peak_db, GainInDecibels(SummariseResponse(curve.filter).peak_gain));
    // Leaves at least 2 dB of headroom, rounded up to a multiple of 10. A 9 dB peak gives
    // ceil(1.1) = 2, so 20 dB, and 0 dB (also no curves) gives 10. Peaks from 58 dB up get 60, and
    // anything above 60 is clipped.
    g.highest_decibels = std::clamp(10.0 * std::ceil((peak_db + 2.0) / 10.0), 10.0, 60.0);
    return g;
}

std::string WriteResponsePlot(const std::string& path, const std::vector<PlotCurve>& curves) {
    const PictureKind kind = KindOf(path);
    // An unknown extension is refused before any drawing.
    if (kind == PictureKind::kUnknown)
        return "plot file " + path + " must end in .png or .svg";
    const PlotGeometry g = GeometryFor(curves);
    const PlotDrawing draw = [&](PlotCanvas& canvas) { Draw(canvas, g, curves); };
    if (kind == PictureKind::kSvg) return WriteWholeFile(path, RenderPlotSvg(g.width, g.height, draw));
    std::vector<uint8_t> png;
    const std::string problem = RenderPlotPng(g.width, g.height, draw, &png);
    // A PNG that cannot be drawn leaves the file untouched, since nothing has been opened yet.
    if (!problem.empty()) return "cannot draw " + path + ": " + problem;
    return WriteWholeFile(path, std::string(png.begin(), png.end()));
}

}  // namespace quorrel
