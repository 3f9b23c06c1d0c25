// The commands that move files: open or add an IFC file of the current project, and put the
// IFC files loaded in the host into the current project.
#include "plugin.h"

#include "exception_message.h"
#include "message_utils.h"
#include "platform_client/orvanta_api.h"
#include "progress_threads.h"
#include "utils.h"
#include "viewer/viewer_functions.h"

using MessageUtils::ShowError;
using MessageUtils::ShowInfo;
using vcl::UnicodeString;

namespace {

constexpr DWORD listingWindowMilliseconds = 500;
constexpr DWORD beforeHandingToHostMilliseconds = 1500;
constexpr DWORD afterUploadMilliseconds = 1000;

} // namespace

FileDownloadThreadData::Ptr Plugin::newTransferRecord(bool isOpenOperation, const std::wstring& fileName)
{
    auto record = FileDownloadThreadData::Create();
    record->api = api;
    record->hostHandle = hostHandle;
    record->isOpenOperation = isOpenOperation ? 1 : 0;
    record->fileName = fileName;
    initializeThreadDataTexts(record.get());
    return record;
}

void Plugin::buttonSelectIfcFileOnClick() { openOrAddIfcFile(true); }

void Plugin::buttonAddIfcFileOnClick() { openOrAddIfcFile(false); }

void Plugin::openOrAddIfcFile(bool open)
{
    if (!api) {
        ShowError(get_text("title_error"), get_text("api_not_initialized"));
        return;
    }
    if (api->sessionId.IsEmpty()) {
        ShowError(get_text("title_error"), get_text("auth_required"));
        return;
    }
    if (api->currentProjectId == 0) {
        ShowError(get_text("title_error"), get_text("no_project_selected"));
        return;
    }
    try {
        FileDownloadThreadData::Ptr record = newTransferRecord(open, get_text("loading_files"));
        StartProgressThread(record.get(), ProgressBarThreadProc);
        record->finished = 1;
        Sleep(listingWindowMilliseconds);
        api->SelectIfcFileFromCurrentProject(record.get());
        if (record->cancelled)
            return;
        const UnicodeString path = api->GetSelectedFileDownloadPath();
        if (path.IsEmpty()) {
            // A file was chosen but the download cannot place it (a name it refuses, no temporary
            // folder): the download says why in its box, without a request. No file chosen: silent.
            if (!api->selectedFile.fileName.IsEmpty())
                api->DownloadSelectedFile(record.get());
            return;
        }

        record = newTransferRecord(open, path.str());
        StartProgressThread(record.get(), ProgressBarThreadProc);
        // The download's own answer decides: a file left at the path by an earlier download is
        // not this download's success.
        const UnicodeString downloaded = api->DownloadSelectedFile(record.get());
        if (record->cancelled) {
            record->finished = 1;
            return;
        }
        if (!downloaded.IsEmpty()) {
            record->succeeded = 1;
            record->finished = 1;
            Sleep(beforeHandingToHostMilliseconds);
            if (open)
                ::load_ifc(hostHandle, downloaded.c_str());
            else
                ::add_ifc(hostHandle, downloaded.c_str());
        } else {
            record->errorMessage = L"File download failed";
            record->finished = 1;
            ShowError(get_text("title_error"), L"File download failed");
        }
        record.reset();
        setButtonsState();
    } catch (const std::exception& exception) {
        // The record in use is left unfinished: a failure must never show as a completed transfer,
        // so its window stays until the user presses Cancel.
        ShowError(get_text("title_error"), exceptionMessage(exception));
        setButtonsState();
    }
}

void Plugin::buttonPutIfcFileOnClick()
{
    if (!api) {
        ShowError(get_text("title_error"), get_text("api_not_initialized"));
        return;
    }
    if (api->currentProjectId == 0) {
        ShowError(get_text("title_error"), get_text("no_project_selected"));
        return;
    }
    try {
        const int count = ::get_loaded_ifc_files_count(hostHandle);
        for (int index = 0; index < count; ++index) {
            const UnicodeString name = ::get_loaded_ifc_filename(hostHandle, index);
            if (api->IsFileInCurrentProject(name)) {
                ShowInfo(get_text("title_info"), get_text("file_exists") + name.str());
                continue;
            }
            if (!utils::askYesNoQuestion(this, "confirm_upload_file", name.str()))
                continue;
            const FileDownloadThreadData::Ptr record = newTransferRecord(false, name.str());
            StartProgressThread(record.get(), UploadProgressBarThreadProc);
            const OrvApi::ApiResult result = api->PutFileInCurrentProject(name, record.get());
            if (result.IsSuccess()) {
                record->succeeded = 1;
                record->finished = 1;
                ShowInfo(get_text("title_success"), result.GetMessageW());
                Sleep(afterUploadMilliseconds);
            } else {
                record->errorMessage = result.GetErrorMessage();
                record->finished = 1;
                ShowError(get_text("title_error"), result.GetErrorMessage());
            }
        }
    } catch (const std::exception& exception) {
        // As in the open command: the record in use stays unfinished, its window waits for Cancel.
        ShowError(get_text("title_error"), exceptionMessage(exception));
    }
}
