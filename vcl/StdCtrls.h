// Stand-in for the VCL's StdCtrls unit: labels, buttons, check boxes, radio buttons, edits, memos,
// list boxes, combo boxes and group boxes over the system's BUTTON, EDIT, LISTBOX and COMBOBOX
// classes.
#pragma once

#include "vcl/Classes.h"
#include "vcl/Controls.h"

namespace vcl {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
// lbVirtual: the window holds no strings (LBS_NODATA), only a count; OnData gives each text
// when it is drawn or asked for.
enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual };
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
enum TOwnerDrawStateItem : unsigned char { odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault,
                                           odHotLight, odInactive, odNoAccel, odNoFocusRect, odReserved1,
                                           odReserved2, odComboBoxEdit };
using TOwnerDrawState = Set<TOwnerDrawStateItem>;
// The owner-draw state of a DRAWITEMSTRUCT's itemState.
TOwnerDrawState OwnerDrawState(UINT itemState);

using TDrawItemEvent = std::function<void(TWinControl* control, int index, TRect rect, TOwnerDrawState state)>;
using TMeasureItemEvent = std::function<void(TWinControl* control, int index, int& height)>;
using TLBGetDataEvent = std::function<void(TWinControl* control, int index, UnicodeString& data)>;

// A windowless text.
class TCustomLabel : public TGraphicControl {
public:
    explicit TCustomLabel(TComponent* owner);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout layout);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);
    bool Transparent() const { return !controlStyle_.Contains(csOpaque); }
    void SetTransparent(bool transparent);
    // "&" marks the next character as an accelerator (shown underlined) unless this is false.
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool show);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* control) { focusControl_ = control; }

    void WndProc(TMessage& message) override;

protected:
    void Paint() override;
    // DrawText flags for the label's settings.
    UINT drawTextFlags() const;
    void AdjustBounds();

private:
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool showAccelChar_ = true;
    TWinControl* focusControl_ = nullptr;
};

class TLabel : public TCustomLabel {
public:
    explicit TLabel(TComponent* owner) : TCustomLabel(owner) {}
};

// Base of the controls that are system buttons underneath.
class TButtonControl : public TWinControl {
public:
    explicit TButtonControl(TComponent* owner);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);

protected:
    void CreateParams(TCreateParams& params) override;

private:
    bool wordWrap_ = false;
};

// A push button. Enter presses the Default button (unless another button has the focus), Esc
// the Cancel button; a click sets its form's ModalResult to the button's ModalResult.
class TButton : public TButtonControl {
public:
    explicit TButton(TComponent* owner);

    bool Default() const { return default_; }
    void SetDefault(bool isDefault);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool cancel) { cancel_ = cancel; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }
    void Click() override;
    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;

private:
    // The button that Enter presses: the focused button, or the default one when no button has the focus.
    void setActive(bool active);

    bool default_ = false;
    bool cancel_ = false;
    bool active_ = false;
    TModalResult modalResult_ = mrNone;
};

class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* owner);

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    wchar_t PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(wchar_t c);
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase charCase);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool autoSelect) { autoSelect_ = autoSelect; }
    // false: the selection stays shown while the control has no focus (ES_NOHIDESEL).
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool hide);
    // Typed characters go through the OEM code page and back (ES_OEMCONVERT).
    bool OEMConvert() const { return oemConvert_; }
    void SetOEMConvert(bool convert);
    // Only digits can be typed (ES_NUMBER); pasted text is not checked, as on the platform.
    bool NumbersOnly() const { return numbersOnly_; }
    void SetNumbersOnly(bool numbersOnly);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    bool Modified();
    void SetModified(bool modified);
    // AutoSize (on by default, as in the VCL): a bordered edit takes the height of its font plus
    // its border when its window is made and when the font, Ctl3D or the border change.
    void SetAutoSize(bool autoSize) override;
    // Selection in characters, 0-based, as the VCL's SelStart and SelLength.
    int SelStart();
    void SetSelStart(int start);
    int SelLength();
    void SetSelLength(int length);
    UnicodeString SelText();
    void SetSelText(const UnicodeString& text);
    void SelectAll();
    void Clear() { SetText(L""); }

    TNotifyEvent OnChange;
    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateHandle() override;
    void CreateWnd() override;
    virtual void Change();

