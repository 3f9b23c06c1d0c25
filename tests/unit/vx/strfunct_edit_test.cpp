// strfunct: editing in place, trimming, words and blanks.
#include "strfunct.h"

#include <doctest/doctest.h>

#include <string>

// Positions outside what each function allows (inserting at the end, deleting past it) are
// contract breaches, tested with the assertion report in util_test.cpp.
TEST_CASE("inserting and deleting characters; deleting at the end removes nothing")
{
    // The 16-byte buffer leaves room for the three insertions. A character inserted at p goes
    // before the character at index p.
    char text[16] = "abc";
    CHECK(std::string(insert_char(text, 'X', 0)) == "Xabc");
    CHECK(std::string(insert_char(text, 'Y', 3)) == "XabYc"); // before the last character
    CHECK(std::string(insert_char(text, 'Z', 2)) == "XaZbYc");
    CHECK(std::string(delete_char(text, 6)) == "XaZbYc"); // at the length: nothing happens
    CHECK(std::string(delete_char(text, 5)) == "XaZbY");
    CHECK(std::string(delete_char(text, 0)) == "aZbY");
    wchar_t wide[8] = L"ab";
    // The wide overload inserts in the same way.
    CHECK(std::wstring(insert_char(wide, L'\x0105', 1)) == L"a\x0105" L"b");
    CHECK(std::wstring(insert_char(wide, L'-', 0)) == L"-a\x0105" L"b");
}

TEST_CASE("removing and replacing characters")
{
    char text[] = "a-b-c";
    // Only the first '-' goes. The result points to where it stood, which now holds the character
    // that followed it.
    char* at = del_chr(text, '-');
    CHECK(std::string(text) == "ab-c");
    CHECK(at == text + 1);
    // A character that is absent changes nothing and gives null.
    CHECK(del_chr(text, 'x') == nullptr);
    char list[] = "a,b;c,d";
    // Both given characters are removed wherever they occur.
    CHECK(std::string(remove_chars(list, ',', ';')) == "abcd");
    CHECK(remove_chars(nullptr, ',', ';') == nullptr);
    char path[] = "a/b/c";
    CHECK(std::string(replace_chars(path, '/', '\\')) == "a\\b\\c");
    // str_chr_from_to replaces each occurrence just as replace_chars did.
    CHECK(std::string(str_chr_from_to(path, '\\', '|')) == "a|b|c");
    char lines[] = "one\r\ntwo\nthree\r";
    // "\r\n", a lone "\n" and a trailing "\r" leave "one two three". This fits "\r" being dropped
    // and "\n" becoming a space.
    CHECK(std::string(change_end_line_to_space(lines)) == "one two three");
    CHECK(change_end_line_to_space(nullptr) == nullptr);
}

TEST_CASE("spaces of the space class")
{
    // Tab, 0xA0, 0xB7, CR and LF all count as spaces here. The literal is split so that each hex
    // escape ends where it should.
    char all[] = " a\tb\xA0" "c\xB7" "d \r\n";
    CHECK(std::string(remove_all_spaces(all)) == "abcd");
    char runs[] = "a  b\t \xA0" "c d";
    // The run "\t \xA0" shrinks to its last member, 0xA0.
    CHECK(std::string(remove_duplicate_spaces(runs)) == "a b\xA0" "c d"); // each run keeps its last
}

TEST_CASE("padding and centring")
{
    char pad[10] = "ab";
    // The size counts the terminator: 6 pads "ab" to 5 characters. The new length is returned.
    CHECK(insert_spaces_at_end(pad, 6) == 5);
    CHECK(std::string(pad) == "ab   ");
    char cut[10] = "abcdefgh";
    // A text longer than the size is cut to size − 1 characters.
    CHECK(insert_spaces_at_end(cut, 4) == 3);
    CHECK(std::string(cut) == "abc");
    // Size 0 leaves the text alone and returns 0.
    CHECK(insert_spaces_at_end(cut, 0) == 0);
    CHECK(std::string(cut) == "abc");

    char centre[10] = "ab";
    // The spaces before are (5 − 2 + 1) / 2 = 2, and the remaining 1 goes after.
    CHECK(std::string(center_string(centre, 5)) == "  ab ");
    char odd[10] = "abc";
    CHECK(std::string(center_string(odd, 6)) == "  abc "); // (6 - 3 + 1) / 2 = 2 before
    char same[10] = "abc";
    // A width equal to the length adds nothing.
    CHECK(std::string(center_string(same, 3)) == "abc");
    char empty[10] = "abc";
    str_set_empty(empty);
    CHECK(empty[0] == '\0');
    wchar_t wempty[4] = L"ab";
    str_set_empty(wempty);
    CHECK(wempty[0] == L'\0');
}

