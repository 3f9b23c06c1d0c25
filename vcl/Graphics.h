// Stand-in for the VCL's Graphics unit: colours, fonts, pens and brushes (GraphicsObjects.h), the
// canvas over a device context (GraphicsCanvas.h), and here the graphics and bitmaps.
#pragma once

#include "vcl/GraphicsCanvas.h"
#include "vcl/GraphicsObjects.h"

#include <cstdint>
#include <vector>
#include <windows.h>

namespace vcl {

class TGraphic : public TPersistent {
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const { return Width() == 0 || Height() == 0; }
    virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent) { transparent_ = transparent; }

private:
    bool transparent_ = false;
};

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

// A bitmap held as a top-down DIB section of its PixelFormat (pfDevice: 32 bits): pixels are
// directly readable (tests compare them), and its canvas draws into it with GDI.
class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetWidth(int width) { SetSize(width, height_); }
    void SetHeight(int height) { SetSize(width_, height); }
    // Keeps the pixels that fit; new pixels are white.
    void SetSize(int width, int height);
    TPixelFormat PixelFormat() const { return pixelFormat_; }
    // Converts the pixels (GDI maps them to the nearest colour of a palette format). The palette
    // formats get black and white, the 16 system colours, or the halftone palette.
    void SetPixelFormat(TPixelFormat format);
    TColor TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(TColor color) { transparentColor_ = color; }

    TCanvas* Canvas();
    HBITMAP Handle() const { return bitmap_; }
    // Row y in the DIB's layout (pfDevice and pf32bit: BGRA; pf24bit: BGR; palette formats: indexes).
    void* ScanLine(int y);
    TColor Pixel(int x, int y) const;

    void Assign(TPersistent* source) override;
    void Draw(TCanvas* canvas, const TRect& rect) override;
    // A bitmap resource of the module (sort arrows and the like).
    bool LoadFromResourceName(HINSTANCE instance, const UnicodeString& name);
    void LoadFromFile(const UnicodeString& path);
    void SaveToFile(const UnicodeString& path);

private:
    class BitmapCanvas;
    // Makes the DIB anew in the size and format, keeping the pixels that fit; new pixels are white.
    void rebuild(int width, int height, TPixelFormat format);

    int width_ = 0;
    int height_ = 0;
    TPixelFormat pixelFormat_ = pfDevice;
    TColor transparentColor_ = clDefault;
    HBITMAP bitmap_ = nullptr;
    std::uint8_t* bits_ = nullptr;
    std::vector<RGBQUAD> palette_;
    TCanvas* canvas_ = nullptr;
};

// Draws a rectangle's frame in two colours (top-left, bottom-right), width times, shrinking rect.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);

} // namespace vcl
