// The plug-in object against a host that exports none of the host functions (this test program).
#include "plugin.h"
#include "plugin_folders.h"
#include "viewer/viewer_functions.h"

#include <doctest/doctest.h>

namespace {

// Full path of the running test executable, whose module handle the objects below are built from.
std::wstring this_program()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

} // namespace

TEST_CASE("the plug-in answers version 5.50 and its information")
{
    Plugin object(GetModuleHandleW(nullptr));
    CHECK(object.get_api_version_major() == 5);
    CHECK(object.get_api_version_minor() == 50);

    viewer::PluginInfo info{};
    object.get_plugin_info(&info);
    CHECK(std::wstring(info.name) == L"Orvanta");
    CHECK(std::wstring(info.producer) == L"Veltraxo Software");
    CHECK(std::wstring(info.description) == L"Orvanta integration");
    // The info points at the object's own files_dir buffer rather than a copy, so it is valid only
    // while the object lives.
    CHECK(info.files_dir == object.files_dir.c_str());
}

TEST_CASE("the base object's defaults")
{
    PluginBase base(GetModuleHandleW(nullptr), L"some.plugin.dll");
    CHECK(base.get_api_version_major() == 5);
    // The base reports 5.52; Plugin answers 5.50 instead.
    CHECK(base.get_api_version_minor() == 52);
    // Drag-and-drop hooks answer 0 and model-load v2 answers false, while clearing the model is
    // allowed.
    CHECK(base.on_drag_enter("x", 1, 2) == 0);
    CHECK(base.on_drag_over(1, 2, 3) == 0);
    CHECK(base.on_drop("x", 1, 2, 3) == 0);
    CHECK_FALSE(base.on_model_load_v2(true));
    CHECK(base.on_can_clear_model());

    viewer::PluginInfo info{};
    base.get_plugin_info(&info);
    CHECK(std::wstring(info.name) == L"some.plugin.dll");
    // Without an override the name is the library name given to the constructor and there is no
    // description.
    CHECK(info.description == nullptr);
}

TEST_CASE("folders follow the module's own path")
{
    PluginBase base(GetModuleHandleW(nullptr), L"x.dll");
    const std::wstring program = this_program();
    // The data folder is the module's base name plus _data; files_dir places it in the module's
    // folder after the _x64 cut, with a trailing backslash.
    const std::wstring data_name = plugin_folders::library_base_name(program) + L"_data";
    CHECK(base.get_data_dir_name() == data_name);
    CHECK(base.files_dir ==
          plugin_folders::library_folder(program, plugin_folders::cut_at_x64) + L"\\" + data_name + L"\\");
    CHECK(base.get_file(L"lang.en") == base.files_dir + L"lang.en");
    // A null name gives the folder itself.
    CHECK(base.get_file(nullptr) == base.files_dir);
    CHECK(base.user_data_dir.find(L"\\Lumora\\plugins\\") != std::wstring::npos);
    CHECK(base.common_data_dir.find(L"\\Lumora\\plugins\\") != std::wstring::npos);
    CHECK(base.user_data_dir.back() == L'\\');
}

TEST_CASE("without a host the load step and the texts still work")
{
    // This program exports no host functions, so nothing is bound, and the steps below must cope
    // with that.
    load_viewer_functions();
    Plugin object(GetModuleHandleW(nullptr));
    object.on_plugin_load(reinterpret_cast<viewer::Handle>(0x1234), true, nullptr);
    CHECK(object.hostHandle == reinterpret_cast<viewer::Handle>(0x1234));
    // Loading fills the client id and secret, 40 and 36 characters long.
    CHECK(object.clientId.size() == 40);
    CHECK(object.clientSecret.size() == 36);
    // Any key, and a null key too, gives an empty text here.
    CHECK(object.get_text("title_error").empty());
    CHECK(object.get_text(nullptr).empty());
    object.on_model_load();
    // Model load leaves both ids at 0 when no host answers.
    CHECK(object.allObjectsId == 0);
    CHECK(object.selectedId == 0);
}
