// The common grid in its states: rows that carry items, sorted by a column through the compare
// event (the sort arrow down and up), checked rows, check-box and link cells, a hidden column,
// the glass of the current row, and the one-line list whose cut texts get a hint.
#include "gallery_layout.h"

#include "vx_common_grid.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace gallery {

using namespace vcl;

namespace {

struct Element {
    const wchar_t* name;
    const wchar_t* document;
    double volume;
    bool done;
};

// The array is not const because the grid keeps plain void pointers to its entries as row items.
Element elements[] = {
    {L"Foundation slab", L"https://example.org/slab.pdf", 124.5, true},
    {L"External wall, north side, two layers of masonry with insulation", L"site.office@example.org", 88.0,
     false},
    {L"Column C-12", L"", 3.25, true},
    {L"Roof truss", L"file:///plans/roof.png", 42.1, false},
    {L"Window W-3", L"", 17.0, false},
    {L"Beam B-7", L"https://example.org/beams.pdf", 9.4, true},
};

// The values 0 to 5 follow the order of the columns given to init_grid in addGrid.
enum ColumnId { ColMark, ColName, ColDocument, ColVolume, ColDone, ColNote };

// A common grid whose rows are the elements, in the order its sort leaves them.
class CommonGridPageGrid : public VX_common_grid {
public:
    // order_ starts in array order. Sorting only reorders these pointers and never moves the
    // elements themselves.
    explicit CommonGridPageGrid(TComponent* owner) : VX_common_grid(owner)
    {
        for (Element& element : elements)
            order_.push_back(&element);
    }

    // Each fixed row gets a null item, followed by the elements in their current order. With one
    // fixed row and six elements this returns 7, and OnCellData skips the null items.
    int countGridRows() override
    {
        rowItems_.assign(size_t(FixedRows()), nullptr);
        rowItems_.insert(rowItems_.end(), order_.begin(), order_.end());
        return int(rowItems_.size());
    }

    using VX_common_grid::sort;
    void sort() override
    {
        // The base sort runs before the items are reordered. The reorder then reads the sort
        // direction and m_sort_col_id.
        VX_common_grid::sort();
        if (!OnSortCol)
            return;
        const bool up = SortColType() == sctUp;
        // stable_sort keeps elements that compare equal in array order. With sctUp, an item goes
        // first when the event answers greater, so the larger volume, 124.5, comes before 88.0.
        std::stable_sort(order_.begin(), order_.end(), [this, up](void* a, void* b) {
            const int answer = OnSortCol(this, m_sort_col_id, a, b);
            return up ? answer > 0 : answer < 0;
        });
    }

private:
    std::vector<void*> order_;
};

// Volumes give -1, 0 or 1, and the document and name columns use wcscmp. Any other column id
// compares by name.
int compare_elements(int colId, const Element* a, const Element* b)
{
    switch (colId) {
    case ColVolume:
        return a->volume < b->volume ? -1 : a->volume > b->volume ? 1 : 0;
    case ColDocument:
        return std::wcscmp(a->document, b->document);
    default:
        return std::wcscmp(a->name, b->name);
    }
}

CommonGridPageGrid* addGrid(TWinControl* page, int left, int top, int width, int height)
{
    static const GRID_COLUMN columns[] = {
        {"mark", L"", L"", 22, false},
        {"name", L"Element", L"", 150, false},
        {"document", L"Document", L"", 150, false},
        {"volume", L"Volume", L"", 60, false},
        {"done", L"Done", L"", 40, false},
        {"note", L"Note", L"", 60, true},
    };
    auto* grid = New<CommonGridPageGrid>(page);
    grid->SetParent(page);
    grid->SetBounds(left, top, width, height);
    INIT_GRID record{6, 2, ColName, 1, 1, "gallery_common_grid", 1, false};
    grid->init_grid(record, columns);
    grid->OnSortCol = [](TObject*, int colId, void* a, void* b) {
        return compare_elements(colId, static_cast<Element*>(a), static_cast<Element*>(b));
    };
    // Header cells and the null items of fixed rows get no text.
    grid->OnCellData = [](TObject*, GridCellData& cell) {
        const auto* element = static_cast<const Element*>(cell.item);
        if (!element || cell.row == 0)
            return;
        switch (cell.colId) {
        case ColName:
            cell.text = element->name;
            break;
        case ColDocument:
            cell.text = element->document;
            cell.CheckIsTextLink();
            break;
        case ColVolume: {
            wchar_t text[32];
            // The buffer size is passed along, so the text stays within the 32 characters. For
            // example, 124.5 gives "124.50".
            std::swprintf(text, 32, L"%.2f", element->volume);
            cell.text = text;
            cell.AddTextFlag(DT_RIGHT);
            break;
        }
        case ColDone:
            cell.AddStateFlag(CELL_CHECKBOX);
            cell.checkboxState = element->done ? gcsImage1 : gcsImage0;
            break;
        default:
            break;
        }
    };
    // No check-box images are installed here: the cells draw the system's check box themselves.
    grid->OnDrawCheckbox = [](TObject*, TCanvas* canvas, int x, int y, const GridCellData& cell, bool& defaultDrawing) {
        // The box is 13 by 13 and starts 2 pixels in from x and y. Clearing defaultDrawing leaves
        // this as the only drawing of the box.
        RECT box{x + 2, y + 2, x + 15, y + 15};
        DrawFrameControl(canvas->Handle(), &box, DFC_BUTTON,
                         DFCS_BUTTONCHECK | DFCS_FLAT | (cell.checkboxState == gcsImage1 ? DFCS_CHECKED : 0));
        defaultDrawing = false;
    };
    grid->ForceRedraw(true);
    return grid;
}

} // namespace

void FillCommonGridPage(TWinControl* page)
{
    const int width = PageWidth - 2 * Margin;
    AddHeading(page, Margin, Margin, L"Sorted by the element (down), checked rows, links, check boxes, a hidden column");
    auto* sorted = addGrid(page, Margin, Margin + 22, width, 190);
    // A single call on the name column gives the down order that the heading names.
    sorted->sort(ColName);
    sorted->ForceRedraw(true);
    sorted->checkRow(2, true);
    sorted->checkRow(4, true);

    AddHeading(page, Margin, Margin + 230, L"Sorted by the volume (up), the current row's glass, one-line list");
    auto* highlighted = addGrid(page, Margin, Margin + 252, width, 190);
    highlighted->SetHighlightCurrentRow(true);
    highlighted->SetOneLineList(true);
    highlighted->sort(ColVolume);
    // This is a second call on the same column. Against the single call above, it gives the up
    // order that the heading names.
    highlighted->sort(ColVolume);
    highlighted->ForceRedraw(true);
    highlighted->setRow(3);

    AddHeading(page, Margin, Margin + 460, L"No rows: one empty data row");
    // This is the plain grid, with no row items, so it shows the empty case.
    auto* empty = New<VX_common_grid>(page);
    empty->SetParent(page);
    empty->SetBounds(Margin, Margin + 482, width / 2, 80);
    static const GRID_COLUMN columns[] = {
        {"mark", L"", L"", 22, false}, {"name", L"Element", L"", 150, false}, {"volume", L"Volume", L"", 60, false}};
    INIT_GRID record{3, 2, 1, 1, 1, "gallery_common_grid_empty", 1, false};
    empty->init_grid(record, columns);
    empty->ForceRedraw(true);
}

} // namespace gallery
