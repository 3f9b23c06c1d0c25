/*
 * Formats length-bounded messages into system message boxes that have no owner window. error_exit
 * is the fatal path: it shows OK and Cancel and ends the process unless Cancel is chosen, and both
 * assertion helpers go through it. error_message only informs the user, and the out-of-memory box
 * always ends the process.
 */
#include "vx_error.h"

#include "vx_format.h"
#include "vx_texts.h"

#include <cstdlib>
#include <string>
#include <windows.h>

namespace {

constexpr size_t error_exit_length = 1024 - 1;
constexpr size_t error_message_length = 512 - 1;
constexpr const wchar_t* error_exit_caption = L"Error Exit";
constexpr UINT error_box_style = MB_ICONERROR | MB_TOPMOST;

} // namespace

bool vxtxlib_vprint_error_exit(const wchar_t* fmt, va_list args)
{
    const std::wstring message = vx_vformat_bounded(error_exit_length, fmt, args);
    return MessageBoxW(nullptr, message.c_str(), error_exit_caption, MB_OKCANCEL | error_box_style) == IDCANCEL;
}

int error_exit(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const bool cancelled = vxtxlib_vprint_error_exit(fmt, args);
    va_end(args);
    if (cancelled)
        return IDCANCEL;
    // Only Cancel reaches the return; OK ends the process here with code 22.
    std::exit(22);
}

void vx_assertfail(const char* expr, const char* file, int line)
{
    // %hs prints the narrow char strings inside this wide format string.
    error_exit(L"\nAssertion failed: %hs\nfile %hs, line %d\n", expr, file, line);
}

void vx_assertfail_comments(const char* expr, const char* file, int line, const char* comment)
{
    error_exit(L"\nAssertion failed: %hs\nfile %hs, line %d\n%hs\n", expr, file, line, comment);
}

int error_message(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const std::wstring message = vx_vformat_bounded(error_message_length, fmt, args);
    va_end(args);
    return MessageBoxW(nullptr, message.c_str(), error_exit_caption, MB_OK | error_box_style);
}

void dispaly_error(const wchar_t* text)
{
    MessageBoxW(nullptr, text, GetLocalizationText(TextId::warning_error), MB_OK | error_box_style);
}

void dispaly_out_of_memory_and_exit()
{
    MessageBoxW(nullptr, GetLocalizationText(TextId::error_out_of_memory), GetLocalizationText(TextId::warning_error),
                MB_OK | error_box_style);
    // exit runs atexit handlers and static destructors before the process ends.
    std::exit(1);
}
