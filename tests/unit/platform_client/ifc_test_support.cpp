/*
 * Builds the fixtures the IFC file tests share: a client whose session the mock platform opens
 * directly, transfer records whose texts can be told apart from the host's, and checks on local
 * files and on the documents the mock stores. A dialog box raised by a test action is caught by a
 * UI robot that watches the current thread, answers with OK and reports what it saw. Request
 * checks read the mock's record, which seed_contributions clears after seeding. The file also
 * exports get_text, so plugin code under test finds the host's text service in the test program
 * itself.
 */
#include "ifc_test_support.h"

#include "ui_robot.h"

#include "plugin/viewer/viewer_records.h"
#include "vcl/IOUtils.h"
#include "vcl/Json.h"

#include <bcrypt.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <windows.h>

namespace ifc_test {

std::string utf8(const UnicodeString& text) { return vcl::UTF8String(text).str(); }
std::string utf8(const std::wstring& text) { return ui_robot::utf8(text); }

// Uses the same credentials as the login tests but never runs the login steps. The session id
// comes straight from the mock for user 7, so the mock's record holds no login requests.
std::unique_ptr<OrvApi::OrvantaApi> logged_in_client()
{
    auto api = std::make_unique<OrvApi::OrvantaApi>(L"417:6F1C2A9E-3B7D-4E58-9A21-C04D8E5F7B36",
                                                    L"B82E4D17-95CA-4F03-8E6B-2D7A19C3F540", nullptr);
    api->sessionId = vcl::UTF8String(mock_platform::open_session(7));
    return api;
}

std::wstring record_text(const char* key) { return L"R:" + vcl::UnicodeString(key).str(); }
std::wstring host_text(const char* key) { return L"H:" + vcl::UnicodeString(key).str(); }

FileDownloadThreadData::Ptr record_with_texts()
{
    // Slot i gets record_text of textKeys[i], so every text reads "R:" plus its key and cannot be
    // mistaken for a host text, which starts with "H:".
    FileDownloadThreadData::Ptr record = FileDownloadThreadData::Create();
    for (int i = 0; i < FileDownloadThreadData::textCount; ++i)
        record->text(i) = record_text(FileDownloadThreadData::textKeys[i]);
    return record;
}

namespace {

// The robot is built before action runs, so it is already watching this thread when a box appears.
// result() is read only after action returns, and the timeout bounds how long the robot waits for
// a box.
Box run(const std::function<void()>& action, std::chrono::milliseconds timeout)
{
    ui_robot::Options options;
    options.timeout = timeout;
    options.button = IDOK;
    ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()), options);
    action();
    const ui_robot::DialogSeen& seen = robot.result();
    Box box;
    box.found = seen.found;
    box.caption = seen.caption;
    box.text = seen.text;
    box.icon = ui_robot::icon_name(seen.icon);
    return box;
}

} // namespace

// A box is expected here, so the robot may wait up to 20 seconds for it.
Box with_box(const std::function<void()>& action) { return run(action, std::chrono::seconds(20)); }

// Waits only 1.2 seconds, so a test that expects no box stays short. A box that does come is still
// answered and reported with found set to true.
Box expecting_no_box(const std::function<void()>& action) { return run(action, std::chrono::milliseconds(1200)); }

// rfind(prefix, 0) == 0 is a starts-with test, so prefix "/v1/ORVANTA/LOGIN" also matches
// "/v1/ORVANTA/LOGIN/abc".
std::vector<mock_platform::Request> requests_to(const std::string& prefix)
{
    std::vector<mock_platform::Request> found;
    for (auto& r : mock_platform::requests())
        if (r.path.rfind(prefix, 0) == 0)
            found.push_back(r);
    return found;
}

// The argument is spliced in as the value of "contributions", so it must be a JSON array text for
// the seed body to parse. Clearing the request record afterwards leaves only the requests made by
// the test itself.
void seed_contributions(const std::string& contributionsJson)
{
    mock_platform::control(
        L"POST", L"seed",
        R"({"users":[{"id":7,"email":"anna.nowak@example.com","name":"Anna","lastname":"Nowak"}],)"
        R"("projects":[{"id":101,"name":"Office Building","owner":7}],"contributions":)" +
            contributionsJson + "}");
    mock_platform::control(L"POST", L"requests/clear");
}

// Reads in 1 MiB chunks (1 << 20 bytes) until ReadFile fails or returns zero bytes at end of file.
// Each digest byte becomes two lower-case hex digits, high nibble first: 0xA7 gives "a7", so the
// result has 64 characters.
std::string file_sha256(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
    BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0);
    std::vector<unsigned char> buffer(1 << 20);
    DWORD read = 0;
    while (ReadFile(file, buffer.data(), DWORD(buffer.size()), &read, nullptr) && read)
        BCryptHashData(hash, buffer.data(), read, 0);
    CloseHandle(file);
    unsigned char digest[32] = {};
    BCryptFinishHash(hash, digest, sizeof digest, 0);
    BCryptDestroyHash(hash);
    BCryptCloseAlgorithmProvider(algorithm, 0);
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : digest) {
        text += hex[b >> 4];
        text += hex[b & 15];
    }
    return text;
}

// FindValue follows a dotted path, so id "d1" looks up documents, then d1, then sha256. A state
// reply that is not a JSON object, or that lacks that path, gives "".
std::string served_sha256(const std::string& documentId)
{
    const std::string state = mock_platform::control(L"GET", L"state");
    std::unique_ptr<vcl::TJSONValue> parsed(vcl::TJSONObject::ParseJSONValue(vcl::UTF8String(state)));
    auto* object = dynamic_cast<vcl::TJSONObject*>(parsed.get());
    if (!object)
        return "";
    vcl::TJSONValue* hash = object->FindValue(L"documents." + vcl::UnicodeString(documentId.c_str()) + L".sha256");
    return hash ? utf8(hash->Value()) : "";
}

// A separator is added only when it is missing, so "C:\Temp" and "C:\Temp\" both give
// "C:\Temp\name". An empty folder leaves the name alone.
std::wstring temp_path(const std::wstring& name)
{
    std::wstring folder = vcl::TPath::GetTempPath().str();
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder + name;
}

// False both for a path that does not exist and for a directory.
bool file_exists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Binary mode returns the bytes unchanged. A file that cannot be opened yields an empty string.
std::string read_file(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Truncates any existing file. Binary mode writes the bytes without newline translation.
void write_file(const std::wstring& path, const std::string& bytes)
{
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace ifc_test

// The host's text service of the test program: every key answers "H:" + key.
extern "C" __declspec(dllexport) const wchar_t* VIEWER_CALL get_text(viewer::Handle, const char* key)
{
    // The strings live in a static map whose entries never move, so each returned pointer stays
    // valid across later calls. A null key is treated as the empty key. Because host_text always
    // starts with "H:", each entry is filled only once.
    static std::map<std::string, std::wstring> texts;
    std::wstring& text = texts[key ? key : ""];
    if (text.empty())
        text = ifc_test::host_text(key ? key : "");
    return text.c_str();
}
