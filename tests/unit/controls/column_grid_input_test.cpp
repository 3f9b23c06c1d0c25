// The column grid's input: keys and cell moves over hidden columns and rows, a column moved by a
// real header drag, the row drag the grid starts itself with both vetoes, and the header button's
// menu answered by the robot.
#include "column_grid_fixture.h"
#include "popup_menu_answer.h"

#include "ui_robot.h"
#include "ui_wait.h"

#include <doctest/doctest.h>

#include <atomic>
#include <string>
#include <vector>

using namespace vcl;
using column_grid_test::ColumnGridForm;

namespace {

// Focuses the grid and posts one key press; WM_KEYUP's lParam sets the previous-state and
// transition bits with a repeat count of 1. Posted messages run only when pumped, so the 50 ms
// pump lets the grid handle both before the caller reads Col and Row.
void press_key(ColumnGridForm& f, WPARAM key)
{
    f.grid->SetFocus();
    PostMessageW(f.grid->Handle(), WM_KEYDOWN, key, 1);
    PostMessageW(f.grid->Handle(), WM_KEYUP, key, LPARAM(0xC0000001));
    ui_test::pump_for(50);
}

// The robot works in screen coordinates, so a point in the control's client area is converted
// first.
POINT on_screen(TWinControl* control, TPoint client)
{
    POINT p{client.X, client.Y};
    ClientToScreen(control->Handle(), &p);
    return p;
}

// Points the robot at this thread's windows, where the grid's popup menu opens.
ui_robot::Target this_thread()
{
    return ui_robot::Target::thread(GetCurrentThreadId());
}

} // namespace

