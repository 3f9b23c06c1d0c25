// Bounded copies, concatenations, heap copies, hexadecimal, case and prefixes.
#include "strfunct.h"

#include "vx_codepage.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

size_t text_length(const char* s) { return strlen(s); }
size_t text_length(const wchar_t* s) { return wcslen(s); }

// Copies into a buffer of `size` units and keeps at most size-1 units of `src`. Every place up to
// index size-1 is filled with terminators. A null `src` gives an empty text. With size 5, "ab"
// becomes a, b, 0, 0, 0, and "abcdef" becomes "abcd" and a terminator.
template <typename Char>
Char* bounded_copy(Char* dst, const Char* src, int size)
{
    // A size of 0 or less leaves no room even for the terminator of an empty text.
    if (size <= 0)
        return dst;
    if (!src) {
        dst[0] = Char(0);
        return dst;
    }
    // As the standard bounded copy: the places after a shorter text are filled with terminators.
    const size_t room = size_t(size - 1);
    size_t i = 0;
    for (; i < room && src[i]; ++i)
        dst[i] = src[i];
    for (; i <= room; ++i)
        dst[i] = Char(0);
    return dst;
}

// Joins the texts of `args` into `buf`, up to size-1 units. The list must end with a null pointer.
// The first text that does not fit whole is cut, and the copy ends there: with size 6, "abc" and
// "def" give "abcde".
template <typename Char>
Char* bounded_list_copy(Char* buf, int size, va_list args)
{
    if (size <= 0)
        return buf;
    const size_t room = size_t(size - 1);
    size_t used = 0;
    while (const Char* text = va_arg(args, const Char*)) {
        const size_t length = text_length(text);
        const size_t part = length < room - used ? length : room - used;
        std::memcpy(buf + used, text, part * sizeof(Char));
        used += part;
        if (part < length)
            break;
    }
    buf[used] = Char(0);
    return buf;
}

// Writes `a` and then `b` into `dst`, where a null pointer counts as an empty text. `dst` needs
// room for both lengths and a terminator.
template <typename Char>
Char* copy_and_append(Char* dst, const Char* a, const Char* b)
{
    const size_t la = a ? text_length(a) : 0;
    const size_t lb = b ? text_length(b) : 0;
    std::memmove(dst, a ? a : dst, la * sizeof(Char));
    std::memmove(dst + la, b ? b : dst, lb * sizeof(Char));
    dst[la + lb] = Char(0);
    return dst;
}

// Appends the null-terminated list to the heap block `s` of length `length`.
char* append_list(char* s, size_t length, va_list args)
{
    // The list is walked twice, once to measure and once to copy. A copy of it is used for
    // measuring, so `args` stays at its start for the copying pass.
    va_list measure;
    va_copy(measure, args);
    size_t total = length;
    while (const char* text = va_arg(measure, const char*))
        total += strlen(text);
    va_end(measure);
    // If realloc fails, `s` stays as it was, so the caller still owns it and decides whether to
    // free it.
    char* block = static_cast<char*>(std::realloc(s, total + 1));
    if (!block)
        return nullptr;
    while (const char* text = va_arg(args, const char*)) {
        const size_t part = strlen(text);
        std::memcpy(block + length, text, part);
        length += part;
    }
    block[length] = '\0';
    return block;
}

// Only upper case letters are accepted. A lower case digit gives -1, which stops hex_to_str.
int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

char* str_n_cpy(char* dst, const char* src, int size) { return bounded_copy(dst, src, size); }

wchar_t* wcs_n_cpy(wchar_t* dst, const wchar_t* src, int size) { return bounded_copy(dst, src, size); }

char* str_n_cat(char* dst, const char* src, int size)
{
    if (!src || size <= 0)
        return dst;
    // `size` is the size of the whole buffer, and strnlen keeps the scan inside it. With size 8
    // and "abc" in `dst`, at most 4 more characters are appended.
    const size_t used = strnlen(dst, size_t(size));
    // A destination that already fills the size takes nothing more.
    if (used + 1 >= size_t(size))
        return dst;
    strncat(dst, src, size_t(size) - used - 1);
    return dst;
}

char* str_n_cpycat(char* buf, int size, ...)
{
    // The arguments after `size` must end with a null pointer.
    va_list args;
    va_start(args, size);
    bounded_list_copy(buf, size, args);
    va_end(args);
    return buf;
}

wchar_t* wcs_n_cpycat(wchar_t* buf, int size, ...)
{
    va_list args;
    va_start(args, size);
    bounded_list_copy(buf, size, args);
    va_end(args);
    return buf;
}

char* strcpycat(char* dst, const char* a, const char* b) { return copy_and_append(dst, a, b); }

wchar_t* wcscpycat(wchar_t* dst, const wchar_t* a, const wchar_t* b) { return copy_and_append(dst, a, b); }

