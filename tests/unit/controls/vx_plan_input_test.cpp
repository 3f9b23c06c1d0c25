// The plan's mouse, keys and wheel by direct calls on a plan of known size: selection, the drags
// with their events, Escape, ReadOnly, the key table, the wheel rules, the auto-scroll zones.
#include "plan_fixture.h"

#include "vcl/Forms.h"

#include <doctest/doctest.h>

#include <memory>
#include <windows.h>

using namespace VX;

namespace {

// 800 x 400, columns of 100 (text editor) and 60; day d starts at 180 + 19 d; row i's middle at
// 50 + 24 i + 12. Row 1 has works 2..6 and 10..14, row 3 a work 4..8.
struct InputFixture : PlanFixture {
    // An 800 x 400 plan with a 100-pixel and a 60-pixel column, each fixture line below being what
    // the geometry and work layout in the comment above rely on; the last argument matches the 30
    // rows that later tests rebuild and index up to 29.
    InputFixture() : PlanFixture(800, 400, {100, 60}, 30)
    {
        // Making column 0 a check cell is what the toggle test relies on, since its clicks at x =
        // 50 fall inside column 0's 0..100 span.
        plan->Columns()->getItem(0)->Editor = etBool;
        // A far end day leaves room for the day scrolling in the wheel, pan and auto-scroll tests,
        // such as scrolling forward to day 106.
        plan->Days.setEnd(1000);
        row(1)->AddWork(2, 6, 0xFF);
        row(1)->AddWork(10, 14, 0xFF);
        row(3)->AddWork(4, 8, 0xFF);
        // Starting on row 0 in column 0 means a first click on row 1 or 2 changes the current
        // cell, which the tests observe.
        plan->CurrentRow = row(0);
        plan->CurrentColumn = plan->Columns()->getItem(0);
    }
    // Left pixel of a day, so x(4) lands inside the work 2..6 and x(6) - 1 is that work's last
    // pixel, where its end handle is hit.
    int x(int day) const { return plan->DayToPixel(day); }
    // Middle of row r: with rows of 24 from 50, y(1) is 50 + 24 + 12 = 86.
    int y(int r) const { return plan->RowToPixel(r) + 12; }
    // Every helper passes an empty shift state, so no test here exercises modifiers on the mouse
    // or keys.
    void press(int px, int py, vcl::TMouseButton b = vcl::mbLeft) { plan->MouseDown(b, vcl::TShiftState(), px, py); }
    void move(int px, int py) { plan->MouseMove(vcl::TShiftState(), px, py); }
    void release(int px, int py) { plan->MouseUp(vcl::mbLeft, vcl::TShiftState(), px, py); }
    void key(WORD k)
    {
        plan->KeyDown(k, vcl::TShiftState());
    }
};

} // namespace

