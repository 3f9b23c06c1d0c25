// The FNV-1 family against published FNV-1 vectors and an independent implementation of the
// formula in Python (reference_tables.h).
#include "reference_tables.h"
#include "strfunct.h"

#include <doctest/doctest.h>

// Every vector uses only printable characters with no spaces, so no character is skipped. The
// plain FNV-1 result has to come out both from calc_hash and from calc_add_hash started at
// empty_hash.
TEST_CASE("32-bit calc_hash gives the published FNV-1 values for texts of 0x21-0x7F")
{
    struct Vector {
        const char* text;
        unsigned hash;
    };
    // Published FNV-1 32-bit test vectors.
    const Vector vectors[] = {
        {"a", 0x050c5d7eu}, {"b", 0x050c5d7du}, {"c", 0x050c5d7cu}, {"d", 0x050c5d7bu}, {"e", 0x050c5d7au},
        {"f", 0x050c5d79u}, {"fo", 0x6b772514u}, {"foo", 0x408f5e13u}, {"foob", 0xb4b1178bu},
        {"fooba", 0xfdc80fb0u}, {"foobar", 0x31f0b262u},
    };
    for (const Vector& v : vectors) {
        CAPTURE(v.text);
        CHECK(calc_hash(v.text) == v.hash);
        CHECK(calc_add_hash(empty_hash, v.text) == v.hash);
    }
    // empty_hash is the 32-bit FNV offset basis, and the hash of an empty text is this seed.
    CHECK(empty_hash == 0x811c9dc5u);
}

TEST_CASE("hash family against the formula")
{
    // Each case compares the narrow and wide overloads, and the case-folding variants, with values
    // worked out independently for the same text.
    for (const HashCase& c : hash_cases) {
        CAPTURE(c.w1250);
        CHECK(calc_hash(c.w1250) == c.calc_hash);
        CHECK(calc_hash(c.wide) == c.wide_calc_hash);
        CHECK(calc_add_hash(empty_hash, c.w1250) == c.add_hash);
        CHECK(calc_ihash(c.w1250) == c.calc_ihash);
        CHECK(calc_ihash(c.wide) == c.wide_calc_ihash);
        CHECK(calc_add_ihash(empty_hash, c.w1250) == c.add_ihash);
        CHECK(calc_hash64(c.w1250) == c.hash64);
        // When seeded with the 32-bit offset basis, calc_add_hash64 gives the same result as
        // calc_hash64. So the 64-bit hash starts from that 32-bit seed widened, not from the
        // 64-bit FNV basis.
        CHECK(calc_add_hash64(0x811c9dc5u, c.w1250) == c.hash64);
        CHECK(calc_hash64_lower(c.w1250) == c.hash64_lower);
        CHECK(calc_hash64(c.wide) == c.wide_hash64);
        CHECK(calc_hash64_lower(c.wide) == c.wide_hash64_lower);
    }
    for (const DoubleCase& c : double_cases) {
        CAPTURE(c.value);
        CHECK(calc_add_hash64(0x811c9dc5u, c.value) == c.hash);
    }
    // The bool overloads have their own reference values, one for each value.
    CHECK(calc_add_hash64(uint64_t(0x811c9dc5u), true) == hash_of_true);
    CHECK(calc_add_hash64(uint64_t(0x811c9dc5u), false) == hash_of_false);
}

TEST_CASE("which characters count")
{
    // Spaces and tabs are skipped, so a text of only whitespace hashes like an empty text, and so
    // does a null pointer.
    CHECK(calc_hash("a b") == calc_hash("ab"));
    CHECK(calc_hash("za\xB3") == calc_hash("za"));
    CHECK(calc_hash("") == empty_hash);
    CHECK(calc_hash(static_cast<const char*>(nullptr)) == empty_hash);
    CHECK(calc_hash("   \t") == empty_hash);
    // U+00B7 is skipped like a space, while U+00A0, the no-break space, counts as a character.
    CHECK(calc_hash(L"a\x00B7" L"b") == calc_hash(L"ab"));
    CHECK(calc_hash(L"a\x00A0" L"b") != calc_hash(L"ab"));
    // calc_ihash folds case before hashing, while calc_hash keeps it.
    CHECK(calc_ihash("ABC") == calc_ihash("abc"));
    CHECK(calc_hash("ABC") != calc_hash("abc"));
    CHECK(calc_ihash(L"\x0104" L"BC") == calc_ihash(L"\x0105" L"bc")); // ĄBC, ąbc
    // calc_hash__ starts from the given seed and skips spaces the same way. A null text returns
    // the seed unchanged.
    CHECK(calc_hash__(12345u, "ab") == calc_hash__(12345u, "a b"));
    CHECK(calc_hash__(12345u, static_cast<const char*>(nullptr)) == 12345u);
    // Hashing two texts one after the other equals hashing their concatenation, in both widths.
    CHECK(calc_hash_hash("ab", "cd") == calc_hash("abcd"));
    // calc_ihash__ lowers the text first, so "AB" from seed 7 equals "ab" from seed 7.
    CHECK(calc_ihash__(7u, "AB") == calc_hash__(7u, "ab"));
    CHECK(calc_hash_hash64("ab", "cd") == calc_hash64("abcd"));
    CHECK(calc_hash_hash64(L"ab", L"cd") == calc_hash64(L"abcd"));
    CHECK(calc_add_hash64(uint64_t(99), static_cast<const char*>(nullptr)) == 99u);
}

TEST_CASE("signed bytes: sign-extended in calc_add_hash, not in calc_add_ihash")
{
    const unsigned seed = 0x12345678u;
    // Each step multiplies by the FNV prime 16777619 and then XORs in the character. The signed
    // char 0xB9 is sign-extended to 0xFFFFFFB9 here, but calc_add_ihash XORs the plain byte value
    // 0xB9.
    CHECK(calc_add_hash(seed, "\xB9") == ((seed * 16777619u) ^ 0xFFFFFFB9u));
    CHECK(calc_add_ihash(seed, "\xB9") == ((seed * 16777619u) ^ 0xB9u));
    CHECK(calc_add_ihash(seed, "\xA5") == ((seed * 16777619u) ^ 0xB9u)); // Ą lowered to ą
    // The unsigned overload XORs the 16-bit value as it is, with no sign extension.
    CHECK(calc_add_hash(seed, 0xABCDu) == ((seed * 16777619u) ^ 0xABCDu));
    CHECK(calc_add_hash(seed, L"\x0105") == ((seed * 16777619u) ^ 0x0105u));
    CHECK(calc_add_ihash(seed, L"\x0104") == ((seed * 16777619u) ^ 0x0105u));
    // The 64-bit variant multiplies by the same 32-bit prime and sign-extends the byte to all 64
    // bits.
    CHECK(calc_add_hash64(uint64_t(seed), "\xB9") == ((uint64_t(seed) * 16777619u) ^ 0xFFFFFFFFFFFFFFB9ull));
}

TEST_CASE("both zeros hash alike")
{
    // 0.0 and -0.0 hash alike, while 1.0 and -1.0 differ, so the sign is not dropped in general.
    CHECK(calc_add_hash64(uint64_t(1), 0.0) == calc_add_hash64(uint64_t(1), -0.0));
    CHECK(calc_add_hash64(uint64_t(1), 0.0) == calc_add_hash64(uint64_t(1), 4.384203838394297e120));
    CHECK(calc_add_hash64(uint64_t(1), 1.0) != calc_add_hash64(uint64_t(1), -1.0));
}
