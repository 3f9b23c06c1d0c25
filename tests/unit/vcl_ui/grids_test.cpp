/*
 * Tests of TStringGrid: OnSelectCell around each move; hidden rows and columns in painting, hit
 * tests and keys; limits on scrolling; texts and objects per cell across count changes and moves;
 * default drawing; the in-place editor; column sizing and row moving with the mouse; and a saved
 * picture of a form with a grid. GridForm places a borderless TestGrid at its form's top-left so
 * that pixel positions follow from the default cell sizes, and drives it with Perform for mouse,
 * scroll and paint messages, or KeyDown for keys. TestGrid exposes the grid's protected members
 * and records the grid's state when a row drag is dropped. Painting checks draw the grid into a
 * TBitmap through WM_PAINT and read its pixels.
 */
#include "ui_robot.h"
#include "ui_test_support.h"

#include "vcl/Grids.h"

#include <doctest/doctest.h>

#include <string>
#include <utility>
#include <vector>

using namespace vcl;

namespace {

// The grid's protected operations, for the tests.
struct TestGrid : TStringGrid {
    explicit TestGrid(TComponent* owner) : TStringGrid(owner) {}
    using TCustomGrid::KeyDown;
    using TCustomGrid::MoveColumn;
    using TCustomGrid::MoveRow;
    using TCustomGrid::GridState;

    // What the grid's state was when the drop was asked for, and whether to allow it.
    bool allowDrop = true;
    TGridState stateAtDrop = gsNormal;
    int indexAtDrop = -1, posAtDrop = -1;
    // Called on a row drop: the state, index and position are sampled before the base call, and
    // the base result is combined with allowDrop, so the base runs even when the drop is refused.
    bool EndRowDrag(int& origin, int& destination, const TPoint& mousePt) override
    {
        stateAtDrop = GridState();
        indexAtDrop = MoveIndex();
        posAtDrop = MovePos();
        return TStringGrid::EndRowDrag(origin, destination, mousePt) && allowDrop;
    }
};

// A borderless grid at the form's top-left: cells of the default 64 x 24 pixels and 1-pixel
// lines, so column c (none hidden) starts at x = 65c and row r at y = 25r.
struct GridForm {
    TForm* form;
    TestGrid* grid;

    GridForm(int cols, int rows, int width = 400, int height = 200)
    {
        form = New<TForm>(nullptr);
        form->SetBounds(50, 50, width + 40, height + 80);
        grid = New<TestGrid>(form);
        grid->SetParent(form);
        // With no border, the client area matches the bounds, so cell positions start at pixel 0
        // of the grid.
        grid->SetBorderStyle(bsNone);
        grid->SetBounds(0, 0, width, height);
        grid->SetColCount(cols);
        grid->SetRowCount(rows);
    }
    ~GridForm() { form->Free(); }

    void addOption(TGridOption option)
    {
        TGridOptions options = grid->Options();
        // << adds the one option and keeps the rest.
        grid->SetOptions(options << option);
    }
    void click(int x, int y)
    {
        // Perform hands each message straight to the grid's handler without the queue, so each
        // call returns after the grid has reacted.
        grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        grid->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    void key(WORD key, TShiftState shift = {})
    {
        // Calls KeyDown directly, so the form need not be shown or focused.
        grid->KeyDown(key, shift);
    }
    void drag(int fromX, int fromY, int toX, int toY)
    {
        grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(fromX, fromY));
        // A single move straight to the target, so the grid sees the drag with no intermediate
        // points.
        grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(toX, toY));
        grid->Perform(WM_LBUTTONUP, 0, MAKELPARAM(toX, toY));
    }
    void scroll(int code, int pos = 0) { grid->Perform(WM_VSCROLL, MAKEWPARAM(code, pos), 0); }
    // The grid's client area as WM_PAINT draws it into a device context (the VCL's convention).
    void paint(TBitmap& bitmap)
    {
        bitmap.SetSize(grid->ClientWidth(), grid->ClientHeight());
        // No shown window is needed: the grid paints its client area into the bitmap's DC.
        grid->Perform(WM_PAINT, WPARAM(bitmap.Canvas()->Handle()), 0);
    }
};

// Keeps only the low 24 bits, so pixel comparisons ignore any high byte of a colour.
COLORREF rgb(TColor color) { return COLORREF(ColorToRGB(color)) & 0xFFFFFF; }

} // namespace

