// Painting of windowed controls: the WM_PAINT handler, windowless children painted into the
// parent's DC, and the canvases of TGraphicControl and TCustomControl.
#include "vcl/Controls.h"

#include "vcl/ControlsInternal.h"

#include <algorithm>

namespace vcl {

using namespace detail;

// ---- TGraphicControl --------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), canvas_(new TControlCanvas) {}

TGraphicControl::~TGraphicControl() { delete canvas_; }

// A WM_PAINT with a DC in wParam, as PaintControls sends with the origin already moved to this
// control, is drawn by Paint on the canvas. The canvas leaves the DC when painting ends or throws.
void TGraphicControl::WndProc(TMessage& message)
{
    if (message.Msg == WM_PAINT && message.WParam) {
        PaintingCanvas painting(canvas_, HDC(message.WParam), this, false);
        Paint();
        return;
    }
    TControl::WndProc(message);
}

// ---- TWinControl --------------------------------------------------------------------------------

HBRUSH TWinControl::BrushHandle()
{
    // The brush is cached and made again only when Color differs from the colour it was made with;
    // the old brush is deleted first.
    if (!brush_ || brushColor_ != Color()) {
        if (brush_)
            DeleteObject(brush_);
        brushColor_ = Color();
        brush_ = CreateSolidBrush(COLORREF(ColorToRGB(Color())) & 0xFFFFFF);
    }
    return brush_;
}

namespace {

// A memory DC with a bitmap compatible with `like`, both released on every path out.
class MemoryCanvas {
public:
    // Sizes are raised to at least 1, so a 0×0 client area still gets a 1×1 bitmap.
    MemoryCanvas(HDC like, int width, int height)
        : dc_(CreateCompatibleDC(like)), bitmap_(CreateCompatibleBitmap(like, std::max(width, 1), std::max(height, 1))),
          old_(SelectObject(dc_, bitmap_))
    {
    }
    ~MemoryCanvas()
    {
        // The original bitmap goes back into the DC before the memory bitmap is deleted, since GDI
        // does not delete an object still selected into a DC.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// The offset of a window's client area from its window's top-left corner (its frame).
POINT client_offset(HWND window)
{
    // For example, a window at screen (100, 100) whose client origin is at screen (108, 131) gives
    // (8, 31).
    RECT bounds;
    GetWindowRect(window, &bounds);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return {origin.x - bounds.left, origin.y - bounds.top};
}

} // namespace

void TWinControl::paintDoubleBuffered()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(handle_, &paint);
    try {
        RECT client;
        GetClientRect(handle_, &client);
        MemoryCanvas memory(dc, client.right, client.bottom);
        // The erase and the paint both draw into the memory DC. wParam equal to lParam marks the
        // erase as the one WMEraseBkgnd draws, and WMPaint with a DC skips the double-buffered
        // branch. The finished image is then copied in one BitBlt.
        Perform(WM_ERASEBKGND, WPARAM(memory.dc()), LPARAM(memory.dc()));
        TMessage message{WM_PAINT, WPARAM(memory.dc()), 0, 0};
        WMPaint(message);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory.dc(), 0, 0, SRCCOPY);
    } catch (...) {
        // EndPaint runs on both paths, so the paint is closed even when painting throws.
        EndPaint(handle_, &paint);
        throw;
    }
    EndPaint(handle_, &paint);
}

void TWinControl::PaintParentBackground(HDC dc)
{
    if (!parent_ || !handle_)
        return;
    POINT origin{0, 0};
    // This control's origin in the parent's client coordinates becomes the window origin, so the
    // parent's drawing lands shifted. For a control at (20, 30), the parent's point (20, 30) shows
    // at the control's (0, 0).
    MapWindowPoints(handle_, parent_->Handle(), &origin, 1);
    const int saved = SaveDC(dc);
    OffsetWindowOrgEx(dc, origin.x, origin.y, nullptr);
    // The parent erases with its own colour (or its parent's drawing) even when double-buffered.
    parent_->Perform(WM_ERASEBKGND, WPARAM(dc), LPARAM(dc));
    parent_->Perform(WM_PAINT, WPARAM(dc), 0);
    RestoreDC(dc, saved);
}

void TWinControl::paintBorder(HDC windowDc)
{
    // The client rectangle is moved into window coordinates and grown by borderWidth_ on each side
    // to give the border band; only the part outside the client area is filled.
    const POINT offset = client_offset(handle_);
    RECT client;
    GetClientRect(handle_, &client);
    OffsetRect(&client, offset.x, offset.y);
    RECT frame = client;
    InflateRect(&frame, borderWidth_, borderWidth_);
    const int saved = SaveDC(windowDc);
    ExcludeClipRect(windowDc, client.left, client.top, client.right, client.bottom);
    FillRect(windowDc, &frame, BrushHandle());
    RestoreDC(windowDc, saved);
}

void TWinControl::SetBorderWidth(int width)
{
    // Negative widths become 0, and the same width does nothing.
    width = std::max(width, 0);
    if (width == borderWidth_)
        return;
    borderWidth_ = width;
    if (!handle_)
        return;
    // The frame changes, the window's size does not: WM_NCCALCSIZE runs, the children realign.
    SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                 SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
    Realign();
    Invalidate();
}

void TWinControl::SetParentBackground(bool parentBackground)
{
    if (parentBackground == ParentBackground())
        return;
    if (parentBackground)
        controlStyle_ << csParentBackground;
    else
        controlStyle_ >> csParentBackground;
    Invalidate();
}

void TWinControl::PaintTo(HDC dc, int x, int y)
{
    HandleNeeded();
    // csPaintCopy stays set while this control and its windowed children paint into the given DC,
    // and is cleared on every path out.
    controlState_ << csPaintCopy;
    const int saved = SaveDC(dc);
    try {
        // The origin is moved to (x, y) and clipped to the window, then moved again by the frame
        // offset and clipped to the client area, so the erase and paint land where the window
        // would show them.
        OffsetWindowOrgEx(dc, -x, -y, nullptr);
        IntersectClipRect(dc, 0, 0, width_, height_);
        if (borderWidth_ > 0)
            paintBorder(dc);
        const POINT offset = client_offset(handle_);
        const TRect client = ClientRect();
        OffsetWindowOrgEx(dc, -offset.x, -offset.y, nullptr);
        IntersectClipRect(dc, 0, 0, client.Width(), client.Height());
        Perform(WM_ERASEBKGND, WPARAM(dc), LPARAM(dc));
        Perform(WM_PAINT, WPARAM(dc), 0);
        // Windowed children paint themselves recursively at their positions inside this client
        // area; windowless ones are drawn by this control's WM_PAINT.
        for (TControl* child : controls_)
            if (auto* windowed = dynamic_cast<TWinControl*>(child); windowed && windowed->Visible())
                windowed->PaintTo(dc, windowed->Left(), windowed->Top());
    } catch (...) {
        RestoreDC(dc, saved);
        controlState_ >> csPaintCopy;
        throw;
    }
    RestoreDC(dc, saved);
    controlState_ >> csPaintCopy;
}

void TWinControl::PaintWindow(HDC dc)
{
    TMessage message{WM_PAINT, WPARAM(dc), 0, 0};
    DefaultHandler(message);
}

void TWinControl::PaintControls(HDC dc, TControl* first)
{
    // Painting starts at first, or at the first child when first is null; when first is not in
    // controls_, nothing is painted. Windowed children, hidden children and children outside the
    // DC's clip region are skipped.
    auto it = first ? std::find(controls_.begin(), controls_.end(), first) : controls_.begin();
    for (; it != controls_.end(); ++it) {
        TControl* child = *it;
        if (dynamic_cast<TWinControl*>(child) || !child->Visible())
            continue;
        RECT bounds = child->BoundsRect();
        if (!RectVisible(dc, &bounds))
            continue;
        const int saved = SaveDC(dc);
        // The viewport is moved to the child's position and clipped to its size, so the child
        // draws at (0, 0) in its own coordinates.
        OffsetViewportOrgEx(dc, child->Left(), child->Top(), nullptr);
        IntersectClipRect(dc, 0, 0, child->Width(), child->Height());
        child->Perform(WM_PAINT, WPARAM(dc), 0);
        RestoreDC(dc, saved);
    }
}

void TWinControl::PaintHandler(TMessage& message)
{
    PAINTSTRUCT paint{};
    HDC dc = HDC(message.WParam);
    // Without a DC in wParam the paint comes from the system, so BeginPaint and EndPaint are done
    // here.
    const bool own = !dc;
    if (own)
        dc = BeginPaint(handle_, &paint);
    const int saved = SaveDC(dc);
    // Windowless children that paint every pixel of their bounds are clipped out first.
    for (TControl* child : controls_) {
        if (!dynamic_cast<TWinControl*>(child) && child->Visible() && child->ControlStyle().Contains(csOpaque))
            ExcludeClipRect(dc, child->Left(), child->Top(), child->Left() + child->Width(), child->Top() + child->Height());
    }
    // The exclusion covers only this control's own drawing; the clip is restored before the
    // windowless children paint.
    PaintWindow(dc);
    RestoreDC(dc, saved);
    PaintControls(dc, nullptr);
    if (own)
        EndPaint(handle_, &paint);
}

// ---- TCustomControl -------------------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), canvas_(new TControlCanvas) {}

TCustomControl::~TCustomControl() { delete canvas_; }

void TCustomControl::PaintWindow(HDC dc)
{
    // Paint draws with the control's font and with its Color as the brush.
    PaintingCanvas painting(canvas_, dc, this, true);
    Paint();
}

} // namespace vcl
