// Stand-in for the VCL's Controls unit: TControl (windowless or windowed), TWinControl (a real
// Win32 window, possibly a subclassed system control), TCustomControl and TGraphicControl,
// with the VCL's messages, notifications, alignment, anchors, focus and mouse handling.
//
// Properties follow one convention: `X()` reads, `SetX(v)` writes (and does what the VCL's
// property setter does: repaint, notify, propagate). Events are public std::function members.
#pragma once

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/Types.h"

#include <functional>
#include <vector>
#include <windows.h>

namespace vcl {

struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;
};

// The VCL's own messages (component notifications and reflected notifications to children).
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ACTIVATE = CM_BASE + 0, CM_DEACTIVATE = CM_BASE + 1, CM_DIALOGKEY = CM_BASE + 5,
               CM_DIALOGCHAR = CM_BASE + 6, CM_FOCUSCHANGED = CM_BASE + 7, CM_PARENTFONTCHANGED = CM_BASE + 8,
               CM_PARENTCOLORCHANGED = CM_BASE + 9, CM_HITTEST = CM_BASE + 10, CM_VISIBLECHANGED = CM_BASE + 11,
               CM_ENABLEDCHANGED = CM_BASE + 12, CM_COLORCHANGED = CM_BASE + 13, CM_FONTCHANGED = CM_BASE + 14,
               CM_CURSORCHANGED = CM_BASE + 15, CM_TEXTCHANGED = CM_BASE + 18, CM_MOUSEENTER = CM_BASE + 19,
               CM_MOUSELEAVE = CM_BASE + 20, CM_BUTTONPRESSED = CM_BASE + 24, CM_SHOWINGCHANGED = CM_BASE + 25,
               CM_ENTER = CM_BASE + 26, CM_EXIT = CM_BASE + 27, CM_WANTSPECIALKEY = CM_BASE + 30,
               CM_RELEASE = CM_BASE + 33, CM_SHOWHINTCHANGED = CM_BASE + 34, CM_SYSCOLORCHANGE = CM_BASE + 36,
               CM_TABSTOPCHANGED = CM_BASE + 40, CM_CONTROLLISTCHANGE = CM_BASE + 44, CM_CHILDKEY = CM_BASE + 46,
               CM_HINTSHOW = CM_BASE + 48, CM_RECREATEWND = CM_BASE + 51, CM_INVALIDATE = CM_BASE + 52,
               CM_CONTROLCHANGE = CM_BASE + 54, CM_CHANGED = CM_BASE + 55;
constexpr UINT CM_CTL3DCHANGED = CM_BASE + 16, CM_PARENTCTL3DCHANGED = CM_BASE + 17;
// Sent to the form's active control when a mouse button goes down on a control of the form
// (LParam: that control), so that a dropped-down part of the active control can close.
constexpr UINT CM_CANCELMODE = CM_BASE + 4;
// The mouse wheel on its way from the control under it (or the focused one) up its parents.
constexpr UINT CM_MOUSEWHEEL = CM_BASE + 67;
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_CHARTOITEM = CN_BASE + WM_CHARTOITEM, CN_COMMAND = CN_BASE + WM_COMMAND,
               CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN, CN_CTLCOLORDLG = CN_BASE + WM_CTLCOLORDLG,
               CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT, CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX,
               CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX, CN_CTLCOLORSCROLLBAR = CN_BASE + WM_CTLCOLORSCROLLBAR,
               CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC, CN_DRAWITEM = CN_BASE + WM_DRAWITEM,
               CN_HSCROLL = CN_BASE + WM_HSCROLL, CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM,
               CN_NOTIFY = CN_BASE + WM_NOTIFY, CN_VSCROLL = CN_BASE + WM_VSCROLL, CN_KEYDOWN = CN_BASE + WM_KEYDOWN,
               CN_KEYUP = CN_BASE + WM_KEYUP, CN_CHAR = CN_BASE + WM_CHAR, CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN,
               CN_SYSCHAR = CN_BASE + WM_SYSCHAR;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind : unsigned char { akLeft, akTop, akRight, akBottom };
