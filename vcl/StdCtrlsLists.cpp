// List boxes and combo boxes over the system's LISTBOX and COMBOBOX classes.
#include "vcl/StdCtrls.h"

#include "vcl/Forms.h"
#include "vcl/ClassesErrors.h"
#include "vcl/StdCtrlsItems.h"

#include <algorithm>
#include <commctrl.h>
#include <cwchar>

#include <windowsx.h>

namespace vcl {

namespace {

// WM_MEASUREITEM reaches the parent with the control's id only: a unique id lets the parent find
// the control among its children.
void set_unique_id(HWND window)
{
    // The id comes from the window handle with its top bit masked off, so it is non-negative.
    // Because handles differ between live windows, each list gets its own id.
    SetWindowLongPtrW(window, GWLP_ID, LONG_PTR(UINT_PTR(window) & 0x7FFFFFFF));
}

// Paints one owner-drawn item: the canvas set up as the VCL does (highlight colours for a
// selected item), the control's DrawItem, then the focus rectangle.
template <typename Control>
void draw_owner_item(Control* control, TListControlCanvas* canvas, const DRAWITEMSTRUCT& item,
                     void (Control::*drawItem)(int, TRect, TOwnerDrawState))
{
    const TOwnerDrawState state = OwnerDrawState(item.itemState);
    // Any DC the canvas got for itself is returned before the system's item DC is borrowed.
    canvas->release();
    canvas->SetHandle(item.hDC);
    canvas->Font()->Assign(control->Font());
    canvas->Brush()->SetStyle(bsSolid);
    if (state.Contains(odSelected)) {
        canvas->Brush()->SetColor(clHighlight);
        canvas->Font()->SetColor(clHighlightText);
    } else {
        canvas->Brush()->SetColor(control->Color());
    }
    const TRect rect(item.rcItem);
    // A negative itemID comes from a list with no items that still has to show focus; only the
    // background is filled then.
    if (int(item.itemID) >= 0)
        (control->*drawItem)(int(item.itemID), rect, state);
    else
        canvas->FillRect(rect);
    if (state.Contains(odFocused) && !state.Contains(odNoFocusRect)) {
        const RECT r = rect;
        DrawFocusRect(item.hDC, &r);
    }
    // Detaching the handle keeps the canvas from holding the system's DC after the message.
    canvas->SetHandle(nullptr);
}

void draw_text_item(TCanvas* canvas, const TRect& rect, const UnicodeString& text)
{
    canvas->FillRect(rect);
    // The text starts 2 pixels in from the left, at the top of the item.
    canvas->TextOut(rect.Left + 2, rect.Top, text);
}

} // namespace

void TListControlCanvas::release()
{
    // Only a DC obtained by CreateHandle is released; an item DC attached through SetHandle is
    // left alone.
    if (!windowDc_)
        return;
    // Objects are deselected before the DC is released so none stay selected into it.
    DeselectObjects();
    dc_ = nullptr;
    // When the window is already gone, a null window is passed with the DC.
    ReleaseDC(control_->HandleAllocated() ? control_->Handle() : nullptr, windowDc_);
    windowDc_ = nullptr;
}

void TListControlCanvas::CreateHandle()
{
    // This is the DC that release later returns with ReleaseDC.
    windowDc_ = GetDC(control_->Handle());
    dc_ = windowDc_;
    Font()->Assign(control_->Font());
}

TOwnerDrawState OwnerDrawState(UINT itemState)
{
    TOwnerDrawState state;
    // Each ODS_ flag maps to one member of the set; bits with no match are dropped.
    if (itemState & ODS_SELECTED) state << odSelected;
    if (itemState & ODS_GRAYED) state << odGrayed;
    if (itemState & ODS_DISABLED) state << odDisabled;
    if (itemState & ODS_CHECKED) state << odChecked;
    if (itemState & ODS_FOCUS) state << odFocused;
    if (itemState & ODS_DEFAULT) state << odDefault;
    if (itemState & ODS_HOTLIGHT) state << odHotLight;
    if (itemState & ODS_INACTIVE) state << odInactive;
    if (itemState & ODS_NOACCEL) state << odNoAccel;
    if (itemState & ODS_NOFOCUSRECT) state << odNoFocusRect;
    if (itemState & ODS_COMBOBOXEDIT) state << odComboBoxEdit;
    return state;
}

// ---- TCustomListBox -----------------------------------------------------------------------------

TCustomListBox::TCustomListBox(TComponent* owner)
    : TWinControl(owner), items_(new TControlItems(this, listBoxMessages, [this] { ResetContent(); }))
{
    // Clicks and double clicks come from the list's notifications, not from the mouse messages.
    controlStyle_ = TControlStyle{csSetCaption, csOpaque};
    // The constructor wires Clear on the items to ResetContent, which only acts when a window
    // exists.
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

// The control owns its item adapter.
TCustomListBox::~TCustomListBox() { delete items_; }

void TCustomListBox::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    CreateSubClass(params, L"LISTBOX");
    // LBS_NOTIFY is what makes the list send the selection and double-click notifications handled
    // in WndProc.
    params.Style |= WS_HSCROLL | WS_VSCROLL | LBS_NOTIFY;
    // A list without data has neither strings nor an order of its own.
    if (style_ == lbVirtual)
        params.Style |= LBS_NODATA | LBS_OWNERDRAWFIXED;
    else
        params.Style |= LBS_HASSTRINGS;
    // Sorted is ignored for a virtual list, which has no strings to sort.
    if (sorted_ && style_ != lbVirtual)
        params.Style |= LBS_SORT;
    if (multiSelect_)
        params.Style |= extendedSelect_ ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (columns_ > 0)
        params.Style |= LBS_MULTICOLUMN;
    if (style_ == lbOwnerDrawFixed)
        params.Style |= LBS_OWNERDRAWFIXED;
    if (style_ == lbOwnerDrawVariable)
        params.Style |= LBS_OWNERDRAWVARIABLE;
    if (!integralHeight_)
        params.Style |= LBS_NOINTEGRALHEIGHT;
    if (borderStyle_ == bsSingle) {
        // With Ctl3D the single border is a sunken client edge, otherwise a flat line.
        if (Ctl3D())
            params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            params.Style |= WS_BORDER;
    }
}

void TCustomListBox::CreateWnd()
{
    TWinControl::CreateWnd();
    set_unique_id(Handle());
    // Every owner-drawn style, virtual included, gets itemHeight_. A standard list keeps the
    // system's height.
    if (style_ != lbStandard)
        SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, itemHeight_);
    if (columns_ > 0)
        SendMessageW(Handle(), LB_SETCOLUMNWIDTH, WPARAM((Width() + columns_ - 1) / columns_), 0);
    if (style_ == lbVirtual)
        SendMessageW(Handle(), LB_SETCOUNT, WPARAM(virtualCount_), 0);
    else
        items_->Restore();
    // The selection is restored after the items, so the index points at a restored row.
    if (savedItemIndex_ >= 0)
        SetItemIndex(savedItemIndex_);
    SendMessageW(Handle(), LB_SETTOPINDEX, WPARAM(savedTopIndex_), 0);
}

