// The controls' common properties: bounds, visibility, colour, font, text, z-order and the
// windowless control's own messages; the windowed control's list of children.
#include "vcl/Controls.h"

#include "vcl/ControlsInternal.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

#include <algorithm>
#include <windowsx.h>

namespace vcl {

using namespace detail;

// Maps a VCL cursor value to a shared system cursor loaded with no module handle. crNone gives no
// cursor at all, and crDefault, crArrow and any value not listed here fall through to the arrow.
// Several VCL values share one system cursor, e.g. crHSplit and crSizeWE.
HCURSOR CursorHandle(TCursor cursor)
{
    const wchar_t* id = IDC_ARROW;
    switch (cursor) {
    case crNone: return nullptr;
    case crCross: id = IDC_CROSS; break;
    case crIBeam: id = IDC_IBEAM; break;
    case crSizeNESW: id = IDC_SIZENESW; break;
    case crSizeNS: case crVSplit: id = IDC_SIZENS; break;
    case crSizeNWSE: id = IDC_SIZENWSE; break;
    case crSizeWE: case crHSplit: id = IDC_SIZEWE; break;
    case crUpArrow: id = IDC_UPARROW; break;
    case crHourGlass: case crSQLWait: id = IDC_WAIT; break;
    case crNo: case crNoDrop: id = IDC_NO; break;
    case crAppStart: id = IDC_APPSTARTING; break;
    case crHelp: id = IDC_HELP; break;
    case crHandPoint: id = IDC_HAND; break;
    case crSizeAll: id = IDC_SIZEALL; break;
    default: break;
    }
    return LoadCursorW(nullptr, id);
}

// Mouse messages carry no Alt flag in their key word, so Alt is read from the keyboard state
// instead. GetKeyState sets the high bit while a key is down, which makes the SHORT negative.
TShiftState KeysToShiftState(WPARAM keys)
{
    TShiftState shift;
    if (keys & MK_SHIFT) shift << ssShift;
    if (keys & MK_CONTROL) shift << ssCtrl;
    if (keys & MK_LBUTTON) shift << ssLeft;
    if (keys & MK_RBUTTON) shift << ssRight;
    if (keys & MK_MBUTTON) shift << ssMiddle;
    if (GetKeyState(VK_MENU) < 0) shift << ssAlt;
    return shift;
}

// For key messages, which carry no mouse-button flags, so only Shift, Ctrl and Alt can appear.
TShiftState KeyboardStateToShiftState()
{
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0) shift << ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift << ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift << ssAlt;
    return shift;
}

// A window maps to its control through the window property stored under controlProperty. A null
// window, or one without that property, gives null.
TWinControl* FindControl(HWND window)
{
    return window ? static_cast<TWinControl*>(GetPropW(window, controlProperty)) : nullptr;
}

// Climbs to the topmost parent, which can be the control itself, and returns it only if it is a
// form. A control on a parentless panel gives null.
TCustomForm* GetParentForm(TControl* control)
{
    while (control && control->Parent())
        control = control->Parent();
    return dynamic_cast<TCustomForm*>(control);
}

TWinControl* FindFocusedControl()
{
    // A focused child window of a system control (a combo box's edit) belongs to its parent.
    for (HWND window = GetFocus(); window; window = GetParent(window))
        if (TWinControl* control = FindControl(window))
            return control;
    return nullptr;
}

// ---- TControl ------------------------------------------------------------------------------------

TControl::TControl(TComponent* owner) : TComponent(owner)
{
    // Any change to the font object runs fontChanged, including the copy that CM_PARENTFONTCHANGED
    // makes from the parent.
    font_.OnChange = [this](TObject* sender) { fontChanged(sender); };
}

TControl::~TControl()
{
    // Clears every global pointer that may still point at this control, so hint, mouse-tracking
    // and capture code never reach a freed object.
    if (Application)
        Application->HintControlGone(this);
    if (mouseControl == this)
        mouseControl = nullptr;
    if (captureControl == this)
        captureControl = nullptr;
    SetParent(nullptr);
}

void TControl::fontChanged(TObject*)
{
    // A change made directly to the font ends ParentFont. A copy taken from the parent sets
    // updatingFontFromParent_, so ParentFont stays on.
    if (!updatingFontFromParent_)
        parentFont_ = false;
    Perform(CM_FONTCHANGED);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    // Only the direct self-parent case is rejected. parent_ itself is set and cleared by
    // InsertControl and RemoveControl, not here.
    if (parent == this)
        throw EInvalidOperation(L"A control cannot have itself as its parent");
    if (parent_)
        parent_->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
}

