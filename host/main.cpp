// lumora.exe: the stand-in host viewer. It loads the plug-ins of its plug-in folder, plays the
// host's side of their interface and, given a script, acts as a person at the viewer would.
//
//   lumora.exe [--plugins <folder>] [--lang <code>] [--journal <file>] [--script <file>] [--hidden]
//
// Without a script it runs until its window is closed.
#include "host_impl.h"
#include "host_state.h"
#include "journal.h"
#include "plugin_loader.h"
#include "script_runner.h"
#include "text_encoding.h"
#include "viewer_window.h"

#include <cstdio>
#include <shellapi.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

struct Options {
    std::wstring plugins_folder;
    std::wstring language = L"en";
    std::wstring journal;
    std::wstring script;
    bool hidden = false;
};

std::wstring executable_folder()
{
    // Cuts the executable's full path at its last backslash, giving the folder without a trailing
    // backslash.
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.rfind(L'\\'));
}

bool parse_options(Options& options)
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
#ifdef _WIN64
    // 32-bit and 64-bit builds default to separate plug-in folders; --plugins overrides either.
    options.plugins_folder = executable_folder() + L"\\plugins_x64";
#else
    options.plugins_folder = executable_folder() + L"\\plugins";
#endif
    bool ok = true;
    for (int i = 1; i < count; ++i) {
        const std::wstring name = arguments[i];
        // An option whose value would lie past the end falls through to the error branch. An error
        // does not stop parsing, so every bad option is reported before wmain exits with 2.
        const bool has_value = i + 1 < count;
        if (name == L"--hidden")
            options.hidden = true;
        else if (name == L"--plugins" && has_value)
            options.plugins_folder = arguments[++i];
        else if (name == L"--lang" && has_value)
            options.language = arguments[++i];
        else if (name == L"--journal" && has_value)
            options.journal = arguments[++i];
        else if (name == L"--script" && has_value)
            options.script = arguments[++i];
        else {
            std::fprintf(stderr, "lumora: unknown or incomplete option %s\n", to_utf8(name).c_str());
            ok = false;
        }
    }
    LocalFree(arguments);
    return ok;
}

LRESULT CALLBACK main_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_APP: { // a model the plug-in asked for, loaded once its call has returned
        // Takes ownership of the path posted by open_model_later and frees it when done.
        // open_model then runs the plug-ins' load callbacks from the message loop, outside any
        // plug-in call.
        std::unique_ptr<std::wstring> path(reinterpret_cast<std::wstring*>(lparam));
        HostState::instance().open_model(*path, wparam != 0);
        return 0;
    }
    case WM_SIZE:
        layout_viewer_window(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

HWND create_main_window(bool hidden)
{
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = main_window_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    window_class.lpszClassName = L"LumoraMainWindow";
    RegisterClassW(&window_class);
    HWND window = CreateWindowExW(0, window_class.lpszClassName, L"Lumora", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 900, 600, nullptr, nullptr, window_class.hInstance, nullptr);
    if (window)
        create_viewer_window_parts(window);
    // With --hidden the window is still created and given its parts and to the plug-ins, but it is
    // never shown.
    if (window && !hidden)
        ShowWindow(window, SW_SHOWNORMAL);
    return window;
}

int run_until_closed()
{
    MSG message;
    // GetMessageW returns -1 on error, so the > 0 test ends the loop both on WM_QUIT and on
    // failure.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

} // namespace

int wmain()
{
    Options options;
    if (!parse_options(options))
        return 2;
    std::vector<std::wstring> steps;
    // The script is read before anything else is set up, so a bad script ends the run with 2
    // before any plug-in is loaded.
    if (!options.script.empty() && !read_script(options.script, steps)) {
        std::fprintf(stderr, "lumora: cannot read script %s\n", to_utf8(options.script).c_str());
        return 2;
    }
    if (!options.journal.empty())
        Journal::instance().open_file(options.journal);

    auto& state = HostState::instance();
    state.language = options.language;
    // The functions are installed and the window created before load_plugins, which receives that
    // window. Until install_host_functions runs, every exported host function answers zero.
    install_host_functions();
    state.main_window = create_main_window(options.hidden);

    load_plugins(options.plugins_folder, state.main_window);

    int exit_code = 0;
    if (!options.script.empty()) {
        // Exit code 1 means the script failed, while 2 is kept for a bad command line or an
        // unreadable script.
        exit_code = run_script(steps) ? 0 : 1;
        pump_messages(0);
    } else {
        exit_code = run_until_closed();
    }
    unload_plugins();
    // Without a script, the loop ends only after WM_DESTROY, so the window may already be gone;
    // hence the IsWindow check.
    if (state.main_window && IsWindow(state.main_window))
        DestroyWindow(state.main_window);
    close_viewer_window_parts();
    return exit_code;
}