TEST_CASE("a click selects the cell, a work, and starts the move or the link drag")
{
    InputFixture f;
    int moved = 0, movedBy = 0, linked = 0;
    // Counts moves and keeps the day shift; the check proves the moved work is still the selected
    // one when the event fires.
    f.plan->OnMoveWork = [&](vcl::TObject*, TWork* w, int days) {
        ++moved;
        movedBy = days;
        CHECK(w == f.plan->SelectedWork);
    };
    // Only one link is ever expected: from the end of row 1's first work to the start of row 3's
    // work.
    f.plan->OnSetLink = [&](vcl::TObject*, TWork* from, TLinkType ft, TWork* to, TLinkType tt) {
        ++linked;
        CHECK(from == &f.row(1)->Works[0]);
        CHECK(ft == ltStop);
        CHECK(to == &f.row(3)->Works[0]);
        CHECK(tt == ltStart);
    };
    SUBCASE("a click on an unselected work selects it and starts a move; a shift of 3 days is told")
    {
        f.press(f.x(4), f.y(1));
        CHECK(f.plan->CurrentRow == f.row(1));
        // A click on the gantt side leaves no current column.
        CHECK(f.plan->CurrentColumn == nullptr);
        CHECK(f.plan->SelectedWork == &f.row(1)->Works[0]);
        CHECK(f.plan->MouseState == TPlan::msMove);
        // Three days to the right of the press, so the shift is 7 - 4 = 3.
        f.move(f.x(7), f.y(1));
        CHECK(f.plan->Drag.Shift == 3);
        f.release(f.x(7), f.y(1));
        CHECK(moved == 1);
        CHECK(movedBy == 3);
        CHECK(f.plan->MouseState == TPlan::msIdle);
    }
    SUBCASE("a move released where it started tells nothing")
    {
        f.press(f.x(4), f.y(1));
        // Three pixels is less than one 19-pixel day, so the shift stays 0 and the release reports
        // no move.
        f.move(f.x(4) + 3, f.y(1));
        f.release(f.x(4) + 3, f.y(1));
        CHECK(moved == 0);
    }
    SUBCASE("beside every work: the selection clears, no move starts")
    {
        f.press(f.x(4), f.y(1));
        f.release(f.x(4), f.y(1));
        // Day 30 lies past both works of row 1 (2..6 and 10..14).
        f.press(f.x(30), f.y(1));
        CHECK(f.plan->SelectedWork == nullptr);
        CHECK(f.plan->MouseState != TPlan::msMove);
        f.release(f.x(30), f.y(1));
        CHECK(moved == 0);
    }
    SUBCASE("a link from the end handle to another work's begin handle")
    {
        f.press(f.x(4), f.y(1));
        f.release(f.x(4), f.y(1));
        // The work is selected first; the press on its last pixel, before day 6, grabs the end
        // handle, so the source day is 6.
        f.press(f.x(6) - 1, f.y(1));
        CHECK(f.plan->MouseState == TPlan::msLinkDrag);
        CHECK(f.plan->Drag.SourceDay == 6);
        // Day 4 in row 3 is the begin of the work 4..8, so the drop hits its begin handle with
        // target day 4.
        f.move(f.x(4), f.y(3));
        CHECK(f.plan->Drag.OnHandle);
        CHECK(f.plan->Drag.TargetDay == 4);
        f.release(f.x(4), f.y(3));
        CHECK(linked == 1);
    }
    SUBCASE("a link dropped on its own work, outside every row, or after Escape tells nothing")
    {
        f.press(f.x(4), f.y(1));
        f.release(f.x(4), f.y(1));
        // Each attempt starts a fresh link drag from the same end handle, so one counter covers
        // all three ways of ending it.
        for (int attempt = 0; attempt < 3; ++attempt) {
            CAPTURE(attempt);
            f.press(f.x(6) - 1, f.y(1));
            REQUIRE(f.plan->MouseState == TPlan::msLinkDrag);
            if (attempt == 0) {
                // Day 2 is the begin of the source work itself.
                f.move(f.x(2), f.y(1));
                f.release(f.x(2), f.y(1));
            } else if (attempt == 1) {
                // A y of 5000 is far below every row of the 400-pixel plan.
                f.move(f.x(4), 5000);
                f.release(f.x(4), 5000);
            } else {
                f.move(f.x(4), f.y(3));
                wchar_t esc = VK_ESCAPE;
                // Escape arrives through KeyPress and cancels the drag at once; the later release
                // then finds the plan idle.
                f.plan->KeyPress(esc);
                CHECK(f.plan->MouseState == TPlan::msIdle);
                f.release(f.x(4), f.y(3));
            }
            // However the drag ends, no auto-scroll timer may be left running.
            CHECK(f.plan->Timer() == nullptr);
        }
        CHECK(linked == 0);
    }
    SUBCASE("ReadOnly: selection still works, no drag starts")
    {
        f.plan->ReadOnly = true;
        f.press(f.x(4), f.y(1));
        CHECK(f.plan->SelectedWork == &f.row(1)->Works[0]);
        CHECK(f.plan->MouseState == TPlan::msIdle);
    }
}

