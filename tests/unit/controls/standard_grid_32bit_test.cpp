// The standard grid's members of the 32-bit build: row selection and scrolling, the extents of
// column and row ranges, cell measuring against GetTextExtentPoint32W, the focused frame and the
// summation sign in pixels, the cursor's cell and the mouse-down row.
#include "standard_grid_fixture.h"

#include "drawing_test_support.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace vcl;
using drawing_test::pixel;
using grid_test::GridForm;

namespace {

// The low 24 bits of the resolved colour, in COLORREF byte order. System colours are turned into
// real colours first.
unsigned rgb(TColor color)
{
    return unsigned(ColorToRGB(color)) & 0xFFFFFF;
}

// MAKELPARAM packs x into the low word and y into the high word. ProcessMessages lets the grid
// handle the message before the caller checks.
void post_and_process(TWinControl* control, UINT msg, WPARAM wParam, TPoint at)
{
    PostMessageW(control->Handle(), msg, wParam, MAKELPARAM(at.X, at.Y));
    Application->ProcessMessages();
}

} // namespace

TEST_CASE("setChecks checks a row only while the grid uses checks")
{
    GridForm f(3, 6);
    f.grid->setChecks(2, true);
    CHECK(f.grid->getChecks(2));
    CHECK(f.grid->CheckCount() == 1);
    f.grid->setChecks(2, false);
    CHECK_FALSE(f.grid->getChecks(2));

    // A check set while checks are off is dropped: turning checks back on does not show row 3
    // checked.
    f.grid->SetUseChecks(false);
    f.grid->setChecks(3, true);
    f.grid->SetUseChecks(true);
    CHECK_FALSE(f.grid->getChecks(3));
    CHECK(f.grid->CheckCount() == 0);
}

TEST_CASE("SelectRow keeps one row below the selected one in view")
{
    GridForm f(3, 40, 300, 150);
    const int visible = f.grid->VisibleRowCount();
    // These bounds make the 40 rows overflow the view, so selecting a row has to scroll.
    REQUIRE(visible > 2);
    REQUIRE(visible < 30);

    SUBCASE("a row below the view becomes the second-last visible row")
    {
        f.grid->SelectRow(20);
        CHECK(f.grid->Row() == 20);
        // One row below the selected one stays visible: with 6 visible rows, row 20 gives top row
        // 16.
        CHECK(f.grid->TopRow() + f.grid->VisibleRowCount() - 2 == 20);
        CHECK(f.grid->IsCurrentRowVisible());
    }
    SUBCASE("a row inside the view does not scroll")
    {
        f.grid->SelectRow(2);
        CHECK(f.grid->Row() == 2);
        // The top row stays at 1, the first data row.
        CHECK(f.grid->TopRow() == 1);
    }
    SUBCASE("the grid's last row ends as the last visible row, and the call returns")
    {
        f.grid->SelectRow(39);
        CHECK(f.grid->Row() == 39);
        // The last row has no row below it, so it ends as the last visible row.
        CHECK(f.grid->TopRow() + f.grid->VisibleRowCount() - 1 == 39);
    }
    SUBCASE("the selected row is the anchor of a later range check")
    {
        f.grid->SelectRow(5);
        // Checks every row from the selected row, 5, through 8.
        f.grid->SetCheckUpTo(8);
        for (int row = 1; row < 10; ++row) {
            CAPTURE(row);
            CHECK(f.grid->getChecks(row) == (row >= 5 && row <= 8));
        }
    }
    SUBCASE("with BlockFirstRow a row that lands on the top row gives way to the row after it")
    {
        f.grid->SetTopRow(10);
        f.grid->SetBlockFirstRow(true);
        f.grid->SelectRow(10);
        // With the view's top row blocked, selecting row 10 moves the selection to row 11.
        CHECK(f.grid->Row() == 11);
    }
}

TEST_CASE("SetCurrentRowVisible brings the current row into view")
{
    struct Case {
        const char* name;
        int top;        // top row before
        int row;        // current row, set without scrolling
        bool centre;
        int expectedTop;   // -1: computed from the visible row count below
    };
    // A grid of the same size gives the visible row count that the expected tops use. With 6
    // visible rows: row 30 gives top 25, and centred it gives top 27.
    GridForm probe(3, 40, 300, 150);
    const int visible = probe.grid->VisibleRowCount();
    const Case cases[] = {
        {"a row far below, not centred, ends as the last visible row", 1, 30, false, 30 - (visible - 1)},
        {"a row far below, centred, ends in the middle", 1, 30, true, 30 - visible / 2},
        {"a row above the view comes in four rows under the top", 20, 12, false, 8},
        {"near the top the top row stops at the first data row", 20, 3, false, 1},
        {"a visible row changes nothing", 5, 7, false, 5},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        GridForm f(3, 40, 300, 150);
        // The row is set first and the view is moved away from it afterwards, so the current row
        // starts out of view.
        f.grid->SetRow(c.row);
        f.grid->SetTopRow(c.top);
        REQUIRE(f.grid->Row() == c.row);
        f.grid->SetCurrentRowVisible(c.centre);
        CHECK(f.grid->TopRow() == c.expectedTop);
    }
}

