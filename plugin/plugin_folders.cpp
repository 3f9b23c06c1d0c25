/*
 * Derives the plug-in's folder paths from the library path by string work on backslashes, dots and
 * the "_x64" marker alone; files_dir and app_data_plugin_dir are built from library_folder and
 * library_base_name.
 */
#include "plugin_folders.h"

namespace plugin_folders {

namespace {

std::wstring file_name(const std::wstring& path)
{
    // A path with no backslash is taken whole as the file name.
    const auto slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

std::wstring library_folder(const std::wstring& library_path, bool cut)
{
    const auto slash = library_path.rfind(L'\\');
    std::wstring folder = slash == std::wstring::npos ? library_path : library_path.substr(0, slash);
    if (cut) {
        // Example: "C:\host\plugins_x64\sub" with cut set becomes "C:\host\plugins", the later
        // level erased along with the marker.
        const auto x64 = folder.rfind(L"_x64");
        if (x64 != std::wstring::npos)
            folder.erase(x64);
    }
    return folder;
}

std::wstring library_base_name(const std::wstring& library_path)
{
    std::wstring name = file_name(library_path);
    // Only the last dot counts, and a dot in a folder name cannot match because file_name has
    // already dropped the folders.
    const auto dot = name.rfind(L'.');
    if (dot != std::wstring::npos)
        name.erase(dot);
    return name;
}

std::wstring files_dir(const std::wstring& library_path, const std::wstring& data_dir_name, bool cut)
{
    return library_folder(library_path, cut) + L"\\" + data_dir_name + L"\\";
}

std::wstring app_data_plugin_dir(const std::wstring& app_data, const std::wstring& library_path)
{
    return app_data + L"\\" + L"Lumora\\plugins\\" + library_base_name(library_path) + L"\\";
}

} // namespace plugin_folders