using TAnchors = Set<TAnchorKind>;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem : unsigned char { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = Set<TShiftStateItem>;
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TModalResultValue { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                         mrNo = 7, mrClose = 8, mrHelp = 9, mrTryAgain = 10, mrContinue = 11, mrAll = 12,
                         mrNoToAll = 13, mrYesToAll = 14 };
using TModalResult = int;

using TCursor = int;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSize = -22,
                  crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10,
                  crHourGlass = -11, crDrag = -12, crNoDrop = -13, crHSplit = -14, crVSplit = -15,
                  crMultiDrag = -16, crSQLWait = -17, crNo = -18, crAppStart = -19, crHelp = -20,
                  crHandPoint = -21, crSizeAll = -22;
// The system cursor a VCL cursor value stands for.
HCURSOR CursorHandle(TCursor cursor);

using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(TObject* sender, WORD& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TObject* sender, wchar_t& key)>;
using TMouseWheelEvent = std::function<void(TObject* sender, TShiftState shift, int wheelDelta, TPoint mousePos, bool& handled)>;

// The shift state of a mouse message's key flags, and of the keyboard now (for key messages).
TShiftState KeysToShiftState(WPARAM keys);
TShiftState KeyboardStateToShiftState();

// Control style and state flags (the ones the stand-in acts on).
enum TControlStyleItem : unsigned char { csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents,
                                         csFramed, csSetCaption, csOpaque, csDoubleClicks, csFixedWidth,
                                         csFixedHeight, csNoDesignVisible, csReplicatable, csNoStdEvents,
                                         csDisplayDragImage, csReflector, csActionClient, csMenuEvents,
                                         csNeedsBorderPaint, csParentBackground, csPannable, csGestures };
using TControlStyle = Set<TControlStyleItem>;
enum TControlStateItem : unsigned char { csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded,
                                         csFocusing, csCreating, csPaintCopy, csCustomPaint, csDestroyingHandle,
                                         csDocking };
using TControlState = Set<TControlStateItem>;

class TWinControl;
class TCustomForm;
class TPopupMenu;

// The smallest and largest size a control may take (0: no limit). OnChange lets the control
// apply new limits to its current size.
class TSizeConstraints : public TPersistent {
public:
    int MinWidth() const { return minWidth_; }
    int MinHeight() const { return minHeight_; }
    int MaxWidth() const { return maxWidth_; }
    int MaxHeight() const { return maxHeight_; }
    void SetMinWidth(int value) { change(minWidth_, value); }
    void SetMinHeight(int value) { change(minHeight_, value); }
    void SetMaxWidth(int value) { change(maxWidth_, value); }
    void SetMaxHeight(int value) { change(maxHeight_, value); }
    // The size these limits leave of (width, height); a maximum below the minimum gives way.
    void Apply(int& width, int& height) const;

    TNotifyEvent OnChange;

private:
    void change(int& field, int value);
    int minWidth_ = 0, minHeight_ = 0, maxWidth_ = 0, maxHeight_ = 0;
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int left) { SetBounds(left, top_, width_, height_); }
    void SetTop(int top) { SetBounds(left_, top, width_, height_); }
    void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
    void SetHeight(int height) { SetBounds(left_, top_, width_, height); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    virtual TRect ClientRect();
    int ClientWidth() { return ClientRect().Width(); }
    int ClientHeight() { return ClientRect().Height(); }
    void SetClientWidth(int width) { SetClientSize(width, ClientHeight()); }
    void SetClientHeight(int height) { SetClientSize(ClientWidth(), height); }
    virtual void SetClientSize(int width, int height);
    // The client area's top-left in the parent's client coordinates.
    virtual TPoint ClientOrigin();
    TPoint ClientToScreen(TPoint point) { const TPoint o = ClientOrigin(); return {point.X + o.X, point.Y + o.Y}; }
    TPoint ScreenToClient(TPoint point) { const TPoint o = ClientOrigin(); return {point.X - o.X, point.Y - o.Y}; }

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors anchors);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible and every parent visible, down to a window that is shown.
    virtual bool Showing() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool parentColor);
    TFont* Font() { return &font_; }
    void SetFont(TFont* font) { font_.Assign(font); }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool parentFont);

    // The control's text: Caption and Text are the same property, as in the VCL.
    UnicodeString Caption() { return GetText(); }
    void SetCaption(const UnicodeString& text) { SetText(text); }
    virtual UnicodeString GetText();
    virtual void SetText(const UnicodeString& text);
    UnicodeString Text() { return GetText(); }

    const UnicodeString& Hint() const { return hint_; }
    void SetHint(const UnicodeString& hint) { hint_ = hint; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool showHint) { showHint_ = showHint; parentShowHint_ = false; }
    // ShowHint taken from the parent (the default until ShowHint is set).
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool parentShowHint) { parentShowHint_ = parentShowHint; }
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    // The menu a right click (WM_CONTEXTMENU) shows while the menu's AutoPopup is set.
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu);

    // AutoSize on: AdjustSize asks CanAutoSize for the size to take and takes it, as in the VCL.
    bool AutoSize() const { return autoSize_; }
    virtual void SetAutoSize(bool autoSize);
    virtual void AdjustSize();
    // The size the control wants (in: the current one); false keeps the current size.
    virtual bool CanAutoSize(int& newWidth, int& newHeight);

    TControlStyle ControlStyle() const { return controlStyle_; }
    void SetControlStyle(TControlStyle style) { controlStyle_ = style; }
    TControlState ControlState() const { return controlState_; }
    void SetControlState(TControlState state) { controlState_ = state; }

    // Sends a message straight to the control's WndProc.
    LRESULT Perform(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0);
    virtual void WndProc(TMessage& message);
    virtual void DefaultHandler(TMessage& message);

    virtual void Invalidate();
    virtual void Repaint();
    virtual void Update();
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();
    virtual void Click();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnResize;
    TMouseWheelEvent OnMouseWheel;

