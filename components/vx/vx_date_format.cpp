// Dates: the 16-bit short date and the date texts.
#include "vx_number_format.h"

#include <cstdio>
#include <cstring>
#include <windows.h>

namespace {

// prepare_date writes every result here, so each call overwrites the text that an earlier call
// returned.
char prepared[16];

} // namespace

unsigned short Vx_Short_Date::set(int year, int month, int day)
{
    // Month in bits 0 to 3, day in bits 4 to 8, year minus 2000 from bit 9; 2024-03-15 gives
    // 24*512 + 15*16 + 3 = 12531, and only years 2000 to 2127 fit.
    value = static_cast<unsigned short>(((year - 2000) << 9) + (day << 4) + month);
    return value;
}

unsigned short Vx_Short_Date::set(int days)
{
    // Day 0 stands for no date: get returns day 0 for it, and format_date(Vx_Short_Date) then
    // returns null.
    if (days == 0) {
        value = 0;
        return value;
    }
    vcl::Word y = 0, m = 0, d = 0;
    vcl::DecodeDate(vcl::TDateTime(days), y, m, d);
    return set(y, m, d);
}

unsigned short Vx_Short_Date::set_today()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return set(now.wYear, now.wMonth, now.wDay);
}

void Vx_Short_Date::get(int* year, int* month, int* day) const
{
    // Unpacking 12531: 12531 / 512 = 24, so the year is 2024; 12531 & 15 = 3; (12531 >> 4) & 31 =
    // 15.
    if (year)
        *year = value / 512 + 2000;
    if (month)
        *month = value & 15;
    if (day)
        *day = (value >> 4) & 31;
}

const char* format_date(int year, int month, int day)
{
    char* out = get_format_buffer();
    // Writes into the buffer that get_format_buffer returns; 2024, 3, 5 gives 2024-03-05.
    std::snprintf(out, 101, "%4d-%02d-%02d", year, month, day);
    return out;
}

const char* format_date(vcl::TDateTime d)
{
    vcl::Word y = 0, m = 0, day = 0;
    vcl::DecodeDate(d, y, m, day);
    return format_date(int(y), int(m), int(day));
}

const char* format_date(Vx_Short_Date d)
{
    int y = 0, m = 0, day = 0;
    d.get(&y, &m, &day);
    if (day == 0)
        return nullptr;
    return format_date(y, m, day);
}

const char* format_to_yyyy_mm_dd(const char* yymmdd)
{
    // The format reads six characters: a shorter text would be read past its end.
    if (!yymmdd || strnlen(yymmdd, 6) < 6)
        return nullptr;
    char* out = get_format_buffer();
    // "240315" gives 2024-03-15; only the first six characters are read, and the century is always
    // 20.
    std::snprintf(out, 101, "20%2.2s-%2.2s-%2.2s", yymmdd, yymmdd + 2, yymmdd + 4);
    return out;
}

const char* prepare_date(vcl::TDateTime d)
{
    vcl::Word y = 0, m = 0, day = 0;
    vcl::DecodeDate(d, y, m, day);
    prepared[0] = '\0';
    if (y == 0)
        return prepared;
    char text[32];
    // Year 2024 gives 24, so 2024-03-15 becomes 240315.
    std::snprintf(text, sizeof text, "%02d%02d%02d", y % 100, m, day);
    std::strncpy(prepared, text, 10);
    prepared[10] = '\0';
    return prepared;
}

const char* prepare_date(int year, int month, int day)
{
    // A zero part returns null, while an impossible date such as February 30 makes EncodeDate
    // throw and returns an empty string instead.
    if (year == 0 || month == 0 || day == 0)
        return nullptr;
    try {
        return prepare_date(vcl::EncodeDate(vcl::Word(year), vcl::Word(month), vcl::Word(day)));
    } catch (const vcl::Exception&) {
        prepared[0] = '\0';
        return prepared;
    }
}
