// The plan's ranges and time scale on plans of known client size: both Updates, Zoom, every
// scroll request at both ends of a range, the day and row mappings and their clamps, column
// hits at border pixels, and the scroll bar and redraw requests of a real window.
#include "plan_fixture.h"

#include "vcl/Forms.h"

#include <doctest/doctest.h>

#include <windows.h>

using namespace VX;

TEST_CASE("rows: Update fits whole rows and scrolls a short list back to its end")
{
    SUBCASE("ten rows in 350 pixels: no scrolling possible")
    {
        // The 400-pixel client, with rows starting at pixel 50 and 24 pixels each, has room for 14
        // whole rows, so all 10 rows show and Last is 10.
        PlanFixture f(600, 400, {100}, 10);
        CHECK(f.plan->Rows.First == 0);
        CHECK(f.plan->Rows.Last == 10);
        CHECK_FALSE(f.plan->Rows.Scrollable);
    }
    SUBCASE("a hundred rows")
    {
        PlanFixture f(600, 400, {100}, 100);
        // Last is First plus the 14 rows that fit, capped at the row count.
        CHECK(f.plan->Rows.Last == 14);
        CHECK(f.plan->Rows.Scrollable);
        // 95 + 14 would pass 100, so First is pulled back to 100 - 14 = 86.
        f.plan->Rows.setFirst(95);
        CHECK(f.plan->Rows.First == 86);
        CHECK(f.plan->Rows.Last == 100);
        f.plan->Rows.Clear();
        // After Clear, Update resets both bounds to 0 and no node is found any more.
        f.plan->Rows.Update();
        CHECK(f.plan->Rows.First == 0);
        CHECK(f.plan->Rows.Last == 0);
        CHECK(f.plan->Rows.GetRow(f.node(3)) == -1);
    }
    SUBCASE("heights below 1 count as 1")
    {
        PlanFixture f(600, 400, {100}, 1000);
        for (int h : {0, -3}) {
            // 350 rows of one pixel each fit, and pixel 60 is 10 rows past the first top at 50.
            f.plan->Rows.setHeight(h);
            CHECK(f.plan->Rows.Height == 1);
            CHECK(f.plan->Rows.Last == 350);
            CHECK(f.plan->PixelToRow(60) == 10);
        }
    }
}

TEST_CASE("days: Update, Begin, End, width and view type")
{
    // Gantt area 800 - 100 = 700 pixels, Indent 20, Width 19: 680 / 19 = 35 days past First.
    PlanFixture f(800, 400, {100}, 0);
    TDays& days = f.plan->Days;
    CHECK(days.First == 0);
    CHECK(days.Last == 35);
    days.setEnd(1000);
    days.setFirst(990);
    CHECK(days.First == 965); // End < Last: scrolled back to end at End
    CHECK(days.Last == 1000);
    days.setFirst(100);
    days.setBegin(5); // First moves with Begin
    CHECK(days.Begin == 5);
    CHECK(days.First == 105);
    days.setFirst(2); // raised to Begin
    CHECK(days.First == 5);

    struct WidthCase {
        int set, width, indent;
    };
    // Width is raised to at least 1, and Indent is Width clamped to 20..75. After each change a
    // day still round-trips through a pixel.
    for (WidthCase c : {WidthCase{10, 10, 20}, {100, 100, 75}, {50, 50, 50}, {0, 1, 20}, {-7, 1, 20}}) {
        CAPTURE(c.set);
        days.setWidth(c.set);
        CHECK(days.Width == c.width);
        CHECK(days.Indent == c.indent);
        // false skips the pixel clamp, as the clamps subcase shows.
        CHECK(f.plan->PixelToDay(f.plan->DayToPixel(days.First + 3, false)) == days.First + 3);
    }
    struct ViewCase {
        int type, step;
    };
    // Type 1 gives a step of 1 and type 2 a step of 7; any other value gives 28 and is kept as
    // given.
    for (ViewCase c : {ViewCase{2, 7}, {3, 28}, {0, 28}, {1, 1}, {9, 28}}) {
        days.setViewType(c.type);
        CHECK(days.ViewType == c.type);
        CHECK(days.Step == c.step);
    }
}