protected:
    friend class TWinControl;

    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
    virtual void Resize();
    virtual void Changed() { Perform(CM_CHANGED, 0, LPARAM(this)); }
    void Loaded() override;
    // A control read from a form resource lives in the windowed control enclosing it there.
    void SetParentComponent(TComponent* parent) override;
    void Notification(TComponent* component, TOperation operation) override;
    // Keeps the distances that the anchors hold against the parent's current client size.
    void UpdateAnchorRules();
    // The bounds this control takes after its parent's client area changed to (width, height).
    TRect AnchoredBounds(int parentWidth, int parentHeight) const;
    void RequestAlign();
    virtual void VisibleChanging() {}
    HWND ParentHandle() const;

    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TControlStyle controlStyle_{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TControlState controlState_;
    UnicodeString text_;

private:
    void handleMouse(TMessage& message);
    void fontChanged(TObject*);

    TWinControl* parent_ = nullptr;
    TAlign align_ = alNone;
    TAnchors anchors_{akLeft, akTop};
    TRect anchorRules_; // distances kept for akRight/akBottom: Right/Bottom are the margins
    TPoint anchorParentSize_{-1, -1};
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clWindow;
    bool autoSize_ = false;
    bool parentColor_ = false;
    TFont font_;
    bool parentFont_ = true;
    bool updatingFontFromParent_ = false;
    UnicodeString hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TCursor cursor_ = crDefault;
    TPopupMenu* popupMenu_ = nullptr;
};

// A control without a window of its own: painted and fed mouse messages by its parent.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;
    TCanvas* Canvas() { return canvas_; }
    void WndProc(TMessage& message) override;

protected:
    virtual void Paint() {}

private:
    TCanvas* canvas_;
};

// What CreateWnd registers and creates: the VCL's CreateParams.
struct TCreateParams {
    UnicodeString Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
    void* Param = nullptr;
    WNDCLASSW WindowClass{};
    wchar_t WinClassName[64] = {};
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;
    void BeforeDestruction() override;

    // The window, created on first use (with the parent's window first).
    HWND Handle();
    bool HandleAllocated() const { return handle_ != nullptr; }
    void HandleNeeded() { Handle(); }
    // A window outside the VCL to live in when the control has no parent (a host's window).
    HWND ParentWindow() const { return parentWindow_; }
    void SetParentWindow(HWND window) { parentWindow_ = window; }
    // Destroys the window and makes it again (text, bounds, children kept).
    void RecreateWnd();

