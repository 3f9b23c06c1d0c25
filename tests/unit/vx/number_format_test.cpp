// Number and date formatting: the format ring, rounding ties, grouping with 0xA0, the locale's
// separator, negative zero, large magnitudes against Python's formatting (number_references.h),
// numbers too long for a ring buffer; dates against Python's datetime (date_references.h).
#include "date_references.h"
#include "number_references.h"
#include "vx_number_format.h"
#include "vx_str.h"

#include <doctest/doctest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace {

// The locale's decimal separator for one test.
struct Separator {
    // The member initialiser runs before the constructor body, so saved holds the separator in use
    // before this test changed it.
    wchar_t saved = vcl::FormatSettings.DecimalSeparator;
    explicit Separator(wchar_t ds) { vcl::FormatSettings.DecimalSeparator = ds; }
    ~Separator() { vcl::FormatSettings.DecimalSeparator = saved; }
};

// Flag sets a global bool for one scope and restores the earlier value when the scope ends.
struct Flag {
    bool& flag;
    bool saved;
    Flag(bool& f, bool v) : flag(f), saved(f) { flag = v; }
    ~Flag() { flag = saved; }
};

// A null result turns into "(null)" instead of being passed to std::string, and then shows up in a
// failed check.
std::string str(const char* s) { return s ? s : "(null)"; }

// A formatted text as plain printf would give it: without group marks, with "." as separator.
std::string plain(const char* s)
{
    std::string out;
    // Dropping the 0xA0 group marks and turning ',' into '.' makes grouped, locale-formatted text
    // comparable with plain reference text. The cast to unsigned char is needed because 0xA0 is
    // negative as a signed char.
    for (const char* p = s; p && *p; ++p)
        if (static_cast<unsigned char>(*p) != 0xA0)
            out += *p == ',' ? '.' : *p;
    return out;
}

std::string plain(const wchar_t* s)
{
    std::string out;
    for (const wchar_t* p = s; p && *p; ++p)
        if (*p != 0xA0)
            out += *p == L',' ? '.' : char(*p);
    return out;
}

std::string exponent_form(double x)
{
    char text[64];
    // "%.18e" gives eighteen digits after the point, the form the formatters are expected to use
    // where fixed notation would not fit.
    std::snprintf(text, sizeof text, "%.18e", x);
    return text;
}

} // namespace

TEST_CASE("Rounding: halves away from zero, also halves that binary leaves a hair low")
{
    struct Case {
        double x;
        int decimals;
        double expected;
    };
    // 2.675 and 1.005 are stored a little below the half, yet the expected results round up.
    // -0.004 rounds to zero with decimals 2, and its sign is checked below.
    const Case cases[] = {
        {1.005, 2, 1.01}, {2.675, 2, 2.68}, {-2.675, 2, -2.68}, {0.5, 0, 1}, {-0.5, 0, -1},
        {1.4999, 0, 1},   {0.125, 2, 0.13}, {1234.56789, 3, 1234.568}, {-0.004, 2, 0}, {0.0000005, 6, 0.000001},
    };
    for (const Case& c : cases) {
        CAPTURE(c.x);
        CAPTURE(c.decimals);
        CHECK(round_double(c.x, c.decimals) == doctest::Approx(c.expected).epsilon(1e-12));
    }
    double p = 12.345;
    // round_cena rounds in place to two decimals: 12.345 becomes 12.35.
    round_cena(&p);
    CHECK(p == doctest::Approx(12.35));
    CHECK(std::signbit(round_double(-0.004, 2))); // the sign is put back, even on zero

    // round_up_to_int rounds away from zero, so -1.2 gives -2 and 2.1 gives 3. An excess as small
    // as in 2.00000000001 is dropped.
    CHECK(round_up_to_int(-1.2) == -2);
    CHECK(round_up_to_int(2.00000000001) == 2); // within the tolerance
    CHECK(round_up_to_int(2.1) == 3);
    CHECK(round_up_to_int(0) == 0);
}

