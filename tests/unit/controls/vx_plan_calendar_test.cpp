// The plan's calendar questions and header texts against calendar_references.h (Python's
// datetime), the texts of every format, and what a translator can and cannot change.
#include "vx_plan_calendar.h"

#include "calendar_references.h"
#include "vx_texts.h"

#include <doctest/doctest.h>

#include <cstring>
#include <string>

using namespace VX;
using vcl::UnicodeString;

namespace {

// Converts to std::wstring so that doctest can compare and print the texts.
std::wstring str(const UnicodeString& s) { return s.c_str(); }

// Pads to two digits: 5 gives "05", and 12 stays "12".
std::wstring two_digits(int v) { return (v < 10 ? L"0" : L"") + std::to_wstring(v); }

// Weekday texts start from Monday at index 0 and are indexed by the ISO weekday minus one. The
// short forms are their first letters.
const wchar_t* const day_texts[] = {L"Pn", L"Wt", L"Śr", L"Cz", L"Pt", L"So", L"N"};
const wchar_t* const month_texts[] = {L"Styczeń", L"Luty", L"Marzec", L"Kwiecień", L"Maj", L"Czerwiec",
                                      L"Lipiec", L"Sierpień", L"Wrzesień", L"Październik", L"Listopad", L"Grudzień"};
// Quarter numerals are indexed by (month − 1) / 3, so July gives index 2, "III".
const wchar_t* const numerals[] = {L"I", L"II", L"III", L"IV"};

// Installs a translator for one test and removes it again.
struct Translator {
    // The destructor resets the callback to null so that later tests see the default texts again.
    explicit Translator(LocalizationEvent callback) { SetLocalizationEvent(callback); }
    ~Translator() { SetLocalizationEvent(nullptr); }
};

} // namespace

TEST_CASE("calendar questions and texts match Python's datetime for every reference day")
{
    // Each reference row holds a start date and a day offset together with the expected answers
    // for that day.
    for (const CalendarReference& r : calendar_references) {
        const double start = r.start;
        CAPTURE(r.start);
        CAPTURE(r.day);
        CHECK(DayOfWeek(start, r.day) == r.weekday);
        CHECK(IsLastDayOfWeek(start, r.day) == r.last_of_week);
        CHECK(IsLastDayOfMonth(start, r.day) == r.last_of_month);
        CHECK(IsLastDayOfQuarter(start, r.day) == r.last_of_quarter);
        // The weekday text comes from the real date, with or without a calendar.
        const std::wstring day_text = day_texts[r.iso_weekday - 1];
        CHECK(str(DayName(start, r.day, dtfLong)) == day_text);
        CHECK(str(DayName(start, r.day, dtfShort)) == day_text.substr(0, 1));
        CHECK(str(DayName(start, r.day, dtfNumeric)) == day_text.substr(0, 1));
        CHECK(str(DayName(start, r.day, dtfMedium)).empty());
        CHECK(str(WeekOfYear(start, r.day)) == std::to_wstring(r.week_of_year));

        // The numeric absolute week text is day.month.year with the day unpadded and the month and
        // year two digits, so 8 January 2024 reads "8.01.24".
        const std::wstring week = std::to_wstring(r.relative_week);
        CHECK(str(WeekName(start, r.day, dtfNumeric, true)) == week);
        CHECK(str(WeekName(start, r.day, dtfShort, true)) == week + L". tyd.");
        CHECK(str(WeekName(start, r.day, dtfMedium, true)) == week + L". tydzień");
        CHECK(str(WeekName(start, r.day, dtfLong, true)) == week + L". tydzień");
        CHECK(str(WeekName(start, r.day, dtfNumeric, false)) ==
              std::to_wstring(r.day_of_month) + L"." + two_digits(r.month) + L"." + two_digits(r.year % 100));

        // months_between counts from zero, hence the +1. Quarters use months_between / 3 + 1, so a
        // value of 5 gives quarter 2.
        const std::wstring month = std::to_wstring(r.months_between + 1);
        CHECK(str(MonthName(start, r.day, dtfNumeric, true)) == month);
        CHECK(str(MonthName(start, r.day, dtfShort, true)) == month + L". m-c");
        CHECK(str(MonthName(start, r.day, dtfLong, true)) == month + L". miesiąc");
        CHECK(str(MonthName(start, r.day, dtfMedium, true)).empty());
        const std::wstring month_text = month_texts[r.month - 1];
        const std::wstring year = std::to_wstring(r.year);
        CHECK(str(MonthName(start, r.day, dtfLong, false)) == month_text + L" " + year);
        CHECK(str(MonthName(start, r.day, dtfShort, false)) == month_text.substr(0, 3) + L" " + year);
        // The numeric absolute month is not padded, so January 2005 reads "1.5".
        CHECK(str(MonthName(start, r.day, dtfNumeric, false)) ==
              std::to_wstring(r.month) + L"." + std::to_wstring(r.year % 100));
        CHECK(str(MonthName(start, r.day, dtfMedium, false)).empty());

        const std::wstring quarter = std::to_wstring(r.months_between / 3 + 1);
        CHECK(str(QuarterName(start, r.day, dtfNumeric, true)) == quarter);
        CHECK(str(QuarterName(start, r.day, dtfShort, true)) == quarter + L". kw.");
        CHECK(str(QuarterName(start, r.day, dtfLong, true)) == quarter + L". kwartał");
        CHECK(str(QuarterName(start, r.day, dtfMedium, true)).empty());
        const std::wstring numeral = numerals[(r.month - 1) / 3];
        CHECK(str(QuarterName(start, r.day, dtfLong, false)) == numeral + L" kw. " + year);
        CHECK(str(QuarterName(start, r.day, dtfShort, false)) == numeral + L"." + year);
        CHECK(str(QuarterName(start, r.day, dtfNumeric, false)) == numeral + L"." + std::to_wstring(r.year % 100));
        CHECK(str(QuarterName(start, r.day, dtfMedium, false)).empty());
    }
}

