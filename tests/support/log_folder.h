// A folder of the test's own for the plug-in's debug log: the temporary folder is taken from TMP,
// which is set to the folder for the test's lifetime and given back as it was afterwards.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <windows.h>

namespace test_support {

struct LogFolder {
    std::wstring folder;
    std::wstring log;
    std::wstring previousTmp;
    explicit LogFolder(const wchar_t* name = L"orvanta-log-test")
    {
        wchar_t value[MAX_PATH];
        const DWORD length = GetEnvironmentVariableW(L"TMP", value, MAX_PATH);
        previousTmp = length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
        GetTempPathW(MAX_PATH, value);
        folder = std::wstring(value) + name + L"-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder.c_str(), nullptr);
        SetEnvironmentVariableW(L"TMP", folder.c_str());
        log = folder + L"\\orvanta_debug.log";
        DeleteFileW(log.c_str());
    }
    ~LogFolder()
    {
        DeleteFileW(log.c_str());
        RemoveDirectoryW(folder.c_str());
        SetEnvironmentVariableW(L"TMP", previousTmp.empty() ? nullptr : previousTmp.c_str());
    }
    LogFolder(const LogFolder&) = delete;
    LogFolder& operator=(const LogFolder&) = delete;

    // The log's bytes.
    std::string bytes() const
    {
        std::ifstream in(log.c_str(), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // The log's lines (UTF-8, without their CR LF).
    std::vector<std::string> lines() const
    {
        std::istringstream in(bytes());
        std::vector<std::string> result;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            result.push_back(line);
        }
        return result;
    }
    // The lines that contain `text`.
    std::vector<std::string> lines_with(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const auto& line : lines())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }
};

} // namespace test_support
