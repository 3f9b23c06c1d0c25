// The plan control's model: the header texts of the calendar in every length, a column header
// laid out by the columns collection (a hidden column left out, a caption with a line feed),
// and links drawn by the link painter in each of their routes, whole and clipped.
#include "gallery_layout.h"

#include "cmpt_common.h"
#include "smp_tree.h"
#include "vx_plan.h"
#include "vx_plan_link_painter.h"

#include <memory>

namespace gallery {

using namespace vcl;
using namespace VX;

namespace {

// The fills leave the device context's background colour changed: texts go on transparently.
void text(TCanvas* canvas, int x, int y, const UnicodeString& s)
{
    // The background mode is set on every call because the fills in between change the device
    // context.
    SetBkMode(canvas->Handle(), TRANSPARENT);
    canvas->TextOut(x, y, s);
}

// The header texts of both calendars in their four lengths.
int paintCalendar(TCanvas* canvas, int top)
{
    const TDateTime start = EncodeDate(2024, 1, 1);
    // The labels are indexed by the same f that is cast to TDateTextFormat below, so label f names
    // format f.
    const wchar_t* const formats[] = {L"numeric", L"short", L"medium", L"long"};
    // Format column f starts at Margin + 190 + f * 150; for example, "medium" (f = 2) starts at
    // Margin + 490.
    const int columnWidth = 150;
    canvas->Font()->SetStyle({fsBold});
    text(canvas, Margin, top, L"Calendar texts, day 100");
    for (int f = 0; f < 4; ++f)
        text(canvas, Margin + 190 + f * columnWidth, top, formats[f]);
    canvas->Font()->SetStyle({});
    // Each row pairs a caption with a capture-less lambda. This lets the table hold plain function
    // pointers, and every row asks for period 100.
    struct Line {
        const wchar_t* caption;
        UnicodeString (*make)(TDateTime start, TDateTextFormat format);
    };
    const Line lines[] = {
        {L"day, 1 Jan 2024", [](TDateTime s, TDateTextFormat f) { return DayName(s, 100, f); }},
        {L"week, relative", [](TDateTime s, TDateTextFormat f) { return WeekName(s, 100, f, true); }},
        {L"week, dated", [](TDateTime s, TDateTextFormat f) { return WeekName(s, 100, f, false); }},
        {L"month, relative", [](TDateTime s, TDateTextFormat f) { return MonthName(s, 100, f, true); }},
        {L"month, dated", [](TDateTime s, TDateTextFormat f) { return MonthName(s, 100, f, false); }},
        {L"quarter, relative", [](TDateTime s, TDateTextFormat f) { return QuarterName(s, 100, f, true); }},
        {L"quarter, dated", [](TDateTime s, TDateTextFormat f) { return QuarterName(s, 100, f, false); }},
        {L"month, no calendar", [](TDateTime, TDateTextFormat f) { return MonthName(0, 100, f, true); }},
    };
    // Rows start 20 below the heading and are 18 apart. With eight rows the function returns top +
    // 164, the first free y.
    int y = top + 20;
    for (const Line& line : lines) {
        text(canvas, Margin, y, line.caption);
        for (int f = 0; f < 4; ++f)
            text(canvas, Margin + 190 + f * columnWidth, y, line.make(start, TDateTextFormat(f)));
        y += 18;
    }
    return y;
}

// A column header as the columns collection lays it out.
int paintColumns(TCanvas* canvas, int top)
{
    // The plan has no owner and is used only for its columns collection and canvas font; it is
    // freed before returning.
    TPlan* plan = New<TPlan>(nullptr);
    // The plan canvas's font is set before any column is added.
    plan->Canvas()->Font()->SetName(L"Tahoma");
    plan->Canvas()->Font()->SetHeight(-12);
    TColumns* columns = plan->Columns();
    columns->Add(L"Lp.", L"000", true);
    columns->Add(L"Nazwa zadania", L"Przygotowanie terenu", true);
    // This column is added and then hidden; the drawing loop skips it.
    columns->Add(L"Ukryta", true)->setVisible(false);
    columns->Add(L"Data\nrozpoczęcia", true);
    // This column gets a fixed width of 60.
    columns->Add(L"Czas", 60, true);
    canvas->Font()->SetStyle({fsBold});
    text(canvas, Margin, top, L"Columns: automatic and fixed widths, a hidden one, a two-line caption");
    canvas->Font()->SetStyle({});
    const int y = top + 22;
    // Columns are drawn at their computed Left offsets shifted by Margin, so any gap left by the
    // hidden column shows in the header.
    for (int i = 0; i < columns->Count(); ++i) {
        TColumn* column = columns->getItem(i);
        if (!column->Visible())
            continue;
        TRect cell(Margin + column->Left, y, Margin + column->Left + column->Width(), y + 40);
        DrawGradient(canvas->Handle(), cell, 0xF4E8E0, 0xE0C8B8);
        DrawRectangle(canvas->Handle(), cell, 0x806040);
        RECT r = cell;
        // The caption's embedded line feed and DT_WORDBREAK break the date caption over two lines
        // inside its 40-high cell.
        DrawTextW(canvas->Handle(), column->Caption().c_str(), -1, &r, DT_CENTER | DT_WORDBREAK);
    }
    // The TotalWidth label sits 10 pixels past the right end of the laid-out columns and about
    // halfway down the cells.
    text(canvas, Margin + columns->TotalWidth + 10, y + 12,
         UnicodeString(L"TotalWidth ") + IntToStr(columns->TotalWidth));
    plan->Free();
    // The return value leaves 10 pixels below the 40-high header cells.
    return y + 50;
}

// Links between bars, one per route, and the same routes clipped at the visible range.
void paintLinks(TCanvas* canvas, int top)
{
    const int left = Margin + 120;
    const int rowHeight = 20;
    // Day d maps to x = left + 12d and row r to y = top + 24 + 20r; for example, day 8 in row 1 is
    // at (left + 96, top + 44).
    TLinkPainter painter([=](int day) { return left + day * 12; }, [=](int row) { return top + 24 + row * rowHeight; });
    painter.SetDrawParams(1, rowHeight, 4);
    // The range of rows 0 to 13 and days 0 to 58 matches the bound rectangle below, which is 14
    // rows of 20 pixels and 59 days of 12 pixels.
    painter.SetRange(0, 13, 0, 58);
    painter.SetBoundRect(left, top + 24, left + 59 * 12, top + 24 + 14 * rowHeight);
    canvas->Font()->SetStyle({fsBold});
    text(canvas, Margin, top, L"Links: each route, whole and clipped at the visible rows and days");
    canvas->Font()->SetStyle({});
    FastFillRect(canvas, TRect(left, top + 24, left + 59 * 12, top + 24 + 14 * rowHeight), 0xFAFAFA);

    struct LinkSample {
        const wchar_t* caption;
        TLinkType fromType, toType;
        int fromRow, fromDay, toRow, toDay, lag;
        bool band, critical, selected;
        int captionRow;
    };
    // The last three samples put an end outside that range: row -2, day -5 and day 70. This lets
    // the painter's clipping be seen next to whole links.
    const LinkSample samples[] = {
        {L"finish to start", ltStop, ltStart, 0, 8, 1, 12, 4, false, false, false, 0},
        {L"start to start", ltStart, ltStart, 2, 20, 3, 14, -6, false, false, false, 2},
        {L"start to finish, critical", ltStart, ltStop, 4, 4, 5, 10, 6, false, true, false, 4},
        {L"finish to start, back", ltStop, ltStart, 6, 30, 7, 24, -6, false, false, true, 6},
        {L"in one row", ltStop, ltStart, 8, 34, 8, 44, 10, true, false, false, 8},
        {L"from above", ltStop, ltStart, -2, 40, 9, 46, 6, false, false, false, 9},
        {L"from before", ltStop, ltStart, 10, -5, 11, 6, 11, false, false, false, 10},
        {L"to past the end", ltStop, ltStart, 12, 50, 13, 70, 20, false, false, false, 12},
    };
    for (const LinkSample& s : samples) {
        TLink link(nullptr, nullptr);
        link.From = {s.fromType, s.fromDay, s.fromRow, nullptr, nullptr};
        link.To = {s.toType, s.toDay, s.toRow, nullptr, nullptr};
        link.Lag = s.lag;
        link.SameRowBand = s.band;
        link.Critical = s.critical;
        // The selected sample is told apart only by its colour.
        link.Color = s.selected ? 0xC07020 : 0x606060;
        // A 36-pixel (three-day) stub is drawn at each end that lies in a visible row. Start ends
        // run right from the day and finish ends end at it. For "from before", day -5 gives x =
        // left - 60 and begin = left - 96, so both edges clamp to left and nothing is drawn.
        for (const TLinkPoint* end : {&link.From, &link.To}) {
            if (end->Row < 0 || end->Row > 13)
                continue;
            const int x = left + end->Day * 12;
            const int y = top + 24 + end->Row * rowHeight;
            const int begin = end->Type == ltStart ? x : x - 36;
            FastFillRect(canvas, TRect(std::max(begin, left), y + 5, std::max(begin + 36, left), y + rowHeight - 5),
                         0xD8B890);
        }
        // Each caption is drawn at the left margin, in the row its sample names, 3 pixels below
        // the row's top.
        text(canvas, Margin, top + 24 + s.captionRow * rowHeight + 3, s.caption);
        painter.DrawLink(canvas, link);
    }
}

void paintPage(TCanvas* canvas, const TRect& client)
{
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWindow);
    canvas->FillRect(client);
    canvas->Font()->SetName(L"Tahoma");
    canvas->Font()->SetHeight(-12);
    // After the background fill the brush is set clear, so later text and shapes do not paint over
    // it.
    canvas->Brush()->SetStyle(bsClear);
    // The three sections are stacked, and each one starts below the y returned by the one before.
    int y = paintCalendar(canvas, Margin);
    y = paintColumns(canvas, y + 10);
    paintLinks(canvas, y + 4);
}

} // namespace

void FillPlanPage(TWinControl* page)
{
    PaintSurface* surface = New<PaintSurface>(page);
    surface->SetParent(page);
    surface->SetBounds(0, 0, PageWidth, PageHeight);
    surface->OnPaint = paintPage;
}

} // namespace gallery
