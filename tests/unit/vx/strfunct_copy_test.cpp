// strfunct: bounded copies, concatenations, heap copies, hexadecimal, case and prefixes.
#include "strfunct.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <cstring>
#include <string>

// Size 5 counts the terminator, so at most 4 characters are kept. A shorter text is padded with
// terminators up to the size. A null source empties the destination. Size 0 writes nothing at all.
TEST_CASE("bounded copies fill with terminators and always terminate")
{
    char dst[8];
    std::memset(dst, '#', sizeof dst);
    str_n_cpy(dst, "ab", 5);
    // Six bytes are compared, so the '#' left at index 5 shows that nothing past the size of 5 was
    // written.
    CHECK(std::string(dst, 6) == std::string("ab\0\0\0#", 6));
    str_n_cpy(dst, "abcdefgh", 5);
    // "abcdefgh" with size 5 keeps 4 characters plus the terminator, which gives "abcd".
    CHECK(std::string(dst) == "abcd");
    str_n_cpy(dst, nullptr, 5);
    CHECK(dst[0] == '\0');
    std::memcpy(dst, "xyz", 4);
    str_n_cpy(dst, "ab", 0);
    CHECK(std::string(dst) == "xyz");
    str_n_cpy(dst, nullptr, 0); // no room: not even emptied
    CHECK(std::string(dst) == "xyz");
    wchar_t wide[6];
    // The wide copy keeps the same rule: size 4 holds three characters and a terminator.
    CHECK(std::wstring(wcs_n_cpy(wide, L"abcdef", 4)) == L"abc");
}

// The size is the whole buffer, counting what is already there. "abc" plus "defgh" with size 6 has
// room for 5 characters, giving "abcde".
TEST_CASE("str_n_cat appends up to the size and nothing once the destination fills it")
{
    char dst[8] = "abc";
    CHECK(std::string(str_n_cat(dst, "defgh", 6)) == "abcde");
    CHECK(std::string(str_n_cat(dst, "xyz", 6)) == "abcde"); // full: nothing
    CHECK(std::string(str_n_cat(dst, "xyz", 4)) == "abcde"); // longer than the size: nothing
    CHECK(std::string(str_n_cat(dst, nullptr, 8)) == "abcde");
    // Size 8 leaves room for 7 characters, so only "xy" of "xyz" fits.
    CHECK(std::string(str_n_cat(dst, "xyz", 8)) == "abcdexy");
}

TEST_CASE("str_n_cpycat writes the list bounded, a cut text ends it")
{
    char buf[16];
    // Size 6 takes "abc", then "de" of "def". The cut "def" ends the list.
    CHECK(std::string(str_n_cpycat(buf, 6, "abc", "def", nullptr)) == "abcde");
    // An empty text in the middle does not end the list; only the null pointer does.
    CHECK(std::string(str_n_cpycat(buf, 16, "abc", "", "de", nullptr)) == "abcde");
    // With size 4, "cd" is cut to "c" and the buffer is full, so "x" never appears.
    CHECK(std::string(str_n_cpycat(buf, 4, "ab", "cd", "x", nullptr)) == "abc");
    // Size 1 has room for the terminator only.
    CHECK(std::string(str_n_cpycat(buf, 1, "ab", nullptr)).empty());
    wchar_t wide[8];
    CHECK(std::wstring(wcs_n_cpycat(wide, 5, L"ab", L"cd", L"ef", nullptr)) == L"abcd");
    CHECK(std::string(strcpycat(buf, "ab", "cd")) == "abcd");
    // A null first text adds nothing, and the second is still appended.
    CHECK(std::string(strcpycat(buf, nullptr, "cd")) == "cd");
    CHECK(std::wstring(wcscpycat(wide, L"ab", L"cd")) == L"abcd");
    char expand[8];
    // The text is padded with spaces up to exactly 4 characters, or cut to 4.
    CHECK(std::string(str_copy_expand(expand, "ab", 4)) == "ab  ");
    CHECK(std::string(str_copy_expand(expand, "abcdef", 4)) == "abcd");
}

