#include "vcl/Graphics.h"

#include <algorithm>
#include <cstring>

namespace vcl {

TColor ColorToRGB(TColor color)
{
    if (color < 0 || (std::uint32_t(color) & 0xFF000000u) == 0xFF000000u)
        return TColor(GetSysColor(int(std::uint32_t(color) & 0xFF)));
    return color;
}

namespace {

COLORREF gdi_color(TColor color) { return COLORREF(ColorToRGB(color)) & 0xFFFFFF; }

} // namespace

// --- TGraphicsObject --------------------------------------------------------------------------

TGraphicsObject::~TGraphicsObject() { ReleaseHandle(); }

void TGraphicsObject::ReleaseHandle()
{
    if (handle_) {
        DeleteObject(handle_);
        handle_ = nullptr;
    }
}

void TGraphicsObject::Changed()
{
    ReleaseHandle();
    if (OnChange)
        OnChange(this);
}

// --- TFont -------------------------------------------------------------------------------------

TFont::TFont() = default;

void TFont::Assign(TPersistent* source)
{
    if (auto* font = dynamic_cast<TFont*>(source)) {
        name_ = font->name_;
        height_ = font->height_;
        color_ = font->color_;
        style_ = font->style_;
        charset_ = font->charset_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

HFONT TFont::Handle()
{
    if (!handle_) {
        LOGFONTW log{};
        log.lfHeight = height_;
        log.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
        log.lfItalic = style_.Contains(fsItalic);
        log.lfUnderline = style_.Contains(fsUnderline);
        log.lfStrikeOut = style_.Contains(fsStrikeOut);
        log.lfCharSet = charset_;
        log.lfQuality = DEFAULT_QUALITY;
        lstrcpynW(log.lfFaceName, name_.c_str(), LF_FACESIZE);
        handle_ = CreateFontIndirectW(&log);
    }
    return HFONT(handle_);
}

void TFont::SetName(const UnicodeString& name)
{
    if (name != name_) {
        name_ = name;
        Changed();
    }
}

int TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }

void TFont::SetSize(int size) { SetHeight(-MulDiv(size, pixelsPerInch_, 72)); }

void TFont::SetHeight(int height)
{
    if (height != height_) {
        height_ = height;
        Changed();
    }
}

void TFont::SetColor(TColor color)
{
    if (color != color_) {
        color_ = color;
        // The colour is not part of the GDI font: keep the handle, tell the listeners.
        if (OnChange)
            OnChange(this);
    }
}

void TFont::SetStyle(TFontStyles style)
{
    if (!(style == style_)) {
        style_ = style;
        Changed();
    }
}

void TFont::SetCharset(BYTE charset)
{
    if (charset != charset_) {
        charset_ = charset;
        Changed();
    }
}

// --- TPen --------------------------------------------------------------------------------------

void TPen::Assign(TPersistent* source)
{
    if (auto* pen = dynamic_cast<TPen*>(source)) {
        color_ = pen->color_;
        width_ = pen->width_;
        style_ = pen->style_;
        mode_ = pen->mode_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

HPEN TPen::Handle()
{
    if (!handle_) {
        static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
        handle_ = CreatePen(styles[style_], width_, gdi_color(color_));
    }
    return HPEN(handle_);
}

void TPen::SetColor(TColor color)
{
    if (color != color_) {
        color_ = color;
        Changed();
    }
}

void TPen::SetWidth(int width)
{
    if (width != width_) {
        width_ = width;
        Changed();
    }
}

void TPen::SetStyle(TPenStyle style)
{
    if (style != style_) {
        style_ = style;
        Changed();
    }
}

void TPen::SetMode(TPenMode mode)
{
    if (mode != mode_) {
        mode_ = mode;
        Changed();
    }
}

// --- TBrush ------------------------------------------------------------------------------------

void TBrush::Assign(TPersistent* source)
{
    if (auto* brush = dynamic_cast<TBrush*>(source)) {
        color_ = brush->color_;
        style_ = brush->style_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

HBRUSH TBrush::Handle()
{
    if (!handle_) {
        switch (style_) {
        case bsSolid: handle_ = CreateSolidBrush(gdi_color(color_)); break;
        case bsClear: handle_ = nullptr; return HBRUSH(GetStockObject(NULL_BRUSH));
        default: {
            static const int hatches[] = {0, 0, HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
            handle_ = CreateHatchBrush(hatches[style_], gdi_color(color_));
        }
        }
    }
    return HBRUSH(handle_);
}

void TBrush::SetColor(TColor color)
{
    if (color != color_) {
        color_ = color;
        if (style_ == bsClear)
            style_ = bsSolid;
        Changed();
    }
}

void TBrush::SetStyle(TBrushStyle style)
{
    if (style != style_) {
        style_ = style;
        Changed();
    }
}

// --- TCanvas -----------------------------------------------------------------------------------

TCanvas::TCanvas() = default;

TCanvas::~TCanvas() { DeselectObjects(); }

HDC TCanvas::Handle()
{
    if (!dc_)
        CreateHandle();
    return dc_;
}

void TCanvas::SetHandle(HDC dc)
{
    if (dc == dc_)
        return;
    DeselectObjects();
    dc_ = dc;
}

void TCanvas::SelectObjects()
{
    HDC dc = Handle();
    if (!dc)
        return;
    HGDIOBJ previousFont = SelectObject(dc, font_.Handle());
    HGDIOBJ previousPen = SelectObject(dc, pen_.Handle());
    HGDIOBJ previousBrush = SelectObject(dc, brush_.Handle());
    if (!oldFont_) {
        oldFont_ = previousFont;
        oldPen_ = previousPen;
        oldBrush_ = previousBrush;
    }
    SetTextColor(dc, gdi_color(font_.Color()));
    SetBkColor(dc, gdi_color(brush_.Color()));
    SetBkMode(dc, brush_.Style() == bsClear ? TRANSPARENT : OPAQUE);
    SetROP2(dc, R2_BLACK + int(pen_.Mode()));
}

void TCanvas::DeselectObjects()
{
    if (dc_ && oldFont_) {
        SelectObject(dc_, oldFont_);
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBrush_);
    }
    oldFont_ = oldPen_ = oldBrush_ = nullptr;
}

void TCanvas::FillRect(const TRect& rect)
{
    SelectObjects();
    const RECT r = rect;
    if (brush_.Style() != bsClear)
        ::FillRect(dc_, &r, brush_.Handle());
}

void TCanvas::FrameRect(const TRect& rect)
{
    SelectObjects();
    const RECT r = rect;
    ::FrameRect(dc_, &r, brush_.Handle());
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    SelectObjects();
    ::Rectangle(dc_, left, top, right, bottom);
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    SelectObjects();
    ::RoundRect(dc_, left, top, right, bottom, width, height);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    SelectObjects();
    ::Ellipse(dc_, left, top, right, bottom);
}

void TCanvas::Polygon(const TPoint* points, int count)
{
    SelectObjects();
    std::vector<POINT> gdi(points, points + count);
    ::Polygon(dc_, gdi.data(), count);
}

void TCanvas::Polyline(const TPoint* points, int count)
{
    SelectObjects();
    std::vector<POINT> gdi(points, points + count);
    ::Polyline(dc_, gdi.data(), count);
}

void TCanvas::MoveTo(int x, int y)
{
    penPos_ = {x, y};
    if (Handle())
        MoveToEx(dc_, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y)
{
    SelectObjects();
    MoveToEx(dc_, penPos_.X, penPos_.Y, nullptr);
    ::LineTo(dc_, x, y);
    penPos_ = {x, y};
}

void TCanvas::TextOut(int x, int y, const UnicodeString& text)
{
    SelectObjects();
    ExtTextOutW(dc_, x, y, 0, nullptr, text.c_str(), UINT(text.Length()), nullptr);
    MoveTo(x + TextWidth(text), y);
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const UnicodeString& text)
{
    SelectObjects();
    const RECT r = rect;
    const UINT options = ETO_CLIPPED | (brush_.Style() != bsClear ? ETO_OPAQUE : 0);
    ExtTextOutW(dc_, x, y, options, &r, text.c_str(), UINT(text.Length()), nullptr);
}

TSize TCanvas::TextExtent(const UnicodeString& text)
{
    SelectObjects();
    SIZE size{};
    GetTextExtentPoint32W(dc_, text.c_str(), text.Length(), &size);
    return {size.cx, size.cy};
}

int TCanvas::TextWidth(const UnicodeString& text) { return TextExtent(text).cx; }
int TCanvas::TextHeight(const UnicodeString& text) { return TextExtent(text).cy; }

void TCanvas::Draw(int x, int y, TGraphic* graphic)
{
    if (graphic && !graphic->Empty())
        graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic)
{
    if (graphic)
        graphic->Draw(this, rect);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect)
{
    SelectObjects();
    StretchBlt(dc_, dest.Left, dest.Top, dest.Width(), dest.Height(), source->Handle(), sourceRect.Left,
               sourceRect.Top, sourceRect.Width(), sourceRect.Height(), SRCCOPY);
}

TColor TCanvas::Pixel(int x, int y)
{
    return TColor(GetPixel(Handle(), x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    ::SetPixel(Handle(), x, y, gdi_color(color));
}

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
