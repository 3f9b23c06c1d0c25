// The gantt background and time header, read back from the plan's off-screen bitmap: day shading
// and week lines with and without a start date, header texts by width, the rows' bottom line,
// the week and month views' lines, current-row lines, date lines, billing period and hint bubble.
#include "plan_fixture.h"

#include <doctest/doctest.h>

#include <windows.h>

using namespace VX;

namespace {

constexpr vcl::TColor sentinel = 0x123456;

// 600 x 300, one column of 100, three rows: the rows end above the client's bottom.
struct BackgroundFixture : PlanFixture {
    BackgroundFixture() : PlanFixture(600, 300, {100}, 3) { plan->Days.setEnd(1000); }
    void draw()
    {
        FastFillRect(plan->DrawCanvas()->Handle(), 0, 0, 600, 300, sentinel);
        plan->DrawGanttBackground();
    }
    vcl::TColor at(int x, int y) const { return vcl::TColor(GetPixel(plan->DrawCanvas()->Handle(), x, y)); }
    int hh() const { return plan->HeaderHeight(); }
    int x(int day) const { return plan->DayToPixel(day); }
    vcl::TColor L() const { return vcl::ColorToRGB(plan->LineColor); }
    vcl::TColor D() const { return vcl::ColorToRGB(plan->DarkLineColor); }
    vcl::TColor weekend() const { return vcl::ColorToRGB(OffsetColor(plan->Colors()->Background(), 5)); }
    // Pixels in rect that are neither white nor the weekend shade nor a line colour: text.
    int inked(int left, int top, int right, int bottom) const
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int px = left; px < right; ++px) {
                const vcl::TColor c = at(px, y);
                n += c != vcl::clWhite && c != weekend() && c != L() && c != D();
            }
        return n;
    }
};

} // namespace

TEST_CASE("day view: shading by working day, Sunday lines by the real weekday")
{
    // Without a start date day 0 is a Monday; from 10 December 2025 (a Wednesday) the Sundays
    // fall on days 4, 11, ... while the default shading still takes days 5 and 6 of each seven.
    struct Case {
        double start;
        int sundayMod;
    };
    for (Case c : {Case{0, 6}, Case{46001, 4}}) {
        CAPTURE(c.start);
        BackgroundFixture f;
        f.plan->setStartDate(c.start);
        f.draw();
        const int y = f.hh() + 5;
        for (int d = 0; d < 21; ++d) {
            CAPTURE(d);
            CHECK(f.at(f.x(d) + 9, y) == (d % 7 < 5 ? vcl::clWhite : f.weekend()));
            CHECK(f.at(f.x(d) + 18, y) == (d % 7 == c.sundayMod ? f.D() : f.L()));
        }
        // The week cells of the upper half end on the real Sundays.
        CHECK(f.at(f.x(c.sundayMod + 1) - 1, 2) == f.D());
        CHECK(f.at(f.x(c.sundayMod + 1) - 2, 2) == vcl::clWhite);
        // The two header lines and the indent strip's line.
        CHECK(f.at(300, f.hh() / 2 - 1) == f.L());
        CHECK(f.at(300, f.hh() - 1) == f.L());
        CHECK(f.at(110, f.hh() + 5) == vcl::clWhite);
        CHECK(f.at(119, f.hh() + 5) == f.L());
    }
}

TEST_CASE("day view: an application's working days shade the columns")
{
    BackgroundFixture f;
    f.plan->OnWorkingDay = [](vcl::TObject*, int day) { return day % 3 != 0; };
    f.draw();
    for (int d = 0; d < 9; ++d)
        CHECK(f.at(f.x(d) + 9, f.hh() + 5) == (d % 3 != 0 ? vcl::clWhite : f.weekend()));
}

TEST_CASE("day view: day names by width")
{
    struct Case {
        int width;
        bool names;
        int letters;
    };
    for (Case c : {Case{9, false, 0}, Case{10, true, 1}, Case{13, true, 1}, Case{14, true, 2}}) {
        CAPTURE(c.width);
        BackgroundFixture f;
        f.plan->Days.setWidth(c.width);
        f.draw();
        const int ink = f.inked(f.x(0), f.hh() / 2, f.x(0) + c.width - 1, f.hh() - 1);
        CHECK((ink > 0) == c.names);
        if (c.names)
            CHECK(f.plan->DayName(0).Length() >= c.letters);
        if (c.letters == 1)
            CHECK(f.plan->DayName(0).Length() == 1);
    }
}

