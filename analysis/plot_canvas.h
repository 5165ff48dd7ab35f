// What the response plot is drawn on: lines and text in pixels from the
// top-left corner, the same calls for an SVG (written by shared code, so
// the text of an SVG is the same on every platform) and for a PNG (drawn
// by the platform's own library: cairo on Linux, GDI+ on Windows).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorrel {

struct PlotColour {
    uint8_t red, green, blue;
};

struct PlotPoint {
    double x, y;
};

struct PlotPen {
    PlotColour colour;
    double width;
    bool dashed = false;      // 6 pixels on, 4 off
    bool round_joins = false;
};

class PlotCanvas {
public:
    virtual ~PlotCanvas() = default;

    // Paints the whole canvas.
    virtual void Fill(PlotColour colour) = 0;

    // A line through the points; `closed` joins the last to the first.
    virtual void Lines(const std::vector<PlotPoint>& points, const PlotPen& pen, bool closed = false) = 0;

    // Later lines and text show only inside the rectangle, until Unclip.
    virtual void Clip(double left, double top, double right, double bottom) = 0;
    virtual void Unclip() = 0;

    // Sans-serif text of `size` pixels, placed so that the point (x, y)
    // is at `align_x` of its width (0 left, 1 right) and `align_y` of its
    // height (0 top, 1 bottom); `upward` turns it to read bottom to top.
    virtual void Text(double x, double y, const std::string& text, double size, PlotColour colour,
                      double align_x, double align_y, bool upward = false) = 0;
};

using PlotDrawing = std::function<void(PlotCanvas&)>;

// The drawing as a PNG file of width x height pixels, by the platform's
// library. Returns "" or what went wrong.
std::string RenderPlotPng(int width, int height, const PlotDrawing& draw, std::vector<uint8_t>* png);

// The drawing as an SVG file.
std::string RenderPlotSvg(int width, int height, const PlotDrawing& draw);

}  // namespace quorrel