TEST_CASE("a row-selecting string grid asks OnSelectCell before each move and obeys its answer")
{
    GridForm f(4, 6);
    // Without a fixed column, the row selection spans columns 0 to 3.
    f.grid->SetFixedCols(0);
    f.addOption(goRowSelect);
    struct Call {
        int col, row, rowBefore;
    };
    std::vector<Call> calls;
    int vetoRow = -1;
    // rowBefore is Row at the time of the call, which shows that the event runs before the move.
    f.grid->OnSelectCell = [&](TObject* sender, int col, int row, bool& canSelect) {
        CHECK(sender == f.grid);
        calls.push_back({col, row, f.grid->Row()});
        if (row == vetoRow)
            canSelect = false;
    };

    SUBCASE("assigning Row")
    {
        f.grid->SetRow(3);
        REQUIRE(calls.size() == 1);
        CHECK(calls[0].row == 3);
        // Row starts at 1, the first row below the single fixed row.
        CHECK(calls[0].rowBefore == 1);
        CHECK(f.grid->Row() == 3);
        // Columns 0 to 3 of row 3: the whole row.
        CHECK(f.grid->Selection() == TGridRect{0, 3, 3, 3});
        vetoRow = 4;
        // The event is still called for the vetoed row, but Row and the selection stay on 3.
        f.grid->SetRow(4);
        CHECK(calls.size() == 2);
        CHECK(f.grid->Row() == 3);
        CHECK(f.grid->Selection() == TGridRect{0, 3, 3, 3});
    }
    SUBCASE("the arrow keys")
    {
        f.key(VK_DOWN);
        REQUIRE(calls.size() == 1);
        CHECK(calls[0].row == 2);
        CHECK(calls[0].rowBefore == 1);
        CHECK(f.grid->Row() == 2);
        vetoRow = 3;
        // The vetoed move to row 3 leaves the grid on 2; the three calls are for rows 2, 3 and
        // then 1.
        f.key(VK_DOWN);
        CHECK(f.grid->Row() == 2);
        f.key(VK_UP);
        CHECK(f.grid->Row() == 1);
        CHECK(calls.size() == 3);
    }
    SUBCASE("the mouse, which leaves the current row alone on the header")
    {
        // x = 100 lies in column 1 (65 to 128); y = 110 lies in row 4 (100 to 123).
        f.click(100, 4 * 25 + 10);
        REQUIRE(calls.size() == 1);
        CHECK(calls[0].row == 4);
        CHECK(calls[0].rowBefore == 1);
        CHECK(f.grid->Row() == 4);
        // y = 10 is in the fixed header row: no event is fired and Row is unchanged.
        f.click(100, 10);
        CHECK(calls.size() == 1);
        CHECK(f.grid->Row() == 4);
        vetoRow = 2;
        f.click(100, 2 * 25 + 10);
        CHECK(f.grid->Row() == 4);
    }
    SUBCASE("a double click: the first click selects, the second is OnDblClick alone")
    {
        int doubleClicks = 0, rowAtDoubleClick = -1;
        f.grid->OnDblClick = [&](TObject*) {
            ++doubleClicks;
            rowAtDoubleClick = f.grid->Row();
        };
        const LPARAM point = MAKELPARAM(100, 3 * 25 + 10);
        f.grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, point);
        f.grid->Perform(WM_LBUTTONUP, 0, point);
        // A double click arrives without a second button-down, so only the first click selects,
        // calls stays at 1 and OnDblClick sees row 3.
        f.grid->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, point);
        f.grid->Perform(WM_LBUTTONUP, 0, point);
        CHECK(doubleClicks == 1);
        CHECK(rowAtDoubleClick == 3);
        CHECK(calls.size() == 1);
    }
}

