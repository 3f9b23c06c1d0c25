// The code-page tables against Python's codecs (reference_tables.h) and the Part's own pairs:
// every entry a table changes must be what the codecs say, and every other byte must pass
// unchanged (the tables are partial on purpose).
#include "reference_tables.h"
#include "vx_codepage.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace {

// The nine Polish letters (lower, upper) as the Part lists them.
struct Pair {
    unsigned char lower, upper;
};
// The order matches mazovia_pairs, so index i names the same letter in both arrays; the
// Mazovia-to-1250 test relies on this.
const Pair w1250_pairs[] = {{0xB9, 0xA5}, {0xE6, 0xC6}, {0xEA, 0xCA}, {0xB3, 0xA3}, {0xF1, 0xD1},
                            {0xF3, 0xD3}, {0x9C, 0x8C}, {0x9F, 0x8F}, {0xBF, 0xAF}};
const Pair mazovia_pairs[] = {{0x86, 0x8F}, {0x8D, 0x95}, {0x91, 0x90}, {0x92, 0x9C}, {0xA4, 0xA5},
                              {0xA2, 0xA3}, {0x9E, 0x98}, {0xA6, 0xA0}, {0xA7, 0xA1}};

// These are exactly the bytes the upper-case table may change; every other byte must map to
// itself.
std::set<unsigned> w1250_lower_letters()
{
    std::set<unsigned> s;
    for (unsigned c = 'a'; c <= 'z'; ++c)
        s.insert(c);
    for (const Pair& p : w1250_pairs)
        s.insert(p.lower);
    return s;
}

std::set<unsigned> w1250_upper_letters()
{
    std::set<unsigned> s;
    for (unsigned c = 'A'; c <= 'Z'; ++c)
        s.insert(c);
    for (const Pair& p : w1250_pairs)
        s.insert(p.upper);
    return s;
}

// Builds a string from byte values, so expected sort keys can be written as numbers.
std::string bytes(std::initializer_list<unsigned char> list) { return std::string(list.begin(), list.end()); }

} // namespace

TEST_CASE("case tables change a-z and the nine Polish letters as cp1250 does, and nothing else")
{
    const auto lower = w1250_lower_letters();
    const auto upper = w1250_upper_letters();
    // The loop covers all 256 bytes, so any extra entry in either table fails a check.
    for (unsigned b = 0; b < 256; ++b) {
        CAPTURE(b);
        if (lower.count(b))
            CHECK(w1250_upper_table[b] == cp1250_upper[b]);
        else
            CHECK(w1250_upper_table[b] == b);
        if (upper.count(b))
            CHECK(w1250_lower_table[b] == cp1250_lower[b]);
        else
            CHECK(w1250_lower_table[b] == b);
    }
    // The last byte is not among the nine pairs and stays unchanged in both directions.
    char text[] = "za\xBF\xF3\xB3\xE6 \x9A"; // zażółć š
    CHECK(std::string(w1250_to_upper(text)) == "ZA\xAF\xD3\xA3\xC6 \x9A");
    CHECK(std::string(w1250_to_lower(text)) == "za\xBF\xF3\xB3\xE6 \x9A");
    // A null string is returned as null, not dereferenced.
    CHECK(w1250_to_upper(nullptr) == nullptr);
    CHECK(w1250_to_u('\xB9') == 0xA5);
    CHECK(w1250_to_l('\xA5') == 0xB9);
    // 0xFF is not in the upper-case set, so lowering leaves it as it is.
    CHECK(w1250_to_l('\xFF') == 0xFF);
}

TEST_CASE("polish_to_upper_seq upper-cases a-z and the Mazovia letters only")
{
    for (unsigned b = 0; b < 256; ++b) {
        CAPTURE(b);
        // Subtracting 32 maps ASCII a-z to A-Z: for example, 'a' (0x61) becomes 'A' (0x41).
        unsigned expected = b >= 'a' && b <= 'z' ? b - 32 : b;
        for (const Pair& p : mazovia_pairs) {
            if (p.lower == b)
                expected = p.upper;
        }
        CHECK(polish_to_upper_seq[b] == expected);
    }
}