void TCustomListBox::DestroyWnd()
{
    // State is saved only when the window is being rebuilt, not when the component itself is being
    // destroyed.
    if (HandleAllocated() && !ComponentState().Contains(csDestroying)) {
        savedItemIndex_ = ItemIndex();
        savedTopIndex_ = TopIndex();
        // A virtual list's rows are the count alone: nothing to copy.
        if (style_ != lbVirtual)
            items_->Save();
    }
    // The canvas's DC must go back before the window it came from is destroyed.
    canvas_.release();
    TWinControl::DestroyWnd();
}

TStrings* TCustomListBox::Items() { return items_; }

// Assign goes through the adapter, so the items land in the window or in the saved list as
// appropriate.
void TCustomListBox::SetItems(TStrings* items) { items_->Assign(items); }

int TCustomListBox::Count() { return style_ == lbVirtual ? virtualCount_ : items_->Count(); }

void TCustomListBox::SetCount(int count)
{
    if (style_ != lbVirtual)
        throw Exception(L"Listbox (" + Name() + L") style must be virtual in order to set Count");
    // A negative count is clamped to 0.
    virtualCount_ = std::max(count, 0);
    if (HandleAllocated())
        SendMessageW(Handle(), LB_SETCOUNT, WPARAM(virtualCount_), 0);
}

UnicodeString TCustomListBox::DoGetData(int index)
{
    UnicodeString data;
    // Without an OnData handler every row reads as an empty string.
    if (OnData)
        OnData(this, index, data);
    return data;
}

