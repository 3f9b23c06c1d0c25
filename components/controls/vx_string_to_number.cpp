// The grid export's reading of a cell text as a number.
#include "vx_string_to_number.h"

#include "vcl/SysUtils.h"

#include <cmath>
#include <string>

using namespace vcl;

namespace {

bool is_dropped_blank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r' || c == 0x00A0;
}

} // namespace

bool StringToNumber(const UnicodeString& text, double& number)
{
    const wchar_t decimal = FormatSettings.DecimalSeparator;
    const wchar_t thousands = FormatSettings.ThousandSeparator;
    std::wstring cleaned;
    for (const wchar_t c : text.str()) {
        if (is_dropped_blank(c) || c == thousands)
            continue;
        if (c == L'.' || c == L',' || c == decimal)
            cleaned += decimal;
        else if ((c >= L'0' && c <= L'9') || c == L'-' || c == L'+')
            cleaned += c;
        else
            return false;
    }
    double value;
    try {
        value = StrToFloat(UnicodeString(cleaned));
    } catch (const EConvertError&) {
        return false;
    }
    // A number too large for a double has no cell value; the text stays a text.
    if (!std::isfinite(value))
        return false;
    number = value;
    return true;
}
