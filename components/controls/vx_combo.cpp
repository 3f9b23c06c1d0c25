// The combo box of the entry-control family.
#include "vx_combo.h"

#include "winlibvx.h"

using namespace vcl;

VX_combo::VX_combo(TComponent* owner) : TComboBox(owner), gridCapability_(this) {}

// Detaches the grid hook so no grid keeps reporting to a destroyed combo.
VX_combo::~VX_combo() { gridCapability_.set_grid(nullptr); }

void VX_combo::set_combo_height(int height)
{
    comboHeight_ = height;
    // WPARAM -1 addresses the selection field. Before the handle exists, the height is only stored
    // and CreateHandle applies it.
    if (HandleAllocated())
        SendMessageW(Handle(), CB_SETITEMHEIGHT, WPARAM(-1), LPARAM(height));
}

void VX_combo::set_color(int index, TColor colour)
{
    // Repaints only when set returns true.
    if (colors_.set(index, colour, 4))
        Invalidate();
}

TColor VX_combo::get_color(int index) const { return index >= 0 && index < 4 ? colors_.slot[index] : clNone; }

void VX_combo::CreateParams(TCreateParams& params)
{
    TComboBox::CreateParams(params);
    // The owner-draw variable style is what lets the selection field take its own height.
    params.Style |= CBS_OWNERDRAWVARIABLE;
}

void VX_combo::CreateHandle()
{
    TComboBox::CreateHandle();
    set_combo_height(comboHeight_);
}

void VX_combo::DrawItem(int index, TRect rect, TOwnerDrawState state)
{
    // A handler takes over drawing completely; otherwise the item is drawn on one line, 3 pixels
    // in, cut with an ellipsis, and an index outside the items draws empty text.
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    Canvas()->FillRect(rect);
    rect.Left += 3;
    RECT r = rect;
    const UnicodeString text = index >= 0 && index < Items()->Count() ? Items()->Strings(index) : UnicodeString();
    SetBkMode(Canvas()->Handle(), TRANSPARENT);
    DrawTextW(Canvas()->Handle(), text.c_str(), text.Length(), &r,
              DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
}

void VX_combo::DoEnter()
{
    SetColor(colors_.slot[vx_entry::ColorActvBkgr]);
    Font()->SetColor(colors_.slot[vx_entry::ColorActvFrgr]);
    save_contents();
    if (autoSelect_)
        SelectAll();
    TComboBox::DoEnter();
}

void VX_combo::DoExit()
{
    SetColor(colors_.slot[vx_entry::ColorNormBkgr]);
    Font()->SetColor(colors_.slot[vx_entry::ColorNormFrgr]);
    // Compared with the text saved on entry, so changes undone before leaving do not count.
    modified_ = Text() != saved_;
    TComboBox::DoExit();
    gridCapability_.do_exit();
}

void VX_combo::Change()
{
    TComboBox::Change();
    // Cleared after the base Change, so LastKey reads 0 once the text has changed.
    lastKey_ = 0;
}

void VX_combo::KeyDown(WORD& key, TShiftState shift)
{
    lastKey_ = key;
    const bool arrow = key == VK_UP || key == VK_DOWN;
    // Up and Down open the list first when AutoDropDown is set.
    if (arrow && AutoDropDown() && !DroppedDown())
        SetDroppedDown(true);
    TComboBox::KeyDown(key, shift);
    if (key == VK_ESCAPE) {
        return_contents();
        if (autoSelect_)
            SelectAll();
    }
    const int index = ItemIndex();
    bool handled = false;
    // Arrows never reach the grid hook, so Up and Down always stay in the combo.
    if (!arrow)
        handled = gridCapability_.key_down(key, shift);
    // Enter moves to the next control only outside a grid and only when the hook did not handle
    // it.
    if (!gridCapability_.serves_grid() && key == VK_RETURN && !handled)
        select_next();
    // Setting the same index again would replace a typed text by the item's.
    if (ItemIndex() != index)
        SetItemIndex(index);
}

void VX_combo::KeyPress(wchar_t& key)
{
    // In overtype mode the typed key is adjusted against workText_ before the base sees it.
    if (!insertMode_)
        vx_entry::overtype_key(this, workText_, Text(), key);
    TComboBox::KeyPress(key);
    gridCapability_.key_press(key);
}
