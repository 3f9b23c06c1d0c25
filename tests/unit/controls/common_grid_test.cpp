// The common grid: its class-wide fonts against GetTextMetricsW, the row recount that always
// keeps a data row, row items in cells and selections, sorting by header clicks given as posted
// mouse messages, and the hint over a cut one-line text.
#include "common_grid_fixture.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace vcl;
using common_grid_test::CommonGridForm;
using common_grid_test::ItemGrid;

namespace {

struct FontMetrics {
    int height;
    int average;
};

FontMetrics metrics_of(TFont* font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font->Handle());
    TEXTMETRICW metric{};
    GetTextMetricsW(dc, &metric);
    SelectObject(dc, old);
    DeleteDC(dc);
    return {int(metric.tmHeight), int(metric.tmAveCharWidth)};
}

} // namespace

TEST_CASE("the first common grid builds the default fonts, the last one frees them")
{
    // The class-wide state must start empty, because a grid left alive by an earlier case would
    // make every check below about creating and freeing the table meaningless; REQUIRE stops the
    // case there.
    REQUIRE(VX_common_grid::m_ref_count == 0);
    CHECK(VX_common_grid::DefFonts == nullptr);
    {
        CommonGridForm<> first;
        REQUIRE(VX_common_grid::DefFonts != nullptr);
        CHECK(VX_common_grid::m_hint != nullptr);
        // Grids share the one class-wide table instead of holding their own, which the pointer
        // comparison proves.
        CHECK(first.grid->Fonts() == VX_common_grid::DefFonts);
        CHECK(first.grid->TextElems() == default_text_elem);
        struct Expected {
            int index;
            const wchar_t* name;
            int size;
            bool bold;
            bool italic;
            bool strikeOut;
            TFontPitch pitch;
        };
        // Only some indices of the table are sampled; of them, index 8 is the only fixed-pitch
        // font and index 4 the only bold one.
        const Expected expected[] = {
            {0, L"Tahoma", 8, false, false, false, fpDefault},
            {4, L"Arial", 10, true, false, false, fpDefault},
            {7, L"Tahoma", 8, false, true, false, fpDefault},
            {8, L"Courier New", 9, false, false, false, fpFixed},
            {10, L"Tahoma", 8, false, false, true, fpDefault},
        };
        for (const Expected& e : expected) {
            CAPTURE(e.index);
            const VX_FONT& font = VX_common_grid::DefFonts[e.index];
            CHECK(std::wstring(font.font->Name().c_str()) == e.name);
            CHECK(font.font->Size() == e.size);
            // Every sampled font has the same charset value.
            CHECK(font.font->Charset() == 238);
            CHECK(font.font->Pitch() == e.pitch);
            CHECK(font.font->Style().Contains(fsBold) == e.bold);
            CHECK(font.font->Style().Contains(fsItalic) == e.italic);
            CHECK(font.font->Style().Contains(fsStrikeOut) == e.strikeOut);
            // The cached height and margin of each entry must equal what GDI measures for that
            // very font, so a change of name or size that is not measured again fails here.
            const FontMetrics reference = metrics_of(font.font);
            CHECK(font.height == reference.height);
            CHECK(font.margin == reference.average);
        }
        // Kept to show that a second grid neither builds a new table nor replaces this one.
        VX_FONT* table = VX_common_grid::DefFonts;
        {
            CommonGridForm<> second;
            CHECK(VX_common_grid::m_ref_count == 2);
            CHECK(second.grid->Fonts() == table);
        }
        // Freeing the second grid only lowers the count; the table lives on while one grid
        // remains.
        CHECK(VX_common_grid::DefFonts == table);
        CHECK(VX_common_grid::m_ref_count == 1);
    }
    // With the last grid gone, the count, the font table and the hint window are all released
    // together.
    CHECK(VX_common_grid::m_ref_count == 0);
    CHECK(VX_common_grid::DefFonts == nullptr);
    CHECK(VX_common_grid::m_hint == nullptr);
}