TEST_CASE("Amounts, prices, quantities and multipliers with a comma locale")
{
    Separator comma(L',');
    struct Case {
        const char* what;
        std::string got;
        const char* expected;
    };
    // The results are copied into std::string when each case is built. This matters because there
    // are more calls here than buffers in the format ring, and later calls reuse earlier buffers.
    // Note that an exact zero gives an empty text, while -0.004 gives "-0,00".
    const Case cases[] = {
        {"grouped", format_wartosc(1234567.891, 2), "1\xA0" "234\xA0" "567,89"},
        {"negative tie", format_wartosc(-1234.5, 0), "-1\xA0" "235"},
        {"tie a hair low", format_wartosc(2.675, 2), "2,68"},
        {"not zero before rounding", format_wartosc(-0.004, 2), "-0,00"},
        {"zero", format_wartosc(0, 2), ""},
        {"negative zero", format_wartosc(-0.0, 2), ""},
        {"exponent above 1e18", format_wartosc(2e18, 0), "2,000000000000000000e+18"},
        {"1e18 itself is fixed", format_wartosc(1e18, 2),
         "1\xA0" "000\xA0" "000\xA0" "000\xA0" "000\xA0" "000\xA0" "000,00"},
        {"price of 1e18 is fixed", format_cena(-1e18), "-1\xA0" "000\xA0" "000\xA0" "000\xA0" "000\xA0" "000\xA0" "000,00"},
        {"price above 1e18", format_cena(1.5e18), "1,500000000000000000e+18"},
        {"percent", format_percent(12.345), "12,35"},
        {"price", format_cena(1234.5), "1\xA0" "234,50"},
        {"price below 0.001", format_cena(0.0004), ""},
        {"zero without a minus", format_wartosc_zero(-0.004, 2, true, true), "0,00"},
        {"plain", format_wartosc_zero(-1234.567, 2, false, false), "-1234.57"},
        {"quantity", format_ilosc(2.5), "2,5"},
        {"whole quantity", format_ilosc(3.0), "3"},
        {"quantity rounded to 1e-6", format_ilosc(1234.0000004), "1\xA0" "234"},
        {"quantity that rounds to 0", format_ilosc(0.0000004), ""},
        {"negative quantity", format_ilosc(-0.1234567), "-0,123457"},
        {"huge quantity is fixed", format_ilosc(1e20), "100\xA0" "000\xA0" "000\xA0" "000\xA0" "000\xA0" "000\xA0" "000"},
        {"multiplier 1", format_krotnosc(1.0, 2), ""},
        {"multiplier", format_krotnosc(1.5, 2), "1,50"},
        {"ex: one decimal kept", format_wartosc_ex(2.5, 4, 1), "2,5"},
        {"ex: all removed", format_wartosc_ex(2.0, 4, 0), "2"},
        {"ex: minimum kept", format_wartosc_ex(2.0, 4, 2), "2,00"},
        {"ex: no decimals, zeros of the integer stay", format_wartosc_ex(10.0, 0, 0), "10"},
        {"ex: grouped", format_wartosc_ex(1234.5, 2, 0), "1\xA0" "234,5"},
        {"int not zero", format_int_not_zero(0), ""},
        {"int negative", format_int_not_zero(-5), "-5"},
        {"int grouped", format_int_with_delimiter(1234567), "1\xA0" "234\xA0" "567"},
        {"int grouped zero", format_int_with_delimiter(0), ""},
        {"int", int_to_str(-2147483647 - 1), "-2147483648"},
        {"cena_to_str keeps the point", cena_to_str(1234.5), "1234.50"},
        {"double_to_str", double_to_str(1.0 / 3, true), "0,333333333333333"},
        {"double_to_str point", double_to_str(0.1, false), "0.1"},
        {"double_to_str_dokl", double_to_str_dokl(2.5, 3, true), "2,500"},
        {"value_to_str", value_to_str(1.5), "1,500000"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        CHECK(c.got == c.expected);
    }
    // The wide variant follows the same rules and groups with U+00A0.
    CHECK(std::wstring(format_wartosc_exw(2.5, 4, 1)) == L"2,5");
    CHECK(std::wstring(format_wartosc_exw(-1234.0, 2, 0)) == L"-1\u00A0" L"234");
    CHECK(std::wstring(int_to_wstr(-17)) == L"-17");

    {
        // While show_zero_cena is set, a price that rounds to zero prints "0,00" instead of an
        // empty text. The check after the blocks shows the flags are restored.
        Flag zero(show_zero_cena, true);
        CHECK(str(format_cena(0.0004)) == "0,00");
    }
    {
        Flag zero(show_zero_ilosc, true);
        CHECK(str(format_ilosc(0, 2)) == "0,00");
    }
    CHECK(str(format_ilosc(0, 2)) == "");

    // int64_to_hex_str takes the value by pointer and prints upper-case digits with no leading
    // zeros.
    const unsigned long long v = 0xDEADBEEF12ULL;
    CHECK(str(int64_to_hex_str(&v)) == "DEADBEEF12");
}

TEST_CASE("Large magnitudes: amounts and prices take the exponent form above 1e18, the rest stay fixed while they fit")
{
    Separator comma(L',');
    for (const NumberReference& r : number_references) {
        CAPTURE(r.value);
        CAPTURE(r.decimals);
        // A reference longer than 100 characters would not fit the narrow ring buffer, so the
        // exponent form is expected instead.
        const bool fits = std::strlen(r.fixed) <= 100;
        const std::string fixed = fits ? r.fixed : exponent_form(r.value);
        // With true, true the value is grouped and uses the locale's comma, so plain() turns it
        // back before comparing. With false, false the output is compared as it stands.
        CHECK(plain(format_wartosc_zero(r.value, r.decimals, true, true)) == fixed);
        CHECK(str(format_wartosc_zero(r.value, r.decimals, false, false)) == fixed);
        CHECK(plain(format_wartosc_ex(r.value, r.decimals, r.decimals)) == fixed);
        // A multiplier of exactly 1 prints an empty text, so that value is left out.
        if (r.value != 1.0)
            CHECK(plain(format_krotnosc(r.value, r.decimals)) == fixed);
        CHECK(str(double_to_str_dokl(r.value, r.decimals, false)) == fixed);
        if (r.decimals == 2)
            CHECK(str(cena_to_str(r.value)) == fixed);
        if (r.decimals == 6)
            CHECK(plain(value_to_str(r.value)) == fixed);
        // The wide ring buffer holds 49 characters.
        const std::string wide = std::strlen(r.fixed) <= 49 ? std::string(r.fixed) : exponent_form(r.value);
        CHECK(plain(format_wartosc_exw(r.value, r.decimals, r.decimals)) == wide);
        // Amounts round first; above 1e18 no decimals are left to round.
        if (std::fabs(r.value) >= 1e17) {
            const std::string amount = std::fabs(r.value) > 1e18 ? exponent_form(r.value) : fixed;
            CHECK(plain(format_wartosc(r.value, r.decimals)) == amount);
            if (r.decimals == 2)
                CHECK(plain(format_cena(r.value)) == amount);
        }
    }
}

TEST_CASE("Every result fits its ring buffer, however large the number")
{
    // The values include infinity and -9.99e17, just under the point where the exponent form
    // starts.
    const double values[] = {1e300, -1e300, 1e17, -9.99e17, 1e18, HUGE_VAL};
    for (const double x : values) {
        CAPTURE(x);
        // The nine pointers are all taken before any check. This is fewer than the twenty ring
        // buffers, so no text is overwritten before it is measured.
        for (const char* s : {format_wartosc(x, 6), format_cena(x), format_wartosc_zero(x, 6, true, true),
                              format_ilosc(x), format_krotnosc(x, 6), format_wartosc_ex(x, 6, 0), cena_to_str(x),
                              double_to_str_dokl(x, 60, true), value_to_str(x)})
            CHECK(std::strlen(s) <= 100);
        // The wide results have their own limit of 49 characters.
        CHECK(std::wcslen(format_wartosc_exw(x, 6, 0)) <= 49);
    }
    CHECK(str(format_wartosc(-9.99e17, 0)) == "-999\xA0" "000\xA0" "000\xA0" "000\xA0" "000\xA0" "000");
}

TEST_CASE("The format ring: twenty buffers, the twenty-first call overwrites the first")
{
    // Twenty calls give twenty different buffer addresses. The twenty-first call returns the first
    // address again and replaces its text.
    const char* first = format_int_not_zero(1);
    std::set<const char*> seen{first};
    for (int i = 2; i <= 20; ++i)
        seen.insert(format_int_not_zero(i));
    CHECK(seen.size() == 20);
    CHECK(str(first) == "1");
    const char* twenty_first = format_int_not_zero(21);
    CHECK(twenty_first == first);
    CHECK(str(first) == "21");
}

TEST_CASE("Group separators, decimal separators and decimals in a text")
{
    struct Case {
        const char* in;
        int width;
        const char* out;
    };
    // Width 0 groups every case. "1234567" grouped has 9 characters, so width 9 allows the
    // grouping and width 8 leaves the text unchanged. put_commas also turns the ',' in "1234,5"
    // into '.'.
    const Case cases[] = {
        {"1234.5", 6, "1234.5"}, // 5 places needed, 4 left
        {"1234,5", 0, "1\xA0" "234.5"},
        {"-123", 0, "-123"},
        {"-1234", 0, "-1\xA0" "234"},
        {"123456", 0, "123\xA0" "456"},
        {"1234567", 9, "1\xA0" "234\xA0" "567"},
        {"1234567", 8, "1234567"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.in);
        CAPTURE(c.width);
        char buffer[64];
        std::strcpy(buffer, c.in);
        CHECK(std::string(put_commas(buffer, c.width)) == c.out);
    }
    wchar_t wide[32] = L"-1234567.25";
    CHECK(std::wstring(put_commas(wide, 0)) == L"-1\u00A0" L"234\u00A0" L"567.25");

    // edit_commas returns the new length and moves the caret by the marks added before it: "12345"
    // with caret 5 becomes "12 345", length 6, caret 6.
    char edit[32] = "12345";
    int caret = 5;
    CHECK(edit_commas(edit, &caret) == 6);
    CHECK(caret == 6);
    CHECK(std::string(edit) == "12\xA0" "345");
    std::strcpy(edit, "1\xA0" "234\xA0" "56");
    // Text that is already grouped is grouped again from scratch: "1 234 56", 8 characters,
    // becomes "123 456", 7. Unlike put_commas, edit_commas keeps the comma, and a caret at 0 stays
    // at 0.
    caret = 8;
    CHECK(edit_commas(edit, &caret) == 7);
    CHECK(std::string(edit) == "123\xA0" "456");
    caret = 0;
    std::strcpy(edit, "1234,5");
    CHECK(edit_commas(edit, &caret) == 7);
    CHECK(caret == 0);
    CHECK(std::string(edit) == "1\xA0" "234,5");

    char cleared[32];
    // clear_all_commas writes into a separate buffer and drops every 0xA0 mark.
    CHECK(std::string(clear_all_commas(cleared, "1\xA0" "234\xA0" "5")) == "12345");
    char commas[] = "1,2,3";
    CHECK(std::string(change_comma_into_period(commas)) == "1.2.3");
    CHECK(change_comma_into_period(nullptr) == nullptr);

    Separator comma(L',');
    // Every '.' becomes the locale's separator, and change_DS_to_dot reverses this in the same
    // buffer.
    char dots[] = "1.5.";
    CHECK(std::string(change_dot_to_DS(dots)) == "1,5,");
    CHECK(std::string(change_DS_to_dot(dots)) == "1.5.");
    vcl::AnsiString a;
    change_dot_to_DS(a, "2.5");
    CHECK(a.str() == "2,5");
    change_DS_to_dot(a, "2,5");
    CHECK(a.str() == "2.5");
    // change_ds_separator_to_DS replaces only the first '.': "a.b.c" becomes "a,b.c". A text that
    // already has a comma is left alone.
    for (const auto& [in, out] : {std::pair{L"1.5", L"1,5"}, {L"1,5", L"1,5"}, {L"a.b.c", L"a,b.c"}, {L"12", L"12"}}) {
        vcl::UnicodeString s = in;
        change_ds_separator_to_DS(&s);
        CHECK(s == out);
    }
    // The count is the number of digits after the separator, and either ',' or '.' is accepted.
    CHECK(find_value_round("3,14159265") == 6);
    CHECK(find_value_round("12") == 0);
    CHECK(find_value_round("1.25") == 2);
    CHECK(find_value_round(L"0,5") == 1);

    long flags = 0xF5;
    set_text_left_right_flags(&flags, 2);
    CHECK(flags == 0xF6);
    const char* formats[] = {"# ### ### ##0", "# ### ### ##0.0", "# ### ### ##0.00", "# ### ### ##0.000",
                             "# ### ### ##0.0000", "# ### ### ##0.00000", "# ### ### ##0.000000", "# ### ### ##0.000"};
    // Decimals 0 to 6 give that many zeros after the point, and 7 gives the three-decimal form.
    for (int d = 0; d < 8; ++d)
        CHECK(vcl::AnsiString(get_excel_number_format(d)).str() == formats[d]);
}

TEST_CASE("Text to number: the locale's separator, finite values only")
{
    Separator comma(L',');
    double x = -7;
    // str_to_double reads the locale's comma. On any rejected text, including "1.5", values out of
    // range, INF and NAN, x keeps its earlier value.
    CHECK(str_to_double("1,5", &x));
    CHECK(x == 1.5);
    x = -7;
    for (const char* bad : {"abc", "", "1.5", "1e400", "-1e400", "INF", "NAN"}) {
        CAPTURE(bad);
        CHECK_FALSE(str_to_double(bad, &x));
        CHECK(x == -7);
    }
    CHECK(str_to_double(L"-2,25", &x));
    CHECK(x == -2.25);
    // str_to_double_ex reads '.', and on failure it sets x to 0 instead of keeping it.
    CHECK(str_to_double_ex("1.5", &x));
    CHECK(x == 1.5);
    CHECK_FALSE(str_to_double_ex("x", &x));
    CHECK(x == 0);
    CHECK(str_to_double_ex(L"3.25", &x));
    CHECK(x == 3.25);
    VxStr s;
    s.set("4,5");
    // A value out of range returns the given default, 9.
    CHECK(str_to_double_def(s, 9) == 4.5);
    s.set("1e999");
    CHECK(str_to_double_def(s, 9) == 9);

    // double_from_str skips U+00A0 group marks and reads the comma. A text it cannot read gives 0.
    CHECK(double_from_str(L"1\u00A0" L"234,5") == 1234.5);
    CHECK(double_from_str(L"x") == 0);
    CHECK(hex_str_to_int64("ff") == 255);
    // Text that is not hex gives 0, and so does a null pointer.
    CHECK(hex_str_to_int64("zz") == 0);
    CHECK(hex_str_to_int64(nullptr) == 0);

    CHECK(create_id32() != create_id32());
    unsigned long long a = 0, b = 0;
    CHECK(create_id64(&a));
    CHECK(create_id64(&b));
    CHECK(a != b);
}

TEST_CASE("Dates against Python's datetime")
{
    Vx_Short_Date packed;
    // set returns the packed value, 12565 for 2024-05-17, and get unpacks the same date. A packed
    // 0 formats as null.
    CHECK(packed.set(2024, 5, 17) == 12565);
    int y = 0, m = 0, d = 0;
    packed.get(&y, &m, &d);
    CHECK((y == 2024 && m == 5 && d == 17));
    CHECK(str(format_date(packed)) == "2024-05-17");
    CHECK(packed.set(0) == 0);
    CHECK(format_date(packed) == nullptr);

    for (const DateReference& r : date_references) {
        CAPTURE(r.serial);
        // Adding 0.75 gives the date a time of day, which format_date has to drop.
        CHECK(str(format_date(vcl::TDateTime(r.serial) + 0.75)) == r.iso);
        CHECK(str(prepare_date(vcl::TDateTime(r.serial))) == r.yymmdd);
        CHECK(str(prepare_date(r.year, r.month, r.day)) == r.yymmdd);
        // The yymmdd form maps to the 2000s, as "240517" becoming 2024-05-17 shows. So only
        // references from 20xx are checked back.
        if (r.year / 100 == 20)
            CHECK(str(format_to_yyyy_mm_dd(r.yymmdd)) == r.iso);
        // The packed date is checked only for years 2000 to 2127.
        if (r.year >= 2000 && r.year <= 2127) {
            Vx_Short_Date s;
            s.set(r.serial);
            s.get(&y, &m, &d);
            CHECK((y == r.year && m == r.month && d == r.day));
            CHECK(str(format_date(s)) == r.iso);
        }
    }
    CHECK(str(format_date(2024, 1, 2)) == "2024-01-02");
    // A year below 1000 is padded with a space to four characters.
    CHECK(str(format_date(999, 12, 31)) == " 999-12-31");
    // Month 0 is refused with null.
    CHECK(prepare_date(2024, 0, 1) == nullptr);

    CHECK(str(format_to_yyyy_mm_dd("240517")) == "2024-05-17");
    CHECK(format_to_yyyy_mm_dd("2405") == nullptr); // would be read past its end
    CHECK(format_to_yyyy_mm_dd(nullptr) == nullptr);

    Vx_Short_Date today;
    today.set_today();
    SYSTEMTIME now;
    GetLocalTime(&now);
    today.get(&y, &m, &d);
    // set_today has to match the local date reported by GetLocalTime.
    CHECK((y == now.wYear && m == now.wMonth && d == now.wDay));
}
