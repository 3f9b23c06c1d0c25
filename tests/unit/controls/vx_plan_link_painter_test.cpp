// The stand-alone link painter: route kinds over every pair of end types, lag sign and band,
// and links drawn into a bitmap, checked by the pixels along their routes.
#include "vx_plan_link_painter.h"

#include "cmpt_common.h"

#include <doctest/doctest.h>

#include <memory>

using namespace VX;

namespace {

constexpr unsigned white = 0xFFFFFF;
constexpr vcl::TColor line = 0x336699;

// Day d at x = 20 d, row r at y = 30 r; rows 0..9 and days 0..49 visible in 1000 x 300.
struct Canvas {
    Canvas() : painter([](int day) { return day * 20; }, [](int row) { return row * 30; })
    {
        bitmap = std::make_unique<vcl::TBitmap>();
        bitmap->SetPixelFormat(vcl::pf32bit);
        bitmap->SetSize(1000, 300);
        FastFillRect(bitmap->Canvas(), vcl::TRect(0, 0, 1000, 300), vcl::TColor(white));
        painter.SetDrawParams(2, 30, 5);
        painter.SetRange(0, 9, 0, 49);
        painter.SetBoundRect(0, 0, 1000, 300);
    }
    unsigned pixel(int x, int y)
    {
        GdiFlush();
        return unsigned(bitmap->Pixel(x, y)) & 0xFFFFFF;
    }
    int painted()
    {
        GdiFlush();
        int count = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 1000; ++x)
                count += (unsigned(bitmap->Pixel(x, y)) & 0xFFFFFF) != white;
        return count;
    }
    void draw(const TLink& link) { painter.DrawLink(bitmap->Canvas(), link); }

    std::unique_ptr<vcl::TBitmap> bitmap;
    TLinkPainter painter;
};

TLink make_link(TLinkType fromType, int fromRow, int fromDay, TLinkType toType, int toRow, int toDay, int lag)
{
    TLink link(nullptr, nullptr);
    link.From.Type = fromType;
    link.From.Row = fromRow;
    link.From.Day = fromDay;
    link.To.Type = toType;
    link.To.Row = toRow;
    link.To.Day = toDay;
    link.Lag = lag;
    link.Color = line;
    return link;
}

} // namespace

TEST_CASE("route kinds over end types, lag sign, row order and band")
{
    struct RouteCase {
        TLinkType from, to;
        int lag, fromRow, toRow;
        bool band;
        TArrowType route;
    };
    const RouteCase cases[] = {
        {ltStart, ltStop, 1, 1, 2, false, atDetour},    {ltStart, ltStop, 0, 1, 2, false, atVertHorz},
        {ltStart, ltStop, -1, 1, 2, false, atVertHorz}, {ltStart, ltStart, -1, 1, 2, false, atHorzVert},
        {ltStart, ltStart, 0, 1, 2, false, atVertHorz}, {ltStart, ltStart, 1, 1, 2, false, atVertHorz},
        {ltStop, ltStart, -1, 1, 2, false, atDetour},   {ltStop, ltStart, 0, 1, 2, false, atVertHorz},
        {ltStop, ltStart, 2, 3, 2, false, atHorzVert},  {ltStop, ltStart, 2, 2, 2, false, atHorzVert},
        {ltStop, ltStop, -1, 1, 2, false, atVertHorz},  {ltStop, ltStop, 0, 1, 2, false, atHorzVert},
        {ltStop, ltStop, 3, 1, 2, false, atHorzVert},   {ltStop, ltStart, -1, 2, 2, true, atSameRowBand},
        {ltStart, ltStop, 1, 1, 2, true, atDetour},     // the band needs both ends in one row
    };
    TLinkPainter painter([](int d) { return d; }, [](int r) { return r; });
    for (const RouteCase& c : cases) {
        CAPTURE(&c - cases);
        TLink link = make_link(c.from, c.fromRow, 5, c.to, c.toRow, 5 + c.lag, c.lag);
        link.SameRowBand = c.band;
        CHECK(painter.GetArrowType(link) == c.route);
    }
}

