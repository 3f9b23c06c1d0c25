/*
 * Implements forms, the application object and the screen object, behind the global Application
 * and Screen pointers. Each form registers itself with Screen for its lifetime. SetFocusedControl
 * walks the focus chain, sending CM_EXIT and CM_ENTER and telling every windowed control about the
 * new focus. ShowModal disables the thread's other windows and pumps messages through
 * Application->HandleMessage until ModalResult leaves mrNone. A WM_QUIT taken from the queue
 * inside these loops is recorded and posted again through RepostQuit, so the host's loop still
 * sees it.
 */
#include "vcl/Forms.h"

#include "vcl/ControlsInternal.h"

#include <algorithm>

namespace vcl {

namespace {

TApplication applicationObject(nullptr);
TScreen screenObject(nullptr);

// Every windowed control of the form hears which control has the focus now (buttons show
// whether Enter presses them).
void notify_focus_changed(TWinControl* parent, TWinControl* focused)
{
    // The recursion visits only windowed children, depth first, so nested panels pass
    // CM_FOCUSCHANGED down to their own children.
    for (int i = 0; i < parent->ControlCount(); ++i) {
        if (auto* child = dynamic_cast<TWinControl*>(parent->Controls(i))) {
            child->Perform(CM_FOCUSCHANGED, 0, LPARAM(focused));
            notify_focus_changed(child, focused);
        }
    }
}

// except is the modal form's own window. windows records only the windows this enumeration
// disabled, so only those are enabled again afterwards.
struct DisabledWindows {
    HWND except;
    std::vector<HWND> windows;
};

BOOL CALLBACK disable_window(HWND window, LPARAM data)
{
    auto* state = reinterpret_cast<DisabledWindows*>(data);
    // Hidden windows and windows that were already disabled are skipped, so a window disabled
    // before ShowModal stays disabled after it. Returning TRUE continues the enumeration.
    if (window != state->except && IsWindowVisible(window) && IsWindowEnabled(window)) {
        state->windows.push_back(window);
        EnableWindow(window, FALSE);
    }
    return TRUE;
}

} // namespace

TApplication* Application = &applicationObject;
TScreen* Screen = &screenObject;

// Exceptions caught in window procedures go to the application, which ignores EAbort and shows the
// rest in a message box.
void HandleWindowException(const std::exception& error) { Application->HandleException(error); }

// ---- TCustomForm ----------------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner), canvas_(new detail::TControlCanvas)
{
    controlStyle_ = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // A new form starts hidden at 0,0 and 320x240. The bounds are written to the fields directly,
    // without calling SetBounds.
    SetVisible(false);
    SetParentFont(false);
    SetColor(clBtnFace);
    left_ = 0;
    top_ = 0;
    width_ = 320;
    height_ = 240;
    // The focus chain starts at the form itself; SetFocusedControl walks down from here.
    lastFocusedControl_ = this;
    // The form stays in Screen's list until the destructor removes it.
    Screen->addForm(this);
}

TCustomForm::TCustomForm(TComponent* owner, int) : TCustomForm(owner) {}

TCustomForm::~TCustomForm()
{
    Screen->removeForm(this);
    delete canvas_;
}

void TCustomForm::AfterConstruction()
{
    // OnCreate runs only after every constructor, derived ones included, has finished, so a form
    // read with ReadFormResource has its components when OnCreate runs.
    TWinControl::AfterConstruction();
    if (OnCreate)
        OnCreate(this);
}

void TCustomForm::BeforeDestruction()
{
    // OnDestroy runs while the form and its components are still intact.
    if (OnDestroy)
        OnDestroy(this);
    TWinControl::BeforeDestruction();
}

void TCustomForm::SetBorderStyle(TBorderStyle style)
{
    if (style == borderStyle_)
        return;
    borderStyle_ = style;
    // The border style is only read in CreateParams, so the window is rebuilt; setting the same
    // style returns early and does not rebuild it.
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons icons)
{
    borderIcons_ = icons;
    RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle style)
{
    formStyle_ = style;
    // An existing window changes its z-order in place; a window created later gets WS_EX_TOPMOST
    // from CreateParams.
    if (HandleAllocated())
        SetWindowPos(handle_, style == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetWindowState(TWindowState state)
{
    windowState_ = state;
    // While the form is hidden, only the field changes; showWindow applies it when the form is
    // shown.
    if (HandleAllocated() && Showing())
        ShowWindow(handle_, state == wsMaximized ? SW_MAXIMIZE : state == wsMinimized ? SW_MINIMIZE : SW_RESTORE);
}

void TCustomForm::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    // The base class's style bits are replaced, not combined. For example, bsDialog with
    // biSystemMenu and biHelp gives WS_SYSMENU and WS_EX_CONTEXTHELP, but no minimize or maximize
    // boxes.
    params.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    params.ExStyle = 0;
    switch (borderStyle_) {
    case bsNone: params.Style |= WS_POPUP; break;
    case bsSingle: case bsToolWindow: params.Style |= WS_CAPTION | WS_BORDER; break;
    case bsSizeable: case bsSizeToolWin: params.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
        params.Style |= WS_POPUP | WS_CAPTION | DS_MODALFRAME;
        params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        break;
    }
    if (borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin)
        params.ExStyle |= WS_EX_TOOLWINDOW;
    if (borderStyle_ != bsNone && borderIcons_.Contains(biSystemMenu)) {
        params.Style |= WS_SYSMENU;
        if (borderStyle_ != bsDialog && borderStyle_ != bsToolWindow && borderStyle_ != bsSizeToolWin) {
            if (borderIcons_.Contains(biMinimize))
                params.Style |= WS_MINIMIZEBOX;
            if (borderIcons_.Contains(biMaximize))
                params.Style |= WS_MAXIMIZEBOX;
        }
        if (borderIcons_.Contains(biHelp) && borderStyle_ == bsDialog)
            params.ExStyle |= WS_EX_CONTEXTHELP;
    }
    if (formStyle_ == fsStayOnTop)
        params.ExStyle |= WS_EX_TOPMOST;
    // A form stays above the window that was active in this thread when it was made (the
    // viewer's window for the plug-in's dialogs), unless it was given one.
    params.WndParent = popupParent_;
    if (!params.WndParent && ParentWindow())
        params.WndParent = ParentWindow();
    if (!params.WndParent) {
        HWND active = GetActiveWindow();
        // The active window is used as owner only when it belongs to the calling thread.
        if (active && GetWindowThreadProcessId(active, nullptr) == GetCurrentThreadId())
            params.WndParent = active;
    }
    // CS_DBLCLKS lets the window receive double-click messages.
    params.WindowClass.style = CS_DBLCLKS;
}

void TCustomForm::CreateHandle()
{
    TWinControl::CreateHandle();
}

void TCustomForm::PaintWindow(HDC dc)
{
    // Without an OnPaint handler, the canvas is never bound to the paint DC.
    if (!OnPaint)
        return;
    detail::PaintingCanvas painting(canvas_, dc, this, true);
    OnPaint(this);
}

// IsWindowVisible is also false when an owning parent is hidden, so Showing can differ from
// Visible.
bool TCustomForm::Showing() const { return HandleAllocated() && IsWindowVisible(handle_); }

void TCustomForm::SetBounds(int left, int top, int width, int height)
{
    TWinControl::SetBounds(left, top, width, height);
}

TPoint TCustomForm::ClientOrigin()
{
    POINT origin{0, 0};
    ::ClientToScreen(Handle(), &origin);
    return origin;
}

void TCustomForm::placeOnScreen()
{
    // A form is placed only on its first show; later shows keep wherever the user moved it.
    // Positions not listed below leave the bounds alone.
    if (placed_)
        return;
    placed_ = true;
    TRect area;
    switch (position_) {
    case poScreenCenter:
    case poDesktopCenter:
        area = TRect(0, 0, Screen->Width(), Screen->Height());
        break;
    case poMainFormCenter:
    // These positions center on the owning form, when the owner is a form that has a window;
    // otherwise they center on the primary screen.
    case poOwnerFormCenter: {
        auto* ownerForm = dynamic_cast<TCustomForm*>(Owner());
        if (ownerForm && ownerForm->HandleAllocated())
            area = ownerForm->BoundsRect();
        else
            area = TRect(0, 0, Screen->Width(), Screen->Height());
        break;
    }
    default:
        return;
    }
    // For example, a 320x240 form on a 1920x1080 screen gets left (1920-320)/2 = 800 and top
    // (1080-240)/2 = 420.
    SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2, Width(), Height());
}

void TCustomForm::showWindow(bool show)
{
    HWND window = Handle();
    if (show) {
        // Placement and OnShow run before the window appears, so OnShow can still move or fill the
        // form.
        placeOnScreen();
        DoShow();
        const int command = windowState_ == wsMaximized ? SW_SHOWMAXIMIZED
                            : windowState_ == wsMinimized ? SW_SHOWMINIMIZED
                                                          : SW_SHOWNORMAL;
        ShowWindow(window, command);
        if (formStyle_ == fsStayOnTop)
            SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(window);
    } else {
        // OnHide runs while the window is still visible.
        DoHide();
        ShowWindow(window, SW_HIDE);
    }
}

void TCustomForm::Show()
{
    SetVisible(true);
    // BringWindowToTop raises a form that was already visible.
    if (HandleAllocated())
        BringWindowToTop(handle_);
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCustomForm::DoHide()
{
    if (OnHide)
        OnHide(this);
}

void TCustomForm::Activate()
{
    if (OnActivate)
        OnActivate(this);
}

void TCustomForm::Deactivate()
{
    if (OnDeactivate)
        OnDeactivate(this);
}

bool TCustomForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& action)
{
    if (OnClose)
        OnClose(this, action);
}

void TCustomForm::Close()
{
    // A modal form only sets mrCancel here; the modal loop then calls CloseModal, which asks
    // OnCloseQuery and OnClose.
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    // caHide is the default action; OnClose may change it to caNone, caMinimize or caFree.
    TCloseAction action = caHide;
    DoClose(action);
    switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    case caNone: break;
    }
}

