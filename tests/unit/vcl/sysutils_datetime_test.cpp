/*
 * Checks TDateTime against reference tables from sysutils_reference.h: encoding and decoding dates
 * and times, and ISO weekdays. It then covers rounding at midnight, refusal of invalid dates and
 * times, FormatDateTime pictures under several locales' settings, the clock functions,
 * MonthsBetween and TryStrToDate. A serial's whole part counts days and its fraction is the time
 * of day. The at helper builds such a serial from parts.
 */
#include "sysutils_reference.h"

#include "vcl/DateUtils.h"
#include "vcl/SysUtils.h"

#include "vcl_test_print.h"

#include <doctest/doctest.h>

#include <cmath>
#include <limits>

using namespace vcl;
using namespace sysutils_reference;

namespace {

// Adds EncodeDate's whole-day serial to EncodeTime's fraction of a day. For a serial below zero
// this sum is wrong: 1899-12-29 06:00 is stored as -1.25, but -1 + 0.25 gives -0.75. That is why
// the reference loop uses at only for serials of zero or more.
TDateTime at(Word year, Word month, Word day, Word hour = 0, Word minute = 0, Word second = 0, Word ms = 0)
{
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, second, ms);
}

} // namespace

TEST_CASE("TDateTime serials, dates and ISO weekdays agree with Python's datetime")
{
    // Each row gives a date, its serial and its ISO weekday, where Monday is 1. The row is checked
    // in both directions, encoding and decoding.
    for (const auto& row : date_reference) {
        CAPTURE(row.year);
        CAPTURE(row.month);
        CAPTURE(row.day);
        CHECK(EncodeDate(Word(row.year), Word(row.month), Word(row.day)) == row.serial);
        Word year, month, day;
        DecodeDate(row.serial, year, month, day);
        CHECK(year == row.year);
        CHECK(month == row.month);
        CHECK(day == row.day);
        CHECK(DayOfTheWeek(row.serial) == row.iso_weekday);
    }
    for (const auto& row : date_time_reference) {
        CAPTURE(row.serial);
        Word year, month, day, hour, minute, second, ms;
        DecodeDate(row.serial, year, month, day);
        // DecodeTime reads the fraction's magnitude, so it also gives the time of day for negative
        // serials.
        DecodeTime(row.serial, hour, minute, second, ms);
        CHECK(year == row.year);
        CHECK(month == row.month);
        CHECK(day == row.day);
        CHECK(hour == row.hour);
        CHECK(minute == row.minute);
        CHECK(second == row.second);
        CHECK(ms == row.millisecond);
        CHECK(DayOfTheWeek(row.serial) == row.iso_weekday);
        // The loose epsilon allows for rounding when the time fraction is added to the day.
        if (row.serial >= 0)
            CHECK(at(Word(row.year), Word(row.month), Word(row.day), Word(row.hour), Word(row.minute),
                     Word(row.second), Word(row.millisecond)) == doctest::Approx(row.serial).epsilon(1e-12));
    }
}

TEST_CASE("decoding rounds to the millisecond, into the next day when it must")
{
    Word year, month, day, hour, minute, second, ms;
    // 0.99999999999 of a day is about 0.00000086 ms short of midnight. Rounding to the millisecond
    // carries it into 2025-01-01 00:00:00.000.
    const TDateTime almost_midnight = EncodeDate(2024, 12, 31) + 0.99999999999;
    DecodeDate(almost_midnight, year, month, day);
    DecodeTime(almost_midnight, hour, minute, second, ms);
    CHECK(year == 2025);
    CHECK(month == 1);
    CHECK(day == 1);
    CHECK(hour + minute + second + ms == 0);
    // Before 0001-01-01, and for values that are no date at all, there is no date.
    for (const double value : {-693594.0, std::numeric_limits<double>::quiet_NaN(), 1e300}) {
        DecodeDate(value, year, month, day);
        CHECK(year + month + day == 0);
    }
}

TEST_CASE("EncodeDate and EncodeTime refuse what is no date or time")
{
    struct DateCase {
        Word year, month, day;
    };
    // 2100 is not a leap year because it is divisible by 100 but not by 400. 2000 is divisible by
    // 400, so its 29 February encodes, as serial 36585.
    for (const DateCase& c : {DateCase{0, 1, 1}, DateCase{10000, 1, 1}, DateCase{2023, 2, 29}, DateCase{2100, 2, 29},
                              DateCase{2024, 13, 1}, DateCase{2024, 0, 1}, DateCase{2024, 4, 31}, DateCase{2024, 1, 0}})
        CHECK_THROWS_WITH_AS(EncodeDate(c.year, c.month, c.day), "Invalid argument to date encode", EConvertError);
    CHECK(EncodeDate(2000, 2, 29) == 36585);
    struct TimeCase {
        Word hour, minute, second, ms;
    };
    for (const TimeCase& c : {TimeCase{24, 0, 0, 0}, TimeCase{0, 60, 0, 0}, TimeCase{0, 0, 60, 0}, TimeCase{0, 0, 0, 1000}})
        CHECK_THROWS_WITH_AS(EncodeTime(c.hour, c.minute, c.second, c.ms), "Invalid argument to time encode", EConvertError);
    // Noon is exactly half a day.
    CHECK(EncodeTime(12, 0, 0, 0) == 0.5);
}

