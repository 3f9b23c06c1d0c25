// The standard grid's interactive half: the extended selection event, the row checks driven by
// mouse and keys, check-box and link cells, the mouse wheel and the checked-row iterators.
#include "vx_standard_grid.h"

#include "vx_util.h"

#include "vcl/Forms.h"

#include <cstdlib>

using namespace vcl;

// ---- selection ----

bool VX_standard_grid::SelectCell(int col, int row)
{
    // Both the row being entered and the row being left are invalidated before the events run, so
    // they repaint even when a handler refuses the move.
    if (highlightCurrentRow_) {
        InvalidateRow(row);
        InvalidateRow(Row());
    }
    return invokeOnSelectCellEvents(col, row);
}

// Loads the shared selectCell_ record with the current cell as old and the requested cell as new,
// and defaults to allowing the move with no item; as shown it returns true on every call.
bool VX_standard_grid::initCellSelecting(int col, int row)
{
    selectCell_.oldRow = Row();
    selectCell_.oldCol = Col();
    selectCell_.newRow = row;
    selectCell_.newCol = col;
    selectCell_.canSelect = true;
    selectCell_.item = nullptr;
    return true;
}

bool VX_standard_grid::invokeOnSelectCellEvents(int col, int row)
{
    // With neither handler assigned, the move is allowed without touching selectCell_.
    if (!OnSelectCellEx && !OnSelectCell)
        return true;
    if (!initCellSelecting(col, row))
        return false;
    // OnSelectCellEx runs first and may change newCol, newRow or canSelect; OnSelectCell then
    // receives those possibly changed values, and the final canSelect is the result.
    if (OnSelectCellEx)
        OnSelectCellEx(this, selectCell_);
    if (OnSelectCell)
        OnSelectCell(this, selectCell_.newCol, selectCell_.newRow, selectCell_.canSelect);
    // reason is cleared only here, after the handlers have run, so a value stored by MouseDown,
    // KeyDown or mouseWheel applies to a single event; the early return above leaves it unchanged.
    selectCell_.reason = 0;
    return selectCell_.canSelect;
}

// ---- checks ----

bool VX_standard_grid::getChecks(int row)
{
    // False for rows outside the bit set, and for every row while checks are turned off, even if
    // bits are still set.
    return useChecks_ && row >= 0 && row < checks_.Size() && checks_.Bits(row);
}

// Returns true only when the bit actually changes, which is how the bulk operations know whether
// to report anything. OnCheckRowChanged receives the previous state, and useChecks_ is not
// consulted here.
bool VX_standard_grid::checkRow(int row, bool state)
{
    if (row < 0 || row >= checks_.Size() || checks_.Bits(row) == state)
        return false;
    checks_.SetBits(row, state);
    checkCount_ += state ? 1 : -1;
    if (OnCheckRowChanged)
        OnCheckRowChanged(this, row, !state);
    InvalidateRow(row);
    return true;
}

void VX_standard_grid::ClearChecks()
{
    bool changed = false;
    // checkRow comes first in the || so that it runs for every row; with the operands reversed,
    // the first change would short-circuit the remaining rows.
    for (int row = 0; row < RowCount(); ++row)
        changed = checkRow(row, false) || changed;
    // The count is forced to zero because fixed rows are cleared too. A single OnCheckChanged
    // covering rows 0 to RowCount()-1 fires only if some bit changed.
    checkCount_ = 0;
    if (changed && OnCheckChanged)
        OnCheckChanged(this, TRange{0, RowCount() - 1});
}

void VX_standard_grid::CheckAll()
{
    bool changed = false;
    // Only data rows are checked, so the count is the number of data rows (10 rows with 1 fixed
    // gives 9), yet the reported range still starts at 0.
    for (int row = FixedRows(); row < RowCount(); ++row)
        changed = checkRow(row, true) || changed;
    checkCount_ = RowCount() - FixedRows();
    if (changed && OnCheckChanged)
        OnCheckChanged(this, TRange{0, RowCount() - 1});
}

void VX_standard_grid::SetCheckUpTo(int row)
{
    // With rows already checked, the earlier anchor is kept. Otherwise the row that was current at
    // mouse-down becomes the anchor, with 0 read as unset so the clicked row itself is used.
    int anchor;
    if (IsChecked())
        anchor = anchorRow_;
    else {
        anchor = mouseDownCurrentRow_ != 0 ? mouseDownCurrentRow_ : row;
        anchorRow_ = anchor;
    }
    // The anchor is pulled down to the first data row so header rows never get checked.
    if (anchor < FixedRows()) {
        anchor = FixedRows();
        anchorRow_ = anchor;
    }
    const bool anchorWasChecked = getChecks(anchor);
    const int first = std::min(anchor, row);
    const int last = std::max(anchor, row);
    // Rows are only ever checked here, never unchecked, so shrinking a Shift range leaves the
    // earlier rows checked.
    for (int r = first; r <= last; ++r)
        checkRow(r, true);
    if (useChecks_ && OnCheckChanged) {
        // The anchor is reported too when this call is what checked it.
        TRange range = anchor > row ? TRange{row, anchor - 1} : TRange{anchor + 1, row};
        if (!anchorWasChecked && getChecks(anchor)) {
            range.first = std::min(range.first, anchor);
            range.last = std::max(range.last, anchor);
        }
        if (range.first <= range.last)
            OnCheckChanged(this, range);
    }
    setRow(row);
}

