// PNG through the Windows Imaging Component, which every Windows has. The
// decoder hands over each picture in the pixel format nearest the file's;
// the conversion to BGRA is ours, so that every colour type gives the
// Linux tool's bytes: 16-bit samples keep their high byte, small grey
// samples are scaled up exactly, no gamma, alpha dropped.
#include "cli/png_codec.h"

#include <objbase.h>
#include <wincodec.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "cli/png_limits.h"
#include "cli/tool_error.h"

namespace quorrel {
namespace {

// Releases a COM object at the end of a scope.
template <typename T>
class ComPointer {
public:
    ComPointer() = default;
    ~ComPointer() {
        if (object_) object_->Release();
    }
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    T** Receive() { return &object_; }
    T* operator->() const { return object_; }
    T* get() const { return object_; }

private:
    T* object_ = nullptr;
};

// What is wrong with a file that the decoder refuses, in the words the
// Linux tool (libspng) uses for the common cases: too short for a header,
// not a PNG at all, or cut off before its end.
std::string DecodeProblem(const std::vector<uint8_t>& file, HRESULT result) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static const uint8_t kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    if (file.size() < 33) return "end of stream";
    if (std::memcmp(file.data(), kSignature, sizeof kSignature) != 0) return "invalid signature";
    if (std::memcmp(file.data() + file.size() - sizeof kEnd, kEnd, sizeof kEnd) != 0) return "end of stream";
    if (result == E_OUTOFMEMORY) return "out of memory";
    char text[64];
    std::snprintf(text, sizeof text, "invalid image data (0x%08lX)", static_cast<unsigned long>(result));
    return text;
}

IWICImagingFactory* Factory() {
    static IWICImagingFactory* factory = [] {
        // The tool's main thread only; any apartment will do.
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        IWICImagingFactory* made = nullptr;
        CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                         reinterpret_cast<void**>(&made));
        return made;
    }();
    if (factory == nullptr) throw ToolError(kExitBadData, "the Windows Imaging Component is not available");
    return factory;
}

// How a pixel format of the decoder's is laid out: its bits per pixel and
// where each colour sits. Grey formats have one sample, read as red.
struct Layout {
    const GUID* format;
    int bits;
    int red, green, blue;  // byte offsets of the high byte, or -1 for grey
    bool indexed;
};

const Layout kLayouts[] = {
    {&GUID_WICPixelFormatBlackWhite, 1, -1, -1, -1, false},
    {&GUID_WICPixelFormat2bppGray, 2, -1, -1, -1, false},
    {&GUID_WICPixelFormat4bppGray, 4, -1, -1, -1, false},
    {&GUID_WICPixelFormat8bppGray, 8, -1, -1, -1, false},
    {&GUID_WICPixelFormat16bppGray, 16, -1, -1, -1, false},
    {&GUID_WICPixelFormat1bppIndexed, 1, -1, -1, -1, true},
    {&GUID_WICPixelFormat2bppIndexed, 2, -1, -1, -1, true},
    {&GUID_WICPixelFormat4bppIndexed, 4, -1, -1, -1, true},
    {&GUID_WICPixelFormat8bppIndexed, 8, -1, -1, -1, true},
    // Multi-byte samples are little-endian: the high byte comes second.
    {&GUID_WICPixelFormat24bppBGR, 24, 2, 1, 0, false},
    {&GUID_WICPixelFormat24bppRGB, 24, 0, 1, 2, false},
    {&GUID_WICPixelFormat32bppBGR, 32, 2, 1, 0, false},
    {&GUID_WICPixelFormat32bppBGRA, 32, 2, 1, 0, false},
    {&GUID_WICPixelFormat32bppRGBA, 32, 0, 1, 2, false},
    {&GUID_WICPixelFormat48bppRGB, 48, 1, 3, 5, false},
    {&GUID_WICPixelFormat48bppBGR, 48, 5, 3, 1, false},
    {&GUID_WICPixelFormat64bppRGBA, 64, 1, 3, 5, false},
    {&GUID_WICPixelFormat64bppBGRA, 64, 5, 3, 1, false},
};

