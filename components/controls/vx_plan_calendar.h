// The plan's calendar: day numbers counted from a start date, the questions the time header asks
// about them and the texts it shows. A start date of 0 means no calendar: weeks of 7 days from a
// Monday at day 0, months of 28 days and quarters of 84.
#pragma once

#include "vcl/SysUtils.h"

namespace VX {

enum TDateTextFormat { dtfNumeric, dtfShort, dtfMedium, dtfLong };

// Dates up to 10000.0 (1927) are taken as "no date".
bool IsDateSet(vcl::TDateTime date);
// 0 (Monday) .. 6 (Sunday); without a calendar day 0 is a Monday (negative days included).
int DayOfWeek(vcl::TDateTime start, int day);
bool IsLastDayOfWeek(vcl::TDateTime start, int day);
bool IsLastDayOfMonth(vcl::TDateTime start, int day);
bool IsLastDayOfQuarter(vcl::TDateTime start, int day);

// The weekday text of the real date start + day, also without a calendar (day 0 is then
// 30 December 1899, a Saturday): dtfLong the whole text, dtfNumeric and dtfShort its first
// character, other formats "". A translator answering null gives "".
vcl::UnicodeString DayName(vcl::TDateTime start, int day, TDateTextFormat format);
// Days since 1 January of the date's year, div 7, plus 1 (not the ISO week).
vcl::UnicodeString WeekOfYear(vcl::TDateTime start, int day);
// Relative: the week count from day 0 (weeks begin on Mondays, day 0 in week 1); otherwise the
// date itself.
vcl::UnicodeString WeekName(vcl::TDateTime start, int day, TDateTextFormat format, bool relative);
// Relative: the month count by the platform's MonthsBetween (spans of 30.4375 days, so with
// 28-day months two months in a row can read the same); otherwise month and year.
vcl::UnicodeString MonthName(vcl::TDateTime start, int day, TDateTextFormat format, bool relative);
vcl::UnicodeString QuarterName(vcl::TDateTime start, int day, TDateTextFormat format, bool relative);

// printf-style: "%s" takes a wide text, "%d" an int.
vcl::UnicodeString StringPrintf(const wchar_t* format, ...);

} // namespace VX
