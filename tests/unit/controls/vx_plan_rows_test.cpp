// Rows, works, links and cells of the plan: work rectangles and handle zones, link resolution
// and selection, link buttons, editor values, cells and clip regions.
#include "plan_fixture.h"
#include "vx_plan_clip_rect.h"

#include <doctest/doctest.h>

#include <windows.h>

using namespace VX;

namespace {

// 800 x 400, one column of 100: day d starts at x = 120 + (d - First) * Width.
struct WorkFixture : PlanFixture {
    // Five rows under one 100-pixel column. The day range is stretched to 1000 so that every day
    // the cases place works on or scroll to lies inside it.
    WorkFixture() : PlanFixture(800, 400, {100}, 5)
    {
        plan->Days.setEnd(1000);
    }
    // The left pixel of a day, as the plan computes it, so that the expected positions follow the
    // current first day and day width.
    int x(int day) const { return plan->DayToPixel(day); }
};

} // namespace

TEST_CASE("work rectangles, handle points and the pointer that AddWork answers")
{
    WorkFixture f;
    TRow* row = f.row(1);
    // AddWork answers a pointer to the stored work, which points back at its row, with kind 0 (an
    // ordinary bar) and no data.
    TWork* bar = row->AddWork(3, 5, 0x00FF00);
    CHECK(bar->Row == row);
    CHECK(bar->Kind == 0);
    CHECK(bar->Data == nullptr);
    // Days 3 and 4 start at 177 and 196; the bar ends where day 5 begins.
    vcl::TRect r = bar->Rect(0);
    // The rectangle starts one pixel left of day 3 (177 - 1) and ends at 215, where day 5 begins
    // (196 + 19). Vertically it keeps 5 pixels from each edge of the 24-pixel row whose top is 74:
    // 79 to 93.
    CHECK(r.Left == 176);
    CHECK(r.Right == 215);
    CHECK(r.Top == 74 + 2 + 3);
    CHECK(r.Bottom == 74 + 24 - 2 - 3);
    // The argument shifts the rectangle by whole days: 2 days of 19 pixels move the left edge by
    // 38.
    CHECK(bar->Rect(2).Left == 176 + 38);
    // Handle points sit on the row's vertical middle (74 + 12): the begin at the rectangle's left,
    // the end one pixel inside its right edge (215 - 1).
    CHECK(bar->GetHandlePoint(htBegin) == vcl::TPoint(176, 74 + 12));
    CHECK(bar->GetHandlePoint(htEnd) == vcl::TPoint(214, 74 + 12));
    // A work whose begin equals its end is a milestone: a rectangle 2 pixels wide at 176..178.
    // Adding it leaves the bar, so the row holds both works.
    TWork* milestone = row->AddWork(TWork(3, 3, 0));
    CHECK(milestone->Rect(0).Left == 176);
    CHECK(milestone->Rect(0).Right == 178);
    CHECK(row->Works.size() == 2);
    CHECK(row->HasNormalWork());

    // The point keeps its default type. Day 5, the bar's end, finds the bar; day 4, inside the bar
    // but at neither end, finds nothing.
    TLinkPoint point;
    point.Day = 5;
    CHECK(row->GetWork(point) == &row->Works[0]);
    point.Day = 4;
    CHECK(row->GetWork(point) == nullptr);

    // Visibility follows the view: once the first shown day is 100, a work over days 3..5 is no
    // longer visible.
    CHECK(row->Works[0].getVisible());
    f.plan->Days.setFirst(100);
    CHECK_FALSE(row->Works[0].getVisible());
}