// Calling Handle() creates the parent's window if it does not exist yet.
HWND TControl::ParentHandle() const { return parent_ ? parent_->Handle() : nullptr; }

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    const bool resized = width != width_ || height != height_;
    // The old area is erased on the parent before the fields change, and Invalidate then marks the
    // new area. Moving a 10x10 control from (0,0) to (50,0) repaints both places.
    if (parent_ && Visible() && parent_->HandleAllocated()) {
        const RECT old = BoundsRect();
        InvalidateRect(parent_->Handle(), &old, TRUE);
    }
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    UpdateAnchorRules();
    Invalidate();
    RequestAlign();
    // Resize (OnResize) runs only when width or height changed. A pure move does not trigger it.
    if (resized)
        Resize();
}

TRect TControl::ClientRect() { return TRect(0, 0, width_, height_); }

void TControl::SetClientSize(int width, int height)
{
    const TRect client = ClientRect();
    // Keeps the frame, which is the difference between bounds and client size. With a width of 100
    // and a client width of 96, asking for a client width of 200 sets the width to 204.
    SetBounds(left_, top_, width_ - client.Width() + width, height_ - client.Height() + height);
}

// Adds up left/top through every parent until it reaches a windowed control. That control's
// ClientOrigin is in screen coordinates, or (0,0) when it has no window.
TPoint TControl::ClientOrigin()
{
    if (!parent_)
        return {left_, top_};
    const TPoint origin = parent_->ClientOrigin();
    return {origin.X + left_, origin.Y + top_};
}

// A windowless control with no parent is never showing.
bool TControl::Showing() const { return visible_ && parent_ && parent_->Showing(); }

void TControl::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    // VisibleChanging runs while visible_ still holds the old value.
    VisibleChanging();
    visible_ = visible;
    Perform(CM_VISIBLECHANGED, visible);
    RequestAlign();
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Perform(CM_ENABLEDCHANGED);
}