int TCustomListBox::ItemIndex()
{
    if (!HandleAllocated())
        return savedItemIndex_;
    // In a multi-select list the caret item stands for the item index, since there may be many
    // selections.
    return int(SendMessageW(Handle(), multiSelect_ ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0));
}

void TCustomListBox::SetItemIndex(int index)
{
    if (!HandleAllocated()) {
        // The index is kept so that CreateWnd can apply it to the next window.
        savedItemIndex_ = index;
        return;
    }
    if (multiSelect_)
        SendMessageW(Handle(), LB_SETCARETINDEX, WPARAM(index), FALSE);
    else
        SendMessageW(Handle(), LB_SETCURSEL, WPARAM(index), 0);
}

void TCustomListBox::SetMultiSelect(bool multiSelect)
{
    multiSelect_ = multiSelect;
    RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool extended)
{
    extendedSelect_ = extended;
    RecreateWnd();
}

bool TCustomListBox::Selected(int index)
{
    // This needs a window; a negative reply means the index was out of range.
    const LRESULT selected = SendMessageW(Handle(), LB_GETSEL, WPARAM(index), 0);
    if (selected < 0)
        RaiseListIndexError(index);
    return selected != 0;
}

void TCustomListBox::SetSelected(int index, bool selected)
{
    if (multiSelect_)
        SendMessageW(Handle(), LB_SETSEL, selected, LPARAM(index));
    else if (selected)
        SetItemIndex(index);
    else if (ItemIndex() == index)
        SetItemIndex(-1);
}

int TCustomListBox::SelCount()
{
    // -1 signals that the count has no meaning in a single-select list.
    return multiSelect_ ? int(SendMessageW(Handle(), LB_GETSELCOUNT, 0, 0)) : -1;
}

void TCustomListBox::SetSorted(bool sorted)
{
    sorted_ = sorted;
    // The saved list sorts like the window, so items added while there is no window are in the
    // same order.
    items_->SetSorted(sorted);
    RecreateWnd();
}

void TCustomListBox::SetStyle(TListBoxStyle style)
{
    style_ = style;
    RecreateWnd();
}

void TCustomListBox::SetItemHeight(int height)
{
    itemHeight_ = height;
    // The height matters only to owner-drawn styles, so only they are rebuilt.
    if (HandleAllocated() && style_ != lbStandard)
        RecreateWnd();
}

int TCustomListBox::TopIndex()
{
    return HandleAllocated() ? int(SendMessageW(Handle(), LB_GETTOPINDEX, 0, 0)) : savedTopIndex_;
}

void TCustomListBox::SetTopIndex(int index)
{
    savedTopIndex_ = index;
    if (HandleAllocated())
        SendMessageW(Handle(), LB_SETTOPINDEX, WPARAM(index), 0);
}

void TCustomListBox::SetIntegralHeight(bool integral)
{
    integralHeight_ = integral;
    RecreateWnd();
}

void TCustomListBox::SetBorderStyle(TBorderStyle style)
{
    borderStyle_ = style;
    RecreateWnd();
}

void TCustomListBox::SetColumns(int columns)
{
    columns_ = columns;
    RecreateWnd();
}

int TCustomListBox::ItemAtPos(TPoint pos, bool existing)
{
    const int count = Count();
    const int top = TopIndex();
    // The scan starts at the top visible row and stops at the first row whose top lies below the
    // client area. On a miss with existing false, a 5-item list returns 5, the position after the
    // last item.
    for (int i = top; i < count; ++i) {
        const TRect r = ItemRect(i);
        if (r.Top > ClientHeight())
            break;
        if (r.Contains(pos))
            return i;
    }
    return existing ? -1 : count;
}

TRect TCustomListBox::ItemRect(int index)
{
    RECT r{};
    // An invalid index yields an empty rectangle rather than an exception.
    if (SendMessageW(Handle(), LB_GETITEMRECT, WPARAM(index), LPARAM(&r)) == LB_ERR)
        return TRect();
    return TRect(r);
}

void TCustomListBox::Clear() { items_->Clear(); }

