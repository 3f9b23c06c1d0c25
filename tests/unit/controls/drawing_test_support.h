// Bitmaps whose pixels the drawing tests read back.
#pragma once

#include "vcl/Graphics.h"

#include <memory>

namespace drawing_test {

// A 32-bit DIB of the given size, filled with `background`.
inline std::unique_ptr<vcl::TBitmap> make_bitmap(int width, int height, vcl::TColor background)
{
    auto bitmap = std::make_unique<vcl::TBitmap>();
    bitmap->SetPixelFormat(vcl::pf32bit);
    bitmap->SetSize(width, height);
    HDC dc = bitmap->Canvas()->Handle();
    RECT all{0, 0, width, height};
    SetBkColor(dc, COLORREF(vcl::ColorToRGB(background)));
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &all, L"", 0, nullptr);
    return bitmap;
}

// The pixel as 0x00BBGGRR, once GDI has finished drawing.
inline unsigned pixel(vcl::TBitmap& bitmap, int x, int y)
{
    GdiFlush();
    return unsigned(bitmap.Pixel(x, y)) & 0xFFFFFF;
}

} // namespace drawing_test
