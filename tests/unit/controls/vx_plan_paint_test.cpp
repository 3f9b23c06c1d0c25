// The plan's full drawing read back from its bitmap: header, cell flags and backgrounds, bars
// day by day, milestones, brackets, limit hatches, handles, link routes with marker, arrow head
// and dotted tail; and, on a real window, the frame, the dialog code and the overlay-only repaint.
#include "plan_fixture.h"

#include "vcl/Forms.h"
#include "vcl/ImgList.h"

#include <doctest/doctest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>
#include <windows.h>

using namespace VX;

namespace {

// 600 x 300: a text column (editor) of 100 and a plain one of 100; day d starts at
// x = 220 + 19 d; row i's top is 50 + 24 i; a bar of row i spans y = top + 5 .. top + 19.
struct PaintFixture : PlanFixture {
    PaintFixture() : PlanFixture(600, 300, {100, 100}, 5)
    {
        plan->Columns()->getItem(0)->Editor = etText;
        plan->Days.setEnd(1000);
    }
    void draw()
    {
        FastFillRect(plan->DrawCanvas()->Handle(), 0, 0, 600, 300, 0x123456);
        plan->Draw();
    }
    vcl::TColor at(int x, int y) const { return vcl::TColor(GetPixel(plan->DrawCanvas()->Handle(), x, y)); }
    int x(int day) const { return plan->DayToPixel(day); }
    int top(int row) const { return plan->RowToPixel(row); }
    // The colours found in a rectangle.
    std::set<vcl::TColor> colours(int left, int top, int right, int bottom) const
    {
        std::set<vcl::TColor> found;
        for (int y = top; y < bottom; ++y)
            for (int px = left; px < right; ++px)
                found.insert(at(px, y));
        return found;
    }
};

vcl::TColor rgb(vcl::TColor c) { return vcl::ColorToRGB(c); }

} // namespace

TEST_CASE("grid: header gradient, cell flags and backgrounds, the area below the rows")
{
    PaintFixture f;
    f.plan->CurrentRow = f.row(1);
    f.plan->CurrentColumn = f.plan->Columns()->getItem(1);
    std::map<std::pair<int, int>, int> flags;
    f.plan->OnCellSetData = [&](vcl::TObject*, TCell& cell) {
        flags[{cell.Row->Index, cell.Column->Index()}] = cell.DrawFlags;
        CHECK(cell.Value.Text.IsEmpty());
        CHECK(cell.Color == (cell.Column->Editor != etNone ? vcl::clWhite : f.plan->Colors()->Background()));
    };
    f.draw();
    CHECK(flags[{0, 0}] == 11);
    CHECK(flags[{0, 1}] == 11);
    CHECK(flags[{1, 0}] == 139);
    CHECK(flags[{1, 1}] == 203);
    // The header: the first column after the 16-pixel button, under a one-pixel border.
    CHECK(f.at(40, 1) == rgb(f.plan->HeaderHi));
    // Cell backgrounds: white under an editor column, the scheme's background elsewhere.
    CHECK(f.at(50, f.top(0) + 12) == vcl::clWhite);
    CHECK(f.at(150, f.top(0) + 12) == rgb(f.plan->Colors()->Background()));
    // Five rows end at 170: below them the control's colour in the grid part.
    CHECK(f.at(50, 200) == vcl::clWhite);
    CHECK(f.at(150, 290) == vcl::clWhite);

    SUBCASE("a disabled white cell takes the background; own backgrounds are asked for")
    {
        int asked = 0;
        f.plan->OnCellSetData = [](vcl::TObject*, TCell& cell) {
            cell.Disabled = cell.Row->Index == 2;
            cell.DrawFlags |= cdOwnBackground;
        };
        f.plan->OnDrawBackground = [&](vcl::TObject*, vcl::TCanvas* canvas, const vcl::TRect& r, TCell& cell) {
            ++asked;
            if (cell.Row->Index == 3) {
                FastFillRect(canvas, r, 0x00FFFF);
                cell.DrawFlags &= ~cdText; // read again after the handler
            }
        };
        f.draw();
        CHECK(asked > 0);
        CHECK(f.at(50, f.top(2) + 12) == rgb(f.plan->Colors()->Background()));
        CHECK(f.at(50, f.top(3) + 12) == 0x00FFFF);
    }
}