TEST_CASE("hidden rows and columns take no room: never painted, never hit")
{
    GridForm f(4, 5);
    // A height or width of -1 hides that row or column.
    f.grid->SetRowHeights(2, -1);
    f.grid->SetColWidths(2, -1);
    // Each data cell paints itself in a colour that names it: red = 60 x column, green = 50 x row.
    f.grid->OnDrawCell = [&](TObject*, int col, int row, const TRect& rect, TGridDrawState) {
        // The fixed row and column keep their default drawing, in colours the pixel scan below
        // skips.
        if (col < 1 || row < 1)
            return;
        f.grid->Canvas()->Brush()->SetColor(TColor(RGB(60 * col, 50 * row, 0)));
        f.grid->Canvas()->FillRect(rect);
    };
    TBitmap bitmap;
    f.paint(bitmap);

    struct Case {
        int x, y, col, row;
    };
    // Column 3 starts where column 2 would have, row 3 where row 2 would have.
    for (const Case c : {Case{70, 30, 1, 1}, Case{140, 30, 3, 1}, Case{70, 55, 1, 3}, Case{140, 80, 3, 4},
                         Case{128, 73, 1, 3}, Case{130, 75, 3, 4}}) {
        CAPTURE(c.x);
        CAPTURE(c.y);
        const COLORREF pixel = COLORREF(bitmap.Pixel(c.x, c.y));
        CHECK(pixel == RGB(60 * c.col, 50 * c.row, 0));
        int col = -2, row = -2;
        f.grid->MouseToCell(c.x, c.y, col, row);
        CHECK(col == c.col);
        CHECK(row == c.row);
    }
    // No pixel anywhere belongs to the hidden row or column, and every data pixel's cell is the
    // cell that the mouse finds there.
    int dataPixels = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const COLORREF pixel = COLORREF(bitmap.Pixel(x, y));
            // Keeps only pixels in a data cell's colour: non-zero multiples of 60 in red and 50 in
            // green, with no blue.
            if (GetBValue(pixel) != 0 || GetRValue(pixel) == 0 || GetGValue(pixel) == 0 ||
                GetRValue(pixel) % 60 != 0 || GetGValue(pixel) % 50 != 0)
                continue;
            ++dataPixels;
            const int col = GetRValue(pixel) / 60, row = GetGValue(pixel) / 50;
            const TGridCoord hit = f.grid->MouseCoord(x, y);
            if (col == 2 || row == 2 || hit.X != col || hit.Y != row) {
                CAPTURE(x);
                CAPTURE(y);
                FAIL("pixel of cell (" << col << ", " << row << ") where the mouse finds (" << hit.X << ", "
                                       << hit.Y << ")");
            }
        }
    // Two visible data columns (1 and 3) × three visible data rows (1, 3 and 4) × 64 × 24 pixels
    // each.
    CHECK(dataPixels == 2 * 3 * 64 * 24);
    // A cell's grid line belongs to it; nothing lies past the last cell.
    CHECK(f.grid->MouseCoord(129, 60) == TGridCoord{1, 3});
    // y = 49 is row 1's grid line, which counts as part of row 1.
    CHECK(f.grid->MouseCoord(140, 49) == TGridCoord{3, 1});
    // Past the last column (ending at 194) and the last row, no cell is found.
    CHECK(f.grid->MouseCoord(300, 150) == TGridCoord{-1, -1});
    CHECK(f.grid->CellRect(2, 1).IsEmpty());
    // Row 3 starts at 50 because the hidden row takes no room; right and bottom are exclusive.
    CHECK(f.grid->CellRect(1, 3) == TRect(65, 50, 129, 74));
}

