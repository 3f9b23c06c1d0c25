// The column grid in its states: the header button of its menu, columns reordered and hidden by
// id, the free width shared among two columns, a wide-header grid with fixed columns reaching past
// a hidden one, and a grid without the button.
#include "gallery_layout.h"

#include "vx_column_grid.h"

#include <cstring>

namespace gallery {

using namespace vcl;

namespace {

// There are five columns, with ids 0 to 4 in this order. The first and last give a width of 0
// together with a sample text, while the others give a width in pixels.
const GRID_COLUMN columns[] = {
    {"nr", L"No.", L"99", 0, false},
    {"element", L"Element", L"", 130, false},
    {"type", L"Type", L"", 90, false},
    {"storey", L"Storey", L"", 70, false},
    {"volume", L"Volume", L"9999.99", 0, false},
};
constexpr int ColumnCount = int(sizeof(columns) / sizeof(columns[0]));

// The cells are row-major, one row per data row, indexed by the data row minus 1 and then by the
// column id.
const wchar_t* const cells[][ColumnCount] = {
    {L"1", L"Foundation slab", L"Slab", L"-1", L"62.40"},
    {L"2", L"External wall", L"Wall", L"0", L"18.75"},
    {L"3", L"Column C-12", L"Column", L"0", L"0.54"},
    {L"4", L"Roof truss", L"Beam", L"2", L"3.10"},
    {L"5", L"Window W-3", L"Window", L"1", L"0.00"},
};
constexpr int RowCount = int(sizeof(cells) / sizeof(cells[0]));

// Every grid gets a header row plus the five data rows, one fixed column and one fixed row. The
// before callback runs after init_grid, on the set-up grid.
VX_column_grid* addGrid(TWinControl* page, int left, int top, int width, int height, const char* id, int alignCol,
                        bool wideHeaders, const std::function<void(VX_column_grid*)>& before = {})
{
    auto* grid = New<VX_column_grid>(page);
    grid->SetParent(page);
    grid->SetBounds(left, top, width, height);
    grid->OnCellData = [](TObject*, GridCellData& cell) {
        // Row 0 is the header and gets no text. For example, row 3 with column id 1 reads
        // cells[2][1], "Column C-12".
        if (cell.row > 0 && cell.row <= RowCount && cell.colId >= 0 && cell.colId < ColumnCount)
            cell.text = cells[cell.row - 1][cell.colId];
        // The Volume values (id 4) are right-aligned on data rows only.
        if (cell.colId == 4 && cell.row > 0)
            cell.AddTextFlag(DT_RIGHT);
    };
    INIT_GRID record{};
    record.col_count = ColumnCount;
    record.row_count = RowCount + 1;
    record.align_col = alignCol;
    record.fixed_cols = 1;
    record.fixed_rows = 1;
    // At most size - 1 bytes are copied. The last byte stays zero from the record{}
    // initialisation, so the id is always terminated.
    std::strncpy(record.grid_id, id, sizeof(record.grid_id) - 1);
    record.tree_col = -1;
    record.wide_headers = wideHeaders;
    grid->init_grid(record, columns);
    if (before)
        before(grid);
    return grid;
}

} // namespace

void FillColumnGridPage(TWinControl* page)
{
    // Two grids sit side by side, with Margin to the left, between them and to the right.
    const int half = (PageWidth - 3 * Margin) / 2;
    AddHeading(page, Margin, Margin, L"Menu button; Storey moved first, Type hidden; sorted by Volume");
    auto* reordered = addGrid(page, Margin, Margin + 22, half, 200, "gallery.reordered", 1, false);
    // Ids 1 and 3 are exchanged, Element and Storey. Hiding and sorting below still name the
    // columns by id, so id 2 remains Type.
    reordered->ExchangeColumns(1, 3, true);
    reordered->setColHidden(2, true);
    reordered->SetSortColId(4);
    reordered->setRow(2);

    AddHeading(page, 2 * Margin + half, Margin, L"Free width shared by Element and Type (-2)");
    addGrid(page, 2 * Margin + half, Margin + 22, half, 200, "gallery.shared", -1, false, [](VX_column_grid* grid) {
        grid->Columns()->Items(1)->Align = true;
        grid->Columns()->Items(2)->Align = true;
        grid->SetAlignColMinWidth(60);
        // The Align flag on ids 1 and 2, together with -2, is the shared-width setting the heading
        // names. UpdateView then lays the grid out again with it.
        grid->SetAlignColNumber(-2);
        grid->UpdateView();
    });

    AddHeading(page, Margin, Margin + 250, L"Wide headers; FixedCols 2 reaching past hidden Type");
    auto* fixed = addGrid(page, Margin, Margin + 272, half, 200, "gallery.fixed", -1, true);
    fixed->setColHidden(2, true);
    // Two fixed columns are asked for, with id 2 hidden, which is the case the heading describes.
    fixed->SetFixedCols(2);
    fixed->setRow(3);

    AddHeading(page, 2 * Margin + half, Margin + 250, L"Without the menu button, one-line list");
    auto* plain = addGrid(page, 2 * Margin + half, Margin + 272, half, 200, "gallery.plain", 1, false);
    plain->SetShowButtonAndMenu(false);
    plain->switchOneLineList();
}

} // namespace gallery