void TCustomForm::CloseModal()
{
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    switch (action) {
    // A refused close, or an OnClose answer of caNone, puts ModalResult back to mrNone, so the
    // modal loop keeps running. caFree posts the release, and the loop ends with the result
    // unchanged.
    case caNone: modalResult_ = mrNone; break;
    case caFree: Release(); break;
    default: break;
    }
}

int TCustomForm::ShowModal()
{
    // Showing a visible, disabled or already modal form modally throws.
    if (Visible() || !Enabled() || modal_)
        throw EInvalidOperation(L"Cannot make a visible window modal");
    // Any mouse capture is cancelled, so a drag in another window cannot keep input once that
    // window is disabled.
    if (GetCapture())
        SendMessageW(GetCapture(), WM_CANCELMODE, 0, 0);
    ReleaseCapture();
    const HWND previouslyActive = GetActiveWindow();
    // The window is created before the enumeration, so the form's own window can be excluded from
    // disabling.
    HWND window = Handle();
    DisabledWindows disabled{window, {}};
    EnumThreadWindows(GetCurrentThreadId(), disable_window, LPARAM(&disabled));
    modal_ = true;
    modalResult_ = mrNone;
    try {
        Show();
        SetActiveWindow(window);
        // A terminated application ends the loop with mrCancel, without asking CloseModal.
        while (modalResult_ == mrNone) {
            Application->HandleMessage();
            if (Application->Terminated())
                modalResult_ = mrCancel;
            else if (modalResult_ != mrNone)
                CloseModal();
        }
    } catch (...) {
        // On an exception, the other windows are enabled again before rethrowing; the form itself
        // is left as it is.
        modal_ = false;
        for (HWND other : disabled.windows)
            EnableWindow(other, TRUE);
        throw;
    }
    modal_ = false;
    // The others are enabled before this one hides, so that the system activates one of them.
    for (HWND other : disabled.windows)
        EnableWindow(other, TRUE);
    if (HandleAllocated())
        Hide();
    if (previouslyActive && IsWindow(previouslyActive))
        SetActiveWindow(previouslyActive);
    // A WM_QUIT that HandleMessage swallowed during the loop is posted again for the caller's
    // loop.
    Application->RepostQuit();
    return modalResult_;
}