const Layout* LayoutOf(const GUID& format) {
    for (const Layout& layout : kLayouts)
        if (IsEqualGUID(*layout.format, format)) return &layout;
    return nullptr;
}

// Sample `index` of a row of `bits`-bit grey or palette samples (PNG and
// WIC both pack them high bits first), scaled to 8 bits for grey.
uint8_t SmallSample(const uint8_t* row, size_t index, int bits, bool scale) {
    if (bits == 16) return row[2 * index + 1];
    if (bits == 8) return row[index];
    const size_t bit = index * bits;
    const int value = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
    return static_cast<uint8_t>(scale ? value * 255 / ((1 << bits) - 1) : value);
}

// The bits per sample and samples per pixel of the PNG itself, read from
// its header (which every PNG starts with), for the size check.
bool ReadPngHeader(const std::vector<uint8_t>& file, uint32_t* width, uint32_t* height, uint32_t* depth,
                   uint32_t* channels) {
    if (file.size() < 33 || std::memcmp(file.data() + 12, "IHDR", 4) != 0) return false;
    auto word = [&](size_t at) {
        return uint32_t{file[at]} << 24 | uint32_t{file[at + 1]} << 16 | uint32_t{file[at + 2]} << 8 | file[at + 3];
    };
    *width = word(16);
    *height = word(20);
    *depth = file[24];
    switch (file[25]) {
        case 2: *channels = 3; break;
        case 4: *channels = 2; break;
        case 6: *channels = 4; break;
        default: *channels = 1; break;
    }
    return true;
}

}  // namespace

BgraImage DecodePng(const std::vector<uint8_t>& file, const std::string& name) {
    auto fail = [&](HRESULT result) {
        return ToolError(kExitBadData, name + " is not a readable PNG: " + DecodeProblem(file, result));
    };
    uint32_t claimed_width, claimed_height, depth, channels;
    if (ReadPngHeader(file, &claimed_width, &claimed_height, &depth, &channels) &&
        !PngFileCanHold(claimed_width, claimed_height, depth, channels, file.size()))
        throw ToolError(kExitBadData, PngTooLargeMessage(name, claimed_width, claimed_height, file.size()));

    IWICImagingFactory* factory = Factory();
    ComPointer<IWICStream> stream;
    HRESULT result = factory->CreateStream(stream.Receive());
    if (SUCCEEDED(result))
        result = stream->InitializeFromMemory(const_cast<BYTE*>(file.data()), static_cast<DWORD>(file.size()));
    // The PNG decoder itself, not one chosen by the data: a JPEG named .png
    // is refused, as on Linux.
    ComPointer<IWICBitmapDecoder> decoder;
    if (SUCCEEDED(result)) result = factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, decoder.Receive());
    if (SUCCEEDED(result)) result = decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand);
    ComPointer<IWICBitmapFrameDecode> frame;
    if (SUCCEEDED(result)) result = decoder->GetFrame(0, frame.Receive());
    UINT width = 0, height = 0;
    WICPixelFormatGUID format;
    if (SUCCEEDED(result)) result = frame->GetSize(&width, &height);
    if (SUCCEEDED(result)) result = frame->GetPixelFormat(&format);
    if (FAILED(result)) throw fail(result);
    const Layout* layout = LayoutOf(format);
    if (layout == nullptr) throw ToolError(kExitBadData, name + " is not a readable PNG: a pixel format this tool does not know");

    BgraImage image;
    image.size = FrameSize{static_cast<int32_t>(width), static_cast<int32_t>(height)};
    const size_t stride = (static_cast<size_t>(width) * layout->bits + 7) / 8;
    std::vector<uint8_t> rows;
    try {
        rows.resize(stride * height);
        image.pixels.resize(FrameByteCount(image.size));
    } catch (const std::bad_alloc&) {
        throw ToolError(kExitBadData, FrameTooLargeMessage(name, width, height));
    }
    result = frame->CopyPixels(nullptr, static_cast<UINT>(stride), static_cast<UINT>(rows.size()), rows.data());
    if (FAILED(result)) throw fail(result);

    WICColor palette[256] = {};
    if (layout->indexed) {
        ComPointer<IWICPalette> colours;
        UINT count = 0;
        result = factory->CreatePalette(colours.Receive());
        if (SUCCEEDED(result)) result = frame->CopyPalette(colours.get());
        if (SUCCEEDED(result)) result = colours->GetColors(256, palette, &count);
        if (FAILED(result)) throw fail(result);
    }
    uint8_t* out = image.pixels.data();
    for (UINT y = 0; y < height; ++y) {
        const uint8_t* row = rows.data() + y * stride;
        for (UINT x = 0; x < width; ++x, out += 4) {
            if (layout->indexed) {
                const WICColor colour = palette[SmallSample(row, x, layout->bits, false)];
                out[0] = static_cast<uint8_t>(colour);
                out[1] = static_cast<uint8_t>(colour >> 8);
                out[2] = static_cast<uint8_t>(colour >> 16);
            } else if (layout->red < 0) {
                out[0] = out[1] = out[2] = SmallSample(row, x, layout->bits, true);
            } else {
                const uint8_t* pixel = row + x * static_cast<size_t>(layout->bits / 8);
                out[0] = pixel[layout->blue];
                out[1] = pixel[layout->green];
                out[2] = pixel[layout->red];
            }
            out[3] = 0;
        }
    }
    return image;
}

