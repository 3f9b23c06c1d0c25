/*
 * Keeps each bitmap's pixels in a top-down DIB section laid out by its pixel format (pfDevice as
 * 32 bits), so code can read pixels straight from memory while GDI draws into the same memory
 * through a canvas that holds a memory DC. rebuild is the one place a DIB is replaced: SetSize,
 * SetPixelFormat and Assign all go through it, and it makes the canvas let go of the old bitmap
 * before copying or converting the pixels that fit. Code that reads bits_ directly calls GdiFlush
 * first, so pending GDI drawing has landed. Loading goes through LoadImageW and a blit into a
 * fresh DIB, and saving writes the rows bottom-up.
 */
#include "vcl/Graphics.h"

#include <algorithm>
#include <cstring>

namespace vcl {

// --- TBitmap -----------------------------------------------------------------------------------

class TBitmap::BitmapCanvas : public TCanvas {
public:
    // bitmap_ points back to the owning TBitmap, which deletes this canvas in its destructor.
    explicit BitmapCanvas(TBitmap* bitmap) : bitmap_(bitmap) {}
    ~BitmapCanvas() override { release(); }

    // Puts the DC's original bitmap back before deleting the DC, so the HBITMAP is no longer
    // selected anywhere when rebuild or the destructor deletes it; dc_ is cleared along with
    // memoryDc_ so the canvas keeps no handle to the deleted DC.
    void release()
    {
        if (memoryDc_) {
            DeselectObjects();
            SelectObject(memoryDc_, oldBitmap_);
            DeleteDC(memoryDc_);
            memoryDc_ = nullptr;
            dc_ = nullptr;
        }
    }

protected:
    void CreateHandle() override
    {
        memoryDc_ = CreateCompatibleDC(nullptr);
        // A canvas asked for before any size is set still gets a bitmap to draw into: a 0x0 bitmap
        // becomes 1x1 here, since max(0, 1) = 1.
        if (!bitmap_->bitmap_)
            bitmap_->SetSize(std::max(bitmap_->width_, 1), std::max(bitmap_->height_, 1));
        oldBitmap_ = SelectObject(memoryDc_, bitmap_->bitmap_);
        dc_ = memoryDc_;
    }

private:
    TBitmap* bitmap_;
    HDC memoryDc_ = nullptr;
    // The bitmap the new DC started with, restored by release.
    HGDIOBJ oldBitmap_ = nullptr;
};

namespace {

// pfDevice is a 32-bit DIB as well: its pixels stay directly readable.
TPixelFormat dib_layout(TPixelFormat format) { return format == pfDevice ? pf32bit : format; }

// pf15bit and pf16bit both store 16 bits per pixel, and pfDevice counts as 32 through dib_layout.
// For row_bytes, width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12 bytes per row.
int bits_per_pixel(TPixelFormat format)
{
    switch (dib_layout(format)) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit: case pf16bit: return 16;
    case pf24bit: return 24;
    default: return 32;
    }
}

// DIB rows are padded to whole 32-bit words.
size_t row_bytes(int width, TPixelFormat format) { return (size_t(width) * size_t(bits_per_pixel(format)) + 31) / 32 * 4; }

// RGBQUAD stores blue, green, red, reserved, so the arguments are reordered here.
RGBQUAD quad(BYTE red, BYTE green, BYTE blue) { return RGBQUAD{blue, green, red, 0}; }

// The colour tables of the palette formats, as the framework gives a new bitmap: black and white,
// the 16 colours of the system palette, the halftone palette.
std::vector<RGBQUAD> palette_for(TPixelFormat format)
{
    switch (format) {
    case pf1bit: return {quad(0, 0, 0), quad(255, 255, 255)};
    case pf4bit:
        return {quad(0, 0, 0),       quad(128, 0, 0),   quad(0, 128, 0),   quad(128, 128, 0),
                quad(0, 0, 128),     quad(128, 0, 128), quad(0, 128, 128), quad(192, 192, 192),
                quad(128, 128, 128), quad(255, 0, 0),   quad(0, 255, 0),   quad(255, 255, 0),
                quad(0, 0, 255),     quad(255, 0, 255), quad(0, 255, 255), quad(255, 255, 255)};
    case pf8bit: {
        HDC screen = GetDC(nullptr);
        HPALETTE halftone = CreateHalftonePalette(screen);
        ReleaseDC(nullptr, screen);
        PALETTEENTRY entries[256]{};
        // If CreateHalftonePalette fails, count is 0 and the pf8bit palette comes back empty.
        const UINT count = halftone ? GetPaletteEntries(halftone, 0, 256, entries) : 0;
        if (halftone)
            DeleteObject(halftone);
        std::vector<RGBQUAD> palette;
        for (UINT i = 0; i < count; ++i)
            palette.push_back(quad(entries[i].peRed, entries[i].peGreen, entries[i].peBlue));
        return palette;
    }
    default: return {};
    }
}

// BITMAPINFO for a top-down DIB of the format: the header, then the colour table or, for
// pf16bit (5-6-5), the three channel masks.
std::vector<BYTE> dib_info(int width, int height, TPixelFormat format, const std::vector<RGBQUAD>& palette)
{
    // 16-bit DIBs need BI_BITFIELDS with explicit masks for 5-6-5; pf15bit stays BI_RGB, which GDI
    // reads as 5-5-5.
    const bool masks = format == pf16bit;
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + (masks ? 3 * sizeof(DWORD) : palette.size() * sizeof(RGBQUAD)));
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    // A negative height makes the DIB top-down, so row 0 starts at bits_; ScanLine and Pixel
    // depend on this.
    header->biHeight = -height;
    header->biPlanes = 1;
    header->biBitCount = WORD(bits_per_pixel(format));
    header->biCompression = masks ? BI_BITFIELDS : BI_RGB;
    header->biClrUsed = DWORD(palette.size());
    if (masks) {
        const DWORD channels[] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), channels, sizeof channels);
    } else if (!palette.empty()) {
        std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), palette.data(), palette.size() * sizeof(RGBQUAD));
    }
    return info;
}

