#include "vx_str.h"

#include "vx_error.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>
#include <windows.h>

VxStr vxstr_none;

namespace {

// Formatted texts up to this length go through the stack; see VxStr::format.
constexpr int stack_text = 512;

// Sizes are worked out in 64 bits. The block's counters and the allocation size are 32-bit ints,
// so a size beyond them can never be had: it is refused as memory that cannot be had is, through
// the out-of-memory report, and never wraps into a small block written past its end.
int checked(long long size)
{
    if (size < 0 || size > INT_MAX)
        dispaly_out_of_memory_and_exit();
    return int(size);
}

int text_length(const char* s) { return checked((long long)std::strlen(s)); }

std::string wide_to_ansi(const wchar_t* s)
{
    if (!s)
        return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, s, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, s, -1, out.data(), size, nullptr, nullptr);
    out.resize(size_t(size - 1));
    return out;
}

} // namespace

int* VxStr::vxstr_realloc(int* block, int size)
{
    void* grown = std::realloc(block, size_t(size));
    if (!grown)
        dispaly_out_of_memory_and_exit();
    return static_cast<int*>(grown);
}

void VxStr::set_length(int n)
{
    text[n] = '\0';
    counters()[1] = n;
}

void VxStr::reallocate(Growth growth)
{
    const int bytes = checked(growth.bytes);
    const int capacity = checked(growth.capacity);
    const bool fresh = text == nullptr;
    int* block = vxstr_realloc(fresh ? nullptr : counters(), bytes);
    block[0] = capacity;
    text = reinterpret_cast<char*>(block + 2);
    if (fresh)
        set_length(0);
}

int* VxStr::move_to_new_block(Growth growth, bool keep_text)
{
    const int bytes = checked(growth.bytes);
    const int capacity = checked(growth.capacity);
    int* old = text ? counters() : nullptr;
    const int kept = keep_text ? length() : 0;
    int* block = vxstr_realloc(nullptr, bytes);
    block[0] = capacity;
    char* moved = reinterpret_cast<char*>(block + 2);
    if (kept > 0)
        std::memcpy(moved, text, size_t(kept));
    text = moved;
    set_length(kept);
    return old;
}

bool VxStr::fits_replacing(long long n) const { return text && n + 1 < capacity(); }

bool VxStr::fits_appending(long long k) const { return text && length() + k + 1 < capacity(); }

int* VxStr::room_to_replace(long long n, bool fresh)
{
    if (fits_replacing(n) && !fresh)
        return nullptr;
    return move_to_new_block({2 * n + 10, n + 1}, false);
}

int* VxStr::room_to_append(long long k, bool fresh)
{
    if (!text)
        return room_to_replace(k, fresh);
    if (fits_appending(k) && !fresh)
        return nullptr;
    const long long need = length() + k + 1;
    return move_to_new_block({2 * need + 8, need}, true);
}

bool VxStr::inside(const void* p) const
{
    if (!text || !p)
        return false;
    const char* c = static_cast<const char*>(p);
    const char* block = reinterpret_cast<const char*>(counters());
    return c >= block && c < block + _msize(counters());
}

void VxStr::replace(const char* s, int n)
{
    // The source may lie in this block: memmove when it stays, the old block kept until copied
    // when it moves.
    int* old = room_to_replace(n);
    if (n > 0)
        std::memmove(text, s, size_t(n));
    set_length(n);
    std::free(old);
}

void VxStr::append(const char* s, int k)
{
    const int m = length();
    int* old = room_to_append(k);
    if (k > 0)
        std::memmove(text + m, s, size_t(k));
    set_length(m + k);
    std::free(old);
}

// ---- Setting the text ------------------------------------------------------------------------

void VxStr::set(const char* s)
{
    if (!s || !*s) {
        reset();
        return;
    }
    replace(s, text_length(s));
}

void VxStr::set(vcl::AnsiString const& s) { set(s.c_str()); }

VxStr& VxStr::operator=(VxStr const& other)
{
    if (this == &other)
        return *this;
    if (!other.text)
        reset();
    else
        replace(other.text, other.length());
    return *this;
}

void VxStr::add_ansi(bool add, const wchar_t* s, int length_)
{
    // Converted straight into the block: the length is asked for first, the block sized once.
    const int k = WideCharToMultiByte(CP_ACP, 0, s, length_, nullptr, 0, nullptr, nullptr);
    if (k <= 0) {
        if (!add)
            reset();
        return;
    }
    const int m = add ? length() : 0;
    std::free(add ? room_to_append(k) : room_to_replace(k));
    WideCharToMultiByte(CP_ACP, 0, s, length_, text + m, k, nullptr, nullptr);
    set_length(m + k);
}

VxStr& VxStr::operator=(const wchar_t* s)
{
    if (!s || !*s)
        reset();
    else
        add_ansi(false, s, int(std::wcslen(s)));
    return *this;
}

void VxStr::set_size(const char* s, int n)
{
    if (n < 1 || !s) {
        reset();
        return;
    }
    int* old = nullptr;
    if (!text || n >= capacity())
        old = move_to_new_block({2LL * n + 8, n}, false);
    std::memmove(text, s, size_t(n - 1));
    set_length(n - 1);
    std::free(old);
}

