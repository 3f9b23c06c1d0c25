// The comma lists, separated fields, font style numbers, letter labels and "yymmdd" dates of the
// window helpers; the dates against a table that Python's datetime wrote.
#include "winlibvx.h"

#include "date_text_references.h"

#include <doctest/doctest.h>

#include <climits>
#include <string>

using vcl::AnsiString;
using vcl::UnicodeString;

TEST_CASE("a comma list is taken apart from the front")
{
    // The value is trimmed of blanks on both sides, while the rest starts right after the
    // separator with its leading blank kept: "Arial, 10, 1" gives "Arial" and " 10, 1". A null or
    // empty separator falls back to a comma, and a list with no separator gives the whole trimmed
    // text and an empty rest.
    const struct {
        const char* list;
        const char* separator;
        const char* value;
        const char* rest;
    } cases[] = {
        {"Arial, 10, 1", ",", "Arial", " 10, 1"},
        {"  Arial  ;x", ";", "Arial", "x"},
        {"a::b::c", "::", "a", "b::c"},
        {"Arial", ",", "Arial", ""},
        {"  Arial \t", ",", "Arial", ""},
        {"", ",", "", ""},
        {" , x", ",", "", " x"},
        {"a,b", nullptr, "a", "b"},
        {"a,b", "", "a", "b"},
        // Windows-1250 letters are not blanks.
        {"\xA3\xF3""d\xBC, x", ",", "\xA3\xF3""d\xBC", " x"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.list);
        // Each case runs on an AnsiString and again on a UnicodeString made from the same bytes,
        // so both overloads must split the text the same way.
        AnsiString list(c.list);
        CHECK(get_ini_string(list, c.separator).str() == c.value);
        CHECK(list.str() == c.rest);

        // A null separator becomes an empty UnicodeString, so the wide overload meets the same
        // comma fallback.
        const UnicodeString separator = c.separator ? UnicodeString(AnsiString(c.separator)) : UnicodeString();
        UnicodeString wide = UnicodeString(AnsiString(c.list));
        CHECK(get_ini_string(wide, separator) == UnicodeString(AnsiString(c.value)));
        CHECK(wide == UnicodeString(AnsiString(c.rest)));
    }
    // Without a separator argument, the wide form also splits at a comma and keeps characters
    // outside ASCII intact.
    UnicodeString polish = L"\u0141\u00F3d\u017A, 2";
    CHECK(get_ini_string(polish) == L"\u0141\u00F3d\u017A");
    CHECK(polish == L" 2");
}

TEST_CASE("numbers and font styles come from the front of a comma list")
{
    // A field with no number gives 0 rather than the default, as "Arial" and the blank "  " do;
    // only an empty list gives def. Digits are read up to the first other character, so "+7x"
    // gives 7, and the rest still drops the field through its comma. Values beyond int are
    // clamped: 99999999999 gives INT_MAX.
    const struct {
        const char* list;
        int def;
        int value;
        const char* rest;
    } cases[] = {
        {" 10, 1", 5, 10, " 1"},
        {" 1", 5, 1, ""},
        {"", 5, 5, ""},
        {"Arial, 2", 7, 0, " 2"},
        {"-12", 0, -12, ""},
        {"+7x,", 0, 7, ""},
        {"  ", 3, 0, ""},
        {"99999999999, 1", 0, INT_MAX, " 1"},
        {"-99999999999", 0, INT_MIN, ""},
        {"2147483647", 0, INT_MAX, ""},
        {"-2147483648", 0, INT_MIN, ""},
    };
    for (const auto& c : cases) {
        CAPTURE(c.list);
        AnsiString list(c.list);
        CHECK(get_ini_number(list, c.def) == c.value);
        CHECK(list.str() == c.rest);
    }

    // A font as the library stores it: name, size and style, then the default once it is used up.
    AnsiString font("Arial, 10, 1");
    CHECK(get_ini_string(font).str() == "Arial");
    CHECK(font.str() == " 10, 1");
    CHECK(get_ini_number(font, -1) == 10);
    CHECK(font.str() == " 1");
    CHECK(get_ini_number(font, -1) == 1);
    CHECK(font.str() == "");
    // Once the list is used up, the default comes back.
    CHECK(get_ini_number(font, -1) == -1);

    AnsiString styles("31, 5");
    // 31 has bits above the four styles, and they are dropped: 31 & 15 = 15. An empty list gives
    // 0.
    CHECK(get_ini_font_style(styles) == 15);
    CHECK(get_ini_font_style(styles) == 5);
    CHECK(get_ini_font_style(styles) == 0);
}