TEST_CASE("works: bars day by day, outline, milestones, brackets, hatches and handles")
{
    PaintFixture f;
    TRow* row = f.row(0);
    const vcl::TColor green = 0x00C000;
    struct Bar {
        int begin, end;
        vcl::TColor color;
        int kind;
        bool late;
    };
    SUBCASE("an ordinary bar over a weekend")
    {
        row->AddWork(3, 10, green);
        f.draw();
        const int y = f.top(0) + 12;
        for (int d = 3; d < 10; ++d) {
            CAPTURE(d);
            CHECK(f.at(f.x(d) + 9, y) == (d % 7 < 5 ? green : MixColors(green, vcl::clWhite, 0)));
        }
        CHECK(f.at(f.x(3) - 1, y) == rgb(OffsetColor(green, -50)));
        CHECK(f.at(f.x(10) - 1, y) == rgb(OffsetColor(green, -50)));
        CHECK(f.at(f.x(10) + 3, y) == vcl::clWhite);
    }
    SUBCASE("in the week view the bar is one fill")
    {
        row->AddWork(7, 70, green);
        f.plan->Days.setViewType(vtWeeks);
        f.draw();
        CHECK(f.colours(f.x(7) + 1, f.top(0) + 8, f.x(70) - 2, f.top(0) + 16) == std::set<vcl::TColor>{green});
    }
    SUBCASE("milestones: plain, late, selected")
    {
        row->AddWork(TWork(2, 2, green));
        TWork late(6, 6, green);
        late.Late = true;
        row->AddWork(late);
        f.row(1)->AddWork(TWork(2, 2, green));
        f.plan->SelectedWork = &f.row(1)->Works[0];
        f.draw();
        const int y = f.top(0) + 12;
        CHECK(f.at(f.x(2) - 1, y) == 0x808080);
        CHECK(f.at(f.x(6) - 1, y) == 0x525EFF);
        CHECK(f.colours(f.x(6) - 2, y - 9, f.x(6), y - 6).count(0x1E2DFF)); // the outline at the top corner
        CHECK_FALSE(f.colours(f.x(2) - 2, y - 9, f.x(2), y - 6).count(0x1E2DFF));
        // Above the handle that covers its centre.
        CHECK(f.at(f.x(2) - 1, f.top(1) + 12 - 5) == rgb(f.plan->Colors()->SelGradientMid()));
    }
    SUBCASE("summary brackets with and without a colour")
    {
        TWork bracket(2, 8, vcl::clNone);
        bracket.Kind = 1;
        row->AddWork(bracket);
        bracket.Color = green;
        f.row(1)->AddWork(bracket);
        f.draw();
        const auto none = f.colours(f.x(3), f.top(0) + 9, f.x(4) - 2, f.top(0) + 13);
        CHECK(none.count(0xD2D2D2));
        for (vcl::TColor c : none) // the hatch over what lies behind: the white day columns
            CHECK((c == 0xD2D2D2 || c == vcl::clWhite));
        const auto coloured = f.colours(f.x(3), f.top(1) + 9, f.x(6), f.top(1) + 13);
        CHECK(coloured == std::set<vcl::TColor>{rgb(OffsetColor(green, -40)), rgb(OffsetColor(green, 20))});
    }
    SUBCASE("not-before and deadline hatches in red, only over the bar's part outside its limits")
    {
        TWork w(3, 12, green);
        w.NotBefore = 5;
        w.Deadline = 9;
        row->AddWork(w);
        f.draw();
        const int y1 = f.top(0) + 7, y2 = f.top(0) + 17;
        CHECK(f.colours(f.x(3) + 1, y1, f.x(5) - 2, y2).count(0x0000FF));
        CHECK_FALSE(f.colours(f.x(6), y1, f.x(8), y2).count(0x0000FF));
        CHECK(f.colours(f.x(9) + 1, y1, f.x(12) - 2, y2).count(0x0000FF));
    }
    SUBCASE("handles of the selected work")
    {
        row->AddWork(3, 10, green);
        f.plan->SelectedWork = &row->Works[0];
        f.draw();
        const int y = f.top(0) + 12;
        CHECK(f.at(f.x(3) - 2, y) == vcl::clBlack);
        CHECK(f.at(f.x(10) + 1, y) == vcl::clBlack);
        f.plan->setOptions(TOptions{opDrawLinks});
        f.draw();
        CHECK(f.at(f.x(4) + 9, y) == vcl::clWhite); // no works drawn
    }
}

TEST_CASE("links: route kinds")
{
    struct Case {
        TLinkType from, to;
        int lag;
        bool upwards;
        int kind;
    };
    const Case cases[] = {
        {ltStop, ltStop, 0, false, 1},  {ltStop, ltStop, -1, false, 0}, {ltStop, ltStart, -1, false, 2},
        {ltStop, ltStart, 0, true, 1},  {ltStop, ltStart, 2, false, 0}, {ltStart, ltStop, 0, false, 0},
        {ltStart, ltStop, 1, false, 2}, {ltStart, ltStart, -1, false, 1}, {ltStart, ltStart, 0, true, 0},
    };
    for (const Case& c : cases) {
        TLink link(nullptr, nullptr);
        link.From.Type = c.from;
        link.To.Type = c.to;
        link.Lag = c.lag;
        link.From.Row = c.upwards ? 3 : 1;
        link.To.Row = c.upwards ? 1 : 3;
        CAPTURE(int(c.from));
        CAPTURE(int(c.to));
        CAPTURE(c.lag);
        CHECK(TPlan::ArrowType(link) == c.kind);
    }
}

