// The members of the grid cell record that read the grid that fills it.
#include "vx_grid_cell.h"
#include "vx_standard_grid.h"

using namespace vcl;

namespace {
// Posted by InvokeCustomEditor, so the grid handles it only after the current call has returned to
// the message loop.
constexpr UINT WM_GRID_CUSTOM_EDITOR = WM_USER + 32;
}

// Resets every per-cell field, so a reused record keeps nothing from the cell handled before.
// initCellState comes after the assignments because it reads drawState and grid.
void GridCellData::init(VX_standard_grid* owner, int column, int gridRow, const TRect& cellRect,
                        TGridDrawState state)
{
    col = column;
    colId = column;
    row = gridRow;
    rect = cellRect;
    drawState = state;
    grid = owner;
    drawFlags = CELL_DRAW_ALL;
    forEditor = false;
    item = nullptr;
    text = UnicodeString();
    subText = UnicodeString();
    textColor = CELL_NO_COLOR;
    bgColor = CELL_NO_COLOR;
    borderColor = CELL_NO_COLOR;
    fontSize = 0;
    checkboxState = gcsImage0;
    checkboxEnabled = true;
    checkboxButton = gcbNone;
    initCellState();
    initCellType();
    initTextFormat();
}

void GridCellData::initCellState()
{
    // The order decides precedence: a fixed cell is never selected, and focus wins over plain
    // selection.
    if (drawState.Contains(gdFixed))
        stateFlags = CELL_FIXED;
    else if (drawState.Contains(gdFocused))
        stateFlags = CELL_SELECTED | CELL_FOCUSED;
    else if (drawState.Contains(gdSelected)) {
        // With row select on a focused grid, every selected cell of the row shows as focused, not
        // only the focused one.
        const bool rowSelect = grid && grid->Options().Contains(goRowSelect) && grid->Focused();
        stateFlags = rowSelect ? CELL_SELECTED | CELL_FOCUSED : CELL_SELECTED;
    } else
        stateFlags = 0;
}

void GridCellData::SetEmptyText(const UnicodeString& emptyText)
{
    // The cell spans every column plus its grid line. For example, 3 columns of 64 with a line
    // width of 1 give Right = 195. Without a grid, Right is 0.
    int right = 0;
    if (grid)
        for (int c = 0; c < grid->ColCount(); ++c)
            right += grid->ColWidths(c) + grid->GridLineWidth();
    rect.Left = 0;
    rect.Right = right;
    type = 8;
    // Replaces the state flags outright, dropping any fixed or selected state set by init.
    stateFlags = CELL_MERGED | CELL_EDITOR_DISABLED;
    text = emptyText;
    subText = UnicodeString();
    textFlags |= DT_CENTER;
}

void GridCellData::SetMergedCell(bool flag)
{
    // The cell is always marked merged. It is marked selected only when flag is set and this cell
    // lies on the grid's current row.
    AddStateFlag(CELL_MERGED);
    if (flag && grid && row == grid->Row()) {
        AddStateFlag(CELL_SELECTED);
        if (grid->Focused())
            AddStateFlag(CELL_FOCUSED);
    }
}

TColor GridCellData::GetTextColor() const
{
    // A flagged error uses the grid's error colour. Without a grid, even an error cell keeps the
    // element's colour.
    if (IsStateFlag(CELL_ERROR) && grid)
        return grid->Colors()->ErrorColor();
    return elem.textColor;
}

void GridCellData::setCanvasFont(TCanvas* canvas) const
{
    setCanvasFont(canvas, grid ? grid->Fonts() : VX_standard_grid::DefaultFontTable);
}

void GridCellData::InvokeCustomEditor()
{
    if (!grid)
        return;
    // The message carries no parameters, so the cell's position, text and item go into the grid's
    // single editor record before it is posted.
    GridEditorCell& editor = grid->EditorCell();
    editor.row = row;
    editor.col = col;
    editor.colId = colId;
    editor.text = text;
    editor.item = item;
    // Without a window handle nothing is posted, though the editor record has already been filled.
    if (grid->HandleAllocated())
        PostMessageW(grid->Handle(), WM_GRID_CUSTOM_EDITOR, 0, 0);
}

void GridCellData::UpdateFontAndColors()
{
    UpdateFontAndColors(grid ? grid->TextElems() : VX_standard_grid::DefaultTextElemTable);
}