TEST_CASE("FormatDateTime hh:nn:ss.zzz, the trace's time of day")
{
    struct Case {
        TDateTime value;
        const wchar_t* text;
    };
    const Case cases[] = {
        {at(2024, 5, 17, 9, 5, 3, 7), L"09:05:03.007"},
        {at(2024, 5, 17, 23, 59, 59, 999), L"23:59:59.999"},
        {EncodeDate(2024, 5, 17), L"00:00:00.000"},
        {EncodeDate(2024, 5, 17) + 0.99999999999, L"00:00:00.000"}, // rounds into the next day
        {-1.25, L"06:00:00.000"},                                  // 1899-12-29 06:00
    };
    // en-US settings, although this picture has no locale-dependent parts.
    const TFormatSettings settings = TFormatSettings::Create(L"en-US");
    for (const auto& c : cases)
        CHECK(FormatDateTime(L"hh:nn:ss.zzz", c.value, settings) == c.text);
}

// Picture letters are case-insensitive, as "D.MM.YY" shows. One or two y give two digits and three
// or more give four. m right after an hour means minutes. '/' prints the settings' date separator.
// "am/pm" keeps the case as written, while "ampm" prints the locale's marker. c, ddddd, dddddd, t
// and tt expand to the settings' short or long date and time pictures. An empty picture acts as c,
// but drops the time at midnight.
TEST_CASE("FormatDateTime pictures and the locale's names")
{
    const TFormatSettings en = TFormatSettings::Create(L"en-US");
    const TFormatSettings de = TFormatSettings::Create(L"de-DE");
    const TFormatSettings pl = TFormatSettings::Create(L"pl-PL");
    // Settings of our own for the pictures that stand for the locale's date and time pictures.
    TFormatSettings own = en;
    own.DateSeparator = L'-';
    own.ShortDateFormat = L"d/m/yyyy";
    own.LongDateFormat = L"dddd, mmmm d, yyyy";
    own.ShortTimeFormat = L"h:nn";
    own.LongTimeFormat = L"hh:nn:ss";
    const TDateTime monday = at(2024, 1, 8, 9, 5, 3, 7);
    const TDateTime afternoon = at(2005, 3, 1, 13, 30);
    struct Case {
        const wchar_t* format;
        TDateTime value;
        const TFormatSettings& settings;
        const wchar_t* text;
    };
    const Case cases[] = {
        // The plan's header texts.
        {L"D.MM.YY", monday, en, L"8.01.24"},
        {L"D MMM YY", monday, en, L"8 Jan 24"},
        {L"D MMM YYYY", monday, en, L"8 Jan 2024"},
        {L"D MMMM YYYY", monday, en, L"8 January 2024"},
        {L"D MMMM YYYY", monday, pl, L"8 stycze\x0144 2024"},
        {L"d mmm", monday, pl, L"8 sty"},
        {L"yyyy-mm-dd", monday, en, L"2024-01-08"},
        {L"dd/mm/yyyy", monday, en, L"08/01/2024"},
        {L"dd/mm/yyyy", monday, de, L"08.01.2024"}, // "/" is the locale's date separator
        {L"y|yy|yyy", afternoon, en, L"05|05|2005"},
        {L"m|mm", afternoon, en, L"3|03"},
        {L"hh:mm", monday, en, L"09:05"},          // m after an hour is minutes
        {L"h:n:s.z", monday, en, L"9:5:3.7"},
        {L"ddd dddd", monday, en, L"Mon Monday"},
        {L"dddd", monday, de, L"Montag"},
        {L"h:nn am/pm", afternoon, en, L"1:30 pm"},
        {L"hh AM/PM", at(2024, 1, 8, 0, 15), en, L"12 AM"},
        {L"h a/p", afternoon, en, L"1 p"},
        {L"h:nn ampm", afternoon, en, L"1:30 PM"},
        {L"hh:nn", afternoon, en, L"13:30"},       // a 24-hour clock without a marker
        {L"'hh' hh \"mm\" nn", monday, en, L"hh 09 mm 05"},
        {L"c", monday, own, L"8-1-2024 09:05:03"},
        {L"", EncodeDate(2024, 1, 8), own, L"8-1-2024"}, // midnight: the date alone
        {L"ddddd", monday, own, L"8-1-2024"},
        {L"dddddd", monday, own, L"Monday, January 8, 2024"},
        {L"t|tt", afternoon, own, L"13:30|13:30:00"},
        {L"t", afternoon, en, L"1:30 PM"}, // the locale's 12-hour clock
        {L"aaaa", monday, en, L"Monday"},
    };
    for (const auto& c : cases) {
        CAPTURE(UnicodeString(c.format).str());
        CHECK(FormatDateTime(c.format, c.value, c.settings) == c.text);
    }
}

