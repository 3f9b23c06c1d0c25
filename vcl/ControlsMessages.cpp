// The windowed control's message methods and the WndProc that dispatches to them.
#include "vcl/Controls.h"

#include "vcl/ControlsInternal.h"
#include "vcl/Forms.h"

#include <algorithm>
#include <windowsx.h>

namespace vcl {

using namespace detail;

// WM_COMMAND, WM_NOTIFY and the owner-draw, scroll and colour messages are passed back to the
// control that owns the sending child window, as CN_BASE plus the message number, and that
// control's result becomes this message's result. A child window with no control, or this
// control's own window, gets the default handling instead.
void TWinControl::reflect(TMessage& message, HWND child)
{
    TWinControl* target = FindControl(child);
    if (target && target != this) {
        message.Result = target->Perform(CN_BASE + message.Msg, message.WParam, message.LParam);
        return;
    }
    DefaultHandler(message);
}

// Listed messages go to their handlers and stop there. Other mouse messages (not the wheels) go
// first to a windowless child that holds the capture or lies under the point, and only when there
// is none to the TControl handling.
void TWinControl::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_PAINT: WMPaint(message); return;
    case WM_ERASEBKGND: WMEraseBkgnd(message); return;
    case WM_SETFOCUS: WMSetFocus(message); return;
    case WM_COMMAND: WMCommand(message); return;
    case WM_NOTIFY: WMNotify(message); return;
    case WM_DRAWITEM: WMDrawItem(message); return;
    case WM_MEASUREITEM: WMMeasureItem(message); return;
    case WM_HSCROLL:
    case WM_VSCROLL: WMScroll(message); return;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: WMCtlColor(message); return;
    case CN_CTLCOLORMSGBOX:
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORBTN:
    case CN_CTLCOLORDLG:
    case CN_CTLCOLORSCROLLBAR:
    case CN_CTLCOLORSTATIC: CNCtlColor(message); return;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: CNKeyDown(message); return;
    case CM_CHILDKEY: CMChildKey(message); return;
    case CM_DIALOGKEY: Broadcast(message); return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR: WMKey(message); return;
    case CM_ENTER: DoEnter(); return;
    case CM_EXIT: DoExit(); return;
    case CM_INVALIDATE: CMInvalidate(message); return;
    case CM_FONTCHANGED: CMFontChanged(message); return;
    case CM_COLORCHANGED: CMColorChanged(message); return;
    case CM_ENABLEDCHANGED: CMEnabledChanged(message); return;
    case CM_VISIBLECHANGED: UpdateShowing(); return;
    case CM_CTL3DCHANGED: CMCtl3DChanged(message); return;
    case CM_PARENTCTL3DCHANGED: CMParentCtl3DChanged(message); return;
    case CM_TEXTCHANGED: Invalidate(); return;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(message); return;
    case WM_SETCURSOR: WMSetCursor(message); return;
    case WM_CONTEXTMENU: WMContextMenu(message); return;
    case WM_MOUSELEAVE: WMMouseLeave(message); return;
    case WM_NCDESTROY: WMNCDestroy(message); return;
    case WM_NCCALCSIZE: WMNCCalcSize(message); return;
    case WM_NCPAINT: WMNCPaint(message); return;
    case WM_PRINTCLIENT: WMPrintClient(message); return;
    default: break;
    }
    if (is_mouse_message(message.Msg) && MouseToChild(message))
        return;
    TControl::WndProc(message);
}

void TWinControl::WMPaint(TMessage& message)
{
    // wParam 0 is a paint asked for by the system. A DC in wParam means a paint into that DC, as
    // sent by paintDoubleBuffered, PaintTo and PaintParentBackground. The double-buffered path
    // calls back here with its memory DC, which takes the later branches and so does not recurse.
    if (doubleBuffered_ && !message.WParam) {
        paintDoubleBuffered();
        return;
    }
    if (controls_.empty() && defWndProc_ != DefWindowProcW && !message.WParam) {
        TControl::WndProc(message); // a system control without windowless children paints itself
        return;
    }
    PaintHandler(message);
}

