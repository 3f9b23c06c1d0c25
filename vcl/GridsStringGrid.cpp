// TStringGrid: a text and an object per cell, kept in step with the grid's size and with moved
// rows and columns.
#include "vcl/Grids.h"

#include <algorithm>

namespace vcl {

namespace {

template <typename T> void move_item(std::vector<T>& items, int from, int to)
{
    T item = std::move(items[size_t(from)]);
    items.erase(items.begin() + from);
    items.insert(items.begin() + to, std::move(item));
}

} // namespace

TStringGrid::TStringGrid(TComponent* owner) : TDrawGrid(owner)
{
    rows_.assign(size_t(RowCount()), std::vector<Cell>(size_t(ColCount())));
}

TStringGrid::Cell& TStringGrid::cellAt(int col, int row)
{
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        throw EInvalidGridOperation(L"Grid index out of range");
    // The counts change before SizeChanged catches the cells up; a handler may write in between.
    if (size_t(row) >= rows_.size())
        rows_.resize(size_t(row) + 1);
    if (size_t(col) >= rows_[size_t(row)].size())
        rows_[size_t(row)].resize(size_t(col) + 1);
    return rows_[size_t(row)][size_t(col)];
}

UnicodeString TStringGrid::Cells(int col, int row) const
{
    if (col < 0 || row < 0 || size_t(row) >= rows_.size() || size_t(col) >= rows_[size_t(row)].size())
        return L"";
    return rows_[size_t(row)][size_t(col)].text;
}

void TStringGrid::SetCells(int col, int row, const UnicodeString& text)
{
    cellAt(col, row).text = text;
    InvalidateCell(col, row);
    // An editor open on the cell shows the new text, unless the text came from that editor.
    if (EditUpdate() == 0 && col == Col() && row == Row() && InplaceEditor() && InplaceEditor()->Visible())
        InvalidateEditor();
}

TObject* TStringGrid::Objects(int col, int row) const
{
    if (col < 0 || row < 0 || size_t(row) >= rows_.size() || size_t(col) >= rows_[size_t(row)].size())
        return nullptr;
    return rows_[size_t(row)][size_t(col)].object;
}

void TStringGrid::SetObjects(int col, int row, TObject* object) { cellAt(col, row).object = object; }

void TStringGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state)
{
    if (DefaultDrawing())
        Canvas()->TextRect(rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
    TDrawGrid::DrawCell(col, row, rect, state);
}

UnicodeString TStringGrid::GetEditText(int col, int row)
{
    UnicodeString value = Cells(col, row);
    if (OnGetEditText)
        OnGetEditText(this, col, row, value);
    return value;
}

void TStringGrid::SetEditText(int col, int row, const UnicodeString& value)
{
    DisableEditUpdate();
    try {
        if (value != Cells(col, row))
            SetCells(col, row, value);
    } catch (...) {
        EnableEditUpdate();
        throw;
    }
    EnableEditUpdate();
    TDrawGrid::SetEditText(col, row, value);
}

void TStringGrid::SizeChanged(int oldColCount, int oldRowCount)
{
    rows_.resize(size_t(RowCount()));
    for (auto& row : rows_)
        row.resize(size_t(ColCount()));
    TDrawGrid::SizeChanged(oldColCount, oldRowCount);
}

void TStringGrid::ColumnMoved(int fromIndex, int toIndex)
{
    for (auto& row : rows_)
        move_item(row, fromIndex, toIndex);
    TDrawGrid::ColumnMoved(fromIndex, toIndex);
}

void TStringGrid::RowMoved(int fromIndex, int toIndex)
{
    move_item(rows_, fromIndex, toIndex);
    TDrawGrid::RowMoved(fromIndex, toIndex);
}

} // namespace vcl
