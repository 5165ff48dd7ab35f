// SVG is text, so one writer serves every platform and gives the same file
// on each. Text stays text, in the viewer's sans-serif font.
#include <cstdio>
#include <sstream>

#include "analysis/plot_canvas.h"

namespace quorrel {
namespace {

// Two decimals, then trailing zeros and a bare point are cut: 12.50 gives "12.5", 100.00 gives
// "100", and -0.001 gives "-0.00", then "-0", then "0".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string number = text;
    while (number.back() == '0') number.pop_back();
    if (number.back() == '.') number.pop_back();
    return number == "-0" ? "0" : number;
}

std::string Colour(PlotColour colour) {
    char text[8];
    // Eight bytes hold '#', six hex digits and the terminator.
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text;
}

// Escapes only &, < and >, which suffices for text between tags; attribute quotes are left as they
// are.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// Writes each call as one SVG element into a string stream; the constructor writes the header and
// Finish closes the root element.
class SvgCanvas : public PlotCanvas {
public:
    SvgCanvas(int width, int height) {
        out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
             << "\" viewBox=\"0 0 " << width << " " << height << "\">\n";
    }

    // Call once, after drawing; later writes would fall outside the root element.
    std::string Finish() {
        out_ << "</svg>\n";
        return out_.str();
    }

    void Fill(PlotColour colour) override {
        out_ << "<rect width=\"100%\" height=\"100%\" fill=\"" << Colour(colour) << "\"/>\n";
    }

    void Lines(const std::vector<PlotPoint>& points, const PlotPen& pen, bool closed) override {
        out_ << (closed ? "<polygon" : "<polyline") << clip_ << " fill=\"none\" stroke=\""
             << Colour(pen.colour) << "\" stroke-width=\"" << Number(pen.width) << "\"";
        if (pen.dashed) out_ << " stroke-dasharray=\"6 4\"";
        if (pen.round_joins) out_ << " stroke-linejoin=\"round\"";
        out_ << " points=\"";
        for (size_t i = 0; i < points.size(); ++i)
            out_ << (i ? " " : "") << Number(points[i].x) << "," << Number(points[i].y);
        out_ << "\"/>\n";
    }

    void Clip(double left, double top, double right, double bottom) override {
        // Every Clip defines a new numbered clipPath, and clip_ holds the attribute that later
        // lines and text carry; Fill never carries it.
        const std::string id = "clip" + std::to_string(++clips_);
        out_ << "<clipPath id=\"" << id << "\"><rect x=\"" << Number(left) << "\" y=\"" << Number(top)
             << "\" width=\"" << Number(right - left) << "\" height=\"" << Number(bottom - top)
             << "\"/></clipPath>\n";
        clip_ = " clip-path=\"url(#" + id + ")\"";
    }

    // Later elements stop referring to the clip; the clipPath definitions stay in the file.
    void Unclip() override { clip_.clear(); }

    void Text(double x, double y, const std::string& text, double size, PlotColour colour, double align_x,
              double align_y, bool upward) override {
        // SVG anchors only at start, middle or end, so align_x is snapped: below 0.25 start, above
        // 0.75 end, else middle.
        const char* anchor = align_x < 0.25 ? "start" : align_x > 0.75 ? "end" : "middle";
        const char* baseline = align_y < 0.25 ? "hanging" : align_y > 0.75 ? "text-after-edge" : "central";
        out_ << "<text" << clip_ << " x=\"" << Number(x) << "\" y=\"" << Number(y)
             << "\" font-family=\"sans-serif\" font-size=\"" << Number(size) << "\" fill=\"" << Colour(colour)
             << "\" text-anchor=\"" << anchor << "\" dominant-baseline=\"" << baseline << "\"";
        // Rotating about (x, y) keeps the anchor point fixed while the text turns to read bottom
        // to top.
        if (upward) out_ << " transform=\"rotate(-90 " << Number(x) << " " << Number(y) << ")\"";
        out_ << ">" << Escaped(text) << "</text>\n";
    }

private:
    std::ostringstream out_;
    std::string clip_;
    int clips_ = 0;
};

}  // namespace

std::string RenderPlotSvg(int width, int height, const PlotDrawing& draw) {
    SvgCanvas canvas(width, height);
    draw(canvas);
    return canvas.Finish();
}

}  // namespace quorrel
