/*
 * Loads every DLL of a folder into HostState's plug-in list and calls whichever of get_api_verion,
 * get_plugin_info and on_plugin_load each exports, in that order. Results are reported as lines on
 * standard output. unload_plugins walks the same list calling on_plugin_unload and free_plugin,
 * frees each library and empties the list.
 */
#include "plugin_loader.h"

#include "journal.h"
#include "text_encoding.h"

#include <cstdio>

namespace {

using GetApiVersion = void(VIEWER_CALL*)(viewer::ApiVersion*, viewer::ApiVersion*);
using GetPluginInfo = void(VIEWER_CALL*)(viewer::PluginInfo*);
using OnPluginLoad = void(VIEWER_CALL*)(viewer::Handle, bool, HWND);
using NoArguments = void(VIEWER_CALL*)();

// The host's own version, handed to get_api_verion.
constexpr viewer::ApiVersion host_version{5, 60};

// GetProcAddress gives null for a missing export, so every entry point is optional; the cast goes
// through void* to reach the typed pointer.
template <typename Function> Function entry(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// A null field prints as bare null, a present one as a quoted UTF-8 string.
std::string field(const wchar_t* text) { return text ? "\"" + to_utf8(text) + "\"" : "null"; }

void report(const std::string& line)
{
    // Flushing after every line makes each report visible at once even when standard output is a
    // pipe.
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void load_plugin(const std::wstring& path, const std::wstring& file_name, HWND main_window)
{
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module) {
        // A library that fails to load never enters the list, so unload_plugins never touches it.
        report("plugin " + to_utf8(file_name) + " not loaded: error " + std::to_string(GetLastError()));
        return;
    }
    auto& state = HostState::instance();
    // The LoadedPlugin's address is the handle passed to on_plugin_load; holding it by unique_ptr
    // keeps that address stable as the vector grows.
    state.plugins.push_back(std::make_unique<LoadedPlugin>());
    LoadedPlugin* loaded = state.plugins.back().get();
    loaded->module = module;
    loaded->file_name = file_name;
    Journal::instance().name_handle(loaded, "host");

    if (auto get_api_verion = entry<GetApiVersion>(module, "get_api_verion")) {
        // A mutable copy, since the entry takes a non-const pointer and the constant must stay
        // untouched.
        viewer::ApiVersion hostVersion = host_version;
        viewer::ApiVersion answer{0, 0};
        get_api_verion(&hostVersion, &answer);
        report("plugin " + to_utf8(file_name) + " api " + std::to_string(answer.major) + "." +
               std::to_string(answer.minor));
    }
    if (auto get_plugin_info = entry<GetPluginInfo>(module, "get_plugin_info")) {
        // Value-initialised so fields the plug-in leaves unset stay null and print as null.
        viewer::PluginInfo info{};
        get_plugin_info(&info);
        report("plugin " + to_utf8(file_name) + " info name=" + field(info.name) + " producer=" + field(info.producer) +
               " www=" + field(info.www) + " email=" + field(info.email) + " description=" + field(info.description) +
               " files_dir=" + field(info.files_dir));
    }
    if (auto on_plugin_load = entry<OnPluginLoad>(module, "on_plugin_load"))
        on_plugin_load(loaded, true, main_window);
}

} // namespace

void load_plugins(const std::wstring& folder, HWND main_window)
{
    WIN32_FIND_DATAW found;
    // FindFirstFileW already yields the first match, hence the do-while; no match at all is
    // reported and loads nothing.
    HANDLE search = FindFirstFileW((folder + L"\\*.dll").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        report("no plug-ins in " + to_utf8(folder));
        return;
    }
    do {
        load_plugin(folder + L"\\" + found.cFileName, found.cFileName, main_window);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void unload_plugins()
{
    for (auto& loaded : HostState::instance().plugins) {
        if (auto unload = entry<NoArguments>(loaded->module, "on_plugin_unload"))
            unload();
        if (auto free_plugin = entry<NoArguments>(loaded->module, "free_plugin"))
            free_plugin();
        // The module is invalid after this; clear() below then drops every entry at once.
        FreeLibrary(loaded->module);
    }
    HostState::instance().plugins.clear();
}
