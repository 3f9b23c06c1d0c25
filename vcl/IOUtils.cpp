// IOUtils: TPath.
#include "vcl/IOUtils.h"

// Our TPath::GetTempPath is defined under its own name; the system's is called as GetTempPathW.
#undef GetTempPath

namespace vcl {

namespace {

bool is_separator(wchar_t c) { return c == L'\\' || c == L'/' || c == L':'; }

bool is_rooted(const UnicodeString& path)
{
    // Indexing is 1-based: a leading slash or backslash, or a colon as the second character, makes
    // the path rooted, so "\x", "/x" and "C:x" all count.
    return (path.Length() >= 1 && (path[1] == L'\\' || path[1] == L'/')) || (path.Length() >= 2 && path[2] == L':');
}

void check_path_chars(const UnicodeString& path)
{
    for (const wchar_t c : path.str())
        if (c < L' ' || c == L'"' || c == L'<' || c == L'>' || c == L'|')
            throw EArgumentException(L"Illegal characters in path");
}

} // namespace

UnicodeString TPath::Combine(const UnicodeString& path1, const UnicodeString& path2)
{
    check_path_chars(path1);
    check_path_chars(path2);
    if (path2.IsEmpty())
        return path1;
    if (path1.IsEmpty() || is_rooted(path2))
        return path2;
    // The last character of path1 decides the join: "C:\dir" and "a.txt" give "C:\dir\a.txt",
    // while "C:" and "a.txt" give "C:a.txt" because ':' counts as a separator.
    return is_separator(path1[path1.Length()]) ? path1 + path2 : path1 + L"\\" + path2;
}

UnicodeString TPath::GetTempPath()
{
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH)
        return {};
    // Called with no buffer first to learn the size the long form needs, including its terminating
    // NUL.
    const DWORD long_length = GetLongPathNameW(buffer, nullptr, 0);
    if (long_length == 0)
        return UnicodeString(buffer, int(length)); // a folder that is missing has no long form
    std::wstring long_path(long_length, L'\0');
    const DWORD written = GetLongPathNameW(buffer, long_path.data(), long_length);
    // If the second call fails (0) or needs more room than the first reported, the result is
    // empty.
    long_path.resize(written < long_length ? written : 0);
    return UnicodeString(std::move(long_path));
}

} // namespace vcl
