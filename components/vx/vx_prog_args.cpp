/*
 * Splits the process's wide command line into arguments during static initialization and keeps
 * heap copies in win_argv and win_argc for get_prog_arg to search. The ProgramArguments object
 * carries init_priority(200), so it is built before static objects of default priority. Its
 * destructor frees the copies at exit.
 */
#include "vx_prog_args.h"

#include <cstdlib>
#include <cwchar>
#include <windows.h>

int win_argc = 0;
wchar_t** win_argv = nullptr;

namespace {

bool is_separator(wchar_t c) { return c == L' ' || c == L'\t'; }

wchar_t* heap_copy(const std::wstring& text)
{
    auto* copy = static_cast<wchar_t*>(std::malloc((text.size() + 1) * sizeof(wchar_t)));
    if (copy)
        std::wmemcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Fills win_argv before the program's own static objects and main run, and frees it at exit.
struct ProgramArguments {
    ProgramArguments()
    {
        const std::vector<std::wstring> args = split_command_line(GetCommandLineW());
        // calloc zeroes the array, so the slot after the last stored copy stays null. A failed
        // copy stops the loop, with win_argc counting only the copies stored.
        win_argv = static_cast<wchar_t**>(std::calloc(args.size() + 1, sizeof(wchar_t*)));
        if (!win_argv)
            return;
        for (const std::wstring& arg : args) {
            wchar_t* copy = heap_copy(arg);
            if (!copy)
                break;
            win_argv[win_argc++] = copy;
        }
    }
    ~ProgramArguments()
    {
        for (int i = 0; i < win_argc; ++i)
            std::free(win_argv[i]);
        std::free(win_argv);
        win_argv = nullptr;
        win_argc = 0;
    }
};

ProgramArguments program_arguments __attribute__((init_priority(200)));

} // namespace

std::vector<std::wstring> split_command_line(const wchar_t* command_line)
{
    std::vector<std::wstring> args;
    if (!command_line)
        return args;
    const wchar_t* p = command_line;
    for (;;) {
        while (is_separator(*p))
            ++p;
        if (!*p)
            break;
        const wchar_t* start = p;
        if (*p == L'"') {
            start = ++p;
            while (*p && *p != L'"')
                ++p;
            args.emplace_back(start, p);
            // Skips the closing quote; a quote that is never closed runs to the end. Text right
            // after a closing quote starts a new argument: "a b"c gives a b and c.
            if (*p)
                ++p;
        } else {
            while (*p && !is_separator(*p))
                ++p;
            args.emplace_back(start, p);
        }
    }
    return args;
}

const wchar_t* get_prog_arg(char key)
{
    if (key == '\0')
        return nullptr;
    // Index 0, the program, is skipped.
    for (int i = 1; i < win_argc; ++i) {
        const wchar_t* arg = win_argv[i];
        if ((arg[0] == L'/' || arg[0] == L'-') && arg[1] == static_cast<wchar_t>(static_cast<unsigned char>(key)))
            return arg + 2;
    }
    return nullptr;
}
