/*
 * Loads and saves a PNG picture through the Windows Imaging Component, and draws it with its
 * alpha. Loading first walks the stream's chunks here: it checks the signature, each CRC and the
 * IHDR size, and copies the bytes up to IEND into a buffer. Only then does the imaging component
 * decode that buffer into straight 32-bit BGRA pixels. Assign and every loader work out their
 * pixels first and end in SetPixels, so an exception leaves the held picture untouched. Saving
 * encodes the held pixels into an in-memory PNG before the target is written. Drawing uses a
 * premultiplied copy in drawing_, which SetPixels empties and the next draw rebuilds.
 */
#include "vcl/PngImage.h"

#include <objbase.h>
#include <wincodec.h>
#include <zlib.h>

#include <cstring>

namespace vcl {

namespace {

const Byte signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The VCL's limit on either side of a picture.
constexpr UINT maxSide = 65535;

// Holds one COM reference. out() hands the raw slot to a creating call, and the destructor
// releases whatever that call stored there. Copying is deleted so one reference is never released
// twice.
template <typename T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr()
    {
        if (p_)
            p_->Release();
    }
    T** out() { return &p_; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }

private:
    T* p_ = nullptr;
};

// The imaging component is COM: a thread that has not set COM up gets it for the time of one
// call; one that has (in either threading model) keeps what it has.
class ComScope {
public:
    // CoInitializeEx reports S_OK or S_FALSE, both of which count toward the thread's
    // initialisation, so only those are balanced by CoUninitialize. A thread already in the
    // multithreaded model gets RPC_E_CHANGED_MODE, which is not balanced.
    ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComScope()
    {
        if (SUCCEEDED(result_))
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT result_;
};

// The HRESULT itself is not kept: every failure becomes EPNGError with the caller's message.
void Check(HRESULT result, const wchar_t* message)
{
    if (FAILED(result))
        throw EPNGError(message);
}

void CreateFactory(ComPtr<IWICImagingFactory>& factory)
{
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           reinterpret_cast<void**>(factory.out())),
          L"The imaging component is not available");
}

