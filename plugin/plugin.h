// The Orvanta plug-in object: the platform connection and its ribbon commands on top of PluginBase.
#pragma once

#include "plugin_base.h"

#include <string>

namespace OrvApi {
class OrvantaApi;
}

struct FileDownloadThreadData;

class Plugin : public PluginBase {
public:
    explicit Plugin(HMODULE moduleHandle);
    ~Plugin() override;

    int get_api_version_minor() override;
    void get_plugin_info(viewer::PluginInfo* info) override;
    void on_plugin_load(viewer::Handle hostHandle, bool flag, HWND mainWindow) override;
    void on_plugin_unload() override;
    void on_gui_colors_change() override;
    void on_selection_change() override;
    void on_button_click(int buttonId) override;
    void on_model_load() override;

    // Fills the record's 61 texts, in key order, with the host's texts (empty where it has none).
    void initializeThreadDataTexts(FileDownloadThreadData* data);
    // Progress threads of a transfer step; the argument is the record. A listing or download
    // shows the downloading text, an upload the uploading text. Exit code 0.
    static DWORD WINAPI ProgressBarThreadProc(LPVOID parameter);
    static DWORD WINAPI UploadProgressBarThreadProc(LPVOID parameter);

    OrvApi::OrvantaApi* api = nullptr; // the platform client, owned; created by the load step
    int buttonLogin = 0;
    int buttonSelectCurrentProject = 0;
    int buttonSelectIfcFile = 0;
    int buttonAddIfcFile = 0;
    int buttonPutIfcFile = 0;
    HWND mainWindow = nullptr;
    std::wstring clientId;
    std::wstring clientSecret;
};
