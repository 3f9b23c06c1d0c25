// Opens an address through the Windows shell exactly as the plug-in opens the authorisation page,
// and prints the shell's answer (above 32 means the shell started a program for it).
#include <windows.h>
#include <shellapi.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fputs("usage: shell_open ADDRESS\n", stderr);
        return 2;
    }
    const HINSTANCE answer = ShellExecuteW(nullptr, L"open", argv[1], nullptr, nullptr, SW_SHOWNORMAL);
    std::printf("%d\n", int(INT_PTR(answer)));
    return INT_PTR(answer) > 32 ? 0 : 1;
}
