/*
 * Draws a panel with bevels, border and caption, sizes it to its children, and drives a timer's
 * OnTimer through a hidden window. The bevel and border widths shrink the panel's client area
 * through AdjustClientRect, which both the children's alignment and AutoSize depend on; Paint
 * draws the same frames in the same order, then fills the middle and writes the caption. For the
 * timer, every change of Enabled or Interval passes through updateTimer, which stops the running
 * system timer, makes the window on first need and starts a new timer. The window's user data
 * points back at the TTimer so that TimerWindowProc can reach OnTimer.
 */
#include "vcl/ExtCtrls.h"

#include "vcl/Forms.h"
#include "vcl/SysInit.h"

#include <algorithm>
#include <mutex>

namespace vcl {

namespace {

// The two colours of a bevel: light above and left for raised, the other way for lowered.
void bevel_colors(TBevelCut bevel, TColor& top, TColor& bottom)
{
    // Any cut other than bvLowered gets the raised colours; Paint only calls this for cuts other
    // than bvNone.
    top = bevel == bvLowered ? clBtnShadow : clBtnHighlight;
    bottom = bevel == bvLowered ? clBtnHighlight : clBtnShadow;
}

// Inset on each side; for example a raised outer, a lowered inner, bevel width 1 and border width
// 2 give 2 + 1 + 1 = 4.
int bevel_size(TBevelCut outer, TBevelCut inner, int bevelWidth, int borderWidth)
{
    return borderWidth + (outer != bvNone ? bevelWidth : 0) + (inner != bvNone ? bevelWidth : 0);
}

} // namespace

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner)
{
    controlStyle_ = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                  csDoubleClicks, csReplicatable};
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
    // A change of constraints reapplies the current bounds so the new limits take effect at once.
    constraints_.OnChange = [this](TObject*) { SetBounds(Left(), Top(), Width(), Height()); };
}

void TCustomPanel::SetBevelKind(TBevelKind kind)
{
    bevelKind_ = kind;
    Invalidate();
}

void TCustomPanel::SetBounds(int left, int top, int width, int height)
{
    // Every change of bounds, AutoSize's included, passes through the constraints before the base
    // class places the control.
    constraints_.Apply(width, height);
    TCustomControl::SetBounds(left, top, width, height);
}

void TCustomPanel::AdjustClientRect(TRect& rect)
{
    TCustomControl::AdjustClientRect(rect);
    const int inset = bevel_size(bevelOuter_, bevelInner_, bevelWidth_, borderWidth_);
    rect.Inflate(-inset, -inset);
}

void TCustomPanel::AlignControls(TControl* control, TRect& rect)
{
    TCustomControl::AlignControls(control, rect);
    // With the children placed, AutoSize can fit the panel around them.
    AdjustSize();
}

void TCustomPanel::Loaded()
{
    TCustomControl::Loaded();
    // AdjustSize does nothing while csLoading is set, so it runs here once loading is complete.
    AdjustSize();
}

void TCustomPanel::AdjustSize()
{
    // adjustingSize_ stops the recursion in which the SetBounds below realigns and AlignControls
    // calls back here.
    if (!AutoSize() || adjustingSize_ || ComponentState().Contains(csLoading))
        return;
    // -1 means no child has reached that edge yet. alClient children follow the panel's size, top
    // and bottom aligned ones span its width, and left and right aligned ones span its height, so
    // each is left out where it would only echo the panel.
    int right = -1, bottom = -1;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* child = Controls(i);
        if (!child->Visible() || child->Align() == alClient)
            continue;
        if (child->Align() != alTop && child->Align() != alBottom)
            right = std::max(right, child->Left() + child->Width());
        if (child->Align() != alLeft && child->Align() != alRight)
            bottom = std::max(bottom, child->Top() + child->Height());
    }
    // With no child that counts, the size stays as it is.
    if (right < 0 && bottom < 0)
        return;
    // What the frame takes: the size beyond the adjusted client area's right and bottom edges.
    const TRect client = HandleAllocated() ? ClientRect() : TRect(0, 0, Width(), Height());
    TRect inner = client;
    AdjustClientRect(inner);
    // Width - inner.Right is the frame on the right. With only a 4 pixel inset and a width of 185,
    // inner.Right is 181; a child reaching 100 gives a width of 104.
    const int width = right < 0 ? Width() : right + (Width() - inner.Right);
    const int height = bottom < 0 ? Height() : bottom + (Height() - inner.Bottom);
    adjustingSize_ = true;
    // The guard is cleared on every path, an exception included.
    try {
        SetBounds(Left(), Top(), width, height);
    } catch (...) {
        adjustingSize_ = false;
        throw;
    }
    adjustingSize_ = false;
}

