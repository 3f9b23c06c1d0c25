// Text to number, and identifiers from GUIDs.
#include "vx_number_format.h"
#include "vx_str.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Any vcl::Exception from StrToFloat becomes false, and *x is written only for a finite result.
bool convert(const vcl::UnicodeString& text, double* x)
{
    try {
        const double value = vcl::StrToFloat(text);
        // Only finite values: an overflow to infinity or a NaN is no number for the callers.
        if (!std::isfinite(value))
            return false;
        *x = value;
        return true;
    } catch (const vcl::Exception&) {
        return false;
    }
}

} // namespace

double double_from_str(vcl::UnicodeString const& s)
{
    const wchar_t ds = vcl::FormatSettings.DecimalSeparator;
    const wchar_t ts = vcl::FormatSettings.ThousandSeparator;
    std::wstring copy;
    // The locale separator becomes a point, and thousands separators and 0xA0 marks are dropped.
    // With a comma separator and a blank thousands separator, "1 234,5" becomes "1234.5".
    for (const wchar_t c : s.str()) {
        if (c == ds)
            copy += L'.';
        else if (c != ts && c != 0xA0)
            copy += c;
    }
    double value = 0;
    // swscanf reads only a leading number, so "12abc" gives 12; a text with no number gives 0.
    if (std::swscanf(copy.c_str(), L"%lf", &value) != 1)
        return 0;
    return value;
}

unsigned long long hex_str_to_int64(const char* s)
{
    unsigned long long value = 0;
    if (!s || std::sscanf(s, "%llX", &value) != 1)
        return 0;
    return value;
}

// Going through UnicodeString lets StrToFloat read the locale's format; a null text or a null
// target gives false.
bool str_to_double(const char* s, double* x) { return s && x && convert(vcl::UnicodeString(s), x); }
bool str_to_double(const wchar_t* s, double* x) { return s && x && convert(vcl::UnicodeString(s), x); }

double str_to_double_def(VxStr const& s, double def)
{
    double value = def;
    return convert(vcl::UnicodeString(s.c_str()), &value) ? value : def;
}

bool str_to_double_ex(const char* s, double* x)
{
    // With a target, any failure leaves *x at 0. Each point becomes the locale separator, so "1.5"
    // reads under a comma locale.
    if (!x)
        return false;
    *x = 0;
    if (!s)
        return false;
    std::string copy = s;
    for (char& c : copy)
        if (c == '.')
            c = char(vcl::FormatSettings.DecimalSeparator & 0xFF);
    return str_to_double(copy.c_str(), x);
}

bool str_to_double_ex(const wchar_t* s, double* x)
{
    if (!x)
        return false;
    *x = 0;
    if (!s)
        return false;
    std::wstring copy = s;
    for (wchar_t& c : copy)
        if (c == L'.')
            c = vcl::FormatSettings.DecimalSeparator;
    return str_to_double(copy.c_str(), x);
}

unsigned create_id32()
{
    vcl::TGUID guid{};
    if (vcl::CreateGUID(guid) != S_OK)
        return 0;
    unsigned quarters[4];
    std::memcpy(quarters, &guid, sizeof quarters);
    // The four 32-bit quarters are summed with unsigned wraparound.
    return quarters[0] + quarters[1] + quarters[2] + quarters[3];
}

bool create_id64(unsigned long long* id)
{
    vcl::TGUID guid{};
    const bool made = vcl::CreateGUID(guid) == S_OK;
    unsigned long long value = 0;
    if (made)
        std::memcpy(&value, &guid, sizeof value);
    // *id receives 0 when no GUID was made.
    if (id)
        *id = value;
    return made;
}