// BitBlt between two bitmaps that no DC holds; GDI converts between formats.
void blit(HBITMAP target, HBITMAP source, int width, int height, DWORD rop)
{
    HDC targetDc = CreateCompatibleDC(nullptr);
    // With no source (the WHITENESS fill), no source DC is made, and BitBlt gets a null source DC.
    HDC sourceDc = source ? CreateCompatibleDC(nullptr) : nullptr;
    HGDIOBJ oldTarget = SelectObject(targetDc, target);
    HGDIOBJ oldSource = source ? SelectObject(sourceDc, source) : nullptr;
    BitBlt(targetDc, 0, 0, width, height, sourceDc, 0, 0, rop);
    if (source) {
        SelectObject(sourceDc, oldSource);
        DeleteDC(sourceDc);
    }
    SelectObject(targetDc, oldTarget);
    DeleteDC(targetDc);
}

} // namespace

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

// The canvas goes first: its release deselects and deletes the DC before the bitmap itself is
// deleted.
TBitmap::~TBitmap()
{
    delete canvas_;
    if (bitmap_)
        DeleteObject(bitmap_);
}

void TBitmap::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Returns early only when the size is unchanged and either a DIB exists or one side is zero;
    // negative sizes have already been clamped to 0.
    if (width == width_ && height == height_ && (bitmap_ || width == 0 || height == 0))
        return;
    rebuild(width, height, pixelFormat_);
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    if (format != pixelFormat_)
        rebuild(width_, height_, format);
}