TEST_CASE("Zoom fits the day range into the gantt area")
{
    struct ZoomCase {
        int span, width, viewType, step;
    };
    // Room 700 pixels.
    const ZoomCase cases[] = {
        {100, 7, vtDays, 1},       {1000, 19, vtMonths, 28}, // weeks would give 4, not above 4
        {10, 50, vtDays, 1},       {140, 5, vtDays, 1},      {980, 5, vtWeeks, 7},
        {700, 7, vtWeeks, 7},      {100000, 3, vtMonths, 28},
    };
    // The width is 700 * step / span rounded down. For 1000 days, days give 0, weeks 4 and months
    // 19, so months are chosen.
    for (const ZoomCase& c : cases) {
        CAPTURE(c.span);
        PlanFixture f(800, 400, {60, 40}, 0);
        f.plan->Days.setBegin(-10);
        f.plan->Days.setEnd(-10 + c.span);
        f.plan->Zoom();
        // Days and weeks each need at least 5: 140 days give 5 in days, and 980 give 5 in weeks. A
        // result above 50 is cut to 50 (10 days give 70), and one below 3 is raised to 3 (100000
        // days give 0).
        CHECK(f.plan->Days.Width == c.width);
        CHECK(f.plan->Days.Indent == c.width); // without setWidth's 20..75 clamp
        CHECK(f.plan->Days.ViewType == c.viewType);
        CHECK(f.plan->Days.Step == c.step);
    }
    PlanFixture f(800, 400, {100}, 0);
    f.plan->Zoom(); // Begin = End: nothing
    CHECK(f.plan->Days.Width == 19);
    CHECK(f.plan->Days.ViewType == vtDays);
}

TEST_CASE("Scroll: every request at both ends of both ranges")
{
    struct ScrollCase {
        int first, code, pos, expected;
    };
    // Days: Begin 0, End 1000, 35 days past First on a page, so First ends at 965.
    const ScrollCase dayCases[] = {
        {0, SB_LINEUP, 0, 0},          {0, SB_LINEDOWN, 0, 1},         {0, SB_PAGEUP, 0, 0},
        {0, SB_PAGEDOWN, 0, 36},       {0, SB_TOP, 0, 0},              {0, SB_BOTTOM, 0, 965},
        {0, SB_THUMBPOSITION, 500, 500}, {0, SB_THUMBTRACK, 2000, 965}, {0, SB_ENDSCROLL, 7, 0},
        {0, 99, 7, 0},                 {965, SB_LINEUP, 0, 964},       {965, SB_LINEDOWN, 0, 965},
        {965, SB_PAGEUP, 0, 929},      {965, SB_PAGEDOWN, 0, 965},     {965, SB_TOP, 0, 0},
        {965, SB_BOTTOM, 0, 965},      {965, SB_THUMBTRACK, -5, 0},    {965, 99, 0, 965},
    };
    // Each case starts a fresh plan at First and checks that every Scroll, even one that does not
    // move, clears HintShown.
    for (const ScrollCase& c : dayCases) {
        CAPTURE(c.first);
        CAPTURE(c.code);
        PlanFixture f(800, 400, {100}, 0);
        f.plan->Days.setEnd(1000);
        f.plan->Days.setFirst(c.first);
        f.plan->HintShown = true;
        f.plan->Days.Scroll(c.pos, c.code);
        // A page is Last - First + 1 = 36 days, so PAGEDOWN from 0 gives 36 and PAGEUP from 965
        // gives 929. Thumb positions are clamped to 0..965, and SB_ENDSCROLL and the unknown code
        // 99 leave First alone.
        CHECK(f.plan->Days.First == c.expected);
        CHECK_FALSE(f.plan->HintShown);
    }
    // Rows: 100 rows, 14 past First on a page, so First ends at 86.
    const ScrollCase rowCases[] = {
        {0, SB_LINEUP, 0, 0},   {0, SB_PAGEDOWN, 0, 15}, {0, SB_BOTTOM, 0, 86},  {86, SB_LINEDOWN, 0, 86},
        {86, SB_PAGEUP, 0, 71}, {86, SB_TOP, 0, 0},      {40, SB_THUMBPOSITION, 60, 60},
    };
    for (const ScrollCase& c : rowCases) {
        CAPTURE(c.first);
        CAPTURE(c.code);
        PlanFixture f(600, 400, {100}, 100);
        f.plan->Rows.setFirst(c.first);
        f.plan->Rows.Scroll(c.pos, c.code);
        // A row page is 15 rows: PAGEDOWN from 0 gives 15, and PAGEUP from 86 gives 71.
        CHECK(f.plan->Rows.First == c.expected);
    }
    SUBCASE("a line of the week view is a week")
    {
        PlanFixture f(800, 400, {100}, 0);
        f.plan->Days.setEnd(1000);
        f.plan->Days.setViewType(vtWeeks);
        f.plan->Days.Scroll(0, SB_LINEDOWN);
        // A line is one Step, 7 days in the week view.
        CHECK(f.plan->Days.First == 7);
    }
}

