// A picture for the PNG tests: every pixel of the bitmap differs from its neighbours.
// check_png_image.py computes the same pattern as background(x, y).
#pragma once

#include "vcl/Graphics.h"

#include <cstdint>

inline void paint_pattern(vcl::TBitmap& bitmap)
{
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::uint32_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            row[x] = std::uint32_t((x * 37 + y * 11) & 0xFF) | std::uint32_t((x * 5 + y * 29) & 0xFF) << 8 |
                     std::uint32_t((x * 13 + y * 7 + 100) & 0xFF) << 16;
    }
}
