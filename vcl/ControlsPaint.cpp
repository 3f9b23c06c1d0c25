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

void TGraphicControl::WndProc(TMessage& message)
{
    if (message.Msg == WM_PAINT && message.WParam) {
        auto* canvas = static_cast<TControlCanvas*>(canvas_);
        canvas->release();
        canvas->SetHandle(HDC(message.WParam));
        canvas->Font()->Assign(Font());
        Paint();
        canvas->SetHandle(nullptr);
        return;
    }
    TControl::WndProc(message);
}

// ---- TWinControl --------------------------------------------------------------------------------

HBRUSH TWinControl::BrushHandle()
{
    if (!brush_ || brushColor_ != Color()) {
        if (brush_)
            DeleteObject(brush_);
        brushColor_ = Color();
        brush_ = CreateSolidBrush(COLORREF(ColorToRGB(Color())) & 0xFFFFFF);
    }
    return brush_;
}

void TWinControl::PaintWindow(HDC dc)
{
    TMessage message{WM_PAINT, WPARAM(dc), 0, 0};
    DefaultHandler(message);
}

void TWinControl::PaintControls(HDC dc, TControl* first)
{
    auto it = first ? std::find(controls_.begin(), controls_.end(), first) : controls_.begin();
    for (; it != controls_.end(); ++it) {
        TControl* child = *it;
        if (dynamic_cast<TWinControl*>(child) || !child->Visible())
            continue;
        RECT bounds = child->BoundsRect();
        if (!RectVisible(dc, &bounds))
            continue;
        const int saved = SaveDC(dc);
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
    const bool own = !dc;
    if (own)
        dc = BeginPaint(handle_, &paint);
    const int saved = SaveDC(dc);
    // Windowless children that paint every pixel of their bounds are clipped out first.
    for (TControl* child : controls_) {
        if (!dynamic_cast<TWinControl*>(child) && child->Visible() && child->ControlStyle().Contains(csOpaque))
            ExcludeClipRect(dc, child->Left(), child->Top(), child->Left() + child->Width(), child->Top() + child->Height());
    }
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
    auto* canvas = static_cast<TControlCanvas*>(canvas_);
    canvas->release();
    canvas->SetHandle(dc);
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetColor(Color());
    Paint();
    canvas->SetHandle(nullptr);
}

} // namespace vcl
