// Window creation: the window classes registered for controls, the window procedure that links a
// window to its control, and the making and destroying of windows.
#include "vcl/Controls.h"

#include "vcl/ControlsInternal.h"
#include "vcl/SysInit.h"

#include <map>
#include <mutex>

namespace vcl {

using namespace detail;

namespace detail {

thread_local TWinControl* creatingControl = nullptr;
thread_local TControl* mouseControl = nullptr;
thread_local TControl* captureControl = nullptr;

} // namespace detail

namespace {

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

} // namespace

LRESULT CALLBACK ControlWindowProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam)
{
    TWinControl* control = FindControl(window);
    if (!control && creatingControl) {
        control = creatingControl;
        creatingControl = nullptr;
        control->handle_ = window;
        SetPropW(window, controlProperty, control);
        SetPropW(window, defaultProcProperty, reinterpret_cast<HANDLE>(control->defWndProc_));
        // A child's id from its first message, as the VCL gives it: a list sends WM_MEASUREITEM
        // to its parent while it is created, and the parent finds the list by that id.
        if (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)
            SetWindowLongPtrW(window, GWLP_ID, LONG_PTR(UINT_PTR(window) & 0x7FFFFFFF));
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
    params.WindowClass.hInstance = HInstance();
    lstrcpynW(params.WinClassName, WindowClassName().c_str(), 63);
}

void TWinControl::CreateSubClass(TCreateParams& params, const wchar_t* systemClass)
{
    WNDCLASSW system{};
    if (!GetClassInfoW(nullptr, systemClass, &system) && !GetClassInfoW(HInstance(), systemClass, &system))
        throw EOSError(L"Window class " + UnicodeString(systemClass) + L" is not available");
    const DWORD keepStyles = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_PARENTDC;
    params.WindowClass = system;
    params.WindowClass.style = system.style & keepStyles;
    params.WindowClass.hInstance = HInstance();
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
            windowClass.hInstance = HInstance();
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
                                  HInstance(), params.Param);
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

} // namespace vcl
