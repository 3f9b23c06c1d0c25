// The column grid's input: cell selection over hidden rows and columns, the arrow keys' wrap at
// the shown ends of a row, the menu button and the row drag that the grid starts itself.
#include "vx_column_grid.h"

#include "vx_grid_capability.h"

#include "vcl/Forms.h"

#include <cstdlib>

using namespace vcl;

namespace {

constexpr int ROW_DRAG_DISTANCE = 10;
// A hidden column, then a hidden row after the wrap, then the cell found.
constexpr int MAX_REDIRECTS = 3;
constexpr UINT_PTR MOVE_TIMER = 1;
constexpr UINT MOVE_TIMER_INTERVAL = 60;
constexpr TColor MOVE_PEN_COLOR = 0xC0C0C0;

} // namespace

// ---- selection ------------------------------------------------------------------------------------

bool VX_column_grid::isShownRow(int row) const
{
    return row < 0 || row >= RowCount() || RowHeights(row) != -1;
}

bool VX_column_grid::SelectCell(int col, int row)
{
    const bool hiddenRow = !isShownRow(row);
    const bool hiddenCol = !Options().Contains(goRowSelect) && col >= 0 && col < ColCount() && ColWidths(col) == -1;
    if (hiddenRow || hiddenCol) {
        // The move made for a hidden cell asks again for its own cell (a wrap to a hidden row is
        // walked on from there); a grid with nothing left to show would send it round for ever.
        if (redirecting_ >= MAX_REDIRECTS)
            return false;
        ++redirecting_;
        try {
            hiddenRow ? selectHiddenRow(col, row) : selectHiddenCol(col, row);
        } catch (...) {
            --redirecting_;
            throw;
        }
        --redirecting_;
        return false;
    }
    notifyWinEvents(col, row);
    return VX_editors_grid::SelectCell(col, row);
}

bool VX_column_grid::selectHiddenRow(int col, int row)
{
    // Hidden rows are walked here in one loop: a nested selection per hidden row could run deep.
    int target = row;
    if (row >= Row()) {
        do
            ++target;
        while (target < RowCount() && !isShownRow(target));
        if (target < RowCount())
            MoveCurrent(col, target, true, true);
    } else {
        do
            --target;
        while (target >= FixedRows() && !isShownRow(target));
        if (target >= FixedRows())
            MoveCurrent(col, target, true, true);
    }
    return false;
}

bool VX_column_grid::selectHiddenCol(int col, int row)
{
    const int first = GetFirstVisibleCol(-1);
    const int last = GetLastVisibleCol(-1);
    if (col < Col()) {
        if (col < FixedCols())
            return false;
        int target = col;
        while (target > FixedCols() && ColWidths(target) == -1)
            --target;
        if (ColWidths(target) != -1)
            MoveCurrent(target, row, true, true);
        else if (row <= FixedRows())
            MoveCurrent(first, row, true, true);
        else
            MoveCurrent(last, row - 1, true, true);
        return false;
    }
    int target = col;
    while (target < ColCount() - 1 && ColWidths(target) == -1)
        ++target;
    if (ColWidths(target) != -1)
        MoveCurrent(target, row, true, true);
    else if (row >= RowCount() - 1)
        MoveCurrent(last, row, true, true);
    else
        MoveCurrent(first, row + 1, true, true);
    return false;
}

bool VX_column_grid::invokeOnSelectCellEvents(int col, int row)
{
    selectCell_.oldColId = get_col_id(Col());
    selectCell_.newColId = get_col_id(col);
    return VX_editors_grid::invokeOnSelectCellEvents(col, row);
}

void VX_column_grid::handleArrowsChangeRow(WORD& key, TShiftState shift)
{
    (void)shift;
    const int first = GetFirstVisibleCol(-1);
    const int last = GetLastVisibleCol(-1);
    if (key == VK_RIGHT && Col() == last) {
        if (Row() < RowCount() - 1)
            FocusCell(first, Row() + 1, true);
        key = 0;
    } else if (key == VK_LEFT && Col() == first) {
        if (Row() > FixedRows())
            FocusCell(last, Row() - 1, true);
        key = 0;
    }
}

