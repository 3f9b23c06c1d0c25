// The reusable part of a plug-in for the host viewer: one virtual operation per host entry point
// or host event, each with a neutral default, plus the plug-in's folders, its language loading
// and its plug-in information.
#pragma once

#include "viewer/viewer_records.h"

#include <cstdint>
#include <string>
#include <windows.h>

class PluginBase {
public:
    PluginBase(HMODULE moduleHandle, const wchar_t* libraryName);
    PluginBase(const PluginBase&) = delete;
    PluginBase& operator=(const PluginBase&) = delete;

    // The virtual operations, in the order of their slots.
    virtual ~PluginBase();
    virtual int get_api_version_major();
    virtual int get_api_version_minor();
    virtual void on_get_api_verion(viewer::ApiVersion* hostVersion);
    virtual void get_plugin_info(viewer::PluginInfo* info);
    virtual int on_drag_enter(const char* text, int x, int y);
    virtual int on_drag_over(int x, int y, int keys);
    virtual int on_drop(const char* text, int x, int y, int keys);
    virtual void on_plugin_load(viewer::Handle hostHandle, bool flag, HWND mainWindow);
    virtual void on_plugin_unload();
    virtual void on_gui_colors_change();
    virtual void on_measure_change();
    virtual bool on_can_clear_model();
    virtual void on_model_clear();
    virtual void on_main_form_close();
    virtual void on_selection_change();
    virtual void on_hover();
    virtual void on_draw();
    virtual void on_draw_object_click(unsigned drawObjectId);
    virtual void on_context_menu();
    virtual void on_gallery_item_context_menu(int itemId);
    virtual void on_tab_change();
    virtual void on_property_change();
    virtual void on_object_list_changed();
    virtual void on_button_click(int buttonId);
    virtual void on_tab_sheet_placement(viewer::TabSheetPlacement* placement);
    virtual void on_tab_sheet_change(viewer::TabSheetChange* change);
    virtual void on_plugin_message(const wchar_t* sender, viewer::PluginMessage* message);
    virtual bool on_model_load_v2(bool flag);
    virtual void on_model_save_v2();
    virtual void on_changing_property_or_set(viewer::PropertyDef_1* definition, viewer::PropertyData* data);
    virtual void on_model_load();
    virtual void on_save_lmf();
    virtual std::wstring get_data_dir_name();

    // files_dir + name (files_dir for a null name).
    std::wstring get_file(const wchar_t* name) const;
    // user_data_dir + name (user_data_dir for a null name).
    std::wstring get_user_data_file(const wchar_t* name) const;
    // The host's text for the key; empty for a null key or a text the host does not have.
    std::wstring get_text(const char* key) const;
    std::wstring get_text_global(const char* key) const;
    // Hands the host the language file for its language, "lang.en" when that one fails.
    void set_language();

    HMODULE moduleHandle;
    viewer::Callback buttonClickCallback = nullptr;
    viewer::Handle hostHandle = nullptr;
    std::wstring files_dir;
    std::wstring user_data_dir;
    std::wstring common_data_dir;
    std::int64_t allObjectsId = 0;
    std::int64_t selectedId = 0;
    std::wstring libraryName;

protected:
    static constexpr const wchar_t* producerName = L"Veltraxo Software";
    static constexpr const wchar_t* makerWebAddress = L"https://www.veltraxo.com/plugins";
    static constexpr const wchar_t* makerEmailAddress = L"support@veltraxo.com";

    // The library's full path as the system reports it for moduleHandle.
    std::wstring module_path() const;
};

// The single plug-in object: created at library attach, deleted at detach.
extern PluginBase* plugin;