TEST_CASE("the keys move the current cell as the VCL's grid does, over hidden rows and columns")
{
    GridForm f(5, 10);
    // goTabs makes Tab move between cells, as the tab cases need.
    f.addOption(goTabs);
    // Row 4 and column 3 are hidden, so the keys must pass over them.
    f.grid->SetRowHeights(4, -1);
    f.grid->SetColWidths(3, -1);
    struct Case {
        const char* name;
        int col, row;
        WORD key;
        TShiftState shift;
        int expectedCol, expectedRow;
    };
    const Case cases[] = {
        {"right", 1, 1, VK_RIGHT, {}, 2, 1},
        {"right over a hidden column", 2, 1, VK_RIGHT, {}, 4, 1},
        {"right on the last column", 4, 1, VK_RIGHT, {}, 4, 1},
        {"left over a hidden column", 4, 1, VK_LEFT, {}, 2, 1},
        {"left on the first data column", 1, 1, VK_LEFT, {}, 1, 1},
        {"down over a hidden row", 1, 3, VK_DOWN, {}, 1, 5},
        {"up over a hidden row", 1, 5, VK_UP, {}, 1, 3},
        {"up on the first data row", 1, 1, VK_UP, {}, 1, 1},
        {"down on the last row", 1, 9, VK_DOWN, {}, 1, 9},
        {"home", 2, 5, VK_HOME, {}, 1, 5},
        {"end", 2, 5, VK_END, {}, 4, 5},
        {"ctrl+home", 2, 5, VK_HOME, {ssCtrl}, 1, 1},
        {"ctrl+end", 2, 5, VK_END, {ssCtrl}, 4, 9},
        {"tab wraps to the next row", 4, 2, VK_TAB, {}, 1, 3},
        {"shift+tab wraps to the row before", 1, 3, VK_TAB, {ssShift}, 4, 2},
        {"tab at the grid's end starts over", 4, 9, VK_TAB, {}, 1, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        f.grid->SetRow(c.row);
        f.grid->SetCol(c.col);
        // Confirms the starting cell could be reached before the key's result is judged.
        REQUIRE(f.grid->Col() == c.col);
        REQUIRE(f.grid->Row() == c.row);
        f.key(c.key, c.shift);
        CHECK(f.grid->Col() == c.expectedCol);
        CHECK(f.grid->Row() == c.expectedRow);
    }

    SUBCASE("shift+arrows stretch the selection from the anchor")
    {
        f.grid->SetRow(1);
        f.grid->SetCol(1);
        f.key(VK_DOWN, {ssShift});
        f.key(VK_RIGHT, {ssShift});
        // From the anchor (1, 1), Shift+Down and Shift+Right stretch the selection to columns 1 to
        // 2 and rows 1 to 2.
        CHECK(f.grid->Selection() == TGridRect{1, 1, 2, 2});
        f.key(VK_DOWN);
        // A plain arrow drops the anchor: the selection shrinks to the new current cell, column 2
        // of row 3.
        CHECK(f.grid->Selection() == TGridRect{2, 3, 2, 3});
    }
}

TEST_CASE("scrolling keeps TopRow between the fixed rows and the last row that fills the view")
{
    GridForm f(3, 50);
    REQUIRE(f.grid->ClientHeight() == 200);
    // 200 pixels hold the header and 7 rows: row 49 shows whole under top row 43.
    const int maxTop = 43;

    SUBCASE("line, page, bottom and top")
    {
        f.scroll(SB_LINEDOWN);
        // One line down from the first data row gives 2.
        CHECK(f.grid->TopRow() == 2);
        // Twenty pages go far past the end; TopRow stops at maxTop.
        for (int i = 0; i < 20; ++i)
            f.scroll(SB_PAGEDOWN);
        CHECK(f.grid->TopRow() == maxTop);
        f.scroll(SB_LINEDOWN);
        CHECK(f.grid->TopRow() == maxTop);
        CHECK(f.grid->CellRect(1, 49).Bottom <= f.grid->ClientHeight());
        for (int i = 0; i < 60; ++i)
            f.scroll(SB_LINEUP);
        // Sixty lines up, more than the 42 steps needed, stop at 1, the first row below the
        // header.
        CHECK(f.grid->TopRow() == 1);
        f.scroll(SB_BOTTOM);
        CHECK(f.grid->TopRow() == maxTop);
        f.scroll(SB_TOP);
        CHECK(f.grid->TopRow() == 1);
    }
    SUBCASE("the thumb moves the view while dragged only with goThumbTracking")
    {
        // Without goThumbTracking, a track message leaves TopRow alone; the final thumb position
        // 10 then puts row 11 at the top, past the one fixed row.
        f.scroll(SB_THUMBTRACK, 10);
        CHECK(f.grid->TopRow() == 1);
        f.scroll(SB_THUMBPOSITION, 10);
        CHECK(f.grid->TopRow() == 11);
        f.addOption(goThumbTracking);
        // Position 500 is beyond the end and is held at maxTop.
        f.scroll(SB_THUMBTRACK, 500);
        CHECK(f.grid->TopRow() == maxTop);
    }
    SUBCASE("a hidden row is passed over")
    {
        f.grid->SetRowHeights(2, -1);
        f.scroll(SB_LINEDOWN);
        // One line down from row 1 passes over hidden row 2 to row 3.
        CHECK(f.grid->TopRow() == 3);
        f.scroll(SB_LINEUP);
        CHECK(f.grid->TopRow() == 1);
    }
    SUBCASE("the current row is scrolled into view, by assignment, keys and the wheel")
    {
        f.grid->SetRow(40);
        CHECK(f.grid->TopRow() > 1);
        const TRect cell = f.grid->CellRect(1, 40);
        CHECK_FALSE(cell.IsEmpty());
        CHECK(cell.Bottom <= f.grid->ClientHeight());
        f.key(VK_NEXT);
        CHECK(f.grid->Row() > 40);
        CHECK(f.grid->TopRow() <= maxTop);
        CHECK(f.grid->CellRect(1, f.grid->Row()).Bottom <= f.grid->ClientHeight());
        f.grid->SetRow(1);
        CHECK(f.grid->TopRow() == 1);
        // Two notches down (-240) move the current row from 1 to 3; one notch up moves it back to
        // 2, one row per notch.
        f.grid->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-2 * WHEEL_DELTA))), 0);
        CHECK(f.grid->Row() == 3);
        f.grid->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
        CHECK(f.grid->Row() == 2);
    }
    SUBCASE("fewer rows, a taller grid or an assigned TopRow never leave it past the end")
    {
        f.scroll(SB_BOTTOM);
        f.grid->SetRowCount(5);
        // With only 4 data rows, all fit, so TopRow falls back to 1.
        CHECK(f.grid->TopRow() == 1);
        f.grid->SetRowCount(50);
        f.scroll(SB_BOTTOM);
        f.grid->SetHeight(400);
        // At 400 pixels, 16 rows fit: the header plus 15, so the last possible top row is 50 - 15
        // = 35, showing rows 35 to 49.
        CHECK(f.grid->TopRow() == 50 - 15);
        f.grid->SetTopRow(1000);
        // A TopRow that is too large is held inside the rows, and -5 is raised to 1.
        CHECK(f.grid->TopRow() <= 49);
        f.grid->SetTopRow(-5);
        CHECK(f.grid->TopRow() == 1);
    }
}

