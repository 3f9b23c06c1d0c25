// TFormatSettings: the separators, formats and names of a locale, read with GetLocaleInfoEx.
#include "vcl/SysUtils.h"

namespace vcl {

namespace {

UnicodeString locale_text(const wchar_t* locale, LCTYPE type, const UnicodeString& fallback)
{
    wchar_t buffer[256];
    const int length = GetLocaleInfoEx(locale, type, buffer, 256);
    return length > 1 ? UnicodeString(buffer, length - 1) : fallback;
}

wchar_t locale_char(const wchar_t* locale, LCTYPE type, wchar_t fallback)
{
    const UnicodeString text = locale_text(locale, type, UnicodeString());
    return text.IsEmpty() ? fallback : text[1];
}

int locale_number(const wchar_t* locale, LCTYPE type)
{
    return StrToIntDef(locale_text(locale, type, L"0"), 0);
}

TFormatSettings read_locale(const wchar_t* locale)
{
    TFormatSettings s; // the neutral defaults stand where the locale has no value
    s.DecimalSeparator = locale_char(locale, LOCALE_SDECIMAL, s.DecimalSeparator);
    s.ThousandSeparator = locale_char(locale, LOCALE_STHOUSAND, s.ThousandSeparator);
    s.DateSeparator = locale_char(locale, LOCALE_SDATE, s.DateSeparator);
    s.TimeSeparator = locale_char(locale, LOCALE_STIME, s.TimeSeparator);
    // The system's date pictures read the same under the run time's rules (d, M, y, quoted text).
    s.ShortDateFormat = locale_text(locale, LOCALE_SSHORTDATE, s.ShortDateFormat);
    s.LongDateFormat = locale_text(locale, LOCALE_SLONGDATE, s.LongDateFormat);
    s.TimeAMString = locale_text(locale, LOCALE_S1159, s.TimeAMString);
    s.TimePMString = locale_text(locale, LOCALE_S2359, s.TimePMString);
    // The system's time pictures mark am/pm with "tt", which the run time reads as the long time
    // format; so the pictures are built from the clock settings, as the VCL builds them.
    const UnicodeString hour = locale_number(locale, LOCALE_ITLZERO) == 0 ? L"h" : L"hh";
    UnicodeString prefix, suffix;
    if (locale_number(locale, LOCALE_ITIME) == 0) {
        if (locale_number(locale, LOCALE_ITIMEMARKPOSN) == 0)
            suffix = L" AMPM";
        else
            prefix = L"AMPM ";
    }
    s.ShortTimeFormat = prefix + hour + L":mm" + suffix;
    s.LongTimeFormat = prefix + hour + L":mm:ss" + suffix;
    for (int i = 0; i < 12; ++i) {
        s.LongMonthNames[i] = locale_text(locale, LOCALE_SMONTHNAME1 + i, s.LongMonthNames[i]);
        s.ShortMonthNames[i] = locale_text(locale, LOCALE_SABBREVMONTHNAME1 + i, s.ShortMonthNames[i]);
    }
    // The system counts its day names from Monday, the run time from Sunday.
    for (int i = 0; i < 7; ++i) {
        const int system_day = (i + 6) % 7;
        s.LongDayNames[i] = locale_text(locale, LOCALE_SDAYNAME1 + system_day, s.LongDayNames[i]);
        s.ShortDayNames[i] = locale_text(locale, LOCALE_SABBREVDAYNAME1 + system_day, s.ShortDayNames[i]);
    }
    return s;
}

} // namespace

TFormatSettings TFormatSettings::Create() { return read_locale(LOCALE_NAME_USER_DEFAULT); }

TFormatSettings TFormatSettings::Create(const UnicodeString& localeName)
{
    return IsValidLocaleName(localeName.c_str()) ? read_locale(localeName.c_str()) : Create();
}

// Constructed before the other static objects of the program, which may format text.
TFormatSettings FormatSettings __attribute__((init_priority(101))) = TFormatSettings::Create();

} // namespace vcl
