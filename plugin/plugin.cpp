/*
 * Binds the plug-in object to the platform. It names the library, reports its info, and answers
 * minor API version 50. Its load step builds the platform client, then lets the base step set the
 * host handle and language, then creates the ribbon buttons and sets their states. After each
 * model load, the base step caches the ids and the button states are recomputed.
 */
#include "plugin.h"

#include "platform_client/orvanta_api.h"

namespace {

// The plug-in's registration with the platform (OAuth client credentials).
constexpr const wchar_t* orvantaClientId = L"417:6F1C2A9E-3B7D-4E58-9A21-C04D8E5F7B36";
constexpr const wchar_t* orvantaClientSecret = L"B82E4D17-95CA-4F03-8E6B-2D7A19C3F540";

} // namespace

Plugin::Plugin(HMODULE moduleHandle) : PluginBase(moduleHandle, L"orvanta.dll") {}

Plugin::~Plugin() { delete api; }

int Plugin::get_api_version_minor() { return 50; }

void Plugin::get_plugin_info(viewer::PluginInfo* info)
{
    info->name = L"Orvanta";
    info->producer = producerName;
    info->www = makerWebAddress;
    info->email = makerEmailAddress;
    info->description = L"Orvanta integration";
    info->files_dir = files_dir.c_str();
}

void Plugin::on_plugin_load(viewer::Handle hostHandle, bool flag, HWND mainWindow)
{
    this->mainWindow = mainWindow;
    clientId = orvantaClientId;
    clientSecret = orvantaClientSecret;
    // The new client is built before the old one is deleted, so a throwing constructor leaves api
    // unchanged.
    auto* client = new OrvApi::OrvantaApi(clientId, clientSecret, hostHandle);
    delete api;
    api = client;
    PluginBase::on_plugin_load(hostHandle, flag, mainWindow);
    createButtons();
    setButtonsState();
}

void Plugin::on_plugin_unload() {}
void Plugin::on_gui_colors_change() {}
void Plugin::on_selection_change() {}

void Plugin::on_model_load()
{
    PluginBase::on_model_load();
    setButtonsState();
}
