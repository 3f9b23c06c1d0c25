// TCustomGrid's scrolling: the top-left cell, the scroll bars and their messages, and the mouse
// wheel. The top-left cell never passes the one that shows the last cell whole, and never rests
// on a hidden row or column while a shown one is there to take its place.
#include "vcl/Grids.h"

#include <algorithm>
#include <cstdlib>

namespace vcl {

namespace {

// Sets a scroll bar's range and position; a range of 0 hides the bar. Answers whether the bar
// appeared or went (the client area changed with it).
bool set_scroll_bar(HWND window, int bar, int maximum, int position)
{
    const LONG styleBit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    const bool before = (GetWindowLongW(window, GWL_STYLE) & styleBit) != 0;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMin = 0;
    info.nMax = std::max(maximum, 0);
    info.nPos = std::clamp(position, 0, info.nMax);
    SetScrollInfo(window, bar, &info, TRUE);
    const bool after = (GetWindowLongW(window, GWL_STYLE) & styleBit) != 0;
    return before != after;
}

} // namespace

TGridCoord TCustomGrid::maxTopLeft()
{
    TGridDrawInfo drawInfo;
    CalcDrawInfo(drawInfo);
    return CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, drawInfo);
}

void TCustomGrid::SetTopRow(int row)
{
    row = std::clamp(row, fixedRows_, rowCount_ - 1);
    if (row != topLeft_.Y)
        MoveTopLeft(topLeft_.X, row);
}

void TCustomGrid::SetLeftCol(int col)
{
    col = std::clamp(col, fixedCols_, colCount_ - 1);
    if (col != topLeft_.X)
        MoveTopLeft(col, topLeft_.Y);
}

void TCustomGrid::MoveTopLeft(int left, int top)
{
    if (left == topLeft_.X && top == topLeft_.Y)
        return;
    topLeft_ = {left, top};
    topLeftMoved();
}

void TCustomGrid::topLeftMoved()
{
    updateScrollPos();
    InvalidateGrid();
    TopLeftChanged();
}

void TCustomGrid::TopLeftChanged()
{
    // The editor follows its cell, and hides while the cell is scrolled out of view.
    if (editorMode_ && inplaceEdit_ && inplaceCol_ >= 0)
        inplaceEdit_->UpdateLoc(CellRect(current_.X, current_.Y));
}

void TCustomGrid::ClampInView(const TGridCoord& coord)
{
    if (!HandleAllocated())
        return;
    TGridDrawInfo drawInfo;
    CalcDrawInfo(drawInfo);
    if (coord.X <= drawInfo.Horz.LastFullVisibleCell && coord.Y <= drawInfo.Vert.LastFullVisibleCell &&
        coord.X >= topLeft_.X && coord.Y >= topLeft_.Y)
        return;
    const TGridCoord maxTop = CalcMaxTopLeft(coord, drawInfo);
    TGridCoord top = topLeft_;
    // Fixed cells are always in view: only a scrolled coordinate moves the view.
    if (coord.X < topLeft_.X)
        top.X = std::max(coord.X, fixedCols_);
    else if (coord.X > drawInfo.Horz.LastFullVisibleCell)
        top.X = maxTop.X;
    if (coord.Y < topLeft_.Y)
        top.Y = std::max(coord.Y, fixedRows_);
    else if (coord.Y > drawInfo.Vert.LastFullVisibleCell)
        top.Y = maxTop.Y;
    MoveTopLeft(top.X, top.Y);
}

void TCustomGrid::updateScrollRange()
{
    if (!HandleAllocated() || updatingScrollRange_)
        return;
    updatingScrollRange_ = true;
    HWND window = Handle();
    // A bar that appears narrows the client area, which may call for the other bar as well.
    for (int round = 0; round < 3; ++round) {
        const TGridCoord maxTop = maxTopLeft();
        const bool horizontal = set_scroll_bar(window, SB_HORZ, maxTop.X - fixedCols_, topLeft_.X - fixedCols_);
        const bool vertical = set_scroll_bar(window, SB_VERT, maxTop.Y - fixedRows_, topLeft_.Y - fixedRows_);
        if (!horizontal && !vertical)
            break;
    }
    updatingScrollRange_ = false;
    // A larger window or fewer cells may leave the view scrolled past the last cell.
    const TGridCoord maxTop = maxTopLeft();
    MoveTopLeft(std::clamp(topLeft_.X, fixedCols_, std::max(maxTop.X, fixedCols_)),
                std::clamp(topLeft_.Y, fixedRows_, std::max(maxTop.Y, fixedRows_)));
    updateScrollPos();
}

void TCustomGrid::updateScrollPos()
{
    if (!HandleAllocated() || updatingScrollRange_)
        return;
    SetScrollPos(Handle(), SB_HORZ, topLeft_.X - fixedCols_, TRUE);
    SetScrollPos(Handle(), SB_VERT, topLeft_.Y - fixedRows_, TRUE);
}

void TCustomGrid::scrollBarMessage(int bar, int code, int pos)
{
    const bool vertical = bar == SB_VERT;
    TGridDrawInfo drawInfo;
    CalcDrawInfo(drawInfo);
    const TGridAxisDrawInfo& axis = vertical ? drawInfo.Vert : drawInfo.Horz;
    const int fixed = vertical ? fixedRows_ : fixedCols_;
    const int first = vertical ? topLeft_.Y : topLeft_.X;
    const TGridCoord maxTop = CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, drawInfo);
    const int last = std::max(vertical ? maxTop.Y : maxTop.X, fixed);
    const int page = std::max(1, axis.LastFullVisibleCell - first);
    auto shown = [&](int index, int direction) {
        return vertical ? nearestShownRow(index, direction) : nearestShownCol(index, direction);
    };
    int target = first;
    switch (code) {
    case SB_LINEUP: target = shown(first - 1, -1); break;
    case SB_LINEDOWN: target = shown(first + 1, 1); break;
    case SB_PAGEUP: target = shown(first - page, -1); break;
    case SB_PAGEDOWN: target = shown(first + page, 1); break;
    case SB_THUMBTRACK:
        if (!options_.Contains(goThumbTracking))
            return;
        [[fallthrough]];
    case SB_THUMBPOSITION: target = shown(fixed + pos, fixed + pos < first ? -1 : 1); break;
    case SB_TOP: target = shown(fixed, 1); break;
    case SB_BOTTOM: target = last; break;
    default: return;
    }
    // A step that finds no shown cell in its direction leaves the view where it is.
    if ((code == SB_LINEUP || code == SB_PAGEUP) && target > first)
        target = first;
    if ((code == SB_LINEDOWN || code == SB_PAGEDOWN) && target < first)
        target = first;
    target = std::clamp(target, fixed, last);
    if (vertical)
        MoveTopLeft(topLeft_.X, target);
    else
        MoveTopLeft(target, topLeft_.Y);
}

bool TCustomGrid::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos)
{
    if (TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos))
        return true;
    // As the VCL's grid: each notch moves the current row (OnSelectCell decides), not the view.
    wheelDelta_ += wheelDelta;
    while (std::abs(wheelDelta_) >= WHEEL_DELTA) {
        const int direction = wheelDelta_ < 0 ? 1 : -1;
        wheelDelta_ += direction * WHEEL_DELTA;
        const int next = current_.Y + direction;
        if (next >= fixedRows_ && next < rowCount_) {
            const int row = nearestShownRow(next, direction);
            if ((row - current_.Y) * direction > 0)
                SetRow(row);
        }
    }
    return true;
}

} // namespace vcl
