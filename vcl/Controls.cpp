#include "vcl/Controls.h"

#include "vcl/Forms.h"
#include "vcl/Menus.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <windowsx.h>

namespace vcl {

namespace {

// The window property that links a window to its control, and the one that keeps the original
// window procedure of a subclassed system control (needed to the end of the window's life).
constexpr const wchar_t* controlProperty = L"VclControl";
constexpr const wchar_t* defaultProcProperty = L"VclDefaultProc";

// The control whose window is being created on this thread: its first messages arrive before
// CreateWindowEx returns.
thread_local TWinControl* creatingControl = nullptr;
// The control under the mouse and the windowless control that has the mouse captured.
thread_local TControl* mouseControl = nullptr;
thread_local TControl* captureControl = nullptr;

HINSTANCE module_instance()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&module_instance), &module);
    return module;
}

std::mutex& registration_mutex()
{
    static std::mutex mutex;
    return mutex;
}

// Original window procedures of the system classes we took over, by our class name.
std::map<std::wstring, WNDPROC>& subclassed_procedures()
{
    static std::map<std::wstring, WNDPROC> procedures;
    return procedures;
}

bool is_mouse_message(UINT msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEWHEEL && msg != WM_MOUSEHWHEEL; }

class TControlCanvas : public TCanvas {
public:
    ~TControlCanvas() override { release(); }
    void release()
    {
        if (measureDc_) {
            DeselectObjects();
            dc_ = nullptr;
            DeleteDC(measureDc_);
            measureDc_ = nullptr;
        }
    }

protected:
    // Outside painting the canvas can still measure text: it works on a screen-compatible DC.
    void CreateHandle() override
    {
        measureDc_ = CreateCompatibleDC(nullptr);
        dc_ = measureDc_;
    }

private:
    HDC measureDc_ = nullptr;
};

} // namespace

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

TShiftState KeyboardStateToShiftState()
{
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0) shift << ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift << ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift << ssAlt;
    return shift;
}

TWinControl* FindControl(HWND window)
{
    return window ? static_cast<TWinControl*>(GetPropW(window, controlProperty)) : nullptr;
}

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
    font_.OnChange = [this](TObject* sender) { fontChanged(sender); };
}

TControl::~TControl()
{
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
    if (!updatingFontFromParent_)
        parentFont_ = false;
    Perform(CM_FONTCHANGED);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    if (parent == this)
        throw EInvalidOperation(L"A control cannot have itself as its parent");
    if (parent_)
        parent_->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
}

HWND TControl::ParentHandle() const { return parent_ ? parent_->Handle() : nullptr; }

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    const bool resized = width != width_ || height != height_;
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
    if (resized)
        Resize();
}

TRect TControl::ClientRect() { return TRect(0, 0, width_, height_); }

void TControl::SetClientSize(int width, int height)
{
    const TRect client = ClientRect();
    SetBounds(left_, top_, width_ - client.Width() + width, height_ - client.Height() + height);
}

TPoint TControl::ClientOrigin()
{
    if (!parent_)
        return {left_, top_};
    const TPoint origin = parent_->ClientOrigin();
    return {origin.X + left_, origin.Y + top_};
}

void TControl::SetAlign(TAlign align)
{
    if (align == align_)
        return;
    align_ = align;
    if (align != alNone && align != alCustom)
        anchors_ = TAnchors{akLeft, akTop};
    RequestAlign();
}

void TControl::SetAnchors(TAnchors anchors)
{
    anchors_ = anchors;
    UpdateAnchorRules();
}

void TControl::UpdateAnchorRules()
{
    if (!parent_ || (parent_->controlState_.Contains(csAlignmentNeeded)))
        return;
    const TPoint size = parent_->HandleAllocated() ? TPoint(parent_->ClientRect().Width(), parent_->ClientRect().Height())
                                                   : TPoint(parent_->Width(), parent_->Height());
    anchorParentSize_ = size;
    anchorRules_ = TRect(left_, top_, size.X - (left_ + width_), size.Y - (top_ + height_));
}

