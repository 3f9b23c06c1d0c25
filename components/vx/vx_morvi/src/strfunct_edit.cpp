// Editing in place, trimming, words and blanks.
#include "strfunct.h"

#include "vx_codepage.h"
#include "vx_error.h"

#include <cstring>
#include <cwchar>

namespace {

bool is_space(char c) { return w1250_is_space(static_cast<unsigned char>(c)); }
// Only the blank and 0xA0 are trimmed from the end; tabs and line feeds stay.
bool is_trailing_blank(char c) { return c == ' ' || c == '\xA0'; }
bool is_trailing_blank(wchar_t c) { return c == L' ' || c == L'\x00A0'; }

size_t text_length(const char* s) { return strlen(s); }
size_t text_length(const wchar_t* s) { return wcslen(s); }

// Shifts the tail, terminator included, one place right and writes `ch` at `pos`. The buffer needs
// one spare unit past the terminator.
template <typename Char>
void insert_at(Char* string, unsigned ch, size_t pos, size_t length)
{
    std::memmove(string + pos + 1, string + pos, (length - pos + 1) * sizeof(Char));
    string[pos] = static_cast<Char>(ch);
}

// Removes the characters for which `drop` holds, keeping the order of the rest.
template <typename Drop>
char* remove_if(char* s, Drop drop)
{
    // Compacts in place, and `out` never gets ahead of `in`. The predicate receives a pointer, so
    // it can also look at the next character.
    char* out = s;
    for (const char* in = s; *in; ++in) {
        if (!drop(in))
            *out++ = *in;
    }
    *out = '\0';
    return s;
}

template <typename Char>
Char* trim_right_of(Char* s)
{
    if (!s)
        return nullptr;
    size_t length = text_length(s);
    while (length > 0 && is_trailing_blank(s[length - 1]))
        --length;
    s[length] = Char(0);
    return s;
}

template <typename Char>
Char* trim_both(Char* s)
{
    if (!trim_right_of(s))
        return nullptr;
    // Only blanks are removed from the start, while the end also loses 0xA0: two blanks, "ab", a
    // blank and 0xA0 become "ab".
    size_t lead = 0;
    while (s[lead] == Char(' '))
        ++lead;
    if (lead > 0)
        std::memmove(s, s + lead, (text_length(s + lead) + 1) * sizeof(Char));
    return s;
}

} // namespace

// Deleting at the terminator's position removes nothing; inserting there is outside the contract
// (the buffer's room past the terminator is unknown here).
char* delete_char(char* string, int pos)
{
    if (!VX_CHECK(string!=NULL) || !VX_CHECK(pos>=0) || !VX_CHECK((size_t)pos<=strlen(string)))
        return string;
    // The moved length includes the terminator, because the tail after `pos` is one shorter than
    // strlen(string + pos).
    std::memmove(string + pos, string + pos + 1, strlen(string + pos));
    return string;
}

char* insert_char(char* string, unsigned ch, int pos)
{
    // `pos` must lie inside the text, and the buffer needs room for one more character.
    if (!VX_CHECK(string!=NULL) || !VX_CHECK(pos>=0) || !VX_CHECK((size_t)pos<strlen(string)))
        return string;
    insert_at(string, ch, size_t(pos), strlen(string));
    return string;
}

wchar_t* insert_char(wchar_t* string, unsigned ch, int pos)
{
    if (!VX_CHECK(string!=NULL) || !VX_CHECK(pos>=0) || !VX_CHECK((size_t)pos<wcslen(string)))
        return string;
    insert_at(string, ch, size_t(pos), wcslen(string));
    return string;
}

// Removes only the first `ch`. Returns where it stood, which now holds the next character, or null
// when `ch` is absent or is the terminator.
char* del_chr(char* s, char ch)
{
    if (!s || ch == '\0')
        return nullptr;
    char* at = strchr(s, ch);
    if (at)
        std::memmove(at, at + 1, strlen(at));
    return at;
}

char* remove_chars(char* s, char a, char b)
{
    if (!s)
        return nullptr;
    // A terminator given as `a` or `b` matches nothing, because the scan stops before it.
    return remove_if(s, [a, b](const char* p) { return *p == a || *p == b; });
}

char* replace_chars(char* s, char from, char to)
{
    if (!s || from == '\0')
        return s;
    for (char* p = s; *p; ++p) {
        if (*p == from)
            *p = to;
    }
    return s;
}

char* str_chr_from_to(char* s, char from, char to) { return replace_chars(s, from, to); }

char* change_end_line_to_space(char* s)
{
    if (!s)
        return nullptr;
    replace_chars(s, '\n', ' ');
    // Line feeds become blanks first and carriage returns are then dropped, so "a\r\nb" becomes "a
    // b".
    return remove_if(s, [](const char* p) { return *p == '\r'; });
}

char* remove_all_spaces(char* string)
{
    if (!VX_CHECK(string!=NULL))
        return string;
    return remove_if(string, [](const char* p) { return is_space(*p); });
}

char* remove_duplicate_spaces(char* string)
{
    if (!VX_CHECK(string!=NULL))
        return string;
    // A space followed by another space is dropped, so only the last space of each run stays: "a
    // b" becomes "a b".
    return remove_if(string, [](const char* p) { return is_space(p[0]) && is_space(p[1]); });
}