void TWinControl::WMEraseBkgnd(TMessage& message)
{
    // A subclassed system control erases itself. Otherwise the result 1 reports the background as
    // erased, even when nothing is drawn below.
    if (defWndProc_ != DefWindowProcW) {
        TControl::WndProc(message);
        return;
    }
    message.Result = 1;
    // The window's own erase of a double-buffered control would show before the copy: the
    // erase of the memory DC (wParam == lParam) is the one that draws.
    if (doubleBuffered_ && message.WParam != WPARAM(message.LParam))
        return;
    // With ParentBackground the parent's drawing shows through; otherwise the client area is
    // filled with the control's colour brush.
    if (ParentBackground() && parent_) {
        PaintParentBackground(HDC(message.WParam));
        return;
    }
    RECT client;
    GetClientRect(handle_, &client);
    FillRect(HDC(message.WParam), &client, BrushHandle());
}

void TWinControl::WMSetFocus(TMessage& message)
{
    // The form may refuse the focus, and then the default focus handling is skipped.
    if (TCustomForm* form = GetParentForm(this); form && form != this && !form->SetFocusedControl(this))
        return;
    TControl::WndProc(message);
}

void TWinControl::WMCommand(TMessage& message)
{
    // A nonzero lParam names the child window that sent the command; zero means a menu or
    // accelerator, which this window handles itself.
    if (message.LParam)
        reflect(message, HWND(message.LParam));
    else
        TControl::WndProc(message);
}

void TWinControl::WMNotify(TMessage& message) { reflect(message, reinterpret_cast<NMHDR*>(message.LParam)->hwndFrom); }

void TWinControl::WMDrawItem(TMessage& message)
{
    // wParam 0 means a menu item, which this window's own handling draws.
    if (message.WParam)
        reflect(message, reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam)->hwndItem);
    else
        TControl::WndProc(message);
}

void TWinControl::WMMeasureItem(TMessage& message)
{
    if (!message.WParam) {
        TControl::WndProc(message);
        return;
    }
    // The item's window is not known yet while it is measured: find it by its id.
    const UINT id = reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam)->CtlID;
    reflect(message, GetDlgItem(handle_, int(id)));
}

void TWinControl::WMScroll(TMessage& message)
{
    // lParam 0 means this window's own scroll bar; otherwise it is a scroll bar control, which is
    // told through reflect.
    if (message.LParam)
        reflect(message, HWND(message.LParam));
    else
        TControl::WndProc(message);
}

void TWinControl::WMCtlColor(TMessage& message) { reflect(message, HWND(message.LParam)); }

void TWinControl::CNCtlColor(TMessage& message)
{
    // The child sets the DC's text and background colours from its font and Color, and returns its
    // brush for the background. The mask keeps only the red, green and blue bytes of the COLORREF.
    SetTextColor(HDC(message.WParam), COLORREF(ColorToRGB(Font()->Color())) & 0xFFFFFF);
    SetBkColor(HDC(message.WParam), COLORREF(ColorToRGB(Color())) & 0xFFFFFF);
    message.Result = LRESULT(BrushHandle());
}

void TWinControl::CNKeyDown(TMessage& message)
{
    // Result 1 means the key was taken; it is set back to 0 at the end when nothing took it.
    // CM_CHILDKEY lets this control and its parents take the key first.
    message.Result = 1;
    if (Perform(CM_CHILDKEY, message.WParam, LPARAM(this)))
        return;
    DWORD mask = 0;
    // Tab, the arrows, and Return, Execute, Escape and Cancel are dialog keys unless the control
    // asks for them, through CM_WANTSPECIALKEY or the matching WM_GETDLGCODE flag. For example,
    // Tab in a control whose WM_GETDLGCODE lacks DLGC_WANTTAB goes to the form as CM_DIALOGKEY,
    // and a nonzero answer keeps the result at 1. Other keys skip this step.
    switch (message.WParam) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN: case VK_EXECUTE: case VK_ESCAPE: case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    default: break;
    }
    if (mask && !Perform(CM_WANTSPECIALKEY, message.WParam) && !(Perform(WM_GETDLGCODE) & mask)) {
        TCustomForm* form = GetParentForm(this);
        if (form && form->Perform(CM_DIALOGKEY, message.WParam, message.LParam))
            return;
    }
    message.Result = 0;
}

