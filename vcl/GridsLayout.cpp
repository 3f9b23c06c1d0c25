// TCustomGrid's layout: where each cell is on screen, which cell is at a point, and the
// invalidation of cells. Hidden cells (extent -1) take no room anywhere.
#include "vcl/Grids.h"

#include <algorithm>

namespace vcl {

namespace {

// The axis keeps a pointer to the grid's extent vector rather than a copy, so the draw info must
// not outlive changes to that vector.
void calc_fixed_axis(TGridAxisDrawInfo& axis, bool hasLines, int lineWidth, int fixedCount, int firstCell,
                     int cellCount, const std::vector<int>& extents)
{
    // With no grid lines on the axis, Span adds no line width.
    axis.EffectiveLineWidth = hasLines ? lineWidth : 0;
    axis.Extents = &extents;
    axis.FixedCellCount = fixedCount;
    axis.FirstGridCell = firstCell;
    axis.GridCellCount = cellCount;
    axis.FixedBoundary = 0;
    for (int i = 0; i < fixedCount; ++i)
        axis.FixedBoundary += axis.Span(i);
}

// A cell counts as fully visible while its line may still fall just outside the client area.
void calc_axis(TGridAxisDrawInfo& axis, int useExtent)
{
    // GridBoundary grows cell by cell. A cell whose span still fits within the client extent plus
    // one line width counts as fully visible.
    axis.GridExtent = useExtent;
    axis.GridBoundary = axis.FixedBoundary;
    axis.FullVisBoundary = axis.FixedBoundary;
    // FirstGridCell is reported as fully visible even if it does not fit.
    axis.LastFullVisibleCell = axis.FirstGridCell;
    for (int i = axis.FirstGridCell; i < axis.GridCellCount; ++i) {
        axis.GridBoundary += axis.Span(i);
        // For example, an extent of 200, a line width of 1 and 50-pixel cells from 0 give 51, 102,
        // 153, then 204 > 201. The fourth cell is cut off and GridBoundary becomes 200.
        if (axis.GridBoundary > axis.GridExtent + axis.EffectiveLineWidth) {
            axis.GridBoundary = axis.GridExtent;
            break;
        }
        axis.LastFullVisibleCell = i;
        axis.FullVisBoundary = axis.GridBoundary;
    }
}

// The cell at pixel n of an axis (a point on a cell's line belongs to the cell), -1 for none.
int cell_at(const TGridAxisDrawInfo& axis, int n)
{
    // The fixed part counts from pixel 0 and the scrolled part from FixedBoundary at
    // FirstGridCell. Cells scrolled out of view are never hit, and a point past the last cell
    // gives -1.
    if (n < 0)
        return -1;
    const bool inFixed = n < axis.FixedBoundary;
    int line = inFixed ? 0 : axis.FixedBoundary;
    const int stop = inFixed ? axis.FixedCellCount : axis.GridCellCount;
    for (int i = inFixed ? 0 : axis.FirstGridCell; i < stop; ++i) {
        line += axis.Span(i);
        if (n < line)
            return i;
    }
    return -1;
}

// The pixels [start, end) that cells first..last cover on an axis as it shows now; false when
// none of them shows.
bool axis_span(const TGridAxisDrawInfo& axis, int first, int last, bool includeLine, int& start, int& end)
{
    // start stays -1 until a requested shown cell is met, which marks "none found".
    start = -1;
    end = 0;
    int pos = 0;
    auto visit = [&](int i) {
        const int extent = axis.GetExtent(i);
        if (extent >= 0 && i >= first && i <= last) {
            if (start < 0)
                start = pos;
            end = pos + extent + (includeLine ? axis.EffectiveLineWidth : 0);
        }
        pos += axis.Span(i);
    };
    // Fixed cells are visited first. The scrolled walk then restarts at FixedBoundary and stops at
    // the client edge, so cells scrolled off before FirstGridCell never count.
    for (int i = 0; i < axis.FixedCellCount; ++i)
        visit(i);
    pos = axis.FixedBoundary;
    for (int i = axis.FirstGridCell; i < axis.GridCellCount && pos < axis.GridExtent; ++i)
        visit(i);
    if (start < 0 || start >= axis.GridExtent)
        return false;
    // The span is clipped to the client edge, plus the line when it is included.
    end = std::min(end, axis.GridExtent + (includeLine ? axis.EffectiveLineWidth : 0));
    return true;
}

// The first cell that, as top-left, still shows cell `start` whole at the far edge.
int calc_max_cell(const TGridAxisDrawInfo& axis, int start)
{
    int result = start;
    int line = axis.GridExtent + axis.EffectiveLineWidth;
    for (int i = start; i >= axis.FixedCellCount; --i) {
        const int extent = axis.GetExtent(i);
        if (extent <= 0)
            continue;
        line -= extent + axis.EffectiveLineWidth;
        if (line < axis.FixedBoundary) {
            // When start itself takes no room and nothing fitted before, the first cell met that
            // does not fit is used.
            if (result == start && axis.GetExtent(start) <= 0)
                result = i;
            break;
        }
        result = i;
    }
    return result;
}

} // namespace

void TCustomGrid::CalcDrawInfo(TGridDrawInfo& drawInfo)
{
    const TRect client = ClientRect();
    CalcDrawInfoXY(drawInfo, client.Width(), client.Height());
}

void TCustomGrid::CalcDrawInfoXY(TGridDrawInfo& drawInfo, int useWidth, int useHeight)
{
    // Lines on either the fixed or the scrolled part give the whole axis a line width.
    calc_fixed_axis(drawInfo.Horz, options_.Contains(goFixedVertLine) || options_.Contains(goVertLine),
                    gridLineWidth_, fixedCols_, topLeft_.X, colCount_, colWidths_);
    calc_fixed_axis(drawInfo.Vert, options_.Contains(goFixedHorzLine) || options_.Contains(goHorzLine),
                    gridLineWidth_, fixedRows_, topLeft_.Y, rowCount_, rowHeights_);
    calc_axis(drawInfo.Horz, useWidth);
    calc_axis(drawInfo.Vert, useHeight);
}

TGridCoord TCustomGrid::CalcMaxTopLeft(const TGridCoord& coord, const TGridDrawInfo& drawInfo)
{
    return {calc_max_cell(drawInfo.Horz, coord.X), calc_max_cell(drawInfo.Vert, coord.Y)};
}

TGridCoord TCustomGrid::MouseCoord(int x, int y)
{
    TGridDrawInfo drawInfo;
    CalcDrawInfo(drawInfo);
    // Both axes must hit a cell, or the result is (-1, -1).
    TGridCoord result{cell_at(drawInfo.Horz, x), cell_at(drawInfo.Vert, y)};
    if (result.X < 0 || result.Y < 0)
        result = {-1, -1};
    return result;
}

void TCustomGrid::MouseToCell(int x, int y, int& col, int& row)
{
    const TGridCoord coord = MouseCoord(x, y);
    col = coord.X;
    row = coord.Y;
}

TRect TCustomGrid::gridRectToScreenRect(const TGridRect& rect, bool includeLine)
{
    // A reversed range covers nothing.
    if (rect.Left > rect.Right || rect.Top > rect.Bottom)
        return {};
    TGridDrawInfo drawInfo;
    CalcDrawInfo(drawInfo);
    TRect screen;
    if (!axis_span(drawInfo.Horz, rect.Left, rect.Right, includeLine, screen.Left, screen.Right) ||
        !axis_span(drawInfo.Vert, rect.Top, rect.Bottom, includeLine, screen.Top, screen.Bottom))
        return {};
    return screen;
}

TRect TCustomGrid::BoxRect(int left, int top, int right, int bottom)
{
    // The rectangle excludes the grid line; invalidation includes it.
    return gridRectToScreenRect(TGridRect{left, top, right, bottom}, false);
}

TRect TCustomGrid::CellRect(int col, int row) { return BoxRect(col, row, col, row); }

int TCustomGrid::VisibleRowCount()
{
    TGridDrawInfo drawInfo;
    CalcDrawInfo(drawInfo);
    // This is the difference of indexes, so hidden rows in between are counted too.
    return drawInfo.Vert.LastFullVisibleCell - topLeft_.Y + 1;
}

int TCustomGrid::VisibleColCount()
{
    TGridDrawInfo drawInfo;
    CalcDrawInfo(drawInfo);
    return drawInfo.Horz.LastFullVisibleCell - topLeft_.X + 1;
}

void TCustomGrid::InvalidateGridRect(const TGridRect& rect)
{
    if (!HandleAllocated())
        return;
    const RECT screen = gridRectToScreenRect(rect, true);
    // Cells out of view: nothing to repaint, and no call into the window system for each of them.
    if (IsRectEmpty(&screen))
        return;
    // FALSE leaves the background unerased.
    InvalidateRect(Handle(), &screen, FALSE);
}

void TCustomGrid::InvalidateCell(int col, int row) { InvalidateGridRect(TGridRect{col, row, col, row}); }
// The whole row is covered, fixed columns included.
void TCustomGrid::InvalidateRow(int row) { InvalidateGridRect(TGridRect{0, row, colCount_ - 1, row}); }
void TCustomGrid::InvalidateCol(int col) { InvalidateGridRect(TGridRect{col, 0, col, rowCount_ - 1}); }

// Clamps into the scrolled rows, then searches in direction and then back the other way; with
// every row hidden, the current row is returned. For example, rows 3 to the end hidden and row 3
// with direction 1 give 2. Every call shown passes a direction of 1 or -1.
int TCustomGrid::nearestShownRow(int row, int direction) const
{
    row = std::clamp(row, fixedRows_, rowCount_ - 1);
    for (int r = row; r >= fixedRows_ && r < rowCount_; r += direction)
        if (rowHeights_[size_t(r)] >= 0)
            return r;
    for (int r = row - direction; r >= fixedRows_ && r < rowCount_; r -= direction)
        if (rowHeights_[size_t(r)] >= 0)
            return r;
    return current_.Y;
}

int TCustomGrid::nearestShownCol(int col, int direction) const
{
    col = std::clamp(col, fixedCols_, colCount_ - 1);
    for (int c = col; c >= fixedCols_ && c < colCount_; c += direction)
        if (colWidths_[size_t(c)] >= 0)
            return c;
    for (int c = col - direction; c >= fixedCols_ && c < colCount_; c -= direction)
        if (colWidths_[size_t(c)] >= 0)
            return c;
    return current_.X;
}

} // namespace vcl