TEST_CASE("the calendar's pinned cases")
{
    // 1 January 2024 is a Monday, so day 2 is a Wednesday and day 7 begins the second relative
    // week.
    const double jan1 = vcl::EncodeDate(2024, 1, 1);
    // Without a calendar the weekday text still follows 30 December 1899, a Saturday.
    CHECK(str(DayName(0, 0, dtfLong)) == L"So");
    CHECK(str(DayName(0, 0, dtfShort)) == L"S");
    // Without a start date DayOfWeek counts from a Monday on day 0, so day 6 gives 6, while the
    // weekday text above follows the real date.
    CHECK(DayOfWeek(0, 6) == 6);
    CHECK(str(DayName(jan1, 2, dtfShort)) == L"Ś"); // a Wednesday
    CHECK(str(WeekName(jan1, 6, dtfNumeric, true)) == L"1");
    CHECK(str(WeekName(jan1, 7, dtfNumeric, true)) == L"2");
    CHECK(str(WeekName(jan1, 7, dtfNumeric, false)) == L"8.01.24");
    CHECK(str(MonthName(jan1, 0, dtfNumeric, false)) == L"1.24");
    CHECK(str(MonthName(vcl::EncodeDate(2005, 1, 1), 0, dtfNumeric, false)) == L"1.5");
    CHECK(str(QuarterName(jan1, 0, dtfLong, false)) == L"I kw. 2024");
    CHECK(str(QuarterName(vcl::EncodeDate(2024, 7, 15), 0, dtfLong, false)) == L"III kw. 2024");
    // With 28-day months and 30.4375-day spans, the first days of the 13th and 14th abstract
    // months both read 12.
    CHECK(str(MonthName(0, 11 * 28, dtfNumeric, true)) == L"11");
    CHECK(str(MonthName(0, 12 * 28, dtfNumeric, true)) == L"12");
    // 336/30.4375 ≈ 11.04 and 364/30.4375 ≈ 11.96 both round down to 11, and adding one shows 12
    // for both. 308/30.4375 ≈ 10.1 gives 11.
    CHECK(str(MonthName(0, 13 * 28, dtfNumeric, true)) == L"12");
    // The whole number 10000 and zero read as unset, while 10000.5 reads as set.
    CHECK_FALSE(IsDateSet(10000.0));
    CHECK(IsDateSet(10000.5));
    CHECK_FALSE(IsDateSet(0));
    // Formats outside the four give nothing, in both modes.
    for (bool relative : {true, false}) {
        // Values cast into TDateTextFormat from outside the four formats must give empty texts
        // rather than match one of them.
        CHECK(str(WeekName(jan1, 3, TDateTextFormat(4), relative)).empty());
        CHECK(str(MonthName(jan1, 3, TDateTextFormat(-1), relative)).empty());
        CHECK(str(QuarterName(jan1, 3, TDateTextFormat(7), relative)).empty());
    }
    CHECK(str(DayName(jan1, 3, TDateTextFormat(9))).empty());
}

