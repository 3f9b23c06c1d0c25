/*
 * Turns UTF-16 text into escaped UTF-8 for attributes and cell text. Both entry points first
 * decode surrogate pairs and drop the characters XML 1.0 forbids through allowed_characters.
 * escaped then applies the markup escapes and encodes each character with put_utf8. Cell text is
 * also cut to max_cell_text units before escaping, and xml_number formats doubles.
 */
#include "xlsx/xlsx_xml_text.h"

#include <charconv>

namespace xlsx {

namespace {

bool allowed(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The text's characters that XML allows; lone surrogates as U+FFFD.
std::u32string allowed_characters(const std::wstring& text)
{
    std::u32string out;
    // A character takes at least one UTF-16 unit, so the unit count bounds the result.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast to char16_t reads each wchar_t as one unsigned UTF-16 unit.
        char32_t c = char16_t(text[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && char16_t(text[i + 1]) >= 0xDC00 &&
            char16_t(text[i + 1]) <= 0xDFFF) {
            // For D83D DE00: (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (char16_t(text[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (allowed(c))
            out += c;
    }
    return out;
}

void put_utf8(std::string& out, char32_t c)
{
    // Input is limited to allowed characters up to U+10FFFF, so four bytes are the most; U+20AC
    // takes the three-byte branch and gives E2 82 AC.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool is_hex(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// "_xHHHH_" starts at i.
bool escape_sequence_at(const std::u32string& s, size_t i)
{
    // Needs seven characters, underscore, x, four hex digits and underscore; "_x41_" is too short
    // and is written as it stands.
    if (i + 7 > s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_')
        return false;
    for (size_t k = i + 2; k < i + 6; ++k)
        if (!is_hex(s[k]))
            return false;
    return true;
}

bool is_space(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string escaped(const std::u32string& s, bool attribute, bool cell_text)
{
    std::string out;
    // Leaves room for escapes that grow past one byte per character.
    out.reserve(s.size() + s.size() / 8);
    for (size_t i = 0; i < s.size(); ++i) {
        const char32_t c = s[i];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        case '\r': out += "&#13;"; break;
        // An attribute's parser turns a literal tab or line feed into a blank.
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        case '\n': out += attribute ? "&#10;" : "\n"; break;
        default:
            if (cell_text && escape_sequence_at(s, i))
                out += "_x005F_";
            else
                put_utf8(out, c);
        }
    }
    return out;
}

} // namespace

std::string xml_attribute(const std::wstring& text)
{
    return escaped(allowed_characters(text), true, false);
}

std::string xml_cell_text(const std::wstring& text, bool& preserve)
{
    std::u32string s = allowed_characters(text);
    // A reader refuses the whole file over one longer text; a character of a supplementary plane
    // counts twice and is not split.
    size_t units = 0, kept = 0;
    // Counting stops at the first character that would pass the limit, so a pair on the boundary
    // is dropped whole: with 32766 units kept, a supplementary character would make 32768 and is
    // cut.
    for (; kept < s.size(); ++kept) {
        units += s[kept] >= 0x10000 ? 2 : 1;
        if (units > max_cell_text)
            break;
    }
    s.resize(kept);
    // Tested after cutting, so the flag describes the text that is actually written.
    preserve = !s.empty() && (is_space(s.front()) || is_space(s.back()));
    return escaped(s, false, true);
}

std::string xml_number(double value)
{
    char buffer[32];
    // to_chars with no format gives the shortest form that reads back exactly, which fits in 32
    // characters for any double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace xlsx