void TCustomListBox::DeleteSelected()
{
    if (!multiSelect_) {
        if (ItemIndex() >= 0)
            items_->Delete(ItemIndex());
        return;
    }
    // Deleting from the end keeps the indices not yet visited valid. For example, with rows 1 and
    // 2 selected, removing 2 first leaves 1 in place.
    for (int i = Count() - 1; i >= 0; --i)
        if (Selected(i))
            items_->Delete(i);
}

void TCustomListBox::SelectAll()
{
    if (multiSelect_)
        SendMessageW(Handle(), LB_SETSEL, TRUE, -1);
}

void TCustomListBox::ResetContent()
{
    if (HandleAllocated())
        SendMessageW(Handle(), LB_RESETCONTENT, 0, 0);
}

void TCustomListBox::DrawItem(int index, TRect rect, TOwnerDrawState state)
{
    if (OnDrawItem)
        OnDrawItem(this, index, rect, state);
    else
        draw_text_item(&canvas_, rect, style_ == lbVirtual ? DoGetData(index) : items_->Strings(index));
}

void TCustomListBox::MeasureItem(int index, int& height)
{
    if (OnMeasureItem)
        OnMeasureItem(this, index, height);
}

void TCustomListBox::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CN_COMMAND:
        switch (HIWORD(message.WParam)) {
        case LBN_SELCHANGE:
            Changed();
            Click();
            break;
        case LBN_DBLCLK:
            DblClick();
            break;
        default:
            break;
        }
        return;
    case CM_CTL3DCHANGED:
        // The border choice is made in CreateParams from Ctl3D, so a change needs a new window.
        TWinControl::WndProc(message);
        RecreateWnd();
        return;
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
        // A list without data asks its owner; Items reads through these messages too.
        if (style_ == lbVirtual) {
            // Indices outside virtualCount_ get LB_ERR, which the adapter reads as an error.
            if (int(message.WParam) < 0 || int(message.WParam) >= virtualCount_) {
                message.Result = LB_ERR;
                return;
            }
            const UnicodeString data = DoGetData(int(message.WParam));
            if (message.Msg == LB_GETTEXT)
                std::wcscpy(reinterpret_cast<wchar_t*>(message.LParam), data.c_str());
            // Both messages return the length in characters.
            message.Result = data.Length();
            return;
        }
        // A list that holds its own strings lets the system answer.
        break;
    case CN_DRAWITEM:
        draw_owner_item(this, &canvas_, *reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam), &TCustomListBox::DrawItem);
        message.Result = 1;
        return;
    case CN_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
        // Fixed styles always report itemHeight_; only the variable style asks MeasureItem for
        // each item.
        int height = itemHeight_;
        if (style_ == lbOwnerDrawVariable)
            MeasureItem(int(item->itemID), height);
        item->itemHeight = UINT(height);
        message.Result = 1;
        return;
    }
    default:
        break;
    }
    TWinControl::WndProc(message);
}

// ---- TCustomComboBox ----------------------------------------------------------------------------

namespace {
// This window property links the subclassed edit window back to its combo box.
constexpr const wchar_t* comboOwnerProperty = L"VclComboBox";
}

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TWinControl(owner), items_(new TControlItems(this, comboBoxMessages, [this] {
          if (HandleAllocated())
              SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
      }))
{
    controlStyle_ = TControlStyle{csSetCaption, csOpaque};
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

TCustomComboBox::~TCustomComboBox() { delete items_; }

void TCustomComboBox::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    CreateSubClass(params, L"COMBOBOX");
    // CBS_HASSTRINGS is always set, so Save's style check always lets the combo box's items be
    // copied.
    params.Style |= WS_VSCROLL | CBS_HASSTRINGS | CBS_AUTOHSCROLL;
    switch (style_) {
    case csDropDown: params.Style |= CBS_DROPDOWN; break;
    case csSimple: params.Style |= CBS_SIMPLE; break;
    case csDropDownList: params.Style |= CBS_DROPDOWNLIST; break;
    case csOwnerDrawFixed: params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED; break;
    case csOwnerDrawVariable: params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE; break;
    }
    if (sorted_)
        params.Style |= CBS_SORT;
    // The window's height holds the dropped-down list; the control's height is the closed box.
    if (style_ != csSimple)
        params.Height = Height() + itemHeight_ * dropDownCount_ + 2;
}