void TControl::SetColor(TColor color)
{
    // Setting the same colour is still applied while ParentColor is on, because an explicit colour
    // must end ParentColor.
    if (color == color_ && !parentColor_)
        return;
    color_ = color;
    parentColor_ = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool parentColor)
{
    parentColor_ = parentColor;
    if (parentColor && parent_)
        Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetParentFont(bool parentFont)
{
    parentFont_ = parentFont;
    if (parentFont && parent_)
        Perform(CM_PARENTFONTCHANGED);
}

UnicodeString TControl::GetText() { return text_; }

void TControl::SetText(const UnicodeString& text)
{
    if (text == text_)
        return;
    text_ = text;
    Perform(CM_TEXTCHANGED);
}

void TControl::SetCursor(TCursor cursor)
{
    cursor_ = cursor;
    Perform(CM_CURSORCHANGED);
}

void TControl::SetPopupMenu(TPopupMenu* menu)
{
    popupMenu_ = menu;
    // Asks the menu to notify this control when it is freed, so Notification can clear popupMenu_.
    if (menu)
        menu->FreeNotification(this);
}

LRESULT TControl::Perform(UINT msg, WPARAM wparam, LPARAM lparam)
{
    // Result starts at 0, so a message nobody handles returns 0.
    TMessage message{msg, wparam, lparam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::DefaultHandler(TMessage& message)
{
    // A windowless control answers only WM_GETTEXTLENGTH, from text_. Every other message keeps
    // Result 0.
    if (message.Msg == WM_GETTEXTLENGTH)
        message.Result = text_.Length();
}

void TControl::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CM_MOUSEENTER:
        if (OnMouseEnter)
            OnMouseEnter(this);
        return;
    case CM_MOUSELEAVE:
        if (OnMouseLeave)
            OnMouseLeave(this);
        return;
    case CM_PARENTFONTCHANGED:
        if (parentFont_ && parent_) {
            updatingFontFromParent_ = true;
            // The flag keeps fontChanged from turning ParentFont off while the font is copied from
            // the parent.
            font_.Assign(parent_->Font());
            updatingFontFromParent_ = false;
        }
        return;
    case CM_PARENTCOLORCHANGED:
        if (parentColor_ && parent_) {
            color_ = parent_->Color();
            Perform(CM_COLORCHANGED);
            // The colour is stored directly rather than through SetColor, and parentColor_ is set
            // again after the notification, so the control keeps following its parent.
            parentColor_ = true;
        }
        return;
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
    case CM_TEXTCHANGED:
    case CM_ENABLEDCHANGED:
        Invalidate();
        return;
    case CM_VISIBLECHANGED:
        if (parent_ && parent_->HandleAllocated()) {
            const RECT bounds = BoundsRect();
            InvalidateRect(parent_->Handle(), &bounds, TRUE);
        }
        return;
    case CM_HITTEST:
        // A windowless control claims every point of its bounds. ControlAtPos sends this message
        // to pick the child under a point.
        message.Result = 1;
        return;
    case WM_CONTEXTMENU:
        if (popupMenu_ && popupMenu_->AutoPopup()) {
            TPoint at(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
            // For a keyboard-invoked menu, GET_X_LPARAM and GET_Y_LPARAM would give (-1,-1), so
            // the centre converted to screen coordinates is used instead.
            if (message.LParam == -1) // from the keyboard: at the control's middle
                at = ClientToScreen(TPoint(width_ / 2, height_ / 2));
            popupMenu_->SetPopupComponent(this);
            popupMenu_->Popup(at.X, at.Y);
            message.Result = 1;
            return;
        }
        break;
    default:
        break;
    }
    if (message.Msg == CM_MOUSEWHEEL) {
        // The VCL's route: the control's own handling, then its parent's, never the window's
        // default (which would hand the parent a second WM_MOUSEWHEEL).
        const TPoint pos(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
        message.Result = DoMouseWheel(KeysToShiftState(GET_KEYSTATE_WPARAM(message.WParam)),
                                      GET_WHEEL_DELTA_WPARAM(message.WParam), pos);
        // Zero means DoMouseWheel did not take the wheel, and it then climbs one parent at a time.
        // Without a parent the result stays 0.
        if (!message.Result && parent_)
            message.Result = parent_->Perform(CM_MOUSEWHEEL, message.WParam, message.LParam);
        return;
    }
    // Every other mouse message, together with a raw WM_MOUSEWHEEL, goes to handleMouse and never
    // reaches DefaultHandler.
    if (is_mouse_message(message.Msg) || message.Msg == WM_MOUSEWHEEL) {
        handleMouse(message);
        return;
    }
    DefaultHandler(message);
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

void TControl::Loaded()
{
    TComponent::Loaded();
    // Anchor distances are taken again once loading has set the final bounds.
    UpdateAnchorRules();
}

void TControl::SetParentComponent(TComponent* parent)
{
    // A non-windowed parent component is ignored, leaving the control without a parent.
    if (auto* windowed = dynamic_cast<TWinControl*>(parent))
        SetParent(windowed);
}

void TControl::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Pairs with the FreeNotification in SetPopupMenu, so a freed menu is never popped up.
    if (operation == opRemove && component == popupMenu_)
        popupMenu_ = nullptr;
}

void TControl::Invalidate()
{
    // Nothing happens while the control is hidden or the parent has no window. The background is
    // erased unless csOpaque says the control paints every pixel itself.
    if (parent_ && parent_->HandleAllocated() && Visible()) {
        const RECT bounds = BoundsRect();
        InvalidateRect(parent_->Handle(), &bounds, !controlStyle_.Contains(csOpaque));
    }
}

void TControl::Repaint()
{
    Invalidate();
    Update();
}

void TControl::Update()
{
    // A windowless control has no window of its own, so the parent window's pending paint runs
    // now.
    if (parent_ && parent_->HandleAllocated())
        UpdateWindow(parent_->Handle());
}

void TControl::BringToFront()
{
    if (!parent_)
        return;
    // controls_ is the z-order: the last entry is topmost and is found first by ControlAtPos. The
    // control is assumed to be in its parent's list, since parent_ is set.
    auto& list = parent_->controls_;
    list.erase(std::find(list.begin(), list.end(), this));
    list.push_back(this);
    if (auto* windowed = dynamic_cast<TWinControl*>(this); windowed && windowed->HandleAllocated())
        SetWindowPos(windowed->handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Invalidate();
}

void TControl::SendToBack()
{
    if (!parent_)
        return;
    auto& list = parent_->controls_;
    list.erase(std::find(list.begin(), list.end(), this));
    // The front of controls_ is the bottom of the z-order, painted first and hit last.
    list.insert(list.begin(), this);
    if (auto* windowed = dynamic_cast<TWinControl*>(this); windowed && windowed->HandleAllocated())
        SetWindowPos(windowed->handle_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Invalidate();
}

// ---- TWinControl --------------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl()
{
    // Out of the parent's lists while this is still a windowed control: by the time ~TControl
    // leaves the parent, the object is only a TControl, and the parent's tab list would keep a
    // pointer to this one (the parent's next DestroyWnd or tab walk called into freed memory).
    SetParent(nullptr);
    // Children first (each unlinks itself from us and from its owner), then our window.
    while (!controls_.empty()) {
        // Children are taken from the back. RemoveControl shrinks the list each time, so the loop
        // ends when it is empty.
        TControl* child = controls_.back();
        RemoveControl(child);
        child->Free();
    }
    if (handle_) {
        HWND window = handle_;
        // The property goes before DestroyWindow, so FindControl no longer maps the window's final
        // messages to this half-destroyed object.
        RemovePropW(window, controlProperty);
        handle_ = nullptr;
        DestroyWindow(window);
    }
    if (brush_)
        DeleteObject(brush_);
}

void TWinControl::BeforeDestruction()
{
    TControl::BeforeDestruction();
    // While the whole object still exists, so that the window's last messages reach it.
    if (handle_)
        DestroyWnd();
}

void TWinControl::InsertControl(TControl* control)
{
    // Each child goes into the z-order list, and a windowed child also goes into the tab list.
    controls_.push_back(control);
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
        tabList_.push_back(windowed);
    // parent_ is set first because the CM_PARENT* handlers below act only when parent_ is set.
    control->parent_ = this;
    control->Perform(CM_PARENTFONTCHANGED);
    control->Perform(CM_PARENTCOLORCHANGED);
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
        windowed->Perform(CM_PARENTCTL3DCHANGED);
    control->UpdateAnchorRules();
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        // A child that already has a window is moved under this control's window, or to the
        // desktop if this control has none. A child without a window gets one only when this
        // control already has a window.
        if (windowed->HandleAllocated())
            ::SetParent(windowed->handle_, HandleAllocated() ? handle_ : nullptr);
        else if (HandleAllocated())
            windowed->HandleNeeded();
    } else {
        control->Invalidate();
    }
    if (control->Align() != alNone)
        Realign();
}

void TWinControl::RemoveControl(TControl* control)
{
    // A child losing its parent can no longer hold the mouse capture.
    if (control == captureControl)
        captureControl = nullptr;
    // Invalidate runs while parent_ is still set, because it needs the parent's window to erase
    // the old area.
    control->Invalidate();
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), windowed), tabList_.end());
        // The child's window is destroyed here unless the child is already being destroyed, in
        // which case its own destruction handles the window.
        if (windowed->HandleAllocated() && !windowed->ComponentState().Contains(csDestroying))
            windowed->DestroyWnd();
    }
    control->parent_ = nullptr;
    if (control->Align() != alNone)
        Realign();
}

