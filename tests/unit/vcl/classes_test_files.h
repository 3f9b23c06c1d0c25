// A scratch folder for tests that write files, removed with everything in it at the end.
#pragma once

#include <windows.h>

#include <string>

class ScratchFolder {
public:
    // Names the folder from the temp path, the process id and a per-process counter, so folders
    // made in one run, or by parallel test processes, get different names.
    ScratchFolder()
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        path_ = std::wstring(temp) + L"vcl_classes_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(counter()++);
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    // Deletes each entry found directly in the folder, then the folder itself; the . and ..
    // entries also reach DeleteFileW, which does not remove them.
    ~ScratchFolder()
    {
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW((path_ + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                DeleteFileW((path_ + L"\\" + found.cFileName).c_str());
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(path_.c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::wstring file(const std::wstring& name) const { return path_ + L"\\" + name; }

    // Returns the whole file, or the text <missing> when it cannot be opened, so a failing CHECK
    // shows that marker rather than throwing.
    static std::string read(const std::wstring& path)
    {
        std::string bytes;
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return "<missing>";
        char buffer[4096];
        DWORD done = 0;
        while (ReadFile(file, buffer, sizeof buffer, &done, nullptr) && done > 0)
            bytes.append(buffer, done);
        CloseHandle(file);
        return bytes;
    }
    static void write(const std::wstring& path, const std::string& bytes)
    {
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD done = 0;
        WriteFile(file, bytes.data(), DWORD(bytes.size()), &done, nullptr);
        CloseHandle(file);
    }

private:
    // A function-local static lets the header hold the counter without a separate definition.
    static int& counter()
    {
        static int next = 0;
        return next;
    }
    std::wstring path_;
};
