// List boxes, string grids and list views: selection, focus, colours and the disabled look.
#include "gallery_layout.h"

#include "vcl/ComCtrlsListView.h"
#include "vcl/Grids.h"
#include "vcl/SysUtils.h"

namespace gallery {

using namespace vcl;

namespace {

// Seven names, the items of each list box and column 0 of string grid rows 1 to 7.
const wchar_t* const Materials[] = {L"Concrete C30/37", L"Steel S355", L"Timber GL24h", L"Glass, laminated",
                                    L"Brick", L"Insulation", L"Gypsum board"};

void fillList(TListBox* list)
{
    for (const wchar_t* item : Materials)
        list->Items()->Add(item);
}

// Builds a 4 by 8 string grid with a header row and seven data rows sized to fit the given bounds.
TStringGrid* addGrid(TWinControl* page, const TRect& bounds)
{
    TStringGrid* grid = New<TStringGrid>(page);
    grid->SetParent(page);
    grid->SetBoundsRect(bounds);
    grid->SetColCount(4);
    grid->SetRowCount(8);
    grid->SetDefaultRowHeight(20);
    // The columns fill the grid's width; the rows its height (no scroll bars).
    const int width = bounds.Width() - 4 - 4 * grid->GridLineWidth();
    grid->SetColWidths(0, width - 3 * (width / 4 - 10));
    for (int col = 1; col < 4; ++col)
        grid->SetColWidths(col, width / 4 - 10);
    const wchar_t* header[] = {L"Element", L"Storey", L"Count", L"Volume"};
    for (int col = 0; col < 4; ++col)
        grid->SetCells(col, 0, header[col]);
    // Row 3, for example, gets "Level 0", count 21 and 39 m³; the counts run from 7 to 49, so the
    // > 30 test in colourCells splits the rows.
    for (int row = 1; row < 8; ++row) {
        grid->SetCells(0, row, Materials[row - 1]);
        grid->SetCells(1, row, L"Level " + IntToStr(row % 3));
        grid->SetCells(2, row, IntToStr(row * 7));
        grid->SetCells(3, row, IntToStr(row * 13) + L" m\u00B3");
    }
    return grid;
}

// Cells coloured by their value, drawn over the grid's own painting of the cell.
void colourCells(TStringGrid* grid)
{
    // Default drawing stays on, so the grid paints every cell itself and the handler then paints
    // over the count cells only.
    grid->SetDefaultDrawing(true);
    grid->OnDrawCell = [grid](TObject*, int col, int row, const TRect& rect, TGridDrawState state) {
        // Header, other columns and selected cells keep the grid's own drawing, so the selected
        // row still shows its selection colour.
        if (row == 0 || col != 2 || state.Contains(gdSelected))
            return;
        // StrToInt relies on column 2 holding plain digits, as addGrid writes them.
        const int count = StrToInt(grid->Cells(col, row));
        TCanvas* canvas = grid->Canvas();
        // Row 5's count of 35 is over 30 and takes the first pair of colours; row 4's 28 takes the
        // second.
        canvas->Brush()->SetColor(count > 30 ? TColor(0xC0C0FF) : TColor(0xC0FFC0));
        canvas->Font()->SetColor(count > 30 ? clMaroon : clGreen);
        canvas->FillRect(rect);
        canvas->TextOut(rect.Left + 2, rect.Top + 2, grid->Cells(col, row));
    };
}

// A report-style list view with three columns, the size column right-aligned, and four rows of two
// sub-items each.
TListView* addListView(TWinControl* page, const TRect& bounds)
{
    TListView* view = New<TListView>(page);
    view->SetParent(page);
    view->SetBoundsRect(bounds);
    view->SetViewStyle(vsReport);
    view->SetRowSelect(true);
    const wchar_t* captions[] = {L"Name", L"Schema", L"Size"};
    const int widths[] = {130, 70, 70};
    for (int i = 0; i < 3; ++i) {
        TListColumn* column = view->Columns()->Add();
        column->SetCaption(captions[i]);
        column->SetWidth(widths[i]);
        if (i == 2)
            column->SetAlignment(taRightJustify);
    }
    const wchar_t* files[][3] = {{L"riverside.ifc", L"IFC4", L"1.2 MB"}, {L"garage.ifc", L"IFC2X3", L"310 kB"},
                                 {L"site.ifc", L"IFC4", L"88 kB"}, {L"services.ifc", L"IFC4X3", L"4.6 MB"}};
    for (const auto& file : files) {
        TListItem* item = view->Items()->Add();
        item->SetCaption(file[0]);
        item->SubItems()->Add(file[1]);
        item->SubItems()->Add(file[2]);
    }
    return view;
}

} // namespace

void FillListsPage(TWinControl* page)
{
    // The column numbers passed to Add below index these four headings.
    StateTable table(page, {L"Normal", L"Focused", L"Disabled", L"Multi-select"});
    table.Row(L"TListBox", 112);
    TListBox* normal = table.Add<TListBox>(0);
    fillList(normal);
    normal->SetItemIndex(1);
    TListBox* focused = table.Add<TListBox>(1);
    fillList(focused);
    focused->SetItemIndex(2);
    TListBox* disabled = table.Add<TListBox>(2);
    fillList(disabled);
    disabled->SetItemIndex(1);
    disabled->SetEnabled(false);
    TListBox* multi = table.Add<TListBox>(3);
    // Multi-select is switched on before the items go in and before three of them are selected.
    multi->SetMultiSelect(true);
    fillList(multi);
    // Indexes 0, 2 and 3 select "Concrete C30/37", "Timber GL24h" and "Glass, laminated".
    multi->SetSelected(0, true);
    multi->SetSelected(2, true);
    multi->SetSelected(3, true);

    // The grids and list views: larger, two side by side.
    const int half = (PageWidth - 3 * Margin) / 2;
    // The grids start two row gaps below the last row of the table.
    int top = table.Bottom() + 2 * RowGap;
    AddHeading(page, Margin, top, L"TStringGrid: row select, coloured cells");
    AddHeading(page, 2 * Margin + half, top, L"TStringGrid: cell select, focused");
    top += 22;
    // Each row takes 21 pixels, the 20-pixel default height plus a grid line, and 4 more allow for
    // the border, so eight rows fit without scrolling.
    constexpr int GridHeight = 8 * 21 + 4;
    TStringGrid* rows = addGrid(page, TRect(Margin, top, Margin + half, top + GridHeight));
    rows->SetOptions(rows->Options() << goRowSelect);
    rows->SetRow(3);
    colourCells(rows);
    // The right grid starts one margin past the left grid's right edge and is the same width.
    TStringGrid* cells = addGrid(page, TRect(2 * Margin + half, top, 2 * Margin + 2 * half, top + GridHeight));
    cells->SetCol(2);
    cells->SetRow(2);

    top += GridHeight + 2 * RowGap;
    AddHeading(page, Margin, top, L"TListView: report, row select, grid lines");
    AddHeading(page, 2 * Margin + half, top, L"TListView: check boxes, disabled");
    top += 22;
    TListView* view = addListView(page, TRect(Margin, top, Margin + half, top + 110));
    // The selection shows without the focus.
    view->SetHideSelection(false);
    view->SetGridLines(true);
    // Item 1, the second file, is the selected row.
    view->SetSelected(view->Items()->Item(1));
    TListView* disabledView = addListView(page, TRect(2 * Margin + half, top, 2 * Margin + 2 * half, top + 110));
    disabledView->SetCheckboxes(true);
    disabledView->Items()->Item(0)->SetChecked(true);
    disabledView->Items()->Item(2)->SetChecked(true);
    // The two items are ticked before the view is disabled, so the disabled look shows ticked
    // boxes.
    disabledView->SetEnabled(false);

    // The Focused list box gets its look through ForceFocusLook and the LISTBOX class name; the
    // real focus goes to the cell-select grid, whose heading calls it focused.
    ForceFocusLook(focused, L"LISTBOX");
    GiveFocus(cells);
}

} // namespace gallery