TEST_CASE("heap copies")
{
    // The result is a heap block released with std::free. strdup_n_cat returns the block that
    // replaces the one passed in, so only the returned pointer is freed.
    char* joined = strdup_n_cpycat("ab", "cd", "ef", nullptr);
    CHECK(std::string(joined) == "abcdef");
    joined = strdup_n_cat(joined, "gh", nullptr);
    CHECK(std::string(joined) == "abcdefgh");
    std::free(joined);
    // A null start gives a new block built from the list alone.
    char* started = strdup_n_cat(nullptr, "x", "y", nullptr);
    CHECK(std::string(started) == "xy");
    std::free(started);
    // The literal is split so that the hex escape does not take in "bc". The high byte is copied
    // as it stands.
    char* copy = str_dup("\xB9" "bc");
    CHECK(std::string(copy) == "\xB9" "bc");
    std::free(copy);
    CHECK(str_dup(nullptr) == nullptr);
    wchar_t* wide = wcs_dup(L"\x0105");
    CHECK(std::wstring(wide) == L"\x0105");
    std::free(wide);
    CHECK(wcs_dup(nullptr) == nullptr);
    // The zero byte inside is copied too, so the bytes are checked with memcmp over all 3 of them.
    void* bytes = memdup("a\0b", 3);
    CHECK(std::memcmp(bytes, "a\0b", 3) == 0);
    std::free(bytes);
    size_t got = 0;
    // 1 MiB can be granted whole, and got reports the size obtained.
    void* block = malloc_max(1 << 20, 1024, &got);
    CHECK(block != nullptr);
    CHECK(got == (1 << 20));
    std::free(block);
    // A size no heap can give comes down by halves to the minimum.
    constexpr int bits = sizeof(size_t) * 8;
    // With a 64-bit size_t this asks for 2^62 bytes with a minimum of 2^50. It fails, and got then
    // holds the minimum.
    block = malloc_max(size_t(1) << (bits - 2), size_t(1) << (bits - 14), &got);
    CHECK(block == nullptr);
    CHECK(got == (size_t(1) << (bits - 14)));
}

TEST_CASE("hexadecimal both ways; a terminator inside a pair ends the text")
{
    char hex[16];
    // Each byte becomes two upper-case digits: 0x01, 0xAB and 0xFF give "01ABFF".
    CHECK(std::string(str_to_hex(hex, "\x01\xAB\xFF", 3)) == "01ABFF");
    CHECK(std::string(str_to_hex(hex, "", 0)).empty());
    char bytes[8];
    std::memset(bytes, '#', sizeof bytes);
    // The result is the number of bytes written. No terminator follows them, so the '#' after the
    // third byte survives.
    CHECK(hex_to_str(bytes, "01ABFF") == 3);
    CHECK(std::string(bytes, 4) == "\x01\xAB\xFF#");
    std::memset(bytes, '#', sizeof bytes);
    CHECK(hex_to_str(bytes, "41A") == 1); // an odd digit at the end is not half a byte
    CHECK(std::string(bytes, 2) == "A#");
    // 'G' is not a hex digit, so the first pair already fails and no byte is counted.
    CHECK(hex_to_str(bytes, "4G41") == 0);
    CHECK(hex_to_str(bytes, "") == 0);
}

TEST_CASE("case and prefixes")
{
    CHECK(to_upper_pl('a') == 'A');
    CHECK(to_upper_pl(0x86) == 0x8F); // Mazovia ą to Ą
    CHECK(to_upper_pl(0x186) == 0x8F); // the low byte counts
    CHECK(to_upper_pl(0xB9) == 0xB9);  // Windows-1250 ą is not a Mazovia letter
    char upper[8];
    std::memset(upper, '#', sizeof upper);
    // The size of 6 exceeds the text. The conversion stops after writing the terminator at index
    // 3, so index 4 keeps its '#'.
    str_pl_to_upper(upper, "ab\x86", 6);
    CHECK(std::string(upper) == "AB\x8F");
    CHECK(upper[4] == '#'); // stops after the terminator
    CHECK(str_start_with("abc", "ab"));
    // An empty prefix matches any text.
    CHECK(str_start_with("abc", ""));
    CHECK_FALSE(str_start_with("abc", "abcd"));
    CHECK_FALSE(str_start_with("abc", "B"));
    CHECK(stri_start_with("abc", "AB"));
    // The case-insensitive test uses the same Mazovia mapping as to_upper_pl, so 0x86 matches
    // 0x8F.
    CHECK(stri_start_with("\x86x", "\x8F"));
    CHECK_FALSE(stri_start_with("ab", "ABC"));
}
