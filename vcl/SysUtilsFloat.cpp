// Floating-point numbers to text and back: FloatToStr, FloatToStrF, FormatFloat, StrToFloat.
#include "vcl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace vcl {

namespace {

// A double holds 15 significant decimal digits safely; more would show its binary noise.
constexpr int max_precision = 15;

// A non-negative number as decimal digits: value = 0.digits x 10^exponent. `digits` has no
// leading or trailing zeros and is empty for zero.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// Rounds `digits` (value = 0.digits x 10^exponent) to `keep` digits, halves up.
void round_digits(std::string& digits, int& exponent, int keep)
{
    // A negative count comes from the decimals pass when the number lies wholly below the last
    // kept decimal. For example, 0.0004 is 0.4 x 10^-3, so two decimals give keep = -3 + 2 = -1
    // and the result is zero.
    if (keep < 0) {
        digits.clear();
        return;
    }
    if (size_t(keep) >= digits.size())
        return;
    // Only the first dropped digit decides the rounding. Keep 0 still rounds: 0.006 (0.6 x 10^-2)
    // at two decimals has keep 0 and rounds up, and the carry below turns the empty string into
    // "1" with exponent -1, which is 0.01.
    const bool round_up = digits[size_t(keep)] >= '5';
    digits.resize(size_t(keep));
    if (!round_up)
        return;
    // The carry runs through trailing nines. "995" kept to two digits becomes "00", the carry runs
    // off the front, "1" is prepended and the exponent rises, so 9.95 (0.995 x 10^1) becomes 0.100
    // x 10^2 = 10. The zeros left behind are stripped by to_decimal.
    int i = keep - 1;
    while (i >= 0 && digits[size_t(i)] == '9')
        digits[size_t(i--)] = '0';
    if (i >= 0) {
        ++digits[size_t(i)];
    } else {
        digits.insert(digits.begin(), '1');
        ++exponent;
    }
}

// Rounds to `precision` significant digits and then, when `decimals` >= 0, to that many
// decimals, as the run time does: 1.005, stored as 1.00499999999999989..., is 1.00500000000000
// to 15 digits and so 1.01 to two decimals.
Decimal to_decimal(double value, int precision, int decimals = -1)
{
    // Zero has no significant digits, so it returns at once; the printed form would give the digit
    // 0 and break the no-leading-zeros rule.
    if (value == 0)
        return Decimal{};
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.16e", value); // 17 digits name the double exactly
    Decimal d;
    // Every caller passes a non-negative value, so the text reads d.dddddddddddddddde±XX: a
    // leading digit, the point, then 16 more digits, 17 in all.
    d.digits = std::string(1, buffer[0]) + std::string(buffer + 2, 16);
    // %e shows d.ddd x 10^e, while Decimal keeps 0.dddd x 10^(e+1). For example, 1234.5 prints as
    // 1.2345...e+03 and gets exponent 4.
    d.exponent = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
    round_digits(d.digits, d.exponent, precision);
    // The second pass keeps the integer digits plus `decimals` more, so its count follows the
    // exponent; 1234.5 with one decimal keeps 5 digits.
    if (decimals >= 0)
        round_digits(d.digits, d.exponent, d.exponent + decimals);
    // Rounding can leave zeros at the end, and so can a carry that adds a new leading 1. Removing
    // them restores the no-trailing-zeros rule, and an all-zero result becomes the empty zero.
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        return Decimal{};
    return d;
}

// Casts each byte to a wide character, so it only suits ASCII text such as digits.
std::wstring widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Digit `i` of the number's decimal expansion (0 is the first significant one).
char digit_at(const Decimal& d, int i) { return i >= 0 && size_t(i) < d.digits.size() ? d.digits[size_t(i)] : '0'; }

// The integer digits ("0" below one), with thousands separators when `separator` is not 0.
std::wstring integer_part(const Decimal& d, wchar_t separator)
{
    std::wstring text;
    // Below one the exponent is 0 or less, and a single "0" is written.
    const int count = std::max(d.exponent, 1);
    for (int i = 0; i < count; ++i) {
        text += wchar_t(d.exponent <= 0 ? '0' : digit_at(d, i));
        const int from_right = count - i;
        // A separator follows each digit that has a multiple of three digits to its right. For
        // example, 1234567 (exponent 7) gets one after the first and fourth digits, giving
        // 1,234,567.
        if (separator && from_right > 1 && (from_right - 1) % 3 == 0)
            text += separator;
    }
    return text;
}

// Pads the magnitude with zeros to `min_digits`, then prefixes "-" for a negative exponent, or "+"
// for the rest when `always_sign` is set. For example, -5 with three digits gives "-005".
std::wstring exponent_text(int exponent, bool always_sign, int min_digits)
{
    std::wstring digits = std::to_wstring(std::abs(exponent));
    if (int(digits.size()) < min_digits)
        digits.insert(0, size_t(min_digits) - digits.size(), L'0');
    return (exponent < 0 ? L"-" : always_sign ? L"+" : L"") + digits;
}

std::wstring special_value(double value)
{
    // NaN is tested first because it compares neither below nor above zero; the two infinities
    // differ only in sign.
    if (std::isnan(value))
        return L"NAN";
    return value < 0 ? L"-INF" : L"INF";
}

std::wstring general(double value, int precision, int exponent_digits, const TFormatSettings& settings)
{
    const Decimal d = to_decimal(std::fabs(value), precision);
    // Only zero has no digits after rounding to significant places, and it prints as a bare "0".
    if (d.digits.empty())
        return L"0";
    std::wstring text = value < 0 ? L"-" : L"";
    // Scientific form is used when the integer part needs more digits than the precision allows,
    // or when more than three zeros follow the point. For example, 0.0001 (exponent -3) stays
    // "0.0001", while 0.00001 (exponent -4) becomes "1E-5" when exponent digits is 0.
    if (d.exponent > precision || d.exponent < -3) {
        text += wchar_t(d.digits[0]);
        if (d.digits.size() > 1)
            text += settings.DecimalSeparator + widen(d.digits.substr(1));
        // The printed exponent is one less than the Decimal one, because the first digit stands
        // before the point.
        return text + L"E" + exponent_text(d.exponent - 1, false, exponent_digits);
    }
    text += integer_part(d, 0);
    // Decimals are shown only when the digits reach past the integer part; 1200 (digits "12",
    // exponent 4) has none.
    if (int(d.digits.size()) > d.exponent) {
        text += settings.DecimalSeparator;
        // For numbers below one, -exponent zeros come between the separator and the first
        // significant digit.
        for (int i = std::min(d.exponent, 0); i < 0; ++i)
            text += L'0';
        text += widen(d.digits.substr(size_t(std::max(d.exponent, 0))));
    }
    return text;
}

std::wstring exponent_form(double value, int precision, int exponent_digits, const TFormatSettings& settings)
{
    const Decimal d = to_decimal(std::fabs(value), precision);
    std::wstring text = value < 0 && !d.digits.empty() ? L"-" : L"";
    text += wchar_t(digit_at(d, 0));
    // Exactly `precision` digits are always shown, padded with zeros past the significant ones,
    // and the exponent is always signed. For example, 1234.5 at precision 3 rounds to "123" with
    // exponent 4 and gives "1.23E+3" when exponent digits is 0.
    if (precision > 1) {
        text += settings.DecimalSeparator;
        for (int i = 1; i < precision; ++i)
            text += wchar_t(digit_at(d, i));
    }
    // Zero has no exponent of its own and shows E+0.
    return text + L"E" + exponent_text(d.digits.empty() ? 0 : d.exponent - 1, true, exponent_digits);
}

std::wstring fixed(double value, int precision, int decimals, wchar_t thousands, const TFormatSettings& settings)
{
    const Decimal d = to_decimal(std::fabs(value), precision, decimals);
    // When the integer part has more digits than the precision, the fixed layout cannot show them.
    // The general form is used instead, and it is scientific here because the exponent exceeds the
    // precision.
    if (d.exponent > precision)
        return general(value, precision, 0, settings);
    // The sign depends on the rounded digits, so -0.001 at two decimals gives "0.00", not "-0.00".
    std::wstring text = value < 0 && !d.digits.empty() ? L"-" : L"";
    text += integer_part(d, thousands);
    if (decimals > 0) {
        text += settings.DecimalSeparator;
        for (int i = 0; i < decimals; ++i)
            text += wchar_t(digit_at(d, d.exponent + i));
    }
    return text;
}

// ---- FormatFloat ------------------------------------------------------------------------------

// One section of a FormatFloat picture, taken apart.
struct Picture {
    std::wstring text;        // the section as written
    int integer_places = 0;   // "0" and "#" before the decimal point
    int min_integer = 0;      // integer digits always shown (from the first "0")
    int decimal_places = 0;   // "0" and "#" after the decimal point
    int min_decimals = 0;     // decimals always shown (up to the last "0")
    bool thousands = false;   // a "," before the decimal point
    bool scientific = false;  // "E+", "E-", "e+" or "e-"
};

// Splits at ";" outside quoted text.
std::vector<std::wstring> sections_of(const std::wstring& format)
{
    // Starts with one section, so a format without ';' still yields one. Quote marks stay in the
    // section text for picture_of and render to read, and a ';' inside quotes stays literal.
    std::vector<std::wstring> sections(1);
    wchar_t quote = 0;
    for (const wchar_t c : format) {
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == L'"' || c == L'\'') {
            quote = c;
        } else if (c == L';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

bool exponent_at(const std::wstring& s, size_t i)
{
    // An E or e counts only when a sign follows it; otherwise it is literal text.
    return (s[i] == L'E' || s[i] == L'e') && i + 1 < s.size() && (s[i + 1] == L'+' || s[i + 1] == L'-');
}

Picture picture_of(const std::wstring& section)
{
    Picture p;
    p.text = section;
    bool after_point = false;
    int first_zero = -1;
    for (size_t i = 0; i < section.size(); ++i) {
        const wchar_t c = section[i];
        if (c == L'"' || c == L'\'') {
            const size_t end = section.find(c, i + 1);
            // Quoted text is skipped whole; an unclosed quote runs to the end of the section.
            i = end == std::wstring::npos ? section.size() : end;
        } else if (exponent_at(section, i)) {
            p.scientific = true;
            // Placeholders after the exponent mark give its digit count, which render reads, so
            // the scan stops here.
            break;
        } else if (c == L'.') {
            after_point = true;
        } else if (c == L',' && !after_point) {
            p.thousands = true;
        } else if (c == L'0' || c == L'#') {
            if (after_point) {
                ++p.decimal_places;
                // The last "0" after the point sets how many decimals are always kept; a "#" after
                // it may be dropped.
                if (c == L'0')
                    p.min_decimals = p.decimal_places;
            } else {
                if (c == L'0' && first_zero < 0)
                    first_zero = p.integer_places;
                ++p.integer_places;
            }
        }
    }
    // Integer placeholders from the first "0" onward are always shown. For example, "#,#00" has
    // four placeholders with the first zero at index 2, so at least two digits are shown.
    p.min_integer = first_zero < 0 ? 0 : p.integer_places - first_zero;
    return p;
}

// The digits of a number laid out for a picture: the integer digits and the decimals to show.
struct Layout {
    std::string integer;
    std::string decimals;
    int exponent = 0; // scientific pictures only
};

Layout layout(double magnitude, const Picture& p)
{
    Layout out;
    Decimal d;
    if (p.scientific) {
        // A scientific picture needs at least one integer digit, and its significant digits are
        // rounded to the number of placeholders, up to 15.
        const int integer_digits = std::max(p.integer_places, 1);
        d = to_decimal(magnitude, std::min(max_precision, integer_digits + p.decimal_places));
        // The number is shifted so that its first `integer_digits` digits stand before the point.
        // For example, 1234.5 with "0.00E+00" keeps "123" (exponent 4), giving integer "1",
        // decimals "23" and exponent 3.
        out.exponent = d.digits.empty() ? 0 : d.exponent - integer_digits;
        d.exponent = d.digits.empty() ? 0 : integer_digits;
    } else {
        // Other pictures round to their decimal places and keep every integer digit, however few
        // placeholders there are.
        d = to_decimal(magnitude, max_precision, p.decimal_places);
    }
    for (int i = 0; i < d.exponent; ++i)
        out.integer += digit_at(d, i);
    // Below one the integer part starts empty and is padded only to min_integer, so 0.5 shows as
    // ".50" with "#.00" and as "0.50" with "0.00".
    if (int(out.integer.size()) < p.min_integer)
        out.integer.insert(0, size_t(p.min_integer) - out.integer.size(), '0');
    for (int i = 0; i < p.decimal_places; ++i)
        out.decimals += digit_at(d, d.exponent + i);
    // Zero decimals beyond the last "0" placeholder are dropped, so with "0.##" the value 1.5
    // shows as "1.5" and 2 shows as "2".
    while (int(out.decimals.size()) > p.min_decimals && out.decimals.back() == '0')
        out.decimals.pop_back();
    return out;
}

bool is_zero(const Layout& l)
{
    // Judged on the rounded digits, so a value too small for the picture counts as zero.
    return l.integer.find_first_not_of('0') == std::string::npos && l.decimals.find_first_not_of('0') == std::string::npos;
}

std::wstring render(const Picture& p, const Layout& l, const TFormatSettings& settings)
{
    std::wstring out;
    const int digits = int(l.integer.size());
    int integer_placeholder = 0; // integer placeholders passed so far
    int decimal_placeholder = 0;
    bool after_point = false;
    auto put_integer_digit = [&](int index) {
        out += wchar_t(l.integer[size_t(index)]);
        const int from_right = digits - index;
        if (p.thousands && from_right > 1 && (from_right - 1) % 3 == 0)
            out += settings.ThousandSeparator;
    };
    // Digits that have no placeholder of their own go before the first one.
    auto put_leading_digits = [&]() {
        // Integer digits beyond the number of placeholders are written ahead of the first
        // placeholder. For example, 12345 with "#0" writes "123" here, and the placeholders then
        // write "4" and "5".
        for (int i = 0; i < digits - p.integer_places; ++i)
            put_integer_digit(i);
    };
    // A picture with no integer placeholders and no point never reaches put_leading_digits in the
    // loop, so the integer digits are written first.
    if (p.integer_places == 0 && !p.text.empty() && p.text.find(L'.') == std::wstring::npos)
        put_leading_digits();
    const std::wstring& s = p.text;
    for (size_t i = 0; i < s.size(); ++i) {
        const wchar_t c = s[i];
        if (c == L'"' || c == L'\'') {
            const size_t end = s.find(c, i + 1);
            // Quoted text is copied without its quote marks.
            out += s.substr(i + 1, (end == std::wstring::npos ? s.size() : end) - i - 1);
            i = end == std::wstring::npos ? s.size() : end;
        } else if (exponent_at(s, i)) {
            size_t zeros = 0;
            while (i + 2 + zeros < s.size() && s[i + 2 + zeros] == L'0')
                ++zeros;
            // At most four exponent digits are padded; a "+" after the E forces a sign on positive
            // exponents.
            out += c + exponent_text(l.exponent, s[i + 1] == L'+', int(std::min<size_t>(zeros, 4)));
            // Steps past the sign and the zeros that were read as the exponent's digit count.
            i += 1 + zeros;
        } else if ((c == L'0' || c == L'#') && !after_point) {
            if (integer_placeholder == 0)
                put_leading_digits();
            // Placeholders line up with the right end of the integer digits. A negative index
            // means the number has no digit there, so the placeholder writes nothing; the forced
            // zeros were already padded in by layout.
            const int index = digits - p.integer_places + integer_placeholder++;
            if (index >= 0)
                put_integer_digit(index);
        } else if ((c == L'0' || c == L'#') && after_point) {
            // Decimals dropped in layout leave their "#" placeholders empty.
            if (size_t(decimal_placeholder) < l.decimals.size())
                out += wchar_t(l.decimals[size_t(decimal_placeholder)]);
            ++decimal_placeholder;
        } else if (c == L'.' && !after_point) {
            after_point = true;
            if (p.integer_places == 0)
                put_leading_digits();
            // The separator is left out when no decimals remain.
            if (!l.decimals.empty())
                out += settings.DecimalSeparator;
        } else if (c != L',') {
            out += c;
        }
    }
    return out;
}

// ---- StrToFloat -------------------------------------------------------------------------------

// The text in the C locale's form for strtod, or nothing when it breaks the run time's syntax.
bool c_number(const std::wstring& s, wchar_t decimal_separator, std::string& out)
{
    size_t i = 0;
    auto digits = [&]() {
        const size_t start = i;
        while (i < s.size() && s[i] >= L'0' && s[i] <= L'9')
            out += char(s[i++]);
        return i - start;
    };
    // Only plain spaces are skipped, here and at the end.
    while (i < s.size() && s[i] == L' ')
        ++i;
    if (i < s.size() && (s[i] == L'+' || s[i] == L'-'))
        out += char(s[i++]);
    size_t mantissa = digits();
    // The separator from the settings is written as '.'.
    if (i < s.size() && s[i] == decimal_separator) {
        ++i;
        out += '.';
        mantissa += digits();
    }
    // At least one digit must come before or after the separator, so "." and "-" fail while ".5"
    // passes.
    if (mantissa == 0)
        return false;
    if (i < s.size() && (s[i] == L'E' || s[i] == L'e')) {
        ++i;
        out += 'e';
        if (i < s.size() && (s[i] == L'+' || s[i] == L'-'))
            out += char(s[i++]);
        // An exponent mark needs digits, so "1e" and "1e+" fail.
        if (digits() == 0)
            return false;
    }
    while (i < s.size() && s[i] == L' ')
        ++i;
    // Any other leftover text makes the input invalid. `out` may then be partly filled, and the
    // caller discards it.
    return i == s.size();
}

} // namespace

UnicodeString FloatToStr(double value) { return FloatToStr(value, FormatSettings); }

UnicodeString FloatToStr(double value, const TFormatSettings& settings)
{
    // The general form at full precision, with exponents left unpadded.
    return FloatToStrF(value, ffGeneral, max_precision, 0, settings);
}

UnicodeString FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    return FloatToStrF(value, format, precision, digits, FormatSettings);
}

UnicodeString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings)
{
    if (!std::isfinite(value))
        return special_value(value);
    // Precision is held to 1..15. The digits argument is held to 0..4 where it counts exponent
    // digits and to 0..18 where it counts decimals.
    precision = std::clamp(precision, 1, max_precision);
    switch (format) {
    case ffExponent:
        return exponent_form(value, precision, std::clamp(digits, 0, 4), settings);
    case ffFixed:
        return fixed(value, precision, std::clamp(digits, 0, 18), 0, settings);
    case ffNumber:
        return fixed(value, precision, std::clamp(digits, 0, 18), settings.ThousandSeparator, settings);
    case ffGeneral:
    default:
        return general(value, precision, std::clamp(digits, 0, 4), settings);
    }
}