private:
    void UpdateHeight();
    void AdjustHeight();

    bool readOnly_ = false;
    int maxLength_ = 0;
    wchar_t passwordChar_ = 0;
    TEditCharCase charCase_ = ecNormal;
    TBorderStyle borderStyle_ = bsSingle;
    bool autoSelect_ = true;
    bool hideSelection_ = true;
    bool oemConvert_ = false;
    bool modified_ = false;
    bool numbersOnly_ = false;
    TAlignment alignment_ = taLeftJustify;
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
};

// A check box. The window is a three-state button that the control switches itself, so that a
// state set from code and a click by the user both end in Click (OnClick), as in the VCL.
class TCustomCheckBox : public TButtonControl {
public:
    explicit TCustomCheckBox(TComponent* owner);

    TCheckBoxState State() const { return state_; }
    // Fires OnClick when the state changes.
    void SetState(TCheckBoxState state);
    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool checked) { SetState(checked ? cbChecked : cbUnchecked); }
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool allow) { allowGrayed_ = allow; }
    // taRightJustify (the default) puts the text right of the box.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);

    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    // Made under the module's context (version 6 of the common controls), which draws the box on
    // its parent's face in the colours that the WM_CTLCOLORSTATIC answer gives; the process's
    // default paints a white face with black text whatever the answer.
    void CreateWnd() override;
    void CreateHandle() override;
    // The user's click: unchecked, checked, grayed (when allowed), unchecked ...
    virtual void Toggle();

private:
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
    TAlignment alignment_ = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
public:
    explicit TCheckBox(TComponent* owner) : TCustomCheckBox(owner) {}
};

// A radio button: checking one unchecks the radio buttons beside it (same parent); becoming
// checked fires OnClick, from code or by the user.
class TRadioButton : public TButtonControl {
public:
    explicit TRadioButton(TComponent* owner);

    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);

    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateHandle() override;

private:
    bool checked_ = false;
    TAlignment alignment_ = taRightJustify;
};

// The lines of a memo: the window's text seen line by line (or the saved text while there is
// no window).
class TMemoStrings;

class TCustomMemo : public TCustomEdit {
public:
    explicit TCustomMemo(TComponent* owner);
    ~TCustomMemo() override;

    TStrings* Lines();
    void SetLines(TStrings* lines);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle scrollBars);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool want) { wantReturns_ = want; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool want) { wantTabs_ = want; }
    // The caret's line and column (0-based).
    TPoint CaretPos();

    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    // Enter types nothing while WantReturns is off.
    void KeyPress(wchar_t& key) override;

private:
    TMemoStrings* lines_;
    TAlignment alignment_ = taLeftJustify;
    TScrollStyle scrollBars_ = ssNone;
    bool wordWrap_ = true;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
};

class TMemo : public TCustomMemo {
public:
    explicit TMemo(TComponent* owner) : TCustomMemo(owner) {}
};

// The items of a list box or combo box: the window's items while it exists, else a saved list
// that becomes the window's items when it is made (so items survive RecreateWnd and may be added
// before the control has a window).
class TControlItems;

// The owner-drawn list controls paint items on a canvas over the DC the system hands them;
// outside owner drawing the canvas is on a DC of the control's window, in the control's font, so
// that items can be measured.
class TListControlCanvas : public TCanvas {
public:
    explicit TListControlCanvas(TWinControl* control) : control_(control) {}
    ~TListControlCanvas() override { release(); }
    // Gives the window's DC back (before owner drawing takes its own, and when the window goes).
    void release();

protected:
    void CreateHandle() override;

private:
    TWinControl* control_;
    HDC windowDc_ = nullptr;
};

class TCustomListBox : public TWinControl {
public:
    explicit TCustomListBox(TComponent* owner);
    ~TCustomListBox() override;