TEST_CASE("getHasVerticalScroll follows the vertical scroll bar")
{
    GridForm many(3, 40, 300, 150);
    // Messages are processed first, so the scroll bar state matches the rows before it is read.
    Application->ProcessMessages();
    CHECK(many.grid->getHasVerticalScroll());

    GridForm few(3, 3, 300, 150);
    Application->ProcessMessages();
    CHECK_FALSE(few.grid->getHasVerticalScroll());
}

TEST_CASE("the extents of column and row ranges count each line and nothing of hidden ones")
{
    GridForm f(6, 8, 500, 200);
    f.grid->SetAutoRowHeight(false);
    f.grid->SetColWidths(2, 35);
    f.grid->SetColWidths(3, -1);
    for (int row = 0; row < 8; ++row)
        f.grid->SetRowHeights(row, 20);
    f.grid->SetRowHeights(4, -1);
    struct Case {
        int from;
        int to;
        int cols;
        int rows;
    };
    // The end is exclusive. A shown column counts its width plus 1 for its line: 61 for the
    // default width and 36 for column 2. A shown row counts 21. Hidden column 3 and hidden row 4
    // count 0. {0, 2} gives 61 + 61 for columns and 21 + 21 for rows.
    const Case cases[] = {
        {0, 0, 0, 0},
        {0, 2, 122, 42},
        {1, 4, 61 + 36 + 0, 21 + 21 + 21},
        {-3, 1, 61, 21},                // a negative start counts from 0
        {3, 5, 0 + 61, 21 + 0},         // hidden: nothing
        {5, 99, 61, 21 + 21 + 21},      // an end past the grid stops at its end
        {4, 2, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.from);
        CAPTURE(c.to);
        CHECK(f.grid->get_some_cols_width(c.from, c.to) == c.cols);
        CHECK(f.grid->get_some_rows_height(c.from, c.to) == c.rows);
    }
    CHECK(f.grid->left_col_shift() == 0);
    // More columns, so the view can scroll to column 3.
    f.grid->SetColCount(12);
    for (int col = 6; col < 12; ++col)
        f.grid->SetColWidths(col, 60);
    f.grid->SetLeftCol(3);
    // The view starts at column 3 or, as it is hidden, at column 4: either way columns 1 and 2
    // are out of view and hidden column 3 takes no room.
    CHECK(f.grid->LeftCol() >= 3);
    // Only columns 1 and 2 are counted, 61 + 36, as the comment above gives.
    CHECK(f.grid->left_col_shift() == 61 + 36);
}

TEST_CASE("CalcCellWidth measures with the font given or the cell type's font")
{
    GridForm f(3, 3);
    const UnicodeString text = L"Zażółć gęślą jaźń";
    // Measures in a memory DC with the font selected. The old object is put back before the DC is
    // deleted.
    auto reference = [&](const VX_FONT& font) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font.font->Handle());
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), text.Length(), &size);
        SelectObject(dc, old);
        DeleteDC(dc);
        return int(size.cx);
    };
    const VX_FONT& plain = f.grid->getDcFont(0);
    CHECK(f.grid->CalcCellWidth(plain, text, false, false) == reference(plain));
    // (false, false) gives the bare extent, (false, true) adds the margin, and (true, true) adds
    // 10 more.
    CHECK(f.grid->CalcCellWidth(plain, text, true, true) == reference(plain) + 10 + plain.margin);
    // Cell type 7 takes text element 5, whose font is the bold Arial.
    const VX_FONT& bold = f.grid->GetDcFont(7);
    CHECK(bold.font->Style().Contains(fsBold));
    CHECK(f.grid->CalcCellWidth(7, text, false, true) == reference(bold) + bold.margin);
    // The two fonts measure differently, so the checks above show which font was used.
    CHECK(reference(bold) != reference(plain));
}

TEST_CASE("small measures: the extra cell sizes and the grayed font")
{
    GridForm f(3, 3);
    CHECK(VX_standard_grid::extra_cell_height() == 4);
    for (int margin : {0, 1, 6, 7}) {
        CAPTURE(margin);
        VX_FONT font{nullptr, 10, margin};
        // The margin rounded down to an even number: 7 gives 6 and 1 gives 0. The null font is not
        // read.
        CHECK(VX_standard_grid::extra_cell_width(font) == margin - margin % 2);
    }
    // Text element 18 takes font 10: Tahoma with a strike-out.
    const VX_FONT& grayed = f.grid->getGrayedFont();
    // The very object in the font table, not a copy.
    CHECK(&grayed == &f.grid->getDcFont(10));
    CHECK(grayed.font->Style().Contains(fsStrikeOut));
}