TEST_CASE("values are added to a comma list with a separator and a blank")
{
    // The first value goes in bare, and each later one is preceded by its separator and a blank.
    AnsiString list;
    add_ini_string(list, "Arial");
    add_ini_number(list, 10);
    CHECK(list.str() == "Arial, 10");
    // A null or empty value adds nothing, not even a separator.
    add_ini_string(list, nullptr);
    add_ini_string(list, "");
    CHECK(list.str() == "Arial, 10");
    // Bold (1) plus underline (4) is written as 5.
    add_ini_font_style(list, vcl::TFontStyles{vcl::fsBold, vcl::fsUnderline});
    add_ini_number(list, -3);
    // A given separator applies to that value only, so "x" follows "; ", while the next value,
    // with a null separator, goes back to ", ".
    add_ini_string(list, "x", ";");
    add_ini_string(list, "y", nullptr);
    AnsiString value("\xA3\xF3""d\xBC");
    add_ini_string(list, value);
    CHECK(list.str() == "Arial, 10, 5, -3; x, y, \xA3\xF3""d\xBC");

    AnsiString other;
    add_ini_string(other, "only", ";");
    CHECK(other.str() == "only");

    // What is written reads back.
    CHECK(get_ini_string(list).str() == "Arial");
    CHECK(get_ini_number(list, 0) == 10);
    CHECK(get_ini_font_style(list) == 5);
}

TEST_CASE("font styles and their four bits convert both ways")
{
    using vcl::TFontStyles;
    const struct {
        int bits;
        TFontStyles styles;
    } cases[] = {
        {0, {}},
        {1, {vcl::fsBold}},
        {2, {vcl::fsItalic}},
        {4, {vcl::fsUnderline}},
        {8, {vcl::fsStrikeOut}},
        {11, {vcl::fsBold, vcl::fsItalic, vcl::fsStrikeOut}},
        {15, {vcl::fsBold, vcl::fsItalic, vcl::fsUnderline, vcl::fsStrikeOut}},
    };
    for (const auto& c : cases) {
        CAPTURE(c.bits);
        // The bits are bold 1, italic 2, underline 4 and strikeout 8, so 11 = 1 + 2 + 8.
        CHECK(font_style_to_int(c.styles) == c.bits);
        CHECK(int_to_font_style(c.bits) == c.styles);
        // Bits above the four are ignored.
        CHECK(int_to_font_style(c.bits | 0x70) == c.styles);
    }
}

TEST_CASE("a field of a separated text")
{
    // Fields count from 0. An index past the last field, a negative index, an empty field, or
    // field 1 with a '\0' separator each give an empty text and 0. The number is read from the
    // field's start, skipping leading blanks and stopping at the first non-digit: " 45abc" gives
    // 45.
    const struct {
        const char* text;
        int n;
        char separator;
        const char* field;
        int number;
    } cases[] = {
        {"a\tb\tc", 0, '\t', "a", 0},
        {"a\tb\tc", 1, '\t', "b", 0},
        {"a\tb\tc", 2, '\t', "c", 0},
        {"a\tb\tc", 3, '\t', "", 0},
        {"a\tb\tc", 5, '\t', "", 0},
        {"a\tb\tc", -1, '\t', "", 0},
        {"a\t\tc", 1, '\t', "", 0},
        {"a\t", 1, '\t', "", 0},
        {"abc", 0, '\t', "abc", 0},
        {"", 0, '\t', "", 0},
        {"12;-3;x", 1, ';', "-3", -3},
        {"12\t 45abc", 1, '\t', " 45abc", 45},
        {"12\t45", 0, '\t', "12", 12},
        {"1,2", 1, '\0', "", 0},
    };
    for (const auto& c : cases) {
        CAPTURE(c.text);
        CAPTURE(c.n);
        CHECK(extract_tab_string(c.text, c.n, c.separator).str() == c.field);
        // extract_tab_int takes a writable char pointer, so it is given its own copy of the text.
        std::string copy(c.text);
        CHECK(extract_tab_int(copy.data(), c.n, c.separator) == c.number);
    }
    CHECK(extract_tab_string(nullptr, 0, '\t').str() == "");
    CHECK(extract_tab_int(nullptr, 1, '\t') == 0);
}