TEST_CASE("the work under the cursor and the handle zones")
{
    WorkFixture f;
    // Ten pixels a day make the zone sizes easy to read. Results are 0 for the begin zone, 1 for
    // the end zone, 2 for the body and 3 for no work.
    f.plan->Days.setWidth(10); // day d at 120 + 10 d
    TRow* row = f.row(0);
    row->AddWork(2, 5, 0);   // 30 pixels: zone 10
    row->AddWork(10, 19, 0); // 90 pixels: zone 20
    row->AddWork(25, 25, 0); // milestone: zone 20
    TWork* summary = row->AddWork(30, 33, 0);
    summary->Kind = 1;
    TWork* const shortBar = &row->Works[0];
    TWork* const longBar = &row->Works[1];
    TWork* const milestone = &row->Works[2];

    struct HandleCase {
        int x;
        TRow::TMouseAction action;
        int result;
        TWork* work;
    };
    // Short bar: x(2) + 9 is the last pixel of its 10-pixel begin zone and + 10 is already body.
    // Long bar: the same border lies at 20. As a link target, 40 pixels into the long bar still
    // gives 0. A milestone gives 0 on both sides. The summary answers only with 2 (body), and with
    // nothing at its first day's pixel. With no selected work, maSelected finds nothing.
    const HandleCase cases[] = {
        {f.x(2) + 9, TRow::maAny, 0, shortBar},   {f.x(2) + 10, TRow::maAny, 2, shortBar},
        {f.x(5) - 9, TRow::maAny, 1, shortBar},   {f.x(10) + 19, TRow::maAny, 0, longBar},
        {f.x(10) + 20, TRow::maAny, 2, longBar},  {f.x(19) - 19, TRow::maAny, 1, longBar},
        {f.x(10) + 40, TRow::maLinkTarget, 0, longBar}, {f.x(25) + 19, TRow::maAny, 0, milestone},
        {f.x(25) - 15, TRow::maAny, 0, milestone}, {f.x(30), TRow::maAny, 3, nullptr},
        {f.x(31), TRow::maAny, 2, summary},       {f.x(40), TRow::maAny, 3, nullptr},
        {f.x(2), TRow::maSelected, 3, nullptr},
    };
    for (const HandleCase& c : cases) {
        CAPTURE(c.x);
        CAPTURE(int(c.action));
        // The out value starts at a pointer that is not null, so each case proves the call writes
        // it, nullptr included, when nothing is hit.
        TWork* work = reinterpret_cast<TWork*>(1);
        CHECK(row->GetHandlesFromCursor(c.x, work, c.action) == c.result);
        CHECK(work == c.work);
    }
    // With a selected work, maSelected answers only for that work. A point on the short bar gives
    // 3 and no work, while day 12 on the selected long bar gives its body.
    f.plan->SelectedWork = longBar;
    TWork* work = nullptr;
    CHECK(row->GetHandlesFromCursor(f.x(2), work, TRow::maSelected) == 3);
    CHECK(work == nullptr);
    CHECK(row->GetHandlesFromCursor(f.x(12), work, TRow::maSelected) == 2);
    CHECK(work == longBar);

    // Where an end and a begin meet, the end of the first work stays: a later one must be
    // strictly nearer.
    TRow* other = f.row(2);
    other->AddWork(2, 5, 0);
    other->AddWork(5, 8, 0);
    int distance = -1;
    // At x(5) both the first work's end and the second's begin lie at distance 0. The first found
    // stays, so the result is 1 (end) with the first work.
    CHECK(other->GetNearestWork(f.x(5), distance, work, false) == 1);
    CHECK(work == &other->Works[0]);
    CHECK(distance == 0);
    // A row without works gives 3, clears the work and leaves no candidate.
    CHECK(f.row(3)->GetNearestWork(f.x(5), distance, work, false) == 3);
    CHECK(work == nullptr);

    struct CursorCase {
        int x;
        TWork* work;
    };
    f.plan->SelectedWork = nullptr;
    // With day width 10, the bar is hit from x(2) - 1 to x(5) + 1 and missed one pixel further out
    // on each side. The milestone at day 25 is hit 13 pixels to its left and missed at 14.
    for (CursorCase c : {CursorCase{f.x(2) - 1, shortBar}, {f.x(2) - 2, nullptr}, {f.x(5) + 1, shortBar},
                         {f.x(5) + 2, nullptr}, {f.x(25) - 13, milestone}, {f.x(25) - 14, nullptr}}) {
        CAPTURE(c.x);
        CHECK(row->GetWorkFromCursor(c.x) == c.work);
    }
    f.plan->SelectedWork = shortBar;
    // The selected work is caught further out: 19 pixels left of its start still finds the short
    // bar.
    CHECK(row->GetWorkFromCursor(f.x(2) - 19) == shortBar);
}

TEST_CASE("links resolve their rows and works, select with their works and invalidate only when resolved")
{
    WorkFixture f;
    TWork* a = f.row(0)->AddWork(2, 5, 0);
    TWork* b = f.row(3)->AddWork(6, 9, 0);
    Smp_Node_Ex hidden;

    // Adding the link to the plan's list fills in its plan, its rows from the two nodes and its
    // works by matching days. Day 5 with type ltStop is a's end, and day 6 is b's begin.
    auto* link = new TLink(f.node(0), f.node(3));
    link->From.Type = ltStop;
    link->From.Day = 5;
    link->To.Day = 6;
    f.plan->Links.Add(link);
    CHECK(link->Plan == f.plan);
    CHECK(link->From.Row == 0);
    CHECK(link->To.Row == 3);
    CHECK(link->From.Work == a);
    CHECK(link->To.Work == b);

    // The source node is not in the plan's tree, so its row stays -1 and it gets no work. The
    // target row resolves to 3, but To.Day is still 0, which matches no end of b.
    auto* dangling = f.plan->Links.Add(new TLink(&hidden, f.node(3)));
    CHECK(dangling->From.Row == -1);
    CHECK(dangling->From.Work == nullptr);
    CHECK(dangling->To.Row == 3);
    CHECK(dangling->To.Work == nullptr); // day 0 is neither end of b
    // Invalidating an unresolved link leaves FullRedraw alone; a resolved one sets it.
    f.plan->FullRedraw = false;
    dangling->Invalidate();
    CHECK_FALSE(f.plan->FullRedraw);
    link->Invalidate();
    CHECK(f.plan->FullRedraw);

    // SelectLinks marks the links attached to the given work, leaves the others unselected and
    // drops the single selected link. A null work deselects every link.
    f.plan->SelectedLink = link;
    f.plan->Links.SelectLinks(a);
    CHECK(link->Selected);
    CHECK_FALSE(dangling->Selected);
    CHECK(f.plan->SelectedLink == nullptr);
    f.plan->Links.SelectLinks(nullptr);
    CHECK_FALSE(link->Selected);
    CHECK(f.plan->Links.Count() == 2);
    f.plan->Links.Clear();
    CHECK(f.plan->Links.Count() == 0);
}

