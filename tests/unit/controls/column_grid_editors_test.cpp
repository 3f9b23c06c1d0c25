// The column grid's editors: each stays with its column id while columns are exchanged, moved,
// laid out from a record or put back to the default; an editor chosen by OnGetEditor is made to
// report to this grid.
#include "column_grid_fixture.h"

#include "grid_config.h"
#include "vx_grid_capability.h"
#include "vx_standard_edit.h"

#include <doctest/doctest.h>

using namespace vcl;
using column_grid_test::ColumnGridForm;

// Two editors, on ids 1 and 4, are checked after each rearrangement both by id and at the position
// their id now holds, so editors kept by position instead of by id would fail here.
TEST_CASE("an editor stays with its column id and stays attached")
{
    ColumnGridForm f;
    auto* edit = New<VX_standard_edit>(f.form);
    auto* other = New<VX_standard_edit>(f.form);
    f.grid->setColEditors(1, edit);
    f.grid->setColEditors(4, other);
    // The base class's getColEditors is given a display position, while the grid's own
    // getColEditors takes a column id; check feeds the base one get_col_nr of each id.
    auto positionEditor = [&](int position) { return f.grid->VX_editors_grid::getColEditors(position); };
    auto check = [&](const char* step) {
        CAPTURE(step);
        CHECK(positionEditor(f.grid->get_col_nr(1)) == edit);
        CHECK(positionEditor(f.grid->get_col_nr(4)) == other);
        CHECK(f.grid->getColEditors(1) == edit);
        for (int id : {0, 2, 3})
            CHECK(f.grid->getColEditors(id) == nullptr);
        // Every rearrangement must leave both editors' capability pointing at this grid.
        CHECK(VX_editors_grid::getGridCapability(edit)->grid == f.grid);
        CHECK(VX_editors_grid::getGridCapability(other)->grid == f.grid);
    };
    f.grid->ExchangeColumns(1, 3, true);
    check("exchange");
    f.grid->ExchangeColumns(3, 4, false);
    check("exchange with the other editor's column");
    f.grid->ColumnMoved(1, 4);
    check("column moved right");
    f.grid->ColumnMoved(4, 2);
    check("column moved left");
    // The record lists ids c0 c4 c2 c1 c3, so after SetColumnsFromGridData id 1 sits at position 3
    // and id 4 at position 1.
    config::Grids grids;
    config::Grid* record = grids.Add(L"test.grid");
    for (const char* id : {"c0", "c4", "c2", "c1", "c3"})
        record->Columns->Add()->Id = AnsiString(id);
    f.grid->SetColumnsFromGridData(record);
    CHECK(f.order() == std::vector<int>{0, 4, 2, 1, 3});
    check("layout record");
    // set_to_default puts every id back at its own position, so id 1's editor is found again at
    // position 1.
    f.grid->set_to_default();
    check("default layout");
    CHECK(positionEditor(1) == edit);
}

TEST_CASE("an editor a column description names is the column's after the set-up")
{
    Application->ProcessMessages();
    ColumnGridForm f;
    auto* edit = New<VX_standard_edit>(f.form);
    // The editor is named only on the column description; running init_grid again with the grid's
    // own record has to carry it over to column id 2.
    f.grid->Columns()->Items(2)->Editor = edit;
    f.grid->init_grid(f.grid->InitGridRecord(), false);
    CHECK(f.grid->getColEditors(2) == edit);
}

TEST_CASE("OnGetEditor chooses a cell's editor by column id and the chosen one reports to this grid")
{
    ColumnGridForm f;
    ColumnGridForm lender;
    auto* own = New<VX_standard_edit>(f.form);
    auto* lent = New<VX_standard_edit>(lender.form);
    f.grid->setColEditors(2, own);
    lender.grid->setColEditors(1, lent);
    // After the exchange, position 3 holds id 2, so cell (3, 2) asks OnGetEditor for column id 2
    // and row 2.
    f.grid->ExchangeColumns(2, 3, true);
    std::vector<std::pair<int, int>> asked;
    // The handler leaves the editor alone except in row 4, where it hands over the editor attached
    // to the other grid.
    f.grid->OnGetEditor = [&](TObject*, int colId, int row, TWinControl*& editor) {
        asked.emplace_back(colId, row);
        if (row == 4)
            editor = lent;
    };
    f.grid->SetCol(3);
    f.grid->SetRow(2);
    CHECK(f.grid->getEditorForCell(3, 2) == own);
    CHECK(asked.back() == std::make_pair(2, 2));
    CHECK(f.grid->getEditorForCell(3, 4) == lent);
    // Choosing lent through the handler moves its capability from lender's grid to this one.
    CHECK(VX_editors_grid::getGridCapability(lent)->grid == f.grid);
}