TEST_CASE("drawSelectedCellFrame and DrawSumSymbol paint into the cell")
{
    GridForm f(3, 4);
    const TColor frame = 0x0000C0;
    f.grid->Colors()->SetFocusedBorder(frame);
    // A copy of element 9, so setting its colour leaves the grid's own elements unchanged. The
    // colour is chosen so its pixels can be found.
    TEXT_ELEM sumElem = f.grid->TextElems()[9];
    sumElem.textColor = 0x00A000;
    f.grid->OnCellFinish = [&](TObject*, TCanvas*, const TRect& rect, GridCellData& cell) {
        if (cell.col == 1 && cell.row == 1)
            f.grid->drawSelectedCellFrame();
        if (cell.col == 2 && cell.row == 2) {
            // Without the vertical line flag, drawSelectedCellFrame draws only the line under the
            // cell.
            cell.RemoveDrawFlag(CELL_DRAW_VERT_LINE);
            f.grid->drawSelectedCellFrame();
        }
        if (cell.col == 1 && cell.row == 3)
            f.grid->DrawSumSymbol(sumElem, rect);
    };
    TBitmap bitmap;
    f.paint(bitmap);

    SUBCASE("both lines: under the cell and right of it")
    {
        const TRect r = f.grid->CellRect(1, 1);
        // The line under the cell lies on row r.Bottom, from r.Left through r.Right. The line to
        // the right lies on column r.Right, from r.Top up to r.Bottom.
        for (int x = r.Left; x <= r.Right; ++x) {
            CAPTURE(x);
            CHECK(pixel(bitmap, x, r.Bottom) == rgb(frame));
        }
        for (int y = r.Top; y < r.Bottom; ++y) {
            CAPTURE(y);
            CHECK(pixel(bitmap, r.Right, y) == rgb(frame));
        }
    }
    SUBCASE("only the line under the cell when the vertical line is not drawn")
    {
        const TRect r = f.grid->CellRect(2, 2);
        CHECK(pixel(bitmap, r.Left + 3, r.Bottom) == rgb(frame));
        CHECK(pixel(bitmap, r.Right, r.Top + 3) != rgb(frame));
    }
    SUBCASE("the summation sign in the element's colour, inside the cell")
    {
        const TRect r = f.grid->CellRect(1, 3);
        int ink = 0;
        int left = r.Right;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (pixel(bitmap, x, y) == rgb(sumElem.textColor)) {
                    ++ink;
                    left = std::min(left, x);
                }
        // More than 10 pixels, so a few stray pixels do not count as the sign.
        CHECK(ink > 10);
        // Drawn from the left after half the font's margin, like every cell text.
        const int margin = f.grid->getDcFont(sumElem.font).margin;
        CHECK(left >= r.Left + margin / 2);
        CHECK(left <= r.Left + margin / 2 + 3);
    }
}

TEST_CASE("the cursor's cell, the last hit point and the mouse-down row")
{
    GridForm f(4, 6);
    const TPoint middle = f.middle(2, 3);
    // The real cursor is put over cell (2, 3). GetCellFromCursor reads that position.
    const TPoint screen = f.grid->ClientToScreen(middle);
    SetCursorPos(screen.X, screen.Y);
    int col = -1, row = -1;
    f.grid->GetCellFromCursor(col, row);
    CHECK(col == 2);
    CHECK(row == 3);

    const TPoint other = f.middle(1, 4);
    f.grid->ResetLastMouseHitPoint(other.X, other.Y);
    // The cursor is still over (2, 3), yet (1, 4) comes back: getCellFromCursor takes the hit
    // point stored by ResetLastMouseHitPoint.
    f.grid->getCellFromCursor(col, row);
    CHECK(col == 1);
    CHECK(row == 4);

    SUBCASE("a click in the fixed column checks its row")
    {
        // A press in fixed column 0 stores the row, and the release on the same row checks it.
        post_and_process(f.grid, WM_LBUTTONDOWN, MK_LBUTTON, f.middle(0, 3));
        CHECK(f.grid->GetMouseDownRow() == 3);
        post_and_process(f.grid, WM_LBUTTONUP, 0, f.middle(0, 3));
        CHECK(f.grid->getChecks(3));
    }
    SUBCASE("after NotCheckMouseUp the same click checks nothing")
    {
        post_and_process(f.grid, WM_LBUTTONDOWN, MK_LBUTTON, f.middle(0, 3));
        // Resets the stored row to -1, so the release that follows checks nothing.
        f.grid->NotCheckMouseUp();
        CHECK(f.grid->GetMouseDownRow() == -1);
        post_and_process(f.grid, WM_LBUTTONUP, 0, f.middle(0, 3));
        CHECK_FALSE(f.grid->getChecks(3));
    }
}
