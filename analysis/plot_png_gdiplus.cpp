// PNG plots on Windows: GDI+ draws them and writes the PNG, both parts of
// every Windows.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cmath>
#include <initializer_list>
#include <memory>

#include "analysis/plot_canvas.h"
#include "platform/wide_text.h"

namespace quorrel {
namespace {

Gdiplus::Color ColourOf(PlotColour colour) { return Gdiplus::Color(255, colour.red, colour.green, colour.blue); }

// Turns each PlotCanvas call into GDI+ calls on a borrowed Graphics; Draw owns the bitmap and
// Graphics, and RenderPlotPng starts and shuts down GDI+ around both.
class GdiplusCanvas : public PlotCanvas {
public:
    explicit GdiplusCanvas(Gdiplus::Graphics& graphics) : graphics_(graphics) {
        // Arial is on every Windows; the others stand in where a system
        // (wine, say) has no Arial.
        for (const wchar_t* name : {L"Arial", L"Liberation Sans", L"DejaVu Sans", L"Tahoma"}) {
            // The first family that loads is kept; when none loads, family_ stays null and Text
            // uses the generic sans-serif.
            family_ = std::make_unique<Gdiplus::FontFamily>(name);
            if (family_->GetLastStatus() == Gdiplus::Ok) break;
            family_.reset();
        }
        // Pixel centres at half-pixel coordinates, as in cairo.
        graphics_.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        graphics_.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        graphics_.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    }

    // ColourOf gives alpha 255, so the background is opaque on the 24-bit bitmap.
    void Fill(PlotColour colour) override { graphics_.Clear(ColourOf(colour)); }

    void Lines(const std::vector<PlotPoint>& points, const PlotPen& pen, bool closed) override {
        std::vector<Gdiplus::PointF> corners;
        for (const PlotPoint& point : points)
            corners.emplace_back(static_cast<Gdiplus::REAL>(point.x), static_cast<Gdiplus::REAL>(point.y));
        Gdiplus::Pen stroke(ColourOf(pen.colour), static_cast<Gdiplus::REAL>(pen.width));
        if (pen.dashed) {
            // In widths of the pen.
            const Gdiplus::REAL dashes[] = {static_cast<Gdiplus::REAL>(6.0 / pen.width),
                                            static_cast<Gdiplus::REAL>(4.0 / pen.width)};
            stroke.SetDashPattern(dashes, 2);
        }
        stroke.SetLineJoin(pen.round_joins ? Gdiplus::LineJoinRound : Gdiplus::LineJoinMiter);
        // DrawPolygon joins the last corner to the first, which is what `closed` asks for.
        if (closed)
            graphics_.DrawPolygon(&stroke, corners.data(), static_cast<INT>(corners.size()));
        else
            graphics_.DrawLines(&stroke, corners.data(), static_cast<INT>(corners.size()));
    }

    void Clip(double left, double top, double right, double bottom) override {
        // SetClip replaces any earlier clip rather than stacking on it, and Unclip removes it
        // entirely.
        graphics_.SetClip(Gdiplus::RectF(static_cast<Gdiplus::REAL>(left), static_cast<Gdiplus::REAL>(top),
                                         static_cast<Gdiplus::REAL>(right - left),
                                         static_cast<Gdiplus::REAL>(bottom - top)));
    }

    void Unclip() override { graphics_.ResetClip(); }

    void Text(double x, double y, const std::string& text, double size, PlotColour colour, double align_x,
              double align_y, bool upward) override {
        // A missing font leaves the text out rather than the picture.
        const Gdiplus::FontFamily* family = family_ ? family_.get() : Gdiplus::FontFamily::GenericSansSerif();
        // UnitPixel makes `size` a height in pixels, as the canvas interface takes it.
        Gdiplus::Font font(family, static_cast<Gdiplus::REAL>(size), Gdiplus::FontStyleRegular,
                           Gdiplus::UnitPixel);
        if (font.GetLastStatus() != Gdiplus::Ok) return;
        const std::wstring wide = WideFromUtf8(text);
        // The typographic format measures and draws without the extra padding of the default
        // format, so the box fits the text more closely.
        const Gdiplus::StringFormat* format = Gdiplus::StringFormat::GenericTypographic();
        Gdiplus::RectF box;
        graphics_.MeasureString(wide.c_str(), static_cast<INT>(wide.size()), &font, Gdiplus::PointF(0, 0),
                                format, &box);
        Gdiplus::SolidBrush brush(ColourOf(colour));
        // The box is measured before any transform, so its width and height are in the text's own
        // frame; translating then rotating makes the offset origin below land the aligned point on
        // (x, y).
        graphics_.TranslateTransform(static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y));
        if (upward) graphics_.RotateTransform(-90);
        const Gdiplus::PointF origin(static_cast<Gdiplus::REAL>(-align_x * box.Width),
                                     static_cast<Gdiplus::REAL>(-align_y * box.Height));
        graphics_.DrawString(wide.c_str(), static_cast<INT>(wide.size()), &font, origin, format, &brush);
        // Clears every transform on the Graphics, including any not set by Text.
        graphics_.ResetTransform();
    }

private:
    Gdiplus::Graphics& graphics_;
    std::unique_ptr<Gdiplus::FontFamily> family_;
};

// Asks for the size of the encoder list, fills a byte block of that size, and takes the CLSID of
// the entry whose MIME type is image/png; false when none matches or a call fails.
bool PngEncoder(CLSID* encoder) {
    UINT count = 0, bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
    std::vector<uint8_t> storage(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(storage.data());
    if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        if (std::wstring(codecs[i].MimeType) == L"image/png") {
            *encoder = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

std::string Draw(int width, int height, const PlotDrawing& draw, std::vector<uint8_t>* png) {
    // 24 bits per pixel with no alpha channel.
    Gdiplus::Bitmap bitmap(width, height, PixelFormat24bppRGB);
    if (bitmap.GetLastStatus() != Gdiplus::Ok) return "GDI+ cannot make the picture";
    {
        // The Graphics lives only in this block, so it is gone before the bitmap is saved.
        Gdiplus::Graphics graphics(&bitmap);
        GdiplusCanvas canvas(graphics);
        draw(canvas);
    }
    CLSID encoder;
    if (!PngEncoder(&encoder)) return "GDI+ has no PNG encoder";
    IStream* stream = nullptr;
    // TRUE makes releasing the stream also free its memory block.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return "out of memory";
    std::string problem;
    HGLOBAL global = nullptr;
    STATSTG status{};
    if (bitmap.Save(stream, &encoder, nullptr) != Gdiplus::Ok) {
        problem = "GDI+ cannot write the PNG";
    } else if (FAILED(GetHGlobalFromStream(stream, &global)) || FAILED(stream->Stat(&status, STATFLAG_NONAME))) {
        problem = "out of memory";
    } else {
        const uint8_t* bytes = static_cast<const uint8_t*>(GlobalLock(global));
        // Stat gives the stream's size, so exactly the bytes Save wrote are copied out of the
        // locked block.
        png->assign(bytes, bytes + status.cbSize.QuadPart);
        GlobalUnlock(global);
    }
    // Released on every path after creation, which also frees the PNG memory.
    stream->Release();
    return problem;
}

}  // namespace

// GDI+ is started for each render and shut down whatever Draw returns; "" means the PNG is in
// `png`.
std::string RenderPlotPng(int width, int height, const PlotDrawing& draw, std::vector<uint8_t>* png) {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return "GDI+ does not start";
    const std::string problem = Draw(width, height, draw, png);
    Gdiplus::GdiplusShutdown(token);
    return problem;
}

}  // namespace quorrel
