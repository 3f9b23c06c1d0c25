// The plan's works: bars day by day, milestones, summary brackets, the limits of a work, the
// selected work's handles and the selected day's pin.
#include "vx_plan.h"

#include <algorithm>

using vcl::TRect;

namespace VX {

namespace {

constexpr vcl::TColor late_color = 0x525EFF;

// The brush is set back to solid afterwards, so later fills on the canvas are not hatched.
void hatched_rectangle(vcl::TCanvas* canvas, int x1, int y1, int x2, int y2, vcl::TBrushStyle hatch)
{
    canvas->Pen()->SetStyle(vcl::psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(0x0000FF);
    canvas->Brush()->SetColor(0x0000FF);
    canvas->Brush()->SetStyle(hatch);
    canvas->Rectangle(x1, y1, x2, y2); // a hatch shows the bars under it
    canvas->Brush()->SetStyle(vcl::bsSolid);
}

} // namespace

void TPlan::DrawWork(const TWork& work)
{
    // Works entirely outside the shown days, or without a row, are skipped.
    if (work.End < Days.First || work.Begin > Days.Last || !work.Row)
        return;
    vcl::TCanvas* canvas = DrawCanvas();
    HDC dc = canvas->Handle();
    const bool milestone = work.Begin == work.End;
    const int top = RowToPixel(work.Row->Index);
    const int x1 = DayToPixel(work.Begin) - 1;
    // A milestone has Begin equal to End, so End + 1 gives it one day's width. x1 starts one pixel
    // left of Begin.
    const int x2 = DayToPixel(milestone ? work.End + 1 : work.End);
    // The bar is inset by half the margin plus 3 pixels at the top and bottom. With top 100,
    // Height 24 and Margin 4 this gives y1 105 and y2 119.
    const int y1 = top + Rows.Margin / 2 + 3;
    const int y2 = top + Rows.Height - Rows.Margin / 2 - 3;
    const bool selected = &work == SelectedWork;

    // Kind 1 draws a hatched bracket whose top edge is 3 pixels below y1, with a downward point
    // near each end. A milestone of this kind draws nothing.
    if (work.Kind == 1) {
        if (milestone)
            return;
        const POINT points[] = {{x1, y1 + 3},     {x2 - 1, y1 + 3}, {x2 - 1, y2 - 6}, {x2 - 5, y2 - 2},
                                {x2 - 9, y2 - 6}, {x1 + 8, y2 - 6}, {x1 + 4, y2 - 2}, {x1, y2 - 6}};
        canvas->Pen()->SetStyle(vcl::psSolid);
        canvas->Pen()->SetWidth(1);
        canvas->Brush()->SetStyle(vcl::bsFDiagonal);
        // Without a colour the hatch is gray on a transparent background. Otherwise it is a darker
        // shade on an opaque lighter shade of the work colour.
        if (work.Color == vcl::clNone) {
            const vcl::TColor gray = OffsetColor(0x1FFFFFFF, -45);
            canvas->Pen()->SetColor(gray);
            canvas->Brush()->SetColor(gray);
            dc = canvas->Handle();
            SetBkMode(dc, TRANSPARENT);
        } else {
            canvas->Pen()->SetColor(OffsetColor(work.Color, -40));
            canvas->Brush()->SetColor(OffsetColor(work.Color, -40));
            dc = canvas->Handle();
            SetBkMode(dc, OPAQUE);
            SetBkColor(dc, vcl::ColorToRGB(OffsetColor(work.Color, 20)));
        }
        Polygon(dc, points, 8);
        canvas->Brush()->SetStyle(vcl::bsSolid);
        return;
    }

    if (milestone) {
        // Milestone colour precedence: selected, then late, then gray.
        vcl::TColor brush = 0x808080, pen = 0x808080;
        if (selected) {
            brush = colors_->SelGradientMid();
            pen = colors_->FocusGradientMid();
        } else if (work.Late) {
            brush = late_color;
            pen = 0x1E2DFF;
        }
        canvas->Pen()->SetStyle(vcl::psSolid);
        canvas->Pen()->SetWidth(1);
        canvas->Pen()->SetColor(pen);
        canvas->Brush()->SetStyle(vcl::bsSolid);
        canvas->Brush()->SetColor(brush);
        DrawDiamond(canvas->Handle(), x1, (y1 + y2) / 2, Rows.Height / 3);
        return;
    }

    const vcl::TColor c = selected ? colors_->SelGradientMid() : work.Late ? late_color : work.Color;
    if (Days.ViewType == vtDays) {
        // In day view each day is filled separately, and non-working days are mixed with white.
        // Days are clamped to one beyond each visible edge. Begin 3 and End 6 fill days 3, 4 and
        // 5.
        const int last = std::min(work.End, Days.Last + 1);
        for (int d = std::max(work.Begin, Days.First - 1); d < last; ++d) {
            const int x = DayToPixel(d);
            FastFillRect(dc, x, y1, x + Days.Width, y2, IsWorkingDay(d) ? c : MixColors(c, vcl::clWhite, 0));
        }
    } else {
        FastFillRect(dc, x1, y1, x2, y2, c);
    }
    DrawRectangle(dc, TRect(x1, y1, x2, y2), OffsetColor(c, -50));

    // A value of 0 means no not-before day or deadline. The not-before marker is centred on day n
    // - 1 and the deadline marker on day e.
    const int n = work.NotBefore, e = work.Deadline;
    const int deadlineImage = ImageIndex(ieDeadline);
    if (images_ && deadlineImage >= 0) {
        const int y = (y1 + y2 - images_->Height()) / 2;
        if (n != 0)
            images_->Draw(canvas, (DayToPixel(n - 1) + DayToPixel(n) - images_->Width()) / 2, y, deadlineImage);
        if (e != 0)
            images_->Draw(canvas, (DayToPixel(e) + DayToPixel(e + 1) - images_->Width()) / 2, y, deadlineImage);
    }
    // Hatching covers the part before the not-before day (forward diagonal) and the part after the
    // deadline (backward diagonal), each clamped to the bar.
    if (n != 0 && work.Begin < n)
        hatched_rectangle(canvas, x1, y1, DayToPixel(std::min(n, work.End)), y2, vcl::bsFDiagonal);
    if (e != 0 && e < work.End)
        hatched_rectangle(canvas, DayToPixel(std::max(e, work.Begin)) - 1, y1, x2, y2, vcl::bsBDiagonal);
}

void TPlan::DrawHandles()
{
    if (!SelectedWork || !SelectedWork->Row)
        return;
    HDC dc = DrawCanvas()->Handle();
    const TWork& w = *SelectedWork;
    const int y = RowToPixel(w.Row->Index) + Rows.Height / 2;
    // A milestone gets one 5x5 handle at its day. A bar gets one at each end: the left handle ends
    // at Begin's pixel and the right one starts two pixels before End's.
    if (w.Begin == w.End) {
        const int x = DayToPixel(w.Begin);
        FastFillRect(dc, x - 3, y - 2, x + 2, y + 3, vcl::clBlack);
        return;
    }
    const int xb = DayToPixel(w.Begin), xe = DayToPixel(w.End);
    FastFillRect(dc, xb - 4, y - 2, xb + 1, y + 3, vcl::clBlack);
    FastFillRect(dc, xe - 2, y - 2, xe + 3, y + 3, vcl::clBlack);
}

void TPlan::DrawSelectedDay()
{
    const int pin = ImageIndex(iePin);
    // The pin needs the option, a selected day, a current row, images and a pin image. Its bottom
    // edge sits at the middle of the current row, its left edge at the selected day.
    if (!ShowPin || SelectedDay == -1 || !CurrentRow || !images_ || pin < 0)
        return;
    const int middle = RowToPixel(CurrentRow->Index) + Rows.Height / 2;
    images_->Draw(DrawCanvas(), DayToPixel(SelectedDay), middle - images_->Height(), pin);
}

} // namespace VX
