/*
 * Checks the SysUtils conversions between numbers and text: integer parsing, float formatting in
 * its several forms, FormatFloat pictures, float parsing, Format specifiers and the ASCII-only
 * case functions. Most cases are table-driven, and CAPTURE shows the failing row's input when a
 * CHECK fails. The default TFormatSettings held in point fixes the separators, so the expected
 * texts do not depend on the machine's locale. comma_and_no_break_space gives a second set of
 * separators, which shows that each routine takes them from its settings argument.
 */
#include "vcl/SysUtils.h"

#include "vcl_test_print.h"

#include <doctest/doctest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace vcl;

namespace {

// "." and ",", as the defaults of TFormatSettings: the tables do not depend on the machine's locale.
const TFormatSettings point;

// Comma as the decimal separator and U+00A0 as the thousand separator. If a routine printed ',' or
// '.' without asking its settings, the comparisons with this object would fail.
TFormatSettings comma_and_no_break_space()
{
    TFormatSettings s;
    s.DecimalSeparator = L',';
    s.ThousandSeparator = L'\x00A0';
    return s;
}

const double not_a_number = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

} // namespace

// Each valid text is tried through four routes, and each invalid text through four more. This
// keeps StrToInt, TryStrToInt, StrToIntDef and the UnicodeString methods in agreement.
TEST_CASE("StrToInt takes the whole text and raises EConvertError for anything else")
{
    struct Case {
        const wchar_t* text;
        int value;
    };
    // The hex forms, $1F, 0x1f and X1F, all give 31. $FFFFFFFF is 4294967295 as an unsigned number
    // and comes back as -1, its 32-bit two's complement. The decimal 2147483648 is refused, and so
    // is $100000000, which needs 33 bits. Leading spaces are accepted, but "42 " with a trailing
    // space is not.
    const Case valid[] = {
        {L"0", 0},        {L"123", 123},       {L"-123", -123},  {L"+7", 7},          {L"  42", 42},
        {L"0042", 42},    {L"2147483647", INT_MAX}, {L"-2147483648", INT_MIN}, {L"$1F", 31}, {L"0x1f", 31},
        {L"X1F", 31},     {L"-$10", -16},      {L"$FFFFFFFF", -1},
    };
    for (const auto& c : valid) {
        CAPTURE(UnicodeString(c.text).str());
        CHECK(StrToInt(c.text) == c.value);
        int value = 0;
        CHECK(TryStrToInt(c.text, value));
        CHECK(value == c.value);
        CHECK(StrToIntDef(c.text, -99) == c.value);
        CHECK(UnicodeString(c.text).ToInt() == c.value);
    }
    const wchar_t* const invalid[] = {L"",   L"12a", L"1.5", L"null", L"42 ", L" ", L"2147483648", L"-2147483649",
                                      L"$",  L"0x",  L"- 1", L"$100000000", L"1e3", L"\x0661\x0662", L"--1"};
    for (const wchar_t* text : invalid) {
        CAPTURE(UnicodeString(text).str());
        CHECK_THROWS_AS(StrToInt(text), EConvertError);
        // value starts at 5, so a failed TryStrToInt is shown to leave its output untouched.
        int value = 5;
        CHECK_FALSE(TryStrToInt(text, value));
        CHECK(value == 5);
        CHECK(StrToIntDef(text, -99) == -99);
        CHECK(UnicodeString(text).ToIntDef(-99) == -99);
    }
    // The message quotes the rejected text as given.
    try {
        StrToInt(L"12a");
        FAIL("no exception");
    } catch (const EConvertError& e) {
        CHECK(e.Message == L"'12a' is not a valid integer value");
    }
}

// $FFFFFFFFFFFFFFFF wraps to -1 in the same way $FFFFFFFF does for StrToInt. One above LLONG_MAX
// is refused.
TEST_CASE("StrToInt64 has the 64-bit range")
{
    CHECK(StrToInt64(L"5000000000") == 5000000000LL);
    CHECK(StrToInt64(L"9223372036854775807") == LLONG_MAX);
    CHECK(StrToInt64(L"-9223372036854775808") == LLONG_MIN);
    CHECK(StrToInt64(L"$FFFFFFFFFFFFFFFF") == -1);
    CHECK_THROWS_AS(StrToInt64(L"9223372036854775808"), EConvertError);
    CHECK_THROWS_AS(StrToInt64(L"null"), EConvertError);
}