void TCustomForm::Release()
{
    // CM_RELEASE waits behind the messages already queued; WndProc frees the form when it arrives.
    // A form without a window is freed at once.
    if (HandleAllocated())
        PostMessageW(handle_, CM_RELEASE, 0, 0);
    else
        Free();
}

void TCustomForm::SetActiveControl(TWinControl* control)
{
    if (control == activeControl_)
        return;
    // Null clears the active control. The form itself, or a control outside it, throws.
    if (control && (control == this || !ContainsControl(control)))
        throw EInvalidOperation(L"Invalid control: it is not on this form");
    activeControl_ = control;
    // The focus moves only while the form is active; otherwise WM_ACTIVATE gives it to the active
    // control later.
    if (control && active_ && control->CanFocus())
        ::SetFocus(control->Handle());
}

void TCustomForm::FocusControl(TWinControl* control)
{
    const bool wasActive = active_;
    SetActiveControl(control);
    // A shown but inactive form also hands the focus over here, which SetActiveControl alone does
    // not.
    if (!wasActive && Showing() && control && control->CanFocus())
        ::SetFocus(control->Handle());
}

bool TCustomForm::SetFocusedControl(TWinControl* control)
{
    if (focusedControl_ == control)
        return true;
    focusedControl_ = control;
    // The form taking the focus itself leaves activeControl_ unchanged.
    if (control != this)
        activeControl_ = control;
    // Leave the controls that do not contain the new one, then enter the ones down to it.
    while (lastFocusedControl_ && !lastFocusedControl_->ContainsControl(control)) {
        TWinControl* leaving = lastFocusedControl_;
        lastFocusedControl_ = leaving->Parent();
        leaving->Perform(CM_EXIT);
        // The exit put the focus elsewhere (a control that refused to be left took it back):
        // that change has entered its control already, so this one stops here.
        if (focusedControl_ != control)
            return false;
    }
    while (lastFocusedControl_ && lastFocusedControl_ != focusedControl_) {
        TWinControl* entering = focusedControl_;
        // Climbs from the new control to the child of the last entered control, so each level is
        // entered from the outside in.
        while (entering->Parent() != lastFocusedControl_)
            entering = entering->Parent();
        lastFocusedControl_ = entering;
        entering->Perform(CM_ENTER);
    }
    notify_focus_changed(this, control);
    return true;
}

