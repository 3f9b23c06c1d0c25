// TCustomGrid's mouse and keyboard: selecting, sizing and moving with the mouse, and the VCL's
// keys for moving the current cell and the view. Keys and clicks never land on a hidden row or
// column: a move passes over hidden ones to the next shown cell in its direction.
#include "vcl/Grids.h"

#include "vcl/Forms.h"

#include <algorithm>

namespace vcl {

namespace {

// One timer id serves selecting, column moving and row moving. MouseDown starts it, and MouseUp
// and cancelMode kill it, so all of them must use this same id.
constexpr UINT_PTR scrollTimer = 1;
// SetTimer takes milliseconds, so a drag held past an edge steps about sixteen times a second.
constexpr UINT scrollInterval = 60;

// Whether pos lies in the hit zone of a boundary of the scrolled cells of an axis; sets the
// sizing values when it does.
bool calc_axis_state(const TGridAxisDrawInfo& axis, int pos, int zone, int& index, int& sizingPos, int& sizingOfs)
{
    // Walks the scrolled cells' boundaries from the fixed area outwards. line ends up where each
    // shown cell ends, which is where its grid line begins.
    int line = axis.FixedBoundary;
    int range = axis.EffectiveLineWidth;
    int back = 0;
    // A line narrower than the zone widens the hit range to the zone and centres it with back. For
    // example, line width 1 and zone 5 give range 5 and back 2, so a boundary at 100 is hit for
    // pos 98 to 103.
    if (range < zone) {
        range = zone;
        back = (range - axis.EffectiveLineWidth) / 2;
    }
    for (int i = axis.FirstGridCell; i < axis.GridCellCount; ++i) {
        const int extent = axis.GetExtent(i);
        if (extent < 0)
            continue; // a hidden cell has no boundary of its own
        line += extent;
        // Boundaries beyond the shown part of the axis cannot be grabbed.
        if (line > axis.GridBoundary)
            break;
        if (pos >= line - back && pos <= line - back + range) {
            sizingPos = line;
            // sizingOfs keeps the pointer's distance from the boundary, so the sizing line does
            // not jump when the drag starts.
            sizingOfs = line - pos;
            index = i;
            return true;
        }
        line += axis.EffectiveLineWidth;
    }
    // GridBoundary equals GridExtent only when a cell runs past the client edge. That cut-off
    // cell, just after LastFullVisibleCell, has no visible far boundary, so the client edge itself
    // sizes it. This fails when no such cell exists.
    if (axis.GridBoundary == axis.GridExtent && pos >= axis.GridExtent - back && pos <= axis.GridExtent) {
        sizingPos = axis.GridExtent;
        sizingOfs = axis.GridExtent - pos;
        index = axis.LastFullVisibleCell + 1;
        return index < axis.GridCellCount;
    }
    return false;
}

// Where the scrolled cell `index` begins on its axis (the view as it is now).
int cell_start(const TGridAxisDrawInfo& axis, int index)
{
    // Cells before FirstGridCell are scrolled out and add nothing. An index at or before
    // FirstGridCell yields FixedBoundary.
    int pos = axis.FixedBoundary;
    for (int i = axis.FirstGridCell; i < index && i < axis.GridCellCount; ++i)
        pos += axis.Span(i);
    return pos;
}

} // namespace

// ---- sizing -------------------------------------------------------------------------------------

void TCustomGrid::CalcSizingState(int x, int y, TGridState& state, int& index, int& sizingPos, int& sizingOfs,
                                  TGridDrawInfo& fixedInfo)
{
    // Reset first so that every early return reports gsNormal with index -1.
    state = gsNormal;
    index = -1;
    if (!options_.Contains(goColSizing) && !options_.Contains(goRowSizing))
        return;
    // Columns are sized on the fixed rows, rows on the fixed columns.
    if (x > fixedInfo.Horz.FixedBoundary && options_.Contains(goColSizing)) {
        // Column sizing is tried only when the pointer is in the fixed rows. Elsewhere right of
        // the fixed columns, the call ends without trying row sizing.
        if (y >= fixedInfo.Vert.FixedBoundary)
            return;
        if (calc_axis_state(fixedInfo.Horz, x, SizingZoneWidth(), index, sizingPos, sizingOfs))
            state = gsColSizing;
    } else if (y > fixedInfo.Vert.FixedBoundary && options_.Contains(goRowSizing)) {
        if (x >= fixedInfo.Horz.FixedBoundary)
            return;
        if (calc_axis_state(fixedInfo.Vert, y, SizingZoneWidth(), index, sizingPos, sizingOfs))
            state = gsRowSizing;
    }
    // calc_axis_state can write index and still fail (the client-edge case with no cell past the
    // last full one), so index is cleared again here.
    if (state == gsNormal)
        index = -1;
}

// Returns whether it set a split cursor. During a drag or selection (any state but gsNormal) it
// leaves the cursor alone, so the caller's default cursor stays.
bool TCustomGrid::setSizingCursor()
{
    if (gridState_ != gsNormal)
        return false;
    POINT point;
    // GetCursorPos gives screen coordinates, while the draw info is in client coordinates.
    GetCursorPos(&point);
    ::ScreenToClient(Handle(), &point);
    TGridDrawInfo drawInfo;
    CalcDrawInfo(drawInfo);
    TGridState state = gsNormal;
    int index = -1, pos = 0, ofs = 0;
    CalcSizingState(point.x, point.y, state, index, pos, ofs, drawInfo);
    if (state == gsNormal)
        return false;
    ::SetCursor(CursorHandle(state == gsColSizing ? crHSplit : crVSplit));
    return true;
}

// ---- mouse --------------------------------------------------------------------------------------

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // If focusing does not leave the grid as the active control, the click is dropped, and any
    // mouse capture the grid holds is released.
    if (CanFocus() || !GetParentForm(this)) {
        SetFocus();
        if (!IsActiveControl()) {
            if (GetCapture() == Handle())
                ReleaseCapture();
            return;
        }
    }
    bool moveDrawn = false;
    if (button == mbLeft && shift.Contains(ssDouble)) {
        // A double click only raises DblClick; it neither moves the current cell nor starts a
        // drag.
        DblClick();
    } else if (button == mbLeft) {
        TGridDrawInfo drawInfo;
        CalcDrawInfo(drawInfo);
        // The sizing state goes straight into the members. A hit draws the first sizing line and
        // returns before the inherited handler, so no mouse-down event follows for a sizing press.
        CalcSizingState(x, y, gridState_, sizingIndex_, sizingPos_, sizingOfs_, drawInfo);
        if (gridState_ != gsNormal) {
            DrawSizingLine(drawInfo);
            return;
        }
        const TGridCoord hit = MouseCoord(x, y);
        if (hit.X >= fixedCols_ && hit.Y >= fixedRows_) {
            // With editing on there is no gsSelecting state, so dragging does not stretch the
            // selection. A click on the current cell opens the editor; another cell becomes
            // current and UpdateEdit reloads the editor there.
            if (options_.Contains(goEditing)) {
                if (hit == current_)
                    ShowEditor();
                else {
                    MoveCurrent(hit.X, hit.Y, true, true);
                    UpdateEdit();
                }
                Click();
            } else {
                gridState_ = gsSelecting;
                // The timer keeps extending the selection while the pointer is held outside the
                // scrolled cells (see timedScroll).
                SetTimer(Handle(), scrollTimer, scrollInterval, nullptr);
                if (shift.Contains(ssShift))
                    MoveAnchor(hit);
                else
                    MoveCurrent(hit.X, hit.Y, true, true);
            }
        } else if (options_.Contains(goRowMoving) && hit.X >= 0 && hit.X < fixedCols_ && hit.Y >= fixedRows_) {
            // MouseCoord gives -1 for both axes off the cells, and the hit.X >= 0 test relies on
            // that. Rows are dragged by their fixed-column cells.
            moveIndex_ = movePos_ = hit.Y;
            if (BeginRowDrag(moveIndex_, movePos_, TPoint(x, y))) {
                gridState_ = gsRowMoving;
                // Pending paints go first, because DrawMove toggles its mark and a later repaint
                // would otherwise leave it out of step.
                Update();
                DrawMove();
                moveDrawn = true;
                SetTimer(Handle(), scrollTimer, scrollInterval, nullptr);
            }
        } else if (options_.Contains(goColMoving) && hit.Y >= 0 && hit.Y < fixedRows_ && hit.X >= fixedCols_) {
            moveIndex_ = movePos_ = hit.X;
            if (BeginColumnDrag(moveIndex_, movePos_, TPoint(x, y))) {
                gridState_ = gsColMoving;
                Update();
                DrawMove();
                moveDrawn = true;
                SetTimer(Handle(), scrollTimer, scrollInterval, nullptr);
            }
        }
    }
    try {
        TCustomControl::MouseDown(button, shift, x, y);
    } catch (...) {
        // DrawMove toggles, so drawing once more takes the new mark off the screen.
        if (moveDrawn)
            DrawMove();
        throw;
    }
}

