#include "progress_threads.h"

#include "file_download_thread_data.h"
#include "plugin.h"
#include "progress_dialog.h"
#include "vcl/SysInit.h"

#include <exception>

using vcl::UnicodeString;

namespace {

// Waits for `milliseconds` while handling the thread's window messages as they come, so that the
// window stays responsive between two polls (the user-interface thread may be blocked meanwhile).
void wait_handling_messages(DWORD milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return;
        if (MsgWaitForMultipleObjectsEx(0, nullptr, DWORD(end - now), QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0)
            vcl::Application->ProcessMessages();
    }
}

struct WindowRelease {
    void operator()(TformProgressDialog* window) const { window->Free(); }
};

void show_progress(FileDownloadThreadData& record, const UnicodeString& operation)
{
    // The window has no owner: the application object's list of components has no lock, and the
    // user-interface thread makes and frees its dialogs in it meanwhile. The thread frees it.
    std::unique_ptr<TformProgressDialog, WindowRelease> window(vcl::New<TformProgressDialog>(
        nullptr, record.hostHandle, record.progress_title, record.progress_preparing, record.progress_cancel,
        record.progress_close, record.progress_completed, record.progress_error, record.progress_cancelling));
    window->ShowProgress(operation, record.fileName, 0);
    window->Show();
    for (;;) {
        if (record.finished.load() || record.cancelled.load())
            break;
        const std::int64_t current = record.currentSize.load();
        if (window->Visible()) {
            const std::int64_t total = record.totalSize.load();
            if (total > 0)
                window->UpdateTotalSize(total);
            window->UpdateProgress(current);
        }
        if (window->Cancelled()) {
            record.cancelled.store(1);
            break;
        }
        wait_handling_messages(progressPollMilliseconds);
    }
    if (record.cancelled.load())
        window->SetError(record.progress_cancelling);
    else
        window->SetCompleted();
    wait_handling_messages(500);
    window->Hide();
}

DWORD run_progress_thread(LPVOID parameter, bool upload)
{
    auto* record = static_cast<FileDownloadThreadData*>(parameter);
    if (!record)
        return 0;
    // Nothing may unwind out of a thread; a window that fails ends the thread, and the
    // reference is given back on every path. Only the library's exceptions are caught: a fault
    // of the system (an access violation) ends the process rather than a thread that may hold
    // a lock of the process's heap.
    try {
        show_progress(*record, upload ? record->progress_uploading : record->progress_downloading);
    } catch (const std::exception&) {
    }
    record->release();
    // The thread's own reference to this module, taken when it was started: the host may unload
    // the plug-in while a window is still closing, and the thread's last instructions must not
    // run in freed code.
    FreeLibraryAndExitThread(vcl::HInstance(), 0);
}

} // namespace

DWORD WINAPI Plugin::ProgressBarThreadProc(LPVOID parameter) { return run_progress_thread(parameter, false); }

DWORD WINAPI Plugin::UploadProgressBarThreadProc(LPVOID parameter) { return run_progress_thread(parameter, true); }

bool StartProgressThread(FileDownloadThreadData* record, LPTHREAD_START_ROUTINE procedure)
{
    if (!record || !procedure)
        return false;
    // The thread keeps this module loaded until its last instruction, and the record alive.
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&StartProgressThread),
                            &module))
        return false;
    record->addReference();
    HANDLE thread = CreateThread(nullptr, 0, procedure, record, 0, nullptr);
    if (!thread) {
        record->release();
        FreeLibrary(module);
        return false;
    }
    CloseHandle(thread);
    return true;
}