    TStrings* Items();
    void SetItems(TStrings* items);
    // The number of items; of a virtual list box, the count it was given.
    int Count();
    // Only for lbVirtual (Exception otherwise): the rows the window shows (LB_SETCOUNT), kept
    // over RecreateWnd without asking OnData for any text.
    void SetCount(int count);
    int ItemIndex();
    void SetItemIndex(int index);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool multiSelect);
    bool ExtendedSelect() const { return extendedSelect_; }
    void SetExtendedSelect(bool extended);
    bool Selected(int index);
    void SetSelected(int index, bool selected);
    int SelCount();
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    TListBoxStyle Style() const { return style_; }
    void SetStyle(TListBoxStyle style);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    int TopIndex();
    void SetTopIndex(int index);
    bool IntegralHeight() const { return integralHeight_; }
    void SetIntegralHeight(bool integral);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    // The item at a client point, -1 when none (or the nearest one when existing is false).
    int ItemAtPos(TPoint pos, bool existing);
    TRect ItemRect(int index);
    void Clear();
    void DeleteSelected();
    void SelectAll();
    TCanvas* Canvas() { return &canvas_; }

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;
    // The text of a row of a virtual list box.
    TLBGetDataEvent OnData;

    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    // The text of a virtual row: OnData's, empty without one.
    virtual UnicodeString DoGetData(int index);
    virtual void DrawItem(int index, TRect rect, TOwnerDrawState state);
    virtual void MeasureItem(int index, int& height);
    // Empties the window's list (LB_RESETCONTENT).
    virtual void ResetContent();

private:
    friend class TControlItems;
    TControlItems* items_;
    TListControlCanvas canvas_{this};
    TListBoxStyle style_ = lbStandard;
    TBorderStyle borderStyle_ = bsSingle;
    int itemHeight_ = 16;
    int columns_ = 0;
    bool multiSelect_ = false;
    bool extendedSelect_ = true;
    bool sorted_ = false;
    bool integralHeight_ = false;
    int savedItemIndex_ = -1;
    int savedTopIndex_ = 0;
    int virtualCount_ = 0;
};

class TListBox : public TCustomListBox {
public:
    explicit TListBox(TComponent* owner) : TCustomListBox(owner) {}
};

class TCustomComboBox : public TWinControl {
public:
    explicit TCustomComboBox(TComponent* owner);
    ~TCustomComboBox() override;

    TStrings* Items();
    void SetItems(TStrings* items);
    int ItemIndex();
    // Selects the item (and shows its text); -1 clears the selection.
    void SetItemIndex(int index);
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int count);
    bool DroppedDown();
    void SetDroppedDown(bool dropped);
    bool AutoDropDown() const { return autoDropDown_; }
    void SetAutoDropDown(bool autoDropDown) { autoDropDown_ = autoDropDown; }
    int ItemHeight();
    void SetItemHeight(int height);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    int SelStart();
    void SetSelStart(int start);
    int SelLength();
    void SetSelLength(int length);
    void SelectAll();
    void Clear();
    TCanvas* Canvas() { return &canvas_; }
    // The edit window inside a drop-down combo box (null for a drop-down list).
    HWND EditHandle() const { return editHandle_; }

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    virtual void Change();
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    virtual void DrawItem(int index, TRect rect, TOwnerDrawState state);
    virtual void MeasureItem(int index, int& height);
    // The edit child's messages: keys and focus go through the combo box, as the VCL does.
    virtual void EditWndProc(TMessage& message);

private:
    friend class TControlItems;
    static LRESULT CALLBACK editProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);

    TControlItems* items_;
    TListControlCanvas canvas_{this};
    TComboBoxStyle style_ = csDropDown;
    bool sorted_ = false;
    int dropDownCount_ = 8;
    bool autoDropDown_ = false;
    int itemHeight_ = 16;
    int maxLength_ = 0;
    int savedItemIndex_ = -1;
    HWND editHandle_ = nullptr;
    WNDPROC editDefProc_ = nullptr;
};

class TComboBox : public TCustomComboBox {
public:
    explicit TComboBox(TComponent* owner) : TCustomComboBox(owner) {}
};

// A frame with a caption around a group of controls; painted by itself.
class TCustomGroupBox : public TCustomControl {
public:
    explicit TCustomGroupBox(TComponent* owner);
    void WndProc(TMessage& message) override;

protected:
    void Paint() override;
    void AlignControls(TControl* control, TRect& rect) override;
};

class TGroupBox : public TCustomGroupBox {
public:
    explicit TGroupBox(TComponent* owner) : TCustomGroupBox(owner) {}
};

} // namespace vcl
