// The column grid's ids and positions: hides, shows, exchanges, fixed columns over hidden ones,
// column moves, the shared free width, the layout records and input that names no column.
#include "column_grid_fixture.h"

#include "grid_config.h"
#include "vx_standard_edit.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace vcl;
using column_grid_test::ColumnGridForm;
using column_grid_test::TestColumnGrid;

// A grid built here without the fixture never runs the set-up, so ids and positions are still the
// same numbers and nothing is mapped yet.
TEST_CASE("before the set-up ids are positions; after it -2 passes and other ids outside the grid have none")
{
    Application->ProcessMessages();
    TForm* form = New<TForm>(nullptr);
    auto* grid = New<TestColumnGrid>(form);
    grid->SetParent(form);
    grid->SetColCount(8);
    CHECK(grid->get_col_id(5) == 5);
    CHECK(grid->get_col_nr(5) == 5);
    // Before the set-up, -2 and an id past the eight columns both come back unchanged.
    CHECK(grid->get_col_id(-2) == -2);
    CHECK(grid->get_col_id(20) == 20);
    // A width of -1 is how a hidden column shows in ColWidths; getColHidden reads it back for
    // column 3 only.
    grid->SetColWidths(3, -1);
    CHECK(grid->getColHidden(3));
    CHECK_FALSE(grid->getColHidden(4));
    CHECK(grid->FixedCols() == 0);
    // Freeing the form also frees the grid, which it owns.
    form->Free();

    // The fixture's grid has five columns, so 5, 6 and 100 name none; after its set-up only -2
    // passes through and every other such value maps to -1.
    ColumnGridForm f;
    for (int value : {-2, -1, 5, 6, 100}) {
        CAPTURE(value);
        const int expected = value == -2 ? -2 : -1;
        CHECK(f.grid->get_col_id(value) == expected);
        CHECK(f.grid->get_col_nr(value) == expected);
    }
    // An id with no column reports hidden, the same as -1.
    CHECK(f.grid->getColHidden(5));
    CHECK(f.grid->getColHidden(-1));
}