TRect TControl::AnchoredBounds(int parentWidth, int parentHeight) const
{
    TRect bounds = BoundsRect();
    if (anchorParentSize_.X < 0)
        return bounds;
    if (anchors_.Contains(akRight)) {
        if (anchors_.Contains(akLeft))
            bounds.Right = parentWidth - anchorRules_.Right;
        else
            bounds.Offset(parentWidth - anchorRules_.Right - bounds.Right, 0);
    }
    if (anchors_.Contains(akBottom)) {
        if (anchors_.Contains(akTop))
            bounds.Bottom = parentHeight - anchorRules_.Bottom;
        else
            bounds.Offset(0, parentHeight - anchorRules_.Bottom - bounds.Bottom);
    }
    return bounds;
}

void TControl::RequestAlign()
{
    if (parent_ && align_ != alNone)
        parent_->Realign();
}

bool TControl::Showing() const { return visible_ && parent_ && parent_->Showing(); }

void TControl::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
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
    if (menu)
        menu->FreeNotification(this);
}

LRESULT TControl::Perform(UINT msg, WPARAM wparam, LPARAM lparam)
{
    TMessage message{msg, wparam, lparam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::DefaultHandler(TMessage& message)
{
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
            font_.Assign(parent_->Font());
            updatingFontFromParent_ = false;
        }
        return;
    case CM_PARENTCOLORCHANGED:
        if (parentColor_ && parent_) {
            color_ = parent_->Color();
            Perform(CM_COLORCHANGED);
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
        message.Result = 1;
        return;
    case WM_CONTEXTMENU:
        if (popupMenu_ && popupMenu_->AutoPopup()) {
            TPoint at(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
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
    if (is_mouse_message(message.Msg) || message.Msg == WM_MOUSEWHEEL) {
        handleMouse(message);
        return;
    }
    DefaultHandler(message);
}

void TControl::handleMouse(TMessage& message)
{
    if (Application)
        Application->HintMouseMessage(this, message);
    const int x = GET_X_LPARAM(message.LParam), y = GET_Y_LPARAM(message.LParam);
    TShiftState shift = KeysToShiftState(message.WParam);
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
        if (TCustomForm* form = GetParentForm(this))
            if (TWinControl* active = form->ActiveControl())
                active->Perform(CM_CANCELMODE, 0, LPARAM(this));
        break;
    default:
        break;
    }
    switch (message.Msg) {
    case WM_MOUSEWHEEL: {
        const TPoint pos(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
        message.Result = DoMouseWheel(KeysToShiftState(GET_KEYSTATE_WPARAM(message.WParam)),
                                      GET_WHEEL_DELTA_WPARAM(message.WParam), pos);
        if (!message.Result)
            DefaultHandler(message);
        return;
    }
    case WM_MOUSEMOVE:
        MouseMove(shift, x, y);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (message.Msg == WM_LBUTTONDBLCLK && controlStyle_.Contains(csDoubleClicks)) {
            shift << ssDouble;
            DblClick();
        }
        if (controlStyle_.Contains(csClickEvents))
            controlState_ << csClicked;
        controlState_ << csLButtonDown;
        capture(true);
        MouseDown(mbLeft, shift, x, y);
        break;
    case WM_LBUTTONUP: {
        controlState_ >> csLButtonDown;
        capture(false);
        const bool clicked = controlState_.Contains(csClicked);
        controlState_ >> csClicked;
        if (clicked && ClientRect().Contains(TPoint(x, y)))
            Click();
        MouseUp(mbLeft, shift, x, y);
        break;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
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

bool TControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
    return handled;
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

void TControl::Loaded()
{
    TComponent::Loaded();
    UpdateAnchorRules();
}

void TControl::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == popupMenu_)
        popupMenu_ = nullptr;
}

void TControl::Invalidate()
{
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
    if (parent_ && parent_->HandleAllocated())
        UpdateWindow(parent_->Handle());
}

void TControl::BringToFront()
{
    if (!parent_)
        return;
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
    list.insert(list.begin(), this);
    if (auto* windowed = dynamic_cast<TWinControl*>(this); windowed && windowed->HandleAllocated())
        SetWindowPos(windowed->handle_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Invalidate();
}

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

LRESULT CALLBACK ControlWindowProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam)
{
    TWinControl* control = FindControl(window);
    if (!control && creatingControl) {
        control = creatingControl;
        creatingControl = nullptr;
        control->handle_ = window;
        SetPropW(window, controlProperty, control);
        SetPropW(window, defaultProcProperty, reinterpret_cast<HANDLE>(control->defWndProc_));
    }
    if (!control) {
        // A window whose control has gone: its system procedure still needs its last messages.
        auto original = reinterpret_cast<WNDPROC>(GetPropW(window, defaultProcProperty));
        if (msg == WM_NCDESTROY)
            RemovePropW(window, defaultProcProperty);
        return original ? CallWindowProcW(original, window, msg, wparam, lparam)
                        : DefWindowProcW(window, msg, wparam, lparam);
    }
    TMessage message{msg, wparam, lparam, 0};
    try {
        control->WndProc(message);
    } catch (const std::exception& error) {
        HandleWindowException(error);
    } catch (...) {
        HandleWindowException(Exception(L"Unknown exception"));
    }
    return message.Result;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl()
{
    // Out of the parent's lists while this is still a windowed control: by the time ~TControl
    // leaves the parent, the object is only a TControl, and the parent's tab list would keep a
    // pointer to this one (the parent's next DestroyWnd or tab walk called into freed memory).
    SetParent(nullptr);
    // Children first (each unlinks itself from us and from its owner), then our window.
    while (!controls_.empty()) {
        TControl* child = controls_.back();
        RemoveControl(child);
        child->Free();
    }
    if (handle_) {
        HWND window = handle_;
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

HWND TWinControl::Handle()
{
    if (!handle_) {
        if (parent_)
            parent_->HandleNeeded();
        // Making the parent's window makes its children's windows too, this one included: a
        // second window here would leave the first one on the screen, linked to this control.
        if (handle_)
            return handle_;
        CreateWnd();
        if (handle_)
            CreateHandle();
    }
    return handle_;
}

UnicodeString TWinControl::WindowClassName() { return ClassName(); }

void TWinControl::CreateParams(TCreateParams& params)
{
    params = TCreateParams{};
    params.Caption = text_;
    params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (controlStyle_.Contains(csAcceptsControls))
        params.Style |= WS_CLIPCHILDREN;
    if (Visible())
        params.Style |= WS_VISIBLE;
    if (!Enabled())
        params.Style |= WS_DISABLED;
    if (tabStop_)
        params.Style |= WS_TABSTOP;
    params.X = left_;
    params.Y = top_;
    params.Width = width_;
    params.Height = height_;
    params.WndParent = parent_ ? parent_->Handle() : parentWindow_;
    params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    params.WindowClass.lpfnWndProc = DefWindowProcW;
    params.WindowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    params.WindowClass.hInstance = module_instance();
    lstrcpynW(params.WinClassName, WindowClassName().c_str(), 63);
}

void TWinControl::CreateSubClass(TCreateParams& params, const wchar_t* systemClass)
{
    WNDCLASSW system{};
    if (!GetClassInfoW(nullptr, systemClass, &system) && !GetClassInfoW(module_instance(), systemClass, &system))
        throw EOSError(L"Window class " + UnicodeString(systemClass) + L" is not available");
    const DWORD keepStyles = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_PARENTDC;
    params.WindowClass = system;
    params.WindowClass.style = system.style & keepStyles;
    params.WindowClass.hInstance = module_instance();
}

void TWinControl::CreateWnd()
{
    TCreateParams params;
    CreateParams(params);
    if (params.Style & WS_CHILD && !params.WndParent)
        throw EInvalidOperation(L"Control '" + Name() + L"' has no parent window");
    {
        std::lock_guard lock(registration_mutex());
        auto& procedures = subclassed_procedures();
        auto known = procedures.find(params.WinClassName);
        if (known == procedures.end()) {
            WNDCLASSW windowClass = params.WindowClass;
            procedures[params.WinClassName] = windowClass.lpfnWndProc;
            windowClass.lpfnWndProc = ControlWindowProc;
            windowClass.lpszClassName = params.WinClassName;
            windowClass.hInstance = module_instance();
            // A class of this name may survive from an earlier load of the module.
            UnregisterClassW(params.WinClassName, windowClass.hInstance);
            RegisterClassW(&windowClass);
            defWndProc_ = params.WindowClass.lpfnWndProc;
        } else {
            defWndProc_ = known->second;
        }
    }
    CreateWindowHandle(params);
    if (!handle_)
        throw EOSError(L"Error creating window of class " + UnicodeString(params.WinClassName));
    SendMessageW(handle_, WM_SETFONT, WPARAM(Font()->Handle()), 0);
}

void TWinControl::CreateWindowHandle(const TCreateParams& params)
{
    creatingControl = this;
    HWND window = CreateWindowExW(params.ExStyle, params.WinClassName, params.Caption.c_str(), params.Style, params.X,
                                  params.Y, params.Width, params.Height, params.WndParent, nullptr,
                                  module_instance(), params.Param);
    creatingControl = nullptr;
    if (window && !handle_) {
        // The window sent nothing during creation (never happens with our classes, kept safe).
        handle_ = window;
        SetPropW(window, controlProperty, this);
        SetPropW(window, defaultProcProperty, reinterpret_cast<HANDLE>(defWndProc_));
    }
}

void TWinControl::CreateHandle()
{
    // The window may have a different size than asked (a form's frame, a combo box's height).
    RECT bounds;
    GetWindowRect(handle_, &bounds);
    if (parent_ || (GetWindowLongW(handle_, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(HWND_DESKTOP, GetParent(handle_), reinterpret_cast<POINT*>(&bounds), 2);
    left_ = bounds.left;
    top_ = bounds.top;
    width_ = bounds.right - bounds.left;
    height_ = bounds.bottom - bounds.top;
    createChildHandles();
    Realign();
}

void TWinControl::createChildHandles()
{
    for (TWinControl* child : tabList_)
        if (!child->HandleAllocated())
            child->HandleNeeded();
}

void TWinControl::destroyChildHandles()
{
    for (TWinControl* child : tabList_)
        if (child->HandleAllocated())
            child->DestroyWnd();
}

void TWinControl::DestroyWnd()
{
    text_ = GetText();
    destroyChildHandles();
    DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle()
{
    if (handle_)
        DestroyWindow(handle_); // WM_NCDESTROY clears handle_
    handle_ = nullptr;
}

void TWinControl::RecreateWnd()
{
    if (!handle_)
        return;
    DestroyWnd();
    HandleNeeded();
}

void TWinControl::InsertControl(TControl* control)
{
    controls_.push_back(control);
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
        tabList_.push_back(windowed);
    control->parent_ = this;
    control->Perform(CM_PARENTFONTCHANGED);
    control->Perform(CM_PARENTCOLORCHANGED);
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
        windowed->Perform(CM_PARENTCTL3DCHANGED);
    control->UpdateAnchorRules();
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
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
    if (control == captureControl)
        captureControl = nullptr;
    control->Invalidate();
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), windowed), tabList_.end());
        if (windowed->HandleAllocated() && !windowed->ComponentState().Contains(csDestroying))
            windowed->DestroyWnd();
    }
    control->parent_ = nullptr;
    if (control->Align() != alNone)
        Realign();
}

bool TWinControl::Showing() const
{
    return handle_ && IsWindowVisible(handle_);
}

void TWinControl::UpdateShowing()
{
    if (!handle_)
        return;
    ShowWindow(handle_, Visible() ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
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
    const int length = GetWindowTextLengthW(handle_);
    std::wstring text(size_t(length) + 1, L'\0');
    GetWindowTextW(handle_, text.data(), length + 1);
    text.resize(wcslen(text.c_str()));
    return UnicodeString(text);
}

void TWinControl::SetText(const UnicodeString& text)
{
    if (GetText() == text)
        return;
    text_ = text;
    if (handle_)
        SetWindowTextW(handle_, text.c_str());
    Perform(CM_TEXTCHANGED);
}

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

void TWinControl::EnableAlign()
{
    if (--alignDisabled_ <= 0) {
        alignDisabled_ = 0;
        if (realignPending_)
            Realign();
    }
}

void TWinControl::Realign()
{
    if (alignDisabled_ > 0) {
        realignPending_ = true;
        return;
    }
    realignPending_ = false;
    TRect rect = handle_ ? ClientRect() : TRect(0, 0, width_, height_);
    AlignControls(nullptr, rect);
}

void TWinControl::AlignControls(TControl*, TRect& rect)
{
    controlState_ << csAlignmentNeeded;
    const int parentWidth = rect.Width(), parentHeight = rect.Height();
    for (TControl* child : std::vector<TControl*>(controls_)) {
        if (child->Align() != alNone || !child->Visible())
            continue;
        if (child->Anchors() == TAnchors{akLeft, akTop})
            continue;
        const TRect bounds = child->AnchoredBounds(parentWidth, parentHeight);
        child->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    }
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> aligned;
        for (TControl* child : controls_)
            if (child->Align() == align && child->Visible())
                aligned.push_back(child);
        // Controls of one alignment keep their order along the edge they stick to.
        std::stable_sort(aligned.begin(), aligned.end(), [align](TControl* a, TControl* b) {
            switch (align) {
            case alTop: return a->Top() < b->Top();
            case alBottom: return a->Top() + a->Height() > b->Top() + b->Height();
            case alLeft: return a->Left() < b->Left();
            case alRight: return a->Left() + a->Width() > b->Left() + b->Width();
            default: return false;
            }
        });
        for (TControl* child : aligned) {
            TRect bounds = child->BoundsRect();
            switch (align) {
            case alTop:
                bounds = Bounds(rect.Left, rect.Top, rect.Width(), child->Height());
                rect.Top += child->Height();
                break;
            case alBottom:
                bounds = Bounds(rect.Left, rect.Bottom - child->Height(), rect.Width(), child->Height());
                rect.Bottom -= child->Height();
                break;
            case alLeft:
                bounds = Bounds(rect.Left, rect.Top, child->Width(), rect.Height());
                rect.Left += child->Width();
                break;
            case alRight:
                bounds = Bounds(rect.Right - child->Width(), rect.Top, child->Width(), rect.Height());
                rect.Right -= child->Width();
                break;
            default:
                bounds = rect;
                break;
            }
            child->SetBounds(bounds.Left, bounds.Top, std::max(bounds.Width(), 0), std::max(bounds.Height(), 0));
        }
    }
    controlState_ >> csAlignmentNeeded;
}

int TWinControl::TabOrder() const
{
    if (!parent_)
        return -1;
    const auto& list = parent_->tabList_;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int order)
{
    if (!parent_)
        return;
    auto& list = parent_->tabList_;
    list.erase(std::find(list.begin(), list.end(), this));
    order = std::clamp(order, 0, int(list.size()));
    list.insert(list.begin() + order, this);
}

void TWinControl::SetTabStop(bool tabStop)
{
    if (tabStop == tabStop_)
        return;
    tabStop_ = tabStop;
    if (handle_) {
        LONG style = GetWindowLongW(handle_, GWL_STYLE);
        SetWindowLongW(handle_, GWL_STYLE, tabStop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
    Perform(CM_TABSTOPCHANGED);
}

void TWinControl::SetCtl3D(bool ctl3D)
{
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

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list)
{
    for (TWinControl* child : tabList_) {
        list.push_back(child);
        child->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent)
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    const int count = int(list.size());
    int start = int(std::find(list.begin(), list.end(), current) - list.begin());
    if (start == count)
        start = goForward ? count - 1 : 0;
    int i = start;
    for (int step = 0; step < count; ++step) {
        i = goForward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* candidate = list[size_t(i)];
        if (candidate == current)
            break;
        if (candidate->CanFocus() && (!checkTabStop || candidate->TabStop()) &&
            (!checkParent || candidate->Parent() == this))
            return candidate;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop)
{
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop))
        next->SetFocus();
}

bool TWinControl::Focused() const { return handle_ && GetFocus() == handle_; }

bool TWinControl::CanFocus()
{
    for (TControl* control = this; control; control = control->Parent())
        if (!control->Visible() || !control->Enabled())
            return false;
    return GetParentForm(this) != nullptr || parentWindow_ != nullptr;
}

void TWinControl::SetFocus()
{
    if (TCustomForm* form = GetParentForm(this); form && form != this) {
        form->FocusControl(this);
        return;
    }
    if (Handle())
        ::SetFocus(handle_);
}

bool TWinControl::ContainsControl(TControl* control) const
{
    while (control && control != this)
        control = control->Parent();
    return control == this;
}

TControl* TWinControl::ControlAtPos(TPoint point, bool allowDisabled)
{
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

void TWinControl::Broadcast(TMessage& message)
{
    for (TControl* child : std::vector<TControl*>(controls_)) {
        child->WndProc(message);
        if (message.Result)
            return;
    }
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

void TWinControl::reflect(TMessage& message, HWND child)
{
    TWinControl* target = FindControl(child);
    if (target && target != this) {
        message.Result = target->Perform(CN_BASE + message.Msg, message.WParam, message.LParam);
        return;
    }
    DefaultHandler(message);
}

void TWinControl::trackMouse(TControl* over)
{
    if (over == mouseControl)
        return;
    if (mouseControl)
        mouseControl->Perform(CM_MOUSELEAVE);
    mouseControl = over;
    if (over)
        over->Perform(CM_MOUSEENTER);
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
    const TShiftState shift = KeyboardStateToShiftState();
    TCustomForm* form = GetParentForm(control);
    if (form && form != control && form->KeyPreview()) {
        (static_cast<TWinControl*>(form)->*handler)(key, shift);
        if (key == 0)
            return true;
    }
    (control->*handler)(key, shift);
    message.WParam = key;
    return key == 0;
}

} // namespace

bool TWinControl::DoKeyDown(TMessage& message) { return dispatch_key(this, message, &TWinControl::KeyDown); }

bool TWinControl::DoKeyUp(TMessage& message) { return dispatch_key(this, message, &TWinControl::KeyUp); }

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

void TWinControl::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_PAINT:
        if (controls_.empty() && defWndProc_ != DefWindowProcW && !message.WParam)
            break; // a system control without windowless children paints itself
        PaintHandler(message);
        return;
    case WM_ERASEBKGND:
        if (defWndProc_ != DefWindowProcW)
            break;
        {
            RECT client;
            GetClientRect(handle_, &client);
            FillRect(HDC(message.WParam), &client, BrushHandle());
            message.Result = 1;
        }
        return;
    case WM_SETFOCUS:
        if (TCustomForm* form = GetParentForm(this); form && form != this && !form->SetFocusedControl(this))
            return;
        break;
    case WM_KILLFOCUS:
        break;
    case WM_COMMAND:
        if (message.LParam) {
            reflect(message, HWND(message.LParam));
            return;
        }
        break;
    case WM_NOTIFY:
        reflect(message, reinterpret_cast<NMHDR*>(message.LParam)->hwndFrom);
        return;
    case WM_DRAWITEM:
        if (message.WParam) {
            reflect(message, reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam)->hwndItem);
            return;
        }
        break;
    case WM_MEASUREITEM:
        if (message.WParam) {
            // The item's window is not known yet while it is measured: find it by its id.
            const UINT id = reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam)->CtlID;
            reflect(message, GetDlgItem(handle_, int(id)));
            return;
        }
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (message.LParam) {
            reflect(message, HWND(message.LParam));
            return;
        }
        break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        reflect(message, HWND(message.LParam));
        return;
    case CN_CTLCOLORMSGBOX:
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORBTN:
    case CN_CTLCOLORDLG:
    case CN_CTLCOLORSCROLLBAR:
    case CN_CTLCOLORSTATIC:
        SetTextColor(HDC(message.WParam), COLORREF(ColorToRGB(Font()->Color())) & 0xFFFFFF);
        SetBkColor(HDC(message.WParam), COLORREF(ColorToRGB(Color())) & 0xFFFFFF);
        message.Result = LRESULT(BrushHandle());
        return;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: {
        message.Result = 1;
        if (Perform(CM_CHILDKEY, message.WParam, LPARAM(this)))
            return;
        DWORD mask = 0;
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
        return;
    }
    case CM_CHILDKEY:
        if (parent_) {
            message.Result = parent_->Perform(CM_CHILDKEY, message.WParam, message.LParam);
            return;
        }
        message.Result = 0;
        return;
    case CM_DIALOGKEY:
        Broadcast(message);
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
        if (DoKeyMessage(message))
            return;
        break;
    case CM_ENTER:
        DoEnter();
        return;
    case CM_EXIT:
        DoExit();
        return;
    case CM_INVALIDATE:
        if (handle_)
            InvalidateRect(handle_, nullptr, !controlStyle_.Contains(csOpaque));
        return;
    case CM_FONTCHANGED:
        if (handle_)
            SendMessageW(handle_, WM_SETFONT, WPARAM(Font()->Handle()), TRUE);
        for (TControl* child : std::vector<TControl*>(controls_))
            child->Perform(CM_PARENTFONTCHANGED);
        Invalidate();
        return;
    case CM_COLORCHANGED:
        for (TControl* child : std::vector<TControl*>(controls_))
            child->Perform(CM_PARENTCOLORCHANGED);
        Invalidate();
        return;
    case CM_ENABLEDCHANGED:
        if (handle_)
            EnableWindow(handle_, Enabled());
        Invalidate();
        return;
    case CM_VISIBLECHANGED:
        UpdateShowing();
        return;
    case CM_CTL3DCHANGED:
        for (TControl* child : std::vector<TControl*>(controls_))
            if (auto* windowed = dynamic_cast<TWinControl*>(child))
                windowed->Perform(CM_PARENTCTL3DCHANGED);
        return;
    case CM_PARENTCTL3DCHANGED:
        if (parentCtl3D_ && parent_ && parent_->ctl3D_ != ctl3D_) {
            ctl3D_ = parent_->ctl3D_;
            Perform(CM_CTL3DCHANGED);
        }
        return;
    case CM_TEXTCHANGED:
        Invalidate();
        return;
    case WM_WINDOWPOSCHANGED: {
        const auto* position = reinterpret_cast<WINDOWPOS*>(message.LParam);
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
        return;
    }
    case WM_SETCURSOR:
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
        break;
    case WM_CONTEXTMENU:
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
        break;
    case WM_MOUSELEAVE:
        if (mouseControl == this || (mouseControl && mouseControl->Parent() == this && !dynamic_cast<TWinControl*>(mouseControl))) {
            mouseControl->Perform(CM_MOUSELEAVE);
            mouseControl = nullptr;
        }
        break;
    case WM_NCDESTROY: {
        DefaultHandler(message);
        RemovePropW(handle_, controlProperty);
        RemovePropW(handle_, defaultProcProperty);
        handle_ = nullptr;
        return;
    }
    default:
        break;
    }
    if (is_mouse_message(message.Msg)) {
        const TPoint point(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
        TControl* target = captureControl && captureControl->Parent() == this ? captureControl : ControlAtPos(point);
        if (message.Msg == WM_MOUSEMOVE)
            trackMouse(target ? target : this);
        if (target) {
            target->Perform(message.Msg, message.WParam, MAKELPARAM(point.X - target->Left(), point.Y - target->Top()));
            return;
        }
    }
    TControl::WndProc(message);
}

void TWinControl::DefaultHandler(TMessage& message)
{
    if (handle_)
        message.Result = CallWindowProcW(defWndProc_ ? defWndProc_ : DefWindowProcW, handle_, message.Msg,
                                         message.WParam, message.LParam);
    else
        TControl::DefaultHandler(message);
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
