/*
 * Tests UnicodeString's 1-based positions and trimming, conversions to and from 8-bit strings,
 * exception messages, and the order in which New and Free call the construction and destruction
 * hooks.
 */
#include "vcl/System.h"

#include <doctest/doctest.h>

using namespace vcl;

TEST_CASE("UnicodeString positions are 1-based")
{
    const UnicodeString s = L"abcabc";
    // Pos returns the 1-based index of the first match, or 0 when there is none, also for an empty
    // pattern.
    CHECK(s.Pos(L"b") == 2);
    CHECK(s.Pos(L"x") == 0);
    CHECK(s.Pos(L"") == 0);
    CHECK(s[1] == L'a');
    CHECK(s.SubString(2, 3) == L"bca");
    // A count running past the end is clipped, a start of 0 counts as before the first character
    // so (0, 2) gives only "a", and a start past the end gives an empty string.
    CHECK(s.SubString(5, 10) == L"bc");
    CHECK(s.SubString(0, 2) == L"a");
    CHECK(s.SubString(7, 1).IsEmpty());
    // Gives the position of the last character that is any of the given ones: the 'b' at 5.
    CHECK(s.LastDelimiter(L"ab") == 5);
    CHECK(UnicodeString(L"abc").Delete(2, 1) == L"ac");
    CHECK(UnicodeString(L"ac").Insert(L"b", 2) == L"abc");
    CHECK(UnicodeString().c_str() != nullptr);
}

TEST_CASE("Trim takes every character up to U+0020 for a blank")
{
    // Only characters up to U+0020 are trimmed, so U+00A0 stays on both sides.
    CHECK(UnicodeString(L"\x01\t x y\r\n\x1f ").Trim() == L"x y");
    CHECK(UnicodeString(L"\x00A0x\x00A0").Trim() == L"\x00A0x\x00A0");
    CHECK(UnicodeString(L"  x ").TrimLeft() == L"x ");
    CHECK(UnicodeString(L"  x ").TrimRight() == L"  x");
}

TEST_CASE("8-bit strings convert through their code page")
{
    const UnicodeString polish = L"\x017B\x00F3\x0142w"; // Żółw
    CHECK(UTF8String(polish).str() == "\xC5\xBB\xC3\xB3\xC5\x82w");
    CHECK(UnicodeString(UTF8String(std::string("\xC5\xBB\xC3\xB3\xC5\x82w"))) == polish);
    // Converts through code page 1250, one byte per character here.
    CHECK(AnsiStringT<1250>(polish).str() == "\xAF\xF3\xB3w");
    CHECK(UTF8String(AnsiStringT<1250>(std::string("\xAF\xF3\xB3w"))).str() == "\xC5\xBB\xC3\xB3\xC5\x82w");
}

TEST_CASE("exceptions carry their message, what() as UTF-8")
{
    try {
        throw EConvertError(L"'12a' is not a valid integer value \x0142");
    } catch (const Exception& e) {
        CHECK(e.Message == L"'12a' is not a valid integer value \x0142");
        // what() gives the message as UTF-8, so the last character becomes two bytes.
        CHECK(std::string(e.what()) == "'12a' is not a valid integer value \xC5\x82");
    }
}

namespace {
// Each hook appends to the shared log, so the test can read the order of the calls.
struct Hooked : TObject {
    explicit Hooked(std::string& log) : log(log) { log += "ctor "; }
    ~Hooked() override { log += "dtor"; }
    void AfterConstruction() override { log += "after "; }
    void BeforeDestruction() override { log += "before "; }
    std::string& log;
};
} // namespace

TEST_CASE("New and Free run the construction and destruction hooks around the whole object")
{
    std::string log;
    // New calls AfterConstruction only after the constructor finishes, and Free calls
    // BeforeDestruction before the destructor runs.
    Hooked* object = New<Hooked>(log);
    CHECK(log == "ctor after ");
    Free(object);
    CHECK(log == "ctor after before dtor");
    // Free accepts null and does nothing.
    Free(nullptr);
}
