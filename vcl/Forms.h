// Stand-in for the VCL's Forms unit: forms (top-level windows with focus management, dialog keys
// and a modal loop), the application object (message processing of the calling thread) and the
// screen object.
#pragma once

#include "vcl/ClassesStreaming.h"
#include "vcl/Controls.h"

#include <mutex>
#include <vector>

namespace vcl {

enum TBorderIcon : unsigned char { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = Set<TBorderIcon>;
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
                 poMainFormCenter, poOwnerFormCenter };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

// One field of a form filled from its resource: the component of that name, when it is of the
// field's class (false otherwise).
struct TFormField {
    std::string Name;
    std::function<bool(TComponent* component)> Bind;
};
using TFieldTable = std::vector<TFormField>;
template <class C> TFormField FormField(const std::string& name, C*& field)
{
    return {name, [&field](TComponent* component) {
                C* typed = dynamic_cast<C*>(component);
                if (typed)
                    field = typed;
                return typed != nullptr;
            }};
}
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* owner);
    // The framework's create-new constructor: a form built in code, never from a form resource
    // (the int only tells the two constructors apart). The constructor above makes the same empty
    // form: a base constructor cannot read a derived form's resource, so a form class that has one
    // reads it with ReadFormResource as the first statement of its own constructor.
    TCustomForm(TComponent* owner, int dummy);
    ~TCustomForm() override;
    void BeforeDestruction() override;

    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style);
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState state);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool preview) { keyPreview_ = preview; }
    int PixelsPerInch() { return Font()->PixelsPerInch(); }
    // The window a modal or pop-up form stays above (a host's main window, say).
    HWND PopupParent() const { return popupParent_; }
    void SetPopupParent(HWND window) { popupParent_ = window; }
    // What OnPaint draws on: the paint DC while OnPaint runs.
    TCanvas* Canvas() { return canvas_; }

    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);
    // Makes control the active control and gives it the focus when the form is shown.
    void FocusControl(TWinControl* control);
    // Called when a control of the form receives the focus: CM_EXIT to the controls it leaves,
    // CM_ENTER to the ones it enters. False refuses the focus.
    bool SetFocusedControl(TWinControl* control);
    // The form forgets a control that leaves it.
    void ForgetControl(TControl* control);
    bool Active() const { return active_; }

    void Show();
    void Hide();
    // OnCloseQuery, OnClose with the close action, then hide or free; a modal form gets
    // ModalResult mrCancel instead.
    void Close();
    virtual bool CloseQuery();
    // Runs the form modally: the other windows of this thread are disabled, the messages of this
    // thread are processed until ModalResult is not mrNone; answers ModalResult.
    virtual int ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }
    bool Modal() const { return modal_; }
    // Frees the form once the messages already waiting have been handled.
    void Release();

    bool Showing() const override;
    void SetBounds(int left, int top, int width, int height) override;
    TPoint ClientOrigin() override;
    void WndProc(TMessage& message) override;

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnPaint;

    void AfterConstruction() override;

    // Kept while the form is read and applied in Loaded, for the border style read by then.
    void SetLoadedClientWidth(int width) { loadedClientWidth_ = width; }
    void SetLoadedClientHeight(int height) { loadedClientHeight_ = height; }

protected:
    // Reads the form from the RCDATA resource of that name in this module (HInstance): its
    // properties, its components (created by class name, owned by the form), events bound
    // through `handlers`, then every field of `fields` bound to the component of its name.
    // Failing, it frees what it created and raises the error with the resource's and the item's
    // names: EResNotFound for a missing resource, EReadError for the rest.
    void ReadFormResource(const UnicodeString& resourceName, const THandlerTable& handlers, const TFieldTable& fields);
    void Loaded() override;
    friend class TWinControl;
    void CreateParams(TCreateParams& params) override;
    void CreateHandle() override;
    void PaintWindow(HDC dc) override;
    bool TopLevelWindow() const override { return true; }
    virtual void DoShow();
    virtual void DoHide();
    virtual void Activate();
    virtual void Deactivate();
    virtual void DoClose(TCloseAction& action);
    void CloseModal();

