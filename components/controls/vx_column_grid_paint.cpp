// The column grid's cells: none for hidden columns and rows, captions in the header row, and the
// menu button in the top-left cell.
#include "vx_column_grid.h"

using namespace vcl;

bool VX_column_grid::initCellDrawing(int col, int row, const TRect& rect, TGridDrawState drawState)
{
    // Cells of hidden columns or rows (width or height -1) get no drawing at all.
    if (col >= 0 && col < ColCount() && ColWidths(col) == -1)
        return false;
    if (row >= 0 && row < RowCount() && RowHeights(row) == -1)
        return false;
    TRect place = rect;
    // In the top-left cell the content starts past the button plus one pixel.
    if (col == 0 && row == 0 && showButtonAndMenu_)
        place.Left += buttonWidth_ + 1;
    if (!VX_editors_grid::initCellDrawing(col, row, place, drawState))
        return false;
    if (idMechanism_) {
        cell_.colId = get_col_id(col);
        // Header row 0 shows the caption of the column described by this position's id, or empty
        // text when there is none.
        if (row == 0) {
            cell_.type = 1;
            cell_.AddTextFlag(DT_CENTER | DT_VCENTER);
            const VX_column* described = column(cell_.colId);
            cell_.text = described ? described->Caption : UnicodeString();
        }
    }
    return true;
}

void VX_column_grid::finishCellDrawing()
{
    // The button is drawn only on a real paint, not while the grid is only measuring cells.
    if (cell_.col == 0 && cell_.row == 0 && showButtonAndMenu_ && !isMetering()) {
        const TRect button(0, 0, buttonWidth_ + 1, cell_.rect.Height() + 1);
        DrawColumnButton(Canvas(), button, buttonPressed_, Colors());
    }
    VX_editors_grid::finishCellDrawing();
}

void VX_column_grid::SetButtonWidth(int width)
{
    // An unchanged width causes no repaint; otherwise only cell 0,0 is repainted.
    if (buttonWidth_ == width)
        return;
    buttonWidth_ = width;
    InvalidateCell(0, 0);
}

void VX_column_grid::SetShowButtonAndMenu(bool value)
{
    if (showButtonAndMenu_ == value)
        return;
    showButtonAndMenu_ = value;
    InvalidateCell(0, 0);
}
