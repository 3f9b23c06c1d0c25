// The newer generation of the path functions: vcl::UnicodeString over the shell and the path class.
#define _CRT_RAND_S
#include "paths.h"

#include "vcl/IOUtils.h"
#include "vx_error.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <shlobj.h>
#include <windows.h>

using vcl::UnicodeString;

const UnicodeString Path_Ext_temp = L".temp";

UnicodeString get_known_folder_path(int csidl)
{
    wchar_t folder[MAX_PATH];
    // On failure the assertion hook fires and an empty path is returned. On success the trailing
    // separator is removed.
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK) {
        vx_assertfail("false", __FILE__, __LINE__);
        return {};
    }
    return vcl::ExcludeTrailingPathDelimiter(folder);
}

UnicodeString get_program_files_path() { return get_known_folder_path(CSIDL_PROGRAM_FILES); }
UnicodeString get_program_files32_path() { return get_known_folder_path(CSIDL_PROGRAM_FILESX86); }
UnicodeString get_common_documents_path() { return get_known_folder_path(CSIDL_COMMON_DOCUMENTS); }

UnicodeString get_app_data_path(AppDataType type)
{
    switch (type) {
    case APP_DATA_LOCAL: return get_known_folder_path(CSIDL_LOCAL_APPDATA);
    case APP_DATA_ROAMING: return get_known_folder_path(CSIDL_APPDATA);
    case APP_DATA_COMMON: return get_known_folder_path(CSIDL_COMMON_APPDATA);
    default:
        vx_assertfail("false", __FILE__, __LINE__);
        // An unknown type asserts, then falls back to the local application data folder.
        return get_known_folder_path(CSIDL_LOCAL_APPDATA);
    }
}

UnicodeString create_app_data_path(AppDataType type, ...)
{
    UnicodeString path = vcl::IncludeTrailingPathDelimiter(get_app_data_path(type));
    va_list args;
    va_start(args, type);
    while (const wchar_t* sub = va_arg(args, const wchar_t*))
        path = vcl::IncludeTrailingPathDelimiter(vcl::TPath::Combine(path, sub));
    va_end(args);
    vcl::ForceDirectories(path);
    return path;
}

UnicodeString combine_paths(UnicodeString const& a, UnicodeString const& b)
{
    return vcl::IncludeTrailingPathDelimiter(vcl::TPath::Combine(a, b));
}

UnicodeString combine_and_create_paths(UnicodeString const& a, UnicodeString const& b)
{
    const UnicodeString path = combine_paths(a, b);
    vcl::ForceDirectories(path);
    return path;
}

UnicodeString combine_filename(UnicodeString const& dir, UnicodeString const& name, UnicodeString const& ext)
{
    const UnicodeString path = vcl::TPath::Combine(dir, name);
    // An empty ext keeps whatever extension name already has. Any other ext replaces it.
    return ext.IsEmpty() ? path : vcl::ChangeFileExt(path, ext);
}

UnicodeString extract_file_dir(UnicodeString const& path)
{
    UnicodeString folder = vcl::ExtractFilePath(path);
    // A bare file name has no folder part, so the current folder "." is made absolute instead.
    if (folder.IsEmpty())
        folder = L".";
    wchar_t full[MAX_PATH];
    const DWORD n = GetFullPathNameW(folder.c_str(), MAX_PATH, full, nullptr);
    // If the full path cannot be obtained or does not fit MAX_PATH, the relative folder is
    // returned with a separator added.
    if (n == 0 || n >= MAX_PATH)
        return vcl::IncludeTrailingPathDelimiter(folder);
    return vcl::IncludeTrailingPathDelimiter(full);
}

UnicodeString get_temp_path() { return vcl::TPath::GetTempPath(); }

UnicodeString get_temp_filename(UnicodeString const& dir, UnicodeString const& ext, UnicodeString const& prefix)
{
    const UnicodeString start = prefix.IsEmpty() ? UnicodeString(L"temp") : prefix;
    // rand() starts every thread with the same seed, so two threads would meet the same name;
    // rand_s draws from the system. The file is created exclusively to reserve the name.
    for (int attempt = 0; attempt < 16; ++attempt) {
        unsigned number = 0;
        rand_s(&number);
        wchar_t digits[9];
        // Eight hex digits follow the prefix, so a name looks like temp1A2B3C4D plus ext.
        std::swprintf(digits, 9, L"%08X", number);
        const UnicodeString path = combine_filename(dir, start + digits, ext);
        // CREATE_NEW fails when the name already exists, so creating the file both tests and
        // reserves the name in one step. The empty file is left in place for the caller.
        const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return path;
        }
        // Only a name clash leads to another attempt. Any other error, such as a missing folder,
        // goes straight to the fallback.
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    // The system's unique name, with the extension replaced.
    wchar_t unique[MAX_PATH];
    // With 0 as the number, GetTempFileNameW creates the unique file itself, using at most the
    // first three characters of the prefix.
    if (GetTempFileNameW(dir.c_str(), start.c_str(), 0, unique) == 0)
        return {};
    if (ext.IsEmpty())
        return unique;
    const UnicodeString renamed = vcl::ChangeFileExt(unique, ext);
    // If the rename fails, the created file is deleted and an empty path is returned.
    if (!MoveFileW(unique, renamed.c_str())) {
        DeleteFileW(unique);
        return {};
    }
    return renamed;
}

UnicodeString get_guid_filename(UnicodeString const& dir, UnicodeString const& ext)
{
    vcl::TGUID guid{};
    // When no GUID can be made, a random temporary name is used instead.
    if (vcl::CreateGUID(guid) != S_OK)
        return get_temp_filename(dir, ext, UnicodeString());
    return combine_filename(dir, vcl::GUIDToString(guid), ext);
}

UnicodeString GetFilePath(vcl::EFileStreamError const& e)
{
    const std::wstring& message = e.Message.str();
    // The path is taken from between the first two double quotes of the exception's message. If
    // either quote is missing, an empty path is returned.
    const size_t first = message.find(L'"');
    if (first == std::wstring::npos)
        return {};
    const size_t second = message.find(L'"', first + 1);
    if (second == std::wstring::npos)
        return {};
    return UnicodeString(message.substr(first + 1, second - first - 1));
}

UnicodeString get_temporary_filename()
{
    wchar_t path[MAX_PATH];
    // Delegates to the fixed-buffer overload with the extension tmp, and returns empty when that
    // call answers false.
    return get_temporary_filename(path, L"tmp") ? UnicodeString(path) : UnicodeString();
}
