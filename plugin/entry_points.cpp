// The library entry point and the eleven entry points the host binds by name. They hold no logic:
// each forwards to the plug-in object's operation of the same name.
#include "host_callbacks.h"
#include "host_guard.h"
#include "plugin.h"
#include "viewer/viewer_functions.h"

// Exported with C linkage and no name decoration, so the host can find each entry point by its
// plain name.
#define PLUGIN_EXPORT extern "C" __declspec(dllexport)

PLUGIN_EXPORT void VIEWER_CALL get_api_verion(viewer::ApiVersion* hostVersion, viewer::ApiVersion* answer)
{
    // The plug-in reports its own version in answer before the host's version is handed to the
    // plug-in object. The [=] capture copies both pointers into the work.
    host_guard("get_api_verion", [=] {
        answer->major = plugin->get_api_version_major();
        answer->minor = plugin->get_api_version_minor();
        plugin->on_get_api_verion(hostVersion);
    });
}

PLUGIN_EXPORT void VIEWER_CALL get_plugin_info(viewer::PluginInfo* info)
{
    host_guard("get_plugin_info", [=] { plugin->get_plugin_info(info); });
}

PLUGIN_EXPORT void VIEWER_CALL on_plugin_load(viewer::Handle hostHandle, bool flag, HWND mainWindow)
{
    // The button callback is stored before the plug-in's load step, which creates the buttons with
    // it. The event callbacks are registered before that step and the model callbacks only after
    // it.
    host_guard("on_plugin_load", [=] {
        plugin->buttonClickCallback = host_callbacks::button_click();
        host_callbacks::register_event_callbacks(hostHandle);
        plugin->on_plugin_load(hostHandle, flag, mainWindow);
        host_callbacks::register_model_callbacks(hostHandle);
    });
}

PLUGIN_EXPORT void VIEWER_CALL on_plugin_unload()
{
    host_guard("on_plugin_unload", [] { plugin->on_plugin_unload(); });
}

PLUGIN_EXPORT void VIEWER_CALL on_gui_colors_change()
{
    host_guard("on_gui_colors_change", [] { plugin->on_gui_colors_change(); });
}

PLUGIN_EXPORT int VIEWER_CALL on_drag_enter(const char* text, int x, int y)
{
    // If the operation throws, the host gets 0, which is also the answer PluginBase gives when
    // this is not overridden.
    return host_guard("on_drag_enter", 0, [=] { return plugin->on_drag_enter(text, x, y); });
}

PLUGIN_EXPORT int VIEWER_CALL on_drag_over(int x, int y, int keys)
{
    return host_guard("on_drag_over", 0, [=] { return plugin->on_drag_over(x, y, keys); });
}

PLUGIN_EXPORT int VIEWER_CALL on_drop(const char* text, int x, int y, int keys)
{
    return host_guard("on_drop", 0, [=] { return plugin->on_drop(text, x, y, keys); });
}

PLUGIN_EXPORT bool VIEWER_CALL on_model_load_v2(bool flag)
{
    // On an exception the host gets false, the same answer as the base operation.
    return host_guard("on_model_load_v2", false, [=] { return plugin->on_model_load_v2(flag); });
}

PLUGIN_EXPORT void VIEWER_CALL on_model_save_v2()
{
    host_guard("on_model_save_v2", [] { plugin->on_model_save_v2(); });
}

// Nothing is freed here, because the plug-in object is deleted when the process detaches the
// library.
PLUGIN_EXPORT void VIEWER_CALL free_plugin() {}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    // On attach, the host's function tables are loaded before the object is built, so they exist
    // before any operation runs. On detach, the object is deleted and the global is cleared to
    // null.
    host_guard("DllMain", [=] {
        switch (reason) {
        case DLL_PROCESS_ATTACH:
            load_viewer_functions();
            load_viewer_plugin_vx_functions();
            plugin = new Plugin(module);
            break;
        case DLL_PROCESS_DETACH:
            delete plugin;
            plugin = nullptr;
            break;
        default:
            break;
        }
    });
    return TRUE;
}