void VxStr::set_substr(const char* s, int n)
{
    if (!s || n <= 0)
        return;
    const int k = int(strnlen(s, size_t(n)));
    if (k > 0)
        replace(s, k);
}

void VxStr::set(double x)
{
    char buffer[128];
    int n = std::snprintf(buffer, sizeof buffer, "%lf", x);
    // "%lf" of a large magnitude runs to hundreds of digits: the exponent form keeps the number
    // whole instead of cutting it at the buffer's end.
    if (n < 0 || n > 127)
        n = std::snprintf(buffer, sizeof buffer, "%le", x);
    replace(buffer, n);
}

void VxStr::as_int(int n)
{
    char buffer[16];
    replace(buffer, std::snprintf(buffer, sizeof buffer, "%d", n));
}

void VxStr::format(bool add, const char* fmt, va_list args)
{
    va_list measure;
    va_copy(measure, args);
    const int k = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    if (k < 0) {
        if (!add)
            reset();
        return;
    }
    // An argument may point into this block, and the formatting reads it while it writes. A text
    // that fits is formatted on the stack first; otherwise into a new block, the old one staying
    // readable until the text is formatted (a long text that would fit takes a new block too).
    const int m = add ? length() : 0;
    const bool fits = add ? fits_appending(k) : fits_replacing(k);
    if (fits && k < stack_text) {
        char formatted[stack_text];
        std::vsnprintf(formatted, sizeof formatted, fmt, args);
        std::memcpy(text + m, formatted, size_t(k));
        set_length(m + k);
        return;
    }
    int* old = add ? room_to_append(k, true) : room_to_replace(k, true);
    std::vsnprintf(text + m, size_t(k) + 1, fmt, args);
    set_length(m + k);
    std::free(old);
}

void VxStr::sprintf(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    format(false, fmt, args);
    va_end(args);
}

void VxStr::add_sprintf(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    format(true, fmt, args);
    va_end(args);
}

void VxStr::set_utf8(const char* utf8, bool br)
{
    if (!utf8)
        return;
    if (!*utf8) {
        reset();
        return;
    }
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
    if (size <= 1)
        return;
    // The UTF-16 step needs a buffer of its own; the stack holds the usual short texts.
    wchar_t on_stack[stack_text];
    std::wstring on_heap;
    wchar_t* wide = on_stack;
    if (size > stack_text) {
        on_heap.resize(size_t(size));
        wide = on_heap.data();
    }
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide, size);
    const int k = WideCharToMultiByte(CP_ACP, 0, wide, size - 1, nullptr, 0, nullptr, nullptr);
    if (k <= 0)
        return;
    const long long breaks = br ? std::count(wide, wide + size - 1, L'\n') : 0;
    const long long n = k + 3 * breaks;
    std::free(room_to_replace(n));
    WideCharToMultiByte(CP_ACP, 0, wide, size - 1, text, k, nullptr, nullptr);
    // Each line feed becomes "<br>", widening the text from its end backwards in place. A line
    // feed byte is a line feed in every ANSI code page (never the second byte of a pair).
    for (long long from = k, to = n; from > 0 && to > from;) {
        const char c = text[--from];
        if (c == '\n') {
            to -= 4;
            std::memcpy(text + to, "<br>", 4);
        } else {
            text[--to] = c;
        }
    }
    set_length(int(n));
}

void VxStr::pieces(bool add, const char* first, va_list args)
{
    // Measured first, so that the block is sized once. A piece that lies in this block would be
    // overwritten while the text is rebuilt in place: then the text goes to a new block.
    long long k = 0;
    bool own = false;
    va_list measure;
    va_copy(measure, args);
    for (const char* piece = first; piece; piece = va_arg(measure, const char*)) {
        k += (long long)std::strlen(piece);
        own |= inside(piece);
    }
    va_end(measure);
    if (k == 0)
        return;
    const int m = add ? length() : 0;
    int* old = add ? room_to_append(k, own) : room_to_replace(k, own);
    char* out = text + m;
    for (const char* piece = first; piece; piece = va_arg(args, const char*)) {
        const size_t n = std::strlen(piece);
        std::memcpy(out, piece, n);
        out += n;
    }
    set_length(int(out - text));
    std::free(old);
}

void VxStr::cpyncat(const char* first, ...)
{
    va_list args;
    va_start(args, first);
    pieces(false, first, args);
    va_end(args);
}

void VxStr::reset()
{
    if (text)
        set_length(0);
}

void VxStr::reset(unsigned n)
{
    const long long need = (long long)n + 1;
    if (!(text && need < capacity()))
        reallocate({2LL * n + 10, need});
    set_length(0);
}

void VxStr::destroy()
{
    if (text)
        std::free(counters());
    text = nullptr;
}

void VxStr::move_into(VxStr& other)
{
    if (this == &other)
        return;
    destroy();
    text = other.text;
    other.text = nullptr;
}

// ---- Appending -------------------------------------------------------------------------------

