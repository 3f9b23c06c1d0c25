// Centring windows and the simple 3-D drawing of winlibvx.h.
#include "winlibvx.h"

using vcl::TRect;

int get_center_x_left(int width, int total)
{
    // Integer division; a width larger than total gives a negative left edge. Example: width 300
    // on a 1920-wide screen gives 810.
    return ((total == -1 ? GetSystemMetrics(SM_CXSCREEN) : total) - width) / 2;
}

int get_center_y_top(int height, int total)
{
    return ((total == -1 ? GetSystemMetrics(SM_CYSCREEN) : total) - height) / 2;
}

void center_window(HWND wnd)
{
    RECT r;
    // When the rectangle cannot be read, the window is left where it is.
    if (!GetWindowRect(wnd, &r))
        return;
    // A third from the top rather than the middle: a dialog sits where the eye looks first.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
    // Example: a 600-high window on a 1080-high screen gives y = (1080 - 600) / 3 = 160.
    const int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 3;
    // The zero size is ignored because of SWP_NOSIZE.
    SetWindowPos(wnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void resize_rect(TRect& dst, TRect& src, int dx, int dy)
{
    dst = TRect(src.Left - dx, src.Top - dy, src.Right + dx, src.Bottom + dy);
}

void draw_c_line(vcl::TCanvas* canvas, vcl::TColor pen, TRect* r)
{
    if (!canvas || !r)
        return;
    const vcl::TColor old = canvas->Pen()->Color();
    canvas->Pen()->SetColor(pen);
    canvas->MoveTo(r->Left, r->Top);
    canvas->LineTo(r->Right, r->Bottom);
    canvas->Pen()->SetColor(old);
}

void draw_button(vcl::TCanvas* canvas, bool pressed, TRect& r)
{
    if (!canvas)
        return;
    const vcl::TColor oldColor = canvas->Brush()->Color();
    // The brush is set before the handle is taken, so the device context used by DrawEdge holds
    // the button-face brush.
    canvas->Brush()->SetColor(vcl::clBtnFace);
    canvas->Brush()->SetStyle(vcl::bsSolid);
    const HDC dc = canvas->Handle();
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    if (pressed) {
        // Pressed: the outer ring is sunken inner on the left and top and sunken outer on the
        // right and bottom.
        DrawEdge(dc, &rc, BDR_SUNKENINNER, BF_LEFT | BF_TOP);
        DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RIGHT | BF_BOTTOM);
        // Each one-pixel inset puts the second edge inside the first, so the two edges form a
        // two-pixel border.
        --rc.right;
        --rc.bottom;
        ++rc.left;
        ++rc.top;
        DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_LEFT | BF_TOP | BF_MIDDLE);
    } else {
        // Raised: the outer right and bottom edge comes first, then the left and top one after
        // shrinking the right and bottom by a pixel.
        DrawEdge(dc, &rc, BDR_RAISEDOUTER, BF_RIGHT | BF_BOTTOM);
        --rc.right;
        --rc.bottom;
        DrawEdge(dc, &rc, BDR_RAISEDINNER, BF_LEFT | BF_TOP);
        ++rc.left;
        ++rc.top;
        DrawEdge(dc, &rc, BDR_RAISEDINNER, BF_RIGHT | BF_BOTTOM | BF_MIDDLE);
    }
    // Only the colour is restored; the brush style stays bsSolid.
    canvas->Brush()->SetColor(oldColor);
}
