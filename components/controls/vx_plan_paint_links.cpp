// The plan's links: the route of each kind with its start marker, arrow head and dotted tail,
// same-row bands, the marks of non-working days on a link, and the selected link's button.
#include "vx_plan.h"

#include <algorithm>

namespace VX {

// Goes vertically from the start, then horizontally to the target, and puts the head on the last
// segment. For (10,10) to (50,30) the lines pass (10,30) and the head points from (10,30) to
// (50,30). With equal x the head lies on the vertical line.
void DrawArrow(HDC dc, int x1, int y1, int x2, int y2)
{
    if (x1 == x2 && y1 == y2)
        return;
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x1, y2);
    LineTo(dc, x2, y2);
    if (x1 == x2)
        DrawArrowHead(dc, x1, y1, x2, y2, 20);
    else
        DrawArrowHead(dc, x1, y2, x2, y2, 20);
}

// The route depends on both end types and the lag sign. Stop to stop: lag 0 gives atAcrossDown,
// lag -1 gives atDownAcross. From a stop to another type: a negative lag goes around; otherwise a
// target row above goes across first. To a stop from another type: lag 0 gives atDownAcross, lag 1
// goes around.
int TPlan::ArrowType(const TLink& link)
{
    const int lag = link.Lag;
    if (link.From.Type == ltStop)
        return link.To.Type == ltStop ? (lag >= 0 ? atAcrossDown : atDownAcross)
               : lag < 0               ? atAroundDown
               : link.To.Row < link.From.Row ? atAcrossDown
                                             : atDownAcross;
    if (link.To.Type == ltStop)
        return lag < 1 ? atDownAcross : atAroundDown;
    return lag < 0 ? atAcrossDown : atDownAcross;
}

void TPlan::DrawLinks()
{
    // LinkButtons is rebuilt on every draw. The second pass draws selected links last, so they lie
    // on top.
    LinkButtons.Clear();
    for (bool selected : {false, true})
        for (int i = 0; i < Links.Count(); ++i)
            if (Links[i]->Selected == selected)
                DrawLink(Links[i]);
}