// Pads the text with blanks to size-1 characters and terminates it there. Returns that length, or
// 0 for a size of 0 or less.
int insert_spaces_at_end(char* s, int size)
{
    if (size <= 0)
        return 0;
    const size_t end = size_t(size - 1);
    const size_t length = strnlen(s, end);
    std::memset(s + length, ' ', end - length);
    s[end] = '\0';
    return size - 1;
}

char* center_string(char* s, int width)
{
    const int str_len = int(strlen(s));
    const int len = width;
    if (str_len == len)
        return s;
    if (!VX_CHECK(str_len<=len))
        return s;
    // When the padding is uneven, the extra blank goes before the text: "ab" in width 5 gets two
    // blanks before and one after. The buffer needs width+1 places.
    const int before = (len - str_len + 1) / 2;
    std::memmove(s + before, s, size_t(str_len));
    std::memset(s, ' ', size_t(before));
    std::memset(s + before + str_len, ' ', size_t(len - str_len - before));
    s[len] = '\0';
    return s;
}

void str_set_empty(char* str)
{
    if (VX_CHECK(str))
        str[0] = '\0';
}

void str_set_empty(wchar_t* str)
{
    if (VX_CHECK(str))
        str[0] = L'\0';
}

char* trim_right(char* s) { return trim_right_of(s); }
wchar_t* wtrim_right(wchar_t* s) { return trim_right_of(s); }
char* trim(char* s) { return trim_both(s); }
wchar_t* wtrim(wchar_t* s) { return trim_both(s); }

// Copies at most `n` characters of `src` and then trims blanks at both ends. `dst` needs room for
// the copied part and a terminator.
char* strcpy_and_norm(char* dst, const char* src, size_t n)
{
    if (!dst)
        return nullptr;
    if (!src) {
        dst[0] = '\0';
        return dst;
    }
    // A bound of 0x7FFFFFFF or more stands for "no bound": the whole text is copied.
    const size_t length = n < 0x7FFFFFFF ? strnlen(src, n) : strlen(src);
    std::memmove(dst, src, length);
    dst[length] = '\0';
    return trim(dst);
}

char* skip_space(char* s)
{
    if (!s)
        return nullptr;
    while (*s == ' ')
        ++s;
    // Only blanks are skipped. A text of blanks alone gives null, as does a null `s`.
    return *s ? s : nullptr;
}

int len_without_spaces(const char* s)
{
    int count = 0;
    for (; s && *s; ++s) {
        if (*s != ' ')
            ++count;
    }
    return count;
}

char* skip_till_space(char* string)
{
    if (!VX_CHECK(string!=NULL))
        return string;
    while (*string && !is_space(*string))
        ++string;
    return string;
}

const char* skip_spaces(const char* string)
{
    if (!VX_CHECK(string!=NULL))
        return string;
    while (*string && is_space(*string))
        ++string;
    return string;
}

// Walking back to a space or to the previous word starts from a character of the text, never from
// the terminator's position; walking forwards may start there.
int backskip_till_space(char* string, int pos)
{
    if (!VX_CHECK(string!=NULL) || !VX_CHECK(pos>=0) || !VX_CHECK((size_t)pos<strlen(string)))
        return 0;
    // Returns the index of the first space at or before `pos`, not the place after it, or 0 when
    // there is no such space.
    while (pos > 0 && !is_space(string[pos]))
        --pos;
    return pos;
}

int backskip_spaces(char* string, int pos)
{
    if (!VX_CHECK(string!=NULL) || !VX_CHECK(pos>=0) || !VX_CHECK((size_t)pos<=strlen(string)))
        return 0;
    // Returns the index of the first non-space at or before `pos`, or 0 if there is none.
    while (pos > 0 && is_space(string[pos]))
        --pos;
    return pos;
}

int find_next_word(char* string, int pos)
{
    if (!VX_CHECK(string!=NULL) || !VX_CHECK(pos>=0) || !VX_CHECK((size_t)pos<=strlen(string)))
        return pos < 0 ? 0 : pos;
    // Moves past the rest of the current word, then past the spaces after it. It ends at the start
    // of the next word or at the terminator.
    while (string[pos] && !is_space(string[pos]))
        ++pos;
    while (string[pos] && is_space(string[pos]))
        ++pos;
    return pos;
}

int find_prev_word(char* string, int pos)
{
    if (!VX_CHECK(string!=NULL) || !VX_CHECK(pos>=0) || !VX_CHECK((size_t)pos<strlen(string)))
        return pos < 0 ? 0 : pos;
    // Looks at string[pos-1], so a position at a word start moves to the previous word: in "ab
    // cd", position 3 gives 0.
    while (pos > 0 && is_space(string[pos - 1]))
        --pos;
    while (pos > 0 && !is_space(string[pos - 1]))
        --pos;
    return pos;
}

int del_next_word(char* string, int pos)
{
    const int end = find_next_word(string, pos);
    // Deletes from `pos` up to the start of the next word and leaves `pos` unchanged: "ab cd" from
    // 0 becomes "cd".
    if (string && pos >= 0 && end > pos)
        std::memmove(string + pos, string + end, strlen(string + end) + 1);
    return pos;
}

int del_prev_word(char* string, int pos)
{
    const int start = find_prev_word(string, pos);
    // Deletes from the start of the previous word up to `pos` and returns that start.
    if (string && start < pos)
        std::memmove(string + start, string + pos, strlen(string + pos) + 1);
    return start;
}