TEST_CASE("ISO-8859-2 tables swap exactly the six letters whose codes differ, as the codecs do")
{
    // Each set lists the only bytes its table may change. Their images must equal the reference
    // codec's; all other bytes must be identity.
    const std::set<unsigned> changed_from_w1250 = {0x8C, 0x8F, 0x9C, 0x9F, 0xA5, 0xB9};
    const std::set<unsigned> changed_from_iso = {0xA6, 0xAC, 0xB6, 0xBC, 0xA1, 0xB1};
    for (unsigned b = 0; b < 256; ++b) {
        CAPTURE(b);
        CHECK(w1250_to_iso2_table[b] == (changed_from_w1250.count(b) ? unsigned(cp1250_to_iso2[b]) : b));
        CHECK(iso2_to_w1250_table[b] == (changed_from_iso.count(b) ? unsigned(iso2_to_cp1250[b]) : b));
    }
    char text[] = "\x9C\xB3";
    CHECK(std::string(w1250_iso2(text)) == "\xB6\xB3");
    CHECK(std::string(iso2_w1250(text)) == "\x9C\xB3");
    char copy[8] = {};
    CHECK(std::string(w1250_iso2_ds(copy, "\xA5x")) == "\xA1x");
    CHECK(std::string(iso2_w1250_ds(copy, "\xA1x")) == "\xA5x");
    // The dsl forms copy exactly n bytes. The third source byte is ignored and the destination's
    // last two '#' are left as they were, so no terminator is written.
    char exact[4] = {'#', '#', '#', '#'};
    w1250_iso2_dsl(exact, "\x8C\x8F\x9C", 2);
    CHECK(std::string(exact, 4) == "\xA6\xAC##");
    iso2_w1250_dsl(exact, "\xA6\xAC", 2);
    CHECK(std::string(exact, 2) == "\x8C\x8F");
}

TEST_CASE("code page 852 letters reach Mazovia and, through it, the letters cp852 means in cp1250")
{
    const std::set<unsigned> changed = {0x86, 0x88, 0x8D, 0x8F, 0x97, 0x98, 0x9D, 0xA4, 0xA5,
                                        0xA8, 0xA9, 0xAB, 0xBD, 0xBE, 0xE0, 0xE3, 0xE4};
    for (unsigned b = 0x86; b <= 0xE4; ++b) {
        CAPTURE(b);
        // The table starts at byte 0x86, hence b - 0x86. An entry of 0 means "not changed".
        const unsigned entry = cp852_to_mazovia_table[b - 0x86];
        if (!changed.count(b)) {
            CHECK(entry == 0);
            continue;
        }
        // cp852 -> Mazovia -> Windows-1250 must land where Python's cp852 -> cp1250 lands.
        CHECK(mazovia_to_w1250_table[entry - 0x80] == unsigned(cp852_to_cp1250[b]));
    }
    // ó and Ó have the same codes in 852 and Mazovia.
    CHECK(cp852_to_cp1250[0xA2] == 0xF3);
    CHECK(cp852_to_cp1250[0xE0] == 0xD3);
    char text[] = "\x85\x86\xA5\xE4\xE5";
    // Worked example: 0x85 and 0xE5 are outside the changed set and stay, while 0x86, 0xA5 and
    // 0xE4 become 0x8D, 0x86 and 0xA4.
    CHECK(std::string(dos_maz(text)) == "\x85\x8D\x86\xA4\xE5");
    CHECK(dos_maz(nullptr) == nullptr);
}