    int ControlCount() const { return int(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(size_t(index)); }
    // The windowed children in tab order.
    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop);
    // The sunken border of edits and lists (WS_EX_CLIENTEDGE); off, a flat one-pixel border.
    // ParentCtl3D (the default) follows the parent's setting.
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool ctl3D);
    bool ParentCtl3D() const { return parentCtl3D_; }
    void SetParentCtl3D(bool parentCtl3D);
    void GetTabOrderList(std::vector<TWinControl*>& list);
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent);
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

    bool Focused() const;
    virtual bool CanFocus();
    virtual void SetFocus();
    bool ContainsControl(TControl* control) const;
    // The visible, enabled windowless child at a client point (last painted first).
    TControl* ControlAtPos(TPoint point, bool allowDisabled = false);

    void SetBounds(int left, int top, int width, int height) override;
    TRect ClientRect() override;
    TPoint ClientOrigin() override;
    bool Showing() const override;
    void SetEnabled(bool enabled) override;
    UnicodeString GetText() override;
    void SetText(const UnicodeString& text) override;
    void Invalidate() override;
    void Repaint() override;
    void Update() override;
    void Realign();
    // The part of the client area that alignment lays the children out in; a control with a
    // frame or bar of its own drawn inside its client area takes that part away.
    virtual void AdjustClientRect(TRect& rect) { (void)rect; }
    void DisableAlign() { ++alignDisabled_; }
    void EnableAlign();

    // WM_PAINT drawn into a memory DC and copied to the window once; the window's own
    // WM_ERASEBKGND is then answered without erasing (the memory DC is erased instead).
    bool DoubleBuffered() const { return doubleBuffered_; }
    void SetDoubleBuffered(bool doubleBuffered) { doubleBuffered_ = doubleBuffered; }
    // A frame of this many pixels around the client area, outside it (WM_NCCALCSIZE), painted in
    // the control's colour (WM_NCPAINT).
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);
    // The background is the parent's drawing (and the parent's windowless children) under the
    // control instead of the control's colour.
    bool ParentBackground() const { return controlStyle_.Contains(csParentBackground); }
    void SetParentBackground(bool parentBackground);
    // Paints the control as the screen shows it (its frame, background, painting and children)
    // into dc with the control's top-left corner at (x, y).
    void PaintTo(HDC dc, int x, int y);
    // Paints the visible windowless children into dc, which is in this control's client
    // coordinates: from `first` on in z-order, or all of them when first is null. A transparent
    // child that has its parent paint into its own DC uses this.
    void PaintControls(HDC dc, TControl* first);

    void WndProc(TMessage& message) override;
    void DefaultHandler(TMessage& message) override;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