TEST_CASE("a string grid keeps a text and an object per cell")
{
    GridForm f(3, 3);
    TObject first, second;
    f.grid->SetCells(0, 0, L"a");
    f.grid->SetCells(2, 2, L"c");
    f.grid->SetObjects(1, 1, &first);
    f.grid->SetObjects(2, 2, &second);
    CHECK(f.grid->Cells(0, 0) == L"a");
    // A cell never written reads as empty.
    CHECK(f.grid->Cells(1, 0).IsEmpty());
    CHECK(f.grid->Objects(1, 1) == &first);
    CHECK(f.grid->Objects(0, 0) == nullptr);

    SUBCASE("outside the grid: empty when read, an error when written")
    {
        // Reads outside the grid give empty text and nil; writes throw EInvalidGridOperation.
        CHECK(f.grid->Cells(3, 0).IsEmpty());
        CHECK(f.grid->Cells(-1, 0).IsEmpty());
        CHECK(f.grid->Objects(0, 7) == nullptr);
        CHECK_THROWS_AS(f.grid->SetCells(3, 0, L"x"), EInvalidGridOperation);
        CHECK_THROWS_AS(f.grid->SetObjects(0, -1, &first), EInvalidGridOperation);
    }
    SUBCASE("cells follow the counts: kept while inside, dropped when cut off")
    {
        // Cutting to 2 rows drops row 2 with "c" and second; growing to 3 brings the row back
        // empty.
        f.grid->SetRowCount(2);
        f.grid->SetColCount(5);
        CHECK(f.grid->Cells(0, 0) == L"a");
        CHECK(f.grid->Objects(1, 1) == &first);
        f.grid->SetRowCount(3);
        CHECK(f.grid->Cells(2, 2).IsEmpty());
        CHECK(f.grid->Objects(2, 2) == nullptr);
        f.grid->SetCells(4, 2, L"new");
        CHECK(f.grid->Cells(4, 2) == L"new");
    }
    SUBCASE("a column cut off by a smaller count stays empty when the count grows again")
    {
        f.grid->SetCells(2, 0, L"x");
        f.grid->SetColCount(2);
        // Growing back does not restore the column cut off by SetColCount(2).
        f.grid->SetColCount(4);
        CHECK(f.grid->Cells(2, 0).IsEmpty());
        CHECK(f.grid->Cells(2, 2).IsEmpty());
        CHECK(f.grid->Objects(2, 2) == nullptr);
        CHECK(f.grid->Cells(0, 0) == L"a");
        CHECK(f.grid->Objects(1, 1) == &first);

        // Written after the cut: a larger cut keeps it, a smaller one drops it.
        f.grid->SetCells(3, 2, L"after");
        f.grid->SetColCount(5);
        // Cutting to 4 keeps column 3, written after the earlier cut; cutting to 3 drops it.
        f.grid->SetColCount(4);
        CHECK(f.grid->Cells(3, 2) == L"after");
        f.grid->SetColCount(3);
        f.grid->SetColCount(4);
        CHECK(f.grid->Cells(3, 2).IsEmpty());
        CHECK(f.grid->Cells(0, 0) == L"a");

        // A moved column carries only what is left.
        f.grid->SetCells(1, 0, L"b");
        // Moving column 0 to 3 shifts columns 1 to 3 one place left: "b" lands in column 0, "a" in
        // column 3, and column 2 now holds the old column 3, empty in row 0.
        f.grid->MoveColumn(0, 3);
        CHECK(f.grid->Cells(3, 0) == L"a");
        CHECK(f.grid->Cells(0, 0) == L"b");
        CHECK(f.grid->Cells(2, 0).IsEmpty());
    }
    SUBCASE("an emptied cell reads as empty and can be written again")
    {
        f.grid->SetCells(0, 0, L"");
        f.grid->SetObjects(1, 1, nullptr);
        CHECK(f.grid->Cells(0, 0).IsEmpty());
        CHECK(f.grid->Objects(1, 1) == nullptr);
        // A cell's text and object are independent: setting one leaves the other as it was.
        f.grid->SetObjects(0, 0, &second);
        CHECK(f.grid->Objects(0, 0) == &second);
        CHECK(f.grid->Cells(0, 0).IsEmpty());
        f.grid->SetCells(0, 0, L"again");
        CHECK(f.grid->Cells(0, 0) == L"again");
        CHECK(f.grid->Objects(0, 0) == &second);
    }
    SUBCASE("cells move with their row or column")
    {
        // Row 2 goes to 0 and rows 0 and 1 shift down: "c" moves from (2, 2) to (2, 0), "a" from
        // (0, 0) to (0, 1), and first from (1, 1) to (1, 2).
        f.grid->MoveRow(2, 0);
        CHECK(f.grid->Cells(2, 0) == L"c");
        CHECK(f.grid->Cells(0, 1) == L"a");
        CHECK(f.grid->Objects(2, 0) == &second);
        CHECK(f.grid->Objects(1, 2) == &first);
        // Column 0 goes to 2 and columns 1 and 2 shift left: "a" moves from (0, 1) to (2, 1), and
        // "c" from (2, 0) to (1, 0).
        f.grid->MoveColumn(0, 2);
        CHECK(f.grid->Cells(2, 1) == L"a");
        CHECK(f.grid->Cells(1, 0) == L"c");
    }
}