void VX_standard_grid::SetCheckAdd(int row)
{
    // In toggle mode with nothing checked, the row that was current at mouse-down is flipped as
    // well (unless it is a fixed row or the clicked row), so both rows start the set. Only the
    // clicked row is reported.
    if (toggleCheckMode_ && !IsChecked()) {
        anchorRow_ = mouseDownCurrentRow_ != 0 ? mouseDownCurrentRow_ : row;
        if (anchorRow_ >= FixedRows() && anchorRow_ != row)
            checkRow(anchorRow_, !getChecks(anchorRow_));
    }
    checkRow(row, !getChecks(row));
    if (useChecks_ && OnCheckChanged)
        OnCheckChanged(this, TRange{row, row});
    // The clicked row becomes the anchor for the next toggle-mode click.
    if (toggleCheckMode_)
        mouseDownCurrentRow_ = row;
}

void VX_standard_grid::SetCheckOnly(int row)
{
    // ClearChecks may itself raise OnCheckChanged before the single row is set.
    ClearChecks();
    anchorRow_ = row;
    // After the clear the row is unchecked, so either branch checks it. Toggle mode reports it
    // below; the other branch reports it through SetCheckAdd. In both cases it is reported exactly
    // once.
    if (toggleCheckMode_)
        checkRow(row, !getChecks(row));
    else
        SetCheckAdd(row);
    setRow(row);
    if (toggleCheckMode_ && useChecks_ && OnCheckChanged)
        OnCheckChanged(this, TRange{row, row});
}

// ---- check boxes, links, custom editor ----

void VX_standard_grid::invokeOnCheckboxClickEvent(int col, int row, int button)
{
    // -1 is what the callers leave in col and row when the point is outside all cells. cell_ is
    // read right after GetCellState, so that call is what loads the cell's flags.
    if (col == -1 || row == -1)
        return;
    GetCellState(col, row);
    if (cell_.IsStateFlag(CELL_CHECKBOX) && cell_.checkboxEnabled) {
        cell_.checkboxButton = button;
        if (OnCheckboxClick)
            OnCheckboxClick(this, cell_);
    }
}

void VX_standard_grid::invokeOnLinkClickEvent(int col, int row)
{
    if (col == -1 || row == -1)
        return;
    GetCellState(col, row);
    // Link cells go to the handler with their text. E-mail cells are opened as a mailto: address,
    // passing the window handle only if it already exists so that none is created here.
    if (cell_.IsStateFlag(CELL_LINK)) {
        if (OnLinkClick)
            OnLinkClick(this, cell_, cell_.text);
    } else if (cell_.IsStateFlag(CELL_EMAIL))
        shell_execute_open(UnicodeString(L"mailto:") + cell_.text, HandleAllocated() ? Handle() : nullptr);
}

void VX_standard_grid::getCellFromCursor(int& col, int& row)
{
    // Uses the stored hit-test point rather than the live cursor position.
    const TPoint point = HitTest();
    MouseToCell(point.X, point.Y, col, row);
}

// ---- mouse ----

void VX_standard_grid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Saved before the base MouseDown can move the current row; SetCheckUpTo and SetCheckAdd use
    // it as their anchor.
    mouseDownCurrentRow_ = Row();
    if (OnBeforeMouseDown)
        OnBeforeMouseDown(this, button, shift, x, y);
    int col = -1;
    int row = -1;
    MouseToCell(x, y, col, row);
    if (button == mbRight) {
        // A right click on a data cell first focuses it, so the popup acts on that cell. Header
        // rows get popupMenus_[1]; everything else, including points outside the cells, gets
        // popupMenus_[0].
        if (row >= FixedRows() && col >= FixedCols())
            FocusCell(col, row, true);
        SetPopupMenu(row >= 0 && row < FixedRows() ? popupMenus_[1] : popupMenus_[0]);
    }
    // After DblClick on a data row has set skipMouseUp_, this press keeps the earlier
    // mouseDownRow_. The flag is cleared here either way.
    if (!skipMouseUp_)
        mouseDownRow_ = row;
    skipMouseUp_ = false;

    TGridDrawInfo info;
    CalcDrawInfo(info);
    TGridState sizing = gsNormal;
    int index = 0, pos = 0, ofs = 0;
    // Presses on a column or row sizing line raise neither checkbox, link nor head-click events.
    CalcSizingState(x, y, sizing, index, pos, ofs, info);
    const bool onSizingLine = sizing != gsNormal;
    if (!onSizingLine) {
        if (OnCheckboxClick) {
            const int which = button == mbLeft ? gcbLeft : button == mbRight ? gcbRight : gcbMiddle;
            invokeOnCheckboxClickEvent(col, row, which);
        } else if (OnLinkClick)
            invokeOnLinkClickEvent(col, row);
    }
    // Marks the selection events raised during this press as mouse-driven, as opposed to 2 for
    // keys and 3 for the wheel.
    selectCell_.reason = 1;
    // Raises the selection events even when the click lands on the cell that is already current.
    if (alwaysSelectCell_ && col == Col() && row == Row())
        invokeOnSelectCellEvents(col, row);
    TStringGrid::MouseDown(button, shift, x, y);
    if (button == mbLeft && !onSizingLine && row >= 0 && row < FixedRows() && OnClickHead && dataValid_)
        OnClickHead(this, col, row);
}