// The result depends on the running clock, so only ranges and consistency are checked.
TEST_CASE("Now, Date and Time read the local clock")
{
    const TDateTime today = Date();
    const TDateTime now = Now();
    const TDateTime time = Time();
    CHECK(today == std::floor(today));
    CHECK(today >= EncodeDate(2024, 1, 1));
    CHECK(time >= 0);
    CHECK(time < 1);
    // Skips the comparison when the day changed between the calls, since Now and Time would then
    // belong to different days.
    if (Date() == today) // not across midnight
        CHECK(now - today == doctest::Approx(time).epsilon(0.0001));
}

// The day difference is divided by 30.4375 and truncated. 60 days give 1.97, so 1; 61 days give
// 2.004, so 2; 366 days give 12.02, so 12; 31.5 days give 1.03, so 1; 30 days give 0.98, so 0.
TEST_CASE("MonthsBetween counts whole months of 30.4375 days, in either order")
{
    struct Case {
        TDateTime a, b;
        int months;
    };
    const Case cases[] = {
        {EncodeDate(2024, 3, 1), EncodeDate(2024, 1, 31), 0},  // 30 days
        {EncodeDate(2024, 3, 1), EncodeDate(2024, 1, 1), 1},   // 60 days
        {EncodeDate(2024, 3, 2), EncodeDate(2024, 1, 1), 2},   // 61 days
        {EncodeDate(2025, 1, 1), EncodeDate(2024, 1, 1), 12},  // 366 days
        {EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 1), 0},
        {at(2024, 2, 1, 12), EncodeDate(2024, 1, 1), 1},       // 31.5 days
    };
    for (const auto& c : cases) {
        CHECK(MonthsBetween(c.a, c.b) == c.months);
        CHECK(MonthsBetween(c.b, c.a) == c.months);
    }
}

TEST_CASE("TryStrToDate reads the settings' short date order and refuses the rest")
{
    TFormatSettings polish;
    polish.ShortDateFormat = L"dd.mm.yyyy";
    polish.DateSeparator = L'.';
    TFormatSettings american; // m/d/yy, "/"
    Word thisYear, month, day;
    DecodeDate(Date(), thisYear, month, day);
    // A two-digit year is the one within 50 years of this one.
    auto century = [thisYear](int yy) {
        int year = (thisYear - 50) / 100 * 100 + yy;
        return Word(year < thisYear - 50 ? year + 100 : year);
    };
    struct Case {
        const wchar_t* text;
        const TFormatSettings* settings;
        bool ok;
        TDateTime expected;
    };
    const Case cases[] = {
        {L"29.02.2024", &polish, true, EncodeDate(2024, 2, 29)},
        {L" 1.3.2024 ", &polish, true, EncodeDate(2024, 3, 1)},
        {L"2/29/2024", &american, true, EncodeDate(2024, 2, 29)},
        {L"12/31/99", &american, true, EncodeDate(century(99), 12, 31)},
        {L"1/2/00", &american, true, EncodeDate(century(0), 1, 2)},
        {L"24.12", &polish, true, EncodeDate(thisYear, 12, 24)},
        {L"29.02.2023", &polish, false, 0},
        {L"31.04.2024", &polish, false, 0},
        {L"2024-02-29", &polish, false, 0},
        {L"29/02/2024", &polish, false, 0},
        {L"29.02.2024.1", &polish, false, 0},
        {L"", &polish, false, 0},
        {L"abc", &polish, false, 0},
        {L"29..2024", &polish, false, 0},
        {L"1.1.123456", &polish, false, 0},
        {L"0.1.2024", &polish, false, 0},
    };
    // Rejected rows include a year of six digits, a day of 0, the wrong separator, an empty field
    // and a trailing extra part.
    for (const Case& c : cases) {
        CAPTURE(std::string(UTF8String(UnicodeString(c.text)).c_str()));
        // Starts at -7 so the test can show that a failed parse leaves the output unchanged and a
        // successful one writes the expected serial.
        TDateTime value = -7;
        CHECK(TryStrToDate(c.text, value, *c.settings) == c.ok);
        CHECK(value == (c.ok ? c.expected : -7));
    }
}
