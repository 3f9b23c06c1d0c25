// The standard grid's members that only the 32-bit build carries: row selection for the tree
// grid, scrolling helpers, extents of column and row ranges, cell measuring and two symbols.
#include "vx_standard_grid.h"

#include <algorithm>

using namespace vcl;

namespace {

const wchar_t SUM_SIGN[] = L"\u2211";

} // namespace

void VX_standard_grid::setChecks(int row, bool checked)
{
    if (useChecks_)
        checkRow(row, checked);
}

void VX_standard_grid::SelectRow(int row)
{
    setRow(row);
    // With BlockFirstRow the top row shows the first data row's content: the row under it is
    // the one the caller means.
    if (blockFirstRow_ && Row() == TopRow() && TopRow() > FixedRows())
        setRow(Row() + 1);
    row = Row();
    mouseDownCurrentRow_ = row;
    // setRow has already scrolled the row in as the last whole row; one more row below it comes
    // into view unless it is the grid's last row. Each step must move the top row down, so the
    // loop ends where the grid stops the top row.
    for (;;) {
        const int visible = VisibleRowCount();
        if (row + 1 >= RowCount() || row < TopRow() + visible - 1)
            break;
        const int top = row - visible + 2;
        if (top <= TopRow())
            break;
        const int before = TopRow();
        SetTopRow(top);
        if (TopRow() == before)
            break;
    }
    notifyWinEvents(Col(), row);
}

bool VX_standard_grid::IsCurrentRowVisible()
{
    return TopRow() <= Row() && Row() < TopRow() + VisibleRowCount();
}

void VX_standard_grid::SetCurrentRowVisible(bool centre)
{
    UpdateView();
    const int visible = VisibleRowCount();
    const bool allFit = RowCount() - FixedRows() <= visible;
    const int above = centre && !allFit ? visible / 2 : visible - 1;
    if (Row() - TopRow() > above)
        SetTopRow(Row() - above);
    else if (Row() < TopRow())
        SetTopRow(std::max(Row() - 4, FixedRows()));
}

bool VX_standard_grid::getHasVerticalScroll()
{
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    if (!GetScrollBarInfo(Handle(), OBJID_VSCROLL, &info))
        return false;
    return (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0;
}

void VX_standard_grid::drawSelectedCellFrame()
{
    HDC dc = DrawCanvas()->Handle();
    const TColor color = colors_.FocusedBorder();
    const TRect& r = drawRect_;
    if (cell_.IsDrawFlag(CELL_DRAW_HORZ_LINE)) {
        FastHorzLine(dc, r.Left, r.Bottom, r.Right + 1, color);
        FastHorzLine(dc, r.Left, r.Top - 1, r.Right + 1, color);
    }
    if (cell_.IsDrawFlag(CELL_DRAW_VERT_LINE)) {
        FastVertLine(dc, r.Right, r.Top, r.Bottom, color);
        FastVertLine(dc, r.Left - 1, r.Top, r.Bottom, color);
    }
}

void VX_standard_grid::GetCellFromCursor(int& col, int& row)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    const TPoint point = ScreenToClient(TPoint(cursor.x, cursor.y));
    MouseToCell(point.X, point.Y, col, row);
}

void VX_standard_grid::ResetLastMouseHitPoint(int x, int y) { SetHitTest(TPoint(x, y)); }

int VX_standard_grid::CalcCellWidth(const VX_FONT& font, const UnicodeString& text, bool addTen, bool addMargin)
{
    TCanvas* canvas = DrawCanvas();
    canvas->Font()->Assign(font.font);
    return calcCellWidth(canvas->Handle(), font, text, addTen, addMargin, 0, nullptr);
}

int VX_standard_grid::CalcCellWidth(int cellType, const UnicodeString& text, bool addTen, bool addMargin)
{
    return CalcCellWidth(GetDcFont(cellType), text, addTen, addMargin);
}

int VX_standard_grid::get_some_cols_width(int from, int to)
{
    int sum = 0;
    for (int col = std::max(from, 0); col < std::min(to, ColCount()); ++col)
        sum += ColWidths(col) + GridLineWidth();
    return sum;
}

int VX_standard_grid::get_some_rows_height(int from, int to)
{
    int sum = 0;
    for (int row = std::max(from, 0); row < std::min(to, RowCount()); ++row)
        sum += RowHeights(row) + GridLineWidth();
    return sum;
}

int VX_standard_grid::left_col_shift() { return get_some_cols_width(FixedCols(), LeftCol()); }

void VX_standard_grid::DrawSumSymbol(const TEXT_ELEM& elem, const TRect& rect)
{
    DrawCellText(DrawCanvas(), SUM_SIGN, rect, elem, 0);
}

const VX_FONT& VX_standard_grid::getGrayedFont() const { return fonts_[textElems_[GRAYED_TEXT_ELEM].font]; }