TEST_CASE("link colours")
{
    WorkFixture f;
    TLink link(f.node(0), f.node(1));
    link.Plan = f.plan;
    link.Color = 0x123456;
    // Colour precedence, checked step by step: own colour, then the highlight colour, then
    // selection (the focus gradient's middle darkened by 10), and a critical link above all.
    CHECK(link.getColor() == 0x123456);
    link.Highlighted = true;
    CHECK(link.getColor() == 0x1E2DFF);
    link.Selected = true;
    CHECK(link.getColor() == OffsetColor(f.plan->Colors()->FocusGradientMid(), -10));
    link.Critical = true;
    CHECK(link.getColor() == 0x0000FF);
}

TEST_CASE("link button rectangles at both ends")
{
    WorkFixture f;
    // The buttons take the image list's 16 x 12 size.
    auto* images = vcl::New<vcl::TCustomImageList>(nullptr);
    images->SetWidth(16);
    images->SetHeight(12);
    f.plan->setImages(images);
    struct ButtonCase {
        TLinkType fromType, toType;
        int fromDay, toDay, lag;
        bool atFrom;
        int dx, dy; // from (DayToPixel(end's day), RowToPixel(end's row))
    };
    // dx is 4 (right of the end's day) or -22 (left of it: the 16-pixel width plus 6). dy is 4 or
    // 14 below the end row's top. Which one applies follows the link types, the direction between
    // the days and the lag, as each row of the table sets them.
    const ButtonCase cases[] = {
        {ltStop, ltStart, 5, 8, 3, true, 4, 4},     {ltStop, ltStart, 8, 5, -3, true, 4, 6 + 8},
        {ltStart, ltStop, 5, 8, 3, true, -22, 14},  {ltStart, ltStart, 8, 5, -3, false, -22, 4},
        {ltStart, ltStart, 8, 5, -2, false, -22, 14}, {ltStart, ltStop, 8, 8, 0, true, -22, 4},
    };
    for (const ButtonCase& c : cases) {
        TLink link(f.node(1), f.node(2));
        link.Plan = f.plan;
        link.From.Type = c.fromType;
        link.To.Type = c.toType;
        link.From.Day = c.fromDay;
        link.To.Day = c.toDay;
        link.From.Row = 1;
        link.To.Row = 2;
        link.Lag = c.lag;
        const TLinkPoint& end = c.atFrom ? link.From : link.To;
        const vcl::TRect r = link.GetButtonRect(c.atFrom);
        CAPTURE(&c - cases);
        CHECK(r.Left == f.plan->DayToPixel(end.Day) + c.dx);
        CHECK(r.Top == f.plan->RowToPixel(end.Row) + c.dy);
        CHECK(r.Width() == 16);
        CHECK(r.Height() == 12);
    }
    // The plan lets go of an image list that is freed.
    images->Free();
    // After the list is freed the plan no longer holds it.
    CHECK(f.plan->Images() == nullptr);

    TLinkButtons buttons;
    TLink first(nullptr, nullptr), second(nullptr, nullptr);
    buttons.Add(&first, vcl::TRect(10, 10, 20, 20));
    buttons.Add(&second, vcl::TRect(15, 15, 30, 30));
    struct HitCase {
        int x, y;
        TLink* link;
    };
    // Button rectangles exclude their right and bottom edges. Where the two overlap (15..19), the
    // one added first wins: (19, 19) gives the first link, while (20, 19) lies only in the second.
    for (HitCase c : {HitCase{10, 10, &first}, {19, 19, &first}, {20, 19, &second}, {19, 20, &second},
                      {30, 29, nullptr}, {29, 30, nullptr}, {9, 10, nullptr}}) {
        CAPTURE(c.x);
        CAPTURE(c.y);
        CHECK(buttons.GetLinkFromCursor(c.x, c.y) == c.link);
    }
}