void TCustomPanel::SetBevelOuter(TBevelCut bevel)
{
    bevelOuter_ = bevel;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut bevel)
{
    bevelInner_ = bevel;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelWidth(int width)
{
    bevelWidth_ = width;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderWidth(int width)
{
    borderWidth_ = width;
    Realign();
    Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    Invalidate();
}

void TCustomPanel::SetVerticalAlignment(TVerticalAlignment alignment)
{
    verticalAlignment_ = alignment;
    Invalidate();
}

void TCustomPanel::SetShowCaption(bool show)
{
    showCaption_ = show;
    Invalidate();
}

void TCustomPanel::Paint()
{
    TCanvas* canvas = Canvas();
    TRect rect = ClientRect();
    TColor top, bottom;
    if (bevelOuter_ != bvNone) {
        bevel_colors(bevelOuter_, top, bottom);
        Frame3D(canvas, rect, top, bottom, bevelWidth_);
    }
    // The border is drawn in the panel's colour between the two bevels, the same order in which
    // AdjustClientRect adds them.
    Frame3D(canvas, rect, Color(), Color(), borderWidth_);
    if (bevelInner_ != bvNone) {
        bevel_colors(bevelInner_, top, bottom);
        Frame3D(canvas, rect, top, bottom, bevelWidth_);
    }
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(rect);
    const UnicodeString caption = Caption();
    if (showCaption_ && !caption.IsEmpty()) {
        canvas->Brush()->SetStyle(bsClear);
        canvas->Font()->Assign(Font());
        UINT flags = DT_EXPANDTABS | DT_SINGLELINE;
        // Any alignment other than left or right is centred; the vertical case works the same way.
        flags |= alignment_ == taLeftJustify ? DT_LEFT : alignment_ == taRightJustify ? DT_RIGHT : DT_CENTER;
        flags |= verticalAlignment_ == taAlignTop ? DT_TOP : verticalAlignment_ == taAlignBottom ? DT_BOTTOM : DT_VCENTER;
        RECT r = rect;
        DrawTextW(canvas->Handle(), caption.c_str(), caption.Length(), &r, flags);
    }
}

void TCustomPanel::WndProc(TMessage& message)
{
    if (message.Msg == WM_ERASEBKGND) {
        message.Result = 1; // Paint covers every pixel
        return;
    }
    TCustomControl::WndProc(message);
}

// ---- TTimer -------------------------------------------------------------------------------------

namespace {

constexpr const wchar_t* timerWindowClass = L"TTimerWindow";

} // namespace

LRESULT CALLBACK TimerWindowProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (msg == WM_TIMER) {
        auto* timer = reinterpret_cast<TTimer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // An exception must not unwind through the system's dispatch.
        try {
            // Checking enabled_ drops a WM_TIMER that was already queued when the timer was
            // disabled. Exceptions that are not std::exception are dropped here.
            if (timer && timer->enabled_ && timer->OnTimer)
                timer->OnTimer(timer);
        } catch (const std::exception& error) {
            HandleWindowException(error);
        } catch (...) {
        }
        return 0;
    }
    return DefWindowProcW(window, msg, wparam, lparam);
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) { updateTimer(); }

TTimer::~TTimer()
{
    // Destroying the window also ends its timer.
    if (window_)
        DestroyWindow(window_); // its timer goes with it
}

void TTimer::SetEnabled(bool enabled)
{
    // Setting the value a timer already has leaves the current count running.
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    updateTimer();
}

void TTimer::SetInterval(unsigned interval)
{
    if (interval == interval_)
        return;
    interval_ = interval;
    updateTimer();
}

void TTimer::updateTimer()
{
    // Stopping the old timer first means any change starts the count again; a disabled timer or an
    // interval of 0 keeps its window but no timer.
    if (window_)
        KillTimer(window_, 1);
    if (!enabled_ || interval_ == 0)
        return;
    if (!window_) {
        static std::once_flag registered;
        // call_once registers the class a single time per process, even when several threads make
        // timers at once.
        std::call_once(registered, [] {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = TimerWindowProc;
            windowClass.hInstance = HInstance();
            windowClass.lpszClassName = timerWindowClass;
            // A class of this name may survive from an earlier load of the module.
            UnregisterClassW(timerWindowClass, windowClass.hInstance);
            RegisterClassW(&windowClass);
        });
        // HWND_MESSAGE makes a message-only window, which is never shown and receives only posted
        // and timer messages.
        window_ = CreateWindowExW(0, timerWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, HInstance(), nullptr);
        if (!window_)
            throw EOSError(L"Error creating the window of a timer");
        // The user data is set before SetTimer, so no WM_TIMER can arrive without its TTimer.
        SetWindowLongPtrW(window_, GWLP_USERDATA, LONG_PTR(this));
    }
    // Each window has one timer, id 1; a failed SetTimer throws.
    if (!SetTimer(window_, 1, interval_, nullptr))
        throw EOSError(L"Not enough timers available");
}

} // namespace vcl

namespace vcl {

void TCustomPanel::SetBorderStyle(TBorderStyle style)
{
    if (style == borderStyle_)
        return;
    borderStyle_ = style;
    // WS_BORDER is only applied in CreateParams when the window is made, so an existing window has
    // to be rebuilt; without a window the style simply waits for its creation.
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomPanel::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    if (borderStyle_ == bsSingle)
        params.Style |= WS_BORDER;
}

} // namespace vcl
