// The column grid's members of the 32-bit build: shown columns by id and by count, the current
// column by id, hidden rows, disabling columns, the menu item's state and the rectangles of a
// row's cells before and after a column.
#include "vx_column_grid.h"

using namespace vcl;

// Turns column ids into positions with get_col_nr, and positions back into ids with get_col_id,
// and treats a column as hidden when its ColWidths is -1. Row hiding keeps the valid-data flag
// across the height change. Disabling and enabling go through setColHidden before changing the
// column description's own state.
int VX_column_grid::GetFirstVisibleColId(int id) { return get_col_id(GetFirstVisibleCol(id)); }

int VX_column_grid::GetLastVisibleColId(int id) { return get_col_id(GetLastVisibleCol(id)); }

void VX_column_grid::setCurrentColId(int id)
{
    const int position = get_col_nr(id);
    if (position >= 0 && position < ColCount())
        SetCol(position);
}

void VX_column_grid::setRowHidden(int row, bool hide)
{
    if (row < 0 || row >= RowCount())
        return;
    // The flag is read before the height change and set again afterwards only if it was set.
    const bool wasValid = IsValidData();
    DontUpdateView();
    SetRowHeights(row, hide ? -1 : DefaultRowHeight());
    if (wasValid)
        setValidData(true);
    VX_editors_grid::RowHeightsChanged();
}

int VX_column_grid::get_visible_col_nr(int n)
{
    for (int position = 0; position < ColCount(); ++position)
        if (ColWidths(position) != -1 && n-- == 0)
            return position;
    return -1;
}

bool VX_column_grid::getMenuColsVisible() const
{
    return MenuItem(0) && MenuItem(0)->Visible();
}

void VX_column_grid::ColDisable(int id, bool hide)
{
    if (id < 0 || id >= Columns()->Count())
        return;
    setColHidden(id, hide);
    Columns()->Items(id)->Disable(hide);
}

void VX_column_grid::ColEnable(int id, bool hide)
{
    if (id < 0 || id >= Columns()->Count())
        return;
    VX_column* column = Columns()->Items(id);
    // Only a disabled column is shown or hidden here; an enabled one only takes Hidden = hide
    // through Enable.
    if (column->Disabled)
        setColHidden(id, hide);
    column->Enable(hide);
}

TRect VX_column_grid::RectBefore(int id, int row, bool fromFirstColumn)
{
    const int position = get_col_nr(id);
    const int first = fromFirstColumn ? 0 : getFixedCols();
    int last = position - 1;
    // Walks left over hidden columns; an unknown id makes last -2, so the check below returns an
    // empty rectangle.
    while (last >= first && ColWidths(last) == -1)
        --last;
    if (position < 0 || row < 0 || row >= RowCount() || last < first)
        return TRect();
    return BoxRect(first, row, last, row);
}

TRect VX_column_grid::RectAfter(int id, int row)
{
    const int position = get_col_nr(id);
    int first = position + 1;
    // Walks right over hidden columns; the rectangle then always ends at the last column, even
    // when that one is hidden.
    while (first < ColCount() && ColWidths(first) == -1)
        ++first;
    if (position < 0 || row < 0 || row >= RowCount() || first >= ColCount())
        return TRect();
    return BoxRect(first, row, ColCount() - 1, row);
}