void TCustomGrid::MouseMove(TShiftState shift, int x, int y)
{
    TGridDrawInfo drawInfo;
    CalcDrawInfo(drawInfo);
    switch (gridState_) {
    case gsSelecting: {
        const TGridCoord hit = MouseCoord(x, y);
        // The anchor follows the pointer only over scrolled cells, at most one past the last fully
        // visible cell, and only when it changes.
        if (hit.X >= fixedCols_ && hit.Y >= fixedRows_ && hit.X <= drawInfo.Horz.LastFullVisibleCell + 1 &&
            hit.Y <= drawInfo.Vert.LastFullVisibleCell + 1 && !(hit == anchor_))
            MoveAnchor(hit);
        break;
    }
    case gsColMoving:
        moveAndScroll(x, MouseCoord(x, y).X, drawInfo, true, TPoint(x, y));
        break;
    case gsRowMoving:
        moveAndScroll(y, MouseCoord(x, y).Y, drawInfo, false, TPoint(x, y));
        break;
    case gsRowSizing:
    case gsColSizing:
        DrawSizingLine(drawInfo); // XOR the old line away
        // The line stays at the offset found at the press. For example, a boundary at 100 pressed
        // at 98 gives an offset of 2, so the pointer at 150 puts the line at 152.
        sizingPos_ = (gridState_ == gsRowSizing ? y : x) + sizingOfs_;
        DrawSizingLine(drawInfo);
        break;
    default:
        break;
    }
    TCustomControl::MouseMove(shift, x, y);
}