protected:
    friend class TControl;
    friend class TCustomForm;
    friend LRESULT CALLBACK ControlWindowProc(HWND, UINT, WPARAM, LPARAM);

    // Alignment is held while the control is read from a stream (csLoading): done here, once.
    void Loaded() override;
    virtual void CreateParams(TCreateParams& params);
    // For a control that is a system control underneath: takes over the system class (its
    // window procedure becomes the default handler) under the control's own class name.
    void CreateSubClass(TCreateParams& params, const wchar_t* systemClass);
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& params);
    virtual void DestroyWnd();
    virtual void DestroyWindowHandle();
    // Called once the window exists (children are created after this).
    virtual void CreateHandle();
    virtual void PaintWindow(HDC dc);
    void PaintHandler(TMessage& message);
    // The parent's erase and paint into dc, its window origin moved so that the parent's client
    // coordinates line up with this control's client area.
    void PaintParentBackground(HDC dc);
    virtual void AlignControls(TControl* control, TRect& rect);
    virtual void DoEnter();
    virtual void DoExit();
    virtual void KeyDown(WORD& key, TShiftState shift);
    virtual void KeyUp(WORD& key, TShiftState shift);
    virtual void KeyPress(wchar_t& key);
    // Key handling the VCL does before a key reaches the window: OnKeyDown, then the dialog keys.
    bool DoKeyDown(TMessage& message);
    bool DoKeyPress(TMessage& message);
    bool DoKeyUp(TMessage& message);
    // WM_(SYS)KEYDOWN, WM_(SYS)KEYUP and WM_CHAR to the three above; true when the key was taken.
    bool DoKeyMessage(TMessage& message);
    void Broadcast(TMessage& message);
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void UpdateShowing();
    // Class name the window is registered under ("TPanel", "TEdit" ...): the class's name.
    virtual UnicodeString WindowClassName();
    // A window of its own on the desktop (a form) rather than a child window.
    virtual bool TopLevelWindow() const { return false; }

    // The message methods WndProc dispatches to; a message a method does not take goes on to
    // TControl::WndProc (the VCL's `inherited`).
    void WMPaint(TMessage& message);
    void WMEraseBkgnd(TMessage& message);
    void WMSetFocus(TMessage& message);
    void WMCommand(TMessage& message);
    void WMNotify(TMessage& message);
    void WMDrawItem(TMessage& message);
    void WMMeasureItem(TMessage& message);
    void WMScroll(TMessage& message);
    void WMCtlColor(TMessage& message);
    void CNCtlColor(TMessage& message);
    void CNKeyDown(TMessage& message);
    void CMChildKey(TMessage& message);
    void WMKey(TMessage& message);
    void CMInvalidate(TMessage& message);
    void CMFontChanged(TMessage& message);
    void CMColorChanged(TMessage& message);
    void CMEnabledChanged(TMessage& message);
    void CMCtl3DChanged(TMessage& message);
    void CMParentCtl3DChanged(TMessage& message);
    void WMWindowPosChanged(TMessage& message);
    void WMSetCursor(TMessage& message);
    void WMContextMenu(TMessage& message);
    void WMMouseLeave(TMessage& message);
    void WMNCDestroy(TMessage& message);
    void WMNCCalcSize(TMessage& message);
    void WMNCPaint(TMessage& message);
    void WMPrintClient(TMessage& message);
    // A mouse message over a windowless child (or to the child that has the mouse captured) goes
    // to that child; true when it went there.
    bool MouseToChild(TMessage& message);

    HWND handle_ = nullptr;
    WNDPROC defWndProc_ = nullptr;
    bool wantsMouseLeave_ = false;

private:
    void createChildHandles();
    void destroyChildHandles();
    void reflect(TMessage& message, HWND child);
    void trackMouse(TControl* over);
    void paintDoubleBuffered();
    void paintBorder(HDC windowDc);

    std::vector<TControl*> controls_;     // z-order, windowless and windowed
    std::vector<TWinControl*> tabList_;   // windowed children in tab order
    HWND parentWindow_ = nullptr;
    bool tabStop_ = false;
    bool ctl3D_ = true;
    bool parentCtl3D_ = true;
    int alignDisabled_ = 0;
    bool realignPending_ = false;
    TCreateParams* savedParams_ = nullptr;
    HBRUSH brush_ = nullptr;
    TColor brushColor_ = clNone;
    bool doubleBuffered_ = false;
    int borderWidth_ = 0;
    // The tab order a stream gave while the control was loading (-1: none): siblings read later
    // may come before it, so the parent puts them in order once they are all there.
    int readTabOrder_ = -1;
    void fixUpTabOrders();

public:
    HBRUSH BrushHandle();
};

// A windowed control that paints itself on its canvas.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);
    ~TCustomControl() override;
    TCanvas* Canvas() { return canvas_; }

protected:
    void PaintWindow(HDC dc) override;
    virtual void Paint() {}

private:
    TCanvas* canvas_;
};

// What happens to an exception that escapes an event handler inside a window procedure: it must
// not unwind through the system, so the application shows it (Forms sets this up).
void HandleWindowException(const std::exception& error);

// The control of a window handle, or null when the window is not one of ours.
TWinControl* FindControl(HWND window);
// The form a control lives on (null when it is on none).
TCustomForm* GetParentForm(TControl* control);

// The windowed control that has the keyboard focus in this thread, if it is one of ours.
TWinControl* FindFocusedControl();

} // namespace vcl
