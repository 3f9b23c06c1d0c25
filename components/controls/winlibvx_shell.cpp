// The default browser and showing a file in the shell.
#include "winlibvx.h"

#include <shellapi.h>
#include <objbase.h>
#include <shlobj.h>

#include <atomic>
#include <cwchar>
#include <string>

namespace {

// A new, empty file "tmp<unique>.<ext>" in the user's temporary folder, created here (never one
// that existed before); empty when none could be made.
std::wstring create_probe_file(const wchar_t* ext)
{
    wchar_t folder[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH)
        return {};
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring path = std::wstring(folder) + L"tmp" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                                  std::to_wstring(counter++) + L"." + ext;
        if (path.size() >= MAX_PATH)
            return {};
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY,
                                        nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return path;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return {};
    }
    return {};
}

template <typename Function> Function shell_function(HMODULE shell, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(shell, name)));
}

} // namespace

bool get_default_browser(wchar_t* result, const wchar_t* ext)
{
    if (!result)
        return false;
    result[0] = L'\0';
    // The extension becomes part of a file name: anything that could name another folder or
    // an alternate stream is refused.
    if (!ext || !*ext || std::wcspbrk(ext, L"\\/:*?\"<>|"))
        return false;
    // The shell is asked about a file of its own rather than "tmp.<ext>" in the current folder:
    // a user's file of that name would be overwritten and deleted, and a read-only current
    // folder would answer that no program opens the extension.
    const std::wstring probe = create_probe_file(ext);
    if (probe.empty())
        return false;
    const INT_PTR answer = INT_PTR(FindExecutableW(probe.c_str(), nullptr, result));
    DeleteFileW(probe.c_str());
    if (answer <= 32) {
        result[0] = L'\0';
        return false;
    }
    return true;
}

bool browse_to_file(vcl::UnicodeString const& path)
{
    using CreateFromPath = PIDLIST_ABSOLUTE(WINAPI*)(PCWSTR);
    using OpenFolderAndSelect = HRESULT(WINAPI*)(PCIDLIST_ABSOLUTE, UINT, PCUITEMID_CHILD_ARRAY, DWORD);
    using FreeList = void(WINAPI*)(PIDLIST_RELATIVE);

    const HMODULE shell = LoadLibraryW(L"shell32.dll");
    if (!shell)
        return false;
    const auto create = shell_function<CreateFromPath>(shell, "ILCreateFromPathW");
    const auto open = shell_function<OpenFolderAndSelect>(shell, "SHOpenFolderAndSelectItems");
    const auto free = shell_function<FreeList>(shell, "ILFree");
    bool opened = false;
    if (create && open && free) {
        if (PIDLIST_ABSOLUTE items = create(path.c_str())) {
            // The shell answers CO_E_NOTINITIALIZED on a thread without COM; a thread that has
            // it already (in either model) keeps it as it is.
            const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            opened = SUCCEEDED(open(items, 0, nullptr, 0));
            if (SUCCEEDED(com))
                CoUninitialize();
            free(items);
        }
    }
    FreeLibrary(shell);
    return opened;
}