void TPlan::DrawLink(TLink* link)
{
    const TLinkPoint &from = link->From, &to = link->To;
    if (from.Row == -1 || to.Row == -1)
        return;
    // A link is skipped when both rows lie above or both lie below the shown rows. The day test
    // uses from.Day and to.Day, not lagDay.
    if ((from.Row < Rows.First && to.Row < Rows.First) || (from.Row > Rows.Last && to.Row > Rows.Last))
        return;
    const int lagDay = from.Day + link->Lag;
    if ((from.Day < Days.First && to.Day < Days.First) || (from.Day > Days.Last && to.Day > Days.Last))
        return;

    const int h = Rows.Height;
    // p1 is one pixel left of the start day, at the middle of its row. p2 is at the lag end in the
    // target row. t is the target day's x, where the dotted tail ends.
    const vcl::TPoint p1(DayToPixel(from.Day) - 1, RowToPixel(from.Row) + h / 2);
    const vcl::TPoint p2(DayToPixel(lagDay) - 1, RowToPixel(to.Row) + h / 2);
    const int t = DayToPixel(to.Day);
    const int kind = ArrowType(*link);
    const bool upwards = to.Row < from.Row;
    // Offset for the around route's horizontal run, toward the target's side. With h = 20 the run
    // sits at p1.Y - 11 going up and at p1.Y + 9 going down.
    const int o = upwards ? h / 2 + 1 : 1 - h / 2;
    const bool band = from.Row == to.Row && link->SameRowBand;
    const vcl::TColor color = link->getColor();
    const int width = link->Selected || link->Critical ? 2 : 1;

    vcl::TCanvas* canvas = DrawCanvas();
    canvas->Pen()->SetStyle(vcl::psSolid);
    canvas->Pen()->SetColor(color);
    canvas->Pen()->SetWidth(width);
    canvas->Brush()->SetStyle(vcl::bsSolid);
    canvas->Brush()->SetColor(color);
    HDC dc = canvas->Handle();
    // The start marker is a 4x4 square. For a stop end it is shifted one pixel right.
    if (!band) {
        if (from.Type == ltStop)
            FastFillRect(dc, p1.X - 1, p1.Y - 2, p1.X + 3, p1.Y + 2, color);
        else
            FastFillRect(dc, p1.X - 2, p1.Y - 2, p1.X + 2, p1.Y + 2, color);
    }

    // s and r cut each corner with a 2-pixel diagonal. s takes its sign from the lag and r from
    // the direction.
    const int s = link->Lag < 0 ? 2 : -2;
    const int r = upwards ? 2 : -2;
    // The horizontal run, for the marks of the non-working days on it.
    int runY = p1.Y;
    vcl::TPoint head1, head2 = p2;
    // Dots the non-working days between from.Day and lagDay along runY, only in day view. The pen
    // position is saved and restored so the route continues from where it was. A selected link
    // gets a second dot line one pixel higher, matching its 2-pixel width.
    auto markDays = [&]() {
        if (!link->ShowWorkingDays || Days.ViewType != vtDays)
            return;
        const vcl::TPoint resume = canvas->PenPos();
        canvas->Pen()->SetStyle(vcl::psDot);
        canvas->Pen()->SetWidth(1);
        HDC d = canvas->Handle();
        SetBkMode(d, OPAQUE);
        SetBkColor(d, vcl::ColorToRGB(OffsetColor(colors_->GradientHi(), 5)));
        const int a = std::min(from.Day, lagDay), b = std::max(from.Day, lagDay);
        for (int day = a; day < b; ++day) {
            if (IsWorkingDay(day))
                continue;
            // Two adjacent non-working days form one dash; the span never exceeds 2. Example with
            // b = 10 and days 5 and 6 off: one dash from day 5 to day 7, and the loop resumes at
            // day 7.
            const int span = day + 1 < b && !IsWorkingDay(day + 1) ? 2 : 1;
            for (int dy = 0; dy < (link->Selected ? 2 : 1); ++dy) {
                MoveToEx(d, DayToPixel(day) + 1, runY - dy, nullptr);
                LineTo(d, DayToPixel(day + span) - 1, runY - dy);
            }
            day += span - 1;
        }
        canvas->Pen()->SetStyle(vcl::psSolid);
        canvas->Pen()->SetWidth(width);
        canvas->MoveTo(resume.X, resume.Y);
    };

    if (kind == atDownAcross && band) {
        // A same-row band with a down-across route draws no route lines, only the head near the
        // band's top.
        const int y = p1.Y - (h - Rows.Margin) / 2 + 4;
        head1 = vcl::TPoint(p1.X, y);
        head2 = vcl::TPoint(p2.X, y);
    } else if (kind == atDownAcross) {
        runY = p2.Y;
        canvas->MoveTo(p1.X, p1.Y);
        canvas->LineTo(p1.X, p2.Y + r);
        canvas->LineTo(p1.X - s, p2.Y);
        canvas->LineTo(p2.X - s, p2.Y);
        markDays();
        // The head runs from the corner to p2, or from p1 when both ends share an x, making it
        // vertical.
        head1 = p1.X == p2.X ? p1 : vcl::TPoint(p1.X, p2.Y);
    } else if (kind == atAcrossDown) {
        canvas->MoveTo(p1.X, p1.Y);
        canvas->LineTo(p2.X + s, p1.Y);
        markDays();
        canvas->LineTo(p2.X, p1.Y - r);
        canvas->LineTo(p2.X, p2.Y);
        head1 = vcl::TPoint(p2.X, p1.Y);
    } else {
        runY = p1.Y - o;
        canvas->MoveTo(p1.X, p1.Y);
        canvas->LineTo(p1.X, p1.Y + r - o);
        canvas->LineTo(p1.X - s, p1.Y - o);
        canvas->LineTo(p2.X + s, p1.Y - o);
        markDays();
        canvas->LineTo(p2.X, p1.Y - r - o);
        canvas->LineTo(p2.X, p2.Y);
        head1 = vcl::TPoint(p2.X, p1.Y);
    }
    canvas->Pen()->SetWidth(1);
    DrawArrowHead(canvas->Handle(), head1.X, head1.Y, head2.X, head2.Y, 20);

    canvas->Pen()->SetStyle(vcl::psDot);
    canvas->Brush()->SetStyle(vcl::bsClear);
    // A dotted tail from the lag end to the target day shows the gap the lag leaves.
    canvas->MoveTo(p2.X, p2.Y);
    canvas->LineTo(t, p2.Y);
    canvas->Pen()->SetStyle(vcl::psSolid);
    canvas->Brush()->SetStyle(vcl::bsSolid);

    if (band) {
        dc = canvas->Handle();
        const HGDIOBJ old = SelectObject(dc, link->Selected ? Static::yellow_dot_pen : Static::gray_dot_pen);
        SetBkMode(dc, TRANSPARENT);
        // The band is two dotted lines near the top and bottom of the row, between the start and
        // the lag end. They are yellow when the link is selected, otherwise gray.
        for (int y : {p1.Y - (h - Rows.Margin) / 2 + 3, p1.Y + (h - Rows.Margin) / 2 - 4}) {
            MoveToEx(dc, p1.X, y, nullptr);
            LineTo(dc, p2.X, y);
        }
        SelectObject(dc, old);
    }

    const int image = ImageIndex(ieLink);
    if (link->Selected && images_ && image >= 0) {
        // The button rectangle depends on whether the target row is the current row. It is stored
        // in LinkButtons with the same rectangle that is drawn.
        const bool atFrom = CurrentRow && to.Row == CurrentRow->Index;
        const vcl::TRect button = link->GetButtonRect(atFrom);
        images_->Draw(canvas, button.Left, button.Top, image);
        LinkButtons.Add(link, button);
    }
}

} // namespace VX
