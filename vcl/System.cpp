/*
 * Implements the UnicodeString members that are not inline, the conversions between 8-bit code
 * pages and UTF-16 through the Windows API, and Exception::what. Positions are 1-based, and
 * arguments out of range are clipped or ignored instead of raising an error. UpperCase and
 * LowerCase leave the case mapping to Windows.
 */
#include "System.h"

#include <windows.h>

namespace vcl {

namespace {

// Both 0 and 0xFFFF (the code page of RawByteString) map to the system's ANSI code page.
unsigned windows_code_page(unsigned code_page) { return code_page == 0 || code_page == 0xFFFF ? CP_ACP : code_page; }

bool is_blank(wchar_t c) { return c <= L' '; }

} // namespace

std::wstring code_page_to_wide(const std::string& text, unsigned code_page)
{
    if (text.empty())
        return {};
    const UINT cp = windows_code_page(code_page);
    // The first call only measures the output; the second fills a buffer of that size.
    const int size = MultiByteToWideChar(cp, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring result(size_t(size), L'\0');
    MultiByteToWideChar(cp, 0, text.data(), int(text.size()), result.data(), size);
    return result;
}

std::string wide_to_code_page(const std::wstring& text, unsigned code_page)
{
    if (text.empty())
        return {};
    const UINT cp = windows_code_page(code_page);
    const int size = WideCharToMultiByte(cp, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(size_t(size), '\0');
    WideCharToMultiByte(cp, 0, text.data(), int(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

UnicodeString UnicodeString::SubString(int start, int count) const
{
    // A start before 1 shortens the count by the positions that lie before the text, so
    // SubString(-1, 4) gives the first two characters; substr clips a count that runs past the
    // end.
    if (start < 1) {
        count += start - 1;
        start = 1;
    }
    if (count <= 0 || start > Length())
        return {};
    return UnicodeString(s_.substr(size_t(start - 1), size_t(count)));
}

int UnicodeString::Pos(const UnicodeString& needle) const
{
    if (needle.IsEmpty())
        return 0;
    const auto at = s_.find(needle.s_);
    return at == std::wstring::npos ? 0 : int(at) + 1;
}

int UnicodeString::LastDelimiter(const UnicodeString& delimiters) const
{
    const auto at = s_.find_last_of(delimiters.s_);
    return at == std::wstring::npos ? 0 : int(at) + 1;
}

UnicodeString& UnicodeString::Insert(const UnicodeString& text, int index)
{
    if (index < 1)
        index = 1;
    // The index is clamped into 1..Length()+1, so out-of-range positions insert at the ends.
    if (index > Length() + 1)
        index = Length() + 1;
    s_.insert(size_t(index - 1), text.s_);
    return *this;
}

UnicodeString& UnicodeString::Delete(int index, int count)
{
    // An index outside the text deletes nothing, and erase clips a count that runs past the end.
    if (index >= 1 && index <= Length() && count > 0)
        s_.erase(size_t(index - 1), size_t(count));
    return *this;
}

UnicodeString& UnicodeString::SetLength(int length)
{
    // A negative length empties the string; growing it pads with null characters.
    s_.resize(size_t(length < 0 ? 0 : length));
    return *this;
}

UnicodeString UnicodeString::UpperCase() const
{
    std::wstring result = s_;
    if (!result.empty())
        CharUpperBuffW(result.data(), DWORD(result.size()));
    return UnicodeString(std::move(result));
}

UnicodeString UnicodeString::LowerCase() const
{
    std::wstring result = s_;
    if (!result.empty())
        CharLowerBuffW(result.data(), DWORD(result.size()));
    return UnicodeString(std::move(result));
}

UnicodeString UnicodeString::Trim() const { return TrimLeft().TrimRight(); }

UnicodeString UnicodeString::TrimLeft() const
{
    size_t first = 0;
    while (first < s_.size() && is_blank(s_[first]))
        ++first;
    return UnicodeString(s_.substr(first));
}

UnicodeString UnicodeString::TrimRight() const
{
    size_t end = s_.size();
    while (end > 0 && is_blank(s_[end - 1]))
        --end;
    return UnicodeString(s_.substr(0, end));
}

bool UnicodeString::IsDelimiter(const UnicodeString& delimiters, int index) const
{
    return index >= 1 && index <= Length() && delimiters.s_.find(s_[size_t(index - 1)]) != std::wstring::npos;
}

const char* Exception::what() const noexcept
{
    // Rebuilt on every call from the current Message; the pointer stays valid until the next call
    // or until the exception is destroyed.
    what_ = wide_to_code_page(Message.str(), CP_UTF8);
    return what_.c_str();
}

} // namespace vcl
