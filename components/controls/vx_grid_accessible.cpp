#include "vx_grid_accessible.h"

#include "vx_column_grid.h"

#include "vcl/SysUtils.h"

#include <climits>

using vcl::UnicodeString;

namespace VX {

namespace {

constexpr int kRowFactor = 1000;

BSTR allocate(const UnicodeString& text)
{
    return SysAllocStringLen(text.c_str(), UINT(text.Length()));
}

} // namespace

GridAccessible::GridAccessible(VX_column_grid* grid) : grid_(grid)
{
    if (grid_ && grid_->HandleAllocated())
        set_handle(grid_->Handle());
}

void GridAccessible::detach()
{
    grid_ = nullptr;
    Accessible::detach();
}

int GridAccessible::get_current_child()
{
    return grid_->Row() * kRowFactor + grid_->Col();
}

Accessible* GridAccessible::create_new_instance()
{
    return new GridAccessible(grid_);
}

int GridAccessible::get_child_count()
{
    const long long count = (long long)grid_->RowCount() * kRowFactor + grid_->ColCount();
    return count > INT_MAX ? INT_MAX : int(count);
}

bool GridAccessible::is_valid_child(int child)
{
    if (child == CHILDID_SELF)
        return true;
    if (child < 0)
        return false;
    const int row = (child - 1) / kRowFactor;
    const int column = (child - 1) % kRowFactor;
    return row < grid_->RowCount() && column < grid_->ColCount();
}

bool GridAccessible::row_select() const
{
    return grid_->Options().Contains(vcl::goRowSelect);
}

UnicodeString GridAccessible::column_caption(int position) const
{
    if (const VX_column* column = grid_->column(grid_->get_col_id(position)))
        return column->Caption;
    // A grid not set up through its column records: the header cell says what the column is.
    return grid_->FixedRows() > 0 ? grid_->GetCellText(position, 0) : UnicodeString();
}

BSTR GridAccessible::get_name(int child)
{
    if (child == CHILDID_SELF)
        return allocate(grid_->Id());
    const int row = (child - 1) / kRowFactor;
    if (row_select()) {
        UnicodeString name;
        for (int position = 0; position < grid_->ColCount(); ++position)
            name += L"\n- " + grid_->GetCellText(position, row);
        return allocate(name);
    }
    const int column = (child - 1) % kRowFactor;
    const UnicodeString text = grid_->GetCellText(column, row);
    // Moving to another column, the reader hears which column it is before the cell.
    if (grid_->Col() != last_column_) {
        last_column_ = grid_->Col();
        const UnicodeString caption = column_caption(column);
        if (!vcl::Trim(caption).IsEmpty())
            return allocate(L"Kolumna:" + caption + L":" + text);
    }
    return allocate(text);
}

int GridAccessible::get_role(int child)
{
    if (child == CHILDID_SELF)
        return ROLE_SYSTEM_TABLE;
    return row_select() ? ROLE_SYSTEM_ROW : ROLE_SYSTEM_CELL;
}

int GridAccessible::get_state(int child)
{
    int state = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    if (child == get_selection() && grid_->Focused())
        state |= STATE_SYSTEM_FOCUSED;
    return state;
}

int GridAccessible::get_selection()
{
    return get_current_child() + 1;
}

} // namespace VX

// ---- the column grid's side ----

void VX_column_grid::answerGetObject(vcl::TMessage& message)
{
    // Only the client object is ours; other object ids get no answer (not the base's either).
    message.Result = 0;
    if (!VX::Accessible::is_client_request(message.LParam))
        return;
    if (!accessible_)
        accessible_ = new VX::GridAccessible(this);
    message.Result = accessible_->answer_get_object(message.WParam, message.LParam);
}

void VX_column_grid::releaseAccessible()
{
    if (!accessible_)
        return;
    // A reader may still hold the object: it must not read the grid any more.
    accessible_->detach();
    accessible_->Release();
    accessible_ = nullptr;
}
