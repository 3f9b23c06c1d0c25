// The column grid's members of the 32-bit build: shown columns by id and by count over hidden
// and exchanged columns, the current column by id, hidden rows, disabled columns, the chooser
// item's state, and the rectangles before and after a column against BoxRect.
#include "common_grid_fixture.h"

#include <doctest/doctest.h>

#include <string>

using namespace vcl;

namespace {

using ColumnForm = common_grid_test::CommonGridForm<VX_common_grid>;

} // namespace

TEST_CASE("shown columns by id and by count skip hidden columns and follow exchanges")
{
    ColumnForm f(6, 5, 50, 420);
    f.grid->setColHidden(2, true);
    f.grid->ExchangeColumns(3, 5, true);   // positions: ids 0 1 2 5 4 3
    REQUIRE(f.grid->get_col_id(3) == 5);

    CHECK(f.grid->GetFirstVisibleColId(1) == 5);    // position 2 (id 2) is hidden
    CHECK(f.grid->GetFirstVisibleColId(-1) == 1);   // from the first data column
    CHECK(f.grid->GetLastVisibleColId(4) == 5);
    CHECK(f.grid->GetLastVisibleColId(-1) == 3);

    struct Case {
        int n;
        int position;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 3}, {4, 5}, {5, -1}, {99, -1}};
    for (const Case& c : cases) {
        CAPTURE(c.n);
        CHECK(f.grid->get_visible_col_nr(c.n) == c.position);
    }

    f.grid->setCurrentColId(5);
    CHECK(f.grid->Col() == 3);
    CHECK(f.grid->getCurrentColId() == 5);
    f.grid->setCurrentColId(42);
    CHECK(f.grid->Col() == 3);
}

TEST_CASE("setRowHidden hides a row and shows it again at the default height")
{
    ColumnForm f(3, 6);
    f.grid->setRowHidden(3, true);
    CHECK(f.grid->RowHeights(3) == -1);
    CHECK(f.grid->IsValidData());
    f.grid->UpdateView();
    CHECK(f.grid->RowHeights(3) == -1);
    f.grid->setRowHidden(3, false);
    CHECK(f.grid->RowHeights(3) >= f.grid->DefaultRowHeight());
    CHECK(f.grid->RowHeights(3) != -1);
    // Rows outside the grid are left alone.
    f.grid->setRowHidden(-1, true);
    f.grid->setRowHidden(99, true);
}

TEST_CASE("ColDisable and ColEnable hide and show through the column's Disabled state")
{
    ColumnForm f(4, 4);
    VX_column* column = f.grid->Columns()->Items(2);

    f.grid->ColDisable(2, true);
    CHECK(f.grid->getColHidden(2));
    CHECK(column->Disabled);
    CHECK(column->Hidden);
    CHECK_FALSE(column->Visible());

    f.grid->ColEnable(2, false);
    CHECK_FALSE(f.grid->getColHidden(2));
    CHECK_FALSE(column->Disabled);
    CHECK(column->Visible());

    // An enabled column is not hidden by ColEnable; only its description changes.
    f.grid->ColEnable(2, true);
    CHECK_FALSE(f.grid->getColHidden(2));
    CHECK(column->Hidden);

    f.grid->ColDisable(7, true);   // no such column: nothing happens
    f.grid->ColEnable(-1, true);
}

TEST_CASE("the chooser item's state")
{
    ColumnForm f(3, 3);
    CHECK(f.grid->getMenuColsVisible());
    f.grid->setMenuColsVisible(false);
    CHECK_FALSE(f.grid->getMenuColsVisible());
}

TEST_CASE("RectBefore and RectAfter cover the row's shown cells before and after a column")
{
    ColumnForm f(6, 5, 50, 420);
    f.grid->setColHidden(2, true);
    const int row = 2;
    struct Case {
        const char* name;
        int id;
        bool fromFirst;
        int beforeFirst;   // -1: empty
        int beforeLast;
        int afterFirst;    // -1: empty
    };
    const Case cases[] = {
        {"a middle column, from the fixed columns", 4, false, 1, 3, 5},
        {"a middle column, from column 0", 4, true, 0, 3, 5},
        {"right of a hidden column", 3, false, 1, 1, 4},
        {"the first data column has nothing before it from the fixed columns", 1, false, -1, -1, 3},
        {"the last column has nothing after it", 5, true, 0, 4, -1},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        const TRect before = f.grid->RectBefore(c.id, row, c.fromFirst);
        const TRect after = f.grid->RectAfter(c.id, row);
        if (c.beforeFirst < 0)
            CHECK(before.IsEmpty());
        else
            CHECK(before == f.grid->BoxRect(c.beforeFirst, row, c.beforeLast, row));
        if (c.afterFirst < 0)
            CHECK(after.IsEmpty());
        else
            CHECK(after == f.grid->BoxRect(c.afterFirst, row, 5, row));
    }
    CHECK(f.grid->RectBefore(99, row, true).IsEmpty());
    CHECK(f.grid->RectAfter(3, -1).IsEmpty());
}
