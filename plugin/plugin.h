// The Orvanta plug-in object: the platform connection and its ribbon commands on top of PluginBase.
#pragma once

#include "plugin_base.h"

#include "file_download_thread_data.h"

#include <exception>
#include <string>

namespace OrvApi {
class OrvantaApi;
}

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

    // The ribbon group "Orvanta" and its five buttons (the add button in the open button's drop-down).
    void createButtons();
    // The login button's text and hint and the other buttons' enabled states, from the login state
    // and the IFC files loaded in the host.
    void setButtonsState();
    // True when some IFC file loaded in the host is not yet in the current project (a request per file).
    bool canPutAnyFile();

    // The five ribbon commands.
    void buttonLoginOnClick();
    void buttonSelectCurrentProjectOnClick();
    void buttonSelectIfcFileOnClick();
    void buttonAddIfcFileOnClick();
    void buttonPutIfcFileOnClick();
    // The host's message box with "Error" and the exception's message; nothing calls it.
    void showException(const std::exception& exception);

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

private:
    // The open (open true) and add commands, which differ only in the flag and the host's loader.
    void openOrAddIfcFile(bool open);
    // A new transfer record with the client, the host handle, the flag, the file-name text and
    // the 61 texts; every other field cleared.
    FileDownloadThreadData::Ptr newTransferRecord(bool isOpenOperation, const std::wstring& fileName);
};