TEST_CASE("hiding remembers a column's width and showing gives it back")
{
    struct Step {
        int id;
        bool hide;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> widths;   // by position afterwards
    };
    // The fixture starts at 30 then 60 for the other four. For example, hiding id 2 turns position
    // 2 into -1, and showing it brings back the 60 stored at hiding. Hiding twice must not
    // overwrite the stored 60 with -1.
    const Case cases[] = {
        {"hide one", {{2, true}}, {30, 60, -1, 60, 60}},
        {"hide and show", {{2, true}, {2, false}}, {30, 60, 60, 60, 60}},
        {"hiding twice keeps the width", {{2, true}, {2, true}, {2, false}}, {30, 60, 60, 60, 60}},
        {"two hidden, one shown", {{1, true}, {3, true}, {1, false}}, {30, 60, 60, -1, 60}},
        {"showing a shown column changes nothing", {{4, false}}, {30, 60, 60, 60, 60}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        // A fresh fixture per case, so one case's steps never carry into the next.
        ColumnGridForm f;
        for (const Step& step : c.steps)
            f.grid->setColHidden(step.id, step.hide);
        CHECK(f.widths() == c.widths);
    }

    // A width changed while the column showed is the one it gets back.
    ColumnGridForm f;
    // No exchange has run, so id 2 sits at position 2 and ColWidths(2) reads the same column.
    f.grid->set_width(2, 85);
    f.grid->setColHidden(2, true);
    CHECK(f.grid->getRememberedWidth(2) == 85);
    f.grid->setColHidden(2, false);
    CHECK(f.grid->ColWidths(2) == 85);
    // A hidden column keeps hidden when given a width; it comes back with it.
    f.grid->setColHidden(3, true);
    // A width given to a hidden column goes only to the remembered width: ColWidths stays -1 until
    // the column is shown.
    f.grid->set_width(3, 44);
    CHECK(f.grid->ColWidths(3) == -1);
    f.grid->setColHidden(3, false);
    CHECK(f.grid->ColWidths(3) == 44);
}

TEST_CASE("exchanges move ids and, when asked, widths")
{
    struct Exchange {
        int p1, p2;
        bool widths;
    };
    struct Case {
        const char* name;
        std::vector<Exchange> exchanges;
        std::vector<int> order;
        std::vector<int> widths;
    };
    // All widths differ, so a width that moved is seen at its new position.
    const std::vector<int> start{30, 50, 60, 70, 80};
    // Traced: exchanging positions 1 and 3 gives order {0, 3, 2, 1, 4}. In the chain, {1, 2} gives
    // {0, 2, 1, 3, 4}, and then {2, 4} swaps ids 1 and 4 to {0, 2, 4, 3, 1}. Positions 5 and -1
    // are outside the grid, so neither exchange touches ids or widths.
    const Case cases[] = {
        {"ids only", {{1, 3, false}}, {0, 3, 2, 1, 4}, {30, 50, 60, 70, 80}},
        {"ids and widths", {{1, 3, true}}, {0, 3, 2, 1, 4}, {30, 70, 60, 50, 80}},
        {"back again", {{1, 3, true}, {3, 1, true}}, {0, 1, 2, 3, 4}, {30, 50, 60, 70, 80}},
        {"a chain", {{1, 2, false}, {2, 4, false}}, {0, 2, 4, 3, 1}, {30, 50, 60, 70, 80}},
        {"a position outside the grid changes nothing", {{1, 5, true}, {-1, 2, true}}, {0, 1, 2, 3, 4}, start},
        {"a column with itself changes nothing", {{2, 2, true}}, {0, 1, 2, 3, 4}, start},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        ColumnGridForm f(start);
        // The sort column is set by id before any exchange, so the checks below show whether its
        // position followed id 3.
        f.grid->SetSortColId(3);
        for (const Exchange& e : c.exchanges)
            f.grid->ExchangeColumns(e.p1, e.p2, e.widths);
        CHECK(f.order() == c.order);
        CHECK(f.widths() == c.widths);
        // Each id must come back through its position, so the id and position maps stay each
        // other's inverse.
        for (int id = 0; id < 5; ++id)
            CHECK(f.grid->get_col_id(f.grid->get_col_nr(id)) == id);
        // The sort column stays with its id.
        CHECK(f.grid->SortColNumber() == f.grid->get_col_nr(3));
        CHECK(f.grid->SortColId() == 3);
    }
}

TEST_CASE("fixed columns are counted in positions and reach past hidden ones")
{
    struct Case {
        const char* name;
        std::vector<int> hidden;
        int fixed;
        int frameworkFixed;
    };
    // The framework's count is extended past hidden columns that start at the requested count:
    // with 2 requested and column 2 hidden it becomes 3, and with 2 and 3 hidden it becomes 4. A
    // hidden column before the count does not extend it. When every column from the count on is
    // hidden, and when none is requested, the framework count stays at 1.
    const Case cases[] = {
        {"nothing hidden", {}, 2, 2},
        {"column 2 hidden fixes the first three", {2}, 2, 3},
        {"two hidden in a row", {2, 3}, 2, 4},
        {"a hidden column before the count changes nothing", {1}, 2, 2},
        {"every column from the count on hidden keeps the count as it was", {2, 3, 4}, 2, 1},
        {"none fixed", {0}, 0, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        ColumnGridForm f;
        for (int id : c.hidden)
            f.grid->setColHidden(id, true);
        f.grid->SetFixedCols(c.fixed);
        CHECK(f.grid->FixedCols() == c.frameworkFixed);
        // getFixedCols keeps the requested count, whatever the framework count became.
        CHECK(f.grid->getFixedCols() == c.fixed);
    }

    // Showing the column again gives the stored count back.
    ColumnGridForm f;
    f.grid->setColHidden(2, true);
    f.grid->SetFixedCols(2);
    CHECK(f.grid->FixedCols() == 3);
    // Showing the column again recomputes the framework count from the stored 2.
    f.grid->setColHidden(2, false);
    CHECK(f.grid->FixedCols() == 2);
}

TEST_CASE("a column move rotates the ids the way the framework moved the cells")
{
    struct Case {
        int from, to;
        std::vector<int> order;
    };
    // A move takes the id at from to position to and shifts the ones between by one: moving 1 to 3
    // gives {0, 2, 3, 1, 4}, and moving 3 to 1 gives {0, 3, 1, 2, 4}.
    const Case cases[] = {
        {1, 3, {0, 2, 3, 1, 4}},
        {3, 1, {0, 3, 1, 2, 4}},
        {1, 4, {0, 2, 3, 4, 1}},
        {4, 1, {0, 4, 1, 2, 3}},
        {2, 3, {0, 1, 3, 2, 4}},
        // Onto itself: nothing (the rotation would never end).
        {2, 2, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.from);
        CAPTURE(c.to);
        ColumnGridForm f({30, 50, 60, 70, 80});
        // ColumnMoved is called directly, in the way the framework calls it after it has moved the
        // cells.
        f.grid->ColumnMoved(c.from, c.to);
        CHECK(f.order() == c.order);
        // The framework moved the widths; the move of ids leaves them.
        CHECK(f.widths() == std::vector<int>{30, 50, 60, 70, 80});
    }
}

TEST_CASE("align id -2 splits the free width among the Align columns, the last one taking the odd pixel")
{
    struct Case {
        int clientWidth;
        int minWidth;
        int first, second;
    };
    // For 356 the free width is 201, so the first column gets 100 and the last 101. For 357 it is
    // 202, split 101 and 101. For 175 it is 20, and the two halves of 10 fall below the minimum of
    // 40, so each column gets 40.
    const Case cases[] = {
        // 5 grid lines and the other three columns (30 + 60 + 60) leave clientWidth - 155.
        {355, 10, 100, 100},
        {356, 10, 100, 101},
        {357, 10, 101, 101},
        {175, 40, 40, 40},
    };
    for (const Case& c : cases) {
        CAPTURE(c.clientWidth);
        ColumnGridForm f({30, 60, 60, 60, 60});
        // With no exchange, the items at indexes 2 and 4 are also the columns at positions 2 and
        // 4.
        f.grid->Columns()->Items(2)->Align = true;
        f.grid->Columns()->Items(4)->Align = true;
        f.grid->SetAlignColMinWidth(c.minWidth);
        // -2 selects no single column: every column whose Align flag is set takes a share.
        f.grid->SetAlignColNumber(-2);
        CHECK(f.grid->AlignColNumber() == -2);
        // Measured for a given width: with valid data each new width would recompute for the client width.
        f.grid->DontUpdateView();
        f.grid->recalcAlignColSize(c.clientWidth);
        CHECK(f.grid->ColWidths(2) == c.first);
        CHECK(f.grid->ColWidths(4) == c.second);
        // A column without the flag keeps its 60.
        CHECK(f.grid->ColWidths(1) == 60);
    }

    // A hidden Align column takes no share.
    ColumnGridForm f({30, 60, 60, 60, 60});
    f.grid->Columns()->Items(2)->Align = true;
    f.grid->Columns()->Items(4)->Align = true;
    f.grid->setColHidden(2, true);
    f.grid->SetAlignColNumber(-2);
    f.grid->DontUpdateView();
    f.grid->recalcAlignColSize(355);
    CHECK(f.grid->ColWidths(2) == -1);
    CHECK(f.grid->ColWidths(4) == 200);
}

namespace {

// One column entry of a layout record, in the order the record lists it.
struct RecordEntry {
    std::string id;
    int width;
    bool hidden;
};

// Clears the record's list before adding, so refilling the same record replaces its entries and
// does not append to them.
void fill_record(config::Grid& record, const std::vector<RecordEntry>& entries, bool alignCol)
{
    record.AlignCol = alignCol;
    record.Columns->Clear();
    for (const RecordEntry& e : entries) {
        config::Column* column = record.Columns->Add();
        column->Id = AnsiString(e.id.c_str());
        column->Width = e.width;
        column->Hidden = e.hidden;
    }
}

// Reads the ids in record order, after the grid has written its corrections back.
std::vector<std::string> record_ids(const config::Grid& record)
{
    std::vector<std::string> ids;
    for (int i = 0; i < record.Columns->Count(); ++i)
        ids.push_back(record.Columns->getColumn(i)->Id.str());
    return ids;
}

} // namespace

TEST_CASE("a layout record puts every column in exactly one place")
{
    struct Case {
        const char* name;
        std::vector<RecordEntry> entries;
        std::vector<int> order;
        std::vector<int> widths;
        std::vector<std::string> recordAfter;
    };
    // The unknown entry "gone" is dropped and the rest keep their order. A missing c2 is put back
    // at index 2 with its default width 60, giving c0, c4, c2, c3, c1. A second c4 is dropped
    // first; otherwise index 2 would fall between the two c4 entries. Widths 3 and -1 become the
    // minimum 10, and only c3 is hidden, by its flag.
    const Case cases[] = {
        {"the record's order and widths",
         {{"c0", 30, false}, {"c3", 90, false}, {"c1", 40, false}, {"c2", 50, true}, {"c4", 70, false}},
         {0, 3, 1, 2, 4},
         {30, 90, 40, -1, 70},
         {"c0", "c3", "c1", "c2", "c4"}},
        {"an entry naming no column is dropped",
         {{"c0", 30, false}, {"gone", 99, false}, {"c4", 45, false}, {"c3", 90, false}, {"c2", 50, false}, {"c1", 40, false}},
         {0, 4, 3, 2, 1},
         {30, 45, 90, 50, 40},
         {"c0", "c4", "c3", "c2", "c1"}},
        {"a column missing from the record is inserted at its id's index",
         {{"c0", 30, false}, {"c4", 45, false}, {"c3", 90, false}, {"c1", 40, false}},
         {0, 4, 2, 3, 1},
         {30, 45, 60, 90, 40},
         {"c0", "c4", "c2", "c3", "c1"}},
        {"a repeated entry is dropped before missing columns go in",
         {{"c0", 30, false}, {"c4", 45, false}, {"c4", 46, false}, {"c3", 90, false}, {"c1", 40, false}},
         {0, 4, 2, 3, 1},
         {30, 45, 60, 90, 40},
         {"c0", "c4", "c2", "c3", "c1"}},
        {"an unknown entry and a missing column in one record",
         {{"c0", 30, false}, {"x", 1, false}, {"c4", 45, false}, {"c3", 90, false}, {"c1", 40, false}},
         {0, 4, 2, 3, 1},
         {30, 45, 60, 90, 40},
         {"c0", "c4", "c2", "c3", "c1"}},
        {"a width below the minimum gives the minimum; only Hidden hides",
         {{"c0", 30, false}, {"c1", 3, false}, {"c2", -1, false}, {"c3", 0, true}, {"c4", 70, false}},
         {0, 1, 2, 3, 4},
         {30, 10, 10, -1, 70},
         {"c0", "c1", "c2", "c3", "c4"}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        ColumnGridForm f;
        config::Grids grids;
        config::Grid* record = grids.Add(L"test.grid");
        fill_record(*record, c.entries, false);
        f.grid->SetColumnsFromGridData(record);
        CHECK(f.order() == c.order);
        CHECK(f.widths() == c.widths);
        // SetColumnsFromGridData rewrites the record itself, so the record ends up matching the
        // grid.
        CHECK(record_ids(*record) == c.recordAfter);
        for (int id = 0; id < 5; ++id)
            CHECK(f.grid->get_col_id(f.grid->get_col_nr(id)) == id);
    }
}

TEST_CASE("a layout record written by one grid restores the layout in another")
{
    config::Grids grids;
    {
        // The grid's scope ends before the load below, so only the record carries the layout to
        // the second grid.
        ColumnGridForm f({30, 60, 60, 60, 60}, 6, 2);
        f.grid->ExchangeColumns(1, 3, true);
        f.grid->set_width(4, 77);
        // Id 1 now sits at position 3, so the record marks its fourth entry hidden and keeps its
        // 60.
        f.grid->setColHidden(1, true);
        f.grid->SetOneLineList(true);
        grids.SaveGridColumns(f.grid);
        REQUIRE(grids.Count() == 1);
        const config::Grid* record = grids.getGrid(0);
        CHECK(record->Name == UnicodeString(L"test.grid"));
        CHECK(record->AlignCol);
        CHECK(record->OneLineList);
        CHECK(record_ids(*record) == std::vector<std::string>{"c0", "c3", "c2", "c1", "c4"});
        CHECK(record->Columns->getColumn(3)->Hidden);
        CHECK(record->Columns->getColumn(3)->Width == 60);
        CHECK(record->Columns->getColumn(4)->Width == 77);
        // A second save rewrites the same record.
        grids.SaveGridColumns(f.grid);
        CHECK(grids.Count() == 1);
    }
    ColumnGridForm g({30, 60, 60, 60, 60}, 6, 2);
    grids.LoadGridColumns(g.grid);
    CHECK(g.order() == std::vector<int>{0, 3, 2, 1, 4});
    // Positions changed, so the widths are looked up through each id's position.
    CHECK(g.grid->ColWidths(g.grid->get_col_nr(1)) == -1);
    CHECK(g.grid->ColWidths(g.grid->get_col_nr(4)) == 77);
    CHECK(g.grid->OneLineList());
    CHECK(g.grid->AlignColNumber() == 2);

    // A name differing only in letter case is another grid's.
    ColumnGridForm h({30, 60, 60, 60, 60}, 6, -1, 1, 500, 200, "TEST.GRID");
    grids.LoadGridColumns(h.grid);
    CHECK(h.order() == std::vector<int>{0, 1, 2, 3, 4});
    grids.SaveGridColumns(h.grid);
    CHECK(grids.Count() == 2);
    CHECK(grids.FindGridConfig(L"TEST.GRID") == grids.getGrid(1));
}

TEST_CASE("the default align column keeps its own width when the record says it was on")
{
    // Columns without ids of their own: their ids are their decimal numbers.
    ColumnGridForm f({30, 60, 60, 60, 60}, 6, 3, 1, 500, 200, "test.grid", true);
    REQUIRE(f.grid->Columns()->Items(3)->Id == AnsiString("3"));
    config::Grids grids;
    config::Grid* record = grids.Add(L"test.grid");
    // With AlignCol on, the align column, id 3, moves to position 1 but takes neither the record's
    // 15 nor its Hidden flag.
    fill_record(*record, {{"0", 30, false}, {"3", 15, true}, {"1", 40, false}, {"2", 50, false}, {"4", 70, false}}, true);
    f.grid->SetColumnsFromGridData(record);
    CHECK(f.order() == std::vector<int>{0, 3, 1, 2, 4});
    CHECK(f.grid->ColWidths(1) > 15);
    CHECK(f.grid->AlignColNumber() == 3);

    // With AlignCol off, the record's entry applies in full: there is no align column, and the
    // width becomes 15.
    fill_record(*record, {{"0", 30, false}, {"3", 15, false}, {"1", 40, false}, {"2", 50, false}, {"4", 70, false}}, false);
    f.grid->SetColumnsFromGridData(record);
    CHECK(f.grid->AlignColNumber() == -1);
    CHECK(f.grid->ColWidths(1) == 15);
}

TEST_CASE("set_to_default puts every id back at its own position with its description")
{
    // Unequal widths make each id's default width visible in the check below.
    ColumnGridForm f({30, 60, 61, 62, 63});
    f.grid->SetSortColId(2);
    f.grid->ExchangeColumns(1, 4, true);
    f.grid->ExchangeColumns(2, 3, true);
    f.grid->setColHidden(0, true);
    // This marks the description of column 4 hidden, which set_to_default then follows, while the
    // runtime hiding of id 0 is undone.
    f.grid->Columns()->Items(4)->Hidden = true;
    f.grid->set_to_default();
    CHECK(f.order() == std::vector<int>{0, 1, 2, 3, 4});
    CHECK(f.widths() == std::vector<int>{30, 60, 61, 62, -1});
    // The sort column follows id 2 back to position 2.
    CHECK(f.grid->SortColNumber() == 2);
}

TEST_CASE("ids and positions that name no column reach no list")
{
    ColumnGridForm f;
    const std::vector<int> widths = f.widths();
    auto* edit = New<VX_standard_edit>(f.form);
    // Each value names no column among the five, whether it is used as an id or as a position.
    for (int bad : {-1, 5, 1000, -1000}) {
        CAPTURE(bad);
        f.grid->set_width(bad, 33);
        f.grid->setColHidden(bad, true);
        f.grid->setColWidths(bad, 33);
        f.grid->ExchangeColumns(bad, 1, true);
        // An unknown id has position -1: the editor list must not be written before its start.
        f.grid->setColEditors(bad, edit);
        CHECK(f.grid->getColEditors(bad) == nullptr);
        // An unknown id has no remembered width, so -1 comes back.
        CHECK(f.grid->getRememberedWidth(bad) == -1);
    }
    CHECK(f.widths() == widths);
    CHECK(f.order() == std::vector<int>{0, 1, 2, 3, 4});
    // The qualified call reads the editor list by position, showing that no slot received the
    // editor.
    for (int position = 0; position < 5; ++position)
        CHECK(f.grid->VX_editors_grid::getColEditors(position) == nullptr);
}

TEST_CASE("the set-up computes missing widths, takes the record's id and leaves the menu's chooser shown")
{
    // A width of 0 makes the set-up measure the column.
    ColumnGridForm f({0, 60, 0, 60, 60});
    CHECK(f.grid->Id() == UnicodeString(L"test.grid"));
    CHECK(f.grid->Columns()->Count() == 5);
    CHECK(f.grid->Columns()->Items(1)->Id == AnsiString("c1"));
    // Column 0 adds the button's width to its caption; column 2 measures its caption alone.
    const int first = f.grid->Columns()->Items(0)->Width;
    const int third = f.grid->Columns()->Items(2)->Width;
    // Column 0 adds the menu button's width plus one pixel to its measured caption.
    CHECK(first == third + f.grid->ButtonWidth() + 1);
    CHECK(f.grid->ColWidths(2) == third);
    CHECK(f.grid->MenuItem(0)->Visible());
    CHECK(f.grid->Options() == TGridOptions{goVertLine, goHorzLine, goColSizing, goEditing, goThumbTracking});
    CHECK(f.grid->UseChecks());
    CHECK(f.grid->getGridTitle() == UnicodeString(L"test.grid"));
    // The document name is the file name without folder and extension, the export folder keeps its
    // trailing backslash, and the title puts the document name before the grid id.
    f.grid->SetDocumentNameFromFileName(L"C:\\data\\plans\\house.ifc");
    CHECK(f.grid->DocumentName() == UnicodeString(L"house"));
    CHECK(f.grid->ExportFolder() == UnicodeString(L"C:\\data\\plans\\"));
    CHECK(f.grid->getGridTitle() == UnicodeString(L"house - test.grid"));
}

TEST_CASE("the sort arrows come from the module's own bitmaps: 7 x 8, black on white, pointing their way")
{
    for (bool up : {true, false}) {
        CAPTURE(up);
        HMODULE module = GetModuleHandleW(nullptr);
        // The bitmaps must be resources of the running module, of type RT_BITMAP (2).
        REQUIRE(FindResourceW(module, up ? L"UP" : L"DOWN", MAKEINTRESOURCEW(2)) != nullptr);
        TBitmap* arrow = up ? VX_standard_grid::sortArrows.GetBitmapArrowUp() : VX_standard_grid::sortArrows.GetBitmapArrowDown();
        REQUIRE(arrow->Width() == 7);
        REQUIRE(arrow->Height() == 8);
        for (int y = 0; y < 8; ++y) {
            std::string line;
            for (int x = 0; x < 7; ++x)
                line += (ColorToRGB(arrow->Canvas()->Pixels(x, y)) & 0xFFFFFF) == 0 ? '#' : '.';
            static const char* const down[8] = {".......", ".......", "#######", ".#####.",
                                                "..###..", "...#...", ".......", "......."};
            // The up arrow is the down pattern read bottom to top.
            CHECK(line == (up ? down[7 - y] : down[y]));
        }
    }
}

TEST_CASE("fitting the column widths leaves hidden columns hidden and the align column to its rule")
{
    // The align column is 2.
    ColumnGridForm f({30, 200, 200, 200, 200}, 6, 2);
    f.grid->setColHidden(3, true);
    f.grid->AdjustAllColSizes(0);
    // Fitting the widths does not show the hidden column.
    CHECK(f.grid->ColWidths(3) == -1);
    for (int position : {1, 4}) {
        CAPTURE(position);
        // "r5c1" and "Col 1" fit in far less than the 200 pixels the column had.
        CHECK(f.grid->ColWidths(position) < 100);
        CHECK(f.grid->ColWidths(position) >= VX_standard_grid::minColumnWidth);
    }
    // The align column takes what the others left.
    int used = f.grid->ColCount() * f.grid->GridLineWidth();
    for (int position : {0, 1, 4})
        used += f.grid->ColWidths(position);
    // The align column gets the remainder, but never less than its minimum.
    CHECK(f.grid->ColWidths(2) == std::max(f.grid->ClientWidth() - used, f.grid->AlignColMinWidth()));
}

TEST_CASE("the default colours are those a fixed or a plain cell of the grid resolves to")
{
    ColumnGridForm f;
    TEXT_ELEM fixed{}, plain{};
    // true asks for the fixed-cell colours and false for the plain-cell ones.
    f.grid->get_default_colors(true, fixed);
    f.grid->get_default_colors(false, plain);
    const TEXT_ELEM* elems = f.grid->TextElems();
    // The checks compare against text elements 1 and 9 of the grid.
    CHECK(fixed.textColor == elems[1].textColor);
    CHECK(fixed.bgColor == elems[1].bgColor);
    CHECK(plain.textColor == elems[9].textColor);
    CHECK(plain.bgColor == elems[9].bgColor);
    CHECK(plain.font == elems[9].font);
}

TEST_CASE("the set-up's own cell moves reach no cell-change handler, which is back afterwards")
{
    ColumnGridForm f;
    int calls = 0;
    f.grid->OnSelectCell = [&](TObject*, int, int, bool&) { ++calls; };
    // A user's SetCol reaches the handler, which shows it is attached.
    f.grid->SetCol(3);
    REQUIRE(calls == 1);
    f.grid->Columns()->Items(1)->Hidden = true;
    // The set-up runs again with the grid's own record. Column 1 is now hidden in the
    // descriptions, and the set-up's move of the current column must not call the handler.
    f.grid->init_grid(f.grid->InitGridRecord(), false);
    CHECK(calls == 1);
    CHECK(f.grid->Col() == 2);
    // The set-up puts the handler back after its own moves.
    REQUIRE(f.grid->OnSelectCell);
    f.grid->SetCol(4);
    CHECK(calls == 2);
}