TEST_CASE("Mazovia to Windows-1250 maps the nine pairs and the listed symbols, nothing else")
{
    const Pair symbols[] = {{0xB3, 0xEE}, {0xBD, 0xA7}, {0xBF, 0xE9}, {0xF2, 0xA0}, {0xF8, 0xB0}, {0xFA, 0xB7}};
    for (unsigned b = 0x80; b < 0x100; ++b) {
        CAPTURE(b);
        unsigned expected = b;
        // Index i links a Mazovia byte to the cp1250 byte of the same letter in either case.
        for (size_t i = 0; i < 9; ++i) {
            if (mazovia_pairs[i].lower == b)
                expected = w1250_pairs[i].lower;
            if (mazovia_pairs[i].upper == b)
                expected = w1250_pairs[i].upper;
        }
        for (const Pair& s : symbols) {
            if (s.lower == b)
                expected = s.upper;
        }
        CHECK(mazovia_to_w1250_table[b - 0x80] == expected);
    }
    char text[] = "\x8F\x86 \x9D";
    // 0x8F and 0x86 are the first Mazovia pair, mapped to the first cp1250 pair. 0x9D is neither a
    // pair nor a listed symbol, so it passes unchanged.
    CHECK(std::string(maz_ibm(text)) == "\xA5\xB9 \x9D");
    CHECK(maz_ibm(nullptr) == nullptr);
}

TEST_CASE("w1250_ascii strips the diacritics of the Polish letters as Unicode decomposition does")
{
    // Every byte from 0x80 up that is not listed here must pass unchanged.
    const Pair listed[] = {
        {0x86, 0x61}, {0x8C, 0x53}, {0x8D, 0x63}, {0x8F, 0x5A}, {0x90, 0x45}, {0x91, 0x65}, {0x92, 0x6C},
        {0x95, 0x43}, {0x98, 0x53}, {0x9A, 0x73}, {0x9C, 0x73}, {0x9E, 0x73}, {0x9F, 0x7A}, {0xA0, 0x5A},
        {0xA1, 0x5A}, {0xA2, 0x6F}, {0xA3, 0x4C}, {0xA4, 0xF1}, {0xA5, 0x41}, {0xA6, 0x7A}, {0xA7, 0x7A},
        {0xAF, 0x5A}, {0xB3, 0x6C}, {0xB4, 0x27}, {0xB9, 0x61}, {0xBF, 0x7A}, {0xC6, 0x43}, {0xCA, 0x45},
        {0xD1, 0x4E}, {0xD3, 0x4F}, {0xE6, 0x63}, {0xEA, 0x65}, {0xF1, 0x6E}, {0xF3, 0x6F}, {0xF6, 0x6F},
        {0xF8, 0xB0}, {0xFA, 0xB7},
    };
    for (unsigned b = 0x80; b < 0x100; ++b) {
        CAPTURE(b);
        unsigned expected = b;
        for (const Pair& p : listed) {
            if (p.lower == b)
                expected = p.upper;
        }
        CHECK(w1250_ascii_table[b - 0x80] == expected);
    }
    // Every Windows-1250 Polish letter (and š, ö) folds to the base letter Python finds.
    const unsigned polish[] = {0x8C, 0x8F, 0x9A, 0x9C, 0x9F, 0xA3, 0xA5, 0xAF, 0xB3, 0xB9, 0xBF,
                               0xC6, 0xCA, 0xD1, 0xD3, 0xE6, 0xEA, 0xF1, 0xF3, 0xF6};
    for (unsigned b : polish) {
        CAPTURE(b);
        if (b == 0xA3 || b == 0xB3) // Ł and ł have no decomposition; the table gives L and l
            CHECK(w1250_ascii_table[b - 0x80] == (b == 0xA3 ? 'L' : 'l'));
        else
            CHECK(w1250_ascii_table[b - 0x80] == unsigned(cp1250_ascii_fold[b]));
    }
    // The literal is split so that the 'd' after \xF3 is not read as part of the hex escape.
    char text[] = "\xA3\xF3" "d\x9F abc";
    CHECK(std::string(w1250_ascii(text)) == "Lodz abc");
}