UnicodeString FormatFloat(const UnicodeString& format, double value)
{
    return FormatFloat(format, value, FormatSettings);
}

UnicodeString FormatFloat(const UnicodeString& format, double value, const TFormatSettings& settings)
{
    if (!std::isfinite(value))
        return special_value(value);
    if (format.IsEmpty())
        return FloatToStr(value, settings);
    const std::vector<std::wstring> sections = sections_of(format.str());
    // The first section decides whether the value is zero or negative, using its own rounding.
    Picture picture = picture_of(sections[0]);
    Layout digits = layout(std::fabs(value), picture);
    bool minus = value < 0 && !is_zero(digits);
    // A non-empty third section takes over when the first section's rounded digits are all zero.
    // It lays out zero, so it shows no sign and only the digits its picture forces.
    if (is_zero(digits) && sections.size() > 2 && !sections[2].empty()) {
        picture = picture_of(sections[2]);
        digits = layout(0, picture);
        minus = false;
    } else if (minus && sections.size() > 1 && !sections[1].empty()) {
        // The negative section shows the magnitude; any sign is its own text.
        picture = picture_of(sections[1]);
        digits = layout(std::fabs(value), picture);
        minus = false;
    }
    // Without a negative section, the minus goes before the whole picture, literal text included.
    return (minus ? L"-" : L"") + render(picture, digits, settings);
}

double StrToFloat(const UnicodeString& text) { return StrToFloat(text, FormatSettings); }

double StrToFloat(const UnicodeString& text, const TFormatSettings& settings)
{
    std::string c_text;
    if (c_number(text.str(), settings.DecimalSeparator, c_text)) {
        const double value = std::strtod(c_text.c_str(), nullptr);
        if (std::isfinite(value))
            return value;
    }
    // Text that breaks the syntax and a number too large for a double, whose strtod result is
    // infinite, both raise EConvertError.
    throw EConvertError(L"'" + text + L"' is not a valid floating point value");
}

} // namespace vcl