// The old handle, bits and size are kept until the new DIB holds their pixels; the old bitmap is
// deleted last. If CreateDIBSection fails, the old bitmap is deleted, the size drops to 0x0 and
// EOutOfMemory is thrown.
void TBitmap::rebuild(int width, int height, TPixelFormat format)
{
    // The canvas's DC lets go of the old bitmap; it selects the new one when next asked.
    if (canvas_)
        static_cast<BitmapCanvas*>(canvas_)->release();
    HBITMAP oldBitmap = bitmap_;
    const std::uint8_t* oldBits = bits_;
    const int oldWidth = width_, oldHeight = height_;
    const TPixelFormat oldFormat = pixelFormat_;
    bitmap_ = nullptr;
    bits_ = nullptr;
    width_ = width;
    height_ = height;
    pixelFormat_ = format;
    // The palette follows the layout, so pfDevice and the direct-colour formats get none and
    // biClrUsed becomes 0.
    palette_ = palette_for(dib_layout(format));
    if (width > 0 && height > 0) {
        const std::vector<BYTE> info = dib_info(width, height, dib_layout(format), palette_);
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits,
                                   nullptr, 0);
        if (!bitmap_) {
            if (oldBitmap)
                DeleteObject(oldBitmap);
            width_ = height_ = 0;
            throw EOutOfMemory(L"Out of system resources");
        }
        bits_ = static_cast<std::uint8_t*>(bits);
        const size_t stride = row_bytes(width, format);
        // 32-bit pixels are filled as white with a zero top byte; a 10x2 bitmap has a 40-byte
        // stride, so 40 / 4 * 2 = 20 words. Other layouts are filled with WHITENESS, which GDI
        // maps into the format.
        if (dib_layout(format) == pf32bit)
            std::fill_n(reinterpret_cast<std::uint32_t*>(bits_), stride / 4 * size_t(height), 0x00FFFFFFu);
        else
            blit(bitmap_, nullptr, width, height, WHITENESS);
        // The pixels that fit are kept: copied as they are within one layout, converted by GDI across layouts.
        if (oldBitmap && oldWidth > 0 && oldHeight > 0) {
            // Pending GDI drawing on the old bitmap must land before oldBits is read directly.
            GdiFlush();
            if (dib_layout(oldFormat) == dib_layout(format)) {
                const size_t oldStride = row_bytes(oldWidth, oldFormat);
                // Copies the bytes that hold the narrower width's pixels, capped at the old
                // stride; for pf24bit widening from 2 to 4 pixels that is min(8, (48 + 7) / 8) = 6
                // bytes.
                const size_t copied = std::min(oldStride, (size_t(std::min(width, oldWidth)) * size_t(bits_per_pixel(format)) + 7) / 8);
                for (int y = 0; y < std::min(height, oldHeight); ++y)
                    std::memcpy(bits_ + size_t(y) * stride, oldBits + size_t(y) * oldStride, copied);
            } else {
                // Across layouts, GDI converts the overlapping area and maps palette formats to
                // their nearest colours.
                blit(bitmap_, oldBitmap, std::min(width, oldWidth), std::min(height, oldHeight), SRCCOPY);
            }
        }
    }
    if (oldBitmap)
        DeleteObject(oldBitmap);
}

// The canvas is made on first use and owned by the bitmap.
TCanvas* TBitmap::Canvas()
{
    if (!canvas_)
        canvas_ = new BitmapCanvas(this);
    return canvas_;
}

void* TBitmap::ScanLine(int y)
{
    // Throws, rather than returning null, for a bitmap with no DIB or a row outside 0..height-1.
    if (!bits_ || y < 0 || y >= height_)
        throw EInvalidOperation(L"Scan line index out of range");
    GdiFlush();
    return bits_ + size_t(y) * row_bytes(width_, pixelFormat_);
}

