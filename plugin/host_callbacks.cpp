/*
 * Adapts the host's plain function-pointer callbacks to the virtual operations of the global
 * plugin object. Each callback runs its forwarding call inside host_guard, so an exception becomes
 * a trace line and, where the host expects an answer, a fixed fallback. The callbacks read plugin,
 * and the button and draw-object ones also read plugin->hostHandle. on_plugin_load registers them
 * around the plug-in's load step, after DllMain has created the object.
 */
#include "host_callbacks.h"

#include "host_guard.h"
#include "plugin_base.h"
#include "viewer/viewer_functions.h"

namespace {

void VIEWER_CALL button_click()
{
    // The host passes no argument, so the id of the clicked button is asked of the host through
    // the stored handle.
    host_guard("button_click", [] { plugin->on_button_click(::clicked_button(plugin->hostHandle)); });
}

void VIEWER_CALL measure_change()
{
    host_guard("measure_change", [] { plugin->on_measure_change(); });
}

bool VIEWER_CALL can_clear_model()
{
    // The fallback is true, so if the operation throws, the host is allowed to clear the model.
    return host_guard("can_clear_model", true, [] { return plugin->on_can_clear_model(); });
}

void VIEWER_CALL model_clear()
{
    host_guard("model_clear", [] { plugin->on_model_clear(); });
}

void VIEWER_CALL main_form_close()
{
    host_guard("main_form_close", [] { plugin->on_main_form_close(); });
}

void VIEWER_CALL selection_change()
{
    host_guard("selection_change", [] { plugin->on_selection_change(); });
}

void VIEWER_CALL hover()
{
    host_guard("hover", [] { plugin->on_hover(); });
}

void VIEWER_CALL draw()
{
    host_guard("draw", [] { plugin->on_draw(); });
}

void VIEWER_CALL draw_object_click()
{
    // Follows the same pattern as button_click: the id of the clicked draw object is fetched from
    // the host.
    host_guard("draw_object_click",
               [] { plugin->on_draw_object_click(::get_draw_object_id(plugin->hostHandle)); });
}

void VIEWER_CALL context_menu()
{
    host_guard("context_menu", [] { plugin->on_context_menu(); });
}

// The operation receives the value that clicked_button returns for the stored handle.
void VIEWER_CALL gallery_item_context_menu()
{
    host_guard("gallery_item_context_menu",
               [] { plugin->on_gallery_item_context_menu(::clicked_button(plugin->hostHandle)); });
}

void VIEWER_CALL tab_change()
{
    host_guard("tab_change", [] { plugin->on_tab_change(); });
}

void VIEWER_CALL tab_sheet_placement(viewer::TabSheetPlacement* placement)
{
    host_guard("tab_sheet_placement", [placement] { plugin->on_tab_sheet_placement(placement); });
}

void VIEWER_CALL tab_sheet_change(viewer::TabSheetChange* change)
{
    host_guard("tab_sheet_change", [change] { plugin->on_tab_sheet_change(change); });
}

bool VIEWER_CALL plugin_message(const wchar_t* sender, viewer::PluginMessage* message)
{
    // The host is told the message was taken, whatever the operation did with it.
    host_guard("plugin_message", [sender, message] { plugin->on_plugin_message(sender, message); });
    return true;
}

void VIEWER_CALL property_change()
{
    host_guard("property_change", [] { plugin->on_property_change(); });
}

void VIEWER_CALL object_list_changed()
{
    host_guard("object_list_changed", [] { plugin->on_object_list_changed(); });
}

void VIEWER_CALL model_load()
{
    host_guard("model_load", [] { plugin->on_model_load(); });
}

void VIEWER_CALL save_lmf()
{
    host_guard("save_lmf", [] { plugin->on_save_lmf(); });
}

} // namespace

namespace host_callbacks {

// Returns the address of the file-local callback, which has internal linkage and so cannot be
// named outside this file.
viewer::Callback button_click() { return &::button_click; }

void register_event_callbacks(viewer::Handle h)
{
    ::on_measure_change(h, measure_change);
    ::can_clear_model(h, can_clear_model);
    ::on_model_clear(h, model_clear);
    ::on_main_form_close(h, main_form_close);
    ::on_selection_change(h, selection_change);
    ::on_hover(h, hover);
    ::on_draw(h, draw);
    ::on_draw_object_click(h, draw_object_click);
    ::on_context_menu(h, context_menu);
    ::on_gallery_item_context_menu(h, gallery_item_context_menu);
    ::on_tab_change(h, tab_change);
    ::on_tab_sheet_placement(h, tab_sheet_placement);
    ::on_tab_sheet_change(h, tab_sheet_change);
    ::on_plugin_message(h, plugin_message);
    ::on_property_change(h, property_change);
    ::on_object_list_changed(h, object_list_changed);
}

void register_model_callbacks(viewer::Handle h)
{
    ::on_model_load(h, model_load);
    ::on_save_lmf(h, save_lmf);
}

} // namespace host_callbacks