TEST_CASE("days and pixels")
{
    PlanFixture f(800, 400, {100}, 0);
    TPlan& plan = *f.plan;
    plan.Days.setEnd(5000);
    plan.Days.setFirst(1000);
    const int origin = 100 + 20; // TotalWidth + Indent
    SUBCASE("day view: every visible day round trips, each of its pixels maps back to it")
    {
        for (int day = plan.Days.First; day <= plan.Days.Last; ++day) {
            const int x = plan.DayToPixel(day);
            // Each day is 19 pixels wide from origin 120, and all of its pixels x..x+18 map back
            // to it.
            CHECK(x == origin + (day - 1000) * 19);
            CHECK(plan.PixelToDay(x) == day);
            CHECK(plan.PixelToDay(x + 18) == day);
        }
    }
    SUBCASE("week and month views at unit boundaries, and before First")
    {
        struct ViewCase {
            int type, step, width;
            int onePixelBack; // days: floor(step * -1 / width)
        };
        for (ViewCase v : {ViewCase{vtWeeks, 7, 10, -1}, {vtMonths, 28, 12, -3}}) {
            plan.Days.setViewType(v.type);
            plan.Days.setWidth(v.width);
            plan.Days.setFirst(1000);
            const int base = plan.Days.Indent + 100;
            for (int k = -3; k <= 5; ++k) {
                CAPTURE(k);
                const int x = plan.DayToPixel(1000 + k * v.step, false);
                // Whole steps map exactly: k steps are k widths from base.
                CHECK(x == base + k * v.width);
                CHECK(plan.PixelToDay(x) == 1000 + k * v.step);
                CHECK(plan.PixelToDay(x - 1) == 1000 + k * v.step + v.onePixelBack);
            }
            // Truncated toward zero on the way to pixels, floored on the way back.
            CHECK(plan.DayToPixel(999, false) == base + (-v.width) / v.step);
            CHECK(plan.PixelToDay(base - 1) == 1000 + v.onePixelBack);
        }
    }
    SUBCASE("clamps")
    {
        // Clamped days land one Indent outside the gantt area, at 100 - 20 on the left and 800 +
        // 20 on the right. With false the raw 120 + 99000 * 19 comes back.
        CHECK(plan.DayToPixel(-100000) == 100 - 20);
        CHECK(plan.DayToPixel(100000) == 800 + 20);
        CHECK(plan.DayToPixel(100000, false) == origin + 99000 * 19);
        CHECK(plan.RowToPixel(-50) == 40);
        plan.Rows.Height = 24;
        // The fixture started with no rows; 100 rows of 24 pixels are added here, starting at
        // pixel 50.
        f.addRows(100);
        plan.Rows.Update();
        CHECK(plan.RowToPixel(0) == 50);
        // 50 + 3 * 24 = 122.
        CHECK(plan.RowToPixel(3) == 122);
        // Row 99 would start at 2426; it is clamped to 410, the top of row 15, which is the first
        // row below the 400-pixel client.
        CHECK(plan.RowToPixel(99) == 410);
        CHECK(plan.PixelToRow(50) == 0);
        CHECK(plan.PixelToRow(49) == -1);
        // Row 0 covers pixels 50..73, and pixel 49 is above every row.
        CHECK(plan.PixelToRow(73) == 0);
        CHECK(plan.PixelToRow(74) == 1);
        CHECK(plan.GetRow(49) == nullptr);
        CHECK(plan.GetRow(74) == f.row(1));
        // 50 + 24 * 100 is the first pixel past the hundredth row.
        CHECK(plan.GetRow(50 + 24 * 100) == nullptr);
        CHECK(plan.getNode(99) == f.node(99));
        CHECK(plan.getNode(100) == nullptr);
        CHECK(plan.getNode(-1) == nullptr);
    }
}

