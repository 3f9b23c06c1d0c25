// TCustomGrid's painting: grid lines and cells in four areas (fixed and scrolled columns across,
// fixed and scrolled rows down), the focus, the rest of the client area, and the XOR lines that
// show a boundary or a row or column being dragged. Hidden cells are never painted.
#include "vcl/Grids.h"

#include <algorithm>

namespace vcl {

namespace {

// Whether two fonts make the same GDI font (the colour is not part of it).
bool same_gdi_font(TFont* a, TFont* b)
{
    return a->Name() == b->Name() && a->Height() == b->Height() && a->Style() == b->Style() &&
           a->Charset() == b->Charset();
}

void fill(HDC dc, const TRect& rect, TColor color)
{
    HBRUSH brush = CreateSolidBrush(COLORREF(ColorToRGB(color)) & 0xFFFFFF);
    const RECT r = rect;
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// The cells of one area along an axis: the fixed ones, or the scrolled ones from the first shown.
struct AxisRange {
    int first;
    int end;   // one past the last cell
    int start; // pixel where the first cell begins
    int stop;  // pixel where the area ends
};

AxisRange axis_range(const TGridAxisDrawInfo& axis, bool fixed)
{
    if (fixed)
        return {0, axis.FixedCellCount, 0, axis.FixedBoundary};
    return {axis.FirstGridCell, axis.GridCellCount, axis.FixedBoundary, axis.GridBoundary};
}

} // namespace

void TCustomGrid::Paint()
{
    TGridDrawInfo drawInfo;
    CalcDrawInfo(drawInfo);
    const TGridAxisDrawInfo& horz = drawInfo.Horz;
    const TGridAxisDrawInfo& vert = drawInfo.Vert;
    HDC dc = Canvas()->Handle();

    if (horz.EffectiveLineWidth > 0 || vert.EffectiveLineWidth > 0) {
        const TColor lineColor = ColorToRGB(Color()) == clSilver ? clGray : clSilver;
        const bool fixedVert = options_.Contains(goFixedVertLine), fixedHorz = options_.Contains(goFixedHorzLine);
        paintLines(drawInfo, true, true, fixedVert, fixedHorz, clBlack, fixedColor_);
        paintLines(drawInfo, false, true, fixedVert, fixedHorz, clBlack, fixedColor_);
        paintLines(drawInfo, true, false, fixedVert, fixedHorz, clBlack, fixedColor_);
        paintLines(drawInfo, false, false, options_.Contains(goVertLine), options_.Contains(goHorzLine), lineColor,
                   Color());
    }

    paintCells(drawInfo, true, true, fixedColor_, TGridDrawState{gdFixed});
    paintCells(drawInfo, false, true, fixedColor_, TGridDrawState{gdFixed});
    paintCells(drawInfo, true, false, fixedColor_, TGridDrawState{gdFixed});
    paintCells(drawInfo, false, false, Color(), TGridDrawState{});

    if (options_.Contains(goRowSelect) && defaultDrawing_ && Focused()) {
        const RECT focus = gridRectToScreenRect(Selection(), false);
        if (focus.right > focus.left)
            DrawFocusRect(dc, &focus);
    }

    // What the cells leave of the client area.
    if (horz.GridBoundary < horz.GridExtent)
        fill(dc, TRect(horz.GridBoundary, 0, horz.GridExtent, vert.GridBoundary), Color());
    if (vert.GridBoundary < vert.GridExtent)
        fill(dc, TRect(0, vert.GridBoundary, horz.GridExtent, vert.GridExtent), Color());
}

void TCustomGrid::paintLines(const TGridDrawInfo& drawInfo, bool fixedCols, bool fixedRows, bool vertLines,
                             bool horzLines, TColor onColor, TColor offColor)
{
    const AxisRange cols = axis_range(drawInfo.Horz, fixedCols);
    const AxisRange rows = axis_range(drawInfo.Vert, fixedRows);
    HDC dc = Canvas()->Handle();
    // A line whose option is off still takes its room: it is filled with the cells' colour.
    if (const int width = drawInfo.Horz.EffectiveLineWidth; width > 0) {
        int x = cols.start;
        for (int col = cols.first; col < cols.end && x < cols.stop; ++col) {
            if (colWidths_[size_t(col)] < 0)
                continue;
            x += colWidths_[size_t(col)];
            fill(dc, TRect(x, rows.start, x + width, rows.stop), vertLines ? onColor : offColor);
            x += width;
        }
    }
    if (const int width = drawInfo.Vert.EffectiveLineWidth; width > 0) {
        int y = rows.start;
        for (int row = rows.first; row < rows.end && y < rows.stop; ++row) {
            if (rowHeights_[size_t(row)] < 0)
                continue;
            y += rowHeights_[size_t(row)];
            fill(dc, TRect(cols.start, y, cols.stop, y + width), horzLines ? onColor : offColor);
            y += width;
        }
    }
}

void TCustomGrid::paintCells(const TGridDrawInfo& drawInfo, bool fixedCols, bool fixedRows, TColor color,
                             TGridDrawState includeState)
{
    const AxisRange cols = axis_range(drawInfo.Horz, fixedCols);
    const AxisRange rows = axis_range(drawInfo.Vert, fixedRows);
    TCanvas* canvas = Canvas();
    HDC dc = canvas->Handle();
    const TGridRect selection = Selection();
    const bool activeControl = IsActiveControl();
    const bool highlightFocused = options_.Contains(goDrawFocusSelected) || options_.Contains(goRowSelect);
    UINT frameRight = 0, frameLeft = 0;
    if (options_.Contains(goFixedVertLine)) {
        frameRight = BF_RIGHT;
        frameLeft = BF_LEFT;
    }
    if (options_.Contains(goFixedHorzLine)) {
        frameRight |= BF_BOTTOM;
        frameLeft |= BF_TOP;
    }

    int top = rows.start;
    for (int row = rows.first; row < rows.end && top < rows.stop; ++row) {
        const int height = rowHeights_[size_t(row)];
        if (height < 0)
            continue;
        int left = cols.start;
        for (int col = cols.first; col < cols.end && left < cols.stop; ++col) {
            const int width = colWidths_[size_t(col)];
            if (width < 0)
                continue;
            const TRect where(left, top, left + width, top + height);
            left += width + drawInfo.Horz.EffectiveLineWidth;
            RECT gdiWhere = where;
            if (where.IsEmpty() || !RectVisible(dc, &gdiWhere))
                continue;
            TGridDrawState state = includeState;
            if (activeControl && row == current_.Y && col == current_.X)
                state << gdFocused;
            if (col >= selection.Left && col <= selection.Right && row >= selection.Top && row <= selection.Bottom)
                state << gdSelected;
            // The cell under an open editor is the editor's to show.
            if (state.Contains(gdFocused) && options_.Contains(goEditing) && editorMode_)
                continue;
            if (defaultDrawing_) {
                // The VCL gives every cell the grid's font; a handler may have changed it.
                if (!same_gdi_font(canvas->Font(), Font()))
                    canvas->Font()->Assign(Font());
                if (state.Contains(gdSelected) && (!state.Contains(gdFocused) || highlightFocused)) {
                    canvas->Brush()->SetColor(clHighlight);
                    canvas->Font()->SetColor(clHighlightText);
                } else {
                    canvas->Brush()->SetColor(color);
                    canvas->Font()->SetColor(Font()->Color());
                }
                canvas->FillRect(where);
            }
            DrawCell(col, row, where, state);
            if (defaultDrawing_ && state.Contains(gdFixed) && (frameRight | frameLeft)) {
                RECT edge = where;
                if (!(frameRight & BF_RIGHT))
                    edge.right += drawInfo.Horz.EffectiveLineWidth;
                else if (!(frameRight & BF_BOTTOM))
                    edge.bottom += drawInfo.Vert.EffectiveLineWidth;
                DrawEdge(dc, &edge, BDR_RAISEDINNER, frameRight);
                DrawEdge(dc, &edge, BDR_RAISEDINNER, frameLeft);
            }
            if (defaultDrawing_ && state.Contains(gdFocused) && !options_.Contains(goRowSelect) &&
                !(options_.Contains(goEditing) && options_.Contains(goAlwaysShowEditor)))
                DrawFocusRect(dc, &gdiWhere);
        }
        top += height + drawInfo.Vert.EffectiveLineWidth;
    }
}

void TCustomGrid::DrawSizingLine(const TGridDrawInfo& drawInfo)
{
    if (!HandleAllocated())
        return;
    HDC dc = GetDC(Handle());
    if (gridState_ == gsRowSizing)
        PatBlt(dc, 0, sizingPos_, drawInfo.Horz.GridBoundary, 1, DSTINVERT);
    else
        PatBlt(dc, sizingPos_, 0, 1, drawInfo.Vert.GridBoundary, DSTINVERT);
    ReleaseDC(Handle(), dc);
}

void TCustomGrid::DrawMove()
{
    if (!HandleAllocated() || (gridState_ != gsRowMoving && gridState_ != gsColMoving))
        return;
    const bool rows = gridState_ == gsRowMoving;
    const TRect cell = rows ? CellRect(fixedCols_ > 0 ? 0 : topLeft_.X, movePos_)
                            : CellRect(movePos_, fixedRows_ > 0 ? 0 : topLeft_.Y);
    if (cell.IsEmpty())
        return;
    // The mark stands on the side of the target cell where the moved one will land.
    const int pos = rows ? (movePos_ > moveIndex_ ? cell.Bottom : cell.Top)
                         : (movePos_ > moveIndex_ ? cell.Right : cell.Left);
    const TRect client = ClientRect();
    HDC dc = GetDC(Handle());
    // A 5-pixel band XORed with the canvas pen's colour, so that drawing it twice takes it away;
    // a black pen would leave no trace, so the band is then inverted instead.
    const COLORREF pen = COLORREF(ColorToRGB(Canvas()->Pen()->Color()));
    HBRUSH brush = pen != 0 ? CreateSolidBrush(pen) : nullptr;
    HGDIOBJ oldBrush = brush ? SelectObject(dc, brush) : nullptr;
    const DWORD rop = brush ? PATINVERT : DSTINVERT;
    if (rows)
        PatBlt(dc, 0, pos - 2, client.Width(), 5, rop);
    else
        PatBlt(dc, pos - 2, 0, 5, client.Height(), rop);
    if (brush) {
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
    }
    ReleaseDC(Handle(), dc);
}

} // namespace vcl
