// The column grid's tools: a column grid with ids (a hidden column, a merged run, a right-aligned
// number column) and its column chooser for that grid, its controls shown in a frame on the page
// (grey items that cannot be switched, a hidden column unticked, the align column's check box).
#include "gallery_layout.h"

#include "vx_captionpanel.h"
#include "vx_column_grid.h"
#include "vx_dlg_cols.h"

#include <cstring>

namespace gallery {

using namespace vcl;

namespace {

VX_column_grid* addColumnGrid(TWinControl* page, int left, int top, int width, int height)
{
    static const GRID_COLUMN columns[] = {
        {"sel", L"", L"", 20, false},          {"name", L"Element", L"", 130, false},
        {"qty", L"Quantity", L"", 70, false},  {"unit", L"Unit", L"", 50, true},
        {"price", L"Price", L"", 80, false},   {"note", L"Note", L"", 120, false},
    };
    static const wchar_t* rows[][6] = {
        {L"", L"Foundation slab", L"12,5", L"m3", L"1 240,00", L"C25/30"},
        {L"", L"External wall", L"48", L"m2", L"6 720,50", L"merged note across"},
        {L"", L"Roof truss", L"6", L"pcs", L"980,00", L""},
    };
    auto* grid = New<VX_column_grid>(page);
    grid->SetParent(page);
    grid->SetBounds(left, top, width, height);
    grid->OnCellData = [](TObject*, GridCellData& cell) {
        if (cell.row == 0 || cell.row > 3)
            return;
        cell.text = rows[cell.row - 1][cell.colId];
        if (cell.colId == 2 || cell.colId == 4)
            cell.AddTextFlag(DT_RIGHT);
        if (cell.row == 2 && cell.colId == 4)
            cell.AddStateFlag(CELL_MERGED);
    };
    INIT_GRID init{};
    init.col_count = 6;
    init.row_count = 4;
    init.align_col = 5;
    init.fixed_cols = 1;
    init.fixed_rows = 1;
    std::strcpy(init.grid_id, "gallery");
    grid->init_grid(init, columns);
    grid->setValidData(true);
    grid->UpdateView();
    return grid;
}

// The chooser's controls in a frame of the dialog's client size: a form cannot be a child
// window, so its panels move into the frame in the order the dialog made them.
void addChooserFrame(TWinControl* page, int left, int top, VX_column_grid* grid)
{
    auto* frame = New<VX_Panel>(page);
    frame->SetParent(page);
    frame->SetBevelOuter(bvNone);
    frame->SetBounds(left, top, 352, 260);
    auto* dialog = New<Tdlg_cols>(grid);
    dialog->load_cols_to_list();
    dialog->list->SetSelected(dialog->list->Items()->Item(2));
    while (dialog->ControlCount() > 0)
        dialog->Controls(0)->SetParent(frame);
    dialog->list->SetColor(clWhite);
}

} // namespace

void FillGridToolsPage(TWinControl* page)
{
    AddHeading(page, Margin, Margin, L"Column grid: a hidden unit column, numbers right-aligned, a merged cell");
    VX_column_grid* grid = addColumnGrid(page, Margin, Margin + 22, 520, 110);
    AddHeading(page, Margin, Margin + 150, L"Its column chooser: grey items, the align column's check box");
    addChooserFrame(page, Margin, Margin + 172, grid);
}

} // namespace gallery