TEST_CASE("columns under the mouse and cell rectangles")
{
    // Widths 100, a hidden 80, 60: Lefts 0 and 100, TotalWidth 160.
    PlanFixture f(600, 400, {100, 0, 60}, 20);
    TPlan& plan = *f.plan;
    TColumn* first = plan.Columns()->getItem(0);
    TColumn* third = plan.Columns()->getItem(2);
    CHECK(plan.TotalWidth() == 160);
    CHECK(third->Left == 100);
    struct HitCase {
        int x;
        TColumn* column;
    };
    // A border pixel belongs to the column on its left: 100 to the first column, 160 to the third.
    // The hidden column is never hit.
    for (HitCase c : {HitCase{-1, nullptr}, {0, first}, {99, first}, {100, first}, {101, third}, {160, third},
                      {161, nullptr}}) {
        CAPTURE(c.x);
        CHECK(plan.GetCol(c.x) == c.column);
    }
    vcl::TRect rect;
    // CellRect takes the column index, then the row: the third column spans 100..160 and row 3
    // spans 122..146.
    REQUIRE(plan.CellRect(2, 3, rect));
    CHECK(rect.Left == 100);
    CHECK(rect.Right == 160);
    CHECK(rect.Top == 50 + 3 * 24);
    CHECK(rect.Bottom == 50 + 4 * 24);
    // False past Last, and for column index 3, beyond the three columns.
    CHECK_FALSE(plan.CellRect(2, plan.Rows.Last + 1, rect));
    CHECK_FALSE(plan.CellRect(3, 3, rect));
}

TEST_CASE("IterateVisibleRows stops after the first row whose top is below the client area")
{
    PlanFixture f(600, 400, {100}, 100);
    std::vector<int> seen;
    f.plan->IterateVisibleRows([&](TRow* row) { seen.push_back(row->Index); });
    REQUIRE(seen.size() == 16); // tops 50, 74, ... 410
    CHECK(seen.front() == 0);
    CHECK(seen.back() == 15);
    f.plan->Rows.setFirst(86);
    seen.clear();
    f.plan->IterateVisibleRows([&](TRow* row) { seen.push_back(row->Index); });
    // From First 86 only the 14 rows 86..99 remain.
    CHECK(seen.size() == 14);
}

TEST_CASE("a plan window: its own scroll bars and full redraws")
{
    auto* form = vcl::New<vcl::TForm>(nullptr);
    form->SetBounds(0, 0, 900, 600);
    auto* plan = vcl::New<TPlan>(form);
    plan->Columns()->Add(L"c", 100, true);
    std::vector<std::unique_ptr<Smp_Node_Ex>> nodes;
    for (int i = 0; i < 50; ++i) {
        nodes.push_back(std::make_unique<Smp_Node_Ex>());
        plan->Rows.Add(nodes.back().get());
    }
    plan->SetParent(form);
    plan->SetBounds(0, 0, 800, 400);
    plan->Days.setEnd(1000);
    form->Show();
    HWND window = plan->Handle();
    // This Update, run once the window has a handle, sets both scroll bars checked below.
    plan->Rows.Update();

    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    REQUIRE(GetScrollInfo(window, SB_VERT, &info));
    CHECK(info.nMin == 0);
    // The vertical range runs to the row count and the horizontal one to End; each page is the
    // visible count.
    CHECK(info.nMax == 50);
    CHECK(int(info.nPage) == plan->Rows.Last - plan->Rows.First + 1);
    CHECK(info.nPos == 0);
    REQUIRE(GetScrollInfo(window, SB_HORZ, &info));
    CHECK(info.nMax == 1000);
    CHECK(int(info.nPage) == plan->Days.Last - plan->Days.First + 1);

    // The scroll request starts from the bar's position.
    info.fMask = SIF_POS;
    info.nPos = 300;
    SetScrollInfo(window, SB_HORZ, &info, FALSE);
    // Scroll starts from the bar's 300, not from First, and writes 301 back to the bar.
    plan->Days.Scroll(0, SB_LINEDOWN);
    CHECK(plan->Days.First == 301);
    REQUIRE(GetScrollInfo(window, SB_HORZ, &info));
    CHECK(info.nPos == 301);

    // Both Updates ask for a full redraw of what they change.
    ValidateRect(window, nullptr);
    plan->FullRedraw = false;
    // Days.Update invalidates from TotalWidth, where the gantt area starts, while Rows.Update
    // invalidates from 0; each sets FullRedraw.
    plan->Days.Update();
    RECT update{};
    CHECK(GetUpdateRect(window, &update, FALSE));
    CHECK(update.left == plan->TotalWidth());
    CHECK(plan->FullRedraw);
    ValidateRect(window, nullptr);
    plan->FullRedraw = false;
    plan->Rows.Update();
    CHECK(GetUpdateRect(window, &update, FALSE));
    CHECK(update.left == 0);
    CHECK(plan->FullRedraw);
    // Freeing the form frees the plan it owns.
    form->Free();
}