void TCustomForm::ForgetControl(TControl* control)
{
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (!windowed)
        return;
    // Only references to the leaving control or its descendants are cleared.
    auto contains = [windowed](TWinControl* candidate) { return candidate && windowed->ContainsControl(candidate); };
    if (contains(activeControl_))
        activeControl_ = nullptr;
    if (contains(focusedControl_))
        focusedControl_ = nullptr;
    if (contains(lastFocusedControl_))
        lastFocusedControl_ = windowed->Parent() ? windowed->Parent() : this;
}

void TCustomForm::focusFirstControl()
{
    TWinControl* target = activeControl_;
    // A missing or unfocusable active control falls back to what FindNextControl picks when
    // starting from none; if none can focus, the form's window takes the focus.
    if (!target || !target->CanFocus())
        target = FindNextControl(nullptr, true, true, false);
    if (target && target->CanFocus())
        ::SetFocus(target->Handle());
    else
        ::SetFocus(handle_);
}

void TCustomForm::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CM_VISIBLECHANGED:
        // A hidden form that never had a window does not create one just to hide.
        if (HandleAllocated() || Visible())
            showWindow(Visible());
        return;
    case WM_CLOSE:
        // WM_CLOSE goes through Close, so OnCloseQuery and OnClose decide, instead of the window
        // being destroyed.
        Close();
        return;
    case WM_ACTIVATE:
        TWinControl::WndProc(message);
        if (LOWORD(message.WParam) != WA_INACTIVE) {
            active_ = true;
            Activate();
            // A nonzero HIWORD means the window is minimized, so the focus is not moved then.
            if (!HIWORD(message.WParam))
                focusFirstControl();
        } else if (active_) {
            active_ = false;
            Deactivate();
        }
        return;
    case WM_SETFOCUS:
        // The form itself has the focus only when no control of it can take it.
        if (activeControl_ && activeControl_->CanFocus()) {
            ::SetFocus(activeControl_->Handle());
            return;
        }
        break;
    case CM_RELEASE:
        Free();
        return;
    case CM_DIALOGKEY:
        // GetKeyState is negative while a key is down, so navigation keys work only with Alt and
        // Ctrl up.
        if (GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_CONTROL) >= 0) {
            switch (message.WParam) {
            case VK_TAB:
                // Shift held moves backwards through the tab order.
                SelectNext(activeControl_, GetKeyState(VK_SHIFT) >= 0, true);
                message.Result = 1;
                return;
            case VK_LEFT:
            case VK_RIGHT:
            case VK_UP:
            case VK_DOWN:
                if (activeControl_) {
                    // Right and Down move forward, Left and Up move back. Result 1 tells the
                    // sender that the key was used.
                    SelectNext(activeControl_, message.WParam == VK_RIGHT || message.WParam == VK_DOWN, false);
                    message.Result = 1;
                    return;
                }
                break;
            default:
                break;
            }
        }
        break;
    default:
        break;
    }
    TWinControl::WndProc(message);
}

// ---- TApplication -------------------------------------------------------------------------------

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

