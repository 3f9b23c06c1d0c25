// The application's hints: the hint window shown for the control under the mouse.
#include "vcl/Forms.h"
#include "vcl/HintWindow.h"

namespace vcl {

namespace {

// Each thread that shows windows has its own hint (a window belongs to its thread).
struct HintState {
    TControl* control = nullptr; // the control under the mouse
    bool suppressed = false;     // clicked: no hint until the mouse goes to another control
    THintWindow* window = nullptr;
    UINT_PTR showTimer = 0;
    UINT_PTR hideTimer = 0;
    ~HintState()
    {
        THintWindow* last = window;
        window = nullptr;
        control = nullptr;
        if (last)
            last->Free();
    }
};

thread_local HintState hint;

bool shows_hint(TControl* control)
{
    for (TControl* c = control; c; c = c->Parent())
        if (!c->ParentShowHint())
            return c->ShowHint();
    return false;
}

UnicodeString short_hint(const UnicodeString& hint)
{
    const int bar = hint.Pos(L"|");
    return bar ? hint.SubString(1, bar - 1) : hint;
}

void stop_timer(UINT_PTR& timer)
{
    if (timer)
        KillTimer(nullptr, timer);
    timer = 0;
}

void CALLBACK hide_hint(HWND, UINT, UINT_PTR, DWORD)
{
    stop_timer(hint.hideTimer);
    if (hint.window && hint.window->Active())
        hint.window->ReleaseHandle();
}

void CALLBACK show_hint(HWND, UINT, UINT_PTR, DWORD)
{
    stop_timer(hint.showTimer);
    TControl* control = hint.control;
    if (!control || hint.suppressed || !Application || !Application->ShowHint() || !shows_hint(control))
        return;
    const UnicodeString text = short_hint(control->Hint());
    if (text.IsEmpty())
        return;
    // Only while the mouse is still on the control.
    POINT cursor;
    GetCursorPos(&cursor);
    const TPoint origin = control->ClientToScreen(TPoint(0, 0));
    if (!Bounds(origin.X, origin.Y, control->Width(), control->Height()).Contains(TPoint(cursor.x, cursor.y)))
        return;
    if (!hint.window)
        hint.window = New<THintWindow>(nullptr);
    TRect rect = hint.window->CalcHintRect(GetSystemMetrics(SM_CXSCREEN), text, nullptr);
    rect.Offset(cursor.x, cursor.y + GetSystemMetrics(SM_CYCURSOR) / 2 + 4);
    hint.window->ActivateHint(rect, text);
    hint.hideTimer = SetTimer(nullptr, 0, UINT(Application->HintHidePause()), hide_hint);
}

} // namespace

void TApplication::HintMouseMessage(TControl* control, const TMessage& message)
{
    switch (message.Msg) {
    case WM_MOUSEMOVE:
        if (control == hint.control)
            return;
        CancelHint();
        hint.control = control;
        hint.suppressed = false;
        if (showHint_ && shows_hint(control) && !short_hint(control->Hint()).IsEmpty())
            hint.showTimer = SetTimer(nullptr, 0, UINT(hintPause_), show_hint);
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        CancelHint();
        hint.control = control;
        hint.suppressed = true;
        return;
    default:
        return;
    }
}

void TApplication::CancelHint()
{
    stop_timer(hint.showTimer);
    stop_timer(hint.hideTimer);
    if (hint.window && hint.window->Active())
        hint.window->ReleaseHandle();
}

void TApplication::HintControlGone(TControl* control)
{
    if (control != hint.control)
        return;
    CancelHint();
    hint.control = nullptr;
}

} // namespace vcl
