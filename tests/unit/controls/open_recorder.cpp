// Plays the default program of .xlsx and .csv files in the grid export tests: the test registers
// it as their open command, and it appends one line per start to the record file named on its
// command line: how it was asked to show its window (STARTUPINFO's wShowWindow, -1 when none was
// given) and the file it was asked to open, as UTF-8.
//   open_recorder.exe RECORD_FILE FILE
#include <cstdio>
#include <string>
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return 2;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? int(startup.wShowWindow) : -1;
    const int size = WideCharToMultiByte(CP_UTF8, 0, argv[2], -1, nullptr, 0, nullptr, nullptr);
    std::string file(size_t(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[2], -1, file.data(), size, nullptr, nullptr);
    FILE* record = _wfopen(argv[1], L"ab");
    if (!record)
        return 3;
    std::fprintf(record, "show=%d file=%s\n", show, file.c_str());
    std::fclose(record);
    return 0;
}
