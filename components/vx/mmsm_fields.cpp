#include "mmsm_fields.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

constexpr std::size_t max_u16 = 0xFFFF;

bool put(int h, const void* p, unsigned n) { return n == 0 || mmsm_write(h, p, n) == (long long)n; }

// Reads n bytes; a short read keeps what it copied. The count read (0 on failure).
long long take(int h, void* p, unsigned n)
{
    if (n == 0)
        return 0;
    const long long got = mmsm_read(h, p, n);
    return got < 0 ? 0 : got;
}

bool get(int h, void* p, unsigned n) { return take(h, p, n) == (long long)n; }

// A 16-bit count, `n` bytes of the text and `zeros` terminating zero bytes: the field as its
// reader expects it, whatever the caller then does with the result.
bool put_counted(int h, unsigned short count, const void* text, unsigned n, unsigned zeros)
{
    const char zero[2] = {0, 0};
    return put(h, &count, 2) && put(h, text, n) && put(h, zero, zeros);
}

} // namespace

bool mmsm_read_byte(int h, unsigned char* v) { return get(h, v, 1); }
bool mmsm_write_byte(int h, unsigned char v) { return put(h, &v, 1); }

bool mmsm_read_bool(int h, bool* v)
{
    unsigned char b = 0;
    const bool ok = get(h, &b, 1);
    *v = b != 0;
    return ok;
}

bool mmsm_write_bool(int h, bool v) { return mmsm_write_byte(h, v ? 1 : 0); }
bool mmsm_read_short(int h, short* v) { return get(h, v, 2); }
bool mmsm_write_short(int h, short v) { return put(h, &v, 2); }
bool mmsm_read_int(int h, int* v) { return get(h, v, 4); }
bool mmsm_write_int(int h, int v) { return put(h, &v, 4); }
bool mmsm_read_uint32(int h, unsigned* v) { return get(h, v, 4); }
bool mmsm_write_uint32(int h, unsigned v) { return put(h, &v, 4); }
bool mmsm_read_uint64(int h, std::uint64_t* v) { return get(h, v, 8); }
bool mmsm_write_uint64(int h, std::uint64_t v) { return put(h, &v, 8); }
bool mmsm_read_double(int h, double* v) { return get(h, v, 8); }
bool mmsm_write_double(int h, double v) { return put(h, &v, 8); }
bool mmsm_read_buffer(int h, void* p, unsigned n) { return get(h, p, n); }
bool mmsm_write_buffer(int h, const void* p, unsigned n) { return put(h, p, n); }

// A text longer than its 16-bit count holds is written cut to what the count holds, still
// terminated, so that the fields after it stay where their readers look; the cut is reported as a
// failure.
bool mmsm_write_char_tbl(int h, const char* s)
{
    if (!s)
        s = "";
    const std::size_t length = std::strlen(s);
    const std::size_t n = std::min(length, max_u16);
    return put_counted(h, (unsigned short)n, s, unsigned(n), 1) && n == length;
}

bool mmsm_read_char_tbl(int h, char* out, unsigned out_size)
{
    if (!out || out_size == 0)
        return false;
    out[0] = 0;
    unsigned short n = 0;
    if (!get(h, &n, 2))
        return false;
    if (unsigned(n) + 1 > out_size)
        return false;
    const long long got = take(h, out, unsigned(n) + 1);
    // The stored NUL is the last byte; a file that lacks it still gives a terminated text.
    out[got < n ? got : n] = 0;
    return got == n + 1;
}

bool mmsm_write_wchar_tbl(int h, const wchar_t* s)
{
    if (!s)
        s = L"";
    const std::size_t units = std::wcslen(s);
    const std::size_t kept = std::min(units, max_u16 / 2);
    // The units and the low byte of the terminating zero unit.
    return put_counted(h, (unsigned short)(kept * 2), s, unsigned(kept * 2), 1) && kept == units;
}

bool mmsm_read_wchar_tbl(int h, wchar_t* out, unsigned out_units)
{
    if (!out || out_units == 0)
        return false;
    out[0] = 0;
    unsigned short n = 0;
    if (!get(h, &n, 2))
        return false;
    const unsigned end = (unsigned(n) + 1) & ~1u;     // where the zero unit goes
    if (end / 2 + 1 > out_units)
        return false;
    const long long got = take(h, out, unsigned(n) + 1);
    out[(got < n + 1 ? unsigned(got) & ~1u : end) / 2] = 0;
    return got == n + 1;
}

bool mmsm_write_string(int h, vcl::UnicodeString const& s) { return mmsm_write_wchar_tbl(h, s.c_str()); }

bool mmsm_read_string(int h, vcl::UnicodeString& s)
{
    unsigned short n = 0;
    if (!get(h, &n, 2))
        return false;
    // n + 1 bytes, and room for a whole last unit when n + 1 is odd.
    std::vector<wchar_t> units(std::size_t(n) / 2 + 1, L'\0');
    const bool ok = get(h, units.data(), unsigned(n) + 1);
    s = vcl::UnicodeString(std::wstring(units.data(), (std::size_t(n) + 1) / 2));
    return ok;
}

bool mmsm_write_char_str(int h, const char* s)
{
    const std::size_t length = s ? std::strlen(s) : 0;
    if (length == 0) {
        const unsigned short zero = 0;
        return put(h, &zero, 2);
    }
    const std::size_t n = std::min(length, max_u16);
    return put_counted(h, (unsigned short)n, s, unsigned(n), 1) && n == length;
}

bool mmsm_read_char_str(int h, char** out)
{
    unsigned short n = 0;
    const bool counted = get(h, &n, 2);
    std::free(*out);
    *out = nullptr;
    if (!counted || n == 0)
        return counted;
    char* text = static_cast<char*>(std::malloc(std::size_t(n) + 1));
    if (!text)
        return false;
    const long long got = take(h, text, unsigned(n) + 1);
    text[got < n ? got : n] = 0;
    *out = text;
    return got == n + 1;
}
