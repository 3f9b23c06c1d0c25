/*
 * Checks each TEncoding conversion against reference tables. Each row gives text as UTF-16 code
 * units and the bytes each encoding must produce, and check_both_ways tests the conversion in both
 * directions. Other cases cover the fallback byte for characters a code page lacks, strict
 * rejection of bad UTF-8, byte-order-mark detection, bounds on partial decoding, and which
 * encodings the caller owns. Encodings from GetEncoding are new objects held in OwnedEncoding so
 * that Free runs when the scope ends. The static ones, such as TEncoding::UTF8, are shared and
 * never freed here.
 */
#include "sysutils_reference.h"

#include "vcl/SysUtils.h"

#include <doctest/doctest.h>

#include <memory>

using namespace vcl;
using namespace sysutils_reference;

namespace {

// Lets std::unique_ptr release a TEncoding through Free, so an encoding from GetEncoding is still
// freed when a failed REQUIRE leaves the test case early.
struct EncodingDeleter {
    void operator()(TEncoding* encoding) const { Free(encoding); }
};
using OwnedEncoding = std::unique_ptr<TEncoding, EncodingDeleter>;

// Encoding must give exactly the expected bytes and decoding them must give the text back, so a
// mapping that loses or alters a character fails one of the two checks.
void check_both_ways(TEncoding* encoding, const UnicodeString& text, const char* expected_hex)
{
    const TBytes expected = bytes_from_hex(expected_hex);
    CHECK(encoding->GetBytes(text) == expected);
    CHECK(encoding->GetString(expected) == text);
}

} // namespace

TEST_CASE("TEncoding converts text as Python's codecs do")
{
    const OwnedEncoding cp1250(TEncoding::GetEncoding(1250));
    const OwnedEncoding cp1252(TEncoding::GetEncoding(1252));
    // Every row is checked against the three Unicode encodings, but against code pages 1250 and
    // 1252 only when that column is not null, because a null column means the code page cannot
    // represent the text.
    for (const auto& row : encoding_reference) {
        const UnicodeString text = text_from_hex(row.units);
        // Prints the row's code units with any failed check, so the failing row can be found.
        CAPTURE(row.units);
        check_both_ways(TEncoding::UTF8, text, row.utf8);
        check_both_ways(TEncoding::Unicode, text, row.utf16le);
        check_both_ways(TEncoding::BigEndianUnicode, text, row.utf16be);
        if (row.cp1250)
            check_both_ways(cp1250.get(), text, row.cp1250);
        if (row.cp1252)
            check_both_ways(cp1252.get(), text, row.cp1252);
        // The ANSI encoding is the system's code page: compare with that column when we have it.
        const unsigned acp = GetACP();
        // ANSI must report the system code page; the ANSI and Default comparisons below depend on
        // it.
        REQUIRE(TEncoding::ANSI->CodePage() == acp);
        // For example, with GetACP() returning 1252 the cp1252 column is used, while with 1251
        // ansi stays null and only the REQUIRE above runs for that system.
        const char* ansi = acp == 1250 ? row.cp1250 : acp == 1252 ? row.cp1252 : nullptr;
        if (ansi) {
            check_both_ways(TEncoding::ANSI, text, ansi);
            check_both_ways(TEncoding::Default, text, ansi);
        }
    }
}

TEST_CASE("code-page encodings decode every defined byte as Python's tables do")
{
    for (const auto& row : code_page_reference) {
        CAPTURE(row.code_page);
        // A fresh encoding is created for each row and freed at the end of that pass.
        const OwnedEncoding encoding(TEncoding::GetEncoding(row.code_page));
        check_both_ways(encoding.get(), text_from_hex(row.units), row.bytes);
    }
}

TEST_CASE("text that a code page lacks becomes its default character")
{
    const OwnedEncoding cp1250(TEncoding::GetEncoding(1250));
    // The second character has no byte in code page 1250, so GetBytes writes '?' in its place
    // instead of throwing, and the output keeps one byte per character.
    CHECK(cp1250->GetBytes(L"a\x4E2D") == TBytes{'a', '?'});
}

TEST_CASE("bytes that are not UTF-8 raise EEncodingError")
{
    for (const char* hex : invalid_utf8_reference) {
        CAPTURE(hex);
        // Decoding is strict: each entry must throw EEncodingError and is not replaced by a
        // substitute character.
        CHECK_THROWS_AS(TEncoding::UTF8->GetString(bytes_from_hex(hex)), EEncodingError);
    }
}