TEST_CASE("a second click on the current check cell toggles it; a disabled one does not")
{
    InputFixture f;
    int toggles = 0;
    bool disabled = false;
    f.plan->OnCellSetData = [&](vcl::TObject*, TCell& cell) {
        cell.Value.Checked = true;
        cell.Disabled = disabled;
    };
    f.plan->OnEditorExit = [&](vcl::TObject*, TRow* row, TColumn*, TEditorValue& value) {
        ++toggles;
        CHECK(value.Type == etBool);
        CHECK_FALSE(value.Checked);
        // The application rebuilds: every row is new afterwards.
        f.plan->Rows.Clear();
        for (int i = 0; i < 30; ++i)
            f.plan->Rows.Add(f.node(i));
        (void)row;
        return true;
    };
    // The first press only makes row 2 current; only a press on the cell that is already current
    // toggles.
    f.press(50, f.y(2));
    CHECK(toggles == 0);
    f.release(50, f.y(2));
    // The same point computed without the helper, so this second press hits the now current cell.
    f.press(50, f.plan->RowToPixel(2) + 12);
    CHECK(toggles == 1);
    f.release(50, f.y(2));
    // The rebuild in the exit handler replaced every row, so row 2 is made current again before
    // the next press.
    f.plan->CurrentRow = f.row(2);
    disabled = true;
    f.press(50, f.y(2));
    CHECK(toggles == 1);
    f.release(50, f.y(2));
    // ReadOnly blocks the toggle even on an enabled, current cell.
    f.plan->ReadOnly = true;
    disabled = false;
    f.plan->CurrentRow = f.row(2);
    f.press(50, f.y(2));
    CHECK(toggles == 1);
}

TEST_CASE("column borders: resize of the column itself or the previous visible one, and the move")
{
    // Columns 100 (hidden), 100 and 60: visible at 0..100 and 100..160.
    PlanFixture f(800, 400, {0, 100, 60}, 5);
    TColumn* a = f.plan->Columns()->getItem(1);
    TColumn* b = f.plan->Columns()->getItem(2);
    REQUIRE(a->Left == 0);
    REQUIRE(b->Left == 100);
    SUBCASE("the left border of the first visible column resizes nothing hidden")
    {
        f.plan->MouseDown(vcl::mbLeft, vcl::TShiftState(), 2, 10);
        CHECK(f.plan->MouseState != TPlan::msColumnResize);
        CHECK(f.plan->Columns()->getItem(0)->Width() == 80);
    }
    SUBCASE("the left border of the second resizes the first")
    {
        // Two pixels right of the border at 100, which belongs to the previous visible column, a.
        f.plan->MouseDown(vcl::mbLeft, vcl::TShiftState(), 102, 10);
        REQUIRE(f.plan->MouseState == TPlan::msColumnResize);
        CHECK(f.plan->Drag.Column == a);
        // Dragging the border 40 pixels right makes a 100 + 40 = 140 wide.
        f.plan->MouseMove(vcl::TShiftState(), 142, 10);
        f.plan->MouseUp(vcl::mbLeft, vcl::TShiftState(), 142, 10);
        CHECK(a->Width() == 140);
        CHECK(f.plan->MouseState == TPlan::msIdle);
    }
    SUBCASE("never narrower than the minimum")
    {
        // Two pixels inside b's own right border at 160, so b is resized.
        f.plan->MouseDown(vcl::mbLeft, vcl::TShiftState(), 158, 10);
        REQUIRE(f.plan->Drag.Column == b);
        // A move far to the left would give a negative width; the width is clamped to the minimum.
        f.plan->MouseMove(vcl::TShiftState(), -500, 10);
        f.plan->MouseUp(vcl::mbLeft, vcl::TShiftState(), -500, 10);
        CHECK(b->Width() == f.plan->Columns()->MinWidth);
    }
    SUBCASE("a header drag of more than 8 pixels moves the column")
    {
        f.plan->MouseDown(vcl::mbLeft, vcl::TShiftState(), 50, 10);
        // Five pixels stays under the 8-pixel threshold, so the plan is still idle.
        f.plan->MouseMove(vcl::TShiftState(), 55, 10);
        CHECK(f.plan->MouseState == TPlan::msIdle);
        f.plan->MouseMove(vcl::TShiftState(), 130, 10);
        REQUIRE(f.plan->MouseState == TPlan::msColumnMove);
        f.plan->MouseMove(vcl::TShiftState(), 131, 10);
        // The guide sits at 160, b's right edge, so the drop puts a after b and a's index becomes
        // 2.
        CHECK(f.plan->Drag.GuideX == 160);
        f.plan->MouseUp(vcl::mbLeft, vcl::TShiftState(), 131, 10);
        CHECK(a->Index() == 2);
    }
}

