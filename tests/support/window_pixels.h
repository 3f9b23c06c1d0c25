// Pixels read back from a device context or a window as the display shows it, for window tests
// that compare what was painted.
#pragma once

#include <cstddef>
#include <vector>
#include <windows.h>

namespace ui_test {

// An area's pixels, row by row, as 0x00RRGGBB.
struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned> bits;
    unsigned at(int x, int y) const { return bits[size_t(y * width + x)]; }
    bool contains(unsigned rgb) const
    {
        for (unsigned pixel : bits)
            if (pixel == rgb)
                return true;
        return false;
    }
};

// The top-left width x height pixels of a DC.
inline Pixels copy_pixels(HDC source, int width, int height)
{
    Pixels pixels;
    pixels.width = width;
    pixels.height = height;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* words = static_cast<const unsigned*>(bits);
    pixels.bits.assign(words, words + size_t(width) * size_t(height));
    for (unsigned& pixel : pixels.bits)
        pixel &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return pixels;
}

// A shown window's client area.
inline Pixels client_pixels(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    Pixels pixels = copy_pixels(dc, client.right, client.bottom);
    ReleaseDC(window, dc);
    return pixels;
}

// A shown window whole, its frame included.
inline Pixels window_pixels(HWND window)
{
    RECT bounds;
    GetWindowRect(window, &bounds);
    HDC dc = GetWindowDC(window);
    Pixels pixels = copy_pixels(dc, bounds.right - bounds.left, bounds.bottom - bounds.top);
    ReleaseDC(window, dc);
    return pixels;
}

} // namespace ui_test
