/*
 * Answers the script runner's watchers about a window: its text, read through a message with a
 * time bound, its class, whether it is a push button, and a caption normalized for comparison; say
 * prints each report line.
 */
#include "window_query.h"

#include <cstdio>
#include <cwctype>

std::wstring window_text(HWND window, unsigned bound_milliseconds)
{
    wchar_t text[1024] = {};
    DWORD_PTR length = 0;
    // SendMessageTimeoutW returns zero when the window's thread does not answer within the bound
    // or is hung, and the text is then empty.
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                             bound_milliseconds, &length))
        return {};
    return std::wstring(text, length < 1024 ? length : 1023);
}

std::wstring class_of(HWND window)
{
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

std::wstring plain_caption(const std::wstring& caption)
{
    std::wstring plain;
    for (wchar_t c : caption)
        if (c != L'&')
            plain += wchar_t(std::towlower(c));
    return plain;
}

bool is_push_button(HWND window)
{
    if (plain_caption(class_of(window)).find(L"button") == std::wstring::npos)
        return false;
    // The low four style bits hold the button kind; check boxes, radio buttons and group boxes
    // share the button class and differ only here.
    const LONG style = GetWindowLongW(window, GWL_STYLE) & 0x0F;
    return style == BS_PUSHBUTTON || style == BS_DEFPUSHBUTTON;
}

void say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}
