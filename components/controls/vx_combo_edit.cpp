// The combo edit: its popup list, completion, keys and mouse on the list.
#include "vx_combo_edit.h"

#include "cmpt_common.h"

#include "vcl/Forms.h"

#include <algorithm>

using namespace vcl;

namespace {
// Posted by the popup when it is activated: the combo edit takes the focus back.
constexpr UINT take_focus_message = 2011;
} // namespace

// Shared by every combo edit; it stops the Change raised by completion's own SetText from
// completing again.
bool VX_combo_edit::lock = false;

VX_drop_down_window::VX_drop_down_window(TComponent* owner) : THintWindow(owner)
{
    SetCtl3D(false);
    SetColor(clWindow);
}

void VX_drop_down_window::CreateParams(TCreateParams& params)
{
    THintWindow::CreateParams(params);
    params.Style &= ~DWORD(WS_BORDER);
    params.ExStyle |= WS_EX_TOPMOST;
}

void VX_drop_down_window::Show()
{
    if (hosted) {
        hosted->SetParent(this);
        hosted->SetAlign(alClient);
        hosted->SetVisible(true);
    }
    // Wine's display driver must have read the display events waiting for this thread before a
    // window is shown without activation: shown earlier (a list opened just after its form was
    // made), the popup reaches the X screen without its drawing and keeps showing what was beneath
    // it, while its own device context holds the list (seen under Wine 8 with Xvfb). Asking for
    // the queue's state makes the driver read them and takes no message from the queue.
    GetQueueStatus(QS_ALLINPUT);
    SetVisible(true);
}

void VX_drop_down_window::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_ACTIVATE:
        // Activation is not passed to the base: the combo edit is told to take the focus back, so
        // the popup never keeps it.
        if (LOWORD(message.WParam) != WA_INACTIVE && Parent() && Parent()->HandleAllocated())
            PostMessageW(Parent()->Handle(), take_focus_message, 0, 0);
        return;
    case WM_NCCALCSIZE:
        if (!message.WParam)
            InflateRect(reinterpret_cast<RECT*>(message.LParam), 1, 1);
        return;
    default:
        break;
    }
    THintWindow::WndProc(message);
    // A cancel mode from any control other than the hosted list hides the popup.
    if (message.Msg == CM_CANCELMODE && reinterpret_cast<TControl*>(message.LParam) != hosted)
        SetVisible(false);
}

VX_combo_edit::VX_combo_edit(TComponent* owner) : VX_multi_edit(owner)
{
    popup_ = New<VX_drop_down_window>(this);
    popup_->SetVisible(false);
    popup_->SetParent(this);
    // The list has no owner; its parent is the popup, and hosted tells Show which control to fill
    // the popup with.
    list_ = New<VX_list_box>(nullptr);
    list_->SetParent(popup_);
    popup_->hosted = list_;
    list_->SetBorderStyle(bsSingle);
    list_->SetCtl3D(false);
    list_->SetStyle(lbOwnerDrawVariable);
    list_->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { listBoxOnMouseDown(s, b, sh, x, y); };
    list_->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { listBoxOnMouseUp(s, b, sh, x, y); };
    list_->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { listBoxOnMouseMove(s, sh, x, y); };
    list_->OnMeasureItem = [this](TWinControl* c, int i, int& h) { listBoxOnMeasureItem(c, i, h); };
    list_->OnDrawItem = [this](TWinControl* c, int i, TRect r, TOwnerDrawState s) { listBoxOnDrawItem(c, i, r, s); };
    Button()->OnClick = [this](TObject* sender) { buttonOnClick(sender); };
    LOGBRUSH brush{BS_SOLID, COLORREF(ColorToRGB(clBtnFace)) & 0xFFFFFF, 0};
    // A dotted pen in the button-face colour, used for row and column separators and freed by the
    // destructor.
    separator_ = ExtCreatePen(PS_GEOMETRIC | PS_DOT, 1, &brush, 0, nullptr);
}

VX_combo_edit::~VX_combo_edit()
{
    // The list has no owner: it goes with its parent, the popup, which this control owns.
    DeleteObject(separator_);
}

void VX_combo_edit::buttonOnClick(TObject*) { setDroppedDown(!droppedDown_); }

void VX_combo_edit::setDroppedDown(bool down)
{
    // Without a shown button nothing opens or closes, and droppedDown_ keeps its value.
    if (!get_show_button())
        return;
    droppedDown_ = down;
    if (!down) {
        popup_->SetVisible(false);
        if (OnDropUp)
            OnDropUp(this);
        return;
    }
    // The popup is at least as wide as the edit and never narrower than minDropWidth_.
    popup_->SetWidth(std::max(Width(), minDropWidth_));
    list_->SetColor(Color());
    setDropDownPosition();
    // Preselects the first item whose text starts with the current text.
    SelectItem(Text());
    Screen->SetCursor(crArrow);
    ShowCursor(TRUE);
    if (OnDropDown)
        OnDropDown(this);
    // Shown last, after its width, colour and position are set.
    popup_->Show();
}