// The unsigned long long maximum prints as 18446744073709551615, not as -1, so the overload keeps
// the argument's signedness.
TEST_CASE("IntToStr writes any integer type in decimal")
{
    CHECK(IntToStr(0) == L"0");
    CHECK(IntToStr(-42) == L"-42");
    CHECK(IntToStr(INT_MIN) == L"-2147483648");
    CHECK(IntToStr(5000000000LL) == L"5000000000");
    CHECK(IntToStr(std::numeric_limits<unsigned long long>::max()) == L"18446744073709551615");
    CHECK(IntToStr(size_t(7)) == L"7");
}

// Values are rounded to 15 significant digits. 123456789012345 has 15 digits and stays fixed.
// 1234567890123456 has 16, so it turns scientific and its last digit rounds up:
// 1.23456789012346E15. Small values switch at 1E-5, while 0.0001 is still fixed. A positive
// exponent has no sign and no padding, and -0.0 prints without a minus sign.
TEST_CASE("FloatToStr: 15 significant digits, fixed or scientific")
{
    struct Case {
        double value;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, L"0"},
        {-0.0, L"0"},
        {1.5, L"1.5"},
        {-1.5, L"-1.5"},
        {0.1, L"0.1"},
        {100, L"100"},
        {1.0 / 3, L"0.333333333333333"},
        {2.0 / 3, L"0.666666666666667"},
        {123456789012345.0, L"123456789012345"},
        {1234567890123456.0, L"1.23456789012346E15"},
        {1e15, L"1E15"},
        {1e20, L"1E20"},
        {0.0001, L"0.0001"},
        {0.00001, L"1E-5"},
        {-1.5e-7, L"-1.5E-7"},
        {1.7976931348623157e308, L"1.79769313486232E308"},
        {not_a_number, L"NAN"},
        {inf, L"INF"},
        {-inf, L"-INF"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.value);
        CHECK(FloatToStr(c.value, point) == c.text);
    }
}

// Precision counts significant digits and digits counts decimals. In ffExponent, digits is instead
// the minimum number of exponent digits: 2 gives E+00, 3 gives E-004, and 0 gives E+4. With
// ffGeneral and precision 3, 100000 has six integer digits, which is too many, so it prints 1E05
// with a two-digit exponent. With precision 4, 1234.5 fits in fixed form as 1235. -0.001 rounds to
// 0.00 and loses its sign.
TEST_CASE("FloatToStrF in the fixed, number, exponent and general forms")
{
    struct Case {
        double value;
        TFloatFormat format;
        int precision, digits;
        const wchar_t* text;
    };
    const Case cases[] = {
        {1234.5678, ffFixed, 15, 2, L"1234.57"},
        {2.5, ffFixed, 15, 0, L"3"},      // halves round away from zero
        {-2.5, ffFixed, 15, 0, L"-3"},
        {0.125, ffFixed, 15, 2, L"0.13"},
        {1.005, ffFixed, 15, 2, L"1.01"}, // 1.00499999999999989... is 1.005 to 15 digits
        {-0.001, ffFixed, 15, 2, L"0.00"},
        {0.5, ffFixed, 15, 3, L"0.500"},
        // The sizes of the IFC file list: one decimal, at most 10 significant digits.
        {1025 / 1024.0, ffFixed, 10, 1, L"1.0"},
        {1048576 / 1024.0, ffFixed, 10, 1, L"1024.0"},
        {5368709120 / 1048576.0, ffFixed, 10, 1, L"5120.0"},
        {12345678901.5, ffFixed, 10, 1, L"1.23456789E10"}, // more integer digits than the precision
        {1234567.891, ffNumber, 15, 2, L"1,234,567.89"},
        {-1234.5, ffNumber, 15, 1, L"-1,234.5"},
        {999.5, ffNumber, 15, 0, L"1,000"},
        {123, ffNumber, 15, 0, L"123"},
        {1.5, ffExponent, 4, 2, L"1.500E+00"},
        {-12345, ffExponent, 3, 0, L"-1.23E+4"},
        {0, ffExponent, 3, 2, L"0.00E+00"},
        {0.000123, ffExponent, 2, 3, L"1.2E-004"},
        {100000, ffGeneral, 3, 2, L"1E05"},
        {1234.5, ffGeneral, 3, 0, L"1.23E3"},
        {1234.5, ffGeneral, 4, 0, L"1235"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.value);
        CAPTURE(int(c.format));
        CHECK(FloatToStrF(c.value, c.format, c.precision, c.digits, point) == c.text);
    }
    // The same value as the ffNumber row above, with both separators taken from the other
    // settings.
    CHECK(FloatToStrF(1234567.891, ffNumber, 15, 2, comma_and_no_break_space()) == L"1\x00A0" L"234\x00A0" L"567,89");
}