TEST_CASE("character classes")
{
    for (unsigned b = 0; b < 256; ++b) {
        CAPTURE(b);
        const unsigned bits = w1250_ctype[b];
        // Besides ASCII tab through carriage return and the space, bytes 0xA0 and 0xB7 also count
        // as space.
        const bool space = (b >= 0x09 && b <= 0x0D) || b == 0x20 || b == 0xA0 || b == 0xB7;
        CHECK(((bits & W1250_SPACE) != 0) == space);
        CHECK(((bits & W1250_DIGIT) != 0) == (b >= '0' && b <= '9'));
        CHECK(((bits & W1250_HEX) != 0) == ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f')));
        CHECK(((bits & W1250_CONTROL) != 0) == (b < 0x20 || b == 0x7F));
        CHECK(((bits & W1250_BLANK) != 0) == (b == 0x20 || b == 0xB7));
        // Every high byte except these two carries both the upper and the lower bit.
        const bool high_letter = b >= 0x80 && b != 0xA0 && b != 0xB7;
        CHECK(((bits & W1250_UPPER) != 0) == ((b >= 'A' && b <= 'Z') || high_letter));
        CHECK(((bits & W1250_LOWER) != 0) == ((b >= 'a' && b <= 'z') || high_letter));
        // The range is limited to 0x21-0x7E, where std::isalnum in the default C locale gives
        // plain ASCII letters and digits.
        const bool punct = b > 0x20 && b < 0x7F && !std::isalnum(int(b));
        CHECK(((bits & W1250_PUNCT) != 0) == punct);
    }
}

TEST_CASE("collation weights follow the Polish alphabet, Ż before Ź")
{
    // The alphabet in cp1250, upper and lower case.
    const char* upper = "A\xA5" "BC\xC6" "DE\xCA" "FGHIJKL\xA3" "MN\xD1" "O\xD3" "PQRS\x8C" "TUVWXYZ\xAF\x8F";
    const char* lower = "a\xB9" "bc\xE6" "de\xEA" "fghijkl\xB3" "mn\xF1" "o\xF3" "pqrs\x9C" "tuvwxyz\xBF\x9F";
    for (int k = 0; k < 35; ++k) {
        CAPTURE(k);
        CHECK(w1250_sort_weights[static_cast<unsigned char>(upper[k])] == 0x41 + k);
        CHECK(w1250_sort_weights[static_cast<unsigned char>(lower[k])] == 0x41 + k);
    }
    // Bytes up to '@' weigh their own value.
    for (unsigned b = 0; b <= 0x40; ++b)
        CHECK(w1250_sort_weights[b] == b);
    // The six bytes from '[' to '`' take 0x64-0x69, right after the last letter's 0x63.
    for (unsigned b = 0x5B; b <= 0x60; ++b)
        CHECK(w1250_sort_weights[b] == 0x64 + (b - 0x5B));
    // The rest ascend from 0x8D in byte order; the middle dot weighs as the blank but uses up
    // 0xC1; 0x6A-0x8C are never given.
    CHECK(w1250_sort_weights[0x7B] == 0x8D);
    CHECK(w1250_sort_weights[0xB7] == 0x20);
    CHECK(w1250_sort_weights[0xB6] == 0xC0);
    CHECK(w1250_sort_weights[0xB8] == 0xC2);
    CHECK(w1250_sort_weights[0xFF] == 0xFF);
    // Collecting every weight shows which values no byte receives.
    std::set<unsigned> given(w1250_sort_weights.begin(), w1250_sort_weights.end());
    CHECK(given.count(0xC1) == 0);
    for (unsigned w = 0x6A; w <= 0x8C; ++w)
        CHECK(given.count(w) == 0);

    // Mazovia: the same order over its own letters; 0x9D weighs as Ś and uses up 0xA6.
    const char* maz_upper = "A\x8F" "BC\x95" "DE\x90" "FGHIJKL\x9C" "MN\xA5" "O\xA3" "PQRS\x98" "TUVWXYZ\xA1\xA0";
    for (int k = 0; k < 35; ++k)
        CHECK(mazovia_sort_weights[static_cast<unsigned char>(maz_upper[k])] == 0x41 + k);
    // 0x9D takes the weight of alphabet index 25, which is 0x41 + 25 = 0x5A.
    CHECK(mazovia_sort_weights[0x9D] == 0x5A);
    std::set<unsigned> maz_given(mazovia_sort_weights.begin(), mazovia_sort_weights.end());
    CHECK(maz_given.count(0xA6) == 0);
    // Comparison goes by weight: 0x8F is index 1 (0x42), so it sorts below 'B' (0x43).
    CHECK(cmp_uascii_uascii("\x8F", "B") < 0);  // Ą before B
    // 0x86 is the lower-case form of index 1 and weighs 0x42, above 'A' at 0x41.
    CHECK(cmp_uascii_uascii("\x86", "A") > 0);  // ą after A
    // Both cases share weights, so case-only differences compare equal.
    CHECK(cmp_uascii_uascii("abc", "ABC") == 0);
    // A proper prefix sorts first.
    CHECK(cmp_uascii_uascii("ab", "abc") < 0);
}

TEST_CASE("collation weights of the bytes outside the alphabet ascend from 0x8D in byte order")
{
    struct Table {
        const char* name;
        const std::array<unsigned char, 256>& weights;
        std::string alphabet; // both cases
        unsigned alias, alias_weight;
    };
    const Table tables[] = {
        {"w1250", w1250_sort_weights,
         "A\xA5" "BC\xC6" "DE\xCA" "FGHIJKL\xA3" "MN\xD1" "O\xD3" "PQRS\x8C" "TUVWXYZ\xAF\x8F"
         "a\xB9" "bc\xE6" "de\xEA" "fghijkl\xB3" "mn\xF1" "o\xF3" "pqrs\x9C" "tuvwxyz\xBF\x9F",
         0xB7, 0x20},
        {"mazovia", mazovia_sort_weights,
         "A\x8F" "BC\x95" "DE\x90" "FGHIJKL\x9C" "MN\xA5" "O\xA3" "PQRS\x98" "TUVWXYZ\xA1\xA0"
         "a\x86" "bc\x8D" "de\x91" "fghijkl\x92" "mn\xA4" "o\xA2" "pqrs\x9E" "tuvwxyz\xA7\xA6",
         0x9D, 0x5A},
    };
    for (const Table& t : tables) {
        CAPTURE(t.name);
        // 70 is 35 letters times two cases; k % 35 gives both cases of a letter the same weight.
        REQUIRE(t.alphabet.size() == 70);
        for (int k = 0; k < 70; ++k)
            CHECK(t.weights[static_cast<unsigned char>(t.alphabet[size_t(k)])] == 0x41 + k % 35);
        unsigned next = 0x8D;
        // Walks every byte from 0x41 that is neither a letter nor in 0x5B-0x60, expecting
        // consecutive weights from 0x8D. The alias gets its fixed weight but still advances next,
        // which is why 0xC1 and 0xA6 are never given.
        for (unsigned b = 0x41; b < 256; ++b) {
            if ((b >= 0x5B && b <= 0x60) || t.alphabet.find(char(b)) != std::string::npos)
                continue;
            CAPTURE(b);
            CHECK(t.weights[b] == (b == t.alias ? t.alias_weight : next));
            ++next;
        }
        // Worked count: 191 bytes from 0x41 to 0xFF, minus 70 letters and 6 brackets, leaves 115,
        // and 0x8D + 115 = 0x100.
        CHECK(next == 256); // every weight up to 0xFF is used up, none beyond it
    }
}

TEST_CASE("convert_polish writes sort keys without spaces, bounded")
{
    char key[16];
    // The four letters sit at alphabet indexes 15, 20, 5 and 34, giving 0x50, 0x55, 0x46 and 0x63.
    // The space is dropped, and '2' keeps its own weight 0x32.
    CHECK(std::string(convert_polish(key, "\xA3\xF3" "d\x9F 2", 10)) == bytes({0x50, 0x55, 0x46, 0x63, 0x32}));
    // At most n bytes, then a terminator.
    CHECK(std::string(convert_polish(key, "abcdef", 3)) == bytes({0x41, 0x43, 0x44}));
    CHECK(std::string(convert_polish(key, "abc", 0)).empty());
    // Tab, space, 0xA0 and 0xB7 are all left out of the key.
    CHECK(std::string(convert_polish(key, "a\xA0\xB7\t b", 10)) == bytes({0x41, 0x43}));
    // Ż sorts before Ź, and ż equals Ż.
    char a[4], b[4];
    // Indexes 33 and 34 give 0x62 and 0x63, so the first key is smaller.
    CHECK(std::string(convert_polish(a, "\xAF", 3)) < std::string(convert_polish(b, "\x8F", 3)));
    CHECK(std::string(convert_polish(a, "\xBF", 3)) == std::string(convert_polish(b, "\xAF", 3)));
}

TEST_CASE("str_1250_upr_str finds case-insensitively")
{
    const char* text = "x\xB9" "bc";
    // Case is ignored on both sides: the match starts at the lower-case byte at text + 1.
    CHECK(str_1250_upr_str(text, "\xA5" "B") == text + 1);
    // An empty needle matches at the start of the text.
    CHECK(str_1250_upr_str(text, "") == text);
    CHECK(str_1250_upr_str(text, "BD") == nullptr);
    CHECK(str_1250_upr_str("", "a") == nullptr);
    CHECK(str_1250_upr_str("ab", "abc") == nullptr);
    char upper[4];
    // Exactly three bytes are upper-cased into the destination.
    cvtn_w1250_u(upper, "a\xB9z", 3);
    CHECK(std::string(upper, 3) == "A\xA5Z");
}

TEST_CASE("utf8_w1250_str converts every character that Windows-1250 has")
{
    for (const Utf8Case& c : utf8_cases) {
        CAPTURE(c.code_point);
        char text[8] = {};
        // The angle brackets check that the neighbouring bytes survive the in-buffer conversion
        // and that nothing after the character is consumed.
        std::string input = std::string("<") + c.utf8 + ">";
        std::copy(input.begin(), input.end(), text);
        utf8_w1250_str(text);
        CHECK(std::string(text) == std::string("<") + char(c.w1250) + ">");
    }
}

TEST_CASE("utf8_w1250_str: the Part's examples and sequences it leaves alone")
{
    struct Case {
        const char* utf8;
        std::string w1250;
    };
    const Case cases[] = {
        {"\xC5\xBB\xC3\xB3\xC5\x82w \xE2\x80\x93 ok", "\xAF\xF3\xB3w - ok"},
        {"\xC4\x8C\xC4\x8D\xC4\x8E\xC4\x8F\xC4\x90\xC4\x91\xC5\x87\xC5\x98\xC5\x94\xC5\x90",
         "\xC8\xE8\xCF\xEF\xD0\xF0\xD2\xD8\xC0\xD5"},
        {"\xC4\x80", "\xFF"},                      // Ā: not in the code page
        {"a\xC2\xA0" "b", "a b"},                  // no-break space as a blank
        {"\xE2\x80\x9D" "x\xE2\x80\x9C", "\"x\x93"},
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},          // E2 not followed by 80: copied
        {"\xD0\x96", "\xD0\x96"},                  // another script's lead byte: copied
        {"\x80\xBF", "\x80\xBF"},                  // stray continuation bytes: copied
        {"\xC1\x81", "\xFF"},                      // an overlong "A" is no "A"
        {"a\xC0\x80" "b", "a\xFF" "b"},              // nor is an overlong NUL a table's empty place
        {"x\xC5", "x\xC5"},                        // cut short at the end: nothing read past it
        {"\xE2\x80", "\xE2\x80"},
        {"\xC4" "A", "\xC4" "A"},                  // lead byte without a continuation byte
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.utf8));
        // The zero-filled buffer terminates the copied input, and the conversion writes into it.
        char text[64] = {};
        std::string input = c.utf8;
        std::copy(input.begin(), input.end(), text);
        CHECK(std::string(utf8_w1250_str(text)) == c.w1250);
    }
    // A null string is returned as null.
    CHECK(utf8_w1250_str(nullptr) == nullptr);
}