void TWinControl::CMChildKey(TMessage& message)
{
    // The key climbs the parent chain; the top control, which has no parent, answers 0.
    message.Result = parent_ ? parent_->Perform(CM_CHILDKEY, message.WParam, message.LParam) : 0;
}

void TWinControl::WMKey(TMessage& message)
{
    // A key the handlers did not take goes on to the default processing, with wParam possibly
    // changed by them.
    if (!DoKeyMessage(message))
        TControl::WndProc(message);
}

void TWinControl::CMInvalidate(TMessage&)
{
    // Controls with csOpaque paint every pixel, so their background is not erased first.
    if (handle_)
        InvalidateRect(handle_, nullptr, !controlStyle_.Contains(csOpaque));
}

void TWinControl::CMFontChanged(TMessage&)
{
    // The window gets the font handle and redraws. The children are told through a copy of the
    // list, so a child that adds or removes controls in its handler does not disturb the loop.
    if (handle_)
        SendMessageW(handle_, WM_SETFONT, WPARAM(Font()->Handle()), TRUE);
    for (TControl* child : std::vector<TControl*>(controls_))
        child->Perform(CM_PARENTFONTCHANGED);
    Invalidate();
}

void TWinControl::CMColorChanged(TMessage&)
{
    for (TControl* child : std::vector<TControl*>(controls_))
        child->Perform(CM_PARENTCOLORCHANGED);
    Invalidate();
}

void TWinControl::CMEnabledChanged(TMessage&)
{
    if (handle_)
        EnableWindow(handle_, Enabled());
    Invalidate();
}