char* strdup_n_cpycat(const char* first, ...)
{
    // A null `first` starts from an empty text. If appending fails, the duplicate is freed here
    // because realloc left it in place.
    char* block = str_dup(first ? first : "");
    if (!block)
        return nullptr;
    va_list args;
    va_start(args, first);
    char* result = append_list(block, strlen(block), args);
    va_end(args);
    if (!result)
        std::free(block);
    return result;
}

char* strdup_n_cat(char* s, ...)
{
    // `s` must be a heap block. On success it is reallocated, so only the returned pointer may be
    // used afterwards. On failure a given `s` is left to the caller, and only a block made here is
    // freed.
    char* block = s ? s : str_dup("");
    if (!block)
        return nullptr;
    va_list args;
    va_start(args, s);
    char* result = append_list(block, strlen(block), args);
    va_end(args);
    if (!result && !s)
        std::free(block);
    return result;
}

// Copies at most `n` characters and pads with blanks to exactly `n`, so `dst` needs n+1 places.
// With n of 5, "ab" becomes "ab" followed by three blanks. A negative n gives an empty text.
char* str_copy_expand(char* dst, const char* src, int n)
{
    if (n < 0)
        n = 0;
    const size_t length = src ? strnlen(src, size_t(n)) : 0;
    std::memmove(dst, src ? src : dst, length);
    std::memset(dst + length, ' ', size_t(n) - length);
    dst[n] = '\0';
    return dst;
}

char* str_dup(const char* s) { return s ? static_cast<char*>(memdup(s, unsigned(strlen(s) + 1))) : nullptr; }

wchar_t* wcs_dup(const wchar_t* s)
{
    return s ? static_cast<wchar_t*>(memdup(s, unsigned((wcslen(s) + 1) * sizeof(wchar_t)))) : nullptr;
}

void* memdup(const void* p, unsigned n)
{
    if (!p)
        return nullptr;
    void* copy = std::malloc(n ? n : 1);
    // At least one byte is requested, so a size of 0 still gets a block of its own instead of
    // depending on what malloc(0) returns.
    if (copy)
        std::memcpy(copy, p, n);
    return copy;
}

// Halves the request until a block is obtained or the size tried is at or below `min`. With max
// 1000 and min 100 it tries 1000, 500, 250, 125 and 62, then stops. `got` receives the last size
// tried, whether or not that try succeeded. A size of 0 gives null without calling malloc.
void* malloc_max(size_t max, size_t min, size_t* got)
{
    size_t size = max;
    void* block = nullptr;
    for (;;) {
        block = size ? std::malloc(size) : nullptr;
        if (block || size <= min)
            break;
        size /= 2;
    }
    if (got)
        *got = size;
    return block;
}

// Writes two upper case digits per byte, high half first, so `dst` needs 2n+1 places. A byte 0x3C
// gives "3C", and an n of 0 or less gives an empty text.
char* str_to_hex(char* dst, const char* bytes, int n)
{
    static const char digits[] = "0123456789ABCDEF";
    int i = 0;
    for (; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        dst[2 * i] = digits[b >> 4];
        dst[2 * i + 1] = digits[b & 15];
    }
    dst[2 * (n > 0 ? n : 0)] = '\0';
    return dst;
}

// Returns the number of bytes written; `dst` gets no terminator. Reading ends at the first pair
// that is not two upper case hex digits, and an odd last digit is ignored.
int hex_to_str(char* dst, const char* hex)
{
    int count = 0;
    // A pair is read only when both of its digits are there: a terminator in the second place
    // ends the text as well.
    for (; hex[0] && hex[1]; hex += 2) {
        const int high = hex_digit(hex[0]);
        const int low = hex_digit(hex[1]);
        if (high < 0 || low < 0)
            break;
        dst[count++] = static_cast<char>(high * 16 + low);
    }
    return count;
}

// `ch` is reduced to its low byte before it indexes polish_to_upper_seq.
int to_upper_pl(int ch) { return polish_to_upper_seq[static_cast<unsigned char>(ch)]; }

// Copies at most `n` characters and stops after copying the terminator. If `n` runs out first,
// `dst` is left without a terminator.
char* str_pl_to_upper(char* dst, const char* src, int n)
{
    for (int i = 0; i < n; ++i) {
        dst[i] = static_cast<char>(to_upper_pl(src[i]));
        if (!src[i])
            break;
    }
    return dst;
}

bool str_start_with(const char* text, const char* prefix)
{
    // A null or empty prefix matches any text, even a null one.
    if (!prefix || !*prefix)
        return true;
    return text && strncmp(text, prefix, strlen(prefix)) == 0;
}

bool stri_start_with(const char* text, const char* prefix)
{
    if (!prefix || !*prefix)
        return true;
    if (!text)
        return false;
    // Each pair is compared after to_upper_pl. A text that ends inside the prefix does not match.
    for (; *prefix; ++text, ++prefix) {
        if (!*text || to_upper_pl(*text) != to_upper_pl(*prefix))
            return false;
    }
    return true;
}
