/*
 * Reads and writes the std_ fields on mmsm handles: fixed-width values and counted texts, moved
 * through put and get, which treat a zero-byte transfer as success and anything short of n bytes
 * as failure. Text writers clamp an overlong text to what its count can describe via put_counted,
 * and chain folds each step into the caller's optional ok flag. Text readers check the count
 * against the given array or the remaining file before reading, and keep what they deliver
 * terminated after a short read.
 */
#include "std_fields.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

constexpr std::size_t max_u16 = 0xFFFF;

// Clears *ok only on failure, so across a run of fields ok stays false after the first failed one;
// step passes through unchanged.
bool chain(bool* ok, bool step)
{
    if (!step && ok)
        *ok = false;
    return step;
}

bool put(int h, const void* p, unsigned n) { return n == 0 || mmsm_write(h, p, n) == (long long)n; }

// A 16-bit count, `n` bytes of the text and `zeros` terminating zero bytes: a text longer than its
// count holds is written cut, still whole as a field, so that the fields after it stay in place.
bool put_counted(int h, unsigned short count, const void* text, unsigned n, unsigned zeros)
{
    const char zero[2] = {0, 0};
    return put(h, &count, 2) && put(h, text, n) && put(h, zero, zeros);
}

// An error result becomes 0, so callers can compare and index with the count.
long long take(int h, void* p, unsigned n)
{
    if (n == 0)
        return 0;
    const long long got = mmsm_read(h, p, n);
    return got < 0 ? 0 : got;
}

bool get(int h, void* p, unsigned n) { return n == 0 || take(h, p, n) == (long long)n; }

// Zero-initialised, so a short read clears ok but returns the partial value with its unread bytes
// 0.
template <class T> T read_value(int h, bool* ok)
{
    T v{};
    chain(ok, get(h, &v, sizeof(T)));
    return v;
}

// Bytes from the position to the end of the file (0 when unknown).
std::uint64_t left_in_file(int h)
{
    const long long size = mmsm_filelength(h);
    const std::uint64_t at = mmsm_get_file_offset(h);
    // A size of 0 or less, or a position at or past the end, counts as nothing left.
    return size > 0 && std::uint64_t(size) > at ? std::uint64_t(size) - at : 0;
}

} // namespace

bool std_write_uchar(int h, unsigned char v) { return put(h, &v, 1); }
bool std_write_bool(int h, bool v) { return std_write_uchar(h, v ? 1 : 0); }
unsigned char std_read_uchar(int h, bool* ok) { return read_value<unsigned char>(h, ok); }

unsigned char std_check_uchar(int h, bool* ok)
{
    unsigned char v = 0;
    const bool read = get(h, &v, 1);
    chain(ok, read);
    // Judged through ok when given, so an ok already cleared by an earlier field also leaves the
    // byte consumed.
    if (ok ? *ok : read)
        mmsm_lseek(h, std::uint64_t(-1), 1);
    return v;
}

bool std_read_bool(int h, bool* out)
{
    unsigned char v = 0;
    const bool read = get(h, &v, 1);
    *out = v != 0;
    return read;
}

bool std_write_int(int h, int v) { return put(h, &v, 4); }
bool std_write_uint32(int h, unsigned v) { return put(h, &v, 4); }
bool std_write_long(int h, long v)
{
    const std::int32_t v32 = std::int32_t(v);
    return put(h, &v32, 4);
}
bool std_write_short(int h, short v) { return put(h, &v, 2); }
bool std_write_uint64(int h, std::uint64_t v) { return put(h, &v, 8); }
bool std_write_double(int h, double* p) { return p && put(h, p, 8); }

bool std_read_int(int h, int* out)
{
    *out = 0;
    return get(h, out, 4);
}

bool std_read_long(int h, long* out)
{
    // Because v starts from *out, bytes a short read does not deliver keep *out's low bytes; the
    // 32-bit result is then widened to long.
    std::int32_t v = std::int32_t(*out);
    const bool read = get(h, &v, 4);
    *out = v;
    return read;
}

bool std_read_short(int h, short* out) { return get(h, out, 2); }
bool std_read_double(int h, double* out) { return get(h, out, 8); }
int std_read_int(int h, bool* ok) { return read_value<int>(h, ok); }
unsigned std_read_uint32(int h, bool* ok) { return read_value<unsigned>(h, ok); }
std::uint64_t std_read_uint64(int h, bool* ok) { return read_value<std::uint64_t>(h, ok); }
short std_read_short(int h, bool* ok) { return read_value<short>(h, ok); }

bool std_read_buffer(int h, void* p, unsigned n) { return p && get(h, p, n); }
bool std_write_buffer(int h, const void* p, unsigned n) { return p && put(h, p, n); }

bool std_skip_buffer(int h, int n)
{
    mmsm_lseek(h, std::uint64_t(std::int64_t(n)), 1);
    return true;
}

long long std_seek_back(int h, int n) { return mmsm_lseek(h, std::uint64_t(-std::int64_t(n)), 1); }

