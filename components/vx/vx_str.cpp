#include "vx_str.h"

#include "vx_error.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <windows.h>

VxStr vxstr_none;

namespace {

constexpr int header_bytes = 2 * int(sizeof(int));

std::string wide_to_ansi(const wchar_t* s, int length = -1)
{
    if (!s || length == 0)
        return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, s, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, s, length, out.data(), size, nullptr, nullptr);
    if (length < 0)
        out.resize(size_t(size - 1));
    return out;
}

std::string list_text(const char* first, va_list args)
{
    std::string all = first ? first : "";
    while (const char* next = va_arg(args, const char*))
        all += next;
    return all;
}

std::string vformat(const char* fmt, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0)
        return {};
    std::string out(size_t(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(size_t(n));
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

void VxStr::reallocate(int bytes, int new_capacity)
{
    const bool fresh = text == nullptr;
    int* block = vxstr_realloc(fresh ? nullptr : counters(), bytes);
    block[0] = new_capacity;
    if (fresh) {
        block[1] = 0;
        reinterpret_cast<char*>(block + 2)[0] = '\0';
    }
    text = reinterpret_cast<char*>(block + 2);
}

bool VxStr::inside(const void* p) const
{
    if (!text || !p)
        return false;
    const char* c = static_cast<const char*>(p);
    return c >= reinterpret_cast<const char*>(counters()) && c <= text + capacity() + header_bytes;
}

void VxStr::replace(const char* s, int n)
{
    // A source inside this block would move with a reallocation: copy it first.
    std::string own;
    if (inside(s)) {
        own.assign(s, size_t(n));
        s = own.data();
    }
    if (!(text && n + 1 < capacity()))
        reallocate(2 * n + 10, n + 1);
    if (n > 0)
        std::memmove(text, s, size_t(n));
    text[n] = '\0';
    counters()[1] = n;
}

void VxStr::append(const char* s, int k)
{
    if (!text) {
        replace(s, k);
        return;
    }
    std::string own;
    if (inside(s)) {
        own.assign(s, size_t(k));
        s = own.data();
    }
    const int m = length();
    if (!(m + k + 1 < capacity()))
        reallocate(2 * (m + k + 1) + 8, m + k + 1);
    std::memcpy(text + m, s, size_t(k));
    text[m + k] = '\0';
    counters()[1] = m + k;
}

// ---- Setting the text ------------------------------------------------------------------------

void VxStr::set(const char* s)
{
    if (!s || !*s) {
        reset();
        return;
    }
    replace(s, int(std::strlen(s)));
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

VxStr& VxStr::operator=(const wchar_t* s)
{
    set(wide_to_ansi(s).c_str());
    return *this;
}

void VxStr::set_size(const char* s, int n)
{
    if (n < 1 || !s) {
        reset();
        return;
    }
    std::string own;
    if (inside(s)) {
        own.assign(s, size_t(n - 1));
        s = own.data();
    }
    if (!text || n >= capacity())
        reallocate(2 * n + 8, n);
    std::memmove(text, s, size_t(n - 1));
    text[n - 1] = '\0';
    counters()[1] = n - 1;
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

void VxStr::vsprintf_(bool add, const char* fmt, va_list args)
{
    // Formatted into a copy first, so that an argument pointing into this block stays valid.
    const std::string text_ = vformat(fmt, args);
    if (add)
        append(text_.data(), int(text_.size()));
    else
        replace(text_.data(), int(text_.size()));
}

void VxStr::sprintf(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    vsprintf_(false, fmt, args);
    va_end(args);
}

void VxStr::add_sprintf(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    vsprintf_(true, fmt, args);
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
    if (size <= 0)
        return;
    std::wstring wide(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide.data(), size);
    wide.resize(size_t(size - 1));
    const std::string ansi = wide_to_ansi(wide.c_str());
    if (ansi.empty())
        return;
    std::string out;
    for (const char c : ansi) {
        if (br && c == '\n')
            out += "<br>";
        else
            out += c;
    }
    replace(out.data(), int(out.size()));
}

void VxStr::cpyncat(const char* first, ...)
{
    va_list args;
    va_start(args, first);
    const std::string all = list_text(first, args);
    va_end(args);
    if (!all.empty())
        replace(all.data(), int(all.size()));
}

void VxStr::reset()
{
    if (!text)
        return;
    text[0] = '\0';
    counters()[1] = 0;
}

void VxStr::reset(unsigned n)
{
    if (!(text && int(n) + 1 < capacity()))
        reallocate(2 * int(n) + 10, int(n) + 1);
    text[0] = '\0';
    counters()[1] = 0;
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
        append(s, int(std::strlen(s)));
}

void VxStr::add(char c)
{
    if (c == 0)
        return;
    const int c_ = capacity();
    if (!text || length() + 1 >= c_)
        reallocate(2 * c_ + 11, 2 * c_ + 3);
    const int m = length();
    text[m] = c;
    text[m + 1] = '\0';
    counters()[1] = m + 1;
}

void VxStr::add(VxStr const& other)
{
    if (other.text)
        append(other.text, other.length());
}

void VxStr::add(const wchar_t* s)
{
    const std::string ansi = wide_to_ansi(s);
    if (!ansi.empty())
        append(ansi.data(), int(ansi.size()));
}

void VxStr::add(const void* bytes, int n)
{
    if (n < 0 || (!bytes && n > 0))
        return;
    std::string own;
    if (inside(bytes)) {
        own.assign(static_cast<const char*>(bytes), size_t(n));
        bytes = own.data();
    }
    const int c_ = capacity();
    if (!text || length() + n >= c_)
        reallocate(2 * c_ + 2 * n + 9, 2 * c_ + 2 * n + 1);
    const int m = length();
    if (n > 0)
        std::memcpy(text + m, bytes, size_t(n));
    text[m + n] = '\0';
    counters()[1] = m + n;
}

void VxStr::ncat(const char* first, ...)
{
    va_list args;
    va_start(args, first);
    const std::string all = list_text(first, args);
    va_end(args);
    if (!all.empty())
        append(all.data(), int(all.size()));
}

// ---- Buffer control --------------------------------------------------------------------------

void VxStr::alloc_buff_size(int n)
{
    if (n <= 0)
        return;
    if (!text || n >= capacity())
        reallocate(2 * n + 8, n);
}

void VxStr::set_buff_len(int n)
{
    if (n < 0)
        n = 0;
    if (!(text && n + 1 < capacity()))
        reallocate(2 * n + 10, n + 1);
    text[n] = '\0';
    counters()[1] = n;
}

void VxStr::check_space(int n)
{
    const int c_ = capacity();
    if (!(text && length() + n < c_))
        reallocate(2 * c_ + 2 * n + 9, 2 * c_ + 2 * n + 1);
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
    std::string out;
    for (const char* p = c_str(); *p; ++p)
        if (*p != '\r' && *p != '\n')
            out += *p;
    dst.replace(out.data(), int(out.size()));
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

bool vxstr_eq(VxStr const& a, const char* s)
{
    if (!s)
        return a.text == nullptr;
    return std::strcmp(a.c_str(), s) == 0;
}

bool vxstr_eq(VxStr const& a, VxStr const& b) { return vxstr_eq(a, b.text); }
bool operator!=(VxStr const& a, const char* s) { return !vxstr_eq(a, s); }
bool operator!=(VxStr const& a, VxStr const& b) { return !vxstr_eq(a, b); }