TEST_CASE("default drawing: fixed, selected and plain cells, text clipped to its cell")
{
    GridForm f(3, 4);
    // Without a fixed column, only row 0 is fixed, and the current row 1 is highlighted across all
    // columns.
    f.grid->SetFixedCols(0);
    f.addOption(goRowSelect);
    f.grid->SetCells(0, 0, L"Name");
    f.grid->SetCells(0, 2, L"MMMMMMMMMMMMMMMMMMMMMMMM"); // far wider than its column
    f.grid->SetCells(1, 3, L"MM");
    TBitmap bitmap;
    f.paint(bitmap);

    // Inside a cell, away from its text (which starts 2 pixels in) and its frame.
    CHECK(COLORREF(bitmap.Pixel(60, 20)) == rgb(clBtnFace));   // header row
    // y = 45 lies in row 1 (25 to 48); x = 190 lies in column 2 (130 to 193); y = 95 lies in row 3
    // (75 to 98).
    CHECK(COLORREF(bitmap.Pixel(60, 45)) == rgb(clHighlight)); // the current row, every column
    CHECK(COLORREF(bitmap.Pixel(190, 45)) == rgb(clHighlight));
    CHECK(COLORREF(bitmap.Pixel(60, 95)) == rgb(clWindow));
    CHECK(COLORREF(bitmap.Pixel(300, 95)) == rgb(clWindow)); // right of the last column

    // Counts pixels in the window-text colour inside a rectangle, with right and bottom exclusive.
    auto textPixels = [&](const TRect& cell) {
        int count = 0;
        for (int y = cell.Top; y < cell.Bottom; ++y)
            for (int x = cell.Left; x < cell.Right; ++x)
                if (COLORREF(bitmap.Pixel(x, y)) == rgb(clWindowText))
                    ++count;
        return count;
    };
    // Rows 2 and 3 are neither fixed nor selected, so their text is drawn in the window-text
    // colour.
    CHECK(textPixels(f.grid->CellRect(0, 2)) > 0);
    CHECK(textPixels(f.grid->CellRect(1, 3)) > 0);
    CHECK(textPixels(f.grid->CellRect(1, 2)) == 0); // the long text stops at its own cell
    // From the right edge of column 0 to x = 400, over the rows around row 2, no text pixels: the
    // long text is clipped at its own cell.
    CHECK(textPixels(TRect(f.grid->CellRect(0, 2).Right, 50, 400, 75)) == 0);
}