// Each case hides columns by id and rows by height, puts the current cell on start, presses one
// key and expects end as (col, row); for example Right from (3, 1) with id 4 hidden finds no shown
// column left in row 1, so it lands on column 1 of row 2.
TEST_CASE("arrow keys and cell moves pass over hidden columns and rows")
{
    struct Case {
        const char* name;
        std::vector<int> hiddenCols;   // ids (= positions here)
        std::vector<int> hiddenRows;
        TPoint start;
        WPARAM key;
        TPoint end;
    };
    const Case cases[] = {
        {"Right over a hidden column", {2}, {}, {1, 1}, VK_RIGHT, {3, 1}},
        {"Left over a hidden column", {2}, {}, {3, 1}, VK_LEFT, {1, 1}},
        {"Right on the last shown column goes to the first shown one of the next row", {4}, {}, {3, 1}, VK_RIGHT, {1, 2}},
        {"Right with the first data column hidden", {1, 4}, {}, {3, 2}, VK_RIGHT, {2, 3}},
        {"Left on the first shown column goes to the last shown one of the row above", {1}, {}, {2, 2}, VK_LEFT, {4, 1}},
        {"Left on the first shown column of the first row stays", {1}, {}, {2, 1}, VK_LEFT, {2, 1}},
        {"Down over a hidden row", {}, {2}, {1, 1}, VK_DOWN, {1, 3}},
        {"Down over two hidden rows", {}, {2, 3}, {1, 1}, VK_DOWN, {1, 4}},
        {"Up over a hidden row", {}, {3}, {1, 4}, VK_UP, {1, 2}},
        {"Right on the last shown column into a hidden row", {4}, {2}, {3, 1}, VK_RIGHT, {1, 3}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        ColumnGridForm f;
        for (int id : c.hiddenCols)
            f.grid->setColHidden(id, true);
        // A row height of -1 hides the row.
        for (int row : c.hiddenRows)
            f.grid->SetRowHeights(row, -1);
        f.grid->SetCol(c.start.X);
        f.grid->SetRow(c.start.Y);
        // Checked before the key so that a start cell moved by the hiding fails here rather than
        // as a wrong key result.
        REQUIRE(f.grid->Col() == c.start.X);
        REQUIRE(f.grid->Row() == c.start.Y);
        press_key(f, c.key);
        CHECK(f.grid->Col() == c.end.X);
        CHECK(f.grid->Row() == c.end.Y);
    }
}

// Unlike the key cases, columns and rows are hidden after the start cell is set, then Col or Row
// is assigned straight onto a hidden one; for example SetRow(3) from row 5 with rows 2 and 3
// hidden keeps moving up to row 1, while SetRow(4) from row 2 with rows 4 and 5 hidden finds no
// shown row below and stays at row 2.
TEST_CASE("assigning a hidden cell moves on to the next shown one in the direction of the move")
{
    struct Case {
        const char* name;
        std::vector<int> hiddenCols;
        std::vector<int> hiddenRows;
        TPoint start;
        bool assignCol;
        int value;
        TPoint end;
    };
    const Case cases[] = {
        {"a hidden column to the right", {2}, {}, {1, 1}, true, 2, {3, 1}},
        {"two hidden columns to the right", {2, 3}, {}, {1, 1}, true, 2, {4, 1}},
        {"a hidden column to the left", {2}, {}, {4, 1}, true, 2, {1, 1}},
        {"the hidden last column of a row goes on to the next row", {4}, {}, {1, 1}, true, 4, {1, 2}},
        {"the hidden last column of the last row stays in the row", {4}, {}, {1, 5}, true, 4, {3, 5}},
        {"a hidden row below", {}, {2, 3}, {1, 1}, false, 2, {1, 4}},
        {"a hidden row above", {}, {2, 3}, {1, 5}, false, 3, {1, 1}},
        {"hidden rows down to the last stay put", {}, {4, 5}, {1, 2}, false, 4, {1, 2}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        ColumnGridForm f;
        f.grid->SetCol(c.start.X);
        f.grid->SetRow(c.start.Y);
        for (int id : c.hiddenCols)
            f.grid->setColHidden(id, true);
        for (int row : c.hiddenRows)
            f.grid->SetRowHeights(row, -1);
        if (c.assignCol)
            f.grid->SetCol(c.value);
        else
            f.grid->SetRow(c.value);
        CHECK(f.grid->Col() == c.end.X);
        CHECK(f.grid->Row() == c.end.Y);
    }

    // Nothing left to show: the move ends without walking round for ever.
    ColumnGridForm f;
    for (int id = 1; id < 5; ++id)
        f.grid->setColHidden(id, true);
    // Every data column is hidden, so SetCol has no shown column to land on in any row; it must
    // return with the row still at 1.
    f.grid->SetCol(3);
    CHECK(f.grid->Row() == 1);
}

TEST_CASE("the selection events carry the column ids of both cells")
{
    ColumnGridForm f;
    // Ids 1 and 3 change places, so position 1 holds id 3 while position 2 still holds id 2; the
    // event has to report both the positions and the ids.
    f.grid->ExchangeColumns(1, 3, true);
    f.grid->SetCol(1);
    GridSelectCell seen;
    f.grid->OnSelectCellEx = [&](TObject*, GridSelectCell& select) { seen = select; };
    press_key(f, VK_RIGHT);
    CHECK(seen.oldCol == 1);
    CHECK(seen.oldColId == 3);
    CHECK(seen.newCol == 2);
    CHECK(seen.newColId == 2);
}

TEST_CASE("a column dragged by its header takes its id, caption and cells along")
{
    ColumnGridForm f;
    // goColMoving lets the header be dragged; pressing on position 1's header and releasing on
    // position 3's moves that column.
    f.grid->SetOptions(f.grid->Options() << goColMoving);
    int movedFrom = -1, movedTo = -1;
    f.grid->OnColumnMoved = [&](TObject*, int from, int to) {
        movedFrom = from;
        movedTo = to;
    };
    REQUIRE(ui_robot::mouse_down(on_screen(f.grid, f.middle(1, 0))));
    ui_test::pump_for(100);
    REQUIRE(ui_robot::move_mouse(on_screen(f.grid, f.middle(2, 0))));
    ui_test::pump_for(100);
    REQUIRE(ui_robot::move_mouse(on_screen(f.grid, f.middle(3, 0))));
    ui_test::pump_for(100);
    REQUIRE(ui_robot::mouse_up(on_screen(f.grid, f.middle(3, 0))));
    // The move event is waited for, up to 3 seconds, rather than read after a fixed pump.
    CHECK(ui_test::pump_until([&] { return movedTo >= 0; }, 3000));
    CHECK(movedFrom == 1);
    CHECK(movedTo == 3);
    // OnCellData writes the column id into each cell, so r2c1 at position 3 and r2c2 at position 1
    // show that the cells travelled with id 1.
    CHECK(f.order() == std::vector<int>{0, 2, 3, 1, 4});
    CHECK(f.grid->GetCellText(3, 0) == UnicodeString(L"Col 1"));
    CHECK(f.grid->GetCellText(3, 2) == UnicodeString(L"r2c1"));
    CHECK(f.grid->GetCellText(1, 2) == UnicodeString(L"r2c2"));
}

// With goRowMoving on the grid starts a row drag itself; OnCanDragRow is asked first, with the
// press row as both from and to, and OnCanDropRow at the release with the target row, and only
// when both allow does OnRowMoved report 2 to 4.
TEST_CASE("a row dragged from a data cell moves unless either handler vetoes it")
{
    struct Case {
        const char* name;
        bool dragAllowed;
        bool dropAllowed;
        bool moved;
    };
    const Case cases[] = {
        {"both agree", true, true, true},
        {"the drag is refused", false, true, false},
        {"the drop is refused", true, false, false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        ColumnGridForm f;
        f.grid->SetOptions(f.grid->Options() << goRowMoving);
        std::vector<std::string> log;
        f.grid->OnCanDragRow = [&](TObject* sender, int from, int to, const TPoint&, bool& can) {
            CHECK(sender == f.grid);
            log.push_back("drag " + std::to_string(from) + ">" + std::to_string(to));
            can = c.dragAllowed;
        };
        f.grid->OnCanDropRow = [&](TObject*, int from, int to, const TPoint&, bool& can) {
            log.push_back("drop " + std::to_string(from) + ">" + std::to_string(to));
            can = c.dropAllowed;
        };
        int movedFrom = -1, movedTo = -1;
        f.grid->OnRowMoved = [&](TObject*, int from, int to) {
            movedFrom = from;
            movedTo = to;
        };
        const TPoint start = f.middle(2, 2);
        REQUIRE(ui_robot::mouse_down(on_screen(f.grid, start)));
        ui_test::pump_for(100);
        // Within 10 pixels nothing starts.
        REQUIRE(ui_robot::move_mouse(on_screen(f.grid, TPoint(start.X, start.Y + 8))));
        ui_test::pump_for(100);
        CHECK(log.empty());
        REQUIRE(ui_robot::move_mouse(on_screen(f.grid, f.middle(2, 3))));
        ui_test::pump_for(100);
        REQUIRE(ui_robot::move_mouse(on_screen(f.grid, f.middle(2, 4))));
        ui_test::pump_for(100);
        REQUIRE(ui_robot::mouse_up(on_screen(f.grid, f.middle(2, 4))));
        ui_test::pump_for(200);
        REQUIRE(!log.empty());
        CHECK(log.front() == "drag 2>2");
        if (c.dragAllowed) {
            CHECK(log.back() == "drop 2>4");
        } else {
            // Refused, it is asked again at every further move and never dropped.
            for (const std::string& entry : log)
                CHECK(entry == "drag 2>2");
        }
        // movedFrom stays -1 whenever either handler refuses, since OnRowMoved is then never
        // called.
        CHECK((movedFrom == 2 && movedTo == 4) == c.moved);
        CHECK((movedFrom == -1) == !c.moved);
        // Whether the row moved or not, the grid must end back in gsNormal with no drag left
        // running.
        CHECK(f.grid->GridState() == gsNormal);
    }
}

namespace {

using menu_test::menu_answer;
using menu_test::MenuSeen;

// Turns the robot's recorded item texts into UTF-8 so they compare with the cases' std::string
// lists.
std::vector<std::string> texts(const std::vector<ui_robot::MenuItemSeen>& items)
{
    std::vector<std::string> result;
    for (const auto& item : items)
        result.push_back(ui_robot::utf8(item.text));
    return result;
}

} // namespace

// SetDblClickAdjustColumnSize adds the third item and SetOneLineList checks item 1; a checkedIndex
// of -1 expects no item checked.
TEST_CASE("the header button's menu shows the items its rules allow, under the button")
{
    struct Case {
        const char* name;
        bool adjust;
        bool oneLine;
        std::vector<std::string> texts;
        int checkedIndex;
    };
    const Case cases[] = {
        {"without export and fitting", false, false, {"Wybierz kolumny", "Lista jednowierszowa"}, -1},
        {"fitting offered, one-line list on", true, true,
         {"Wybierz kolumny", "Lista jednowierszowa", "Dopasuj szerokości kolumn"}, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        ColumnGridForm f;
        f.grid->SetDblClickAdjustColumnSize(c.adjust);
        f.grid->SetOneLineList(c.oneLine);
        int before = 0;
        f.grid->OnBeforePopupGridMenu = [&](TObject* sender) {
            CHECK(sender == f.grid);
            ++before;
        };
        // Only the fitting case asks for a screenshot; the other passes an empty path.
        const std::wstring picture =
            c.adjust ? ui_robot::screenshot_folder() + L"column_grid_menu.png" : std::wstring();
        MenuSeen seen;
        // The robot watches this thread for the menu, records its items, checks and place into
        // seen, presses no keys and closes it, giving up after 10 seconds.
        ui_robot::DialogRobot robot(this_thread(), menu_answer(seen, {}, std::chrono::seconds(10), picture));
        // (7, 5) lies on the button in the top-left header cell, so the click has to open the
        // menu.
        REQUIRE(f.grid->isOverMenuButton(7, 5));
        REQUIRE(ui_robot::click_at(on_screen(f.grid, TPoint(7, 5))));
        // recorded is an atomic set from the robot's thread, so the wait reads it with load.
        ui_test::pump_until([&] { return seen.recorded.load(); }, 10000);
        REQUIRE_MESSAGE(robot.result().found, robot.result().describe());
        ui_test::pump_for(100);
        CHECK(before == 1);
        CHECK(texts(seen.items) == c.texts);
        for (size_t i = 0; i < seen.items.size(); ++i)
            CHECK(seen.items[i].checked == (int(i) == c.checkedIndex));
        // The menu opens under the button: its top-left corner is the bottom-left corner of header
        // cell (0, 0) in screen coordinates.
        const TRect cell = f.grid->CellRect(0, 0);
        const POINT corner = on_screen(f.grid, TPoint(cell.Left, cell.Bottom));
        CHECK(seen.rect.left == corner.x);
        CHECK(seen.rect.top == corner.y);
        // Once the menu has closed the button must not be left pressed.
        CHECK_FALSE(f.grid->MenuButtonPressed());
        if (!picture.empty())
            CHECK(robot.result().screenshot == picture);
    }
}

// The robot presses Down twice and Return to choose the one-line item; the grid has to turn
// OneLineList on and fire OnOneLineListChanged exactly once.
TEST_CASE("the menu's one-line item switches the list and tells the application")
{
    ColumnGridForm f;
    int changed = 0;
    f.grid->OnOneLineListChanged = [&](TObject*) { ++changed; };
    MenuSeen seen;
    ui_robot::DialogRobot robot(this_thread(), menu_answer(seen, {VK_DOWN, VK_DOWN, VK_RETURN}, std::chrono::seconds(10)));
    REQUIRE(ui_robot::click_at(on_screen(f.grid, TPoint(5, 5))));
    ui_test::pump_until([&] { return changed > 0; }, 10000);
    REQUIRE_MESSAGE(robot.result().found, robot.result().describe());
    CHECK(changed == 1);
    CHECK(f.grid->OneLineList());
}

// Each case asks isOverMenuButton directly, then clicks the same point and expects a menu only
// where that answer is true; SetShowButtonAndMenu(false) turns the button off so even a point on
// it opens nothing.
TEST_CASE("where a press in the top-left header cell opens the menu")
{
    struct Case {
        const char* name;
        int x;
        bool showButton;
        bool opens;
    };
    // The button is 15 pixels wide from the cell's left edge, its right edge included.
    const Case cases[] = {
        {"on the button", 3, true, true},
        {"on its right edge", 15, true, true},
        {"right of it", 20, true, false},
        {"with the button switched off", 3, false, false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        ColumnGridForm f;
        f.grid->SetShowButtonAndMenu(c.showButton);
        CHECK(f.grid->isOverMenuButton(c.x, 5) == c.opens);
        MenuSeen seen;
        // A menu that should not open is waited for only briefly; if it opens all the same the
        // robot closes it and the case fails.
        ui_robot::DialogRobot robot(this_thread(),
                                    menu_answer(seen, {}, c.opens ? std::chrono::seconds(10) : std::chrono::milliseconds(1500)));
        REQUIRE(ui_robot::click_at(on_screen(f.grid, TPoint(c.x, 5))));
        ui_test::pump_until([&] { return seen.recorded.load(); }, c.opens ? 10000 : 1500);
        // found is true only if the robot saw a menu, so it must match whether the click should
        // open one.
        CHECK(robot.result().found == c.opens);
    }
}
