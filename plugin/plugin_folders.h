// The plug-in's folders, derived from the library's own path. Nothing here touches the disk.
#pragma once

#include <string>

namespace plugin_folders {

// The x86-64 build keeps its library in a folder such as "plugins_x64" but its data in the
// folder of the 32-bit build ("plugins"): it cuts the library folder before the last "_x64".
#ifdef _WIN64
inline constexpr bool cut_at_x64 = true;
#else
inline constexpr bool cut_at_x64 = false;
#endif

// The folder holding the library: the path before its last backslash (the whole path without
// one), cut before the last "_x64" when `cut` is set (later folder levels are dropped with it).
std::wstring library_folder(const std::wstring& library_path, bool cut);

// The library's file name less its last extension ("my.plugin.dll" -> "my.plugin").
std::wstring library_base_name(const std::wstring& library_path);

// The data folder beside the library: folder + "\" + data folder name + "\".
std::wstring files_dir(const std::wstring& library_path, const std::wstring& data_dir_name, bool cut);

// "<application data>\Lumora\plugins\<base name>\".
std::wstring app_data_plugin_dir(const std::wstring& app_data, const std::wstring& library_path);

} // namespace plugin_folders