int VX_combo_edit::textHeight(const UnicodeString& text, int width)
{
    // DT_CALCRECT with word breaks moves the bottom edge to fit the wrapped text; 1000 is only the
    // starting bottom.
    RECT r{0, 0, width, 1000};
    HDC dc = list_->Canvas()->Handle();
    DrawTextW(dc, text.c_str(), text.Length(), &r, DT_CALCRECT | DT_WORDBREAK);
    return r.bottom - r.top;
}

void VX_combo_edit::listBoxOnMeasureItem(TWinControl*, int index, int& height)
{
    // A virtual list uses one fixed line height. Otherwise the first column gets the width minus
    // the other columns. Example: width 200 with columns of 50 and 40 leaves 200 - 6 - 90 = 104.
    // The 6 added matches the 3-pixel insets used in drawing.
    int width = Width() - 6;
    if (list_->Virtual()) {
        height = textHeight(L"My", width) + 6;
        return;
    }
    for (int column = 1; column < list_->ColCount(); ++column)
        width -= list_->get_col_widths(column);
    height = textHeight(UnicodeString(list_->GetString(index, 0, nullptr)), width) + 6;
}

void VX_combo_edit::setDropDownPosition()
{
    if (!list_)
        return;
    // Anchored one pixel left of the edit, at its bottom edge, in screen coordinates.
    TPoint anchor = ClientToScreen(TPoint(-1, Height() - 1));
    const int n = std::min(dropDownCount_, list_->get_count());
    int total = 0;
    for (int i = 0; i < n; ++i) {
        int height = 0;
        listBoxOnMeasureItem(list_, i, height);
        total += height;
    }
    // If the popup would pass below the virtual screen, it opens above the edit: moved up by the
    // list height plus the edit height plus 3.
    if (GetSystemMetrics(SM_CYVIRTUALSCREEN) < total + anchor.Y + 3)
        anchor.Y -= total + Height() + 3;
    popup_->SetBounds(anchor.X, anchor.Y, popup_->Width() + 1, total + 3);
}

int VX_combo_edit::findItem(const UnicodeString& text)
{
    // Empty text matches nothing. Otherwise the first item whose first column starts with the text
    // is returned, compared case-sensitively.
    if (text.IsEmpty())
        return -1;
    const int count = list_->get_count();
    for (int i = 0; i < count; ++i) {
        const UnicodeString item(list_->GetString(i, 0, nullptr));
        if (item.Length() >= text.Length() && item.SubString(1, text.Length()) == text)
            return i;
    }
    return -1;
}

bool VX_combo_edit::SelectItem(const UnicodeString& text)
{
    const int index = findItem(text);
    if (index < 0)
        return false;
    list_->SetItemIndex(index);
    return true;
}

void VX_combo_edit::listBoxOnDrawItem(TWinControl*, int index, TRect rect, TOwnerDrawState state)
{
    TCanvas* canvas = list_->Canvas();
    HDC dc = canvas->Handle();
    TColor colour = Color();
    // GetString may change colour to the item's own background, which the unselected gradient then
    // uses.
    const UnicodeString first(list_->GetString(index, 0, &colour));
    if (state.Contains(odSelected)) {
        DrawGradient(dc, rect, OffsetColorPrct(clHighlight, -20), OffsetColorPrct(clHighlight, 20));
    } else {
        // Unselected items get a gradient in their own colour and a dotted separator on their
        // bottom line.
        DrawGradient(dc, rect, OffsetColorPrct(colour, -20), OffsetColorPrct(colour, 20));
        HGDIOBJ old = SelectObject(dc, separator_);
        MoveToEx(dc, rect.Left, rect.Bottom - 1, nullptr);
        LineTo(dc, rect.Right, rect.Bottom - 1);
        SelectObject(dc, old);
    }
    rect.Top += 3;
    rect.Bottom -= 3;
    rect.Left += 3;
    SetBkMode(dc, TRANSPARENT);
    // Virtual lists cut text with an ellipsis and others wrap words, matching the heights
    // listBoxOnMeasureItem gives them.
    const UINT format = list_->Virtual() ? DT_END_ELLIPSIS : DT_WORDBREAK;
    // Columns are drawn from the right edge leftwards, each behind a dotted vertical separator.
    // rect.Right shrinks each time, so the first column gets what is left.
    for (int column = list_->ColCount() - 1; column >= 1; --column) {
        const int left = rect.Right - list_->get_col_widths(column);
        HGDIOBJ old = SelectObject(dc, separator_);
        MoveToEx(dc, left, rect.Top - 2, nullptr);
        LineTo(dc, left, rect.Bottom + 2);
        SelectObject(dc, old);
        const UnicodeString text(list_->GetString(index, column, &colour));
        RECT r{left + 3, rect.Top, rect.Right, rect.Bottom};
        DrawTextW(dc, text.c_str(), text.Length(), &r, format);
        rect.Right = left;
    }
    RECT r = rect;
    DrawTextW(dc, first.c_str(), first.Length(), &r, format);
}

