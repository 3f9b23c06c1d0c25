/*
 * Draws one dependency link as a polyline between the ends of two works. GetArrowType picks the
 * route from the end types, the lag and the rows. DrawLink turns days and rows into pixels through
 * the two callbacks and moves any end outside the visible row or day range onto BoundRect, which
 * changes the route and drops the start marker or the arrowhead there. It then draws a marker
 * square, the route with cut corners and an arrowhead. DrawLink uses the values that
 * SetDrawParams, SetRange and SetBoundRect store, so those are set before it.
 */
#include "vx_plan_link_painter.h"

#include "cmpt_common.h"

#include <algorithm>
#include <cstdlib>

using vcl::TPoint;

namespace VX {

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

// Moves `from` by `by` towards `to`.
int towards(int from, int to, int by) { return to >= from ? from + by : from - by; }

} // namespace

// Arrow and corner scale with the line: a width of 3 gives ArrowSize 60 and Corner 6.
void TLinkPainter::SetDrawParams(int lineWidth, int rowHeight, int inset)
{
    LineWidth = std::max(lineWidth, 1);
    RowHeight = rowHeight;
    Inset = inset;
    ArrowSize = 20 * LineWidth;
    Corner = 2 * LineWidth;
}

void TLinkPainter::SetRange(int firstRow, int lastRow, int firstDay, int lastDay)
{
    FirstRow = firstRow;
    LastRow = lastRow;
    FirstDay = firstDay;
    LastDay = lastDay;
}

void TLinkPainter::SetBoundRect(int left, int top, int right, int bottom) { BoundRect = vcl::TRect(left, top, right, bottom); }

// Stop to start goes vertical first only towards a later row. A negative lag there, or a positive
// one from a start to a stop, takes the detour along the row edge.
TArrowType TLinkPainter::GetArrowType(const TLink& link) const
{
    if (link.From.Row == link.To.Row && link.SameRowBand)
        return atSameRowBand;
    if (link.From.Type == ltStart) {
        if (link.To.Type == ltStop)
            return link.Lag > 0 ? atDetour : atVertHorz;
        return link.Lag < 0 ? atHorzVert : atVertHorz;
    }
    if (link.To.Type == ltStart) {
        if (link.Lag < 0)
            return atDetour;
        return link.From.Row < link.To.Row ? atVertHorz : atHorzVert;
    }
    return link.Lag < 0 ? atVertHorz : atHorzVert;
}