TEST_CASE("keys move the current cell")
{
    struct Case {
        int startRow;
        int startColumn; // -1: the gantt side
        WORD key;
        int row;
        int column;
    };
    // 30 rows; rows 0..13 fit (350 / 24).
    const Case cases[] = {
        {5, 0, VK_UP, 4, 0},      {0, 0, VK_UP, 0, 0},     {5, 0, VK_DOWN, 6, 0},     {29, 0, VK_DOWN, 29, 0},
        {5, 0, VK_HOME, 0, 0},    {5, 0, VK_END, 29, 0},   {5, 0, VK_NEXT, 18, 0},    {28, 0, VK_NEXT, 29, 0},
        {20, 0, VK_PRIOR, 7, 0},  {3, 0, VK_PRIOR, 0, 0},  {5, 0, VK_RIGHT, 5, 1},    {5, 1, VK_RIGHT, 5, -1},
        {5, -1, VK_LEFT, 5, 1},   {5, 1, VK_LEFT, 5, 0},   {5, 0, VK_LEFT, 5, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.startRow);
        CAPTURE(c.startColumn);
        CAPTURE(c.key);
        InputFixture f;
        // Column 0 is selectable, so Left from it stays put and Right from column 1 leaves the
        // grid for the gantt side.
        f.plan->Columns()->FirstSelectable = 0;
        f.plan->CurrentRow = f.row(c.startRow);
        f.plan->CurrentColumn = c.startColumn < 0 ? nullptr : f.plan->Columns()->getItem(c.startColumn);
        // Each case uses a fresh fixture so no state carries over; Next from row 5 moves 13 rows
        // to 18, and Prior from 20 moves back to 7.
        f.key(c.key);
        CHECK(f.plan->CurrentRow->Index == c.row);
        CHECK(f.plan->CurrentColumn == (c.column < 0 ? nullptr : f.plan->Columns()->getItem(c.column)));
        if (c.row != c.startRow) { // a new current row is scrolled into view
            CHECK(f.plan->CurrentRow->Index >= f.plan->Rows.First);
            CHECK(f.plan->CurrentRow->Index < f.plan->Rows.Last);
        }
    }
    SUBCASE("to the gantt side the row's first work is selected")
    {
        InputFixture f;
        f.plan->CurrentRow = f.row(1);
        f.plan->CurrentColumn = f.plan->Columns()->getItem(1);
        // Right from the last column goes to the gantt side, and the current row's first work
        // becomes selected.
        f.key(VK_RIGHT);
        CHECK(f.plan->SelectedWork == &f.row(1)->Works[0]);
        f.key(VK_DOWN);
        // Row 2 has no works, so moving down to it clears the selection.
        CHECK(f.plan->SelectedWork == nullptr);
    }
}

