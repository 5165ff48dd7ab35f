// PNG plots on Linux: cairo draws them.
#include <cairo.h>

#include <cmath>

#include "analysis/plot_canvas.h"

namespace quorrel {
namespace {

// Turns each PlotCanvas call into cairo calls on a context it does not own; RenderPlotPng creates
// and destroys that context around the drawing.
class CairoCanvas : public PlotCanvas {
public:
    explicit CairoCanvas(cairo_t* cr) : cr_(cr) {
        cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    }

    void Fill(PlotColour colour) override {
        SetColour(colour);
        cairo_paint(cr_);
    }

    void Lines(const std::vector<PlotPoint>& points, const PlotPen& pen, bool closed) override {
        if (points.empty()) return;
        cairo_move_to(cr_, points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
        if (closed) cairo_close_path(cr_);
        static const double kDashes[] = {6.0, 4.0};
        // A dash count of 0 turns dashing off, so a solid pen also clears the pattern a dashed pen
        // left on the context.
        cairo_set_dash(cr_, kDashes, pen.dashed ? 2 : 0, 0.0);
        cairo_set_line_join(cr_, pen.round_joins ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
        cairo_set_line_width(cr_, pen.width);
        SetColour(pen.colour);
        cairo_stroke(cr_);
    }

    void Clip(double left, double top, double right, double bottom) override {
        // The save lets Unclip's restore drop the clip, so Clip and Unclip must come in pairs.
        cairo_save(cr_);
        cairo_rectangle(cr_, left, top, right - left, bottom - top);
        cairo_clip(cr_);
    }

    void Unclip() override { cairo_restore(cr_); }

    void Text(double x, double y, const std::string& text, double size, PlotColour colour, double align_x,
              double align_y, bool upward) override {
        // Text works in its own saved state so the translation, rotation and font size do not
        // reach later calls.
        cairo_save(cr_);
        cairo_set_font_size(cr_, size);
        SetColour(colour);
        cairo_translate(cr_, x, y);
        if (upward) cairo_rotate(cr_, -M_PI / 2);
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, text.c_str(), &extents);
        // Extents are taken after the rotation, in the text's own frame; subtracting the bearings
        // puts the ink box's corner at (x, y), and the fractions shift it, e.g. align_x 0.5 moves
        // a 40-pixel-wide string 20 left to centre it.
        cairo_move_to(cr_, -align_x * extents.width - extents.x_bearing,
                      -align_y * extents.height - extents.y_bearing);
        cairo_show_text(cr_, text.c_str());
        cairo_restore(cr_);
    }

private:
    void SetColour(PlotColour colour) {
        cairo_set_source_rgb(cr_, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
    }

    cairo_t* cr_;
};

// Stream callback: appends each chunk cairo writes to the vector passed as the closure, and never
// reports a failure.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    auto* png = static_cast<std::vector<uint8_t>*>(closure);
    png->insert(png->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string RenderPlotPng(int width, int height, const PlotDrawing& draw, std::vector<uint8_t>* png) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    {
        CairoCanvas canvas(cr);
        draw(canvas);
    }
    // Read before the context is destroyed, so any error from the drawing calls stops the PNG from
    // being written and leaves `png` empty.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    png->clear();
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png_stream(surface, Append, png);
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? "" : cairo_status_to_string(status);
}

}  // namespace quorrel
