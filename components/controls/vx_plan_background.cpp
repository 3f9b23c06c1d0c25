// The gantt area's background and two-line time header: day, week or month columns of the view,
// their labels, the current-row lines, the header hint bubble, date lines and the billing period.
#include "vx_plan.h"
#include "vx_texts.h"
#include "vx_utf_text.h"

#include <algorithm>
#include <cmath>

using vcl::TRect;
using vcl::UnicodeString;

namespace VX {

// Day names change by width: the full name from 14 pixels a day, otherwise only its first letter,
// since the numeric and short forms both give that.
UnicodeString TPlan::DayName(int day) const
{
    return VX::DayName(startDate_, day, Days.Width > 13 ? dtfLong : dtfNumeric);
}

UnicodeString TPlan::WeekName(int day) const
{
    // In the day view this is the upper line's label over each week, a date or a relative week
    // count when withoutDate_ is set; in the week view it is the lower line's week-of-year number,
    // left empty below 15 pixels a week.
    const int w = Days.Width;
    if (Days.ViewType == vtDays)
        return VX::WeekName(startDate_, day, w >= 14 ? dtfLong : w >= 10 ? dtfShort : dtfNumeric, withoutDate_);
    return w < 15 ? UnicodeString() : WeekOfYear(startDate_, day);
}

UnicodeString TPlan::MonthName(int day) const
{
    const int w = Days.Width;
    // Up to 11 pixels gives the numeric form, 12 to 18 the short one, wider the long one;
    // withoutDate_ asks for relative month counts.
    return VX::MonthName(startDate_, day, w <= 11 ? dtfNumeric : w <= 18 ? dtfShort : dtfLong, withoutDate_);
}

UnicodeString TPlan::QuarterName(int day) const
{
    const int w = Days.Width;
    // The same steps as months, with the numeric form up to 13 pixels.
    return VX::QuarterName(startDate_, day, w <= 13 ? dtfNumeric : w <= 18 ? dtfShort : dtfLong, withoutDate_);
}

UnicodeString TPlan::DayNumber(int day) const
{
    // The day index counts from 0, the shown number from 1: day 0 reads as day 1.
    return StringPrintf(GetLocalizationFormat(TextId::schedule_day_no_short), day + 1);
}

void TPlan::DrawHeaderText(const UnicodeString& text, const TRect& rect)
{
    // Centred on one line, in black, straight onto the bitmap's device context.
    DrawTextDC(DrawCanvas()->Handle(), 0, vcl::clBlack, rect, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

int TPlan::rowsBottom() const
{
    // The rows end inside the client only when the last row is visible: header 40, rows 0 to 3,
    // height 20 gives 40 + 60 - 1 = 99.
    if (Rows.Last == Rows.Count())
        return HeaderHeight() + (Rows.Last - Rows.First) * Rows.Height - 1;
    return clientHeight_;
}

void TPlan::DrawGanttBackground()
{
    HDC dc = DrawCanvas()->Handle();
    const int total = TotalWidth();
    const int b = rowsBottom();
    // The dark line marks the end of the rows, so it is drawn only when they stop above the
    // client's bottom.
    if (Rows.Last == Rows.Count())
        FastHorzLine(dc, total, b, clientWidth_, DarkLineColor);
    // The indent strip between the grid and the first day column stays white, closed by a plain
    // line at its right edge.
    FastFillRect(dc, total, 0, total + Days.Indent, b, vcl::clWhite);
    FastVertLine(dc, total + Days.Indent - 1, 0, b, LineColor);

    const TRect rect(total + Days.Indent, 0, clientWidth_, b);
    // Each view puts its finer unit on the lower header line and the coarser one on the upper
    // line; any other view type gets no time columns.
    switch (Days.ViewType) {
    case vtDays: DrawWeekHeader(rect); break;
    case vtWeeks: DrawMonthHeader(rect); break;
    case vtMonths: DrawQuarterHeader(rect); break;
    default: break;
    }

    // The current row is framed by two darker lines only while it is among the visible rows.
    if (CurrentRow && CurrentRow->Index >= Rows.First && CurrentRow->Index < Rows.Last) {
        const int top = RowToPixel(CurrentRow->Index);
        const vcl::TColor color = OffsetColor(DarkLineColor, -30);
        FastHorzLine(dc, total, top - 1, clientWidth_, color);
        FastHorzLine(dc, total, top + Rows.Height - 1, clientWidth_, color);
    }
    if (Days.ViewType == vtDays && MouseState == msHint)
        DrawHint();
    for (const TDateLabel& label : DateLabels)
        DrawDateLine(int(std::trunc(label.Date - startDate_)), label.Color);
    if (ShowBillingPeriod)
        DrawBillingPeriod(BillingPeriodBegin, BillingPeriodEnd, BillingPeriodColor);
}

namespace {

// The two lines under the header's halves.
void header_lines(HDC dc, int left, int right, int headerHeight, vcl::TColor color)
{
    // One line closes the upper half of the header and one the lower half.
    FastHorzLine(dc, left, headerHeight / 2 - 1, right, color);
    FastHorzLine(dc, left, headerHeight - 1, right, color);
}

} // namespace

void TPlan::DrawWeekHeader(const TRect& rect)
{
    HDC dc = DrawCanvas()->Handle();
    const int w = Days.Width;
    const int hh = HeaderHeight();
    // Non-working days take the background colour offset by 5.
    const vcl::TColor weekend = OffsetColor(colors_->Background(), 5);
    for (int d = Days.First; d <= Days.Last; ++d) {
        const int x = DayToPixel(d);
        FastFillRect(dc, x, rect.Top, x + w - 1, rect.Bottom, IsWorkingDay(d) ? vcl::clWhite : weekend);
        FastVertLine(dc, x + w - 1, rect.Top, rect.Bottom, IsLastDayOfWeek(startDate_, d) ? DarkLineColor : LineColor);
    }
    header_lines(dc, TotalWidth(), clientWidth_, hh, LineColor);
    // Day names are left out when columns are 9 pixels or narrower.
    if (w > 9)
        for (int d = Days.First; d <= Days.Last; ++d) {
            const int x = DayToPixel(d);
            DrawHeaderText(DayName(d), TRect(x, hh / 2, x + w, hh));
        }
    // The week cells start on the Monday of the first visible week, since DayOfWeek counts Monday
    // as 0: first day 10 on a Thursday (3) starts at day 7. DayToPixel's clamp keeps a cell
    // starting left of the view at the area's edge.
    for (int monday = Days.First - DayOfWeek(startDate_, Days.First); monday <= Days.Last; monday += 7) {
        const TRect cell(DayToPixel(monday), 0, DayToPixel(monday + 7), hh / 2 - 1);
        FastFillRect(dc, cell, vcl::clWhite);
        FastVertLine(dc, cell.Right - 1, cell.Top, cell.Bottom, DarkLineColor);
        DrawHeaderText(WeekName(monday), cell);
    }
}

void TPlan::DrawMonthHeader(const TRect& rect)
{
    HDC dc = DrawCanvas()->Handle();
    const int hh = HeaderHeight();
    FastFillRect(dc, rect, vcl::clWhite);
    header_lines(dc, TotalWidth(), clientWidth_, hh, LineColor);
    int weekStart = Days.First, monthStart = Days.First;
    // The scan runs 28 days past the last visible day so that a week or month ending beyond the
    // view still gets its label; its right edge clamps to the client. x is the right edge of day
    // d, the left of d + 1.
    for (int d = Days.First; d <= Days.Last + 28; ++d) {
        const int x = DayToPixel(d + 1);
        if (IsLastDayOfWeek(startDate_, d)) {
            FastVertLine(dc, x - 1, hh / 2, rect.Bottom, LineColor);
            DrawHeaderText(WeekName(d), TRect(DayToPixel(weekStart), hh / 2, x, hh));
            weekStart = d + 1;
        }
        if (IsLastDayOfMonth(startDate_, d)) {
            FastVertLine(dc, x - 1, 0, rect.Bottom, DarkLineColor);
            // A label spans from its period's first day, or from the first visible day for the
            // period cut off on the left.
            DrawHeaderText(MonthName(d), TRect(DayToPixel(monthStart), 0, x, hh / 2));
            monthStart = d + 1;
        }
    }
}

void TPlan::DrawQuarterHeader(const TRect& rect)
{
    HDC dc = DrawCanvas()->Handle();
    const int hh = HeaderHeight();
    FastFillRect(dc, rect, vcl::clWhite);
    header_lines(dc, TotalWidth(), clientWidth_, hh, LineColor);
    int quarterStart = Days.First;
    // 84 days past the view covers a quarter of the abstract calendar. A quarter's end is also a
    // month's end, so the else keeps the full-height dark line from being overdrawn by the shorter
    // month line.
    for (int d = Days.First; d <= Days.Last + 84; ++d) {
        const int x = DayToPixel(d + 1);
        if (IsLastDayOfQuarter(startDate_, d)) {
            FastVertLine(dc, x - 1, 0, rect.Bottom, DarkLineColor);
            DrawHeaderText(QuarterName(d), TRect(DayToPixel(quarterStart), 0, x, hh / 2));
            quarterStart = d + 1;
        } else if (IsLastDayOfMonth(startDate_, d)) {
            FastVertLine(dc, x - 1, hh / 2, rect.Bottom, LineColor);
        }
    }
}

namespace {

void ring(vcl::TCanvas* canvas, const TRect& rect, vcl::TColor color)
{
    canvas->Brush()->SetStyle(vcl::bsSolid);
    canvas->Brush()->SetColor(color);
    canvas->Pen()->SetStyle(vcl::psSolid);
    canvas->Pen()->SetWidth(1);
    // The outline is the fill colour offset by -30.
    canvas->Pen()->SetColor(OffsetColor(color, -30));
    canvas->Ellipse(rect);
}

} // namespace

void TPlan::DrawDateLine(int day, vcl::TColor color)
{
    // Lines outside the visible days are not drawn at all, so they are never clamped onto an edge.
    if (day < Days.First || day > Days.Last)
        return;
    const int x = DayToPixel(day);
    const int h = HeaderHeight() / 2;
    const int bottom = Rows.Last == Rows.Count() ? rowsBottom() : clientHeight_;
    // A two-pixel bar from just below the header's middle down to the rows' bottom, with a
    // 10-pixel ring on the middle line as its head.
    FastFillRect(DrawCanvas()->Handle(), x - 1, h + 3, x + 1, bottom, color);
    ring(DrawCanvas(), TRect(x - 5, h - 4, x + 5, h + 6), color);
}

void TPlan::DrawBillingPeriod(int p1, int p2, vcl::TColor color)
{
    // Drawn when the period overlaps the visible days even partly; the clamped ends then sit at
    // the edges.
    if (p2 < Days.First || p1 > Days.Last)
        return;
    const int x1 = DayToPixel(p1), x2 = DayToPixel(p2);
    const int h = HeaderHeight() / 2;
    FastFillRect(DrawCanvas()->Handle(), x1 - 1, h - 1, x2 - 2, h + 1, color);
    ring(DrawCanvas(), TRect(x1 - 5, h - 5, x1 + 5, h + 5), color);
    ring(DrawCanvas(), TRect(x2 - 6, h - 5, x2 + 4, h + 5), color);
}

void TPlan::DrawHint()
{
    const int weekday = DayOfWeek(startDate_, HintDay);
    const int hh = HeaderHeight();
    // The bubble fills the upper half of the header over the hint day's whole week, its notch
    // pointing down to the day's centre 7 pixels below the middle line.
    const TRect box(DayToPixel(HintDay - weekday), 0, DayToPixel(HintDay - weekday + 7) - 1, hh / 2 - 1);
    const vcl::TPoint tip(DayToPixel(HintDay) + Days.Width / 2, hh / 2 + 7);
    const int notch = 8;
    // The notch stays on the bottom edge even for a tip near a corner.
    const int cx = std::clamp(tip.X, box.Left + notch, std::max(box.Left + notch, box.Right - notch));
    const vcl::TPoint points[] = {{box.Left, box.Top},       {box.Right, box.Top},  {box.Right, box.Bottom},
                                  {cx + notch, box.Bottom}, {tip.X, tip.Y},        {cx - notch, box.Bottom},
                                  {box.Left, box.Bottom}};
    vcl::TCanvas* canvas = DrawCanvas();
    canvas->Pen()->SetStyle(vcl::psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(DarkLineColor);
    canvas->Brush()->SetStyle(vcl::bsSolid);
    canvas->Brush()->SetColor(hint_->Color());
    canvas->Polygon(points, 7);
    const vcl::TFontStyles style = canvas->Font()->Style();
    // The hint text is bold, and the caller's font style is put back afterwards.
    canvas->Font()->SetStyle(vcl::TFontStyles{vcl::fsBold});
    DrawHeaderText(HintText, box);
    canvas->Font()->SetStyle(style);
}

} // namespace VX