TColor TBitmap::Pixel(int x, int y) const
{
    // Outside the bitmap, or with no DIB, the result is clNone, not an exception.
    if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_)
        return clNone;
    GdiFlush();
    const std::uint8_t* row = bits_ + size_t(y) * row_bytes(width_, pixelFormat_);
    // Packs channels red-low, blue-high, as COLORREF does.
    auto rgb = [](unsigned red, unsigned green, unsigned blue) { return TColor(red | (green << 8) | (blue << 16)); };
    // 5 or 6 bits of a channel widened to 8, as GDI does.
    auto widen5 = [](unsigned v) { return (v << 3) | (v >> 2); };
    // Repeats the high bits into the low ones, so 63 widens to 252 | 3 = 255 and 0 stays 0.
    auto widen6 = [](unsigned v) { return (v << 2) | (v >> 4); };
    switch (dib_layout(pixelFormat_)) {
    case pf1bit: case pf4bit: case pf8bit: {
        const int bpp = bits_per_pixel(pixelFormat_);
        const unsigned bit = unsigned(x) * unsigned(bpp);
        // Indexes are packed from the most significant bits: in pf4bit, x = 3 gives bit 12, byte
        // 1, shift 8 - 4 - 4 = 0, the low nibble.
        const unsigned index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        // An index with no palette entry, as with an empty halftone palette, reads as black.
        if (index >= palette_.size())
            return clBlack;
        return rgb(palette_[index].rgbRed, palette_[index].rgbGreen, palette_[index].rgbBlue);
    }
    case pf15bit: {
        // Little-endian 5-5-5, with red in bits 10 to 14.
        const unsigned v = unsigned(row[2 * x]) | (unsigned(row[2 * x + 1]) << 8);
        return rgb(widen5((v >> 10) & 31), widen5((v >> 5) & 31), widen5(v & 31));
    }
    case pf16bit: {
        const unsigned v = unsigned(row[2 * x]) | (unsigned(row[2 * x + 1]) << 8);
        return rgb(widen5((v >> 11) & 31), widen6((v >> 5) & 63), widen5(v & 31));
    }
    // 24- and 32-bit pixels are stored blue first.
    case pf24bit: return rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default: return rgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    }
}

void TBitmap::Assign(TPersistent* source)
{
    if (auto* other = dynamic_cast<TBitmap*>(source)) {
        if (other == this)
            return;
        // Rebuilding at 0x0 first drops this bitmap's pixels, so SetSize builds a fresh white DIB
        // in the source's format; same format and size then mean the same stride, so one memcpy
        // copies every row.
        rebuild(0, 0, other->pixelFormat_);
        SetSize(other->width_, other->height_);
        if (bits_ && other->bits_) {
            GdiFlush();
            std::memcpy(bits_, other->bits_, row_bytes(width_, pixelFormat_) * size_t(height_));
        }
        transparentColor_ = other->transparentColor_;
        SetTransparent(other->Transparent());
        return;
    }
    TPersistent::Assign(source);
}

void TBitmap::Draw(TCanvas* canvas, const TRect& rect)
{
    if (!bitmap_)
        return;
    // The bitmap's own canvas DC is the source, made on demand, and the whole bitmap is stretched
    // into rect.
    HDC source = Canvas()->Handle();
    if (Transparent()) {
        // With clDefault, the key is the colour of the bottom-left pixel.
        const TColor key = transparentColor_ == clDefault ? Pixel(0, height_ - 1) : ColorToRGB(transparentColor_);
        TransparentBlt(canvas->Handle(), rect.Left, rect.Top, rect.Width(), rect.Height(), source, 0, 0, width_,
                       height_, COLORREF(key));
    } else {
        StretchBlt(canvas->Handle(), rect.Left, rect.Top, rect.Width(), rect.Height(), source, 0, 0, width_, height_,
                   SRCCOPY);
    }
}