void VxStr::add(const char* s)
{
    if (s)
        append(s, text_length(s));
}

void VxStr::add(char c)
{
    if (c == 0)
        return;
    const long long c_ = capacity();
    if (!text || length() + 1 >= c_)
        reallocate({2 * c_ + 11, 2 * c_ + 3});
    const int m = length();
    text[m] = c;
    set_length(m + 1);
}

void VxStr::add(VxStr const& other)
{
    if (other.text)
        append(other.text, other.length());
}

void VxStr::add(const wchar_t* s)
{
    if (s && *s)
        add_ansi(true, s, int(std::wcslen(s)));
}

void VxStr::add(const void* bytes, int n)
{
    if (n < 0 || (!bytes && n > 0))
        return;
    const long long c_ = capacity();
    const int m = length();
    int* old = nullptr;
    // The bytes may lie in this block: the old block stays readable until they are copied.
    if (!text || (long long)m + n >= c_)
        old = move_to_new_block({2 * c_ + 2LL * n + 9, 2 * c_ + 2LL * n + 1}, true);
    if (n > 0)
        std::memmove(text + m, bytes, size_t(n));
    set_length(m + n);
    std::free(old);
}

void VxStr::ncat(const char* first, ...)
{
    va_list args;
    va_start(args, first);
    pieces(true, first, args);
    va_end(args);
}

// ---- Buffer control --------------------------------------------------------------------------

void VxStr::alloc_buff_size(int n)
{
    if (n <= 0)
        return;
    if (!text || n >= capacity())
        reallocate({2LL * n + 8, n});
}

void VxStr::set_buff_len(int n)
{
    if (n < 0)
        n = 0;
    if (!(text && n + 1LL < capacity()))
        reallocate({2LL * n + 10, n + 1LL});
    set_length(n);
}

void VxStr::check_space(int n)
{
    const long long c_ = capacity();
    if (!(text && (long long)length() + n < c_))
        reallocate({2 * c_ + 2LL * n + 9, 2 * c_ + 2LL * n + 1});
}

void VxStr::delete_last_n_char(int n)
{
    if (!text || n <= 0)
        return;
    const int m = length() - std::min(n, length());
    text[m] = '\0';
    counters()[1] = m;
}

void VxStr::trim_right()
{
    if (!text)
        return;
    int m = length();
    while (m > 0 && text[m - 1] == ' ')
        --m;
    text[m] = '\0';
    counters()[1] = m;
}

void VxStr::trim()
{
    trim_right();
    if (!text)
        return;
    int lead = 0;
    while (text[lead] == ' ')
        ++lead;
    if (lead == 0)
        return;
    const int m = length() - lead;
    std::memmove(text, text + lead, size_t(m) + 1);
    counters()[1] = m;
}

void VxStr::delete_all_r_n_char(VxStr& dst) const
{
    if (!text && &dst == this)
        return;
    const char* from = c_str();
    const int m = length();
    // Into itself the text only shrinks; another string is sized once (its block is not this one).
    if (&dst != this)
        std::free(dst.room_to_replace(std::count_if(from, from + m, [](char c) { return c != '\r' && c != '\n'; })));
    int k = 0;
    for (int i = 0; i < m; ++i)
        if (from[i] != '\r' && from[i] != '\n')
            dst.text[k++] = from[i];
    dst.set_length(k);
}

// ---- Comparing and querying ------------------------------------------------------------------

int VxStr::compare(const char* s) const { return lstrcmpA(c_str(), s ? s : ""); }
int VxStr::compare(VxStr const& s) const { return lstrcmpA(c_str(), s.c_str()); }
int VxStr::compare(vcl::AnsiString& s) const { return lstrcmpA(c_str(), s.c_str()); }
int VxStr::compare_i(const char* s) const { return lstrcmpiA(c_str(), s ? s : ""); }
int VxStr::compare_i(VxStr const& s) const { return lstrcmpiA(c_str(), s.c_str()); }
int VxStr::compare_i(vcl::AnsiString& s) const { return lstrcmpiA(c_str(), s.c_str()); }
int VxStr::compare_i(vcl::UnicodeString& s) const { return lstrcmpiA(c_str(), wide_to_ansi(s.c_str()).c_str()); }

bool VxStr::operator==(VxStr const& other) const { return std::strcmp(c_str(), other.c_str()) == 0; }
bool VxStr::operator==(const char* s) const { return s && std::strcmp(c_str(), s) == 0; }

bool VxStr::ends_with(const char* suffix) const
{
    if (!text || !suffix)
        return false;
    const size_t n = std::strlen(suffix);
    const size_t m = size_t(length());
    return n <= m && lstrcmpiA(text + (m - n), suffix) == 0;
}

const char* VxStr::contains(const char* s) const
{
    if (!text || !s)
        return nullptr;
    return std::strstr(text, s);
}

const char* VxStr::contains(VxStr const& s) const { return contains(s.text); }

bool operator!=(VxStr const& a, const char* s) { return !operator==(a, s); }
bool operator!=(VxStr const& a, VxStr const& b) { return !operator==(a, b); }