void TCustomComboBox::CreateWnd()
{
    TWinControl::CreateWnd();
    set_unique_id(Handle());
    // A zero maximum length sends no limit.
    if (maxLength_)
        SendMessageW(Handle(), CB_LIMITTEXT, WPARAM(maxLength_), 0);
    if (style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable)
        SendMessageW(Handle(), CB_SETITEMHEIGHT, 0, itemHeight_);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    editHandle_ = nullptr;
    // Only a separate edit window is subclassed; a style whose item window is the combo box itself
    // gets none.
    if (GetComboBoxInfo(Handle(), &info) && info.hwndItem && info.hwndItem != Handle()) {
        editHandle_ = info.hwndItem;
        // The property is set before the window procedure is replaced, so editProc can find the
        // combo box from its first message.
        SetPropW(editHandle_, comboOwnerProperty, this);
        editDefProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(editHandle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TCustomComboBox::editProc)));
    }
    items_->Restore();
    if (savedItemIndex_ >= 0)
        SendMessageW(Handle(), CB_SETCURSEL, WPARAM(savedItemIndex_), 0);
    // Only the editable styles take free text; the others show the selected item.
    if (style_ == csDropDown || style_ == csSimple)
        SetWindowTextW(Handle(), text_.c_str());
}

void TCustomComboBox::DestroyWnd()
{
    if (HandleAllocated() && !ComponentState().Contains(csDestroying)) {
        savedItemIndex_ = ItemIndex();
        items_->Save();
    }
    // The edit's original procedure and property are restored before the window goes.
    if (editHandle_) {
        SetWindowLongPtrW(editHandle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editDefProc_));
        RemovePropW(editHandle_, comboOwnerProperty);
        editHandle_ = nullptr;
    }
    canvas_.release();
    TWinControl::DestroyWnd();
}

LRESULT CALLBACK TCustomComboBox::editProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam)
{
    auto* combo = static_cast<TCustomComboBox*>(GetPropW(window, comboOwnerProperty));
    // A message arriving after the property is removed goes to the default procedure.
    if (!combo)
        return DefWindowProcW(window, msg, wparam, lparam);
    TMessage message{msg, wparam, lparam, 0};
    // Exceptions are caught here so they do not propagate out of the system's window procedure
    // call.
    try {
        combo->EditWndProc(message);
    } catch (const std::exception& error) {
        HandleWindowException(error);
    }
    return message.Result;
}

void TCustomComboBox::EditWndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
        // A key message consumed by DoKeyMessage never reaches the edit.
        if (DoKeyMessage(message))
            return;
        break;
    case WM_SETFOCUS:
        // The form tracks the combo box, not its edit.
        if (TCustomForm* form = GetParentForm(this); form && !form->SetFocusedControl(this))
            return;
        break;
    case WM_NCDESTROY: {
        // Both values are copied first, because editHandle_ is cleared before the final call to
        // the original procedure.
        const HWND edit = editHandle_;
        const WNDPROC original = editDefProc_;
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropW(edit, comboOwnerProperty);
        editHandle_ = nullptr;
        message.Result = CallWindowProcW(original, edit, message.Msg, message.WParam, message.LParam);
        return;
    }
    default:
        break;
    }
    // Everything not handled above goes to the edit's original procedure.
    message.Result = CallWindowProcW(editDefProc_, editHandle_, message.Msg, message.WParam, message.LParam);
}

TStrings* TCustomComboBox::Items() { return items_; }

void TCustomComboBox::SetItems(TStrings* items) { items_->Assign(items); }

int TCustomComboBox::ItemIndex()
{
    return HandleAllocated() ? int(SendMessageW(Handle(), CB_GETCURSEL, 0, 0)) : savedItemIndex_;
}

void TCustomComboBox::SetItemIndex(int index)
{
    if (!HandleAllocated()) {
        savedItemIndex_ = index;
        // Without a window the item's text is recorded too, so CreateWnd shows it in the editable
        // styles. An out-of-range index gives empty text.
        text_ = index >= 0 && index < items_->Count() ? items_->Strings(index) : UnicodeString();
        return;
    }
    SendMessageW(Handle(), CB_SETCURSEL, WPARAM(index), 0);
}

void TCustomComboBox::SetStyle(TComboBoxStyle style)
{
    style_ = style;
    RecreateWnd();
}

void TCustomComboBox::SetSorted(bool sorted)
{
    sorted_ = sorted;
    items_->SetSorted(sorted);
    RecreateWnd();
}

