// The comma lists, the separated fields and the letter labels of winlibvx.h.
#include "winlibvx.h"

#include <climits>
#include <cstring>
#include <string>

using vcl::AnsiString;
using vcl::UnicodeString;

namespace {

// Characters up to the blank count as blanks, as the framework's Trim has it.
template <typename Text> Text trimmed(const Text& text)
{
    size_t first = 0, last = text.size();
    // Every character with a code up to 0x20 counts as blank, so tabs and line breaks are trimmed
    // too.
    while (first < last && unsigned(text[first]) <= 0x20)
        ++first;
    while (last > first && unsigned(text[last - 1]) <= 0x20)
        --last;
    return text.substr(first, last - first);
}

// The value before the first separator, and the rest after it.
template <typename Text> Text take_front(Text& list, const Text& separator)
{
    // Only the value is trimmed; the rest keeps its leading blanks (list "a , b,c" with "," gives
    // "a" and leaves " b,c"), and a list without the separator is emptied.
    const size_t at = list.find(separator);
    if (at == Text::npos) {
        Text value = trimmed(list);
        list.clear();
        return value;
    }
    Text value = trimmed(list.substr(0, at));
    list.erase(0, at + separator.size());
    return value;
}

// The number at the front of the text as the run time's atoi reads it (blanks, a sign, digits),
// but held to the int range instead of overflowing.
int leading_number(const char* text)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // Digits stop adding once the value passes INT_MAX; INT_MAX + 1 is kept so that
        // "-2147483648" still gives INT_MIN, while "99999999999" ends as INT_MAX.
        if (value > 1LL + INT_MAX)
            value = 1LL + INT_MAX;
    }
    value = negative ? -value : value;
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
}

} // namespace

AnsiString get_ini_string(AnsiString& list, const char* separator)
{
    std::string text = list.str();
    // A null or empty separator falls back to a comma.
    const AnsiString value(take_front(text, std::string(separator && *separator ? separator : ",")));
    list = AnsiString(text);
    return value;
}

UnicodeString get_ini_string(UnicodeString& list, UnicodeString separator)
{
    std::wstring text = list.str();
    // An empty separator falls back to a comma, as in the narrow version.
    const UnicodeString value(take_front(text, separator.IsEmpty() ? std::wstring(L",") : separator.str()));
    list = UnicodeString(text);
    return value;
}

int get_ini_number(AnsiString& list, int def)
{
    if (list.IsEmpty())
        return def;
    // Reads the number at the front and drops the text through the first comma; "12x,5" gives 12
    // and leaves "5", and a list without a comma is emptied.
    const int value = leading_number(list.c_str());
    const size_t comma = list.str().find(',');
    list = comma == std::string::npos ? AnsiString() : AnsiString(list.str().substr(comma + 1));
    return value;
}

// Only the four low bits are kept, the four styles that int_to_font_style reads.
int get_ini_font_style(AnsiString& list) { return get_ini_number(list, 0) & 15; }

void add_ini_string(AnsiString& list, const char* value, const char* separator)
{
    // An empty or null value adds nothing, not even a separator.
    if (!value || !*value)
        return;
    // Items after the first get the separator and a blank, as in "1, 2"; get_ini_string trims that
    // blank off again.
    if (!list.IsEmpty()) {
        list += separator ? separator : ",";
        list += " ";
    }
    list += value;
}

void add_ini_string(AnsiString& list, AnsiString& value) { add_ini_string(list, value.c_str()); }

void add_ini_number(AnsiString& list, int n) { add_ini_string(list, std::to_string(n).c_str()); }

void add_ini_font_style(AnsiString& list, vcl::TFontStyles styles) { add_ini_number(list, font_style_to_int(styles)); }

vcl::TFontStyles int_to_font_style(int n)
{
    vcl::TFontStyles styles;
    // Each style is the bit at its enum position, and font_style_to_int uses the same bits, so the
    // two convert back and forth.
    for (vcl::TFontStyle style : {vcl::fsBold, vcl::fsItalic, vcl::fsUnderline, vcl::fsStrikeOut})
        if (n & (1 << style))
            styles << style;
    return styles;
}

int font_style_to_int(vcl::TFontStyles styles)
{
    int n = 0;
    for (vcl::TFontStyle style : {vcl::fsBold, vcl::fsItalic, vcl::fsUnderline, vcl::fsStrikeOut})
        if (styles.Contains(style))
            n |= 1 << style;
    return n;
}

AnsiString extract_tab_string(const char* text, int n, char separator)
{
    // n counts fields from zero: "a\tb\tc" with tab and n 1 gives "b", and an n past the last
    // field gives an empty string.
    if (!text || n < 0)
        return {};
    for (; n > 0; --n) {
        text = std::strchr(text, separator);
        // A zero separator would find the terminator: there is no field after it.
        if (!text || !*text)
            return {};
        ++text;
    }
    const char* end = std::strchr(text, separator);
    // The last field runs to the end of the text.
    return AnsiString(text, int(end && *end ? end - text : std::strlen(text)));
}

int extract_tab_int(char* text, int n, char separator)
{
    return leading_number(extract_tab_string(text, n, separator).c_str());
}

UnicodeString IndexCounter::get_text()
{
    // The text is `count` copies of the current letter, empty while count is zero or less; after
    // "Z" the next text is one letter longer, starting again at "A" (count 1 gives "A" to "Z",
    // then "AA" to "ZZ").
    const UnicodeString text(std::wstring(size_t(count > 0 ? count : 0), letter));
    if (letter == L'Z') {
        letter = L'A';
        ++count;
    } else {
        ++letter;
    }
    return text;
}
