/*
 * Tests how TFormatSettings is filled from a locale and how the global FormatSettings drives
 * number, date and time conversions. FormatSettingsGuard copies the global when created and writes
 * it back when destroyed, so a test that changes separators or names leaves later tests
 * unaffected.
 */
#include "vcl/SysUtils.h"

#include "vcl_test_print.h"

#include <doctest/doctest.h>

using namespace vcl;

namespace {

// Puts the global settings back whatever a test did to them.
struct FormatSettingsGuard {
    ~FormatSettingsGuard() { FormatSettings = saved; }
    const TFormatSettings saved = FormatSettings;
};

} // namespace

TEST_CASE("TFormatSettings reads the separators, clock and names of a locale")
{
    struct Case {
        const wchar_t* locale;
        wchar_t decimal, thousand, date, time;
        const wchar_t *short_time, *long_time, *january, *jan, *sunday;
    };
    // The Polish thousand separator is U+00A0, a no-break space rather than a plain space. Index 0
    // of the month and day arrays is January and Sunday, so the arrays are zero-based.
    const Case cases[] = {
        {L"en-US", L'.', L',', L'/', L':', L"h:mm AMPM", L"h:mm:ss AMPM", L"January", L"Jan", L"Sunday"},
        {L"de-DE", L',', L'.', L'.', L':', L"hh:mm", L"hh:mm:ss", L"Januar", L"Jan", L"Sonntag"},
        {L"pl-PL", L',', L'\x00A0', L'.', L':', L"hh:mm", L"hh:mm:ss", L"stycze\x0144", L"sty", L"niedziela"},
    };
    for (const auto& c : cases) {
        CAPTURE(UnicodeString(c.locale).str());
        const TFormatSettings s = TFormatSettings::Create(c.locale);
        CHECK(s.DecimalSeparator == c.decimal);
        CHECK(s.ThousandSeparator == c.thousand);
        CHECK(s.DateSeparator == c.date);
        CHECK(s.TimeSeparator == c.time);
        CHECK(s.ShortTimeFormat == c.short_time);
        CHECK(s.LongTimeFormat == c.long_time);
        CHECK(s.LongMonthNames[0] == c.january);
        CHECK(s.ShortMonthNames[0] == c.jan);
        CHECK(s.LongDayNames[0] == c.sunday);
        // Indexes 11 and 6 are the last month and day, so both tables are filled to the end.
        CHECK_FALSE(s.LongMonthNames[11].IsEmpty());
        CHECK_FALSE(s.ShortDayNames[6].IsEmpty());
    }
}

TEST_CASE("the global FormatSettings holds the user's locale; an unknown locale gives the user's too")
{
    const TFormatSettings user = TFormatSettings::Create();
    // The global settings and the settings for an unknown locale name must both equal the user's
    // in every field compared.
    for (const TFormatSettings& s : {FormatSettings, TFormatSettings::Create(L"xx-NOWHERE")}) {
        CHECK(s.DecimalSeparator == user.DecimalSeparator);
        CHECK(s.ThousandSeparator == user.ThousandSeparator);
        CHECK(s.ShortDateFormat == user.ShortDateFormat);
        CHECK(s.LongMonthNames == user.LongMonthNames);
    }
}

TEST_CASE("the conversions follow the global FormatSettings, which code and tests may change")
{
    // Made before any change, so its copy holds the original settings.
    FormatSettingsGuard guard;
    FormatSettings.DecimalSeparator = L',';
    FormatSettings.ThousandSeparator = L'.';
    FormatSettings.TimeSeparator = L'.';
    FormatSettings.LongMonthNames[0] = L"Stycze\x0144";
    // Every conversion below reads the changed global. ',' is the decimal point and '.' is used
    // for thousands and time, so "2.5" no longer parses.
    CHECK(FloatToStr(1.5) == L"1,5");
    CHECK(FloatToStrF(1234.5, ffNumber, 15, 2) == L"1.234,50");
    CHECK(FormatFloat(L"#,##0.00", 1234.5) == L"1.234,50");
    CHECK(StrToFloat(L"2,5") == 2.5);
    CHECK_THROWS_AS(StrToFloat(L"2.5"), EConvertError);
    CHECK(Format(L"%.2f", {0.5}) == L"0,50");
    const TDateTime moment = EncodeDate(2024, 1, 8) + EncodeTime(9, 5, 3, 7);
    // "nn" is minutes and "hh" pads 9 to "09", so 9:05 prints as "09.05" with the changed time
    // separator, after the replaced January name.
    CHECK(FormatDateTime(L"mmmm hh:nn", moment) == L"Stycze\x0144 09.05");
}