TEST_CASE("the in-place editor edits the current cell and writes its text back")
{
    GridForm f(4, 4);
    f.addOption(goEditing);
    f.grid->SetCells(1, 1, L"abc");
    f.form->Show();
    f.grid->SetFocus();
    // The keyboard focus belongs to the desktop, and other programs' windows may take it at any
    // moment: the focus checks accept a focus that has left this program altogether, but never
    // one left on the wrong window of ours.
    auto hasFocus = [](TWinControl* control) { return control->Focused() || GetFocus() == nullptr; };
    ui_test::pump_until([&] { return f.grid->Focused(); });

    // The editor opens on the current cell (1, 1), holds its text and covers exactly its
    // rectangle.
    f.grid->SetEditorMode(true);
    TInplaceEdit* editor = f.grid->InplaceEditor();
    REQUIRE(editor != nullptr);
    CHECK(editor->Visible());
    CHECK(editor->Text() == L"abc");
    CHECK(editor->BoundsRect() == f.grid->CellRect(1, 1));
    CHECK(ui_test::pump_until([&] { return hasFocus(editor); }));
    // The editor gets the keyboard focus, yet the form's ActiveControl stays the grid.
    CHECK(f.form->ActiveControl() == f.grid); // the grid stays the form's control

    editor->Deselect(); // the caret after the text, which was all selected
    // 'd' goes through the editor, which writes the cell on each change, as the following check
    // shows.
    PostMessageW(editor->Handle(), WM_CHAR, L'd', 0);
    CHECK(ui_test::pump_until([&] { return f.grid->Cells(1, 1) == L"abcd"; })); // as it is typed

    SUBCASE("an arrow key leaves the editor and moves the cell")
    {
        // Down leaves editing, moves to row 2 and hides the editor, keeping the typed text in row
        // 1.
        ui_test::post_key(editor->Handle(), VK_DOWN);
        CHECK(ui_test::pump_until([&] { return f.grid->Row() == 2; }));
        CHECK_FALSE(f.grid->EditorMode());
        CHECK_FALSE(editor->Visible());
        CHECK(f.grid->Cells(1, 1) == L"abcd");
        CHECK(hasFocus(f.grid));
    }
    SUBCASE("Enter closes the editor and keeps the text")
    {
        ui_test::post_key(editor->Handle(), VK_RETURN);
        CHECK(ui_test::pump_until([&] { return !f.grid->EditorMode(); }));
        CHECK_FALSE(editor->Visible());
        CHECK(f.grid->Cells(1, 1) == L"abcd");
        // Enter closes the editor without moving the current cell.
        CHECK(f.grid->Row() == 1);
    }
    SUBCASE("a character typed on the grid opens the editor and replaces the text")
    {
        // The editor is closed first, so that the typed character is what opens it.
        f.grid->SetEditorMode(false);
        f.grid->SetCol(2);
        // Typed on the grid, the character opens the editor on (2, 1) and becomes the whole cell
        // text.
        PostMessageW(f.grid->Handle(), WM_CHAR, L'x', 0);
        CHECK(ui_test::pump_until([&] { return f.grid->Cells(2, 1) == L"x"; }));
        CHECK(f.grid->EditorMode());
        CHECK(editor->Visible());
        CHECK(editor->BoundsRect() == f.grid->CellRect(2, 1));
    }
    SUBCASE("a text set from code reaches the open editor")
    {
        f.grid->SetCells(1, 1, L"from code");
        // A write from code to the current cell while editing updates the editor's text.
        CHECK(editor->Text() == L"from code");
    }
    SUBCASE("a grid that selects rows never edits")
    {
        f.grid->SetEditorMode(false);
        f.addOption(goRowSelect);
        f.grid->SetEditorMode(true);
        // With goRowSelect, SetEditorMode(true) leaves the editor hidden.
        CHECK_FALSE(editor->Visible());
    }
}