// PNG stores lengths, CRCs and IHDR fields most significant byte first: the bytes 00 00 01 2C give
// 300.
std::uint32_t BigEndian(const Byte* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

[[noreturn]] void UnexpectedEnd()
{
    throw EPngUnexpectedEnd(L"This \"Portable Network Graphics\" image is invalid because the decoder found an "
                            L"unexpected end of the file.");
}

// A short read, including one at the stream's end, raises EPngUnexpectedEnd.
void ReadOrEnd(TStream* stream, void* buffer, int count)
{
    if (stream->Read(buffer, count) != count)
        UnexpectedEnd();
}

// The PNG's bytes from the stream: the signature and every chunk up to IEND, each checked
// against its CRC.
std::vector<Byte> ReadChunks(TStream* stream)
{
    // The signature starts the buffer so that the decoder later sees a complete file.
    std::vector<Byte> png(sizeof signature);
    if (stream->Read(png.data(), int(png.size())) != int(png.size()) ||
        std::memcmp(png.data(), signature, sizeof signature) != 0)
        throw EPNGInvalidFileHeader(
            L"The file being readed is not a valid \"Portable Network Graphics\" image because "
            L"it contains an invalid header. This file may be corruped, try obtaining it again.");
    // Each pass copies one chunk: its 4-byte length, 4-byte type, data and 4-byte CRC. The loop
    // ends only at IEND, so bytes after IEND stay in the stream for the caller.
    for (;;) {
        Byte head[8];
        ReadOrEnd(stream, head, sizeof head);
        const std::uint32_t length = BigEndian(head);
        // No chunk is longer than the rest of the stream (nor than 2^31 - 1 bytes with its CRC).
        if (length > 0x7FFFFFFBu || std::int64_t(length) + 4 > stream->Size() - stream->Position())
            UnexpectedEnd();
        // An IHDR chunk has length 13, so 8 + 13 + 4 = 25 bytes are appended. The 8 head bytes are
        // copied from head, and the other 17 are read straight into place.
        const size_t start = png.size();
        png.resize(start + sizeof head + length + 4);
        std::memcpy(png.data() + start, head, sizeof head);
        ReadOrEnd(stream, png.data() + start + sizeof head, int(length + 4));
        const Byte* typeAndData = png.data() + start + 4;
        // The CRC covers the type and the data (length + 4 bytes) but not the length field.
        // crc32(0, nullptr, 0) gives zlib's starting value.
        const uLong crc = crc32(crc32(0, nullptr, 0), typeAndData, uInt(length + 4));
        // The stored CRC follows the data, at typeAndData + 4 + length.
        if (crc != BigEndian(typeAndData + 4 + length))
            throw EPngInvalidCRC(L"This \"Portable Network Graphics\" image is not valid because it contains invalid "
                                 L"pieces of data (crc error)");
        // The VCL refuses a picture wider or higher than its limit before decoding anything.
        if (std::memcmp(head + 4, "IHDR", 4) == 0 && length >= 8 &&
            (BigEndian(typeAndData + 4) > maxSide || BigEndian(typeAndData + 8) > maxSide))
            throw EPNGSizeExceeds(
                L"This \"Portable Network Graphics\" image is not supported because either it's width "
                L"or height exceeds the maximum size, which is 65535 pixels length.");
        // The IEND chunk itself is part of the returned bytes.
        if (std::memcmp(head + 4, "IEND", 4) == 0)
            return png;
    }
}

// The pixels are width × height values, rows from the top. Read as 32-bit numbers, they are
// 0xAARRGGBB.
struct Decoded {
    UINT width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

// Runs entirely on the given bytes and returns the whole frame converted to straight BGRA.
Decoded Decode(const std::vector<Byte>& png)
{
    // The scope is declared before the COM pointers, so it is destroyed after them: every object
    // is released before CoUninitialize.
    ComScope com;
    ComPtr<IWICImagingFactory> factory;
    CreateFactory(factory);
    const wchar_t* invalid = L"This \"Portable Network Graphics\" image could not be decoded";
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    Check(factory->CreateStream(stream.out()), invalid);
    // The stream reads png in place, without a copy, so png must stay alive until the decoder is
    // released at the end of this function.
    Check(stream->InitializeFromMemory(const_cast<Byte*>(png.data()), DWORD(png.size())), invalid);
    Check(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.out()),
          invalid);
    // Only the first frame is decoded.
    Check(decoder->GetFrame(0, frame.out()), invalid);
    Decoded result;
    Check(frame->GetSize(&result.width, &result.height), invalid);
    // The decoder's own size is checked against the same limit, because this is the size the pixel
    // buffer below is made from.
    if (result.width > maxSide || result.height > maxSide)
        throw EPNGError(invalid);
    // Straight alpha whatever the file's colour type: palette, grey, 16-bit and tRNS included.
    Check(factory->CreateFormatConverter(converter.out()), invalid);
    Check(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                WICBitmapPaletteTypeCustom),
          invalid);
    result.pixels.resize(size_t(result.width) * result.height);
    // Rows are packed at 4 bytes per pixel: a width of 100 gives a stride of 400.
    const UINT stride = result.width * 4;
    Check(converter->CopyPixels(nullptr, stride, UINT(result.pixels.size() * 4),
                                reinterpret_cast<BYTE*>(result.pixels.data())),
          invalid);
    return result;
}