void VX_standard_grid::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // Skipped entirely after a double-click on a data row, including OnAfterMouseUp.
    if (skipMouseUp_)
        return;
    if (OnBeforeMouseUp)
        OnBeforeMouseUp(this, button, shift, x, y);
    TStringGrid::MouseUp(button, shift, x, y);
    // Check handling needs both checks enabled and at least one fixed column.
    if (!useChecks_ || FixedCols() == 0) {
        skipMouseUp_ = false;
        if (OnAfterMouseUp)
            OnAfterMouseUp(this, button, shift, x, y);
        return;
    }
    int col = -1;
    int row = -1;
    MouseToCell(x, y, col, row);
    // The release must be on the same row as the press, inside the cells, and not with the right
    // button. Otherwise the method returns without firing OnAfterMouseUp.
    if (row != mouseDownRow_ || col < 0 || row < 0 || button == mbRight)
        return;
    handleCheckMouseUp(button, shift, col, row);
    skipMouseUp_ = false;
    if (OnAfterMouseUp)
        OnAfterMouseUp(this, button, shift, x, y);
}

void VX_standard_grid::handleCheckMouseUp(TMouseButton button, TShiftState shift, int col, int row)
{
    const bool modifier = shift.Contains(ssShift) || shift.Contains(ssCtrl);
    const bool plainLeftOnData = button == mbLeft && !shift.Contains(ssAlt) && row >= FixedRows();
    bool operate;
    // Toggle mode acts on a plain left click on a data row only if that row is unchecked or
    // Shift/Ctrl is held. The other mode acts on clicks in a fixed column, with a modifier, or on
    // an already checked row.
    if (toggleCheckMode_)
        operate = plainLeftOnData && (!getChecks(row) || modifier);
    else
        operate = plainLeftOnData && (col < FixedCols() || modifier || getChecks(row));
    // Any other click drops all checks.
    if (!operate) {
        if (IsChecked())
            ClearChecks();
        return;
    }
    // Shift takes precedence over Ctrl when both are held.
    if (shift.Contains(ssShift))
        SetCheckUpTo(row);
    else if (shift.Contains(ssCtrl))
        SetCheckAdd(row);
    else
        SetCheckOnly(row);
}

void VX_standard_grid::DblClick()
{
    const TPoint point = HitTest();
    int col = -1;
    int row = -1;
    MouseToCell(point.X, point.Y, col, row);
    if (col < 0 || row < 0)
        return;
    // Data rows go to the base class, and the following MouseUp is suppressed.
    if (row >= FixedRows()) {
        skipMouseUp_ = true;
        TStringGrid::DblClick();
        return;
    }
    if (!dataValid_)
        return;
    // Within 3 pixels of a header cell's right edge, that column is sized; near its left edge, the
    // previous column is. Example: a cell spanning x 100..180 sizes col at x=178 and col-1 at
    // x=102; a click in the middle does nothing.
    if (dblClickAdjustColumnSize_) {
        const TRect rect = CellRect(col, row);
        if (std::abs(point.X - rect.Right) <= 3)
            adjustColumnSize(col, 0);
        else if (std::abs(point.X - rect.Left) <= 3 && col > 0)
            adjustColumnSize(col - 1, 0);
        return;
    }
    TGridDrawInfo info;
    CalcDrawInfo(info);
    TGridState sizing = gsNormal;
    int index = 0, pos = 0, ofs = 0;
    CalcSizingState(point.X, point.Y, sizing, index, pos, ofs, info);
    if (OnDblClickHead && sizing == gsNormal)
        OnDblClickHead(this, col, row);
}

// ---- keys and wheel ----

