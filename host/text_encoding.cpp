/*
 * Converts between UTF-16 and UTF-8 with two Windows API calls each way: the first measures the
 * output, the second fills a buffer of that size.
 */
#include "text_encoding.h"

#include <windows.h>

std::string to_utf8(const std::wstring& text)
{
    // Empty input returns early because the API reports a zero size as failure.
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

std::wstring from_utf8(const std::string& text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring result(size, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), result.data(), size);
    return result;
}

std::string quoted_utf8(const std::wstring& text)
{
    std::string out = "\"";
    for (char c : to_utf8(text))
        out += c == '\n' ? std::string("\\n") : c == '\r' ? std::string() : c == '"' ? std::string("\\\"") : std::string(1, c);
    return out + "\"";
}