bool std_write_len_str(int h, const char* s, bool* ok)
{
    if (!s) {
        const unsigned short zero = 0;
        return chain(ok, put(h, &zero, 2));
    }
    // The count includes the NUL.
    const std::size_t length = std::strlen(s);
    // Example: a 70000-byte text keeps 65534 bytes under count 65535, and false comes back.
    const std::size_t kept = std::min(length, max_u16 - 1);
    return chain(ok, put_counted(h, (unsigned short)(kept + 1), s, unsigned(kept), 1) && kept == length);
}

bool std_read_len_str(int h, char* out, int max, bool* ok)
{
    unsigned short n = 0;
    if (!get(h, &n, 2))
        return chain(ok, false);
    if (n == 0)
        return true;
    // n = 10 needs a max of at least 11, so out[got] stays inside the array.
    if (!out || max <= 0 || int(n) >= max)
        return chain(ok, false);
    const long long got = take(h, out, n);
    // The writer's NUL is the last byte; a file that lacks it still leaves out terminated.
    out[got] = 0;
    return chain(ok, got == n);
}

bool std_write_len_wstr(int h, const wchar_t* s, bool* ok)
{
    if (!s) {
        const unsigned short zero = 0;
        return chain(ok, put(h, &zero, 2));
    }
    // The count includes the zero unit.
    const std::size_t units = std::wcslen(s);
    // At most 32766 units, so the count 2 x 32766 + 2 = 65534 fits.
    const std::size_t kept = std::min(units, (max_u16 - 2) / 2);
    return chain(ok, put_counted(h, (unsigned short)(kept * 2 + 2), s, unsigned(kept * 2), 2) && kept == units);
}

bool std_read_len_wstr(int h, wchar_t* out, int max_units, bool* ok)
{
    unsigned short n = 0;
    if (!get(h, &n, 2))
        return chain(ok, false);
    if (n == 0)
        return true;
    if (!out || max_units <= 0 || int(n) >= 2 * max_units)
        return chain(ok, false);
    // Units the n bytes span, an odd final byte rounding up: n = 7 gives 4; n < 2 x max_units
    // keeps units within max_units.
    const unsigned units = (unsigned(n) + 1) / 2;
    // Preset so that a final odd byte lands in a zeroed unit.
    out[units - 1] = 0;
    const long long got = take(h, out, n);
    const unsigned whole = unsigned(got) / 2;   // units read whole
    // A short read ends the text after its last whole unit; a full read lacking a final zero unit
    // gets a terminator after the text when the array has room, else over its last unit: n = 5
    // with max_units 3 puts it at out[2].
    if (got < n)
        out[whole] = 0;
    else if (out[units - 1] != 0)
        out[units < unsigned(max_units) ? units : units - 1] = 0;
    return chain(ok, got == n);
}

bool std_write_vxstr(int h, VxStr* s)
{
    const int length = s ? s->length() : 0;
    if (length <= 0) {
        const unsigned short zero = 0;
        return put(h, &zero, 2);
    }
    // Here the count excludes the NUL, so up to 65535 text bytes fit, with the NUL following
    // uncounted.
    const std::size_t n = std::min(std::size_t(length), max_u16);
    return put_counted(h, (unsigned short)n, s->text, unsigned(n), 1) && n == std::size_t(length);
}

bool std_read_vxstr(int h, VxStr* s)
{
    if (!s)
        return false;
    unsigned short n = 0;
    if (!get(h, &n, 2))
        return false;
    if (n == 0) {
        s->reset();
        return true;
    }
    s->set_buff_len(n);
    // n + 1 bytes: the text and the NUL the writer put after it.
    const long long got = take(h, s->text, unsigned(n) + 1);
    // The stored NUL lands on the string's own terminator; a short read ends the text there.
    s->set_buff_len(got < n ? int(got) : int(n));
    return got == n + 1;
}

bool std_write_string(int h, vcl::AnsiString* s)
{
    const std::size_t length = s ? std::size_t(s->Length()) : 0;
    if (length == 0) {
        const unsigned short zero = 0;
        return put(h, &zero, 2);
    }
    const std::size_t n = std::min(length, max_u16);
    return put_counted(h, (unsigned short)n, s->c_str(), unsigned(n), 1) && n == length;
}

bool std_read_string(int h, vcl::AnsiString* s)
{
    unsigned short n = 0;
    if (!get(h, &n, 2))
        return false;
    if (n == 0)
        return true;
    // Room for the NUL too; resize then keeps at most n bytes, fewer after a short read.
    std::string text(std::size_t(n) + 1, '\0');
    const long long got = take(h, text.data(), unsigned(n) + 1);
    text.resize(std::size_t(got < n ? got : n));
    *s = vcl::AnsiString(text);
    return got == n + 1;
}

bool std_write_wstring(int h, vcl::UnicodeString const& s)
{
    const unsigned n = unsigned(s.Length());
    return put(h, &n, 4) && put(h, s.c_str(), n * 2);
}

bool std_read_wstring(int h, vcl::UnicodeString& s)
{
    unsigned n = 0;
    if (!get(h, &n, 4))
        return false;
    if (n == 0)
        return true;
    // A hostile count must not make a block of gigabytes for bytes the file does not have.
    if (std::uint64_t(n) * 2 > left_in_file(h))
        return false;
    std::wstring text(n, L'\0');
    const bool read = get(h, text.data(), n * 2);
    // Assigned even after a short read, with the unread units left zero.
    s = vcl::UnicodeString(std::move(text));
    return read;
}