std::vector<uint8_t> EncodePng(const BgraImage& image) {
    const UINT width = static_cast<UINT>(image.size.width), height = static_cast<UINT>(image.size.height);
    const size_t stride = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> bgr(stride * height);
    for (size_t i = 0, pixels = static_cast<size_t>(width) * height; i < pixels; ++i)
        std::memcpy(&bgr[3 * i], &image.pixels[4 * i], 3);

    auto fail = [](HRESULT result) {
        char text[64];
        std::snprintf(text, sizeof text, "cannot encode the PNG: error 0x%08lX", static_cast<unsigned long>(result));
        return ToolError(kExitBadData, text);
    };
    IWICImagingFactory* factory = Factory();
    IStream* memory = nullptr;
    HRESULT result = CreateStreamOnHGlobal(nullptr, TRUE, &memory);
    if (FAILED(result)) throw fail(result);
    ComPointer<IStream> stream;
    *stream.Receive() = memory;
    ComPointer<IWICBitmapEncoder> encoder;
    ComPointer<IWICBitmapFrameEncode> frame;
    result = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Receive());
    if (SUCCEEDED(result)) result = encoder->Initialize(stream.get(), WICBitmapEncoderNoCache);
    if (SUCCEEDED(result)) result = encoder->CreateNewFrame(frame.Receive(), nullptr);
    if (SUCCEEDED(result)) result = frame->Initialize(nullptr);
    if (SUCCEEDED(result)) result = frame->SetSize(width, height);
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (SUCCEEDED(result)) result = frame->SetPixelFormat(&format);
    if (SUCCEEDED(result) && !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) result = WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    if (SUCCEEDED(result))
        result = frame->WritePixels(height, static_cast<UINT>(stride), static_cast<UINT>(bgr.size()), bgr.data());
    if (SUCCEEDED(result)) result = frame->Commit();
    if (SUCCEEDED(result)) result = encoder->Commit();
    HGLOBAL global = nullptr;
    if (SUCCEEDED(result)) result = GetHGlobalFromStream(stream.get(), &global);
    STATSTG status{};
    if (SUCCEEDED(result)) result = stream->Stat(&status, STATFLAG_NONAME);
    if (FAILED(result)) throw fail(result);
    const uint8_t* bytes = static_cast<const uint8_t*>(GlobalLock(global));
    std::vector<uint8_t> file(bytes, bytes + status.cbSize.QuadPart);
    GlobalUnlock(global);
    return file;
}

}  // namespace quorrel