void TCustomGrid::moveAndScroll(int mouse, int cellHit, TGridDrawInfo& drawInfo, bool horizontal,
                                const TPoint& mousePt)
{
    auto axis = [&]() -> TGridAxisDrawInfo& { return horizontal ? drawInfo.Horz : drawInfo.Vert; };
    const int bar = horizontal ? SB_HORZ : SB_VERT;
    // Nothing to do when the pointer is over the marked cell, or when the mark already sits at the
    // first movable cell (or the last cell) and the pointer is beyond that end.
    if (cellHit == movePos_ || (movePos_ == axis().FixedCellCount && mouse < axis().FixedBoundary) ||
        (movePos_ == axis().GridCellCount - 1 && mouse > axis().GridBoundary))
        return;
    DrawMove(); // hide the mark
    // Over the fixed area the view scrolls back one line while the mark is past the first movable
    // cell. The draw info is recalculated because the top-left has changed.
    if (mouse < axis().FixedBoundary) {
        if (movePos_ > axis().FixedCellCount) {
            scrollBarMessage(bar, SB_LINEUP, 0);
            Update();
            CalcDrawInfo(drawInfo);
        }
        cellHit = axis().FirstGridCell;
    } else if (mouse >= axis().FullVisBoundary) {
        if (movePos_ == axis().LastFullVisibleCell && movePos_ < axis().GridCellCount - 1) {
            scrollBarMessage(bar, SB_LINEDOWN, 0);
            Update();
            CalcDrawInfo(drawInfo);
        }
        cellHit = axis().LastFullVisibleCell;
    } else if (cellHit < 0) {
        cellHit = movePos_;
    }
    // The Check*Drag handlers may refuse a position; the mark then stays at movePos_.
    if ((gridState_ == gsColMoving && CheckColumnDrag(moveIndex_, cellHit, mousePt)) ||
        (gridState_ == gsRowMoving && CheckRowDrag(moveIndex_, cellHit, mousePt)))
        movePos_ = cellHit;
    DrawMove();
}

void TCustomGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // The state is copied because the handlers called below may change gridState_, and the copy
    // still decides the branch.
    const TGridState state = gridState_;
    try {
        switch (state) {
        case gsSelecting:
            // A last MouseMove puts the anchor on the cell under the release point.
            MouseMove(shift, x, y);
            KillTimer(Handle(), scrollTimer);
            UpdateEdit();
            Click();
            break;
        case gsRowSizing:
        case gsColSizing: {
            TGridDrawInfo drawInfo;
            CalcDrawInfo(drawInfo);
            DrawSizingLine(drawInfo);
            const bool cols = state == gsColSizing;
            // For example, a cell starting at 80 with the line at 152 gets size 72. Sizes of 1 or
            // less are ignored, so a drag past the cell's start changes nothing.
            const int newSize = sizingPos_ - cell_start(cols ? drawInfo.Horz : drawInfo.Vert, sizingIndex_);
            // ColWidthsChanged sees the sizing state, as the VCL's does.
            if (newSize > 1) {
                if (cols)
                    SetColWidths(sizingIndex_, newSize);
                else
                    SetRowHeights(sizingIndex_, newSize);
            }
            break;
        }
        case gsColMoving:
        case gsRowMoving:
            DrawMove();
            KillTimer(Handle(), scrollTimer);
            if (state == gsColMoving) {
                // The column moves only if EndColumnDrag accepts and the position actually
                // changed. Rows follow the same rule.
                if (EndColumnDrag(moveIndex_, movePos_, TPoint(x, y)) && moveIndex_ != movePos_)
                    MoveColumn(moveIndex_, movePos_);
            } else if (EndRowDrag(moveIndex_, movePos_, TPoint(x, y)) && moveIndex_ != movePos_) {
                MoveRow(moveIndex_, movePos_);
            }
            UpdateEdit();
            break;
        default:
            UpdateEdit();
            break;
        }
        TCustomControl::MouseUp(button, shift, x, y);
    } catch (...) {
        // The state returns to normal on every exit, exceptions included.
        gridState_ = gsNormal;
        throw;
    }
    gridState_ = gsNormal;
}

void TCustomGrid::timedScroll()
{
    // Only drags use the timer; a tick in any other state does nothing.
    if (gridState_ != gsSelecting && gridState_ != gsRowMoving && gridState_ != gsColMoving)
        return;
    POINT screen;
    GetCursorPos(&screen);
    const TPoint point = ScreenToClient(TPoint(screen.x, screen.y));
    TGridDrawInfo drawInfo;
    CalcDrawInfo(drawInfo);
    const TGridCoord hit = MouseCoord(point.X, point.Y);
    // Moving reuses moveAndScroll on each tick, so holding the pointer past an edge keeps
    // scrolling one line per tick.
    if (gridState_ == gsColMoving) {
        moveAndScroll(point.X, hit.X, drawInfo, true, point);
        return;
    }
    if (gridState_ == gsRowMoving) {
        moveAndScroll(point.Y, hit.Y, drawInfo, false, point);
        return;
    }
    // Selecting with the pointer outside the scrolled cells: the anchor walks that way.
    TGridCoord anchor = anchor_;
    // Both axes are checked on their own, so a pointer past a corner walks the anchor diagonally.
    // nearestShownCol and nearestShownRow skip hidden lines in the walk's direction.
    if (point.X < drawInfo.Horz.FixedBoundary && anchor.X > fixedCols_)
        anchor.X = nearestShownCol(anchor.X - 1, -1);
    else if (point.X > drawInfo.Horz.FullVisBoundary && anchor.X < colCount_ - 1)
        anchor.X = nearestShownCol(anchor.X + 1, 1);
    if (point.Y < drawInfo.Vert.FixedBoundary && anchor.Y > fixedRows_)
        anchor.Y = nearestShownRow(anchor.Y - 1, -1);
    else if (point.Y > drawInfo.Vert.FullVisBoundary && anchor.Y < rowCount_ - 1)
        anchor.Y = nearestShownRow(anchor.Y + 1, 1);
    if (!(anchor == anchor_))
        MoveAnchor(anchor);
}

