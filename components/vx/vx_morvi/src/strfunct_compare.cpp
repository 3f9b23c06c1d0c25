// Null-safe, case-insensitive and Polish digit-aware comparisons.
#include "strfunct.h"

#include "vx_codepage.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

template <typename Char, typename Compare>
int null_safe(const Char* a, const Char* b, Compare compare)
{
    if (!a)
        return b ? -1 : 0;
    if (!b)
        return 1;
    return compare(a, b);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_separator(char c) { return c == '.' || c == ','; }

// Reads the number at `p`: digits with at most one "." or "," (taken as the decimal point; a
// second one ends the number). Moves `p` past it. The run of digits may be of any length.
double read_number(const char*& p)
{
    std::string text;
    bool separator_seen = false;
    for (; is_digit(*p) || (is_separator(*p) && !separator_seen); ++p) {
        if (is_separator(*p)) {
            separator_seen = true;
            text += '.';
        } else {
            text += *p;
        }
    }
    return std::strtod(text.c_str(), nullptr);
}

int weight(char c) { return w1250_sort_weights[static_cast<unsigned char>(c)]; }

} // namespace

int str_cmp(const char* a, const char* b) { return null_safe(a, b, strcmp); }
int wcs_cmp(const wchar_t* a, const wchar_t* b) { return null_safe(a, b, wcscmp); }
int str_icmp(const char* a, const char* b) { return null_safe(a, b, _stricmp); }
int wcs_icmp(const wchar_t* a, const wchar_t* b) { return null_safe(a, b, _wcsicmp); }

int str_ptr_cmp(const void* a, const void* b)
{
    return strcmp(*static_cast<const char* const*>(a), *static_cast<const char* const*>(b));
}

int strcmp_pl_i_dig(const char* a, const char* b)
{
    if (!a)
        a = "";
    if (!b)
        b = "";
    while (*a && *a == *b && !is_digit(*a)) {
        ++a;
        ++b;
    }
    for (;;) {
        if (is_digit(*a) && is_digit(*b)) {
            const double x = read_number(a);
            const double y = read_number(b);
            if (x != y)
                return x < y ? -1 : 1;
            continue;
        }
        const int difference = weight(*a) - weight(*b);
        if (difference != 0 || !*a)
            return difference;
        ++a;
        ++b;
    }
}

bool str_is_empty(const char* s) { return !s || !*s; }
bool str_is_empty(const wchar_t* s) { return !s || !*s; }
