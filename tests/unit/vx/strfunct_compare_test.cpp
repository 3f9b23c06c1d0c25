// strfunct: comparisons and roman numerals.
#include "strfunct.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Folds any comparison result to -1, 0 or 1, so checks hold whatever magnitude a comparison
// returns.
int sign(int x) { return (x > 0) - (x < 0); }

std::string roman(int n)
{
    // Greedy from high to low, with the subtractive pairs listed. For 1994: M leaves 994, CM
    // leaves 94, XC leaves 4, then IV, giving MCMXCIV.
    const int values[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
    const char* symbols[] = {"M", "CM", "D", "CD", "C", "XC", "L", "XL", "X", "IX", "V", "IV", "I"};
    std::string text;
    for (int i = 0; i < 13; ++i) {
        for (; n >= values[i]; n -= values[i])
            text += symbols[i];
    }
    return text;
}
} // namespace

TEST_CASE("null-safe comparisons")
{
    // A null string sorts before any string, even the empty one; these cases expect exactly -1 and
    // 1, not just a sign.
    CHECK(str_cmp(nullptr, nullptr) == 0);
    CHECK(str_cmp(nullptr, "") == -1);
    CHECK(str_cmp("", nullptr) == 1);
    CHECK(sign(str_cmp("a", "b")) == -1);
    CHECK(str_icmp("ABC", "abc") == 0);
    CHECK(str_icmp(nullptr, "a") == -1);
    CHECK(wcs_cmp(nullptr, nullptr) == 0);
    CHECK(wcs_cmp(L"a", nullptr) == 1);
    CHECK(sign(wcs_cmp(L"b", L"a")) == 1);
    CHECK(wcs_icmp(L"Abc", L"aBC") == 0);
    CHECK(str_is_empty(static_cast<const char*>(nullptr)));
    CHECK(str_is_empty(""));
    CHECK_FALSE(str_is_empty(" "));
    CHECK(str_is_empty(static_cast<const wchar_t*>(nullptr)));
    CHECK(str_is_empty(L""));
    CHECK_FALSE(str_is_empty(L"x"));

    std::vector<const char*> list = {"pear", "apple", "fig"};
    // The list comes out ordered by string content, so str_ptr_cmp serves as a qsort comparator
    // over an array of string pointers.
    std::qsort(list.data(), list.size(), sizeof(const char*), str_ptr_cmp);
    CHECK(std::string(list[0]) == "apple");
    CHECK(std::string(list[2]) == "pear");
}

TEST_CASE("Polish digit-aware order")
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Digit runs compare by value, so 2 comes before 10 and leading zeros count for nothing. A
    // comma and a dot both mark a decimal part, so 1.50 equals 1,5. Letter case is ignored.
    const Case cases[] = {
        {"plik2", "plik10", -1},
        {"plik10", "plik2", 1},
        {"wersja 1,5", "wersja 1.5", 0},
        {"wersja 1.50", "wersja 1,5", 0},
        {"\xA5", "a", 1},                // Ą after a
        {"\xA5", "b", -1},               // ... and before b
        {"\xB9" "x", "\xA5" "x", 0},     // case folded
        {"\xAF" "aba", "\x8F" "aba", -1}, // Ż before Ź
        {"\xA3\xF3" "d\x9F", "Lodz", 1},   // Ł after L
        {"abc", "ABC", 0},
        {"ab", "abc", -1},
        {"", "", 0},
        {"a1b", "a1c", -1},               // equal numbers: the comparison goes on after them
        {"x 1,2,3", "x 1.2", 1},          // a second separator ends the number; the rest counts
        {"x 1,2,3", "x 1.2,3", 0},
        {"v007", "v7", 0},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.a));
        CAPTURE(std::string(c.b));
        CHECK(sign(strcmp_pl_i_dig(c.a, c.b)) == c.order);
    }
    // Number runs far longer than any fixed buffer compare by value.
    const std::string long_a = "n" + std::string(3000, '9') + "1";
    const std::string long_b = "n" + std::string(3000, '9') + "2";
    CHECK(strcmp_pl_i_dig(long_a.c_str(), long_b.c_str()) == -1);
    CHECK(strcmp_pl_i_dig(("n" + std::string(2000, '9')).c_str(), "n1") == 1);
    CHECK(strcmp_pl_i_dig(nullptr, "a") < 0);
}

TEST_CASE("roman numerals: every canonical numeral 1..3999")
{
    // Round-trips every value through the helper; REQUIRE stops at the first failure instead of
    // reporting thousands.
    for (int n = 1; n <= 3999; ++n) {
        const std::string text = roman(n);
        CAPTURE(text);
        REQUIRE(roman2arabic(text.c_str()) == n);
    }
}

TEST_CASE("roman numerals: the Part's examples and what is refused")
{
    struct Case {
        const char* text;
        int value;
    };
    // Lowercase, bad subtractive pairs, other characters and a trailing space give -1, and the
    // empty string gives 0. Additive forms such as XIIII and MMMM are still accepted.
    const Case cases[] = {
        {"MCMXCIV", 1994}, {"XLII", 42}, {"", 0}, {"IIX", -1}, {"mc", -1}, {"IM", -1},
        {"VX", -1}, {"XIIII", 14}, {"MMMM", 4000}, {"A", -1}, {"X ", -1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CHECK(roman2arabic(c.text) == c.value);
    }
    // Null reads as 0, like the empty string.
    CHECK(roman2arabic(nullptr) == 0);
}