void TCustomGrid::cancelMode()
{
    // Ends a drag without applying it: the sizing line or the move mark is erased (both draw by
    // toggling), but no size or position changes.
    switch (gridState_) {
    case gsSelecting:
        KillTimer(Handle(), scrollTimer);
        break;
    case gsRowSizing:
    case gsColSizing: {
        TGridDrawInfo drawInfo;
        CalcDrawInfo(drawInfo);
        DrawSizingLine(drawInfo);
        break;
    }
    case gsColMoving:
    case gsRowMoving:
        DrawMove();
        KillTimer(Handle(), scrollTimer);
        break;
    default:
        break;
    }
    gridState_ = gsNormal;
}

// ---- keyboard -----------------------------------------------------------------------------------

void TCustomGrid::KeyDown(WORD& key, TShiftState shift)
{
    // The inherited handler runs first; a key zeroed there, for example by an OnKeyDown handler,
    // does nothing more here.
    TCustomControl::KeyDown(key, shift);
    if (key == 0)
        return;
    TGridDrawInfo drawInfo;
    CalcDrawInfo(drawInfo);
    // A page is the distance from the top-left to the last fully visible cell, at least 1. For
    // example, top-left 1 and last full cell 10 give 9.
    const int pageWidth = std::max(1, drawInfo.Horz.LastFullVisibleCell - topLeft_.X);
    const int pageHeight = std::max(1, drawInfo.Vert.LastFullVisibleCell - topLeft_.Y);
    const bool rowSelect = options_.Contains(goRowSelect);
    // The view and the target cell are worked on as copies, then clamped and applied together
    // below.
    TGridCoord topLeft = topLeft_;
    TGridCoord target = current_;
    if (shift.Contains(ssCtrl)) {
        switch (key) {
        // Ctrl with Up or Down scrolls the view by one row and leaves the current cell where it
        // is.
        case VK_UP: --topLeft.Y; break;
        case VK_DOWN: ++topLeft.Y; break;
        case VK_LEFT:
            if (!rowSelect) {
                target.X -= pageWidth;
                topLeft.X -= pageWidth;
            }
            break;
        case VK_RIGHT:
            if (!rowSelect) {
                target.X += pageWidth;
                topLeft.X += pageWidth;
            }
            break;
        case VK_PRIOR: target.Y = topLeft_.Y; break;
        case VK_NEXT: target.Y = drawInfo.Vert.LastFullVisibleCell; break;
        case VK_HOME: target = {fixedCols_, fixedRows_}; break;
        case VK_END: target = {colCount_ - 1, rowCount_ - 1}; break;
        default: break;
        }
    } else {
        switch (key) {
        case VK_UP: --target.Y; break;
        case VK_DOWN: ++target.Y; break;
        case VK_LEFT:
            // With row select, Left and Right scroll the view instead of changing the column.
            if (rowSelect)
                --topLeft.X;
            else
                --target.X;
            break;
        case VK_RIGHT:
            if (rowSelect)
                ++topLeft.X;
            else
                ++target.X;
            break;
        case VK_NEXT:
            target.Y += pageHeight;
            topLeft.Y += pageHeight;
            break;
        case VK_PRIOR:
            target.Y -= pageHeight;
            topLeft.Y -= pageHeight;
            break;
        case VK_HOME:
            if (rowSelect)
                target.Y = fixedRows_;
            else
                target.X = fixedCols_;
            break;
        case VK_END:
            if (rowSelect)
                target.Y = rowCount_ - 1;
            else
                target.X = colCount_ - 1;
            break;
        case VK_TAB:
            if (shift.Contains(ssAlt))
                break;
            // To the next (previous) shown cell, wrapping at the row's end and the grid's end.
            for (int step = 0; step < colCount_ * rowCount_; ++step) {
                if (shift.Contains(ssShift)) {
                    if (--target.X < fixedCols_) {
                        target.X = colCount_ - 1;
                        if (--target.Y < fixedRows_)
                            target.Y = rowCount_ - 1;
                    }
                } else if (++target.X >= colCount_) {
                    target.X = fixedCols_;
                    if (++target.Y >= rowCount_)
                        target.Y = fixedRows_;
                }
                if (target == current_ ||
                    (colWidths_[size_t(target.X)] >= 0 && rowHeights_[size_t(target.Y)] >= 0))
                    break;
            }
            // Shift+Tab moves the current cell; it does not stretch the selection.
            shift >> ssShift;
            break;
        // F2 turns the editor on.
        case VK_F2: SetEditorMode(true); break;
        default: break;
        }
    }

    // maxTop is the top-left that still shows the last cell whole.
    const TGridCoord maxTop = CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, drawInfo);
    // Directions are taken before clamping, so a skip over hidden lines keeps going the way the
    // key moved.
    const int topDirection = topLeft.Y < topLeft_.Y ? -1 : 1, leftDirection = topLeft.X < topLeft_.X ? -1 : 1;
    // std::max keeps the upper bound at or above the lower one, which std::clamp requires. This
    // matters when maxTop is inside the fixed area.
    topLeft.X = std::clamp(topLeft.X, fixedCols_, std::max(maxTop.X, fixedCols_));
    topLeft.Y = std::clamp(topLeft.Y, fixedRows_, std::max(maxTop.Y, fixedRows_));
    // A hidden column at the new top-left is passed over, but never beyond maxTop.
    if (topLeft.X != topLeft_.X)
        topLeft.X = std::min(nearestShownCol(topLeft.X, leftDirection), std::max(maxTop.X, fixedCols_));
    if (topLeft.Y != topLeft_.Y)
        topLeft.Y = std::min(nearestShownRow(topLeft.Y, topDirection), std::max(maxTop.Y, fixedRows_));
    if (!(topLeft == topLeft_))
        MoveTopLeft(topLeft.X, topLeft.Y);

    // The target gets the same treatment as the view, clamped to the grid rather than to maxTop.
    const int rowDirection = target.Y < current_.Y ? -1 : 1, colDirection = target.X < current_.X ? -1 : 1;
    target.X = std::clamp(target.X, fixedCols_, colCount_ - 1);
    target.Y = std::clamp(target.Y, fixedRows_, rowCount_ - 1);
    if (target.X != current_.X)
        target.X = nearestShownCol(target.X, colDirection);
    if (target.Y != current_.Y)
        target.Y = nearestShownRow(target.Y, rowDirection);
    if (!(target == current_))
        FocusCell(target.X, target.Y, !shift.Contains(ssShift));
}

void TCustomGrid::KeyPress(wchar_t& key)
{
    TCustomControl::KeyPress(key);
    // Enter toggles the editor and is consumed. With goAlwaysShowEditor it passes on, which is how
    // the in-place editor sees it.
    if (key == L'\r' && !options_.Contains(goAlwaysShowEditor)) {
        if (editorMode_)
            HideEditor();
        else
            ShowEditor();
        key = 0;
    }
}

void TCustomGrid::DoExit()
{
    TCustomControl::DoExit();
    // Leaving the grid closes the editor, which writes its text back, unless the editor is always
    // shown.
    if (!options_.Contains(goAlwaysShowEditor))
        HideEditor();
}

} // namespace vcl