void VX_standard_grid::handleArrowsChangeRow(WORD& key, TShiftState shift)
{
    (void)shift;
    // Right on the last column wraps to the first data column of the next row, and Left on the
    // first data column wraps to the last column of the previous row. The key is zeroed even at
    // the grid's ends, so the base class never sees it.
    if (key == VK_RIGHT && Col() == ColCount() - 1) {
        if (Row() < RowCount() - 1)
            FocusCell(FixedCols(), Row() + 1, true);
        key = 0;
    } else if (key == VK_LEFT && Col() == FixedCols()) {
        if (Row() > FixedRows())
            FocusCell(ColCount() - 1, Row() - 1, true);
        key = 0;
    }
}

void VX_standard_grid::KeyDown(WORD& key, TShiftState shift)
{
    if (arrowsChangeRow_) {
        handleArrowsChangeRow(key, shift);
        if (key == 0)
            return;
    }
    const bool ctrl = shift.Contains(ssCtrl);
    if (useChecks_) {
        if (key == 'A' && ctrl && !shift.Contains(ssAlt)) {
            // Ctrl+A checks every data row with view updates held back during the bulk change.
            DontUpdateView();
            CheckAll();
            UpdateView();
        } else if ((key == VK_UP || key == VK_DOWN) && shift.Contains(ssShift))
            SetCheckAdd(Row());
    }
    if (key == 'C' && ctrl)
        CopyActiveCellToClipboard();
    selectCell_.reason = 2;
    TStringGrid::KeyDown(key, shift);
}

void VX_standard_grid::KeyPress(wchar_t& key)
{
    // Enter triggers a link or e-mail cell and Space triggers a checkbox. In both cases the key
    // still reaches the base class.
    if (key == VK_RETURN) {
        const int state = GetCellState(Col(), Row());
        if (OnLinkClick && (state & (CELL_LINK | CELL_EMAIL)))
            invokeOnLinkClickEvent(Col(), Row());
    } else if (key == L' ' && OnCheckboxClick)
        invokeOnCheckboxClickEvent(Col(), Row(), gcbSpace);
    TStringGrid::KeyPress(key);
}

void VX_standard_grid::mouseWheel(int delta)
{
    if (useWinScrolling) {
        // One notch (120..239) scrolls one line. Any other delta jumps the thumb by delta/120
        // lines, for example 360 moves up 3. A delta in -119..119 gives 0 and keeps the current
        // position.
        if (delta >= 120 && delta <= 239)
            Perform(WM_VSCROLL, SB_LINEUP, 0);
        else if (delta <= -120 && delta >= -239)
            Perform(WM_VSCROLL, SB_LINEDOWN, 0);
        else {
            const int pos = GetScrollPos(Handle(), SB_VERT) - delta / 120;
            Perform(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, pos), 0);
        }
        return;
    }
    selectCell_.reason = 3;
    // Moves the current row instead of scrolling. A partial delta still moves one row: 60 moves up
    // one, -360 moves down three.
    int step = delta / 120;
    if (step == 0 && delta != 0)
        step = delta > 0 ? 1 : -1;
    if (step != 0)
        setRow(Row() - step);
}

// ---- iterators ----

GridIterator::~GridIterator()
{
    // When built with clear_, dropping the iterator clears the checks it walked over.
    if (clear_ && grid_->IsChecked())
        grid_->ClearChecks();
}

int GridIterator::GetFirst(int row)
{
    // With nothing checked, the walk yields a single row: the given one, or the current row for
    // -1. GetNext then returns -1.
    if (!grid_->IsChecked()) {
        last_ = -1;
        return row == -1 ? grid_->Row() : row;
    }
    // Starts the scan just above the first data row, so header rows are skipped.
    last_ = grid_->FixedRows() - 1;
    return GetNext();
}

int GridIterator::GetNext()
{
    if (!grid_->IsChecked() || last_ < -1)
        return -1;
    for (int row = std::max(last_ + 1, grid_->FixedRows()); row < grid_->RowCount(); ++row)
        if (grid_->getChecks(row)) {
            last_ = row;
            return row;
        }
    // Parking last_ at RowCount() makes every later call return -1.
    last_ = grid_->RowCount();
    return -1;
}

int ReverseGridIterator::GetFirst(int row)
{
    (void)row;
    // The row argument is ignored; with nothing checked, only the current row is yielded.
    if (!grid_->IsChecked())
        return grid_->Row();
    last_ = grid_->RowCount();
    return GetNext();
}

int ReverseGridIterator::GetNext()
{
    if (!grid_->IsChecked())
        return -1;
    // Walks from the last row down to the first data row; last_ is then parked at FixedRows() so
    // later calls return -1.
    for (int row = last_ - 1; row >= grid_->FixedRows(); --row)
        if (grid_->getChecks(row)) {
            last_ = row;
            return row;
        }
    last_ = grid_->FixedRows();
    return -1;
}