// Encodes through the imaging component's PNG encoder into an HGLOBAL-backed stream, then copies
// that stream's bytes out. When translucent is false the pixels are written as 24-bit BGR and
// their alpha is dropped.
std::vector<Byte> Encode(UINT width, UINT height, const std::vector<std::uint32_t>& pixels, bool translucent)
{
    // Declared first, as in Decode, so COM outlives every object below.
    ComScope com;
    ComPtr<IWICImagingFactory> factory;
    CreateFactory(factory);
    const wchar_t* failed = L"The \"Portable Network Graphics\" image could not be encoded";
    ComPtr<IStream> memory;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    // With a null handle the stream allocates its own memory, and TRUE frees that memory when the
    // stream is released.
    Check(CreateStreamOnHGlobal(nullptr, TRUE, memory.out()), failed);
    Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out()), failed);
    Check(encoder->Initialize(memory.get(), WICBitmapEncoderNoCache), failed);
    Check(encoder->CreateNewFrame(frame.out(), nullptr), failed);
    // A null property bag keeps the encoder's default options.
    Check(frame->Initialize(nullptr), failed);
    Check(frame->SetSize(width, height), failed);
    const WICPixelFormatGUID wanted = translucent ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
    WICPixelFormatGUID format = wanted;
    // The encoder may change format to one it supports; the bytes below are laid out only for the
    // wanted format, so any other answer raises.
    Check(frame->SetPixelFormat(&format), failed);
    if (format != wanted)
        throw EPNGError(failed);
    if (translucent) {
        Check(frame->WritePixels(height, width * 4, UINT(pixels.size() * 4),
                                 reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(pixels.data()))),
              failed);
    } else {
        std::vector<Byte> rgb;
        rgb.reserve(pixels.size() * 3);
        // Bytes are taken low first, as blue, green, red: 0xFF102030 gives 30 20 10, the order
        // 24bppBGR expects.
        for (std::uint32_t bgra : pixels)
            rgb.insert(rgb.end(), {Byte(bgra), Byte(bgra >> 8), Byte(bgra >> 16)});
        Check(frame->WritePixels(height, width * 3, UINT(rgb.size()), rgb.data()), failed);
    }
    // The frame is committed before the encoder; the encoder's commit completes the file.
    Check(frame->Commit(), failed);
    Check(encoder->Commit(), failed);
    STATSTG stat{};
    Check(memory->Stat(&stat, STATFLAG_NONAME), failed);
    std::vector<Byte> png(size_t(stat.cbSize.QuadPart));
    const LARGE_INTEGER start{};
    ULONG read = 0;
    // The bytes are read from the stream's start, whatever position the encoder left.
    Check(memory->Seek(start, STREAM_SEEK_SET, nullptr), failed);
    Check(memory->Read(png.data(), ULONG(png.size()), &read), failed);
    if (read != png.size())
        throw EPNGError(failed);
    return png;
}

} // namespace

TPngImage::TPngImage() = default;

TPngImage::~TPngImage() = default;

// Emptying drawing_ makes the next draw rebuild the premultiplied copy. translucent_ ends true
// when any alpha byte is not 0xFF: one 0x80FFFFFF pixel among opaque ones makes the image save as
// RGBA and draw with AlphaBlend. An empty vector leaves it false.
void TPngImage::SetPixels(int width, int height, std::vector<std::uint32_t>&& pixels)
{
    drawing_.SetSize(0, 0);
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    translucent_ = false;
    for (std::uint32_t bgra : pixels_)
        translucent_ = translucent_ || (bgra >> 24) != 0xFF;
}

void TPngImage::Assign(TPersistent* source)
{
    if (auto* other = dynamic_cast<TPngImage*>(source)) {
        // pixels_ is copied whole before SetPixels replaces it, so assigning an image to itself
        // keeps its pixels.
        std::vector<std::uint32_t> copy = other->pixels_;
        SetPixels(other->width_, other->height_, std::move(copy));
        return;
    }
    if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
        const int width = bitmap->Width(), height = bitmap->Height();
        std::vector<std::uint32_t> pixels;
        pixels.reserve(size_t(width) * size_t(height));
        // The default key reads the bottom-left pixel, so an empty bitmap is never keyed.
        const bool keyed = bitmap->Transparent() && width > 0 && height > 0;
        // The key as the bitmap's DIB holds it (BGR), the VCL's default being the bottom-left pixel.
        std::uint32_t key = 0;
        if (keyed) {
            const TColor colour = bitmap->TransparentColor() == clDefault ? bitmap->Pixel(0, height - 1)
                                                                          : ColorToRGB(bitmap->TransparentColor());
            // The key is built as 0x00RRGGBB to compare with the masked DIB value. Red, whose red
            // byte is FF, gives 0x00FF0000.
            key = std::uint32_t(GetRValue(colour)) << 16 | std::uint32_t(GetGValue(colour)) << 8 | GetBValue(colour);
        }
        for (int y = 0; y < height; ++y) {
            const std::uint32_t* row = bitmap->ScanLine(y);
            for (int x = 0; x < width; ++x) {
                // GDI leaves the DIB's fourth byte undefined: the picture is opaque.
                const std::uint32_t bgr = row[x] & 0x00FFFFFFu;
                // A pixel matching the key becomes 0, fully transparent black; every other pixel
                // gets alpha 0xFF.
                pixels.push_back(keyed && bgr == key ? 0u : bgr | 0xFF000000u);
            }
        }
        SetPixels(width, height, std::move(pixels));
        return;
    }
    // Any other source goes to the base class.
    TGraphic::Assign(source);
}

