/*
 * Holds the host's single shared state, works on its ribbon and loaded models, and renders all of
 * it as text. Ribbon items live in one vector whose index is tied to their id, so find_item is a
 * direct lookup. Changes to items or models call touch so the window can redraw. Opening a model
 * updates the file list first, then runs each plug-in's on_model_load callbacks in plug-in order.
 */
#include "host_state.h"

#include "ifc_header.h"

#include <sstream>

namespace {

const wchar_t* kind_name(RibbonItem::Kind kind)
{
    switch (kind) {
    case RibbonItem::Kind::Group: return L"group";
    case RibbonItem::Kind::Button: return L"button";
    case RibbonItem::Kind::SmallButton: return L"small-button";
    case RibbonItem::Kind::Checkbox: return L"checkbox";
    case RibbonItem::Kind::RadioButton: return L"radio-button";
    case RibbonItem::Kind::Dropdown: return L"dropdown";
    case RibbonItem::Kind::SubButton: return L"sub-button";
    case RibbonItem::Kind::Separator: return L"separator";
    case RibbonItem::Kind::Gallery: return L"gallery";
    }
    return L"?";
}

std::wstring quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

} // namespace

HostState& HostState::instance()
{
    static HostState state;
    return state;
}

RibbonItem& HostState::add_ribbon_item(RibbonItem::Kind kind, int parent, LoadedPlugin* owner, viewer::Callback callback)
{
    RibbonItem item;
    // Ids are 1-based positions: the third item added gets id 3, and find_item then reads
    // ribbon[2]. Nothing here removes items, which keeps that link intact.
    item.id = int(ribbon.size()) + 1;
    item.kind = kind;
    item.parent = parent;
    item.owner = owner;
    item.callback = callback;
    ribbon.push_back(item);
    touch();
    // The reference points into the vector and is invalidated by the next add, so callers must
    // finish with it before adding again.
    return ribbon.back();
}

RibbonItem* HostState::find_item(int id)
{
    return id >= 1 && id <= int(ribbon.size()) ? &ribbon[id - 1] : nullptr;
}

RibbonItem* HostState::find_button_by_text(const std::wstring& text)
{
    // Returns the first match in creation order. Groups are skipped because their label is kept in
    // caption, not text.
    for (auto& item : ribbon)
        if (item.kind != RibbonItem::Kind::Group && item.text == text)
            return &item;
    return nullptr;
}

bool HostState::click(int id)
{
    RibbonItem* item = find_item(id);
    // Unknown, callback-less or disabled buttons are refused without changing clicked_button.
    if (!item || !item->callback || !item->enabled)
        return false;
    clicked_button = id;
    item->callback();
    return true;
}

void HostState::open_model(const std::wstring& path, bool add)
{
    if (!add)
        loaded_ifc_files.clear();
    loaded_ifc_files.push_back(path);
    touch();
    notify_model_load();
}

void HostState::notify_model_load()
{
    for (auto& plugin : plugins)
        for (auto callback : plugin->event_callbacks["on_model_load"])
            callback();
}

std::wstring HostState::dump_ribbon() const
{
    std::wostringstream out;
    auto describe = [&](const RibbonItem& item, const std::wstring& indent) {
        out << indent << kind_name(item.kind) << L' ' << item.id;
        if (item.has_text)
            out << L' ' << quoted(item.text) << L" hint=" << quoted(item.hint);
        if (!item.image.empty())
            out << L" image=" << quoted(item.image);
        if (!item.small_image.empty())
            out << L" small_image=" << quoted(item.small_image);
        out << L" enabled=" << (item.enabled ? L"true" : L"false") << L'\n';
    };
    for (const auto& group : ribbon) {
        if (group.kind != RibbonItem::Kind::Group)
            continue;
        out << L"group " << group.id << L' ' << quoted(group.caption) << L'\n';
        for (const auto& item : ribbon) {
            // Items inside a drop-down are skipped here and printed, indented further, beneath
            // their drop-down button.
            if (item.kind == RibbonItem::Kind::Group || item.parent != group.id || item.dropdown)
                continue;
            describe(item, L"  ");
            for (const auto& inner : ribbon)
                if (inner.dropdown == item.id)
                    describe(inner, L"    ");
        }
    }
    for (const auto& file : loaded_ifc_files)
        out << L"model " << quoted(file) << L" schema=" << quoted(read_ifc_schema(file)) << L'\n';
    return out.str();
}
