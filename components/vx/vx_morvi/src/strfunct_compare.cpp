// Null-safe, case-insensitive and Polish digit-aware comparisons.
#include "strfunct.h"

#include "vx_codepage.h"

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

// A number of the text: digits with at most one "." or "," as its decimal mark (a second one
// ends the number).
struct Number {
    std::string whole;    // without leading zeros
    std::string fraction; // without trailing zeros
};

// Reads the number at `p` and moves `p` past it.
Number read_number(const char*& p)
{
    Number n;
    bool in_fraction = false;
    for (; is_digit(*p) || (is_separator(*p) && !in_fraction); ++p) {
        if (is_separator(*p))
            in_fraction = true;
        else
            (in_fraction ? n.fraction : n.whole) += *p;
    }
    const size_t first_significant = n.whole.find_first_not_of('0');
    n.whole.erase(0, first_significant == std::string::npos ? n.whole.size() : first_significant);
    while (!n.fraction.empty() && n.fraction.back() == '0')
        n.fraction.pop_back();
    return n;
}

// Compares by value, exactly: digit runs of any length are told apart, where a conversion to
// double would make long runs equal.
int compare_numbers(const Number& x, const Number& y)
{
    if (x.whole.size() != y.whole.size())
        return x.whole.size() < y.whole.size() ? -1 : 1;
    if (const int c = x.whole.compare(y.whole); c != 0)
        return c < 0 ? -1 : 1;
    if (const int c = x.fraction.compare(y.fraction); c != 0)
        return c < 0 ? -1 : 1;
    return 0;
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
            const Number x = read_number(a);
            const Number y = read_number(b);
            if (const int order = compare_numbers(x, y); order != 0)
                return order;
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