// Sections are split by ';': positive, negative, then zero. An empty negative section ("0.00;")
// falls back to the first picture with a minus sign. "0.00;;zero" prints "zero" for 0.001 because
// the value rounds to 0.00 under the first picture. After E, '+' always prints the sign and '-'
// prints it only for negative exponents. The zeros after E give the minimum number of exponent
// digits. "00.0E+0" puts two digits before the point, so 1234 becomes 12.3E+2. An empty picture
// formats as FloatToStr does.
TEST_CASE("FormatFloat follows its picture")
{
    struct Case {
        const wchar_t* format;
        double value;
        const wchar_t* text;
    };
    const Case cases[] = {
        {L"0.00", 1234.5, L"1234.50"},
        {L"#,##0.00", 1234567.891, L"1,234,567.89"},
        {L"#,##0", -1234567, L"-1,234,567"},
        {L"0.########", 2.5, L"2.5"},
        {L"0.########", 3, L"3"},
        {L"0.########", 1.0 / 3, L"0.33333333"},
        {L"0.##", 1.005, L"1.01"},
        {L"0.0", 0.05, L"0.1"},
        {L"#.##", 0.5, L".5"},
        {L"#", 0, L""},
        {L"0", 2.5, L"3"},
        {L"0", -2.5, L"-3"},
        {L"0", -0.4, L"0"}, // no sign on a value that rounds to zero
        {L"000", 7, L"007"},
        {L"000-000", 123456, L"123-456"},
        {L"\"$\"#,##0.00", 1234.5, L"$1,234.50"},
        {L"0.00 'kg'", 2, L"2.00 kg"},
        {L"0.00;(0.00)", -5, L"(5.00)"},
        {L"0.00;(0.00);zero", 0, L"zero"},
        {L"0.00;;zero", 0.001, L"zero"},
        {L"0.00;", -5, L"-5.00"},
        {L"0.00E+00", 1234, L"1.23E+03"},
        {L"0.0E-0", 0.00012, L"1.2E-4"},
        {L"0.0E-0", 1200, L"1.2E3"},
        {L"00.0E+0", 1234, L"12.3E+2"},
        {L"", 1.5, L"1.5"},
        {L"0.00", not_a_number, L"NAN"},
    };
    for (const auto& c : cases) {
        CAPTURE(UnicodeString(c.format).str());
        CAPTURE(c.value);
        CHECK(FormatFloat(c.format, c.value, point) == c.text);
    }
    // Under the other settings, ',' and '.' in the picture still mean thousand and decimal, but
    // they print as U+00A0 and ','.
    CHECK(FormatFloat(L"#,##0.00", 1234.5, comma_and_no_break_space()) == L"1\x00A0" L"234,50");
}

// Spaces around the number are accepted, unlike the trailing space that StrToInt refuses. inf,
// nan, hex and an exponent that overflows a double (1e999) all raise.
TEST_CASE("StrToFloat takes the whole text with the settings' decimal separator")
{
    struct Case {
        const wchar_t* text;
        double value;
    };
    const Case valid[] = {{L"1.5", 1.5},   {L" 1.5 ", 1.5}, {L"-2", -2},      {L"+3.25", 3.25}, {L"1e3", 1000},
                          {L"1.5E-2", 0.015}, {L".5", 0.5},   {L"5.", 5},       {L"0", 0}};
    for (const auto& c : valid) {
        CAPTURE(UnicodeString(c.text).str());
        CHECK(StrToFloat(c.text, point) == c.value);
    }
    const wchar_t* const invalid[] = {L"",   L" ",     L"1,5", L"1.5.2", L"abc", L"1e",  L"e5",
                                      L".",  L"1 000", L"inf", L"nan",   L"1e999", L"0x10", L"1.5x"};
    for (const wchar_t* text : invalid) {
        CAPTURE(UnicodeString(text).str());
        CHECK_THROWS_AS(StrToFloat(text, point), EConvertError);
    }
    // The decimal separator comes only from the settings: under comma settings "1,5" parses and
    // "1.5" is refused.
    CHECK(StrToFloat(L"1,5", comma_and_no_break_space()) == 1.5);
    CHECK_THROWS_AS(StrToFloat(L"1.5", comma_and_no_break_space()), EConvertError);
    try {
        StrToFloat(L"1.5.2", point);
        FAIL("no exception");
    } catch (const EConvertError& e) {
        CHECK(e.Message == L"'1.5.2' is not a valid floating point value");
    }
}