void TPngImage::LoadFromStream(TStream* stream)
{
    // Both the chunk walk and the decoding run before SetPixels, so their exceptions leave the
    // picture as it was.
    Decoded decoded = Decode(ReadChunks(stream));
    SetPixels(int(decoded.width), int(decoded.height), std::move(decoded.pixels));
}

void TPngImage::LoadFromFile(const UnicodeString& path)
{
    // A missing path raises EPNGNotExists here; any other failure to open comes from TFileStream.
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        throw EPNGNotExists(L"The png file could not be loaded because it does not exists.");
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

void TPngImage::LoadFromResourceName(HINSTANCE instance, const UnicodeString& name)
{
    HRSRC found = FindResourceW(instance, name.c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        throw EPNGCouldNotLoadResource(L"The png image could not be loaded from the resource ID.");
    // The resource bytes are copied into a memory stream and rewound, so LoadFromStream starts at
    // the signature.
    TMemoryStream stream;
    stream.WriteBuffer(data, int(SizeofResource(instance, found)));
    stream.SetPosition(0);
    LoadFromStream(&stream);
}

std::vector<Byte> TPngImage::Encoded() const
{
    if (Empty())
        throw EPNGHeaderNotPresent(L"This operation is not valid because the current image contains no valid header.");
    return Encode(UINT(width_), UINT(height_), pixels_, translucent_);
}

// Encoded raises before anything is written, so an empty image leaves the stream untouched.
void TPngImage::SaveToStream(TStream* stream)
{
    const std::vector<Byte> png = Encoded();
    stream->WriteBuffer(png.data(), int(png.size()));
}

void TPngImage::SaveToFile(const UnicodeString& path)
{
    // Encoded before the file is opened: a picture that cannot be saved leaves an existing file
    // as it was.
    const std::vector<Byte> png = Encoded();
    TFileStream file(path, fmCreate);
    file.WriteBuffer(png.data(), int(png.size()));
}

TBitmap* TPngImage::DrawingBitmap()
{
    // The copy is built only when it was emptied by SetPixels and there are pixels to draw. Later
    // draws reuse it.
    if (drawing_.Empty() && !Empty()) {
        drawing_.SetSize(width_, height_);
        for (int y = 0; y < height_; ++y) {
            std::uint32_t* out = drawing_.ScanLine(y);
            const std::uint32_t* in = pixels_.data() + size_t(y) * size_t(width_);
            for (int x = 0; x < width_; ++x) {
                const std::uint32_t bgra = in[x], alpha = bgra >> 24;
                // Each channel becomes channel × alpha / 255, rounded. Channel 200 at alpha 128
                // gives (25600 + 127) / 255 = 100. Alpha 255 leaves the channel unchanged.
                auto premultiplied = [&](int shift) { return ((bgra >> shift & 0xFF) * alpha + 127) / 255 << shift; };
                out[x] = alpha << 24 | premultiplied(16) | premultiplied(8) | premultiplied(0);
            }
        }
    }
    return &drawing_;
}

void TPngImage::Draw(TCanvas* canvas, const TRect& rect)
{
    TBitmap* bitmap = DrawingBitmap();
    // An empty picture draws nothing.
    if (bitmap->Empty())
        return;
    HDC target = canvas->Handle();
    HDC source = bitmap->Canvas()->Handle();
    if (translucent_) {
        // Per-pixel alpha with a constant alpha of 255 makes AlphaBlend take the premultiplied
        // values as they are. Both branches stretch width_ × height_ to rect.
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        AlphaBlend(target, rect.Left, rect.Top, rect.Width(), rect.Height(), source, 0, 0, width_, height_, blend);
    } else {
        StretchBlt(target, rect.Left, rect.Top, rect.Width(), rect.Height(), source, 0, 0, width_, height_, SRCCOPY);
    }
}

} // namespace vcl
