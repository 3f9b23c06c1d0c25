#include "vcl/Graphics.h"

#include <algorithm>
#include <cstring>

namespace vcl {

// --- TBitmap -----------------------------------------------------------------------------------

class TBitmap::BitmapCanvas : public TCanvas {
public:
    explicit BitmapCanvas(TBitmap* bitmap) : bitmap_(bitmap) {}
    ~BitmapCanvas() override { release(); }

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
        if (!bitmap_->bitmap_)
            bitmap_->SetSize(std::max(bitmap_->width_, 1), std::max(bitmap_->height_, 1));
        oldBitmap_ = SelectObject(memoryDc_, bitmap_->bitmap_);
        dc_ = memoryDc_;
    }

private:
    TBitmap* bitmap_;
    HDC memoryDc_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
};

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

TBitmap::~TBitmap()
{
    delete canvas_;
    release();
}

void TBitmap::release()
{
    if (canvas_)
        static_cast<BitmapCanvas*>(canvas_)->release();
    if (bitmap_)
        DeleteObject(bitmap_);
    bitmap_ = nullptr;
    bits_ = nullptr;
}

void TBitmap::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_ && (bitmap_ || width == 0 || height == 0))
        return;
    std::vector<std::uint32_t> old;
    const int oldWidth = width_, oldHeight = height_;
    if (bits_)
        old.assign(bits_, bits_ + size_t(oldWidth) * size_t(oldHeight));
    release();
    width_ = width;
    height_ = height;
    if (width == 0 || height == 0)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_)
        throw EOutOfMemory(L"Out of system resources");
    bits_ = static_cast<std::uint32_t*>(bits);
    std::fill(bits_, bits_ + size_t(width) * size_t(height), 0x00FFFFFFu);
    for (int y = 0; y < std::min(height, oldHeight); ++y)
        std::memcpy(bits_ + size_t(y) * size_t(width), old.data() + size_t(y) * size_t(oldWidth),
                    sizeof(std::uint32_t) * size_t(std::min(width, oldWidth)));
}

TCanvas* TBitmap::Canvas()
{
    if (!canvas_)
        canvas_ = new BitmapCanvas(this);
    return canvas_;
}

std::uint32_t* TBitmap::ScanLine(int y)
{
    if (!bits_ || y < 0 || y >= height_)
        throw EInvalidOperation(L"Scan line index out of range");
    GdiFlush();
    return bits_ + size_t(y) * size_t(width_);
}

TColor TBitmap::Pixel(int x, int y) const
{
    if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_)
        return clNone;
    GdiFlush();
    const std::uint32_t bgra = bits_[size_t(y) * size_t(width_) + size_t(x)];
    // BGRA in memory -> 0x00BBGGRR
    return TColor(((bgra & 0xFF) << 16) | (bgra & 0xFF00) | ((bgra >> 16) & 0xFF));
}

void TBitmap::Assign(TPersistent* source)
{
    if (auto* other = dynamic_cast<TBitmap*>(source)) {
        SetSize(0, 0);
        SetSize(other->width_, other->height_);
        if (bits_ && other->bits_) {
            GdiFlush();
            std::memcpy(bits_, other->bits_, sizeof(std::uint32_t) * size_t(width_) * size_t(height_));
        }
        pixelFormat_ = other->pixelFormat_;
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
    HDC source = Canvas()->Handle();
    if (Transparent()) {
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
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width_;
    header.biHeight = -height_;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    const DWORD pixelBytes = DWORD(width_) * DWORD(height_) * 4;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + pixelBytes;
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        throw EFCreateError(L"Cannot create file \"" + path + L"\"");
    DWORD written = 0;
    GdiFlush();
    const bool ok = WriteFile(out, &file, sizeof file, &written, nullptr) &&
                    WriteFile(out, &header, sizeof header, &written, nullptr) &&
                    (pixelBytes == 0 || WriteFile(out, bits_, pixelBytes, &written, nullptr));
    CloseHandle(out);
    if (!ok)
        throw EWriteError(L"Stream write error");
}

void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width)
{
    rect.Bottom -= 1;
    rect.Right -= 1;
    for (int i = 0; i < width; ++i) {
        canvas->Pen()->SetColor(topColor);
        const TPoint topLeft[] = {{rect.Left, rect.Bottom}, {rect.Left, rect.Top}, {rect.Right, rect.Top}};
        canvas->Polyline(topLeft, 3);
        canvas->Pen()->SetColor(bottomColor);
        const TPoint bottomRight[] = {{rect.Right, rect.Top}, {rect.Right, rect.Bottom}, {rect.Left - 1, rect.Bottom}};
        canvas->Polyline(bottomRight, 3);
        rect.Inflate(-1, -1);
    }
    rect.Bottom += 1;
    rect.Right += 1;
}

} // namespace vcl