TEST_CASE("editor values compare what their type holds; a value without a type never equals")
{
    struct ValueCase {
        TEditorType type;
        bool differsWhenSame;
    };
    // Two values of one type compare only what that type holds. A value of type etNone differs
    // from every value, itself included.
    for (ValueCase c : {ValueCase{etText, false}, {etMultiLine, false}, {etNumber, false}, {etDateTime, false},
                        {etBool, false}, {etNone, true}}) {
        CAPTURE(int(c.type));
        TEditorValue a(c.type), b(c.type);
        CHECK((a != a) == c.differsWhenSame);
        CHECK((a != b) == c.differsWhenSame);
    }
    TEditorValue a(etText), b(etText);
    // Number is set on a text value, where it takes no part in the comparison, so the two still
    // compare equal.
    a.Number = 5; // not what a text compares
    CHECK_FALSE(a != b);
    b.Text = L"x";
    CHECK(a != b);
    TEditorValue n(etNumber), m(etNumber);
    m.Number = 1;
    CHECK(n != m);
    TEditorValue d(etDateTime), e(etDateTime);
    e.Date = 1.5;
    CHECK(d != e);
    TEditorValue t(etBool), u(etBool);
    u.Checked = true;
    CHECK(t != u);
    // Values of different types differ even when both are empty.
    CHECK(TEditorValue(etText) != TEditorValue(etMultiLine));
}

TEST_CASE("cells take their rectangle from the column and the row")
{
    // Two columns, 0..100 and 100..160, and 30 rows under a 50-pixel header: row 2 spans 98..122.
    PlanFixture f(600, 400, {100, 60}, 30);
    TColumn* second = f.plan->Columns()->getItem(1);
    TCell cell(f.row(2), second);
    CHECK(cell.Rect == vcl::TRect(100, 50 + 48, 160, 50 + 72));
    // A new cell starts with draw flags 11, white, and a value of type etNone.
    CHECK(cell.DrawFlags == 11);
    CHECK(cell.Color == 0xFFFFFF);
    CHECK(cell.Value.Type == etNone);
    // The top is not clamped: a row far below the client area keeps its real top.
    TCell below(f.row(29), second);
    CHECK(below.Rect.Top == 50 + 29 * 24);
    cell.DrawFlags = 255;
    cell.Disabled = true;
    cell.Value.Text = L"old";
    // Init resets the flags, Disabled and the value, takes the given colour and moves the
    // rectangle to the new column, while the row part stays.
    cell.Init(f.plan->Columns()->getItem(0), 0x00FFFF);
    CHECK(cell.DrawFlags == 11);
    CHECK_FALSE(cell.Disabled);
    CHECK(cell.Color == 0x00FFFF);
    CHECK(cell.Value.Text.IsEmpty());
    CHECK(cell.Rect == vcl::TRect(0, 50 + 48, 100, 50 + 72));
    // Without a column the rectangle has zero width at x = 0.
    TCell none(f.row(0), nullptr);
    CHECK(none.Rect.Left == 0);
    CHECK(none.Rect.Right == 0);
}

TEST_CASE("a clip rectangle selects its region until removed, once")
{
    HDC dc = CreateCompatibleDC(nullptr);
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    RECT box{};
    {
        // The constructor selects its rectangle as the DC's clip region; GetClipRgn answers 1
        // while one is selected.
        TClipRect clip(dc, 5, 6, 40, 30);
        REQUIRE(GetClipRgn(dc, probe) == 1);
        GetRgnBox(probe, &box);
        CHECK(vcl::TRect(box) == vcl::TRect(5, 6, 40, 30));
        // Reset replaces the region with the new rectangle.
        clip.Reset(vcl::TRect(1, 2, 3, 4));
        REQUIRE(GetClipRgn(dc, probe) == 1);
        GetRgnBox(probe, &box);
        CHECK(vcl::TRect(box) == vcl::TRect(1, 2, 3, 4));
        clip.removeClipRect();
        // After removeClipRect the DC has no clip region (GetClipRgn answers 0).
        CHECK(GetClipRgn(dc, probe) == 0);
        // Removed early: a region selected afterwards by someone else stays at destruction.
        HRGN other = CreateRectRgn(7, 7, 9, 9);
        SelectClipRgn(dc, other);
        DeleteObject(other);
        // Reset after the removal does not select anything, and the destructor leaves the DC
        // alone: the check after the block still finds 7..9.
        clip.Reset(0, 0, 100, 100);
    }
    REQUIRE(GetClipRgn(dc, probe) == 1);
    GetRgnBox(probe, &box);
    CHECK(vcl::TRect(box) == vcl::TRect(7, 7, 9, 9));
    DeleteObject(probe);
    DeleteDC(dc);
}
