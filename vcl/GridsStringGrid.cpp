// TStringGrid: a text and an object per cell, kept in step with the grid's size and with moved
// rows and columns; only the cells that hold something take memory.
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

// Where a column at index ends up when the column at from moves to to.
int moved_index(int index, int from, int to)
{
    if (index == from)
        return to;
    if (from < to && index > from && index <= to)
        return index - 1;
    if (from > to && index >= to && index < from)
        return index + 1;
    return index;
}

} // namespace

TStringGrid::TStringGrid(TComponent* owner) : TDrawGrid(owner) { rows_.resize(size_t(RowCount())); }

int TStringGrid::keptColumns(const StoredRow& row) const
{
    // The first cut made after the row was written is the smallest of those made since.
    auto cut = std::upper_bound(cuts_.begin(), cuts_.end(), row.cutsSeen,
                                [](unsigned seen, const ColumnCut& c) { return seen < c.number; });
    return cut == cuts_.end() ? ColCount() : std::min(cut->count, ColCount());
}

const TStringGrid::Cell* TStringGrid::findCell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= ColCount() || size_t(row) >= rows_.size())
        return nullptr;
    const StoredRow& cells = rows_[size_t(row)];
    if (col >= keptColumns(cells))
        return nullptr;
    for (const Cell& cell : cells.cells)
        if (cell.col == col)
            return &cell;
    return nullptr;
}

TStringGrid::StoredRow& TStringGrid::writableRow(int col, int row)
{
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        throw EInvalidGridOperation(L"Grid index out of range");
    // The counts change before SizeChanged catches the rows up; a handler may write in between.
    if (size_t(row) >= rows_.size())
        rows_.resize(size_t(row) + 1);
    StoredRow& cells = rows_[size_t(row)];
    const int kept = keptColumns(cells);
    std::erase_if(cells.cells, [kept](const Cell& cell) { return cell.col >= kept; });
    cells.cutsSeen = cutNumber_;
    return cells;
}

void TStringGrid::storeCell(int col, int row, const UnicodeString* text, TObject* const* object)
{
    StoredRow& cells = writableRow(col, row);
    auto cell = std::find_if(cells.cells.begin(), cells.cells.end(), [col](const Cell& c) { return c.col == col; });
    if (cell == cells.cells.end()) {
        if ((!text || text->IsEmpty()) && (!object || !*object))
            return;
        cells.cells.push_back(Cell{col, {}, nullptr});
        cell = cells.cells.end() - 1;
    }
    if (text)
        cell->text = *text;
    if (object)
        cell->object = *object;
    if (cell->text.IsEmpty() && !cell->object)
        cells.cells.erase(cell);
}

UnicodeString TStringGrid::Cells(int col, int row) const
{
    const Cell* cell = findCell(col, row);
    return cell ? cell->text : UnicodeString();
}

void TStringGrid::SetCells(int col, int row, const UnicodeString& text)
{
    storeCell(col, row, &text, nullptr);
    InvalidateCell(col, row);
    // An editor open on the cell shows the new text, unless the text came from that editor.
    if (EditUpdate() == 0 && col == Col() && row == Row() && InplaceEditor() && InplaceEditor()->Visible())
        InvalidateEditor();
}

TObject* TStringGrid::Objects(int col, int row) const
{
    const Cell* cell = findCell(col, row);
    return cell ? cell->object : nullptr;
}

void TStringGrid::SetObjects(int col, int row, TObject* object) { storeCell(col, row, nullptr, &object); }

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
    if (ColCount() < oldColCount) {
        // Recorded instead of dropping the cells row by row: each row drops them when next written.
        ++cutNumber_;
        while (!cuts_.empty() && cuts_.back().count >= ColCount())
            cuts_.pop_back();
        cuts_.push_back({cutNumber_, ColCount()});
    }
    TDrawGrid::SizeChanged(oldColCount, oldRowCount);
}

void TStringGrid::ColumnMoved(int fromIndex, int toIndex)
{
    for (size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].cells.empty())
            continue;
        for (Cell& cell : writableRow(0, int(row)).cells)
            cell.col = moved_index(cell.col, fromIndex, toIndex);
    }
    TDrawGrid::ColumnMoved(fromIndex, toIndex);
}

void TStringGrid::RowMoved(int fromIndex, int toIndex)
{
    move_item(rows_, fromIndex, toIndex);
    TDrawGrid::RowMoved(fromIndex, toIndex);
}

} // namespace vcl
