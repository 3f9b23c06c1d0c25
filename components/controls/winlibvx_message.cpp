// The library's formatted message box.
#include "winlibvx.h"

#include <cstdarg>
#include <cstdio>

int show_message(WIN_MESSAGE_type type, vcl::TForm* owner, const char* fmt, ...)
{
    char text[512] = {};
    if (fmt) {
        va_list args;
        va_start(args, fmt);
        const int written = vsnprintf(text, sizeof text, fmt, args);
        va_end(args);
        if (written < 0)
            text[0] = '\0';
        text[sizeof text - 1] = '\0';
    }
    // The library's texts are Windows-1250: shown through the system's ANSI code page they come
    // out garbled wherever that page is another one, so the box is shown in UTF-16.
    wchar_t wide[512] = {};
    if (!MultiByteToWideChar(1250, 0, text, -1, wide, int(sizeof wide / sizeof wide[0])))
        wide[0] = L'\0';

    const wchar_t* title = L"";
    UINT flags = MB_OK;
    if (type == win_message_error) {
        title = L"B\u0142\u0105d";
        flags = MB_OK | MB_ICONERROR;
    } else if (type == win_message_warning) {
        title = L"Uwaga";
        flags = MB_OKCANCEL | MB_ICONQUESTION;
    }
    return MessageBoxW(owner ? owner->Handle() : nullptr, wide, title, flags);
}