TEST_CASE("the rows' bottom line and the current row's lines")
{
    BackgroundFixture f;
    f.plan->CurrentRow = f.row(1);
    f.draw();
    const int b = f.hh() + 3 * 24 - 1;
    CHECK(f.at(300, b) == f.D());
    CHECK(f.at(300, b + 5) == sentinel);
    CHECK(f.at(110, b + 5) == sentinel);
    const int top = f.hh() + 24;
    CHECK(f.at(300, top - 1) == OffsetColor(f.D(), -30));
    CHECK(f.at(300, top + 23) == OffsetColor(f.D(), -30));

    SUBCASE("more rows than fit: the background reaches the client's bottom")
    {
        f.addRows(20);
        f.plan->Rows.Update();
        f.draw();
        CHECK(f.at(f.x(0) + 9, 295) == vcl::clWhite);
    }
}

TEST_CASE("week and month views: their lines and labels")
{
    BackgroundFixture f;
    const int hh = f.hh();
    SUBCASE("weeks")
    {
        f.plan->Days.setViewType(vtWeeks);
        f.draw();
        // Sundays end the lower cells, every 28 days the months end (no start date).
        CHECK(f.at(f.x(7) - 1, hh / 2 + 2) == f.L());
        CHECK(f.at(f.x(7) - 1, 2) == vcl::clWhite);
        CHECK(f.at(f.x(28) - 1, 2) == f.D());
        CHECK(f.at(f.x(28) - 1, hh + 5) == f.D());
        f.plan->Days.setWidth(14);
        CHECK(f.plan->WeekName(6).IsEmpty());
        f.plan->Days.setWidth(15);
        CHECK_FALSE(f.plan->WeekName(6).IsEmpty());
    }
    SUBCASE("months")
    {
        f.plan->Days.setViewType(vtMonths);
        f.draw();
        CHECK(f.at(f.x(28) - 1, hh / 2 + 2) == f.L());
        CHECK(f.at(f.x(28) - 1, 2) == vcl::clWhite);
        CHECK(f.at(f.x(84) - 1, 2) == f.D());
        CHECK(f.at(f.x(84) - 1, hh + 5) == f.D());
    }
}

TEST_CASE("date lines and the billing period")
{
    BackgroundFixture f;
    const int h = f.hh() / 2;
    SUBCASE("a date line inside the days and one before them")
    {
        f.plan->DateLabels = {{0x3749D3, 4.0}};
        f.draw();
        CHECK(f.at(f.x(4) - 1, h + 10) == 0x3749D3);
        CHECK(f.at(f.x(4), h + 10) == 0x3749D3);
        CHECK(f.at(f.x(4) + 1, h + 10) != 0x3749D3);
        CHECK(f.at(f.x(4), h) == 0x3749D3); // the circle's inside
        f.plan->Days.setFirst(10);
        f.draw();
        for (int x = 0; x < 600; ++x)
            CHECK(f.at(x, h + 10) != 0x3749D3);
    }
    SUBCASE("a billing period reaching in from the left")
    {
        f.plan->ShowBillingPeriod = true;
        f.plan->Days.setFirst(10);
        f.draw();
        const vcl::TColor c = f.plan->BillingPeriodColor;
        CHECK(f.at(f.x(10) + 3, h - 1) == c);
        CHECK(f.at(f.x(14), h) == c);
        CHECK(f.at(f.x(16), h - 1) != c);
        f.plan->BillingPeriodBegin = 1;
        f.plan->BillingPeriodEnd = 9;
        f.draw();
        CHECK(f.at(f.x(12), h - 1) != c);
    }
}

TEST_CASE("the header hint bubble only in the hint state of the day view")
{
    BackgroundFixture f;
    f.plan->HintDay = 3;
    f.plan->HintText = L"x";
    f.draw();
    CHECK(f.at(150, 0) == vcl::clWhite);
    f.plan->MouseState = TPlan::msHint;
    f.draw();
    CHECK(f.at(150, 0) == f.D());
    const int tipX = f.x(3) + f.plan->Days.Width / 2;
    CHECK(f.at(tipX, f.hh() / 2 + 3) == vcl::clWhite);
    f.plan->Days.setViewType(vtWeeks);
    f.draw();
    CHECK(f.at(150, 0) == vcl::clWhite);
}