void TCustomComboBox::SetDropDownCount(int count)
{
    dropDownCount_ = count;
    // dropDownCount_ also sets the window height in CreateParams when the window is created.
    if (HandleAllocated())
        SendMessageW(Handle(), CB_SETMINVISIBLE, WPARAM(count), 0);
}

bool TCustomComboBox::DroppedDown()
{
    return HandleAllocated() && SendMessageW(Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

// This needs a window.
void TCustomComboBox::SetDroppedDown(bool dropped) { SendMessageW(Handle(), CB_SHOWDROPDOWN, dropped, 0); }

int TCustomComboBox::ItemHeight()
{
    return HandleAllocated() ? int(SendMessageW(Handle(), CB_GETITEMHEIGHT, 0, 0)) : itemHeight_;
}

void TCustomComboBox::SetItemHeight(int height)
{
    itemHeight_ = height;
    if (HandleAllocated())
        SendMessageW(Handle(), CB_SETITEMHEIGHT, 0, height);
}

void TCustomComboBox::SetMaxLength(int length)
{
    maxLength_ = length;
    if (HandleAllocated())
        SendMessageW(Handle(), CB_LIMITTEXT, WPARAM(length), 0);
}

int TCustomComboBox::SelStart()
{
    DWORD start = 0;
    // A null lParam asks only for the start position.
    SendMessageW(Handle(), CB_GETEDITSEL, WPARAM(&start), 0);
    return int(start);
}

void TCustomComboBox::SetSelStart(int start) { SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(start, start)); }

int TCustomComboBox::SelLength()
{
    DWORD start = 0, end = 0;
    SendMessageW(Handle(), CB_GETEDITSEL, WPARAM(&start), LPARAM(&end));
    // The selection length is end minus start.
    return int(end - start);
}

void TCustomComboBox::SetSelLength(int length)
{
    const int start = SelStart();
    // The start is kept. For example, start 3 and length 4 select from 3 to 7.
    SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(start, start + length));
}

// The range 0 to -1 selects all of the edit's text.
void TCustomComboBox::SelectAll() { SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(0, -1)); }

void TCustomComboBox::Clear()
{
    items_->Clear();
    // Clear empties the edit text as well as the items.
    SetText(L"");
}

void TCustomComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::Select()
{
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TCustomComboBox::DropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

void TCustomComboBox::CloseUp()
{
    if (OnCloseUp)
        OnCloseUp(this);
}

void TCustomComboBox::DrawItem(int index, TRect rect, TOwnerDrawState state)
{
    if (OnDrawItem)
        OnDrawItem(this, index, rect, state);
    else
        draw_text_item(&canvas_, rect, items_->Strings(index));
}

void TCustomComboBox::MeasureItem(int index, int& height)
{
    if (OnMeasureItem)
        OnMeasureItem(this, index, height);
}

void TCustomComboBox::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CN_COMMAND:
        switch (HIWORD(message.WParam)) {
        case CBN_EDITCHANGE:
            Change();
            break;
        case CBN_SELCHANGE: {
            // The edit shows the chosen item only after this notification: set it now, so that
            // the handlers read the new text.
            const int index = ItemIndex();
            if (index >= 0 && editHandle_)
                SetWindowTextW(Handle(), items_->Strings(index).c_str());
            // Click runs before Select, and both see the new text.
            Click();
            Select();
            break;
        }
        case CBN_DROPDOWN:
            DropDown();
            break;
        case CBN_CLOSEUP:
            CloseUp();
            break;
        default:
            break;
        }
        return;
    case CN_DRAWITEM:
        draw_owner_item(this, &canvas_, *reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam),
                        &TCustomComboBox::DrawItem);
        message.Result = 1;
        return;
    case CN_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
        int height = itemHeight_;
        // itemID -1 is the selection field; it keeps itemHeight_ instead of asking MeasureItem.
        if (style_ == csOwnerDrawVariable && int(item->itemID) >= 0)
            MeasureItem(int(item->itemID), height);
        item->itemHeight = UINT(height);
        message.Result = 1;
        return;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        // The combo box's own children (its edit and list) take the combo box's colours.
        message.Msg += CN_BASE;
        TWinControl::WndProc(message);
        return;
    default:
        break;
    }
    TWinControl::WndProc(message);
}

} // namespace vcl
