/*
 * Implements the transfer record's counted ownership and its lookup of host texts by key or by
 * index. Two parallel tables drive the lookup: textKeys holds the key strings and textMembers
 * holds pointers to the matching UnicodeString members, so a key's position selects its member. A
 * process-wide counter rises in each constructor and falls in each destructor, which lets tests
 * check that every record is freed. release deletes the record when the last reference is given
 * back.
 */
#include "file_download_thread_data.h"

#include <cstring>
#include <stdexcept>

namespace {

// Counts the records alive in this process. It is atomic because records are created and freed on
// different threads, handler and progress thread.
std::atomic<int> liveRecords{0};

using Text = vcl::UnicodeString FileDownloadThreadData::*;

// The record's text members in the order of the keys.
constexpr Text textMembers[FileDownloadThreadData::textCount] = {
    &FileDownloadThreadData::title_error, &FileDownloadThreadData::title_success,
    &FileDownloadThreadData::title_info, &FileDownloadThreadData::progress_downloading,
    &FileDownloadThreadData::progress_uploading, &FileDownloadThreadData::progress_cancelling,
    &FileDownloadThreadData::auth_required, &FileDownloadThreadData::no_project_selected,
    &FileDownloadThreadData::api_not_initialized, &FileDownloadThreadData::no_projects_found,
    &FileDownloadThreadData::file_exists, &FileDownloadThreadData::auth_failed,
    &FileDownloadThreadData::progress_title, &FileDownloadThreadData::progress_preparing,
    &FileDownloadThreadData::progress_cancel, &FileDownloadThreadData::progress_close,
    &FileDownloadThreadData::progress_completed, &FileDownloadThreadData::progress_error,
    &FileDownloadThreadData::failed_get_user_data, &FileDownloadThreadData::found_ifc_downloading,
    &FileDownloadThreadData::no_ifc_files, &FileDownloadThreadData::project_empty,
    &FileDownloadThreadData::title_api_error, &FileDownloadThreadData::api_error,
    &FileDownloadThreadData::invalid_json, &FileDownloadThreadData::server_error,
    &FileDownloadThreadData::no_server_response, &FileDownloadThreadData::unexpected_error,
    &FileDownloadThreadData::invalid_file_information, &FileDownloadThreadData::file_save_error,
    &FileDownloadThreadData::direct_download_failed, &FileDownloadThreadData::direct_download_error,
    &FileDownloadThreadData::file_save_failed, &FileDownloadThreadData::file_create_error,
    &FileDownloadThreadData::download_error, &FileDownloadThreadData::download_failed,
    &FileDownloadThreadData::document_id_not_found, &FileDownloadThreadData::no_documents_found,
    &FileDownloadThreadData::documents_not_found_in_record, &FileDownloadThreadData::cannot_parse_contribution_json,
    &FileDownloadThreadData::upload_failed, &FileDownloadThreadData::upload_success,
    &FileDownloadThreadData::finalize_failed, &FileDownloadThreadData::invalid_container_id,
    &FileDownloadThreadData::invalid_container_url, &FileDownloadThreadData::no_url_response,
    &FileDownloadThreadData::container_create_failed, &FileDownloadThreadData::ifc_form_title,
    &FileDownloadThreadData::ifc_form_subtitle, &FileDownloadThreadData::ifc_please_select_file,
    &FileDownloadThreadData::button_ok, &FileDownloadThreadData::button_cancel,
    &FileDownloadThreadData::ifc_grid_col_filename, &FileDownloadThreadData::ifc_grid_col_description,
    &FileDownloadThreadData::ifc_grid_col_software, &FileDownloadThreadData::ifc_grid_col_size,
    &FileDownloadThreadData::ifc_no_files_found, &FileDownloadThreadData::ifc_one_file_found,
    &FileDownloadThreadData::ifc_multiple_files_found, &FileDownloadThreadData::ifc_select_one_from_list,
    &FileDownloadThreadData::ifc_selected_file,
};

} // namespace

// Must hold the same keys in the same order as textMembers, because text(key) returns the member
// at the key's index. For example, "title_success" is at index 1, which selects title_success;
// swapping two keys would hand back the wrong text.
const char* const FileDownloadThreadData::textKeys[textCount] = {
    "title_error", "title_success", "title_info", "progress_downloading", "progress_uploading",
    "progress_cancelling", "auth_required", "no_project_selected", "api_not_initialized", "no_projects_found",
    "file_exists", "auth_failed", "progress_title", "progress_preparing", "progress_cancel", "progress_close",
    "progress_completed", "progress_error", "failed_get_user_data", "found_ifc_downloading", "no_ifc_files",
    "project_empty", "title_api_error", "api_error", "invalid_json", "server_error", "no_server_response",
    "unexpected_error", "invalid_file_information", "file_save_error", "direct_download_failed",
    "direct_download_error", "file_save_failed", "file_create_error", "download_error", "download_failed",
    "document_id_not_found", "no_documents_found", "documents_not_found_in_record",
    "cannot_parse_contribution_json", "upload_failed", "upload_success", "finalize_failed", "invalid_container_id",
    "invalid_container_url", "no_url_response", "container_create_failed", "ifc_form_title", "ifc_form_subtitle",
    "ifc_please_select_file", "button_ok", "button_cancel", "ifc_grid_col_filename", "ifc_grid_col_description",
    "ifc_grid_col_software", "ifc_grid_col_size", "ifc_no_files_found", "ifc_one_file_found",
    "ifc_multiple_files_found", "ifc_select_one_from_list", "ifc_selected_file",
};

FileDownloadThreadData::FileDownloadThreadData() { liveRecords.fetch_add(1); }

FileDownloadThreadData::~FileDownloadThreadData() { liveRecords.fetch_sub(1); }

// The constructor is private, so Create is the way to obtain a record. The Ptr's deleter calls
// release rather than delete, which gives back only the caller's one reference.
FileDownloadThreadData::Ptr FileDownloadThreadData::Create() { return Ptr(new FileDownloadThreadData); }

void FileDownloadThreadData::release()
{
    // fetch_sub returns the count before the decrement, so 1 means this call took it to 0. For
    // example, with a handler and one progress thread, the first release sees 2 and keeps the
    // record; the second sees 1 and deletes it.
    if (references_.fetch_sub(1) == 1)
        delete this;
}

vcl::UnicodeString* FileDownloadThreadData::text(const char* key)
{
    // A null key matches nothing and never reaches strcmp.
    if (!key)
        return nullptr;
    // Linear search using an exact, case-sensitive byte comparison; the first matching key wins.
    for (int i = 0; i < textCount; ++i) {
        if (std::strcmp(textKeys[i], key) == 0)
            return &(this->*textMembers[i]);
    }
    return nullptr;
}

vcl::UnicodeString& FileDownloadThreadData::text(int index)
{
    // Unlike the key lookup, which answers null, an index outside 0 to textCount - 1 throws
    // std::out_of_range.
    if (index < 0 || index >= textCount)
        throw std::out_of_range("transfer record text index out of range");
    return this->*textMembers[index];
}

// Returns a snapshot, which other threads may change right after it is read.
int FileDownloadThreadData::LiveRecordsForTesting() { return liveRecords.load(); }
