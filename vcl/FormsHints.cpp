// The application's hints: the hint window shown for the control under the mouse.
#include "vcl/Forms.h"
#include "vcl/HintWindow.h"

#include <utility>

namespace vcl {

namespace {

// Each thread that shows windows has its own hint (a window belongs to its thread). The state
// needs no clean-up when its thread ends: the hint window lives only while it shows. (A
// thread_local with a destructor must not be used here: the toolchain frees a thread's storage
// before it runs such destructors, which then write into freed memory.)
struct HintState {
    TControl* control = nullptr; // the control under the mouse
    bool suppressed = false;     // clicked: no hint until the mouse goes to another control
    THintWindow* window = nullptr;
    UINT_PTR showTimer = 0;
    UINT_PTR hideTimer = 0;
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

void close_hint_window()
{
    stop_timer(hint.hideTimer);
    if (THintWindow* window = std::exchange(hint.window, nullptr))
        window->Free();
}

void CALLBACK hide_hint(HWND, UINT, UINT_PTR, DWORD) { close_hint_window(); }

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
    // The hint window lets the mouse through; should a message reach it anyway, it must not
    // close (and free) the window whose message is being handled.
    if (control && control == hint.window)
        return;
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
    close_hint_window();
}

void TApplication::HintControlGone(TControl* control)
{
    if (control != hint.control)
        return;
    CancelHint();
    hint.control = nullptr;
}

} // namespace vcl