// %x prints the argument's own width: -1 as an int gives 8 hex digits, and as a long long gives
// 16. Precision on %d counts digits without the sign, so -7 becomes -007. %f defaults to two
// decimals, and 2.25 with one decimal rounds to 2.3. %*d takes its width from the argument list.
// "%1:s %0:s %s" prints "b a b": an explicit index moves the position, and the plain %s goes on
// after index 0.
TEST_CASE("Format fills its specifiers from the arguments")
{
    struct Case {
        UnicodeString produced;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {Format(L"%d. tydzie\x0144", 5), L"5. tydzie\x0144"},
        {Format(L"%s kw. %d", L"I", 2024), L"I kw. 2024"},
        {Format(L"%5d|%-5d|", 42, 42), L"   42|42   |"},
        {Format(L"%.3d|%.3d", 7, -7), L"007|-007"},
        {Format(L"%d", 5000000000LL), L"5000000000"},
        {Format(L"%x|%x|%.4x", 255, -1, 26), L"FF|FFFFFFFF|001A"},
        {Format(L"%x", -1LL), L"FFFFFFFFFFFFFFFF"},
        {Format(L"%f|%.1f|%.0f", 3.14159, 2.25, 2.5), L"3.14|2.3|3"},
        {Format(L"%.2s|%s|%s", L"abc", AnsiString("ansi"), L'c'), L"ab|ansi|c"},
        {Format(L"%*d|%-*d|", 4, 7, 3, 1), L"   7|1  |"},
        {Format(L"%1:s %0:s %s", L"a", L"b"), L"b a b"},
        {Format(L"100%%", {}), L"100%"},
        {Format(L"%s", UnicodeString(L"\x017B\x00F3\x0142w")), L"\x017B\x00F3\x0142w"},
    };
    for (const auto& c : cases)
        CHECK(c.produced == c.expected);
    // 1.25 rounds to "1,3", using the settings' decimal comma.
    CHECK(Format(L"%.1f", {1.25}, comma_and_no_break_space()) == L"1,3");

    // A mismatched argument type and a missing argument give different messages; both quote the
    // format string.
    CHECK_THROWS_WITH_AS(Format(L"%d", L"text"), "Format '%d' invalid or incompatible with argument", EConvertError);
    CHECK_THROWS_WITH_AS(Format(L"%d %d", 1), "No argument for format '%d %d'", EConvertError);
    CHECK_THROWS_AS(Format(L"%s", 5), EConvertError);
    CHECK_THROWS_AS(Format(L"%f", 5), EConvertError);
    CHECK_THROWS_AS(Format(L"%q", 1), EConvertError);
    CHECK_THROWS_AS(Format(L"%", 1), EConvertError);
    // A precision point with no digits after it is refused.
    CHECK_THROWS_AS(Format(L"%.d", 1), EConvertError);
}

// Only ASCII letters fold. \x0105 against \x0104 is compared by code unit, so the result is
// positive and SameText is false.
TEST_CASE("the free case functions change ASCII letters only; CompareText ignores their case")
{
    CHECK(UpperCase(L"abc xyz \x0105\x00E9") == L"ABC XYZ \x0105\x00E9");
    CHECK(LowerCase(L"ABC XYZ \x0104\x00C9") == L"abc xyz \x0104\x00C9");
    struct Case {
        const wchar_t *a, *b;
        int sign;
    };
    const Case cases[] = {
        {L"abc", L"ABC", 0}, {L"abc", L"ABD", -1}, {L"ab", L"abc", -1}, {L"b", L"A", 1}, {L"", L"", 0},
        {L"[", L"a", 1}, // letters fold to upper case, so "[" sorts after "A"
        {L"\x0105", L"\x0104", 1},
    };
    for (const auto& c : cases) {
        CAPTURE(UnicodeString(c.a).str());
        CAPTURE(UnicodeString(c.b).str());
        const int result = CompareText(c.a, c.b);
        // Reduces CompareText's result to -1, 0 or 1, because only the sign is checked.
        CHECK((result > 0) - (result < 0) == c.sign);
        CHECK(SameText(c.a, c.b) == (c.sign == 0));
    }
}
