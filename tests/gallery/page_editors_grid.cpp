// The editors grid in its states: columns edited by a single-line edit, a combo box and a date
// picker beside a read-only column (drawn in the disabled-editor colours), a cell the
// application keeps from editing, and the same grid with its single-line editor open over a cell.
#include "gallery_layout.h"

#include "vx_combo.h"
#include "vx_date_picker.h"
#include "vx_editors_grid.h"
#include "vx_standard_edit.h"

namespace gallery {

using namespace vcl;

namespace {

struct Row {
    const wchar_t* element;
    const wchar_t* material;
    const wchar_t* checked;
    const wchar_t* id;
};

const Row rows[] = {
    {L"Foundation slab", L"Concrete", L"2026-03-02", L"E-101"},
    {L"External wall", L"Brick", L"2026-03-09", L"E-102"},
    {L"Column C-12", L"Steel", L"2026-04-14", L"E-103"},
    {L"Roof truss", L"Timber", L"", L"E-104"},
};

constexpr int RowCount = int(sizeof(rows) / sizeof(rows[0]));

VX_editors_grid* addGrid(TWinControl* page, int left, int top)
{
    auto* grid = New<VX_editors_grid>(page);
    grid->SetParent(page);
    grid->SetBounds(left, top, PageWidth - 2 * Margin, 150);
    grid->SetColCount(5);
    grid->SetRowCount(RowCount + 1);
    const int widths[] = {22, 250, 170, 150, 120};
    for (int c = 0; c < 5; ++c)
        grid->SetColWidths(c, widths[c]);
    grid->SetOptions(grid->Options() << goEditing);
    grid->OnCellData = [](TObject*, GridCellData& cell) {
        static const wchar_t* heads[] = {L"", L"Element (edit)", L"Material (combo)", L"Checked (date)", L"Id (read-only)"};
        if (cell.row == 0) {
            cell.text = heads[cell.col];
            return;
        }
        const Row& row = rows[cell.row - 1];
        switch (cell.col) {
        case 1: cell.text = row.element; break;
        case 2: cell.text = row.material; break;
        case 3:
            cell.text = row.checked;
            // The application keeps a date that is not set yet from being edited here.
            if (!*row.checked)
                cell.AddStateFlag(CELL_EDITOR_DISABLED);
            break;
        case 4: cell.text = row.id; break;
        default: break;
        }
    };
    auto* edit = New<VX_standard_edit>(page);
    grid->setColEditors(1, edit);
    auto* combo = New<VX_combo>(page);
    for (const wchar_t* material : {L"Brick", L"Concrete", L"Steel", L"Timber"})
        combo->Items()->Add(material);
    grid->setColEditors(2, combo);
    grid->setColEditors(3, New<VX_date_picker>(page));
    grid->UpdateView();
    return grid;
}

} // namespace

void FillEditorsGridPage(TWinControl* page)
{
    AddHeading(page, Margin, Margin, L"Editable columns; the read-only column and a blocked cell in the disabled colours");
    auto* idle = addGrid(page, Margin, Margin + 22);
    idle->setRow(2);

    AddHeading(page, Margin, Margin + 200, L"Editing: the single-line editor open over the current cell");
    auto* editing = addGrid(page, Margin, Margin + 222);
    editing->setRow(3);
    editing->SetCol(1);
    editing->showEditor(1, 3);
}

} // namespace gallery