TEST_CASE("the long date texts use the platform's month names")
{
    const double date = vcl::EncodeDate(2024, 3, 5);
    // The absolute week texts must equal FormatDateTime with the same patterns, so their month
    // names follow the platform's settings.
    CHECK(str(WeekName(date, 0, dtfShort, false)) == str(vcl::FormatDateTime(L"D MMM YY", date)));
    CHECK(str(WeekName(date, 0, dtfMedium, false)) == str(vcl::FormatDateTime(L"D MMM YYYY", date)));
    CHECK(str(WeekName(date, 0, dtfLong, false)) == str(vcl::FormatDateTime(L"D MMMM YYYY", date)));
    // The day of the month is not padded, so 5 March starts with "5 ".
    CHECK(str(WeekName(date, 0, dtfMedium, false)).substr(0, 2) == L"5 ");
}

namespace {

// A translation whose formats take other arguments than the defaults, and plain texts in English.
const wchar_t* mismatched(const char* key)
{
    // Each key here returns a format whose arguments differ from the default's, or a plain English
    // text. Every other key gets "?".
    if (!std::strcmp(key, "schedule.week_no_long"))
        return L"%s %s";
    if (!std::strcmp(key, "schedule.quarter_year_short"))
        return L"%d kw. %s";
    if (!std::strcmp(key, "schedule.month_no_short"))
        return L"month %d";
    if (!std::strcmp(key, "day.sa"))
        return L"Sat";
    if (!std::strcmp(key, "month.march"))
        return L"March";
    return L"?";
}

// Returns null for every key.
const wchar_t* silent(const char*) { return nullptr; }

} // namespace

TEST_CASE("translations: a mismatched format falls back to the default, a null text is empty")
{
    const double start = vcl::EncodeDate(2024, 3, 2); // a Saturday
    SUBCASE("mismatched")
    {
        Translator t(mismatched);
        // "%s %s" does not fit the week number, so the default "1. tydzień" is used.
        CHECK(str(WeekName(start, 0, dtfLong, true)) == L"1. tydzień");
        // The default quarter format is used. Its numeral comes from a key the translation does
        // not match, so it reads "?".
        CHECK(str(QuarterName(start, 0, dtfLong, false)) == L"? kw. 2024");
        // "month %d" fits and is used: day 40 after 2 March falls one month later, shown as 2.
        CHECK(str(MonthName(start, 40, dtfShort, true)) == L"month 2");
        CHECK(str(DayName(start, 0, dtfLong)) == L"Sat");
        // The short absolute month takes the first three letters of the translated "March".
        CHECK(str(MonthName(start, 0, dtfShort, false)) == L"Mar 2024");
    }
    SUBCASE("null")
    {
        Translator t(silent);
        // A null plain text gives an empty string in both the long and the short form.
        CHECK(str(DayName(start, 0, dtfLong)).empty());
        CHECK(str(DayName(start, 0, dtfShort)).empty());
        // Null month and numeral texts leave only the separator and the year, while the null
        // format keys fall back to the defaults.
        CHECK(str(MonthName(start, 0, dtfLong, false)) == L" 2024");
        CHECK(str(QuarterName(start, 0, dtfShort, false)) == L".2024");
        // With a null format the default week format still applies.
        CHECK(str(WeekName(start, 0, dtfShort, true)) == L"1. tyd.");
    }
}

TEST_CASE("StringPrintf reads %s as a wide text")
{
    // %s takes a wide string, and %d takes an int.
    CHECK(str(StringPrintf(L"%s kw. %d", L"III", 2024)) == L"III kw. 2024");
    CHECK(str(StringPrintf(L"%d. dzień", 7)) == L"7. dzień");
}