bool TApplication::isKeyMessage(MSG& message)
{
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return false;
    // A child window of a system control (a combo box's edit) speaks for its control.
    HWND window = message.hwnd;
    // Walks up the window parents to the first window that belongs to a framework control.
    while (window && !FindControl(window))
        window = GetParent(window);
    if (!window)
        return false;
    // A nonzero answer to the CN_ notification means the control used the key, so the message is
    // neither translated nor dispatched.
    return SendMessageW(window, CN_BASE + message.message, message.wParam, message.lParam) != 0;
}

void TApplication::ProcessMessage(MSG& message)
{
    bool handled = false;
    // OnMessage sees each message first and can stop it by setting handled.
    if (OnMessage)
        OnMessage(message, handled);
    if (handled || isKeyMessage(message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void TApplication::ProcessMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT is posted back at once, and RepostQuit clears terminated_, so draining the queue
        // never eats the host's quit request.
        if (message.message == WM_QUIT) {
            terminated_ = true;
            quitPending_ = true;
            quitCode_ = message.wParam;
            RepostQuit();
            return;
        }
        ProcessMessage(message);
    }
}

void TApplication::HandleMessage()
{
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // WaitMessage returns when a message arrives; this call handles nothing, and the caller's
        // loop picks the message up next time.
        WaitMessage();
        return;
    }
    // The quit is only recorded here; ShowModal reposts it once its loop ends.
    if (message.message == WM_QUIT) {
        terminated_ = true;
        quitPending_ = true;
        quitCode_ = message.wParam;
        return;
    }
    ProcessMessage(message);
}

void TApplication::RepostQuit()
{
    // Without a recorded quit, this does nothing; otherwise the quit is posted once with its
    // original exit code, and Terminated reads false again.
    if (!quitPending_)
        return;
    quitPending_ = false;
    terminated_ = false;
    PostQuitMessage(int(quitCode_));
}

int TApplication::MessageBox(const UnicodeString& text, const UnicodeString& caption, int flags)
{
    HWND owner = GetActiveWindow();
    // An empty caption falls back to the application title.
    return ::MessageBoxW(owner, text.c_str(), caption.IsEmpty() ? title_.c_str() : caption.c_str(), UINT(flags));
}

void TApplication::HandleException(const std::exception& error)
{
    // EAbort is the silent exception: it ends an operation without a message.
    if (dynamic_cast<const EAbort*>(&error))
        return;
    ShowException(error);
}

void TApplication::ShowException(const std::exception& error)
{
    const auto* vclError = dynamic_cast<const Exception*>(&error);
    // A non-VCL exception shows its what() text, read as UTF-8.
    const UnicodeString text = vclError ? vclError->Message : UnicodeString(UTF8String(std::string(error.what())));
    MessageBox(text, title_, MB_OK | MB_ICONSTOP);
}

// ---- TScreen ------------------------------------------------------------------------------------

TScreen::TScreen(TComponent* owner) : TComponent(owner) {}

// Width and Height measure the primary monitor. DesktopRect spans the virtual screen, whose origin
// can be negative with monitors left of or above the primary.
int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

TRect TScreen::DesktopRect() const
{
    return Bounds(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                  GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

TRect TScreen::WorkAreaRect() const
{
    RECT area{};
    // The work area is the primary monitor without the taskbar.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

int TScreen::PixelsPerInch() const
{
    HDC dc = GetDC(nullptr);
    const int ppi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return ppi;
}

void TScreen::SetCursor(TCursor cursor)
{
    // crDefault shows the arrow cursor.
    cursor_ = cursor;
    ::SetCursor(CursorHandle(cursor == crDefault ? crArrow : cursor));
}

int TScreen::FormCount() const
{
    // forms_ is guarded by the mutex because forms of different threads add and remove themselves.
    std::lock_guard lock(mutex_);
    return int(forms_.size());
}

TCustomForm* TScreen::Forms(int index) const
{
    std::lock_guard lock(mutex_);
    // at() throws std::out_of_range for an index outside 0 to FormCount-1.
    return forms_.at(size_t(index));
}

TCustomForm* TScreen::ActiveForm() const
{
    // Null when the active window is not a framework control or not a form.
    TWinControl* control = FindControl(GetActiveWindow());
    return dynamic_cast<TCustomForm*>(control);
}

void TScreen::addForm(TCustomForm* form)
{
    std::lock_guard lock(mutex_);
    forms_.push_back(form);
}

void TScreen::removeForm(TCustomForm* form)
{
    std::lock_guard lock(mutex_);
    // Erase-remove drops every entry of the form, duplicates included.
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
}

} // namespace vcl