TEST_CASE("letter labels run A to Z, then twice as long")
{
    const struct {
        wchar_t letter;
        int count;
        const wchar_t* texts[4];
    } cases[] = {
        {L'A', 1, {L"A", L"B", L"C", L"D"}},
        {L'Y', 1, {L"Y", L"Z", L"AA", L"BB"}},
        {L'Z', 2, {L"ZZ", L"AAA", L"BBB", L"CCC"}},
        {L'X', 0, {L"", L"", L"", L"A"}},
    };
    for (const auto& c : cases) {
        CAPTURE(int(c.letter));
        // get_text returns the current label and then steps. After Z the letter goes back to A and
        // the label grows by one, so 'Y' with one gives Y, Z, AA, BB. A count of 0 gives empty
        // labels until the wrap: X, Y and Z give "", then "A".
        IndexCounter counter{c.letter, c.count};
        for (const wchar_t* expected : c.texts)
            CHECK(counter.get_text() == expected);
    }
}

TEST_CASE("yymmdd texts give the dates Python's datetime knows, every other day is invalid")
{
    for (const DateTextReference& r : date_text_references) {
        CAPTURE(r.yymmdd);
        bool invalid = !r.valid;
        // An invalid text gives the current time, so Now is taken on both sides of the call to
        // bound it.
        const double before = vcl::Now();
        const vcl::TDateTime date = convert_to_date_time(r.yymmdd, &invalid);
        const double after = vcl::Now();
        CHECK(invalid == !r.valid);
        if (r.valid)
            CHECK(date == double(r.serial));
        else
            CHECK((date >= before && date <= after));
    }
}

TEST_CASE("a date text that is short or not all digits is invalid, and nothing past its end is read")
{
    const char* const texts[] = {"", "2", "24051", "2405", "24a517", "2405 7", " 40517", "-40517", "24O517", "\xB2" "40517"};
    for (const char* text : texts) {
        CAPTURE(text);
        // Only the text itself is readable: a read past its terminator would land outside it.
        const std::string copy(text);
        char* exact = new char[copy.size() + 1];
        // The copy includes the terminator, so the buffer holds exactly the text and its end.
        std::copy(copy.c_str(), copy.c_str() + copy.size() + 1, exact);
        bool invalid = false;
        const double before = vcl::Now();
        const vcl::TDateTime date = convert_to_date_time(exact, &invalid);
        CHECK(invalid);
        CHECK((date >= before && date <= vcl::Now()));
        delete[] exact;
    }
    bool invalid = false;
    convert_to_date_time(nullptr, &invalid);
    CHECK(invalid);
    // Characters after the six are not looked at; the flag is optional.
    CHECK(convert_to_date_time("240517 12:00", &invalid) == vcl::EncodeDate(2024, 5, 17));
    CHECK_FALSE(invalid);
    // Two-digit years from 60 up fall in the 1900s and those below 60 in the 2000s: "60" gives
    // 1960 and "59" gives 2059.
    CHECK(convert_to_date_time("600101", nullptr) == vcl::EncodeDate(1960, 1, 1));
    CHECK(convert_to_date_time("590101", nullptr) == vcl::EncodeDate(2059, 1, 1));
}
