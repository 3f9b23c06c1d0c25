/*
 * Turns numbers into display texts held in a ring of twenty static 101-byte buffers.
 * get_format_buffer hands out the next buffer, print and its variants write printf text into it,
 * put_commas inserts 0xA0 group marks left of the decimal point, and change_dot_to_DS puts in the
 * locale separator. Most format functions round, print, group and localize in that order.
 * decimal_steps and decimal_formats share the clamped decimal count as their index, so rounding
 * and printing agree. The ring and the show-zero flags are global state shared by every caller.
 */
#include "vx_number_format.h"

#include "vx_codepage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>

// When set, format_ilosc(x, decimals) prints zero as a number through format_wartosc_zero instead
// of an empty text.
bool show_zero_ilosc = false;
bool show_zero_cena = false;

namespace {

constexpr int ring_count = 20;
constexpr int ring_size = 101;
constexpr unsigned char group_mark = 0xA0;
// Amounts and prices take the exponent form only above this magnitude; every other function prints
// its fixed form while it fits a ring buffer.
constexpr double amount_exponent_limit = 1e18;

alignas(wchar_t) char ring[ring_count][ring_size];
// Starts past the end so that the first call to get_format_buffer decrements it to buffer 19.
int ring_index = ring_count;

// Entry d is 10 to the power -d, paired with decimal_formats[d]: 2 gives the step 0.01 and
// "%.2lf".
const double decimal_steps[7] = {1, 0.1, 0.01, 0.001, 0.0001, 0.00001, 0.000001};
const char* const decimal_formats[7] = {"%.0lf", "%.1lf", "%.2lf", "%.3lf", "%.4lf", "%.5lf", "%.6lf"};

// Out-of-range counts take the nearest end: -3 gives 0, 9 gives 6.
int clamp_decimals(int decimals) { return std::clamp(decimals, 0, 6); }

char decimal_separator() { return char(vcl::FormatSettings.DecimalSeparator & 0xFF); }

// printf of `x` with `format` into `out` of `size` characters; a fixed form that would not fit
// (magnitudes of about 1e90 and more) takes the exponent form instead of being cut.
void print_into(char* out, size_t size, const char* format, double x)
{
    const int n = std::snprintf(out, size, format, x);
    // snprintf returns the length it needed, so an n of size or more means the text was cut; 1e100
    // with "%.2lf" needs over 100 characters.
    if (n < 0 || size_t(n) >= size)
        std::snprintf(out, size, "%.18e", x);
}

char* print(const char* format, double x)
{
    char* out = get_format_buffer();
    print_into(out, ring_size, format, x);
    return out;
}

// An amount or a price: the exponent form once the magnitude exceeds the limit.
char* print_amount(const char* format, double x)
{
    // 2e18 with "%.2lf" becomes "2.000000000000000000e+18"; infinities keep the given format.
    return print(std::fabs(x) > amount_exponent_limit && std::isfinite(x) ? "%.18e" : format, x);
}

// The wide ring buffer holds half as many characters; the texts are plain ASCII.
wchar_t* wprint(const char* format, double x)
{
    // This is half of ring_size in characters, so the widened copy and its terminator fit one
    // 101-byte ring buffer.
    char text[ring_size / sizeof(wchar_t)];
    print_into(text, sizeof text, format, x);
    wchar_t* out = reinterpret_cast<wchar_t*>(get_format_buffer());
    size_t i = 0;
    for (; text[i]; ++i)
        out[i] = wchar_t(static_cast<unsigned char>(text[i]));
    out[i] = 0;
    return out;
}

template <typename C> bool is_digit_char(C c)
{
    if constexpr (sizeof(C) == 1)
        return w1250_is_digit(static_cast<unsigned char>(c));
    else
        return std::iswdigit(static_cast<wint_t>(c)) != 0;
}

template <typename C> size_t text_length(const C* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

// Inserts the group mark after every third digit left of `point`, walking left while digits last.
template <typename C> void insert_groups(C* s, size_t point)
{
    const C mark = static_cast<C>(group_mark);
    // The walk runs right to left, so an insert never moves a position still to visit. Each insert
    // shifts the tail one place, so the buffer needs a spare character per mark. "-1234567" (point
    // 8) gets marks at 5 and then at 2; at -2 the walk ends.
    for (long pos = long(point) - 4; pos >= 0 && is_digit_char(s[pos]); pos -= 3) {
        const size_t at = size_t(pos) + 1;
        std::memmove(s + at + 1, s + at, (text_length(s + at) + 1) * sizeof(C));
        s[at] = mark;
    }
}

// A comma is taken as the decimal mark and turned into a point first, so text that is already
// localized can be grouped too.
template <typename C> C* put_commas_t(C* s, int width)
{
    if (!s)
        return s;
    size_t length = text_length(s);
    size_t point = length;
    for (size_t i = 0; i < length; ++i)
        if (s[i] == C(',')) {
            s[i] = C('.');
            break;
        }
    for (size_t i = 0; i < length; ++i)
        if (s[i] == C('.')) {
            point = i;
            break;
        }
    if (width > 0) {
        const int room = width - int(length - point);
        int digits = 0;
        for (size_t i = 0; i < point; ++i)
            digits += is_digit_char(s[i]) ? 1 : 0;
        // room is what the width leaves once the fraction, point included, is taken off. digits +
        // (digits - 1) / 3 is the grouped integer length, 9 for 7 digits. A text that would not
        // fit stays ungrouped.
        if (digits > 0 && room < digits + (digits - 1) / 3)
            return s;
    }
    insert_groups(s, point);
    return s;
}

// The amount's grouping inside a ring buffer: 100 characters and the sign.
constexpr int ring_width = ring_size - 2;

// Removes up to decimals - minimum trailing zeros after the first point, comma or locale
// separator, then a separator left bare. "12,000" with decimals 3 and minimum 0 becomes "12"; with
// minimum 1 it becomes "12,0".
template <typename C> void trim_decimals(C* s, int decimals, int minimum)
{
    const C ds = static_cast<C>(vcl::FormatSettings.DecimalSeparator);
    size_t length = text_length(s);
    size_t sep = length;
    for (size_t i = 0; i < length; ++i)
        if (s[i] == C('.') || s[i] == C(',') || s[i] == ds) {
            sep = i;
            break;
        }
    if (sep == length)
        return;
    for (int removable = decimals - minimum; removable > 0 && length > sep + 1 && s[length - 1] == C('0'); --removable)
        s[--length] = 0;
    if (length == sep + 1)
        s[--length] = 0;
}

} // namespace

char* get_format_buffer()
{
    // Walks from 19 down to 0 and wraps to 19, so a buffer comes back, and is overwritten, on the
    // twentieth call after it was handed out.
    if (--ring_index < 0)
        ring_index = ring_count - 1;
    return ring[ring_index];
}

// ---- Rounding --------------------------------------------------------------------------------

double round_double(double x, double step)
{
    if (step <= 0)
        return x;
    const bool negative = x < 0;
    // The magnitude is rounded and the sign restored, so halves go away from zero; the extra
    // 0.0000001 of a step lifts a half stored a hair low. For 2.345 with step 0.01, 234.5 +
    // 0.5000001 floors to 235, giving 2.35.
    const double r = std::floor(std::fabs(x) / step + 0.5000001) * step;
    return negative ? -r : r;
}

void round_double(double* x, double step) { *x = round_double(*x, step); }
double round_double(double x, int decimals) { return round_double(x, decimal_steps[clamp_decimals(decimals)]); }
void round_double(double* x, int decimals) { *x = round_double(*x, decimals); }
void round_cena(double* x) { *x = round_double(*x, 0.01); }
double round_cena(double x) { return round_double(x, 0.01); }

// int() truncates toward zero, so adding just under one pushes any fraction above about 1e-10
// outward: 2.1 gives 3 and -2.1 gives -3.
int round_up_to_int(double x) { return int(x + (x >= 0 ? 0.9999999999 : -0.9999999999)); }

// ---- Formatting ------------------------------------------------------------------------------

const char* format_wartosc(double x, int decimals)
{
    // The zero test is made on x before rounding: 0.001 with 2 decimals rounds to 0 and still
    // prints "0.00".
    if (x == 0)
        return std::strcpy(get_format_buffer(), "");
    decimals = clamp_decimals(decimals);
    char* out = print_amount(decimal_formats[decimals], round_double(x, decimals));
    // Grouping comes before localizing because put_commas turns a comma into a point; a locale
    // comma put in first would be changed back.
    put_commas(out, ring_width);
    return change_dot_to_DS(out);
}

const char* format_percent(double x) { return format_wartosc(x, 2); }

const char* format_cena(double x)
{
    if (std::fabs(x) < 0.001)
        return show_zero_cena ? format_wartosc_zero(0, 2, true, true) : std::strcpy(get_format_buffer(), "");
    // Printed without round_double; printf rounds to two decimals itself.
    char* out = print_amount("%.2lf", x);
    put_commas(out, ring_width);
    return change_dot_to_DS(out);
}

const char* format_wartosc_zero(double x, int decimals, bool group, bool locale)
{
    decimals = clamp_decimals(decimals);
    // A value that rounds to zero prints as a plain zero, never "-0.00".
    char* out = print(decimal_formats[decimals], round_double(x, decimals) == 0 ? 0.0 : x);
    if (group)
        put_commas(out, ring_width);
    return locale ? change_dot_to_DS(out) : out;
}

const char* format_ilosc(double x)
{
    // Rounding first makes magnitudes below half a millionth count as zero: 4e-7 gives
    // floor(0.9000001) = 0 and an empty text.
    const double r = round_double(x, 0.000001);
    if (r == 0)
        return std::strcpy(get_format_buffer(), "");
    char* out = print("%.6lf", r);
    // The exponent form is left whole, because its trailing digits belong to the exponent.
    if (!std::strchr(out, 'e')) {
        size_t n = std::strlen(out);
        while (n > 0 && out[n - 1] == '0')
            out[--n] = '\0';
        if (n > 0 && out[n - 1] == '.')
            out[--n] = '\0';
    }
    put_commas(out, ring_width);
    return change_dot_to_DS(out);
}

const char* format_ilosc(double x, int decimals)
{
    return show_zero_ilosc ? format_wartosc_zero(x, decimals, true, true) : format_wartosc(x, decimals);
}

const char* format_krotnosc(double x, int decimals)
{
    // Only exactly 1.0 gives an empty text; 1.0000001 with 2 decimals prints "1.00".
    if (x == 1.0)
        return std::strcpy(get_format_buffer(), "");
    char* out = print(decimal_formats[clamp_decimals(decimals)], x);
    put_commas(out, ring_width);
    return change_dot_to_DS(out);
}

const char* format_wartosc_ex(double x, int decimals, int minimum)
{
    decimals = clamp_decimals(decimals);
    char* out = print(decimal_formats[decimals], x);
    put_commas(out, ring_width);
    // Localized before trimming; trim_decimals also finds the locale separator.
    change_dot_to_DS(out);
    if (!std::strchr(out, 'e'))
        trim_decimals(out, decimals, minimum);
    return out;
}

const wchar_t* format_wartosc_exw(double x, int decimals, int minimum)
{
    decimals = clamp_decimals(decimals);
    wchar_t* out = wprint(decimal_formats[decimals], x);
    put_commas(out, int(ring_size / sizeof(wchar_t)) - 2);
    change_dot_to_DS(out);
    if (!std::wcschr(out, L'e'))
        trim_decimals(out, decimals, minimum);
    return out;
}

const char* format_int_not_zero(int n)
{
    char* out = get_format_buffer();
    if (n == 0)
        out[0] = '\0';
    else
        std::snprintf(out, ring_size, "%d", n);
    return out;
}

const char* format_int_with_delimiter(unsigned n)
{
    char* out = get_format_buffer();
    if (n == 0) {
        out[0] = '\0';
        return out;
    }
    std::snprintf(out, ring_size, "%u", n);
    return put_commas(out, ring_width);
}

const char* int_to_str(int n)
{
    char* out = get_format_buffer();
    std::snprintf(out, ring_size, "%d", n);
    return out;
}

const wchar_t* int_to_wstr(int n)
{
    wchar_t* out = reinterpret_cast<wchar_t*>(get_format_buffer());
    std::swprintf(out, ring_size / sizeof(wchar_t), L"%d", n);
    return out;
}

const char* cena_to_str(double x) { return print("%.2lf", x); }

const char* double_to_str(double x, bool locale)
{
    char* out = get_format_buffer();
    std::snprintf(out, ring_size, "%.15lg", x);
    return locale ? change_dot_to_DS(out) : out;
}

const char* double_to_str_dokl(double x, int precision, bool locale)
{
    char* out = get_format_buffer();
    precision = std::clamp(precision, 0, 60);
    const int n = std::snprintf(out, ring_size, "%.*lf", precision, x);
    // 1e50 with precision 60 needs over 100 characters and is reprinted in exponent form.
    if (n < 0 || n >= ring_size)
        std::snprintf(out, ring_size, "%.18e", x);
    return locale ? change_dot_to_DS(out) : out;
}

const char* value_to_str(double x) { return change_dot_to_DS(print("%lf", x)); }

const char* int64_to_hex_str(const unsigned long long* v)
{
    char* out = get_format_buffer();
    std::snprintf(out, ring_size, "%llX", v ? *v : 0ULL);
    return out;
}

// ---- Group separators and decimal separators -------------------------------------------------

char* put_commas(char* s, int width) { return put_commas_t(s, width); }
wchar_t* put_commas(wchar_t* s, int width) { return put_commas_t(s, width); }

int edit_commas(char* s, int* caret)
{
    const int before = int(std::strlen(s));
    clear_all_commas(s, s);
    size_t point = std::strlen(s);
    for (size_t i = 0; s[i]; ++i)
        if (s[i] == '.' || s[i] == ',' || s[i] == decimal_separator()) {
            point = i;
            break;
        }
    insert_groups(s, point);
    const int after = int(std::strlen(s));
    if (!caret || *caret == 0)
        return after;
    *caret = std::max(0, *caret + after - before);
    return *caret;
}

char* clear_all_commas(char* dst, const char* src)
{
    char* out = dst;
    // dst may equal src: bytes are only dropped, so writes never pass reads.
    for (; *src; ++src)
        if (static_cast<unsigned char>(*src) != group_mark)
            *out++ = *src;
    *out = '\0';
    return dst;
}

char* change_comma_into_period(char* s)
{
    for (char* p = s; p && *p; ++p)
        if (*p == ',')
            *p = '.';
    return s;
}

char* change_dot_to_DS(char* s)
{
    const char ds = decimal_separator();
    if (ds != '.')
        for (char* p = s; p && *p; ++p)
            if (*p == '.')
                *p = ds;
    return s;
}

wchar_t* change_dot_to_DS(wchar_t* s)
{
    const wchar_t ds = vcl::FormatSettings.DecimalSeparator;
    if (ds != L'.')
        for (wchar_t* p = s; p && *p; ++p)
            if (*p == L'.')
                *p = ds;
    return s;
}

void change_dot_to_DS(vcl::AnsiString& dst, const char* src)
{
    dst = vcl::AnsiString(src ? src : "");
    change_dot_to_DS(dst.data());
}

char* change_DS_to_dot(char* s)
{
    const char ds = decimal_separator();
    // Every locale separator becomes a point, not only the first.
    for (char* p = s; p && *p; ++p)
        if (*p == ds)
            *p = '.';
    return s;
}

void change_DS_to_dot(vcl::AnsiString& dst, const char* src)
{
    dst = vcl::AnsiString(src ? src : "");
    change_DS_to_dot(dst.data());
}

void change_ds_separator_to_DS(vcl::UnicodeString* s)
{
    if (!s)
        return;
    // Pos counts from 1 and gives 0 when absent; the index operator takes that position as it is.
    int at = s->Pos(L".");
    if (at == 0)
        at = s->Pos(L",");
    if (at > 0)
        (*s)[at] = vcl::FormatSettings.DecimalSeparator;
}

template <typename C> static int find_value_round_t(const C* s)
{
    if (!s)
        return 0;
    const C ds = static_cast<C>(vcl::FormatSettings.DecimalSeparator);
    const C* sep = nullptr;
    // The locale separator is sought over the whole text before a point is tried: with a comma
    // separator, "1.234,56" gives 2.
    for (const C* p = s; *p && !sep; ++p)
        if (*p == ds)
            sep = p;
    for (const C* p = s; *p && !sep; ++p)
        if (*p == C('.'))
            sep = p;
    if (!sep)
        return 0;
    int digits = 0;
    // Counting stops at the first non-digit; "3,1415926" gives 6 after the cap.
    for (const C* p = sep + 1; is_digit_char(*p); ++p)
        ++digits;
    return std::min(digits, 6);
}

int find_value_round(const char* s) { return find_value_round_t(s); }
int find_value_round(const wchar_t* s) { return find_value_round_t(s); }

void set_text_left_right_flags(long* flags, unsigned v)
{
    if (flags)
        *flags = (*flags & ~3L) | long(v & 3);
}

const wchar_t* get_excel_number_format(SRV_RND_type decimals)
{
    // 3 and any value other than 0-2 and 4-6 fall to three decimals.
    switch (decimals) {
    case 0: return L"# ### ### ##0";
    case 1: return L"# ### ### ##0.0";
    case 2: return L"# ### ### ##0.00";
    case 4: return L"# ### ### ##0.0000";
    case 5: return L"# ### ### ##0.00000";
    case 6: return L"# ### ### ##0.000000";
    default: return L"# ### ### ##0.000";
    }
}