TWinControl* VX_column_grid::getEditorForCell(int col, int row)
{
    TWinControl* editor = VX_editors_grid::getColEditors(col);
    if (!OnGetEditor)
        return editor;
    TWinControl* chosen = editor;
    OnGetEditor(this, get_col_id(col), row, chosen);
    if (chosen && chosen != editor) {
        // An editor lent by another grid (or by none) must report its keys to this one.
        VX_grid_capability* capability = getGridCapability(chosen);
        if (capability && capability->grid != this)
            capability->set_grid(this);
    }
    return chosen;
}

// ---- mouse ----------------------------------------------------------------------------------------

bool VX_column_grid::isOverMenuButton(int x, int y)
{
    if (!showButtonAndMenu_ || ColCount() == 0 || RowCount() == 0)
        return false;
    const TRect cell = CellRect(0, 0);
    if (cell.IsEmpty())
        return false;
    const int width = std::min(buttonWidth_, int(cell.Width()) - 3);
    return x >= cell.Left && x <= cell.Left + width && y >= cell.Top && y <= cell.Bottom;
}

void VX_column_grid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    mouseDownPoint_ = TPoint(x, y);
    MouseToCell(x, y, mouseDownCol_, mouseDownRow_);
    if (FixedRows() > 0 && isOverMenuButton(x, y)) {
        buttonPressed_ = true;
        InvalidateCell(0, 0);
        return;
    }
    VX_editors_grid::MouseDown(button, shift, x, y);
}

void VX_column_grid::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (buttonPressed_) {
        buttonPressed_ = false;
        InvalidateCell(0, 0);
        Update();
        if (isOverMenuButton(x, y)) {
            if (Enabled() && CanFocus())
                if (TCustomForm* form = GetParentForm(this))
                    form->SetActiveControl(this);
            PopupGridMenu();
        }
    }
    VX_editors_grid::MouseUp(button, shift, x, y);
}

void VX_column_grid::MouseMove(TShiftState shift, int x, int y)
{
    if (GridState() != gsRowMoving && Options().Contains(goRowMoving) && IsMouseDown() &&
        std::abs(y - mouseDownPoint_.Y) > ROW_DRAG_DISTANCE && !getActiveEditor() && mouseDownCol_ >= FixedCols() &&
        mouseDownRow_ >= FixedRows()) {
        int origin = mouseDownRow_;
        int destination = mouseDownRow_;
        if (BeginRowDrag(origin, destination, TPoint(x, y))) {
            CancelMouseDown();
            SetMoveIndex(origin);
            SetMovePos(destination);
            SetGridState(gsRowMoving);
            Canvas()->Pen()->SetColor(MOVE_PEN_COLOR);
            DrawMove();
            SetTimer(Handle(), MOVE_TIMER, MOVE_TIMER_INTERVAL, nullptr);
        }
    }
    VX_editors_grid::MouseMove(shift, x, y);
}

bool VX_column_grid::BeginRowDrag(int& origin, int& destination, const TPoint& mousePt)
{
    bool can = true;
    if (OnCanDragRow)
        OnCanDragRow(this, origin, destination, mousePt, can);
    if (!can)
        return false;
    // The row under the pointer gets its click (current row, checks) before it moves.
    if (!IsMouseDown())
        MouseUp(mbLeft, TShiftState(), mousePt.X, mousePt.Y);
    return true;
}

bool VX_column_grid::EndRowDrag(int& origin, int& destination, const TPoint& mousePt)
{
    bool can = true;
    if (OnCanDropRow)
        OnCanDropRow(this, origin, destination, mousePt, can);
    return can;
}
