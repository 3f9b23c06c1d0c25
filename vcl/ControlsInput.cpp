// Mouse and keys: the mouse messages of windowed and windowless controls, mouse capture and
// hover, and the key events with the form's key preview.
#include "vcl/Controls.h"

#include "vcl/ControlsInternal.h"
#include "vcl/Forms.h"

#include <windowsx.h>

namespace vcl {

using namespace detail;

// Every mouse message goes first to the application's hint handling when Application is set. The
// coordinates come from lParam in client terms, and the shift state comes from the key flags in
// wParam. After the events below, the message goes on to DefaultHandler, except a wheel message,
// which returns early with its own result.
void TControl::handleMouse(TMessage& message)
{
    if (Application)
        Application->HintMouseMessage(this, message);
    const int x = GET_X_LPARAM(message.LParam), y = GET_Y_LPARAM(message.LParam);
    TShiftState shift = KeysToShiftState(message.WParam);
    // Only controls with csCaptureMouse capture. A windowed control captures its own window. A
    // windowless one captures its parent's window and is kept in captureControl, so the parent's
    // MouseToChild sends it the mouse messages while the button is held, even outside its bounds.
    // Release happens only while the capture is still on that window.
    auto capture = [this](bool on) {
        if (!controlStyle_.Contains(csCaptureMouse))
            return;
        if (auto* windowed = dynamic_cast<TWinControl*>(this)) {
            if (on)
                SetCapture(windowed->Handle());
            else if (GetCapture() == windowed->Handle())
                ReleaseCapture();
        } else if (parent_) {
            captureControl = on ? this : nullptr;
            if (on)
                SetCapture(parent_->Handle());
            else if (GetCapture() == parent_->Handle())
                ReleaseCapture();
        }
    };
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        // A press of any button, single or double, sends CM_CANCELMODE to the form's active
        // control with this control in lParam, before any event of this control runs.
        if (TCustomForm* form = GetParentForm(this))
            if (TWinControl* active = form->ActiveControl())
                active->Perform(CM_CANCELMODE, 0, LPARAM(this));
        break;
    default:
        break;
    }
    switch (message.Msg) {
    case WM_MOUSEWHEEL:
        // The wheel is handed on as CM_MOUSEWHEEL and its result is kept; DefaultHandler is not
        // called for it.
        message.Result = Perform(CM_MOUSEWHEEL, message.WParam, message.LParam);
        return;
    case WM_MOUSEMOVE:
        MouseMove(shift, x, y);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Without csDoubleClicks a double click counts as a plain press. With it, DblClick runs
        // before MouseDown, and MouseDown sees ssDouble.
        if (message.Msg == WM_LBUTTONDBLCLK && controlStyle_.Contains(csDoubleClicks)) {
            shift << ssDouble;
            DblClick();
        }
        // csClicked records that this press may end in a Click; only WM_LBUTTONUP reads and clears
        // it.
        if (controlStyle_.Contains(csClickEvents))
            controlState_ << csClicked;
        controlState_ << csLButtonDown;
        // Capture starts before MouseDown, so the release comes back to this control even if the
        // mouse leaves it while the button is down.
        capture(true);
        MouseDown(mbLeft, shift, x, y);
        break;
    case WM_LBUTTONUP: {
        controlState_ >> csLButtonDown;
        capture(false);
        // Click needs both an earlier press here with csClickEvents and a release inside the
        // client rectangle. A release at (-3, 5) on a 75×25 control ends the capture and fires
        // MouseUp, but no Click. Click runs before MouseUp.
        const bool clicked = controlState_.Contains(csClicked);
        controlState_ >> csClicked;
        if (clicked && ClientRect().Contains(TPoint(x, y)))
            Click();
        MouseUp(mbLeft, shift, x, y);
        break;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        // The right and middle buttons neither capture nor click, and their double clicks arrive
        // as plain presses.
        MouseDown(mbRight, shift, x, y);
        break;
    case WM_RBUTTONUP:
        MouseUp(mbRight, shift, x, y);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        MouseDown(mbMiddle, shift, x, y);
        break;
    case WM_MBUTTONUP:
        MouseUp(mbMiddle, shift, x, y);
        break;
    default:
        break;
    }
    DefaultHandler(message);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

// handled starts false, so without OnMouseWheel the wheel counts as unhandled; the handler sets it
// through its reference.
bool TControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
    return handled;
}

void TWinControl::trackMouse(TControl* over)
{
    // Moving within the same control does nothing, and the leave tracking is not asked for again
    // then.
    if (over == mouseControl)
        return;
    // The previous control gets CM_MOUSELEAVE before mouseControl changes, and the new one gets
    // CM_MOUSEENTER after.
    if (mouseControl)
        mouseControl->Perform(CM_MOUSELEAVE);
    mouseControl = over;
    if (over)
        over->Perform(CM_MOUSEENTER);
    // Leave tracking is asked for on this window each time the control under the mouse changes, so
    // WMMouseLeave can clear mouseControl when the mouse leaves the window.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, handle_, 0};
    TrackMouseEvent(&track);
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

// key is passed by reference: a handler may replace it, or set it to 0 to take it.
void TWinControl::KeyDown(WORD& key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(wchar_t& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

namespace {

// A key goes to the form first when it previews keys, then to the control; a handler that clears
// the key takes it.
bool dispatch_key(TWinControl* control, TMessage& message, void (TWinControl::*handler)(WORD&, TShiftState))
{
    WORD key = WORD(message.WParam);
    // The shift state is read from the keyboard state at dispatch, not from the message.
    const TShiftState shift = KeyboardStateToShiftState();
    TCustomForm* form = GetParentForm(control);
    // A form that is itself the control skips the preview, so its handler does not run twice.
    if (form && form != control && form->KeyPreview()) {
        (static_cast<TWinControl*>(form)->*handler)(key, shift);
        // A key the form took never reaches the control, and wParam keeps its old value.
        if (key == 0)
            return true;
    }
    (control->*handler)(key, shift);
    // A key that was changed but not cleared is written back, so the default processing that
    // follows a false result sees the new key.
    message.WParam = key;
    return key == 0;
}

} // namespace

bool TWinControl::DoKeyDown(TMessage& message) { return dispatch_key(this, message, &TWinControl::KeyDown); }

bool TWinControl::DoKeyUp(TMessage& message) { return dispatch_key(this, message, &TWinControl::KeyUp); }

// System key messages are handled like the plain ones. true means a handler cleared the key; WMKey
// then skips the default processing.
bool TWinControl::DoKeyMessage(TMessage& message)
{
    switch (message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return DoKeyDown(message);
    case WM_KEYUP:
    case WM_SYSKEYUP: return DoKeyUp(message);
    case WM_CHAR: return DoKeyPress(message);
    default: return false;
    }
}

bool TWinControl::DoKeyPress(TMessage& message)
{
    // Uses the same preview order as dispatch_key, but for WM_CHAR, whose handler takes a wchar_t
    // and no shift state rather than a WORD.
    wchar_t key = wchar_t(message.WParam);
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview()) {
        form->KeyPress(key);
        if (key == 0)
            return true;
    }
    KeyPress(key);
    message.WParam = key;
    return key == 0;
}

} // namespace vcl
