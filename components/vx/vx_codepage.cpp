/*
 * Builds constant byte tables at compile time for the Windows-1250, Mazovia and cp852 code pages
 * and the iso2 conversion. They cover case mapping, ASCII fallbacks, translation between code
 * pages, a character-class table and two collation weight tables. The exported functions apply
 * these tables either in place up to a NUL or as copies of an exact length. utf8_w1250_str turns
 * part of UTF-8 into Windows-1250 bytes by a reverse lookup in the code-point table. Every table
 * is a const global computed by constexpr functions, so every function depends only on its
 * arguments and these tables.
 */
#include "vx_codepage.h"

#include <cstring>

namespace {

using Table256 = std::array<unsigned char, 256>;

// A byte and the byte it becomes. In the two Polish pair tables, from is the lower-case letter and
// to is its upper-case partner.
struct BytePair {
    unsigned char from, to;
};

// The nine Polish letter pairs (lower, upper) of each code page.
constexpr BytePair w1250_polish_pairs[] = {
    {0xB9, 0xA5}, {0xE6, 0xC6}, {0xEA, 0xCA}, {0xB3, 0xA3}, {0xF1, 0xD1},
    {0xF3, 0xD3}, {0x9C, 0x8C}, {0x9F, 0x8F}, {0xBF, 0xAF},
};
constexpr BytePair mazovia_polish_pairs[] = {
    {0x86, 0x8F}, {0x8D, 0x95}, {0x91, 0x90}, {0x92, 0x9C}, {0xA4, 0xA5},
    {0xA2, 0xA3}, {0x9E, 0x98}, {0xA6, 0xA0}, {0xA7, 0xA1},
};

// Each byte maps to itself. It is the base for the tables that change only a few entries.
constexpr Table256 identity_table()
{
    Table256 t{};
    for (unsigned i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    return t;
}

// Upper-casing maps 'a'-'z' to c - 32 and each pair's from to its to. Lower-casing maps the other
// way. Every other entry, the target case included, keeps its own byte.
template <size_t N>
constexpr Table256 case_table(const BytePair (&pairs)[N], bool to_upper)
{
    Table256 t = identity_table();
    for (unsigned c = 'a'; c <= 'z'; ++c) {
        if (to_upper)
            t[c] = static_cast<unsigned char>(c - 32);
        else
            t[c - 32] = static_cast<unsigned char>(c);
    }
    for (const BytePair& p : pairs) {
        if (to_upper)
            t[p.from] = p.to;
        else
            t[p.to] = p.from;
    }
    return t;
}

// Covers only bytes 0x80 and up: entry i stands for byte 0x80 + i, which is why callers pass first
// = 0x80. Bytes not listed in changes map to themselves.
template <size_t Size, size_t N>
constexpr std::array<unsigned char, Size> high_table(const BytePair (&changes)[N])
{
    std::array<unsigned char, Size> t{};
    for (unsigned i = 0; i < Size; ++i)
        t[i] = static_cast<unsigned char>(0x80 + i);
    for (const BytePair& c : changes)
        t[c.from - 0x80] = c.to;
    return t;
}

constexpr BytePair ascii_changes[] = {
    {0x86, 0x61}, {0x8C, 0x53}, {0x8D, 0x63}, {0x8F, 0x5A}, {0x90, 0x45}, {0x91, 0x65}, {0x92, 0x6C},
    {0x95, 0x43}, {0x98, 0x53}, {0x9A, 0x73}, {0x9C, 0x73}, {0x9E, 0x73}, {0x9F, 0x7A}, {0xA0, 0x5A},
    {0xA1, 0x5A}, {0xA2, 0x6F}, {0xA3, 0x4C}, {0xA4, 0xF1}, {0xA5, 0x41}, {0xA6, 0x7A}, {0xA7, 0x7A},
    {0xAF, 0x5A}, {0xB3, 0x6C}, {0xB4, 0x27}, {0xB9, 0x61}, {0xBF, 0x7A}, {0xC6, 0x43}, {0xCA, 0x45},
    {0xD1, 0x4E}, {0xD3, 0x4F}, {0xE6, 0x63}, {0xEA, 0x65}, {0xF1, 0x6E}, {0xF3, 0x6F}, {0xF6, 0x6F},
    {0xF8, 0xB0}, {0xFA, 0xB7},
};

constexpr BytePair mazovia_to_w1250_changes[] = {
    {0x86, 0xB9}, {0x8D, 0xE6}, {0x8F, 0xA5}, {0x90, 0xCA}, {0x91, 0xEA}, {0x92, 0xB3},
    {0x95, 0xC6}, {0x98, 0x8C}, {0x9C, 0xA3}, {0x9E, 0x9C}, {0xA0, 0x8F}, {0xA1, 0xAF},
    {0xA2, 0xF3}, {0xA3, 0xD3}, {0xA4, 0xF1}, {0xA5, 0xD1}, {0xA6, 0x9F}, {0xA7, 0xBF},
    {0xB3, 0xEE}, {0xBD, 0xA7}, {0xBF, 0xE9}, {0xF2, 0xA0}, {0xF8, 0xB0}, {0xFA, 0xB7},
};

// The cp852 table covers 0xE4 - 0x86 + 1 = 95 bytes, which matches the array size.
constexpr unsigned cp852_first = 0x86;
constexpr unsigned cp852_last = 0xE4;

// Unlisted entries stay 0, unlike in high_table. dos_maz reads a 0 as "leave the byte as it is".
constexpr std::array<unsigned char, 95> make_cp852_to_mazovia()
{
    constexpr BytePair changes[] = {
        {0x86, 0x8D}, {0x88, 0x92}, {0x8D, 0xA0}, {0x8F, 0x95}, {0x97, 0x98}, {0x98, 0x9E},
        {0x9D, 0x9C}, {0xA4, 0x8F}, {0xA5, 0x86}, {0xA8, 0x90}, {0xA9, 0x91}, {0xAB, 0xA6},
        {0xBD, 0xA1}, {0xBE, 0xA7}, {0xE0, 0xA3}, {0xE3, 0xA5}, {0xE4, 0xA4},
    };
    std::array<unsigned char, 95> t{};
    for (const BytePair& c : changes)
        t[c.from - cp852_first] = c.to;
    return t;
}

constexpr BytePair w1250_to_iso2_changes[] = {
    {0x8C, 0xA6}, {0x8F, 0xAC}, {0x9C, 0xB6}, {0x9F, 0xBC}, {0xA5, 0xA1}, {0xB9, 0xB1},
};

// Only the listed bytes move, from to to for to_iso and back otherwise. All other bytes map to
// themselves.
constexpr Table256 iso_table(bool to_iso)
{
    Table256 t = identity_table();
    for (const BytePair& c : w1250_to_iso2_changes) {
        if (to_iso)
            t[c.from] = c.to;
        else
            t[c.to] = c.from;
    }
    return t;
}

// The W1250_* class bits of each byte. Every byte from 0x80 up, except 0xA0 and 0xB7, counts as
// both upper and lower case.
constexpr Table256 make_ctype()
{
    Table256 t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned char bits = 0;
        if (i <= 0x08 || (i >= 0x0E && i <= 0x1F) || i == 0x7F)
            bits = W1250_CONTROL;
        else if (i >= 0x09 && i <= 0x0D)
            bits = W1250_SPACE | W1250_CONTROL;
        else if (i == 0x20 || i == 0xB7)
            bits = W1250_SPACE | W1250_BLANK;
        else if (i == 0xA0)
            bits = W1250_SPACE;
        else if (i >= '0' && i <= '9')
            bits = W1250_DIGIT | W1250_HEX;
        else if (i >= 'A' && i <= 'F')
            bits = W1250_UPPER | W1250_HEX;
        else if (i >= 'G' && i <= 'Z')
            bits = W1250_UPPER;
        else if (i >= 'a' && i <= 'f')
            bits = W1250_LOWER | W1250_HEX;
        else if (i >= 'g' && i <= 'z')
            bits = W1250_LOWER;
        else if (i < 0x80)
            bits = W1250_PUNCT;
        else
            bits = W1250_UPPER | W1250_LOWER;
        t[i] = bits;
    }
    return t;
}

// Collation: bytes 0x00-0x40 weigh themselves; the 35 letters of the Polish alphabet, both cases,
// weigh 0x41-0x63; 0x5B-0x60 weigh 0x64-0x69; every other byte takes the next weight from 0x8D
// upward in byte order. `alias` weighs as `alias_weight` but still uses up its place in that
// sequence (so one weight of the sequence is never given).
template <size_t N>
constexpr Table256 sort_weights(const BytePair (&polish)[N], unsigned alias, unsigned char alias_weight)
{
    // The Polish alphabet: each entry a Latin letter, or the index of a Polish pair (1-based, negated).
    constexpr int alphabet[35] = {
        'A', -1, 'B', 'C', -2, 'D', 'E', -3, 'F', 'G', 'H', 'I', 'J', 'K', 'L', -4, 'M', 'N',
        -5, 'O', -6, 'P', 'Q', 'R', 'S', -7, 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', -9, -8,
    };
    // The bytes given before the last loop are 0x41 for 0x00-0x40, 70 letter bytes (35 upper, 35
    // lower, all distinct) and 6 more for 0x5B-0x60, 141 in all. The remaining 115 bytes therefore
    // take 0x8D through 0xFF, exactly the top of a byte.
    Table256 t{};
    bool given[256] = {};
    for (unsigned i = 0; i <= 0x40; ++i) {
        t[i] = static_cast<unsigned char>(i);
        given[i] = true;
    }
    for (unsigned k = 0; k < 35; ++k) {
        const unsigned char weight = static_cast<unsigned char>(0x41 + k);
        unsigned upper, lower;
        // A Latin letter and its lower case (+32) share one weight, so the collation ignores case.
        // Weights follow the alphabet's order rather than pair order: entry -9 sits at index 33
        // and weighs 0x62, and entry -8 weighs 0x63.
        if (alphabet[k] > 0) {
            upper = unsigned(alphabet[k]);
            lower = upper + 32;
        } else {
            upper = polish[-alphabet[k] - 1].to;
            lower = polish[-alphabet[k] - 1].from;
        }
        t[upper] = t[lower] = weight;
        given[upper] = given[lower] = true;
    }
    // These six bytes weigh 0x64-0x69, right after the last letter's 0x63.
    for (unsigned i = 0x5B; i <= 0x60; ++i) {
        t[i] = static_cast<unsigned char>(0x64 + (i - 0x5B));
        given[i] = true;
    }
    unsigned next = 0x8D;
    for (unsigned i = 0; i < 256; ++i) {
        if (given[i])
            continue;
        t[i] = static_cast<unsigned char>(i == alias ? alias_weight : next);
        ++next;
    }
    return t;
}

// Windows-1250 bytes 0x80-0xFF as Unicode code points (0 where the code page has no character).
constexpr unsigned short w1250_high_code_points[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

constexpr unsigned char no_w1250_byte = 0xFF;

// The Windows-1250 byte of a code point from U+0080 up, or 0xFF when the code page lacks it.
// The no-break space, the en dash and the right double quotation mark have long been written
// as their plain ASCII look-alikes by this converter, and stored texts rely on that.
unsigned char w1250_byte_of(unsigned code_point)
{
    // An overlong form of an ASCII character (C0 80 for NUL, C1 81 for "A") is no character;
    // without this test NUL would match the table's empty places and come out as 0x81.
    if (code_point < 0x80)
        return no_w1250_byte;
    switch (code_point) {
    case 0x00A0: return 0x20;
    case 0x2013: return '-';
    case 0x201D: return '"';
    default: break;
    }
    // A linear search: a match at index i gives byte 0x80 + i, and the first match wins. Because
    // code_point is at least 0x80 here, the table's zeros never match.
    for (unsigned i = 0; i < 128; ++i) {
        if (w1250_high_code_points[i] == code_point)
            return static_cast<unsigned char>(0x80 + i);
    }
    return no_w1250_byte;
}

// True for bytes of the form 10xxxxxx.
bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Lead bytes of the two-byte sequences that are converted: U+0000-U+01FF (Latin-1 supplement,
// Latin Extended-A and -B, where the letters of Central European languages live) and the
// spacing modifiers U+02C0-U+02FF (caron, breve, dot above, ogonek, double acute).
bool is_converted_two_byte_lead(unsigned char c) { return (c >= 0xC0 && c <= 0xC7) || c == 0xCB; }

// A null text gives null. The loop stops at the NUL, and bytes below first stay unchanged. Other
// bytes index the table at byte - first, so first is 0 for 256-entry tables and 0x80 for 128-entry
// ones.
char* convert_in_place(char* s, const unsigned char* table, unsigned first)
{
    if (!s)
        return nullptr;
    for (unsigned char* p = reinterpret_cast<unsigned char*>(s); *p; ++p) {
        if (*p >= first)
            *p = table[*p - first];
    }
    return s;
}

// Converts exactly n bytes, NULs included, and adds no terminator. dst may equal src, since each
// byte is read before its place is written.
char* convert_copy(char* dst, const char* src, const Table256& table, size_t n)
{
    const auto* from = reinterpret_cast<const unsigned char*>(src);
    auto* to = reinterpret_cast<unsigned char*>(dst);
    for (size_t i = 0; i < n; ++i)
        to[i] = table[from[i]];
    return dst;
}

} // namespace

const std::array<unsigned char, 256> w1250_ctype = make_ctype();
const std::array<unsigned char, 256> polish_to_upper_seq = case_table(mazovia_polish_pairs, true);
const std::array<unsigned char, 256> w1250_upper_table = case_table(w1250_polish_pairs, true);
const std::array<unsigned char, 256> w1250_lower_table = case_table(w1250_polish_pairs, false);
const std::array<unsigned char, 128> w1250_ascii_table = high_table<128>(ascii_changes);
const std::array<unsigned char, 128> mazovia_to_w1250_table = high_table<128>(mazovia_to_w1250_changes);
const std::array<unsigned char, 95> cp852_to_mazovia_table = make_cp852_to_mazovia();
// The middle dot weighs as the blank; in Mazovia 0x9D weighs as Ś.
const std::array<unsigned char, 256> w1250_sort_weights = sort_weights(w1250_polish_pairs, 0xB7, 0x20);
const std::array<unsigned char, 256> mazovia_sort_weights = sort_weights(mazovia_polish_pairs, 0x9D, 0x5A);
const std::array<unsigned char, 256> w1250_to_iso2_table = iso_table(true);
const std::array<unsigned char, 256> iso2_to_w1250_table = iso_table(false);

char* w1250_to_upper(char* s) { return convert_in_place(s, w1250_upper_table.data(), 0); }

char* w1250_to_lower(char* s) { return convert_in_place(s, w1250_lower_table.data(), 0); }

// The tables hold unsigned chars, so the result is always 0-255, never negative.
int w1250_to_u(char c) { return w1250_upper_table[static_cast<unsigned char>(c)]; }

int w1250_to_l(char c) { return w1250_lower_table[static_cast<unsigned char>(c)]; }

void cvtn_w1250_u(void* dst, const void* src, size_t n)
{
    convert_copy(static_cast<char*>(dst), static_cast<const char*>(src), w1250_upper_table, n);
}

// A case-insensitive search through the upper-case table, giving the first match. An empty sub
// gives s itself. For example, s = "abc" and sub = "BC" fails at 'a' and matches at 'b', giving s
// + 1.
char* str_1250_upr_str(const char* s, const char* sub)
{
    if (!s || !sub)
        return nullptr;
    if (!*sub)
        return const_cast<char*>(s);
    for (const char* start = s; *start; ++start) {
        const char* a = start;
        const char* b = sub;
        while (*a && *b && w1250_to_u(*a) == w1250_to_u(*b)) {
            ++a;
            ++b;
        }
        if (!*b)
            return const_cast<char*>(start);
        // When the text ends during a match, every later start is shorter still, so the search
        // stops.
        if (!*a)
            break;
    }
    return nullptr;
}

char* w1250_ascii(char* s) { return convert_in_place(s, w1250_ascii_table.data(), 0x80); }

char* maz_ibm(char* s) { return convert_in_place(s, mazovia_to_w1250_table.data(), 0x80); }

char* dos_maz(char* s)
{
    if (!s)
        return nullptr;
    // Only bytes from 0x86 to 0xE4 with a non-zero entry change.
    for (unsigned char* p = reinterpret_cast<unsigned char*>(s); *p; ++p) {
        if (*p >= cp852_first && *p <= cp852_last && cp852_to_mazovia_table[*p - cp852_first] != 0)
            *p = cp852_to_mazovia_table[*p - cp852_first];
    }
    return s;
}

// Writes the collation key of src, leaving out the bytes w1250_is_space flags, for at most n
// bytes. The terminator lands at dst[n] at most, so dst needs n + 1 bytes. Only byte 0 weighs 0,
// and it ends the loop, so the key never holds an inner NUL.
char* convert_polish(char* dst, const char* src, int n)
{
    int written = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(src); *p && written < n; ++p) {
        if (!w1250_is_space(*p))
            dst[written++] = static_cast<char>(w1250_sort_weights[*p]);
    }
    dst[written] = '\0';
    return dst;
}

// Compares two texts passed directly (not pointers to them) by their Mazovia weights, giving the
// weight difference of the first differing byte. Equal weights at a NUL mean both texts ended,
// since only NUL weighs 0. "AB" and "ab" compare equal.
int cmp_uascii_uascii(const void* a, const void* b)
{
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (;; ++x, ++y) {
        const int d = int(mazovia_sort_weights[*x]) - int(mazovia_sort_weights[*y]);
        if (d != 0)
            return d;
        if (!*x)
            return 0;
    }
}

char* w1250_iso2(char* s) { return convert_in_place(s, w1250_to_iso2_table.data(), 0); }

char* iso2_w1250(char* s) { return convert_in_place(s, iso2_to_w1250_table.data(), 0); }

// Converts the text together with its NUL terminator (strlen + 1 bytes).
char* w1250_iso2_ds(char* dst, const char* src) { return convert_copy(dst, src, w1250_to_iso2_table, strlen(src) + 1); }

char* iso2_w1250_ds(char* dst, const char* src) { return convert_copy(dst, src, iso2_to_w1250_table, strlen(src) + 1); }

// Converts exactly n bytes; n <= 0 converts nothing.
char* w1250_iso2_dsl(char* dst, const char* src, int n)
{
    return convert_copy(dst, src, w1250_to_iso2_table, n > 0 ? size_t(n) : 0);
}

char* iso2_w1250_dsl(char* dst, const char* src, int n)
{
    return convert_copy(dst, src, iso2_to_w1250_table, n > 0 ? size_t(n) : 0);
}

// Converts in place: each recognised sequence becomes one byte, so out never passes in. Code
// points the code page lacks become 0xFF. A NUL is never a continuation byte and in[1] is checked
// before in[2], so no read goes past the terminator.
char* utf8_w1250_str(char* s)
{
    if (!s)
        return nullptr;
    const auto* in = reinterpret_cast<const unsigned char*>(s);
    auto* out = reinterpret_cast<unsigned char*>(s);
    while (*in) {
        const unsigned char lead = *in;
        // The code point is built from the low bits of both bytes: C4 85 gives (0x04 << 6) | 0x05
        // = 0x105.
        if (is_converted_two_byte_lead(lead) && is_continuation(in[1])) {
            *out++ = w1250_byte_of(((lead & 0x1Fu) << 6) | (in[1] & 0x3Fu));
            in += 2;
        } else if (lead == 0xE2 && in[1] == 0x80 && is_continuation(in[2])) {
            *out++ = w1250_byte_of(0x2000u | (in[2] & 0x3Fu));
            in += 3;
        } else {
            // ASCII, stray continuation bytes and the lead bytes of other scripts pass unchanged.
            *out++ = lead;
            ++in;
        }
    }
    *out = '\0';
    return s;
}
