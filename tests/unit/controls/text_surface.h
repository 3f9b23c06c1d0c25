// A white 32-bit top-down DIB with a memory DC, a TrueType font selected and a transparent
// background: what the text tests draw into, and compare pixel by pixel.
#pragma once

#include <doctest/doctest.h>

#include <cstdint>
#include <string>
#include <windows.h>

// Owns a memory DC, a DIB section and a font, and restores and deletes all three in the
// destructor, so copying is deleted to keep two objects from deleting the same handles.
class TextSurface {
public:
    TextSurface(int width, int height, int fontHeight = -13) : width_(width), height_(height)
    {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so row y starts at bits_[y * width_] and
        // pixel() indexes without flipping.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        REQUIRE(bitmap_);
        bits_ = static_cast<std::uint32_t*>(bits);
        // The DC's original bitmap and font are kept so the destructor can select them back before
        // deleting ours.
        oldBitmap_ = SelectObject(dc_, bitmap_);
        font_ = CreateFontW(fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
        REQUIRE(font_);
        oldFont_ = SelectObject(dc_, font_);
        // Fills the whole surface white before any drawing, so blank() with its default colour
        // holds on a fresh surface.
        clear(0xFFFFFF);
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, 0x000000);
    }
    ~TextSurface()
    {
        // Selects the originals back first, because an object still selected into a DC should not
        // be deleted.
        SelectObject(dc_, oldFont_);
        SelectObject(dc_, oldBitmap_);
        DeleteObject(font_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    TextSurface(const TextSurface&) = delete;
    TextSurface& operator=(const TextSurface&) = delete;

    HDC dc() const { return dc_; }
    HFONT font() const { return font_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void clear(COLORREF colour)
    {
        RECT all{0, 0, width_, height_};
        COLORREF old = SetBkColor(dc_, colour);
        // ETO_OPAQUE with an empty string fills the rectangle with the background colour and draws
        // no glyphs; the old colour is restored so later text is unaffected.
        ExtTextOutW(dc_, 0, 0, ETO_OPAQUE, &all, L"", 0, nullptr);
        SetBkColor(dc_, old);
    }

    // 0x00RRGGBB as the DIB holds it.
    std::uint32_t pixel(int x, int y) const
    {
        // Drawing calls may still sit in GDI's batch; the flush makes them reach the bits before
        // they are read.
        GdiFlush();
        // Drops the top byte of the 32-bit pixel, leaving red in bits 16 to 23 and blue in bits 0
        // to 7.
        return bits_[y * width_ + x] & 0xFFFFFF;
    }
    // Turns a COLORREF (0x00BBGGRR) into the DIB's 0x00RRGGBB, e.g. RGB(0x12, 0x34, 0x56) =
    // 0x563412 gives 0x123456, so it can be compared with pixel().
    static std::uint32_t dib_colour(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

    bool any_pixel(std::uint32_t rgb) const
    {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (pixel(x, y) == rgb)
                    return true;
        return false;
    }

    // "" when both hold the same pixels, else where they first differ.
    std::string difference(const TextSurface& other) const
    {
        // Scans row by row over this surface's size, so other must be at least as large; the first
        // mismatch in that order is reported.
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (pixel(x, y) != other.pixel(x, y)) {
                    char text[96];
                    wsprintfA(text, "first difference at (%d, %d): %06X, expected %06X", x, y, pixel(x, y),
                              other.pixel(x, y));
                    return text;
                }
        return "";
    }

    // Nothing but the background colour: nothing was drawn.
    bool blank(std::uint32_t rgb = 0xFFFFFF) const
    {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (pixel(x, y) != rgb)
                    return false;
        return true;
    }

    // Measures with whatever font is selected into the DC, which is font_ unless a test selected
    // another.
    SIZE extent(const std::wstring& text) const
    {
        SIZE size{};
        GetTextExtentPoint32W(dc_, text.c_str(), int(text.size()), &size);
        return size;
    }

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};
