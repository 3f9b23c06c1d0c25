// strfunct: the greedy wrap, the character wrap and the line splitter.
#include "strfunct.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Copies the lines and then releases the array with free_cut_string, so each array is freed
// exactly once.
std::vector<std::string> lines_of(char** lines, int count)
{
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i)
        result.emplace_back(lines[i]);
    free_cut_string(lines);
    return result;
}

// The wide twin, released through the wchar_t overload of free_cut_string.
std::vector<std::wstring> lines_of(wchar_t** lines, int count)
{
    std::vector<std::wstring> result;
    for (int i = 0; i < count; ++i)
        result.emplace_back(lines[i]);
    free_cut_string(lines);
    return result;
}

using Lines = std::vector<std::string>;

} // namespace

TEST_CASE("how_many_lines counts the greedy wrap")
{
    struct Case {
        const char* text;
        int width;
        int flags;
        int lines;
        const char* after; // the text afterwards
    };
    // Flag 2 writes a line feed at each break, flag 1 turns existing line feeds into blanks, and
    // flag 4 keeps them as forced breaks. With flags 0 the text is only measured. A word wider
    // than the width gives 0 and leaves the text unchanged. Width 13 fits all 13 characters on one
    // line.
    const Case cases[] = {
        {"", 10, 3, 0, ""},
        {"one two three", 7, 0, 2, "one two three"},
        {"one two three", 7, 2, 2, "one two\nthree"},
        {"one two three", 13, 2, 1, "one two three"},
        {"one two three", 5, 2, 3, "one\ntwo\nthree"},
        {"one two three", 4, 2, 0, "one two three"},          // "three" does not fit: nothing written
        {"aa bb\ncc dd", 5, 1, 2, "aa bb cc dd"},             // flag 1: the line feed is a blank
        {"aa bb\ncc dd", 5, 3, 2, "aa bb\ncc dd"},
        {"aa\nbb cc", 20, 4, 2, "aa\nbb cc"},                 // flag 4: a forced break
        {"aa\nbb cc", 20, 0, 1, "aa\nbb cc"},                 // neither: measured as a blank
        {"aaaa bb\ncc", 5, 6, 3, "aaaa\nbb\ncc"},
        {"a b c d e f", 3, 2, 3, "a b\nc d\ne f"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CAPTURE(c.width);
        CAPTURE(c.flags);
        std::string buffer = c.text;
        CHECK(how_many_lines(buffer.data(), c.width, c.flags) == c.lines);
        CHECK(buffer == c.after);
    }
}

TEST_CASE("cut_string wraps into a line array; a word longer than the width is cut")
{
    struct Case {
        const char* text;
        int width;
        Lines lines;
    };
    // "one\ntwo three" comes back as one line, so the line feed is taken as a blank. A word longer
    // than the width is cut into pieces of the width.
    const Case cases[] = {
        {"Ala ma kota, a kot ma Ale", 10, {"Ala ma", "kota, a", "kot ma Ale"}},
        {"one\ntwo three", 20, {"one two three"}},
        {"abcdefghij kl", 4, {"abcd", "efgh", "ij", "kl"}},
        {"ab abcdefghij", 4, {"ab", "abcd", "efgh", "ij"}},
        {"x", 1, {"x"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        int count = -1;
        char** lines = cut_string(c.text, c.width, &count);
        REQUIRE(lines != nullptr);
        CHECK(lines_of(lines, count) == c.lines);
    }
    int count = -1;
    // An empty or null text gives null and sets count to 0.
    CHECK(cut_string("", 5, &count) == nullptr);
    CHECK(count == 0);
    count = -1;
    CHECK(cut_string(nullptr, 5, &count) == nullptr);
    CHECK(count == 0);
    // Forced breaks kept (flags 2 and 4).
    char** lines = cut_string_ext("aa\nbb cc dd", 5, &count, 6);
    CHECK(lines_of(lines, count) == Lines{"aa", "bb cc", "dd"});
    // The cast picks the char overload. A null array is accepted.
    free_cut_string(static_cast<char**>(nullptr));
}

TEST_CASE("cut_chr_string breaks at blanks, after break characters, or cuts the word")
{
    struct Case {
        const char* text;
        int maxlen;
        const char* breaks;
        Lines lines;
    };
    // A line ends after a break character or at a blank, or the word is cut at maxlen. A line feed
    // always ends a line and is dropped. The '\r' before it stays.
    const Case cases[] = {
        {"abc,defgh", 5, ",", {"abc,", "defgh"}},
        {"abcdefgh", 5, ",", {"abcde", "fgh"}},
        {"ab cd ef gh", 5, "", {"ab cd", "ef gh"}},
        {"abcde fgh", 5, nullptr, {"abcde", "fgh"}},
        {"a,b,c,d,e,f", 4, ",", {"a,b,", "c,d,", "e,f"}},
        {"ab\ncdefgh", 4, ",", {"ab", "cdef", "gh"}},
        {"abcdefghijklmnop", 5, " \n", {"abcde", "fghij", "klmno", "p"}},
        {"ab-cd ef", 4, "-", {"ab-", "cd", "ef"}},
        {"line one\r\nline two", 12, " \n", {"line one\r", "line two"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        // Both values of the last argument must give the same lines.
        for (int extra : {0, 3}) {
            int count = -1;
            char** lines = cut_chr_string(c.text, c.maxlen, &count, c.breaks, extra);
            REQUIRE(lines != nullptr);
            CHECK(lines_of(lines, count) == c.lines);
        }
    }
    int count = -1;
    CHECK(cut_chr_string("", 5, &count, ",", 0) == nullptr);
    CHECK(count == 0);
}

TEST_CASE("the UTF-16 character wrap works on 16-bit units")
{
    int count = 0;
    wchar_t** lines = cut_chr_string(L"\x0105\x0107\x0119,\x0142\x0144\x00F3\x015B\x017A", 5, &count, L",", 0);
    CHECK(lines_of(lines, count) == std::vector<std::wstring>{L"\x0105\x0107\x0119,", L"\x0142\x0144\x00F3\x015B\x017A"});
    lines = cut_chr_string(L"abcdefgh", 5, &count, L",", 0);
    CHECK(lines_of(lines, count) == std::vector<std::wstring>{L"abcde", L"fgh"});
}

TEST_CASE("a long text wraps without writing past its copy")
{
    // Every line forces an inserted line feed, so the copy grows many times over.
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "abcdefg,";
    int count = 0;
    // Each "abcdefg," wraps into "abc", "def" and "g,". That makes 3 lines per group, and 2000
    // groups give 6000.
    char** lines = cut_chr_string(text.c_str(), 3, &count, ",", 0);
    REQUIRE(lines != nullptr);
    const Lines result = lines_of(lines, count);
    CHECK(count == 6000);
    CHECK(result[0] == "abc");
    CHECK(result[1] == "def");
    CHECK(result[2] == "g,");
}

TEST_CASE("line_no_length splits at line feeds and finds the longest line")
{
    char text[] = "ab\nabcd\n\nx";
    int count = 0, longest = 0;
    // The text is split in place: the line feeds are overwritten and the array points into the
    // text. So lines[0] is text itself, and only the array is freed.
    char** lines = line_no_length(&count, &longest, text);
    CHECK(count == 4);
    CHECK(longest == 4);
    CHECK(std::string(lines[1]) == "abcd");
    // Two line feeds in a row give an empty line, which still counts.
    CHECK(std::string(lines[2]).empty());
    CHECK(lines[0] == text);
    free(lines);
    wchar_t wide[] = L"a\nbcd";
    wchar_t** wlines = line_no_length(&count, &longest, wide);
    CHECK(count == 2);
    CHECK(longest == 3);
    CHECK(std::wstring(wlines[1]) == L"bcd");
    free(wlines);
}