private:
    void placeOnScreen();
    void showWindow(bool show);
    void focusFirstControl();

    TBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    TPosition position_ = poDesigned;
    TFormStyle formStyle_ = fsNormal;
    TWindowState windowState_ = wsNormal;
    bool keyPreview_ = false;
    HWND popupParent_ = nullptr;
    TCanvas* canvas_;
    TWinControl* activeControl_ = nullptr;
    TWinControl* focusedControl_ = nullptr;
    TWinControl* lastFocusedControl_ = nullptr;
    bool active_ = false;
    bool placed_ = false;
    bool modal_ = false;
    TModalResult modalResult_ = mrNone;
    int loadedClientWidth_ = -1;
    int loadedClientHeight_ = -1;
};

class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* owner) : TCustomForm(owner) {}
    TForm(TComponent* owner, int dummy) : TCustomForm(owner, dummy) {}
    // A plain form without a form resource, made through the stand-in's creation path.
    static TForm* CreateNew(TComponent* owner) { return New<TForm>(owner, 0); }
};

using TMessageEvent = std::function<void(MSG& message, bool& handled)>;

// The application: processes the messages of the calling thread (each thread that shows
// windows runs its own loops through it), shows message boxes and unhandled exceptions.
class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* owner);

    // Handles every message waiting for the calling thread, then returns.
    void ProcessMessages();
    // Waits for the next message of the calling thread and handles it.
    void HandleMessage();
    // Handles one message: OnMessage, the VCL's key preprocessing (dialog keys), dispatch.
    void ProcessMessage(MSG& message);

    int MessageBox(const UnicodeString& text, const UnicodeString& caption, int flags);
    void HandleException(const std::exception& error);
    void ShowException(const std::exception& error);

    bool Terminated() const { return terminated_; }
    void Terminate() { terminated_ = true; }
    // A quit request taken from the queue inside a modal loop is put back for the host's loop.
    void RepostQuit();
    const UnicodeString& Title() const { return title_; }
    void SetTitle(const UnicodeString& title) { title_ = title; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show) { showHint_ = show; }
    int HintPause() const { return hintPause_; }
    void SetHintPause(int pause) { hintPause_ = pause; }
    int HintHidePause() const { return hintHidePause_; }
    void SetHintHidePause(int pause) { hintHidePause_ = pause; }
    // The hint of the control under the mouse (its Hint up to a "|", while its ShowHint holds
    // and ShowHint is set here): shown HintPause milliseconds after the mouse came onto the
    // control, hidden after HintHidePause, on a click, or when the mouse goes to another control.
    // Controls report their mouse messages here; each thread has its own hint.
    void HintMouseMessage(TControl* control, const TMessage& message);
    // Hides the hint now.
    void CancelHint();
    // A control that goes is forgotten.
    void HintControlGone(TControl* control);
    HWND Handle() const { return nullptr; }

    TMessageEvent OnMessage;

private:
    bool isKeyMessage(MSG& message);

    bool terminated_ = false;
    bool quitPending_ = false;
    WPARAM quitCode_ = 0;
    UnicodeString title_;
    bool showHint_ = true;
    int hintPause_ = 500;
    int hintHidePause_ = 2500;
};

// The screen: its size, the work area, the forms that exist, and the cursor shown over all of
// them while it is not crDefault.
class TScreen : public TComponent {
public:
    explicit TScreen(TComponent* owner);
    int Width() const;
    int Height() const;
    TRect DesktopRect() const;
    TRect WorkAreaRect() const;
    int PixelsPerInch() const;
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    int FormCount() const;
    TCustomForm* Forms(int index) const;
    // The form whose window is active in the calling thread (null when none of ours is).
    TCustomForm* ActiveForm() const;

private:
    friend class TCustomForm;
    void addForm(TCustomForm* form);
    void removeForm(TCustomForm* form);

    TCursor cursor_ = crDefault;
    mutable std::mutex mutex_;
    std::vector<TCustomForm*> forms_;
};

extern TApplication* Application;
extern TScreen* Screen;

} // namespace vcl
