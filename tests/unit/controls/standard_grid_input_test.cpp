// The standard grid's input, given as posted window messages: click sequences against the row
// checks and their events in both check modes, the keys it adds (Ctrl+A, Ctrl+C, Right on the last
// column, Enter on a link, Space on a check box) and the mouse wheel in both scrolling modes.
#include "standard_grid_fixture.h"

#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>

#include <set>
#include <string>
#include <vector>

using namespace vcl;
using grid_test::GridForm;

namespace {

// UpElsewhere presses with Ctrl over the cell and releases over the cell one row below;
// DoubleThenUp sends a double click in place of a button-down, so the grid sees a button-up with
// no down of its own before it.
enum ClickKind { Plain, Ctrl, Shift, Right, UpElsewhere, DoubleThenUp };

// A click is aimed at the middle of the cell at `col`, `row`, in grid coordinates where column 0
// and row 0 are the fixed ones.
struct Click {
    ClickKind kind;
    int col;
    int row;
};

// What the grid reported while a sequence ran.
struct Seen {
    // Each OnCheckChanged range as (first, last), in the order the grid reported them.
    std::vector<std::pair<int, int>> ranges;
    int rowChanges = 0;
};

// Posting and then processing sends the message through the queue as real input would, and it is
// handled before the call returns; lParam packs the client point as x in the low word and y in the
// high word.
void post_and_process(TWinControl* control, UINT msg, WPARAM wParam, TPoint at)
{
    PostMessageW(control->Handle(), msg, wParam, MAKELPARAM(at.X, at.Y));
    Application->ProcessMessages();
}

void play(GridForm& f, const Click& click)
{
    const TPoint at = f.middle(click.col, click.row);
    TWinControl* grid = f.grid;
    switch (click.kind) {
    case Plain:
    case Ctrl:
    case Shift: {
        // The modifier bit goes in wParam of both the down and the up, so the grid sees Ctrl or
        // Shift held for the whole click; a plain click carries none.
        const WPARAM keys = click.kind == Ctrl ? MK_CONTROL : click.kind == Shift ? MK_SHIFT : 0;
        post_and_process(grid, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
        post_and_process(grid, WM_LBUTTONUP, keys, at);
        break;
    }
    case Right:
        post_and_process(grid, WM_RBUTTONDOWN, MK_RBUTTON, at);
        post_and_process(grid, WM_RBUTTONUP, 0, at);
        break;
    case UpElsewhere:
        post_and_process(grid, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, at);
        // Releasing over the middle of row + 1 makes the down and the up fall on different rows.
        post_and_process(grid, WM_LBUTTONUP, MK_CONTROL, f.middle(click.col, click.row + 1));
        break;
    case DoubleThenUp:
        post_and_process(grid, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        post_and_process(grid, WM_LBUTTONUP, 0, at);
        break;
    }
}

// Every row is scanned, fixed row 0 included, so a check on the fixed row would show in the result
// too.
std::set<int> checked_rows(VX_standard_grid* grid)
{
    std::set<int> rows;
    for (int row = 0; row < grid->RowCount(); ++row)
        if (grid->getChecks(row))
            rows.insert(row);
    return rows;
}

} // namespace

TEST_CASE("click sequences check rows as the mode says and report what changed")
{
    struct Case {
        const char* name;
        bool toggleMode;
        std::vector<Click> clicks;
        std::set<int> checked;
        std::vector<std::pair<int, int>> lastRanges;   // the ranges the final click reported
    };
    // With 4 x 6 cells, data rows are 1 to 5 and (0, 5) spans all rows; it is what a clear
    // reports. For example, Ctrl on 2 and 4 and then a plain click on 4 reports (0, 5) and then
    // (4, 4). After a plain click in the fixed column on row 2, Shift on row 4 reports only (3,
    // 4), since row 2 was already checked.
    const Case cases[] = {
        {"plain click on a data cell checks nothing", false, {{Plain, 2, 3}}, {}, {}},
        {"a click in the fixed column checks that row alone", false, {{Plain, 0, 3}}, {3}, {{3, 3}}},
        {"Ctrl adds rows", false, {{Ctrl, 2, 2}, {Ctrl, 2, 4}}, {2, 4}, {{4, 4}}},
        {"Ctrl on a checked row unchecks it", false, {{Ctrl, 2, 2}, {Ctrl, 2, 4}, {Ctrl, 2, 2}}, {4}, {{2, 2}}},
        {"a plain click on a checked row keeps that row alone", false, {{Ctrl, 2, 2}, {Ctrl, 2, 4}, {Plain, 2, 4}},
         {4}, {{0, 5}, {4, 4}}},
        {"a plain click on an unchecked row clears the checks", false, {{Ctrl, 2, 2}, {Plain, 2, 3}}, {}, {{0, 5}}},
        {"Shift with nothing checked reaches from the row current before the click", false, {{Shift, 2, 4}},
         {1, 2, 3, 4}, {{1, 4}}},
        {"Shift from a checked anchor leaves the anchor out of the range", false, {{Plain, 0, 2}, {Shift, 2, 4}},
         {2, 3, 4}, {{3, 4}}},
        {"Shift upwards", false, {{Plain, 0, 4}, {Shift, 2, 2}}, {2, 3, 4}, {{2, 3}}},
        {"the right button changes no check", false, {{Ctrl, 2, 2}, {Right, 2, 3}}, {2}, {}},
        {"released over another row changes no check", false, {{Ctrl, 2, 2}, {UpElsewhere, 2, 3}}, {2}, {}},
        {"the button-up after a double click is not a click", false, {{Plain, 0, 3}, {DoubleThenUp, 2, 4}}, {3}, {}},
        {"toggle mode: a plain click checks", true, {{Plain, 2, 3}}, {3}, {{3, 3}}},
        {"toggle mode: a plain click on a checked row clears", true, {{Plain, 2, 3}, {Plain, 2, 3}}, {}, {{0, 5}}},
        {"toggle mode: Ctrl adds", true, {{Plain, 2, 3}, {Ctrl, 2, 5}}, {3, 5}, {{5, 5}}},
        {"toggle mode: the right button changes no check", true, {{Plain, 2, 3}, {Right, 2, 4}}, {3}, {}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        // A new form for each case, so the checks and the current cell start fresh; the Shift case
        // with nothing checked relies on the current row then being 1.
        GridForm f(4, 6);
        f.grid->setToggleCheckMode(c.toggleMode);
        Seen seen;
        f.grid->OnCheckChanged = [&](TObject* sender, TRange range) {
            CHECK(sender == f.grid);
            seen.ranges.emplace_back(range.first, range.last);
        };
        f.grid->OnCheckRowChanged = [&](TObject*, int, bool) { ++seen.rowChanges; };
        for (size_t i = 0; i < c.clicks.size(); ++i) {
            // The counters are reset only before the final click, so lastRanges is compared with
            // what that click alone reported.
            if (i + 1 == c.clicks.size()) {
                seen.ranges.clear();
                seen.rowChanges = 0;
            }
            play(f, c.clicks[i]);
        }
        // CheckCount must agree with the rows that getChecks reports, not only with the events.
        CHECK(checked_rows(f.grid) == c.checked);
        CHECK(f.grid->CheckCount() == int(c.checked.size()));
        CHECK(seen.ranges == c.lastRanges);
    }
}

TEST_CASE("keys: Ctrl+A checks the data rows, Ctrl+C copies the cell, Right wraps to the next row")
{
    GridForm f(4, 6);
    // The key tests run with the grid focused.
    f.grid->SetFocus();
    // A text with characters outside ASCII, so the comparison also shows that the clipboard keeps
    // it as Unicode.
    f.texts[{2, 3}] = L"Beam \x017C\x00F3\x0142ty 12";
    std::vector<std::pair<int, int>> ranges;
    f.grid->OnCheckChanged = [&](TObject*, TRange range) { ranges.emplace_back(range.first, range.last); };

    PostKeyEx(f.grid, 'A', TShiftState{ssCtrl});
    // Five rows, 1 to 5, are checked; fixed row 0 is left out, yet the single range reported is
    // (0, 5).
    CHECK(f.grid->CheckCount() == 5);
    CHECK(checked_rows(f.grid) == std::set<int>{1, 2, 3, 4, 5});
    CHECK(ranges == std::vector<std::pair<int, int>>{{0, 5}});

    f.grid->setRow(3);
    f.grid->SetCol(2);
    PostKeyEx(f.grid, 'C', TShiftState{ssCtrl});
    // CF_UNICODETEXT gives a global block holding a null-terminated wide string; it is copied
    // while locked, before the clipboard is closed.
    REQUIRE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    REQUIRE(data != nullptr);
    const std::wstring copied(static_cast<const wchar_t*>(GlobalLock(data)));
    GlobalUnlock(data);
    CloseClipboard();
    CHECK(copied == L"Beam \x017C\x00F3\x0142ty 12");

    // Column 3 is the last of four, so Right wraps to the next row at column 1, the first one past
    // the fixed column; Left from there goes back to row 3, column 3.
    f.grid->SetCol(3);
    PostKeyEx(f.grid, VK_RIGHT, TShiftState{});
    CHECK(f.grid->Row() == 4);
    CHECK(f.grid->Col() == 1);
    PostKeyEx(f.grid, VK_LEFT, TShiftState{});
    CHECK(f.grid->Row() == 3);
    CHECK(f.grid->Col() == 3);
}

TEST_CASE("without checks Ctrl+A and Shift+Down check nothing")
{
    GridForm f(4, 6);
    // With checks switched off, neither Ctrl+A nor Shift+Down may check a row.
    f.grid->SetUseChecks(false);
    f.grid->SetFocus();
    PostKeyEx(f.grid, 'A', TShiftState{ssCtrl});
    PostKeyEx(f.grid, VK_DOWN, TShiftState{ssShift});
    CHECK(f.grid->CheckCount() == 0);
}

TEST_CASE("Enter reports a link only with OnLinkClick; Space clicks a check box; a click on a link is not reported with OnCheckboxClick")
{
    GridForm f(4, 6);
    f.grid->SetFocus();
    f.texts[{2, 2}] = L"https://example.org/plan.pdf";
    // CheckIsTextLink runs on every cell, so only cells whose text it takes for a link get the
    // link flag; cell (3, 2) also gets a check box.
    f.fill = [](GridCellData& cell) {
        cell.CheckIsTextLink();
        if (cell.col == 3 && cell.row == 2)
            cell.AddStateFlag(CELL_CHECKBOX);
    };
    std::vector<std::wstring> links;
    std::vector<int> buttons;
    f.grid->setRow(2);
    f.grid->SetCol(2);

    // With no OnLinkClick set, Enter on the link reports nothing.
    PostKeyEx(f.grid, VK_RETURN, TShiftState{});
    CHECK(links.empty());

    f.grid->OnLinkClick = [&](TObject*, const GridCellData& cell, const UnicodeString& link) {
        CHECK(cell.IsStateFlag(CELL_LINK));
        links.push_back(link.str());
    };
    PostKeyEx(f.grid, VK_RETURN, TShiftState{});
    CHECK(links == std::vector<std::wstring>{L"https://example.org/plan.pdf"});

    // A mouse click on the link cell reports the link a second time.
    post_and_process(f.grid, WM_LBUTTONDOWN, MK_LBUTTON, f.middle(2, 2));
    post_and_process(f.grid, WM_LBUTTONUP, 0, f.middle(2, 2));
    CHECK(links.size() == 2);

    f.grid->OnCheckboxClick = [&](TObject*, const GridCellData& cell) { buttons.push_back(cell.checkboxButton); };
    // With OnCheckboxClick set, the same click on the link adds no link and no button entry, as
    // the final check of buttons shows.
    post_and_process(f.grid, WM_LBUTTONDOWN, MK_LBUTTON, f.middle(2, 2));
    post_and_process(f.grid, WM_LBUTTONUP, 0, f.middle(2, 2));
    CHECK(links.size() == 2);

    f.grid->SetCol(3);
    // Space on the check-box cell and a right click on it each give one OnCheckboxClick, with
    // gcbSpace and then gcbRight as the button.
    PostKeyEx(f.grid, VK_SPACE, TShiftState{});
    post_and_process(f.grid, WM_RBUTTONDOWN, MK_RBUTTON, f.middle(3, 2));
    post_and_process(f.grid, WM_RBUTTONUP, 0, f.middle(3, 2));
    CHECK(buttons == std::vector<int>{gcbSpace, gcbRight});
}

TEST_CASE("the wheel moves the current row, or scrolls through scroll-bar messages, and never reaches the parent")
{
    struct Case { int delta; int rowMove; int topMove; };
    // Rows moved per delta: 60 and 120 move one row, 240 two and 360 three; a positive delta moves
    // up.
    const Case cases[] = {{60, -1, -1}, {-60, 1, 1}, {120, -1, -1}, {-120, 1, 1}, {360, -3, -3}, {240, -2, -2}};
    for (bool winScrolling : {false, true}) {
        for (const Case& c : cases) {
            CAPTURE(winScrolling);
            CAPTURE(c.delta);
            GridForm f(4, 40);
            f.grid->SetOptions(f.grid->Options() << goThumbTracking);
            int parentWheels = 0;
            // Any wheel message passed on to the form would show here as a count above zero.
            f.form->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool&) { ++parentWheels; };
            // Row 20 with row 15 at the top leaves room to move three rows either way.
            f.grid->setRow(20);
            f.grid->SetTopRow(15);
            const int row = f.grid->Row();
            const int top = f.grid->TopRow();
            // useWinScrolling is static, so it is set only around this one message and put back
            // before the checks, leaving the other cases and tests unaffected.
            VX_standard_grid::useWinScrolling = winScrolling;
            // WM_MOUSEWHEEL carries screen coordinates, hence ClientToScreen; the point lies over
            // row 16.
            const TPoint screen = f.grid->ClientToScreen(f.middle(2, 16));
            // No key state in the low word of wParam, the delta in the high word.
            PostMessageW(f.grid->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, c.delta), MAKELPARAM(screen.X, screen.Y));
            Application->ProcessMessages();
            VX_standard_grid::useWinScrolling = false;
            if (winScrolling) {
                // Small deltas go by the thumb: at the current position less delta / 120, that is no move.
                const int expected = (c.delta == 60 || c.delta == -60) ? 0 : c.topMove;
                CHECK(f.grid->TopRow() - top == expected);
                // When scrolling through scroll-bar messages, only the top row moves; the current
                // row stays.
                CHECK(f.grid->Row() == row);
            } else
                CHECK(f.grid->Row() - row == c.rowMove);
            CHECK(parentWheels == 0);
        }
    }
}

TEST_CASE("focus: OnEnter and OnExit run once each, with the grid as sender")
{
    GridForm f(4, 6);
    auto* other = New<TEdit>(f.form);
    other->SetParent(f.form);
    other->SetBounds(0, 210, 100, 24);
    std::vector<std::pair<std::string, TObject*>> seen;
    f.grid->OnEnter = [&](TObject* sender) { seen.emplace_back("enter", sender); };
    f.grid->OnExit = [&](TObject* sender) { seen.emplace_back("exit", sender); };
    // Focus goes elsewhere first and the record is cleared, so only the grid gaining and then
    // losing focus is counted.
    other->SetFocus();
    Application->ProcessMessages();
    seen.clear();
    f.grid->SetFocus();
    Application->ProcessMessages();
    other->SetFocus();
    Application->ProcessMessages();
    const std::vector<std::pair<std::string, TObject*>> expected{{"enter", f.grid}, {"exit", f.grid}};
    CHECK(seen == expected);
}

TEST_CASE("a cell handler that throws leaves the grid able to measure and paint")
{
    GridForm f(3, 4);
    f.texts[{1, 2}] = L"a text long enough to wrap over several lines of a narrow column";
    int throws = 1;
    // The first cell-data request throws EAbort; every later one just returns.
    f.fill = [&](GridCellData&) {
        if (throws > 0) {
            --throws;
            throw EAbort(L"stopped by the handler");
        }
    };
    // The painting below is what runs the handler, and thus the throw.
    f.grid->DontUpdateView();
    TBitmap bitmap;
    f.paint(bitmap);
    // Zero shows the handler ran and threw; the grid still holds valid data afterwards.
    CHECK(throws == 0);
    CHECK(f.grid->IsValidData());
    f.grid->UpdateView();
    // After the failed run, measuring must still wrap the long text and make row 2 taller than the
    // default.
    CHECK(f.grid->RowHeights(2) > f.grid->DefaultRowHeight());
    f.grid->Invalidate();
    f.paint(bitmap);
    const TRect cell = f.grid->CellRect(1, 2);
    int ink = 0;
    // Counts the pixels of the cell that are not white, ignoring the top byte of each pixel, to
    // show the text was drawn.
    for (int y = cell.Top; y < cell.Bottom; ++y)
        for (int x = cell.Left; x < cell.Right; ++x)
            ink += (unsigned(bitmap.Pixel(x, y)) & 0xFFFFFF) != 0xFFFFFF;
    CHECK(ink > 0);
}

TEST_CASE("touch mode widens the zone where a column boundary can be dragged")
{
    for (bool touch : {false, true}) {
        CAPTURE(touch);
        GridForm f(4, 6);
        f.grid->SetOptions(f.grid->Options() << goColSizing);
        // touchMode is static and is put back right after the drag.
        VX_standard_grid::touchMode = touch;
        // The right edge of column 1 in fixed row 0; the press falls 7 pixels to its right and the
        // drag goes 20 pixels further.
        const int line = f.grid->CellRect(1, 0).Right;
        const int y = f.middle(1, 0).Y;
        post_and_process(f.grid, WM_LBUTTONDOWN, MK_LBUTTON, TPoint(line + 7, y));
        post_and_process(f.grid, WM_MOUSEMOVE, MK_LBUTTON, TPoint(line + 27, y));
        post_and_process(f.grid, WM_LBUTTONUP, 0, TPoint(line + 27, y));
        VX_standard_grid::touchMode = false;
        // Without touch mode, a press 7 pixels off the boundary starts no resize and the width
        // stays 60; with it, the width changes.
        CHECK((f.grid->ColWidths(1) == 60) == !touch);
    }
}