TEST_CASE("links: marker, arrow head at the lag day and the dotted tail to the target")
{
    PaintFixture f;
    // Work 2..4 in row 0, its successor 9..12 in row 3; the link ends at day 4 + 2 = 6, three
    // days before the target work's start.
    f.row(0)->AddWork(2, 4, 0x00C000);
    f.row(3)->AddWork(9, 12, 0x00C000);
    auto* link = new TLink(f.node(0), f.node(3));
    link->From.Type = ltStop;
    link->From.Day = 4;
    link->To.Type = ltStart;
    link->To.Day = 9;
    link->Lag = 2;
    f.plan->Links.Add(link);
    REQUIRE(link->To.Work == &f.row(3)->Works[0]);
    f.draw();
    const vcl::TColor c = rgb(link->getColor());
    const vcl::TPoint p1(f.x(4) - 1, f.top(0) + 12), p2(f.x(6) - 1, f.top(3) + 12);
    CHECK(f.at(p1.X + 1, p1.Y) == c);                       // the stop marker
    CHECK(f.at(p1.X, (p1.Y + p2.Y) / 2) == c);              // kind 0: down first
    CHECK(f.at((p1.X + p2.X) / 2, p2.Y) == c);              // then across
    CHECK(f.colours(p2.X - 5, p2.Y - 1, p2.X, p2.Y + 2).count(c)); // the arrow head
    // The dotted tail from the lag day to the target: some pixels in colour, some not.
    const auto tail = f.colours(p2.X + 3, p2.Y, f.x(9) - 1, p2.Y + 1);
    CHECK(tail.count(c));
    CHECK(tail.size() > 1);
}

TEST_CASE("a plan window: frame, client inset, dialog code, and the overlay over an unchanged picture")
{
    auto* form = vcl::New<vcl::TForm>(nullptr);
    form->SetBounds(0, 0, 900, 600);
    auto* plan = vcl::New<TPlan>(form);
    plan->Columns()->Add(L"c", 100, true);
    plan->SetParent(form);
    plan->SetBounds(10, 10, 700, 400);
    plan->Days.setEnd(100);
    plan->Colors()->SetBorderLo(0x0000C0);
    plan->Colors()->SetBorderHi(0xC00000);
    // The root deletes its children.
    auto root = std::make_unique<Smp_Node_Ex>();
    for (int i = 1; i < 30; ++i)
        root->add_last_child(new Smp_Node_Ex);
    root->set_expanded(true);
    int asked = 0;
    plan->OnCellSetData = [&](vcl::TObject*, TCell&) { ++asked; };
    plan->OnGetWorks = [](vcl::TObject*, TRow* row) { row->AddWork(2, 9, 0x00C000); };
    form->Show();
    plan->setRoot(root.get());
    HWND window = plan->Handle();
    UpdateWindow(window);

    // The border width is a frame outside the client area, painted in the scheme's colours.
    RECT outer;
    GetWindowRect(window, &outer);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    CHECK(origin.x - outer.left == 1);
    CHECK(origin.y - outer.top == 1);
    CHECK(plan->ClientWidth() == 698 - GetSystemMetrics(SM_CXVSCROLL));
    CHECK(plan->ViewWidth() == plan->ClientWidth());
    RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetWindowDC(window);
    CHECK(GetPixel(dc, 0, 100) == 0x0000C0);
    CHECK(GetPixel(dc, 100, 0) == 0x0000C0);
    CHECK(GetPixel(dc, 699, 100) == 0xC00000);
    CHECK(GetPixel(dc, 100, 399) == 0xC00000);
    ReleaseDC(window, dc);
    CHECK(plan->Perform(WM_GETDLGCODE) == (DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS));
    CHECK(plan->Perform(WM_ERASEBKGND) == 1);

    // A move drag repaints only its overlay: no cell is asked for, the picture stays.
    plan->SelectedWork = &plan->Rows.Rows[1]->Works[0];
    plan->MouseState = TPlan::msMove;
    plan->Drag.Shift = 3;
    plan->FullRedraw = false;
    const int before = asked;
    ::InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    CHECK(asked == before);
    // The shifted outline lies on the window, not in the bitmap.
    const vcl::TRect moved = plan->SelectedWork->Rect(3);
    HDC client = GetDC(window);
    CHECK(GetPixel(client, moved.Right - 1, moved.Top + 5) == 0);
    ReleaseDC(window, client);
    CHECK(GetPixel(plan->DrawCanvas()->Handle(), moved.Right - 1, moved.Top + 5) != 0);
    // A change of content draws everything again, during a drag too.
    plan->InvalidateGantt();
    UpdateWindow(window);
    CHECK(asked > before);
    CHECK_FALSE(plan->FullRedraw);
    // Idle: every paint draws.
    plan->MouseState = TPlan::msIdle;
    const int idle = asked;
    ::InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    CHECK(asked > idle);
    form->Free();
}
