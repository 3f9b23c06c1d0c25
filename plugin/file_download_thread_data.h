// The transfer record shared by a command handler, the progress thread it starts and the
// platform client: the handler fills it and marks the end of the transfer step, the client reads
// its texts by key and writes the byte counts once a transfer has ended, the progress thread
// shows the counts and reports a cancel.
#pragma once

#include "vcl/System.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace OrvApi {
class OrvantaApi;
}

struct FileDownloadThreadData {
    using UnicodeString = vcl::UnicodeString;

    // Ownership: counted references. The handler that creates a record holds one; each progress
    // thread started on it holds one more, taken before the thread is created and given back as
    // the thread's last act. Whoever gives back the last reference frees the record. So the
    // record outlives its progress thread on every path: a handler that is done with it early,
    // or that leaves by an exception, only gives back its own reference.
    struct Release {
        void operator()(FileDownloadThreadData* record) const { record->release(); }
    };
    using Ptr = std::unique_ptr<FileDownloadThreadData, Release>;

    // A zero-filled record (null pointers, empty texts, cleared flags, zero counts) with one
    // reference, the caller's.
    static Ptr Create();
    void addReference() { references_.fetch_add(1); }
    void release();

    // Written before a progress thread starts and not changed while it runs.
    OrvApi::OrvantaApi* api = nullptr;
    void* hostHandle = nullptr;
    unsigned char isOpenOperation = 0;     // 1 open, 0 add or upload
    unsigned char succeeded = 0;           // the handler's, after a successful transfer
    UnicodeString errorMessage;            // the handler's; the progress thread never reads it
    // One writer each, read by the other thread without a lock: whole, indivisible accesses.
    std::atomic<unsigned char> finished{0};  // the handler: the transfer step is over
    std::atomic<unsigned char> cancelled{0}; // the progress thread: the user pressed Cancel
    UnicodeString fileName;                // the operation text of a listing, else the local path
    std::atomic<std::int64_t> currentSize{0}; // the client, once a transfer has ended
    std::atomic<std::int64_t> totalSize{0};   // the same; 0 or less: no total

    // The host's texts, in the order of textKeys.
    UnicodeString title_error, title_success, title_info, progress_downloading, progress_uploading,
        progress_cancelling, auth_required, no_project_selected, api_not_initialized, no_projects_found,
        file_exists, auth_failed, progress_title, progress_preparing, progress_cancel, progress_close,
        progress_completed, progress_error, failed_get_user_data, found_ifc_downloading, no_ifc_files,
        project_empty, title_api_error, api_error, invalid_json, server_error, no_server_response,
        unexpected_error, invalid_file_information, file_save_error, direct_download_failed,
        direct_download_error, file_save_failed, file_create_error, download_error, download_failed,
        document_id_not_found, no_documents_found, documents_not_found_in_record,
        cannot_parse_contribution_json, upload_failed, upload_success, finalize_failed, invalid_container_id,
        invalid_container_url, no_url_response, container_create_failed, ifc_form_title, ifc_form_subtitle,
        ifc_please_select_file, button_ok, button_cancel, ifc_grid_col_filename, ifc_grid_col_description,
        ifc_grid_col_software, ifc_grid_col_size, ifc_no_files_found, ifc_one_file_found,
        ifc_multiple_files_found, ifc_select_one_from_list, ifc_selected_file;

    static constexpr int textCount = 61;
    // The text keys, in the record's order.
    static const char* const textKeys[textCount];
    // The record's text for key (compared exactly); null for a key that is not one of textKeys.
    UnicodeString* text(const char* key);
    UnicodeString& text(int index); // 0-based, in the order of textKeys

    // The number of records alive in this process (for tests of the ownership).
    static int LiveRecordsForTesting();

private:
    FileDownloadThreadData();
    ~FileDownloadThreadData();
    std::atomic<int> references_{1};
};
