// The standard grid in its states: header with the sort arrow, checked rows with the check mark,
// a highlighted current row, link and e-mail cells, sub-texts, an error cell, a hidden column, an
// empty grid's banner, and the same data in one-line mode.
#include "gallery_layout.h"

#include "vx_standard_grid.h"

namespace gallery {

using namespace vcl;

namespace {

struct Item {
    const wchar_t* name;
    const wchar_t* note;
    const wchar_t* link;
    const wchar_t* amount;
};

const Item items[] = {
    {L"Foundation slab", L"C25/30 concrete", L"https://example.org/slab.pdf", L"124.50"},
    {L"External wall", L"", L"site.office@example.org", L"88.00"},
    {L"Column C-12", L"load-bearing, checked by the inspector", L"", L"-3.25"},
    {L"Roof truss", L"", L"file:///plans/roof.png", L"42.10"},
    {L"Window W-3", L"triple glazing", L"", L"17.00"},
};

// ItemCount is 5, derived from the array so that row counts follow the data.
constexpr int ItemCount = int(sizeof(items) / sizeof(items[0]));

VX_standard_grid* addGrid(TWinControl* page, int left, int top, int width, int height, bool withData)
{
    auto* grid = New<VX_standard_grid>(page);
    grid->SetParent(page);
    grid->SetBounds(left, top, width, height);
    grid->SetColCount(5);
    // The data grid has a header row plus one row per item; the empty grid has only the header and
    // one row.
    grid->SetRowCount(withData ? ItemCount + 1 : 2);
    // The column widths add up to 22 + 130 + 150 + 60 + 70 = 432 pixels.
    grid->SetColWidths(0, 22);
    grid->SetColWidths(1, 130);
    grid->SetColWidths(2, 150);
    grid->SetColWidths(3, 60);
    grid->SetColWidths(4, 70);
    grid->SetAlignColNumber(2);
    grid->SetAlignColMinWidth(100);
    grid->SetSortColNumber(1);
    // Header cells take their text from heads and return early; the amount heading is
    // right-aligned like its column.
    grid->OnCellData = [withData](TObject*, GridCellData& cell) {
        static const wchar_t* heads[] = {L"", L"Element", L"Document", L"Amount", L"Hidden"};
        if (cell.row == 0) {
            cell.text = heads[cell.col];
            if (cell.col == 3)
                cell.AddTextFlag(DT_RIGHT);
            return;
        }
        // Without data, only column 4 sets the empty text, and every other cell is left blank.
        if (!withData) {
            if (cell.col == 4)
                cell.SetEmptyText(L"No elements in the model");
            return;
        }
        // Data rows start at row 1, so row r shows items[r - 1].
        const Item& item = items[cell.row - 1];
        switch (cell.col) {
        case 1:
            cell.text = item.name;
            cell.subText = item.note;
            break;
        case 2:
            cell.text = item.link;
            cell.CheckIsTextLink();
            break;
        case 3:
            cell.text = item.amount;
            cell.AddTextFlag(DT_RIGHT);
            // Only "-3.25" starts with a minus sign, so only the third item's amount cell is
            // flagged as an error.
            if (item.amount[0] == L'-')
                cell.AddStateFlag(CELL_ERROR);
            break;
        default:
            break;
        }
    };
    grid->UpdateView();
    return grid;
}

} // namespace

void FillStandardGridPage(TWinControl* page)
{
    // With three Margin gaps, two grids of this width fill the page width side by side.
    const int half = (PageWidth - 3 * Margin) / 2;
    AddHeading(page, Margin, Margin, L"Checked rows, sort arrow, links, sub-texts, error cell");
    auto* checked = addGrid(page, Margin, Margin + 22, half, 250, true);
    checked->SetUseChecksOptions(TChecksOptions{ucDrawCheck, ucDrawSelected});
    checked->checkRow(2, true);
    checked->checkRow(4, true);
    checked->setRow(3);
    // Column 4 gets width -1 on this grid only; the other grids keep the 70 set in addGrid.
    checked->SetColWidths(4, -1);

    AddHeading(page, 2 * Margin + half, Margin, L"Highlighted current row, sorted up, one line");
    auto* highlighted = addGrid(page, 2 * Margin + half, Margin + 22, half, 250, true);
    highlighted->SetHighlightCurrentRow(true);
    highlighted->SetSortColType(sctUp);
    highlighted->SetOneLineList(true);
    highlighted->setRow(2);

    AddHeading(page, Margin, Margin + 290, L"An empty grid's banner, no border");
    auto* empty = addGrid(page, Margin, Margin + 312, half, 80, false);
    empty->SetShowBorder(false);

    AddHeading(page, 2 * Margin + half, Margin + 290, L"AutoSize with a centred sort header");
    auto* sized = addGrid(page, 2 * Margin + half, Margin + 312, half, 80, true);
    // The first callback is captured by value and called first. The wrapper then adds centring
    // flags only for header cells, so the data cells are unchanged.
    sized->OnCellData = [inner = sized->OnCellData](TObject* sender, GridCellData& cell) {
        inner(sender, cell);
        if (cell.row == 0)
            cell.AddTextFlag(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    };
    // AutoSize is switched on after the callback has been replaced.
    sized->SetAutoSize(true);
}

} // namespace gallery