TEST_CASE("byte-order marks: the preambles and their detection")
{
    CHECK(TEncoding::UTF8->GetPreamble() == TBytes{0xEF, 0xBB, 0xBF});
    CHECK(TEncoding::Unicode->GetPreamble() == TBytes{0xFF, 0xFE});
    CHECK(TEncoding::BigEndianUnicode->GetPreamble() == TBytes{0xFE, 0xFF});
    // Only the Unicode encodings have a mark, so bytes written with ANSI start with no preamble.
    CHECK(TEncoding::ANSI->GetPreamble().empty());

    struct Case {
        TBytes buffer;
        TEncoding* given;
        TEncoding* expected;
        int preamble;
    };
    const Case cases[] = {
        {{0xEF, 0xBB, 0xBF, 'a'}, nullptr, TEncoding::UTF8, 3},
        {{0xFF, 0xFE, 'a', 0}, nullptr, TEncoding::Unicode, 2},
        {{0xFE, 0xFF, 0, 'a'}, nullptr, TEncoding::BigEndianUnicode, 2},
        {{0xEF, 0xBB}, nullptr, TEncoding::Default, 0}, // a cut mark is no mark
        {{'a', 'b'}, nullptr, TEncoding::Default, 0},
        {{}, nullptr, TEncoding::Default, 0},
        // With an encoding given, only its own mark counts and the encoding stays.
        {{0xEF, 0xBB, 0xBF, 'a'}, TEncoding::UTF8, TEncoding::UTF8, 3},
        {{0xFF, 0xFE, 'a', 0}, TEncoding::UTF8, TEncoding::UTF8, 0},
        {{0xEF, 0xBB, 0xBF, 'a'}, TEncoding::ANSI, TEncoding::ANSI, 0},
    };
    for (const auto& c : cases) {
        TEncoding* encoding = c.given;
        // GetBufferEncoding takes the encoding by reference. When it is null, the function sets it
        // from the mark it finds, or to Default when there is none, and returns the mark's length
        // so the caller can skip it; for example, FF FE 'a' 0 gives Unicode and 2.
        CHECK(TEncoding::GetBufferEncoding(c.buffer, encoding) == c.preamble);
        CHECK(encoding == c.expected);
    }
    TEncoding* encoding = nullptr;
    // The third argument replaces Default as the choice for a buffer with no mark, so 'a' yields
    // UTF8 and a preamble length of 0.
    CHECK(TEncoding::GetBufferEncoding({'a'}, encoding, TEncoding::UTF8) == 0);
    CHECK(encoding == TEncoding::UTF8);
}

TEST_CASE("GetString of a part of the bytes checks its bounds")
{
    const TBytes bytes = {0xEF, 0xBB, 0xBF, 'a', 'b', 'c'};
    // The arguments are a zero-based byte index and a count: index 3 and count 3 step over the
    // three-byte UTF-8 mark and read "abc".
    CHECK(TEncoding::UTF8->GetString(bytes, 3, 3) == L"abc");
    // An index equal to the length is accepted with count 0 and gives an empty string.
    CHECK(TEncoding::UTF8->GetString(bytes, 6, 0) == L"");
    // A negative index, an index past the end, a range running past the end (4 + 3 > 6) and a
    // negative count each throw.
    CHECK_THROWS_AS(TEncoding::UTF8->GetString(bytes, -1, 1), EEncodingError);
    CHECK_THROWS_AS(TEncoding::UTF8->GetString(bytes, 7, 0), EEncodingError);
    CHECK_THROWS_AS(TEncoding::UTF8->GetString(bytes, 4, 3), EEncodingError);
    CHECK_THROWS_AS(TEncoding::UTF8->GetString(bytes, 0, -1), EEncodingError);
    // UTF-16 ignores an odd last byte.
    CHECK(TEncoding::Unicode->GetString({'a', 0, 'b'}) == L"a");
}

TEST_CASE("GetEncoding gives new encodings that the caller frees; the standard ones are shared")
{
    struct Case {
        unsigned code_page;
        TBytes preamble;
    };
    // GetEncoding returns a new object even for the code pages whose preambles match the standard
    // UTF-8 and UTF-16 encodings. IsStandardEncoding does not recognize it, so the caller must
    // free it; 852 has an empty preamble.
    for (const Case& c : {Case{65001, {0xEF, 0xBB, 0xBF}}, Case{1200, {0xFF, 0xFE}}, Case{1201, {0xFE, 0xFF}},
                          Case{852, {}}}) {
        const OwnedEncoding encoding(TEncoding::GetEncoding(c.code_page));
        CHECK(encoding->CodePage() == c.code_page);
        CHECK(encoding->GetPreamble() == c.preamble);
        CHECK_FALSE(TEncoding::IsStandardEncoding(encoding.get()));
    }
    // An unsupported code page number throws instead of returning null.
    CHECK_THROWS_AS(TEncoding::GetEncoding(12345), EEncodingError);
    // These five encodings are shared objects and are never passed to Free.
    for (TEncoding* standard : {TEncoding::ANSI, TEncoding::Default, TEncoding::UTF8, TEncoding::Unicode,
                                TEncoding::BigEndianUnicode})
        CHECK(TEncoding::IsStandardEncoding(standard));
}