// Draws dashes 2 line widths long every 6 line widths, starting 2 in: a line width of 1 over 20 px
// gives dashes at 2-4, 8-10 and 14-16. Flat caps keep the dash lengths exact, and the direction
// lets x2 lie left of x1. The pen is made on each call and deleted after the old one is
// reselected.
void TLinkPainter::drawBand(HDC dc, vcl::TColor color, int x1, int x2, int y) const
{
    LOGBRUSH brush{BS_SOLID, COLORREF(vcl::ColorToRGB(color)), 0};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, DWORD(LineWidth), &brush, 0, nullptr);
    HGDIOBJ old = SelectObject(dc, pen);
    const int direction = x2 >= x1 ? 1 : -1;
    const int length = std::abs(x2 - x1);
    for (int offset = 2 * LineWidth; offset < length; offset += 6 * LineWidth) {
        const int end = std::min(offset + 2 * LineWidth, length);
        MoveToEx(dc, x1 + direction * offset, y, nullptr);
        LineTo(dc, x1 + direction * end, y);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

void TLinkPainter::DrawLink(vcl::TCanvas* canvas, const TLink& link) const
{
    const TLinkPoint& from = link.From;
    const TLinkPoint& to = link.To;
    // Skips unresolved ends, and links lying wholly above, below, before or after the visible
    // ranges.
    if (from.Row == -1 || to.Row == -1)
        return;
    if ((from.Row < FirstRow && to.Row < FirstRow) || (from.Row > LastRow && to.Row > LastRow))
        return;
    if ((from.Day < FirstDay && to.Day < FirstDay) || (from.Day > LastDay && to.Day > LastDay))
        return;

    int route = GetArrowType(link);
    const int half = RowHeight / 2;
    TPoint p1(dayToX_(from.Day) - 1, rowToY_(from.Row) + half);
    // The arrow ends at From.Day + Lag on the To row. The -1 puts both points one pixel left of
    // the day's edge, matching the plan's link drag.
    TPoint p2(dayToX_(from.Day + link.Lag) - 1, rowToY_(to.Row) + half);
    // Corner offsets point from the To end back towards the From end. From row 2 to row 5 gives dy
    // = -Corner, so the vertical leg stops Corner short of p2.Y and a diagonal joins the
    // horizontal.
    const int dx = Corner * sign(from.Day - to.Day);
    const int dy = Corner * sign(from.Row - to.Row);
    const bool band = from.Row == to.Row && link.SameRowBand;
    bool marker = !band;
    bool arrow = true;

    if (from.Row < FirstRow || from.Row > LastRow) {
        p1.Y = from.Row < FirstRow ? BoundRect.Top : BoundRect.Bottom;
        marker = false;
    }
    if (to.Row < FirstRow) {
        p2.Y = BoundRect.Top;
        arrow = false;
    } else if (to.Row > LastRow) {
        p2.Y = BoundRect.Bottom;
        // A vertical-first route leaving below the view keeps its leg straight down.
        if (route == atVertHorz)
            p2.X = p1.X;
        arrow = false;
    }
    if (from.Day < FirstDay || from.Day > LastDay) {
        const bool before = from.Day < FirstDay;
        p1.X = before ? BoundRect.Left : BoundRect.Right;
        // A start outside the days moves to the left or right bound. A detour becomes
        // horizontal-first from half a row towards the target. A vertical-first route is flattened
        // to the target's height, and is drawn straight when the start lies before the days.
        if (route == atDetour) {
            route = atHorzVert;
            p1.Y = towards(p1.Y, p2.Y, half);
        } else if (route == atVertHorz) {
            if (before)
                route = atStraight;
            p1.Y = p2.Y;
        }
        marker = false;
    }
    if (to.Day < FirstDay || to.Day > LastDay) {
        p2.X = to.Day < FirstDay ? BoundRect.Left : BoundRect.Right;
        if (route == atDetour) {
            route = atVertHorz;
            p2.Y = towards(p1.Y, p2.Y, half);
        } else if (route == atHorzVert) {
            p2.Y = p1.Y;
        }
        arrow = false;
    }
    // Nothing remains to show: there is no marker and no arrow, and both ends lie within a line
    // width of each other.
    if (!marker && !arrow && std::abs(p1.X - p2.X) < LineWidth && std::abs(p1.Y - p2.Y) < LineWidth)
        return;

    const vcl::TColor color = link.getColor();
    canvas->Pen()->SetColor(color);
    canvas->Pen()->SetStyle(vcl::psSolid);
    canvas->Pen()->SetWidth(link.Critical ? 2 * LineWidth : LineWidth);
    canvas->Brush()->SetColor(color);
    canvas->Brush()->SetStyle(vcl::bsSolid);
    if (marker)
        canvas->FillRect(vcl::TRect(p1.X - 2 * LineWidth, p1.Y - 2 * LineWidth, p1.X + 2 * LineWidth, p1.Y + 2 * LineWidth));

    TPoint last = p1; // where the last segment into p2 starts
    switch (route) {
    case atStraight:
        canvas->MoveTo(p1.X, p1.Y);
        canvas->LineTo(p2.X, p2.Y);
        break;
    case atVertHorz:
        canvas->MoveTo(p1.X, p1.Y);
        canvas->LineTo(p1.X, p2.Y + dy);
        canvas->LineTo(p1.X - dx, p2.Y);
        canvas->LineTo(p2.X, p2.Y);
        last = TPoint(p1.X - dx, p2.Y);
        break;
    case atHorzVert:
        canvas->MoveTo(p1.X, p1.Y);
        canvas->LineTo(p2.X + dx, p1.Y);
        canvas->LineTo(p2.X, p1.Y - dy);
        canvas->LineTo(p2.X, p2.Y);
        last = TPoint(p2.X, p1.Y - dy);
        break;
    case atDetour: {
        const int edge = p1.Y + half;
        canvas->MoveTo(p1.X, p1.Y);
        canvas->LineTo(p1.X, edge + dy);
        canvas->LineTo(p1.X - dx, edge);
        canvas->LineTo(p2.X + dx, edge);
        canvas->LineTo(p2.X, edge - dy);
        canvas->LineTo(p2.X, p2.Y);
        last = TPoint(p2.X, edge - dy);
        break;
    }
    default: {
        HDC dc = canvas->Handle();
        const int top = rowToY_(from.Row);
        // The band is two dashed lines, each Inset inside the From row's top and bottom.
        drawBand(dc, color, p1.X, p2.X, top + Inset);
        drawBand(dc, color, p1.X, p2.X, top + RowHeight - Inset);
        last = TPoint(p1.X, p2.Y);
        break;
    }
    }
    if (arrow) {
        canvas->Pen()->SetWidth(1);
        // A zero-length last leg gives no direction, so the arrowhead is aimed from p1 instead.
        if (last.X == p2.X && last.Y == p2.Y)
            last = p1;
        DrawArrowHead(canvas->Handle(), last.X, last.Y, p2.X, p2.Y, ArrowSize);
    }
}

} // namespace VX
