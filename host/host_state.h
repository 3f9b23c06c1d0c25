// What the stand-in host keeps: the loaded plug-ins with their texts and registered callbacks,
// the ribbon model, and the list of loaded IFC files.
#pragma once

#include "language_file.h"
#include "viewer/viewer_records.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

struct LoadedPlugin {
    HMODULE module = nullptr;
    std::wstring file_name;
    TextTable texts;
    std::map<std::string, std::vector<viewer::Callback>> event_callbacks;
    std::vector<viewer::BoolCallback> can_clear_model_callbacks;
};

struct RibbonItem {
    enum class Kind { Group, Button, SmallButton, Checkbox, RadioButton, Dropdown, SubButton, Separator, Gallery };
    int id = 0;
    Kind kind = Kind::Button;
    int parent = -1; // the group; for a sub button, its parent button
    int dropdown = 0; // the drop-down button it was added to, if any
    LoadedPlugin* owner = nullptr;
    viewer::Callback callback = nullptr;
    std::wstring caption; // groups
    std::wstring text, hint, image, small_image;
    bool has_text = false;
    bool enabled = true;
    bool state_flag = false;
    bool visible = true;
};

class HostState {
public:
    static HostState& instance();

    std::wstring language = L"en";
    HWND main_window = nullptr;
    std::vector<std::unique_ptr<LoadedPlugin>> plugins;
    std::vector<RibbonItem> ribbon;
    std::vector<std::wstring> loaded_ifc_files;
    int clicked_button = 0;
    // Called whenever the ribbon or the list of models changes (the window redraws).
    std::function<void()> changed;
    void touch()
    {
        if (changed)
            changed();
    }

    static LoadedPlugin* plugin_of(viewer::Handle handle) { return static_cast<LoadedPlugin*>(handle); }

    RibbonItem& add_ribbon_item(RibbonItem::Kind kind, int parent, LoadedPlugin* owner, viewer::Callback callback);
    RibbonItem* find_item(int id);
    RibbonItem* find_button_by_text(const std::wstring& text);

    // A person's click on a ribbon button: the host notes the id and calls the button's callback.
    bool click(int id);

    // The host opens (replace) or adds a model file and then tells every plug-in.
    void open_model(const std::wstring& path, bool add);
    void notify_model_load();

    // The ribbon as text: groups, their buttons, drop-down contents, texts, images and states.
    std::wstring dump_ribbon() const;
};
