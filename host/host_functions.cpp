// The host functions that give real answers: texts, the ribbon, the loaded IFC files, object ids.
#include "host_impl.h"
#include "host_state.h"

namespace {

// Every function below reaches the one process-wide HostState through this; none of them keeps
// state of its own.
HostState& host() { return HostState::instance(); }

// The handle a plug-in passes is its LoadedPlugin pointer cast back (see HostState::plugin_of), so
// a null handle gives null and the calls that need a plug-in then do nothing or fail.
LoadedPlugin* caller(viewer::Handle h) { return HostState::plugin_of(h); }

// --- texts -------------------------------------------------------------------------------------

const wchar_t* get_language(viewer::Handle) { return host().language.c_str(); }

// Merges the file's texts into the calling plug-in's own table. Keys already there are overwritten
// and keys the file lacks are kept, so several files can be loaded in turn. It fails on a null
// handle or path, or when the file cannot be read; an empty but readable file succeeds and changes
// nothing.
bool load_texts(viewer::Handle h, const wchar_t* path)
{
    if (!caller(h) || !path)
        return false;
    auto texts = read_language_file(path);
    if (!texts)
        return false;
    for (auto& [key, text] : *texts)
        caller(h)->texts[key] = text;
    return true;
}

// Null for an unknown key. The pointer points into the plug-in's table and stays valid only until
// a later load_texts replaces that key's text.
const wchar_t* get_text(viewer::Handle h, const char* key)
{
    if (!caller(h) || !key)
        return nullptr;
    const auto found = caller(h)->texts.find(key);
    return found == caller(h)->texts.end() ? nullptr : found->second.c_str();
}

// --- ribbon ------------------------------------------------------------------------------------

int create_group(viewer::Handle h, int, const wchar_t* caption)
{
    // The group's position argument is ignored. A group gets parent -1 and no callback, and its id
    // is its 1-based place in the ribbon list.
    RibbonItem& group = host().add_ribbon_item(RibbonItem::Kind::Group, -1, caller(h), nullptr);
    group.caption = caption ? caption : L"";
    return group.id;
}

int create_button(viewer::Handle h, int group, viewer::Callback callback)
{
    // The group id is stored unchecked as the parent, so a button under an unknown group is kept
    // but never listed by dump_ribbon, which walks the groups.
    return host().add_ribbon_item(RibbonItem::Kind::Button, group, caller(h), callback).id;
}

int create_small_button(viewer::Handle h, int group, viewer::Callback callback)
{
    return host().add_ribbon_item(RibbonItem::Kind::SmallButton, group, caller(h), callback).id;
}

int create_dropdown_button(viewer::Handle h, int group, viewer::Callback callback)
{
    return host().add_ribbon_item(RibbonItem::Kind::Dropdown, group, caller(h), callback).id;
}

void add_button(viewer::Handle, int dropdown, int button)
{
    // Only an existing button is put under an existing drop-down. The dropdown field then keeps it
    // out of its group's listing in dump_ribbon, which prints it under the drop-down instead.
    // Unknown ids change nothing, but touch still runs, as in every setter here.
    RibbonItem* item = host().find_item(button);
    if (item && host().find_item(dropdown))
        item->dropdown = dropdown;
    host().touch();
}

void set_button_text(viewer::Handle, int button, const wchar_t* text, const wchar_t* hint)
{
    if (RibbonItem* item = host().find_item(button)) {
        // has_text makes dump_ribbon print text and hint, even when both came in as null and were
        // stored empty.
        item->has_text = true;
        item->text = text ? text : L"";
        item->hint = hint ? hint : L"";
    }
    host().touch();
}

void set_button_image(viewer::Handle, int button, const wchar_t* path)
{
    if (RibbonItem* item = host().find_item(button))
        item->image = path ? path : L"";
    host().touch();
}

void set_button_small_image(viewer::Handle, int button, const wchar_t* path)
{
    if (RibbonItem* item = host().find_item(button))
        item->small_image = path ? path : L"";
    host().touch();
}

void set_button_state(viewer::Handle, int button, bool enabled, bool flag)
{
    // Sets both the enabled state and the flag; a disabled button is then refused by
    // HostState::click.
    if (RibbonItem* item = host().find_item(button)) {
        item->enabled = enabled;
        item->state_flag = flag;
    }
    host().touch();
}

void enable_button(viewer::Handle, int button, bool enabled)
{
    if (RibbonItem* item = host().find_item(button))
        item->enabled = enabled;
    host().touch();
}

void show_button(viewer::Handle, int button, bool show)
{
    if (RibbonItem* item = host().find_item(button))
        item->visible = show;
    host().touch();
}

// Gives the id of the last button HostState::click ran, or 0 before any click. The id is set
// before the callback runs, so a callback shared by several buttons can ask which one was pressed.
int clicked_button(viewer::Handle) { return host().clicked_button; }

// --- loaded IFC files --------------------------------------------------------------------------

const wchar_t* get_loaded_ifc_path(viewer::Handle)
{
    // Gives the first entry of the list, or an empty string rather than null when no model is
    // loaded.
    return host().loaded_ifc_files.empty() ? L"" : host().loaded_ifc_files.front().c_str();
}

int get_loaded_ifc_files_count(viewer::Handle) { return int(host().loaded_ifc_files.size()); }

// The host gives the full path of each loaded file.
const wchar_t* get_loaded_ifc_filename(viewer::Handle, int index)
{
    const auto& files = host().loaded_ifc_files;
    // Out-of-range indexes, negative ones included, give null here rather than an empty string.
    return index >= 0 && index < int(files.size()) ? files[index].c_str() : nullptr;
}

bool open_model_later(const wchar_t* path, bool add)
{
    // A path that does not exist is refused at once, so the plug-in learns of it from the return
    // value even though the load itself comes later.
    if (!path || GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return false;
    // Like a real viewer, the model is loaded after the plug-in's call has returned.
    auto* copy = new std::wstring(path);
    // The heap copy travels in LPARAM to main_window_procedure, which takes ownership and frees
    // it. If posting fails, the copy is freed here and the model is opened at once, inside the
    // plug-in's call; true is returned in both cases.
    if (!PostMessageW(host().main_window, WM_APP, add ? 1 : 0, reinterpret_cast<LPARAM>(copy))) {
        delete copy;
        host().open_model(path, add);
    }
    return true;
}

bool load_ifc(viewer::Handle, const wchar_t* path) { return open_model_later(path, false); }
bool add_ifc(viewer::Handle, const wchar_t* path) { return open_model_later(path, true); }

// Returns 1 once any model is loaded and 0 otherwise; get_selected_id always gives 0.
viewer::ObjectId get_all_objects_id(viewer::Handle) { return host().loaded_ifc_files.empty() ? 0 : 1; }
viewer::ObjectId get_selected_id(viewer::Handle) { return 0; }

// --- callbacks -----------------------------------------------------------------------------------

template <const char* Event> void register_callback(viewer::Handle h, viewer::Callback callback)
{
    // Each event name gets its own instantiation, which keeps callbacks per plug-in under that
    // name in registration order, duplicates included. A null handle or callback is dropped
    // without notice.
    if (caller(h) && callback)
        caller(h)->event_callbacks[Event].push_back(callback);
}

void register_can_clear_model(viewer::Handle h, viewer::BoolCallback callback)
{
    if (caller(h) && callback)
        caller(h)->can_clear_model_callbacks.push_back(callback);
}

// These are named arrays because a string literal cannot be a template argument. Their texts must
// match the keys HostState looks up, as notify_model_load does with "on_model_load".
constexpr char model_load_event[] = "on_model_load";
constexpr char model_clear_event[] = "on_model_clear";
constexpr char main_form_close_event[] = "on_main_form_close";

} // namespace

// This must run before the plug-ins are loaded, because until then every slot of host_impl() is
// null and each exported function answers zero. get_text_global shares get_text, so it also reads
// the caller's own table.
void install_host_functions()
{
    HostImpl& impl = host_impl();
    impl.get_language = get_language;
    impl.load_texts = load_texts;
    impl.get_text = get_text;
    impl.get_text_global = get_text;
    impl.create_group = create_group;
    impl.create_button = create_button;
    impl.create_small_button = create_small_button;
    impl.create_dropdown_button = create_dropdown_button;
    impl.add_button = add_button;
    impl.set_button_text = set_button_text;
    impl.set_button_image = set_button_image;
    impl.set_button_small_image = set_button_small_image;
    impl.set_button_state = set_button_state;
    impl.enable_button = enable_button;
    impl.show_button = show_button;
    impl.clicked_button = clicked_button;
    impl.get_loaded_ifc_path = get_loaded_ifc_path;
    impl.get_loaded_ifc_files_count = get_loaded_ifc_files_count;
    impl.get_loaded_ifc_filename = get_loaded_ifc_filename;
    impl.load_ifc = load_ifc;
    impl.add_ifc = add_ifc;
    impl.get_all_objects_id = get_all_objects_id;
    impl.get_selected_id = get_selected_id;
    impl.on_model_load = register_callback<model_load_event>;
    impl.on_model_clear = register_callback<model_clear_event>;
    impl.on_main_form_close = register_callback<main_form_close_event>;
    impl.can_clear_model = register_can_clear_model;
}