TEST_CASE("the wheel: rows, Ctrl for days, and the platform's scrolling")
{
    struct Case {
        bool ctrl, win;
        int delta;
        int row, rowsFirst, daysFirst;
    };
    // Without Ctrl each 120 moves the current row one step, and a 60 moves nothing; with platform
    // scrolling only the first visible row moves (360 gives 3, and 240 cannot go above 0); with
    // Ctrl each 120 scrolls one day, 120 to 49 and -240 to 52.
    const Case cases[] = {
        {false, false, -120, 11, 0, 50}, {false, false, -240, 12, 0, 50}, {false, false, 120, 9, 0, 50},
        {false, false, 60, 10, 0, 50},   {false, true, -360, 10, 3, 50},  {false, true, 240, 10, 0, 50},
        {true, false, 120, 10, 0, 49},   {true, false, -240, 10, 0, 52},
    };
    for (const Case& c : cases) {
        CAPTURE(c.ctrl);
        CAPTURE(c.win);
        CAPTURE(c.delta);
        InputFixture f;
        f.plan->Days.setFirst(50);
        f.plan->CurrentRow = f.row(10);
        // The flag is static, so it is reset right after the call to keep it from leaking into
        // later cases and tests.
        TPlan::useWinScrolling = c.win;
        f.plan->MouseWheel(c.delta, c.ctrl);
        TPlan::useWinScrolling = false;
        CHECK(f.plan->CurrentRow->Index == c.row);
        CHECK(f.plan->Rows.First == c.rowsFirst);
        CHECK(f.plan->Days.First == c.daysFirst);
    }
}

TEST_CASE("auto-scroll zones of a link drag, through the timer's handler")
{
    InputFixture f;
    f.plan->Days.setFirst(100);
    f.plan->SelectedWork = nullptr;
    // After scrolling to day 100 the new work 101..104 is on screen, and the click below selects
    // it as the link source.
    f.row(1)->AddWork(101, 104, 0xFF);
    f.press(f.x(102), f.y(1));
    f.release(f.x(102), f.y(1));
    struct Case {
        int x, y;
        bool timer;
        unsigned interval;
        int days, rows; // First after one tick
    };
    const Case cases[] = {
        {790, 200, true, 10, 101, 0},  // 10 pixels from the right: at least 10 ms
        {750, 200, true, 50, 101, 0},
        {150, 200, true, 60, 99, 0},   // in the grid part: 150 - 160 + 70
        {400, 390, true, 10, 100, 1},  // near the bottom
        {400, 40, true, 60, 100, 0},   // in the header: the rows are already at the top
        {400, 200, false, 0, 100, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.x);
        CAPTURE(c.y);
        // Each tick scrolls, so days and rows are reset before every case.
        f.plan->Days.setFirst(100);
        f.plan->Rows.setFirst(0);
        f.press(f.x(104) - 1, f.y(1));
        REQUIRE(f.plan->MouseState == TPlan::msLinkDrag);
        // The middle of the plan is outside every zone, so the next move enters its zone from
        // outside.
        f.move(400, 200);
        f.move(c.x, c.y);
        // A timer exists only while the point is in a zone; at the right edge the interval is the
        // distance to it, 800 - 790 = 10 and 800 - 750 = 50.
        REQUIRE((f.plan->Timer() != nullptr) == c.timer);
        if (c.timer) {
            // A new timer starts at 100 ms; the next move sets the interval of the zone.
            f.move(c.x, c.y);
            CHECK(f.plan->Timer()->Interval() == c.interval);
            // Calling the handler directly stands for one tick.
            f.plan->onTimer(f.plan->Timer());
        }
        CHECK(f.plan->Days.First == c.days);
        CHECK(f.plan->Rows.First == c.rows);
        f.release(c.x, c.y);
        // Releasing ends the drag and removes the timer.
        CHECK(f.plan->Timer() == nullptr);
    }
}

