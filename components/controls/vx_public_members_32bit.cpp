// Public members of the entry controls, the button and the browse control that only the 32-bit
// deliverable carries: nothing in the library calls them, they complete the classes for
// component users of that build.
#include "vx_browse.h"
#include "vx_button.h"
#include "vx_combo.h"
#include "vx_line_edit.h"
#include "vx_list_box.h"
#include "vx_number_edit.h"

#include <algorithm>

using namespace vcl;

int VX_browse::get_some_cols_width(int first, int end) const
{
    int width = 0;
    for (int col = std::max(first, 0); col < end && col < ColCount(); ++col)
        width += ColWidths(col) + GridLineWidth();
    return width;
}

int VX_browse::left_col_shift() const { return get_some_cols_width(FixedCols(), LeftCol()); }

int VX_Button::get_btn_state() const
{
    if (!Enabled())
        return checked_ ? 8 : 4;
    if (checked_)
        return hover_ ? 6 : 5;
    return hover_ ? 2 : 1;
}

void VX_combo::SetDropdownMinWidth(int width)
{
    if (Width() < width)
        SendMessageW(Handle(), CB_SETDROPPEDWIDTH, WPARAM(width), 0);
}

UnicodeString VX_line_edit::get_old_text() const { return oldText_; }

void VX_list_box::set_col_count(int count)
{
    if (count >= 0)
        colWidths_.resize(size_t(count), 50);
}

void VX_list_box::set_col_widths(int index, int width)
{
    if (index >= 0 && index < ColCount())
        colWidths_[size_t(index)] = width;
}

UnicodeString VX_number_edit::get_text() { return Text(); }

TRect VX_number_edit::fit_rect(const TRect& rect, bool shrink)
{
    return shrink ? TRect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1) : rect;
}