TEST_CASE("trimming: no-break spaces go on the right only")
{
    char text[] = "\xA0 abc \xA0";
    // Left trimming stops at the leading 0xA0, so the space after it stays as well.
    CHECK(std::string(trim(text)) == "\xA0 abc");
    char both[] = "  abc  ";
    CHECK(std::string(trim(both)) == "abc");
    char right[] = " a \xA0 ";
    CHECK(std::string(trim_right(right)) == " a");
    CHECK(trim(nullptr) == nullptr);
    wchar_t wide[] = L"\x00A0 x \x00A0";
    CHECK(std::wstring(wtrim(wide)) == L"\x00A0 x");
    wchar_t wright[] = L" x\x00A0 ";
    CHECK(std::wstring(wtrim_right(wright)) == L" x");

    char dst[8];
    // Leading blanks are dropped, and with size 6 the result holds the 4 characters "abcd".
    CHECK(std::string(strcpy_and_norm(dst, "  abcdefgh", 6)) == "abcd");
    CHECK(std::string(strcpy_and_norm(dst, nullptr, 6)).empty());
    CHECK(strcpy_and_norm(nullptr, "x", 3) == nullptr);
    char whole[16];
    // A size above the text takes all of it. Both ends are trimmed, and the inner space stays.
    CHECK(std::string(strcpy_and_norm(whole, " ab c ", 0x7FFFFFFF)) == "ab c");
}

TEST_CASE("words and blanks")
{
    char blanks[] = "   ";
    // A text of blanks alone gives null rather than a pointer to its terminator.
    CHECK(skip_space(blanks) == nullptr);
    char text[] = "  ab\tcd  ef";
    CHECK(skip_space(text) == text + 2);
    CHECK(len_without_spaces(text) == 7); // only the blank 0x20 is left out; the tab counts
    // skip_till_space stops at the tab at index 4, so here the tab counts as a blank.
    CHECK(skip_till_space(text + 2) == text + 4);
    CHECK(skip_spaces(text + 4) == text + 5);
    // From index 6 ('d'), backwards to the tab at 4. From index 3 ('b'), to the space at 1.
    CHECK(backskip_till_space(text, 6) == 4);
    CHECK(backskip_till_space(text, 3) == 1);
    // From index 8 (a space), back over the blanks to 'd' at 6. From index 1, down to 0.
    CHECK(backskip_spaces(text, 8) == 6);
    CHECK(backskip_spaces(text, 1) == 0);

    struct Case {
        int pos, next, prev;
    };
    // "  ab\tcd  ef" (length 11)
    const Case cases[] = {
        {0, 2, 0}, {2, 5, 0}, {3, 5, 2}, {5, 9, 2}, {7, 9, 5}, {9, 11, 5}, {10, 11, 9},
    };
    for (const Case& c : cases) {
        CAPTURE(c.pos);
        // find_next_word gives the start of the next word, or the length at the last word.
        // find_prev_word gives the start of the nearest word that begins before pos, or 0.
        CHECK(find_next_word(text, c.pos) == c.next);
        CHECK(find_prev_word(text, c.pos) == c.prev);
    }
    CHECK(find_next_word(text, 11) == 11); // the terminator's position is allowed forwards only
}

TEST_CASE("deleting words")
{
    char next[] = "one two  three";
    // From the start of "two", the word and the blanks after it are removed up to "three". The
    // position stays 4.
    CHECK(del_next_word(next, 4) == 4);
    CHECK(std::string(next) == "one three");
    char prev[] = "one two  three";
    // From the start of "three", the word before it and its trailing blanks go. The result is that
    // word's start.
    CHECK(del_prev_word(prev, 9) == 4);
    CHECK(std::string(prev) == "one three");
    char last[] = "one two";
    CHECK(del_prev_word(last, 6) == 4); // from the last character
    CHECK(std::string(last) == "one o");
}