TEST_CASE("the mouse sizes columns on the header and moves rows by the fixed column")
{
    GridForm f(4, 6);
    // Column 1 reads "row N" in each row, so a moved row can be followed by its text.
    for (int row = 0; row < 6; ++row)
        f.grid->SetCells(1, row, UnicodeString(L"row ") + UnicodeString(std::to_wstring(row).c_str()));

    SUBCASE("sizing a column by its right boundary, on the header only")
    {
        f.addOption(goColSizing);
        f.drag(129, 10, 160, 10); // column 1 spans 65..128, its line 129
        // The new width is the drop point minus the column's left edge: 160 - 65 = 95.
        CHECK(f.grid->ColWidths(1) == 160 - 65);
        f.drag(160, 60, 200, 60); // the same boundary below the header selects instead
        CHECK(f.grid->ColWidths(1) == 95);
        CHECK(f.grid->Col() == 1);
    }
    SUBCASE("without goColSizing the header boundary does nothing")
    {
        f.drag(129, 10, 160, 10);
        // 64 is the default width, unchanged.
        CHECK(f.grid->ColWidths(1) == 64);
    }
    SUBCASE("a row dragged by its fixed cell lands where it is dropped, unless the drop is refused")
    {
        f.addOption(goRowMoving);
        std::vector<std::pair<int, int>> moved;
        f.grid->OnRowMoved = [&](TObject*, int from, int to) { moved.emplace_back(from, to); };
        // Drags row 2 by the fixed column (x = 10, y = 60) to row 4 (y = 110).
        f.drag(10, 2 * 25 + 10, 10, 4 * 25 + 10);
        CHECK(f.grid->stateAtDrop == gsRowMoving);
        CHECK(f.grid->indexAtDrop == 2);
        CHECK(f.grid->posAtDrop == 4);
        REQUIRE(moved.size() == 1);
        CHECK(moved[0] == std::pair<int, int>(2, 4));
        // Row 2 moved to 4, so rows 3 and 4 shift up and row 3's text now sits in row 2.
        CHECK(f.grid->Cells(1, 4) == L"row 2");
        CHECK(f.grid->Cells(1, 2) == L"row 3");
        CHECK(f.grid->GridState() == gsNormal);

        // A refused drop leaves the rows as they are and fires no OnRowMoved.
        f.grid->allowDrop = false;
        f.drag(10, 1 * 25 + 10, 10, 3 * 25 + 10);
        CHECK(moved.size() == 1);
        CHECK(f.grid->Cells(1, 1) == L"row 1");
    }
    SUBCASE("the move mark is a band in the canvas pen's colour over what lies under it, gone after the drop")
    {
        f.addOption(goRowMoving);
        f.form->Show();
        f.grid->Update();
        // The pen colour is known, so the mark's XOR with the pixel under it can be predicted.
        f.grid->Canvas()->Pen()->SetColor(TColor(0xC0C0C0));
        HDC dc = GetDC(f.grid->Handle());
        // y = 125 lies inside the 5-pixel band the mark will cover; after the drop the pixel must
        // return exactly to this value.
        const COLORREF before = GetPixel(dc, 100, 4 * 25 + 25);
        f.grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 2 * 25 + 10));
        f.grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 4 * 25 + 10));
        REQUIRE(f.grid->GridState() == gsRowMoving);
        // Moving down, the mark stands on the bottom edge of row 4 (y = 124), 5 pixels high.
        CHECK(GetPixel(dc, 100, 4 * 25 + 25) == (before ^ 0xC0C0C0));
        f.grid->Perform(WM_LBUTTONUP, 0, MAKELPARAM(10, 4 * 25 + 10));
        // Paints whatever the drop invalidated before the pixel is read again.
        f.grid->Update();
        CHECK(GetPixel(dc, 100, 4 * 25 + 25) == before);
        ReleaseDC(f.grid->Handle(), dc);
    }
}

TEST_CASE("a form with a row-selecting string grid is saved as a picture")
{
    TForm* form = New<TForm>(nullptr);
    form->SetCaption(L"Projects");
    form->SetBounds(60, 60, 460, 220);
    TStringGrid* grid = New<TStringGrid>(form);
    grid->SetParent(form);
    grid->SetAlign(alClient);
    grid->SetColCount(4);
    grid->SetFixedCols(0);
    grid->SetRowCount(5);
    grid->SetDefaultRowHeight(20);
    TGridOptions options = grid->Options();
    grid->SetOptions(options << goRowSelect << goColSizing);
    const wchar_t* const texts[5][4] = {{L"Id", L"Name", L"Description", L"Owner"},
                                        {L"7", L"Bridge", L"Deck and piers", L"Anna Nowak"},
                                        {L"12", L"School", L"", L""},
                                        {L"31", L"Depot", L"Hidden from view", L"Jan Kowal"},
                                        {L"44", L"Tower", L"Steel frame", L"Ewa Lis"}};
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 4; ++col)
            grid->SetCells(col, row, texts[row][col]);
    grid->SetColWidths(0, 40);
    // Row 3 is hidden, so it does not appear in the picture.
    grid->SetRowHeights(3, -1);
    grid->SetRow(2);
    form->Show();
    grid->SetFocus();
    // A fixed 300 ms pump so that the shown form has painted before the capture.
    ui_test::pump_for(300);

    // Beside the test program, under "screenshots", for a person to look at.
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    // Keeps the program's directory with its trailing backslash and drops the file name.
    path.resize(path.find_last_of(L'\\') + 1);
    path += L"screenshots";
    // Returns failure when the directory already exists; the result is ignored, and only the save
    // is checked.
    CreateDirectoryW(path.c_str(), nullptr);
    path += L"\\string_grid.png";
    CHECK(ui_robot::save_screenshot(form->Handle(), path));
    MESSAGE("string grid form saved as " << ui_robot::utf8(path));
    form->Free();
}
