// A rectangular clip region selected into a device context for the life of the object (or until
// removeClipRect).
#pragma once

#include "vcl/Types.h"

#include <windows.h>

namespace VX {

class TClipRect {
public:
    TClipRect(HDC dc, const vcl::TRect& rect);
    TClipRect(HDC dc, int left, int top, int right, int bottom);
    ~TClipRect() { removeClipRect(); }
    TClipRect(const TClipRect&) = delete;
    TClipRect& operator=(const TClipRect&) = delete;

    // Replaces the region.
    void Reset(const vcl::TRect& rect);
    void Reset(int left, int top, int right, int bottom);
    // Selects no clip region and lets go of the device context; later calls do nothing.
    void removeClipRect();

private:
    HDC dc_;
    HRGN region_ = nullptr;
};

} // namespace VX