bool TWinControl::Showing() const
{
    // Unlike TControl::Showing, this relies on the system's visibility of the window and its
    // ancestors. A control without a window is never showing.
    return handle_ && IsWindowVisible(handle_);
}

void TWinControl::UpdateShowing()
{
    if (!handle_)
        return;
    // SW_SHOWNA shows the window without activating it.
    ShowWindow(handle_, Visible() ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    // Without a window the client area equals the bounds, so the children are realigned at once on
    // a size change.
    if (!handle_) {
        const bool resized = width != width_ || height != height_;
        left_ = left;
        top_ = top;
        width_ = width;
        height_ = height;
        UpdateAnchorRules();
        RequestAlign();
        if (resized) {
            Realign();
            Resize();
        }
        return;
    }
    // WM_WINDOWPOSCHANGED brings the new bounds back, realigns the children and calls Resize.
    SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateAnchorRules();
    RequestAlign();
}

TRect TWinControl::ClientRect()
{
    // As in the VCL, asking for the client area makes the window (it depends on the frame).
    if (!handle_ && !parent_ && !parentWindow_ && !TopLevelWindow())
        return TControl::ClientRect();
    RECT client{};
    GetClientRect(Handle(), &client);
    return client;
}

TPoint TWinControl::ClientOrigin()
{
    // Gives the client area's top-left in screen coordinates, or (0,0) while there is no window.
    POINT origin{0, 0};
    if (HandleAllocated())
        ::ClientToScreen(handle_, &origin);
    return origin;
}

void TWinControl::SetEnabled(bool enabled)
{
    TControl::SetEnabled(enabled);
}

UnicodeString TWinControl::GetText()
{
    if (!handle_)
        return text_;
    // The buffer has room for the terminator. Trimming to wcslen covers a reported length that is
    // larger than the copied text.
    const int length = GetWindowTextLengthW(handle_);
    std::wstring text(size_t(length) + 1, L'\0');
    GetWindowTextW(handle_, text.data(), length + 1);
    text.resize(wcslen(text.c_str()));
    return UnicodeString(text);
}

void TWinControl::SetText(const UnicodeString& text)
{
    // Compares against the window's current text, which the user may have edited, rather than
    // text_.
    if (GetText() == text)
        return;
    text_ = text;
    if (handle_)
        SetWindowTextW(handle_, text.c_str());
    Perform(CM_TEXTCHANGED);
}

// Routed as a message so that WndProc's handler decides how the window is invalidated.
void TWinControl::Invalidate() { Perform(CM_INVALIDATE); }

void TWinControl::Repaint()
{
    Invalidate();
    Update();
}

void TWinControl::Update()
{
    if (handle_)
        UpdateWindow(handle_);
}

void TWinControl::SetCtl3D(bool ctl3D)
{
    // Any explicit setting ends ParentCtl3D, even when the value does not change.
    parentCtl3D_ = false;
    if (ctl3D == ctl3D_)
        return;
    ctl3D_ = ctl3D;
    Perform(CM_CTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool parentCtl3D)
{
    parentCtl3D_ = parentCtl3D;
    if (parentCtl3D && parent_)
        Perform(CM_PARENTCTL3DCHANGED);
}

bool TWinControl::ContainsControl(TControl* control) const
{
    // The walk also succeeds for the control itself, and it is false when the chain reaches null.
    while (control && control != this)
        control = control->Parent();
    return control == this;
}

TControl* TWinControl::ControlAtPos(TPoint point, bool allowDisabled)
{
    // Walks from topmost to bottom. Windowed children are skipped because they receive their own
    // mouse messages. The hit test gets the point in the child's coordinates, e.g. point (30,20)
    // on a child at (10,5) sends (20,15).
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* child = *it;
        if (dynamic_cast<TWinControl*>(child))
            continue;
        if (child->Visible() && (allowDisabled || child->Enabled()) && child->BoundsRect().Contains(point) &&
            child->Perform(CM_HITTEST, 0, MAKELPARAM(point.X - child->Left(), point.Y - child->Top())))
            return child;
    }
    return nullptr;
}

void TWinControl::Broadcast(TMessage& message)
{
    // Iterates over a copy, so a handler that adds or removes children cannot invalidate the loop.
    // The first non-zero Result stops it.
    for (TControl* child : std::vector<TControl*>(controls_)) {
        child->WndProc(message);
        if (message.Result)
            return;
    }
}

void TWinControl::DefaultHandler(TMessage& message)
{
    if (handle_)
        message.Result = CallWindowProcW(defWndProc_ ? defWndProc_ : DefWindowProcW, handle_, message.Msg,
                                         message.WParam, message.LParam);
    else
        TControl::DefaultHandler(message);
}

} // namespace vcl

namespace vcl {

void TControl::SetAutoSize(bool autoSize)
{
    if (autoSize == autoSize_)
        return;
    autoSize_ = autoSize;
    // Turning AutoSize on sizes the control at once, while turning it off leaves the size as it
    // is.
    if (autoSize_)
        AdjustSize();
}

void TControl::AdjustSize()
{
    if (!autoSize_)
        return;
    int newWidth = width_;
    int newHeight = height_;
    // The default CanAutoSize leaves both sizes unchanged, so SetBounds returns without doing
    // anything.
    if (CanAutoSize(newWidth, newHeight))
        SetBounds(left_, top_, newWidth, newHeight);
}

bool TControl::CanAutoSize(int&, int&) { return true; }

} // namespace vcl
