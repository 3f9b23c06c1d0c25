// What a drag shows over the unchanged picture: the link being drawn, the moved work's outline
// with its shift, the column resize and move guides.
#include "vx_plan.h"
#include "vx_plan_clip_rect.h"

#include <algorithm>

namespace VX {

void DrawArrow(HDC dc, int x1, int y1, int x2, int y2);

// Draws straight onto the window DC after the cached picture has been copied to it, so none of
// this reaches the off-screen canvas. SaveDC and RestoreDC undo the pen, brush, background mode
// and text settings changed here.
void TPlan::DrawDynamicState(HDC dc)
{
    const int saved = SaveDC(dc);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // Bottom of the last shown row, capped at the client height. With header 40, rows First 2,
    // Last 10 and Height 20, it is 40 + 8*20 = 200; in a 150-pixel client it becomes 150.
    const int rowsEnd = std::min(clientHeight_, HeaderHeight() + (Rows.Last - Rows.First) * Rows.Height);
    switch (MouseState) {
    case msLinkDrag: {
        if (Drag.Start == Drag.Target)
            break;
        // Confines the drag picture to the chart area, right of the grid columns and below the
        // header.
        TClipRect clip(dc, TotalWidth(), HeaderHeight(), clientWidth_, clientHeight_);
        DrawArrow(dc, Drag.Start.X, Drag.Start.Y, Drag.Target.X, Drag.Target.Y);
        if (Drag.OnHandle)
            FastFillRect(dc, Drag.Target.X - 4, Drag.Target.Y - 3, Drag.Target.X + 3, Drag.Target.Y + 4, vcl::clBlack);
        break;
    }
    case msMove: {
        if (Drag.Shift == 0 || !SelectedWork || !SelectedWork->Row)
            break;
        TClipRect clip(dc, TotalWidth(), HeaderHeight(), clientWidth_, clientHeight_);
        SetBkMode(dc, TRANSPARENT);
        const vcl::TRect r = SelectedWork->Rect(Drag.Shift);
        const bool milestone = SelectedWork->Begin == SelectedWork->End;
        if (milestone) {
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            DrawDiamond(dc, r.Left, (r.Top + r.Bottom) / 2, Rows.Height / 3);
        } else {
            DrawRectangle(dc, r, vcl::clBlack);
        }
        const vcl::UnicodeString text = vcl::IntToStr(Drag.Shift);
        // The shift count starts at the grab point. For a milestone it moves a further half row
        // right to clear the diamond.
        RECT t{r.Left + Drag.GrabOffset + (milestone ? Rows.Height / 2 : 0), r.Top, clientWidth_, r.Bottom};
        SetTextColor(dc, 0);
        SelectObject(dc, Font()->Handle());
        DrawTextW(dc, text.c_str(), text.Length(), &t, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        break;
    }
    case msColumnResize: {
        const HGDIOBJ pen = CreatePen(PS_DOT, 1, 0);
        SelectObject(dc, pen);
        SetBkMode(dc, TRANSPARENT);
        MoveToEx(dc, Drag.GuideX, 0, nullptr);
        LineTo(dc, Drag.GuideX, rowsEnd);
        // The DC is restored before DeleteObject so that the created pen is no longer selected
        // when it is deleted.
        RestoreDC(dc, saved);
        DeleteObject(pen);
        return;
    }
    case msColumnMove:
        // The column move guide is a 3-pixel black bar, from GuideX - 1 to GuideX + 2.
        FastFillRect(dc, Drag.GuideX - 1, 0, Drag.GuideX + 2, rowsEnd, vcl::clBlack);
        break;
    default:
        break;
    }
    RestoreDC(dc, saved);
}

} // namespace VX