// Only windowed children follow Ctl3D, and each one decides in CMParentCtl3DChanged.
void TWinControl::CMCtl3DChanged(TMessage&)
{
    for (TControl* child : std::vector<TControl*>(controls_))
        if (auto* windowed = dynamic_cast<TWinControl*>(child))
            windowed->Perform(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMParentCtl3DChanged(TMessage&)
{
    // A control with ParentCtl3D takes its parent's value and passes the change on to its own
    // children; once the values agree, the chain stops.
    if (parentCtl3D_ && parent_ && parent_->ctl3D_ != ctl3D_) {
        ctl3D_ = parent_->ctl3D_;
        Perform(CM_CTL3DCHANGED);
    }
}

void TWinControl::WMWindowPosChanged(TMessage& message)
{
    const auto* position = reinterpret_cast<WINDOWPOS*>(message.LParam);
    // resized is decided before the fields change. A move to (10, 10) at the same 100×50 size
    // updates left_ and top_, but neither realigns nor calls Resize.
    const bool resized = !(position->flags & SWP_NOSIZE) && (position->cx != width_ || position->cy != height_);
    if (!(position->flags & SWP_NOMOVE)) {
        left_ = position->x;
        top_ = position->y;
    }
    if (!(position->flags & SWP_NOSIZE)) {
        width_ = position->cx;
        height_ = position->cy;
    }
    DefaultHandler(message);
    if (resized) {
        Realign();
        Resize();
    }
}

void TWinControl::WMSetCursor(TMessage& message)
{
    // Only the client area of this window is handled. The screen's cursor overrides all others;
    // when it is crDefault, the child under the mouse, or else this control, chooses. A crDefault
    // result leaves the default handling to set the cursor.
    if (LOWORD(message.LParam) == HTCLIENT && HWND(message.WParam) == handle_) {
        TCursor cursor = Screen ? Screen->Cursor() : crDefault;
        if (cursor == crDefault) {
            POINT point;
            GetCursorPos(&point);
            ::ScreenToClient(handle_, &point);
            TControl* over = ControlAtPos(TPoint(point.x, point.y));
            cursor = over ? over->Cursor() : Cursor();
        }
        if (cursor != crDefault) {
            ::SetCursor(CursorHandle(cursor));
            message.Result = 1;
            return;
        }
    }
    TControl::WndProc(message);
}

// lParam -1 means the menu was asked for from the keyboard, with no point to test, so this control
// handles it without asking a child.
void TWinControl::WMContextMenu(TMessage& message)
{
    // A windowless child under the mouse shows its own menu first.
    if (message.LParam != -1) {
        POINT point{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
        ::ScreenToClient(handle_, &point);
        TControl* child = ControlAtPos(TPoint(point.x, point.y));
        if (child && child->Perform(WM_CONTEXTMENU, message.WParam, message.LParam)) {
            message.Result = 1;
            return;
        }
    }
    TControl::WndProc(message);
}

void TWinControl::WMMouseLeave(TMessage& message)
{
    // Windowed children get their own WM_MOUSELEAVE. This window clears mouseControl only when it
    // is this control or one of its windowless children.
    if (mouseControl == this || (mouseControl && mouseControl->Parent() == this && !dynamic_cast<TWinControl*>(mouseControl))) {
        mouseControl->Perform(CM_MOUSELEAVE);
        mouseControl = nullptr;
    }
    TControl::WndProc(message);
}

void TWinControl::WMNCDestroy(TMessage& message)
{
    // The window properties stay until the default handling has run. handle_ is then cleared, so
    // later checks of handle_ skip the destroyed window.
    DefaultHandler(message);
    RemovePropW(handle_, controlProperty);
    RemovePropW(handle_, defaultProcProperty);
    handle_ = nullptr;
}

void TWinControl::WMNCCalcSize(TMessage& message)
{
    DefaultHandler(message);
    if (borderWidth_ <= 0)
        return;
    // With wParam set, lParam is an NCCALCSIZE_PARAMS whose first rectangle becomes the client
    // area; without, a RECT: both start with the rectangle to shrink.
    RECT& client = *reinterpret_cast<RECT*>(message.LParam);
    // Each side moves in by borderWidth_ but never past its opposite. A rectangle 10 wide with a
    // border of 8 gets left = min(8, 10) = 8 and right = max(2, 8) = 8, which is an empty client
    // area.
    client.left = std::min(client.left + borderWidth_, client.right);
    client.top = std::min(client.top + borderWidth_, client.bottom);
    client.right = std::max(client.right - borderWidth_, client.left);
    client.bottom = std::max(client.bottom - borderWidth_, client.top);
}

void TWinControl::WMNCPaint(TMessage& message)
{
    // The system frame is drawn first, then the border band over it in the window DC.
    DefaultHandler(message);
    if (borderWidth_ <= 0)
        return;
    HDC dc = GetWindowDC(handle_);
    paintBorder(dc);
    ReleaseDC(handle_, dc);
}

void TWinControl::WMPrintClient(TMessage& message)
{
    // Nothing is drawn for a hidden window when the caller asked for the visibility check.
    if ((message.LParam & PRF_CHECKVISIBLE) && !IsWindowVisible(handle_))
        return;
    // A system control without windowless children prints itself. Otherwise the client area is
    // painted into the given DC as a WM_PAINT that carries that DC.
    if (controls_.empty() && defWndProc_ != DefWindowProcW) {
        DefaultHandler(message);
        return;
    }
    TMessage paint{WM_PAINT, message.WParam, 0, 0};
    PaintHandler(paint);
}

bool TWinControl::MouseToChild(TMessage& message)
{
    const TPoint point(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
    // A windowless child of this control that holds the capture gets every mouse message, even
    // outside its bounds; otherwise the child at the point gets it.
    TControl* target = captureControl && captureControl->Parent() == this ? captureControl : ControlAtPos(point);
    // Each move updates the hover state, using this control when no child is under the mouse.
    if (message.Msg == WM_MOUSEMOVE)
        trackMouse(target ? target : this);
    if (!target)
        return false;
    // The point is shifted to the child's origin: (50, 30) over a child at (40, 20) arrives as
    // (10, 10). A false result leaves the message to this control.
    target->Perform(message.Msg, message.WParam, MAKELPARAM(point.X - target->Left(), point.Y - target->Top()));
    return true;
}

} // namespace vcl
