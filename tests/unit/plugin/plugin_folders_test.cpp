/*
 * Checks the path helpers of plugin_folders on literal paths. library_base_name strips the folder
 * and the last extension; files_dir joins the library's folder, optionally cut at the last _x64 in
 * its folder part, with a data folder name and a trailing backslash; library_folder and
 * app_data_plugin_dir are checked at their edge and their layout under an app-data root.
 */
#include "plugin_folders.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("the data folder is cut at the last _x64 in the 64-bit rules only")
{
    struct Case {
        const wchar_t* library;
        bool cut;
        const wchar_t* files_dir;
    };
    // With the cut on, the folder is truncated at the last _x64 and any levels after it are
    // dropped; with it off, the library's own folder is used unchanged.
    const Case cases[] = {
        {L"D:\\Viewer\\plugins_x64\\orvanta.dll", true, L"D:\\Viewer\\plugins\\orvanta_data\\"},
        {L"D:\\Viewer\\plugins_x64\\orvanta.dll", false, L"D:\\Viewer\\plugins_x64\\orvanta_data\\"},
        // Later folder levels go with the cut.
        {L"D:\\Viewer\\plugins_x64\\sub\\orvanta.dll", true, L"D:\\Viewer\\plugins\\orvanta_data\\"},
        {L"D:\\Viewer\\plugins_x64\\sub\\orvanta.dll", false, L"D:\\Viewer\\plugins_x64\\sub\\orvanta_data\\"},
        // The last occurrence counts.
        {L"D:\\a_x64\\b_x64\\c\\orvanta.dll", true, L"D:\\a_x64\\b\\orvanta_data\\"},
        {L"D:\\Viewer\\plugins\\orvanta.dll", true, L"D:\\Viewer\\plugins\\orvanta_data\\"},
        // "_x64" in the file name itself is not part of the folder.
        {L"D:\\Viewer\\plugins\\orvanta_x64.dll", true, L"D:\\Viewer\\plugins\\orvanta_x64_data\\"},
    };
    for (const auto& c : cases) {
        // CAPTURE needs narrow text; these paths are ASCII, so a per-character copy is enough.
        CAPTURE(std::string(c.library, c.library + wcslen(c.library)));
        const std::wstring name = plugin_folders::library_base_name(c.library) + L"_data";
        CHECK(plugin_folders::files_dir(c.library, name, c.cut) == c.files_dir);
    }
}

TEST_CASE("the base name drops only the last extension")
{
    CHECK(plugin_folders::library_base_name(L"C:\\p\\my.plugin.dll") == L"my.plugin");
    CHECK(plugin_folders::library_base_name(L"C:\\p\\orvanta.dll") == L"orvanta");
    CHECK(plugin_folders::library_base_name(L"C:\\p\\noext") == L"noext");
    CHECK(plugin_folders::library_base_name(L"orvanta.dll") == L"orvanta");
}

TEST_CASE("a path without a backslash is its own folder")
{
    // With no backslash the whole input comes back as the folder.
    CHECK(plugin_folders::library_folder(L"orvanta.dll", false) == L"orvanta.dll");
}

TEST_CASE("per-user and all-users folders sit under Lumora\\plugins")
{
    CHECK(plugin_folders::app_data_plugin_dir(L"C:\\Users\\u\\AppData\\Local", L"D:\\x\\my.plugin.dll") ==
          L"C:\\Users\\u\\AppData\\Local\\Lumora\\plugins\\my.plugin\\");
}
