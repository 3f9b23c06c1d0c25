#include "vx_plan_clip_rect.h"

namespace VX {

TClipRect::TClipRect(HDC dc, const vcl::TRect& rect) : TClipRect(dc, rect.Left, rect.Top, rect.Right, rect.Bottom) {}

TClipRect::TClipRect(HDC dc, int left, int top, int right, int bottom) : dc_(dc) { Reset(left, top, right, bottom); }

void TClipRect::Reset(const vcl::TRect& rect) { Reset(rect.Left, rect.Top, rect.Right, rect.Bottom); }

void TClipRect::Reset(int left, int top, int right, int bottom)
{
    if (!dc_)
        return;
    HRGN region = CreateRectRgn(left, top, right, bottom);
    // SelectClipRgn copies the region, so the old one can go once the new one is selected.
    SelectClipRgn(dc_, region);
    if (region_)
        DeleteObject(region_);
    region_ = region;
}

void TClipRect::removeClipRect()
{
    if (!dc_)
        return;
    SelectClipRgn(dc_, nullptr);
    if (region_)
        DeleteObject(region_);
    region_ = nullptr;
    dc_ = nullptr;
}

} // namespace VX
