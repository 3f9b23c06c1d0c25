// Shared pieces of the IFC file tests: a logged-in client, a transfer record with recognisable
// texts, the host's text service exported by the test program, boxes answered by the UI robot,
// the mock's request record and the SHA-256 of files and of the mock's document bodies.
#pragma once

#include "platform_client/orvanta_api.h"

#include "mock_platform_client.h"

#include "plugin/file_download_thread_data.h"
#include "vcl/System.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ifc_test {

using vcl::UnicodeString;

std::string utf8(const UnicodeString& text);
std::string utf8(const std::wstring& text);

// A client with a session of user 7 opened at the mock (no login requests).
std::unique_ptr<OrvApi::OrvantaApi> logged_in_client();

// The record's text for a key: "R:" + key. The host's: "H:" + key.
std::wstring record_text(const char* key);
std::wstring host_text(const char* key);
// A transfer record whose every text is record_text of its key.
FileDownloadThreadData::Ptr record_with_texts();

// What one box showed. `found` false: no box came.
struct Box {
    bool found = false;
    std::wstring caption;
    std::wstring text;
    std::string icon;
};
// Runs `action` on this thread while the robot answers the one box it shows with OK.
Box with_box(const std::function<void()>& action);
// Runs `action`; a box that it shows is answered and reported (`found` true).
Box expecting_no_box(const std::function<void()>& action);

// The requests received since the last reset whose path starts with `prefix`.
std::vector<mock_platform::Request> requests_to(const std::string& prefix);

// Seeds the mock with user 7, project 101 and the contributions given (a JSON array text).
void seed_contributions(const std::string& contributionsJson);

// Lower-case hexadecimal SHA-256 of a file's bytes; "" when it cannot be read.
std::string file_sha256(const std::wstring& path);
// The SHA-256 and size of a document body as the mock reports it.
std::string served_sha256(const std::string& documentId);

// The user's temporary folder joined with `name`.
std::wstring temp_path(const std::wstring& name);
bool file_exists(const std::wstring& path);
std::string read_file(const std::wstring& path);
void write_file(const std::wstring& path, const std::string& bytes);

} // namespace ifc_test