TEST_CASE("ForceRedraw takes the row count from countGridRows and always keeps a data row")
{
    // Each case starts from five items with its current row set, then shrinks the items and
    // recounts.
    struct Case {
        const char* name;
        int items;
        int forcedCount;    // -1: the fixed row and the items
        int currentBefore;
        int rows;
        int currentAfter;
    };
    // With one fixed row, n items give n+1 rows (5 items give 6); 0 items would give a single row,
    // but the grid keeps an empty data row, so RowCount is 2 and the current row stays 1.
    const Case cases[] = {
        {"five items give six rows", 5, -1, 1, 6, 1},
        {"no item leaves one empty data row", 0, -1, 1, 2, 1},
        {"a current row past the new count becomes the last row", 2, -1, 5, 3, 2},
        {"a current row past an empty grid stays on its empty data row", 0, -1, 4, 2, 1},
        {"a count below the fixed rows counts as none", 0, 0, 1, 2, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        CommonGridForm<> f(3, 6);
        for (int i = 0; i < 5; ++i)
            f.grid->items.push_back(reinterpret_cast<void*>(intptr_t(100 + i)));
        // The first recount gives six rows, so that rows up to 5 can be made current.
        f.grid->ForceRedraw(true);
        f.grid->setRow(c.currentBefore);
        REQUIRE(f.grid->Row() == c.currentBefore);
        // Shrinking after the row is set is what leaves the current row past the new count: row 5
        // against 3 rows ends on the last row, 2.
        f.grid->items.resize(size_t(c.items));
        // Overrides what countGridRows yields; 0 is below the one fixed row and must count as no
        // items.
        f.grid->forcedCount = c.forcedCount;
        f.grid->ForceRedraw(true);
        CHECK(f.grid->RowCount() == c.rows);
        CHECK(f.grid->Row() == c.currentAfter);
        // After an updating recount the data is valid and painting allowed again, so the grid's
        // own deny and allow calls balance.
        CHECK(f.grid->IsValidData());
        CHECK(f.grid->CanRepaint());
    }
}

TEST_CASE("ForceRedraw without updating leaves the view to the next paint, and keeps denied painting denied")
{
    CommonGridForm<> f(3, 6);
    f.grid->items = {nullptr, nullptr};
    // Without updating, the row count changes at once (two items plus the fixed row give 3) but
    // the data stays marked invalid until a paint.
    f.grid->ForceRedraw(false);
    CHECK(f.grid->RowCount() == 3);
    CHECK_FALSE(f.grid->IsValidData());

    // Painting denied from outside must stay denied after the recount: ForceRedraw restores the
    // state it found instead of always allowing.
    f.grid->DenyRepaint();
    f.grid->ForceRedraw(true);
    CHECK_FALSE(f.grid->CanRepaint());
    // Balances the DenyRepaint above before the form is destroyed.
    f.grid->AllowRepaint();
}

TEST_CASE("a row count that fails leaves painting and the data as they were")
{
    // An override that throws from inside ForceRedraw, to check what it restores when it fails.
    struct Failing : ItemGrid {
        using ItemGrid::ItemGrid;
        int countGridRows() override { throw Exception(L"no rows"); }
    };
    CommonGridForm<Failing> f(3, 6);
    // The exception reaches the caller, yet painting and the data's validity are as before the
    // call.
    CHECK_THROWS_AS(f.grid->ForceRedraw(true), Exception);
    CHECK(f.grid->CanRepaint());
    CHECK(f.grid->IsValidData());
}

TEST_CASE("cells and selections carry the row's item")
{
    CommonGridForm<> f(3, 6);
    // The addresses of two locals serve as item pointers that can be told apart.
    int a = 0, b = 0;
    f.grid->items = {&a, &b};
    f.grid->ForceRedraw(true);
    std::vector<std::pair<int, void*>> seen;
    // Records the row and item that the fill callback receives for column 1.
    f.fill = [&](GridCellData& cell) {
        if (cell.col == 1)
            seen.emplace_back(cell.row, cell.item);
    };
    f.grid->GetCellState(1, 1);
    f.grid->GetCellState(1, 2);
    // Row 0 is the fixed header row, which carries no item, hence the null pointer.
    f.grid->GetCellState(1, 0);
    CHECK(seen == std::vector<std::pair<int, void*>>{{1, &a}, {2, &b}, {0, nullptr}});

    // Starts as a pointer that neither item has, so an event that never fired or passed the wrong
    // item is seen.
    void* selected = &seen;
    f.grid->OnSelectCellEx = [&](TObject*, GridSelectCell& select) { selected = select.item; };
    // Making row 2 current fires OnSelectCellEx with that row's item, &b.
    f.grid->setRow(2);
    CHECK(selected == &b);
    f.grid->setRow(1);
    CHECK(selected == &a);
}

TEST_CASE("header clicks sort: the same column flips the direction, another keeps it")
{
    CommonGridForm<> f(5, 6, 80, 460);
    // A compare handler must be set for header clicks to sort at all (see the next case);
    // returning 0 keeps the order.
    f.grid->OnSortCol = [](TObject*, int, void*, void*) { return 0; };
    // Before any click no column is sorted and the direction is down.
    REQUIRE(f.grid->SortColNumber() == -1);
    REQUIRE(f.grid->SortColType() == sctDown);

    struct Step {
        const char* name;
        int col;
        int dx;        // from the cell's left edge; negative: from its right edge
        int sortCol;
        SORT_COL_TYPE type;
    };
    // The steps run in order on one grid, each expecting what the steps before it left: step five
    // keeps up from step four. The last three probe a 3-pixel band at each edge of a header where
    // clicks do not sort: Left+3 and Right-3 leave column 3 sorted, Left+4 sorts column 2, keeping
    // up because it is another column.
    const Step steps[] = {
        {"the first click sorts down", 2, 20, 2, sctDown},
        {"the same header again flips to up", 2, 30, 2, sctUp},
        {"and back down", 2, 30, 2, sctDown},
        {"again up", 2, 30, 2, sctUp},
        {"another column keeps the direction", 3, 40, 3, sctUp},
        {"3 pixels from the left edge does not sort", 2, 3, 3, sctUp},
        {"3 pixels from the right edge does not sort", 2, -3, 3, sctUp},
        {"4 pixels from the left edge sorts", 2, 4, 2, sctUp},
    };
    for (const Step& s : steps) {
        CAPTURE(std::string(s.name));
        const TRect r = f.grid->CellRect(s.col, 0);
        // A negative dx counts from the right edge: -3 gives Right - 3.
        const int x = s.dx >= 0 ? r.Left + s.dx : r.Right + s.dx;
        f.click(TPoint(x, (r.Top + r.Bottom) / 2));
        CHECK(f.grid->SortColNumber() == s.sortCol);
        CHECK(f.grid->SortColType() == s.type);
    }
    // The last sort is also recorded class-wide: the grid itself and the id, not the position, of
    // its column.
    CHECK(VX_common_grid::m_sort_grid == f.grid);
    CHECK(VX_common_grid::m_sort_col_id == f.grid->get_col_id(2));
}

TEST_CASE("no sorting outside the headers, without the compare event or when the application refuses")
{
    struct Case {
        const char* name;
        bool compare;
        bool refuse;
        bool outside;   // right of the last column instead of over a header
        bool dataRow;
    };
    const Case cases[] = {
        {"right of the last column", true, false, true, false},
        {"over a data row", true, false, false, true},
        {"without OnSortCol", false, false, false, false},
        {"OnCanSortCol refuses", true, true, false, false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        CommonGridForm<> f(3, 6, 80, 420);
        if (c.compare)
            f.grid->OnSortCol = [](TObject*, int, void*, void*) { return 0; };
        // Stays -1 if OnCanSortCol is never asked.
        int asked = -1;
        if (c.refuse)
            f.grid->OnCanSortCol = [&](TObject* sender, int colId) {
                CHECK(sender == f.grid);
                asked = colId;
                return false;
            };
        const TRect last = f.grid->CellRect(2, 0);
        // The click lands 20 pixels right of the last header, in the middle of a data cell, or in
        // the middle of a header.
        const TPoint at = c.outside ? TPoint(last.Right + 20, (last.Top + last.Bottom) / 2)
                          : c.dataRow ? f.middle(1, 2)
                                      : f.middle(1, 0);
        f.click(at);
        // In none of the cases may a sort column be set.
        CHECK(f.grid->SortColNumber() == -1);
        if (c.refuse)
            CHECK(asked == f.grid->get_col_id(1));
    }
}

TEST_CASE("the hint shows a cut one-line text over its cell and nothing for a text that fits")
{
    CommonGridForm<> f(4, 6, 80, 420);
    // In one-line list mode cut texts get hints in any data column, unlike the next case.
    f.grid->SetOneLineList(true);
    const UnicodeString longText = L"A rather long description of a wall layer that does not fit";
    // The same long text sits in a data cell, in column 0 and in the header row, to show where
    // hints appear.
    f.texts[{2, 2}] = longText;
    f.texts[{2, 3}] = L"Fits";
    f.texts[{0, 2}] = longText;
    f.texts[{2, 0}] = longText;
    // The hint window is one per class, so every hover below uses this window.
    VX_HintWindow* hint = VX_common_grid::m_hint;

    f.hover(f.middle(2, 2));
    REQUIRE(hint->Active());
    CHECK(hint->Caption() == longText);
    CHECK_FALSE(hint->MultiLine);
    // Over the text: its top-left one pixel up and left of where the cell's text starts, its
    // bottom 3 pixels above the cell's bottom edge, wider than the cell.
    const TRect cell = f.grid->CellRect(2, 2);
    const TPoint cellTopLeft = f.grid->ClientToScreen(TPoint(cell.Left, cell.Top));
    const TPoint cellBottom = f.grid->ClientToScreen(TPoint(cell.Left, cell.Bottom));
    CHECK(hint->Left() == cellTopLeft.X - 1);
    CHECK(hint->Top() == cellTopLeft.Y - 1);
    CHECK(hint->Top() + hint->Height() == cellBottom.Y - 3);
    CHECK(hint->Width() > cell.Width());
    // Its width: the text's on one line in the cell's font, plus 6 and the pixel on the left.
    {
        HDC dc = CreateCompatibleDC(nullptr);
        // Measured in the grid's font 0, the font the expected width is derived from.
        HGDIOBJ old = SelectObject(dc, f.grid->getDcFont(0).font->Handle());
        SIZE size{};
        GetTextExtentPoint32W(dc, longText.c_str(), longText.Length(), &size);
        SelectObject(dc, old);
        DeleteDC(dc);
        // A 300-pixel text extent, say, gives a hint 307 wide.
        CHECK(hint->Width() == size.cx + 7);
    }

    // A text that fits hides the hint; back over the cut text it shows again.
    f.hover(f.middle(2, 3));
    CHECK_FALSE(hint->Active());
    f.hover(f.middle(2, 2));
    CHECK(hint->Active());
    // Column 0 and the header row give no hint even for the same cut text.
    f.hover(f.middle(0, 2));
    CHECK_FALSE(hint->Active());
    f.hover(f.middle(2, 2));
    f.hover(f.middle(2, 0));
    CHECK_FALSE(hint->Active());
    // A hint window that goes away from under the cursor makes the system move the mouse over
    // the grid again, which would show the hint anew: the cursor waits elsewhere meanwhile.
    auto park_cursor = [] { SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 10, GetSystemMetrics(SM_CYSCREEN) - 10); };
    f.hover(f.middle(2, 2));
    REQUIRE(hint->Active());
    park_cursor();
    // Losing the focus closes the hint.
    f.post(WM_KILLFOCUS, 0, TPoint());
    CHECK_FALSE(hint->Active());
    f.hover(f.middle(2, 2));
    REQUIRE(hint->Active());
    park_cursor();
    // A click closes the hint as well; the button up follows so that no button stays down
    // afterwards.
    f.post(WM_LBUTTONDOWN, MK_LBUTTON, f.middle(2, 2));
    CHECK_FALSE(hint->Active());
    f.post(WM_LBUTTONUP, 0, f.middle(2, 2));
}

TEST_CASE("without a one-line list only the columns that ask for hints show them")
{
    CommonGridForm<> f(4, 6, 80, 420);
    const UnicodeString longText = L"Another description far too long for its narrow column";
    f.texts[{1, 2}] = longText;
    f.texts[{2, 2}] = longText;
    // Only column 2 asks for hints; column 1 has the same cut text without the flag.
    f.grid->Columns()->Items(2)->Hint = true;
    VX_HintWindow* hint = VX_common_grid::m_hint;

    f.hover(f.middle(1, 2));
    CHECK_FALSE(hint->Active());
    f.hover(f.middle(2, 2));
    CHECK(hint->Active());
    CHECK(hint->Caption() == longText);
}

TEST_CASE("a text wider than the screen is hinted on several lines from the screen's left edge")
{
    CommonGridForm<> f(4, 6, 80, 420);
    f.grid->SetOneLineList(true);
    std::wstring words;
    // Sixty numbered words, about ten characters each, are meant to be wider than the screen in
    // the cell's font.
    for (int i = 0; i < 60; ++i)
        words += L"segment" + std::to_wstring(i) + L" ";
    f.texts[{2, 2}] = UnicodeString(words.c_str());
    VX_HintWindow* hint = VX_common_grid::m_hint;

    f.hover(f.middle(2, 2));
    REQUIRE(hint->Active());
    CHECK(hint->MultiLine);
    // The hint starts one pixel in from the screen's left edge and stays within the screen's width
    // less 2.
    CHECK(hint->Left() == 1);
    CHECK(hint->Width() <= GetSystemMetrics(SM_CXSCREEN) - 2);
    // Several lines of the cell's font.
    CHECK(hint->Height() > 2 * f.grid->getDcFont(0).height);
}

namespace {

// Written by the out-of-context hook, whose callbacks come through this thread's message loop,
// hence the ProcessMessages calls below.
int selectionEvents = 0;

void CALLBACK count_selection(HWINEVENTHOOK, DWORD, HWND, LONG object, LONG, DWORD, DWORD)
{
    // Only selection events whose object is OBJID_CLIENT count; events for other objects are
    // ignored.
    if (object == OBJID_CLIENT)
        ++selectionEvents;
}

} // namespace

TEST_CASE("a recount tells accessibility clients nothing while it moves the current row")
{
    CommonGridForm<> f(3, 6);
    for (int i = 0; i < 5; ++i)
        f.grid->items.push_back(nullptr);
    f.grid->ForceRedraw(true);
    // The hook covers only this process and only EVENT_OBJECT_SELECTION.
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_SELECTION, EVENT_OBJECT_SELECTION, nullptr, count_selection,
                                         GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    REQUIRE(hook != nullptr);
    selectionEvents = 0;
    // An ordinary move of the current row, to show that the hook catches events at all.
    f.grid->setRow(5);
    Application->ProcessMessages();
    // The hook works here: an ordinary move is announced.
    CHECK(selectionEvents > 0);

    selectionEvents = 0;
    // Two items force current row 5 down to 2 during the recount, a move that must raise no
    // selection event.
    f.grid->items.resize(2);
    f.grid->ForceRedraw(true);
    Application->ProcessMessages();
    CHECK(f.grid->Row() == 2);
    CHECK(selectionEvents == 0);
    UnhookWinEvent(hook);
}
