#include "vx_format.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// A guard against a format that the run time keeps refusing: no message grows beyond this.
constexpr size_t longest_text = size_t(1) << 24;
} // namespace

// The run time's own _vsnwprintf keeps the platform's meaning of "%s" in wide formats; the C99
// vswprintf that mingw substitutes would read "%s" as an 8-bit text.
std::wstring vx_vformat_bounded(size_t limit, const wchar_t* format, va_list args)
{
    if (!format)
        return {};
    std::vector<wchar_t> buffer;
    for (size_t size = 256;; size *= 2) {
        buffer.resize(size);
        va_list copy;
        va_copy(copy, args);
        const int n = _vsnwprintf(buffer.data(), size, format, copy);
        va_end(copy);
        // A negative answer means the buffer was too small; exactly `size` means it fitted
        // without its terminator.
        if (n >= 0 && size_t(n) <= size)
            return std::wstring(buffer.data(), std::min(size_t(n), limit));
        if (size >= limit || size >= longest_text)
            return std::wstring(buffer.data(), std::min(size, limit));
    }
}

std::wstring vx_vformat(const wchar_t* format, va_list args) { return vx_vformat_bounded(std::wstring::npos, format, args); }
