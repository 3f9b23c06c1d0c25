// The date picker of the entry-control family.
#include "vx_date_picker.h"

using namespace vcl;

VX_date_picker::VX_date_picker(TComponent* owner) : TDateTimePicker(owner), gridCapability_(this) {}

// The grid hook is handed a null grid in the destructor body, while every member of the picker
// still exists.
VX_date_picker::~VX_date_picker() { gridCapability_.set_grid(nullptr); }

void VX_date_picker::set_combo_height(int height)
{
    // The height is stored first, so that CreateHandle can send it again to a new window; without
    // a handle the message is skipped and the value waits.
    comboHeight_ = height;
    if (HandleAllocated())
        SendMessageW(Handle(), CB_SETITEMHEIGHT, WPARAM(-1), LPARAM(height));
}

void VX_date_picker::set_color(int index, TColor colour)
{
    // The picker repaints only when colors_.set answers true; the 4 is the number of colour slots.
    if (colors_.set(index, colour, 4))
        Invalidate();
}

// An index outside 0 to 3 gives clNone; for example, get_color(4) returns clNone.
TColor VX_date_picker::get_color(int index) const { return index >= 0 && index < 4 ? colors_.slot[index] : clNone; }

void VX_date_picker::save_contents()
{
    // The text is kept too, but return_contents writes back only the value and Checked.
    saved_ = Text();
    savedValue_ = DateTime();
    savedChecked_ = Checked();
}

void VX_date_picker::return_contents()
{
    SetDateTime(savedValue_);
    SetChecked(savedChecked_);
}

void VX_date_picker::CreateHandle()
{
    TDateTimePicker::CreateHandle();
    set_combo_height(comboHeight_);
}

void VX_date_picker::DoEnter()
{
    // The flag is cleared on each entry, so Aborted tells only of an Esc pressed during the
    // current visit.
    aborted_ = false;
    SetColor(colors_.slot[vx_entry::ColorActvBkgr]);
    Font()->SetColor(colors_.slot[vx_entry::ColorActvFrgr]);
    // The snapshot taken here is what Esc returns to.
    save_contents();
    TDateTimePicker::DoEnter();
}

void VX_date_picker::DoExit()
{
    SetColor(colors_.slot[vx_entry::ColorNormBkgr]);
    Font()->SetColor(colors_.slot[vx_entry::ColorNormFrgr]);
    TDateTimePicker::DoExit();
    gridCapability_.do_exit();
}

void VX_date_picker::KeyDown(WORD& key, TShiftState shift)
{
    // The key is recorded before the base handler runs.
    lastKey_ = key;
    TDateTimePicker::KeyDown(key, shift);
    if (key == VK_ESCAPE) {
        return_contents();
        aborted_ = true;
    }
    // Up and Down stay with the picker, and the grid hook never sees them.
    if (key == VK_UP || key == VK_DOWN)
        return;
    const bool handled = gridCapability_.key_down(key, shift);
    // Enter moves to the next tab stop only when the grid hook did not take it.
    if (key == VK_RETURN && !handled)
        select_next();
}

void VX_date_picker::KeyPress(wchar_t& key)
{
    TDateTimePicker::KeyPress(key);
    gridCapability_.key_press(key);
}