TEST_CASE("panning follows the mouse at twice its speed")
{
    InputFixture f;
    f.plan->Days.setFirst(100);
    f.press(400, 30); // the upper header half: no work, no column
    REQUIRE(f.plan->MouseState == TPlan::msPan);
    // Moving 3 days of 19 pixels left scrolls 6 days forward, to 106.
    f.move(400 - 3 * 19, 30);
    CHECK(f.plan->Days.First == 106);
    // A move this far right would scroll before day 0, so the first day is clamped at 0.
    f.move(400 + 100 * 19, 30);
    CHECK(f.plan->Days.First == 0);
    f.release(0, 30);
    CHECK(f.plan->MouseState == TPlan::msIdle);
}

TEST_CASE("the cell hint: only for a text wider than its cell, replaced from cell to cell")
{
    auto* form = vcl::New<vcl::TForm>(nullptr);
    form->SetBounds(0, 0, 900, 600);
    // The plan needs a shown form so its hint window gets a real screen position.
    auto* plan = vcl::New<TPlan>(form);
    plan->Columns()->Add(L"a", 60, true);
    plan->Columns()->Add(L"b", 60, true);
    plan->Columns()->FirstSelectable = 0;
    plan->SetParent(form);
    plan->SetBounds(0, 0, 800, 400);
    auto root = std::make_unique<Smp_Node_Ex>();
    for (int i = 0; i < 3; ++i)
        root->add_last_child(new Smp_Node_Ex);
    root->set_expanded(true);
    plan->OnCellSetData = [](vcl::TObject*, TCell& cell) {
        // Row 1 of column a fits; the others do not.
        cell.Value.Text = cell.Row->Index == 1 && cell.Column->Index() == 0 ? L"ok" : L"a text far too wide for sixty pixels";
        if (cell.Row->Index == 3)
            cell.DrawFlags &= ~cdText;
    };
    form->Show();
    plan->setRoot(root.get());
    TColumn* a = plan->Columns()->getItem(0);
    TColumn* b = plan->Columns()->getItem(1);
    struct Step {
        TColumn* column;
        int row;
        bool shown;
    };
    // Row 1 of column a holds "ok", which fits; every other cell with drawn text is too wide, so
    // its hint is shown.
    const Step steps[] = {{a, 0, true}, {a, 1, false}, {b, 1, true}, {a, 2, true}, {a, 3, false}};
    for (const Step& s : steps) {
        CAPTURE(s.row);
        plan->ActivateHint(s.column, plan->Rows.Rows[size_t(s.row)]);
        CHECK(plan->HintShown == s.shown);
        CHECK(plan->HintWindow()->Active() == s.shown);
        if (s.shown) {
            CHECK(plan->HintWindow()->Caption() == L"a text far too wide for sixty pixels");
            RECT r;
            GetWindowRect(plan->HintWindow()->Handle(), &r);
            // The hint sits 1 pixel up and left of the cell's top left in screen coordinates and
            // ends 4 pixels above the cell's bottom.
            const vcl::TPoint cell = plan->ClientToScreen(vcl::TPoint(s.column->Left, plan->RowToPixel(s.row)));
            CHECK(r.left == cell.X - 1);
            CHECK(r.top == cell.Y - 1);
            CHECK(r.bottom == cell.Y + plan->Rows.Height - 4);
            CHECK(r.right - r.left > 60);
        }
    }
    plan->ActivateHint(a, plan->Rows.Rows[0]);
    // Scrolling a line hides a shown hint.
    plan->Rows.Scroll(0, SB_LINEDOWN);
    CHECK_FALSE(plan->HintWindow()->Active());
    plan->ActivateHint(a, plan->Rows.Rows[0]);
    // Setting the root again also clears the hint.
    plan->setRoot(root.get());
    CHECK_FALSE(plan->HintShown);
    // The plan was created with the form as owner; root is still alive here because its unique_ptr
    // is destroyed only at scope end.
    form->Free();
}
