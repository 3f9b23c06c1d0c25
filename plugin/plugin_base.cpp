/*
 * Holds the host-independent part of the plug-in object, together with the global plugin pointer
 * that the entry points and callbacks use. The constructor derives the files folder from the
 * module path, and the per-user and all-users data folders from the shell's application-data
 * folders. The load step keeps the host handle and loads the host's texts for its language; the
 * text, file and folder helpers then read from these. Every event operation has a default that
 * does nothing; the drag and v2 load operations answer 0 or false, and can-clear answers true.
 */
#include "plugin_base.h"

#include "plugin_folders.h"
#include "viewer/viewer_functions.h"

#include <shlobj.h>

PluginBase* plugin = nullptr;

namespace {

std::wstring shell_folder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    // On failure the folder comes back empty instead of as a partial path.
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return path;
}

std::wstring text_or_empty(const wchar_t* text) { return text ? text : L""; }

} // namespace

PluginBase::PluginBase(HMODULE moduleHandle, const wchar_t* libraryName)
    : moduleHandle(moduleHandle), libraryName(libraryName ? libraryName : L"")
{
    const std::wstring path = module_path();
    files_dir = plugin_folders::files_dir(path, get_data_dir_name(), plugin_folders::cut_at_x64);
    user_data_dir = plugin_folders::app_data_plugin_dir(shell_folder(CSIDL_LOCAL_APPDATA), path);
    common_data_dir = plugin_folders::app_data_plugin_dir(shell_folder(CSIDL_COMMON_APPDATA), path);
}

PluginBase::~PluginBase() = default;

// Reports major 5 and minor 52; Plugin overrides only the minor version.
int PluginBase::get_api_version_major() { return 5; }
int PluginBase::get_api_version_minor() { return 52; }
void PluginBase::on_get_api_verion(viewer::ApiVersion*) {}

void PluginBase::get_plugin_info(viewer::PluginInfo* info)
{
    // The pointers handed to the host point into the object's own strings. They stay valid only
    // while the object lives and those strings are unchanged.
    info->name = libraryName.c_str();
    info->producer = producerName;
    info->www = makerWebAddress;
    info->email = makerEmailAddress;
    info->description = nullptr;
    info->files_dir = files_dir.c_str();
}

int PluginBase::on_drag_enter(const char*, int, int) { return 0; }
int PluginBase::on_drag_over(int, int, int) { return 0; }
int PluginBase::on_drop(const char*, int, int, int) { return 0; }

void PluginBase::on_plugin_load(viewer::Handle hostHandle, bool, HWND)
{
    this->hostHandle = hostHandle;
    set_language();
}

void PluginBase::on_plugin_unload() {}
void PluginBase::on_gui_colors_change() {}
void PluginBase::on_measure_change() {}
bool PluginBase::on_can_clear_model() { return true; }
void PluginBase::on_model_clear() {}
void PluginBase::on_main_form_close() {}
void PluginBase::on_selection_change() {}
void PluginBase::on_hover() {}
void PluginBase::on_draw() {}
void PluginBase::on_draw_object_click(unsigned) {}
void PluginBase::on_context_menu() {}
void PluginBase::on_gallery_item_context_menu(int) {}
void PluginBase::on_tab_change() {}
void PluginBase::on_property_change() {}
void PluginBase::on_object_list_changed() {}
void PluginBase::on_button_click(int) {}
void PluginBase::on_tab_sheet_placement(viewer::TabSheetPlacement*) {}
void PluginBase::on_tab_sheet_change(viewer::TabSheetChange*) {}
void PluginBase::on_plugin_message(const wchar_t*, viewer::PluginMessage*) {}
bool PluginBase::on_model_load_v2(bool) { return false; }
void PluginBase::on_model_save_v2() {}
void PluginBase::on_changing_property_or_set(viewer::PropertyDef_1*, viewer::PropertyData*) {}

void PluginBase::on_model_load()
{
    // Caches the host's id lists after each model load; Plugin::on_model_load calls this before
    // recomputing its buttons.
    allObjectsId = ::get_all_objects_id(hostHandle);
    selectedId = ::get_selected_id(hostHandle);
}

void PluginBase::on_save_lmf() {}

std::wstring PluginBase::get_data_dir_name()
{
    return plugin_folders::library_base_name(module_path()) + L"_data";
}

// The name is appended with no separator, just as set_language appends its file names. A null name
// gives the folder alone.
std::wstring PluginBase::get_file(const wchar_t* name) const { return files_dir + text_or_empty(name); }

std::wstring PluginBase::get_user_data_file(const wchar_t* name) const
{
    return user_data_dir + text_or_empty(name);
}

std::wstring PluginBase::get_text(const char* key) const
{
    // Both a null key and a null answer from the host give an empty string.
    return key ? text_or_empty(::get_text(hostHandle, key)) : std::wstring();
}

std::wstring PluginBase::get_text_global(const char* key) const
{
    return key ? text_or_empty(::get_text_global(hostHandle, key)) : std::wstring();
}

void PluginBase::set_language()
{
    // A host without a language code (or without get_language) gets no code appended: that
    // file does not exist, and the English fall-back below applies.
    const std::wstring path = files_dir + L"lang." + text_or_empty(::get_language(hostHandle));
    if (!::load_texts(hostHandle, path.c_str()))
        ::load_texts(hostHandle, (files_dir + L"lang.en").c_str());
}

std::wstring PluginBase::module_path() const
{
    wchar_t path[MAX_PATH + 1] = {};
    // Uses the length actually copied. A failure returns 0 and gives an empty path, and a longer
    // name is cut to MAX_PATH characters.
    const DWORD length = GetModuleFileNameW(moduleHandle, path, MAX_PATH);
    return std::wstring(path, length);
}