void VX_combo_edit::Change()
{
    // Completion skips Backspace, Delete, Return, a key of 0 and empty text, so deleting
    // characters does not bring the completed part back.
    if (autoComplete_ && !lock && lastKey_ != 0 && lastKey_ != VK_BACK && lastKey_ != VK_RETURN &&
        lastKey_ != VK_DELETE && !Text().IsEmpty()) {
        lock = true;
        const UnicodeString text = Text();
        const int index = findItem(text);
        if (index != -1) {
            lastKey_ = 0;
            const UnicodeString item(list_->GetString(index, 0, nullptr));
            // The SetText below raises Change again; with lock set, that nested call goes straight
            // to the base. Example: typed "ab" with item "abcd" gives "abcd", selection start 2
            // and length 2, so the next key replaces "cd".
            SetText(item);
            SetSelStart(text.Length());
            SetSelLength(item.Length() - text.Length());
            lock = false;
            return;
        }
        lock = false;
    }
    VX_multi_edit::Change();
}

void VX_combo_edit::takeFocusBack()
{
    if (Visible())
        SetFocus();
}

void VX_combo_edit::KeyDown(WORD& key, TShiftState shift)
{
    lastKey_ = key;
    // WndProc has already sent this key to the list, so ItemIndex is the item the list just moved
    // to, and its text is copied into the edit.
    if (droppedDown_ && list_->get_count() > 0) {
        switch (key) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_UP:
        case VK_DOWN:
            if (list_->ItemIndex() >= 0) {
                setText(UnicodeString(list_->GetString(list_->ItemIndex(), 0, nullptr)));
                SelectAll();
            }
            break;
        case VK_RETURN:
            // Return closes the list and is consumed, so the base edit never sees it.
            takeFocusBack();
            setDroppedDown(false);
            key = 0;
            return;
        default:
            break;
        }
    }
    VX_multi_edit::KeyDown(key, shift);
}

void VX_combo_edit::listBoxOnMouseDown(TObject*, TMouseButton, TShiftState, int x, int y)
{
    // A click on an item takes its text; a click on any point closes the list and brings the focus
    // back.
    const int index = list_->ItemAtPos(TPoint(x, y), true);
    if (index >= 0) {
        setText(UnicodeString(list_->GetString(index, 0, nullptr)));
        SelectAll();
    }
    takeFocusBack();
    setDroppedDown(false);
}

void VX_combo_edit::listBoxOnMouseUp(TObject*, TMouseButton, TShiftState, int, int) { takeFocusBack(); }

void VX_combo_edit::listBoxOnMouseMove(TObject*, TShiftState, int x, int y)
{
    // Repeated moves to the same point are ignored; otherwise the item under the pointer becomes
    // selected.
    if (lastMouse_.X == x && lastMouse_.Y == y)
        return;
    lastMouse_ = TPoint(x, y);
    const int index = list_->ItemAtPos(TPoint(x, y), true);
    if (index >= 0)
        list_->SetItemIndex(index);
}

void VX_combo_edit::DoEnter()
{
    if (autoDropDown_)
        setDroppedDown(true);
    VX_multi_edit::DoEnter();
}

void VX_combo_edit::DoExit()
{
    // Leaving the edit always closes the list.
    setDroppedDown(false);
    VX_multi_edit::DoExit();
}

void VX_combo_edit::WndProc(TMessage& message)
{
    // Keys go to the open list before the edit handles them, which KeyDown relies on.
    if (message.Msg == WM_KEYDOWN && list_->HandleAllocated() && droppedDown_)
        SendMessageW(list_->Handle(), WM_KEYDOWN, message.WParam, message.LParam);
    if (message.Msg == WM_MOUSEWHEEL && list_->HandleAllocated()) {
        // Each wheel message scrolls the list by one line whatever the delta's size, and the base
        // edit never sees it.
        const short delta = short(HIWORD(message.WParam));
        SendMessageW(list_->Handle(), WM_VSCROLL, delta < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
        return;
    }
    VX_multi_edit::WndProc(message);
    switch (message.Msg) {
    case WM_SIZE:
        if (droppedDown_)
            setDropDownPosition();
        break;
    case WM_WINDOWPOSCHANGED:
        // Moving or resizing the edit's window closes the list rather than leaving it detached.
        if (droppedDown_)
            setDroppedDown(false);
        break;
    case take_focus_message:
        takeFocusBack();
        break;
    case CM_CANCELMODE:
        // A cancel mode from any control but the list closes it and takes the focus back.
        if (droppedDown_ && reinterpret_cast<TControl*>(message.LParam) != list_) {
            setDroppedDown(false);
            takeFocusBack();
        }
        break;
    default:
        break;
    }
}