namespace {

// Copies any GDI bitmap into the DIB section of `target`.
void copy_from_gdi_bitmap(TBitmap& target, HBITMAP source)
{
    BITMAP info{};
    GetObjectW(source, sizeof info, &info);
    // Resizing to 0x0 first forces a new white DIB even when the size already matches. The target
    // keeps its own pixel format, with BitBlt converting. The source bitmap is deleted here, so
    // callers hand over its ownership.
    target.SetSize(0, 0);
    target.SetSize(info.bmWidth, info.bmHeight);
    HDC sourceDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(sourceDc, source);
    BitBlt(target.Canvas()->Handle(), 0, 0, info.bmWidth, info.bmHeight, sourceDc, 0, 0, SRCCOPY);
    SelectObject(sourceDc, old);
    DeleteDC(sourceDc);
    DeleteObject(source);
}

} // namespace

// A resource that cannot be loaded gives false, where LoadFromFile throws.
bool TBitmap::LoadFromResourceName(HINSTANCE instance, const UnicodeString& name)
{
    HBITMAP loaded = HBITMAP(LoadImageW(instance, name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!loaded)
        return false;
    copy_from_gdi_bitmap(*this, loaded);
    return true;
}

void TBitmap::LoadFromFile(const UnicodeString& path)
{
    HBITMAP loaded = HBITMAP(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!loaded)
        throw EInvalidGraphic(L"Bitmap image is not valid");
    copy_from_gdi_bitmap(*this, loaded);
}

void TBitmap::SaveToFile(const UnicodeString& path)
{
    // Bottom-up rows, as bitmap files usually hold them: every reader takes those.
    std::vector<BYTE> info = dib_info(width_, height_, dib_layout(pixelFormat_), palette_);
    // A positive height marks the rows as bottom-up, which is why the loop below starts at the
    // last row.
    reinterpret_cast<BITMAPINFOHEADER*>(info.data())->biHeight = height_;
    const size_t stride = row_bytes(width_, pixelFormat_);
    BITMAPFILEHEADER file{};
    const DWORD pixelBytes = DWORD(stride * size_t(height_));
    file.bfType = 0x4D42;
    // The pixels follow the file header, the info header and its colour table or masks.
    file.bfOffBits = DWORD(sizeof file + info.size());
    file.bfSize = file.bfOffBits + pixelBytes;
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        throw EFCreateError(L"Cannot create file \"" + path + L"\"");
    DWORD written = 0;
    GdiFlush();
    bool ok = WriteFile(out, &file, sizeof file, &written, nullptr) &&
              WriteFile(out, info.data(), DWORD(info.size()), &written, nullptr);
    for (int y = height_ - 1; ok && y >= 0; --y)
        ok = WriteFile(out, bits_ + size_t(y) * stride, DWORD(stride), &written, nullptr) && written == stride;
    CloseHandle(out);
    if (!ok)
        throw EWriteError(L"Stream write error");
}

void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width)
{
    // The right and bottom edges are pulled in by one so the lines fall on the last pixels inside
    // rect. Each pass draws one ring and insets by one, so (0,0,10,10) with width 2 comes back as
    // (2,2,8,8).
    rect.Bottom -= 1;
    rect.Right -= 1;
    for (int i = 0; i < width; ++i) {
        canvas->Pen()->SetColor(topColor);
        const TPoint topLeft[] = {{rect.Left, rect.Bottom}, {rect.Left, rect.Top}, {rect.Right, rect.Top}};
        canvas->Polyline(topLeft, 3);
        canvas->Pen()->SetColor(bottomColor);
        // The bottom line ends at Left - 1 so that the bottom-left pixel is drawn even when a
        // polyline leaves out its final point, as GDI's lines do.
        const TPoint bottomRight[] = {{rect.Right, rect.Top}, {rect.Right, rect.Bottom}, {rect.Left - 1, rect.Bottom}};
        canvas->Polyline(bottomRight, 3);
        rect.Inflate(-1, -1);
    }
    rect.Bottom += 1;
    rect.Right += 1;
}

} // namespace vcl