TEST_CASE("draw parameters")
{
    TLinkPainter painter([](int d) { return d; }, [](int r) { return r; });
    CHECK(painter.LineWidth == 6);
    struct ParamCase {
        int set, lineWidth, arrow, corner;
    };
    for (ParamCase c : {ParamCase{3, 3, 60, 6}, {1, 1, 20, 2}, {0, 1, 20, 2}, {-4, 1, 20, 2}}) {
        painter.SetDrawParams(c.set, 24, 4);
        CHECK(painter.LineWidth == c.lineWidth);
        CHECK(painter.ArrowSize == c.arrow);
        CHECK(painter.Corner == c.corner);
    }
}

TEST_CASE("a vertical-then-horizontal link: marker, the way down, the corner, the way across and the head")
{
    Canvas c;
    // From the end of day 5 in row 1 (99, 45) to day 10 in row 3 (199, 105).
    const TLink link = make_link(ltStop, 1, 5, ltStart, 3, 10, 5);
    REQUIRE(c.painter.GetArrowType(link) == atVertHorz);
    c.draw(link);
    CHECK(c.pixel(96, 42) == unsigned(line));  // the start marker, +-4 around (99, 45)
    CHECK(c.pixel(99, 70) == unsigned(line));  // down
    CHECK(c.pixel(150, 105) == unsigned(line)); // across
    CHECK(c.pixel(190, 101) == unsigned(line)); // the arrow head widens before the tip
    CHECK(c.pixel(150, 70) == white);
    CHECK(c.pixel(99, 130) == white);
    CHECK(c.pixel(230, 105) == white);
}

TEST_CASE("a same-row band: two dashed lines inside the row")
{
    Canvas c;
    TLink link = make_link(ltStop, 2, 5, ltStart, 2, 10, 5);
    link.SameRowBand = true;
    c.draw(link);
    // Row 2 spans 60..90; the lines lie at 65 and 85, dashes of 4 every 12 from x 99 + 4.
    struct DashCase {
        int x;
        bool painted;
    };
    for (DashCase d : {DashCase{104, true}, {106, true}, {109, false}, {113, false}, {116, true}, {128, true},
                       {122, false}}) {
        CAPTURE(d.x);
        CHECK((c.pixel(d.x, 65) != white) == d.painted);
        CHECK((c.pixel(d.x, 85) != white) == d.painted);
    }
    CHECK(c.pixel(150, 75) == white); // nothing in the middle of the band but the arrow's line
}

TEST_CASE("links that are not drawn at all")
{
    struct HiddenCase {
        int fromRow, fromDay, toRow, toDay;
    };
    // Visible rows 2..9 and days 0..49: an unresolved row, both rows above or below, both days
    // before or after.
    for (HiddenCase h : {HiddenCase{-1, 5, 3, 8}, {3, 5, -1, 8}, {0, 5, 1, 8}, {10, 5, 12, 8}, {3, -5, 5, -1},
                         {3, 50, 5, 60}}) {
        CAPTURE(h.fromRow);
        CAPTURE(h.fromDay);
        Canvas c;
        c.painter.SetRange(2, 9, 0, 49);
        c.draw(make_link(ltStop, h.fromRow, h.fromDay, ltStart, h.toRow, h.toDay, h.toDay - h.fromDay));
        CHECK(c.painted() == 0);
    }
}

TEST_CASE("a link entering from above the visible rows has no marker and keeps its head")
{
    Canvas c;
    c.painter.SetRange(2, 9, 0, 49);
    c.painter.SetBoundRect(0, 60, 1000, 300);
    const TLink link = make_link(ltStop, 0, 5, ltStart, 4, 10, 5);
    c.draw(link);
    CHECK(c.pixel(96, 12) == white); // no marker at the unclipped start
    CHECK(c.pixel(99, 80) == unsigned(line));
    CHECK(c.pixel(190, 131) == unsigned(line)); // the head at (199, 135)
}
