/*
 * Maps a day offset from a start date onto week, month and quarter ends and onto header labels, on
 * the real calendar or, with a start of 0, on an abstract one counted from day 0 as a Monday, with
 * 7-day weeks, 28-day months and 84-day quarters. Labels come in numeric, short, medium and long
 * forms; relative ones count weeks, months or quarters from the start through localized format
 * rows. All formatting goes through vx_vformat, by format_row and StringPrintf.
 */
#include "vx_plan_calendar.h"

#include "vcl/DateUtils.h"
#include "vx_format.h"
#include "vx_texts.h"

#include <cmath>
#include <cstdarg>

using vcl::TDateTime;
using vcl::UnicodeString;
using vcl::Word;

namespace VX {

namespace {

// The abstract calendar counts from day 0 in both directions: day -1 is the Sunday before it.
int floor_mod(int value, int divisor)
{
    // C++ % keeps the dividend's sign, so -1 % 7 is -1; adding 7 gives 6, a Sunday.
    const int r = value % divisor;
    return r < 0 ? r + divisor : r;
}

// A text of the table; a translator may answer null.
UnicodeString text_of(int id)
{
    const wchar_t* text = GetLocalizationText(TextId(id));
    // A null answer becomes an empty string.
    return text ? UnicodeString(text) : UnicodeString();
}

// The row's text as a format, with the arguments of its default. Translations whose conversions
// do not match are replaced by the default, so no argument is read that was not passed.
UnicodeString format_row(TextId id, ...)
{
    va_list args;
    va_start(args, id);
    std::wstring text = vx_vformat(GetLocalizationFormat(id), args);
    va_end(args);
    return UnicodeString(text.c_str());
}

struct YearMonthDay {
    int year, month, day;
};

YearMonthDay decode(TDateTime date)
{
    Word y = 0, m = 0, d = 0;
    // DecodeDate fills Words, widened here to int.
    vcl::DecodeDate(date, y, m, d);
    return {y, m, d};
}

UnicodeString number(int value) { return vcl::IntToStr(value); }

// A relative count of weeks, months or quarters: the bare number, or the short or long row
// formatted with it. Only weeks have a medium text (the long one).
UnicodeString count_text(int n, TDateTextFormat format, TextId shortRow, TextId longRow, bool withMedium)
{
    // The medium form is empty for months and quarters, which have no medium text.
    switch (format) {
    case dtfNumeric:
        return number(n);
    case dtfShort:
        return format_row(shortRow, n);
    case dtfMedium:
        return withMedium ? format_row(longRow, n) : UnicodeString();
    case dtfLong:
        return format_row(longRow, n);
    default:
        return UnicodeString();
    }
}

} // namespace

bool IsDateSet(TDateTime date) { return date > 10000.0; }

int DayOfWeek(TDateTime start, int day)
{
    if (start != 0)
        return vcl::DayOfTheWeek(start + day) - 1;
    return floor_mod(day, 7);
}

bool IsLastDayOfWeek(TDateTime start, int day)
{
    if (start == 0)
        return floor_mod(day, 7) == 6;
    return vcl::DayOfTheWeek(start + day) == 7;
}

bool IsLastDayOfMonth(TDateTime start, int day)
{
    // Abstract months end on days 27, 55, 83 and so on; a real one ends when the next day is a
    // first.
    if (start == 0)
        return floor_mod(day + 1, 28) == 0;
    return decode(start + day + 1).day == 1;
}

bool IsLastDayOfQuarter(TDateTime start, int day)
{
    if (start == 0)
        return floor_mod(day + 1, 84) == 0;
    const YearMonthDay next = decode(start + day + 1);
    // The next day must be the first of January, April, July or October.
    return next.day == 1 && (next.month - 1) % 3 == 0;
}

UnicodeString DayName(TDateTime start, int day, TDateTextFormat format)
{
    // The day names are taken to follow each other from Monday's text, so DayOfTheWeek picks the
    // row.
    const UnicodeString name = text_of(int(TextId::day_mo) - 1 + vcl::DayOfTheWeek(start + day));
    switch (format) {
    case dtfLong:
        return name;
    case dtfNumeric:
    case dtfShort:
        return name.SubString(1, 1);
    default:
        return UnicodeString();
    }
}

UnicodeString WeekOfYear(TDateTime start, int day)
{
    const TDateTime date = start + day;
    const YearMonthDay ymd = decode(date);
    // Weeks are 7-day blocks from 1 January whatever its weekday: 1 to 7 January is week 1, 8
    // January starts week 2.
    const int days = int(std::trunc(date - vcl::EncodeDate(Word(ymd.year), 1, 1)));
    return number(days / 7 + 1);
}

UnicodeString WeekName(TDateTime start, int day, TDateTextFormat format, bool relative)
{
    if (relative) {
        // Shifting by the start's weekday makes weeks break on Mondays: from a Wednesday start
        // (3), day 0 is week 1 and day 5, the Monday, is week 2.
        const int n = (day + vcl::DayOfTheWeek(start) - 1) / 7 + 1;
        return count_text(n, format, TextId::schedule_week_no_short, TextId::schedule_week_no_long, true);
    }
    const wchar_t* picture = nullptr;
    switch (format) {
    case dtfNumeric: picture = L"D.MM.YY"; break;
    case dtfShort: picture = L"D MMM YY"; break;
    case dtfMedium: picture = L"D MMM YYYY"; break;
    case dtfLong: picture = L"D MMMM YYYY"; break;
    default: return UnicodeString();
    }
    // Outside relative counts the week is labelled with the given day's date.
    return vcl::FormatDateTime(picture, start + day);
}

UnicodeString MonthName(TDateTime start, int day, TDateTextFormat format, bool relative)
{
    const TDateTime date = start + day;
    if (relative) {
        // The first month is 1, counting whole months elapsed since the start.
        const int m = vcl::MonthsBetween(date, start) + 1;
        return count_text(m, format, TextId::schedule_month_no_short, TextId::schedule_month_no_long, false);
    }
    const YearMonthDay ymd = decode(date);
    const UnicodeString month = text_of(int(TextId::month_january) - 1 + ymd.month);
    switch (format) {
    case dtfLong:
        return month + L" " + number(ymd.year);
    case dtfShort:
        return month.SubString(1, 3) + L" " + number(ymd.year);
    case dtfNumeric:
        // The numeric form is the month number and the year's last two digits, joined by a dot.
        return number(ymd.month) + L"." + number(ymd.year % 100);
    default:
        return UnicodeString();
    }
}

UnicodeString QuarterName(TDateTime start, int day, TDateTextFormat format, bool relative)
{
    const TDateTime date = start + day;
    if (relative) {
        const int q = vcl::MonthsBetween(date, start) / 3 + 1;
        return count_text(q, format, TextId::schedule_quarter_no_short, TextId::schedule_quarter_no_long, false);
    }
    const YearMonthDay ymd = decode(date);
    // The quarter's numeral is one of four texts following number_first, picked by months 1 to 3,
    // 4 to 6 and so on.
    const UnicodeString numeral = text_of(int(TextId::number_first) + (ymd.month - 1) / 3);
    switch (format) {
    case dtfLong:
        return format_row(TextId::schedule_quarter_year_short, numeral.c_str(), ymd.year);
    case dtfShort:
        return numeral + L"." + number(ymd.year);
    case dtfNumeric:
        return numeral + L"." + number(ymd.year % 100);
    default:
        return UnicodeString();
    }
}

UnicodeString StringPrintf(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring text = vx_vformat(format, args);
    va_end(args);
    return UnicodeString(text.c_str());
}

} // namespace VX
