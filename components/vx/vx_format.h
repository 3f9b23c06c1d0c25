// printf-style formatting of wide texts with the platform's conventions: in a wide format "%s"
// takes a wide text and "%hs" an 8-bit one, as every format of the library is written.
#pragma once

#include <cstdarg>
#include <string>

// The whole formatted text, however long.
std::wstring vx_vformat(const wchar_t* format, va_list args);
// At most `limit` characters of the formatted text (a fixed-size message buffer's contents).
std::wstring vx_vformat_bounded(size_t limit, const wchar_t* format, va_list args);
