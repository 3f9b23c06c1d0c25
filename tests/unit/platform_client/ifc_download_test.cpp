// The file download against the mock platform: the requests and headers, the two ways a file
// arrives (the document's body, or a direct address), byte-exact files checked against the SHA-256
// that the mock computes of what it served, every failure with its box as the robot saw it, and
// no file left behind by a failure.
#include "ifc_test_support.h"

#include "platform_client/download_file_name.h"
#include "vcl/ClassesStreams.h"
#include "vcl/IOUtils.h"

#include <doctest/doctest.h>

#include <windows.h>

using namespace ifc_test;
using Api = OrvApi::OrvantaApi;
using vcl::UnicodeString;

namespace {

// There are five contributions of project 101, and the document ids are the keys for served_sha256
// and the request paths. 501's body is 48 bytes, although its "size" says 40. 502 is delivered
// directly and also lists a non-IFC document. 503 has two documents, chosen by name. 504's
// 3,300,000 bytes are generated by the mock. 505's body begins with a blank before its brace.
const char* const fixture = R"([
 {"id":501,"project_id":101,"name":"ifct_house.ifc","description":"Architecture","date_create":"2026-02-01","size":40,
  "documents":[{"id":9001,"name":"ifct_house.ifc","content":"ISO-10303-21;\nHEADER;\nENDSEC;\nEND-ISO-10303-21;\n"}]},
 {"id":502,"project_id":101,"name":"Services",
  "documents":[{"id":9002,"filename":"ifct_revit_mep.ifc","delivery":"direct",
                "content":"ISO-10303-21;\nDATA;\n#1=IFCPROJECT();\nENDSEC;\nEND-ISO-10303-21;\n"},
               {"id":9003,"filename":"notes.txt","content":"not a model"}]},
 {"id":503,"project_id":101,"name":"Two",
  "documents":[{"id":9011,"filename":"ifct_first.ifc","content":"FIRST MODEL"},
               {"id":9012,"filename":"ifct_second.ifc","content":"SECOND MODEL"}]},
 {"id":504,"project_id":101,"name":"Big",
  "documents":[{"id":9021,"filename":"ifct_big.ifc","delivery":"direct","generated_size":3300000}]},
 {"id":505,"project_id":101,"name":"Braced",
  "documents":[{"id":9031,"filename":"ifct_braced.ifc","content":" {\"status\":\"OK\",\"record\":{\"url\":\"x\"}}"}]}
])";

// Every platform request's path starts with this prefix; direct downloads go to /direct/ instead.
const std::string apiPath = "/v1/ORVANTA";

// Fresh data (which ends every session) and a new session for the client.
void reset(Api& api)
{
    // The request log is cleared so that requests_to sees only this test's requests. The target
    // files are deleted so that a later file_exists or hash check can only see what this download
    // wrote.
    seed_contributions(fixture);
    api.sessionId = vcl::UTF8String(mock_platform::open_session(7));
    mock_platform::control(L"POST", L"requests/clear");
    for (const wchar_t* name : {L"ifct_house.ifc", L"ifct_revit_mep.ifc", L"ifct_first.ifc", L"ifct_second.ifc",
                                L"ifct_third.ifc", L"ifct_big.ifc", L"ifct_braced.ifc", L"ifct_evil.ifc"})
        DeleteFileW(temp_path(name).c_str());
}

// The temporary files that downloads receive into ("orv*.tmp" in the temporary folder).
int part_files()
{
    // The pattern can match orv*.tmp files left by others, so the tests compare the count before
    // and after a download rather than expect zero.
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(temp_path(L"orv*.tmp").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    int count = 0;
    do
        ++count;
    while (FindNextFileW(find, &data));
    FindClose(find);
    return count;
}

// Keeps the returned path, any box shown, and the record's byte counters as they stood after the
// call.
struct Downloaded {
    UnicodeString path;
    Box box;
    std::int64_t currentSize = 0;
    std::int64_t totalSize = 0;
};

// Uses with_box when a box is expected, else expecting_no_box. Either way the Box is returned for
// the caller's checks.
Downloaded download(Api& api, const wchar_t* contribution, const wchar_t* name, bool boxExpected)
{
    auto record = record_with_texts();
    Downloaded d;
    // The lambda assigns to d by reference, so the path survives the box helper that runs it.
    auto action = [&] { d.path = api.DownloadFileFromContribution(contribution, name, record.get()); };
    d.box = boxExpected ? with_box(action) : expecting_no_box(action);
    d.currentSize = record->currentSize;
    d.totalSize = record->totalSize;
    return d;
}

} // namespace

// Checks that every known key returns its text from the record without a box, and that an unknown
// key or a null record shows an error box and returns a bracketed error.
TEST_CASE("GetThreadText answers the transfer operations' keys from the record and reports any other key")
{
    auto record = record_with_texts();
    // All the known keys run inside expecting_no_box, so any key reported as unknown shows up as
    // box.found.
    Box box = expecting_no_box([&] {
    for (const char* key :
         {"title_error", "title_success", "title_info", "auth_required", "no_project_selected", "found_ifc_downloading",
          "no_ifc_files", "project_empty", "title_api_error", "api_error", "invalid_json", "server_error",
          "no_server_response", "unexpected_error", "invalid_file_information", "file_save_error",
          "direct_download_failed", "direct_download_error", "file_save_failed", "file_create_error", "download_error",
          "download_failed", "document_id_not_found", "no_documents_found", "documents_not_found_in_record",
          "cannot_parse_contribution_json", "upload_failed", "upload_success", "finalize_failed",
          "invalid_container_id", "invalid_container_url", "no_url_response", "container_create_failed"}) {
        CAPTURE(std::string(key));
        CHECK(Api::GetThreadText(record.get(), key).str() == record_text(key));
    }
    });
    CHECK_FALSE(box.found);
    // A record text that is empty stays empty.
    record->download_failed = UnicodeString();
    CHECK(Api::GetThreadText(record.get(), "download_failed").IsEmpty());

    // A null record takes the threadData branch. Keys match case-sensitively, so "Title_Error" is
    // unknown while "title_error" is known.
    struct Case {
        const char* key;
        void* record;
        const wchar_t* caption;
        const wchar_t* text;
        const wchar_t* result;
    } cases[] = {
        {"progress_title", record.get(), L"Programming Error", L"Unknown textId: progress_title",
         L"[ERROR: Unknown textId: progress_title]"},
        {"Title_Error", record.get(), L"Programming Error", L"Unknown textId: Title_Error",
         L"[ERROR: Unknown textId: Title_Error]"},
        {"ifc_form_title", record.get(), L"Programming Error", L"Unknown textId: ifc_form_title",
         L"[ERROR: Unknown textId: ifc_form_title]"},
        {"title_error", nullptr, L"Critical Error", L"threadData is NULL in worker thread - this is a programming error!",
         L"[ERROR: threadData is NULL]"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.key));
        UnicodeString result;
        Box box = with_box([&] { result = Api::GetThreadText(c.record, c.key); });
        CHECK(box.found);
        CHECK(box.caption == c.caption);
        CHECK(box.text == c.text);
        CHECK(box.icon == "error");
        // The returned text repeats the error in brackets, so a caller that ignores the box still
        // gets a visible marker.
        CHECK(result == c.result);
    }
}

// Checks which file names are refused and which are cut down to a last part inside the temporary
// folder, first through the free functions and then through the selected file.
TEST_CASE("The download path keeps the platform's file name inside the temporary folder")
{
    struct Case {
        const wchar_t* name;
        const wchar_t* safe; // "" = refused
    } cases[] = {
        {L"model.ifc", L"model.ifc"},
        {L"..\\evil.ifc", L"evil.ifc"},
        {L"../../evil.ifc", L"evil.ifc"},
        {L"C:\\Windows\\system32\\evil.ifc", L"evil.ifc"},
        {L"C:evil.ifc", L"evil.ifc"},
        {L"\\\\server\\share\\evil.ifc", L"evil.ifc"},
        {L"folder/", L""},
        {L"..", L""},
        {L".", L""},
        {L"", L""},
        {L"model.ifc. . ", L"model.ifc"},
        {L"CON", L""},
        {L"con.ifc", L""},
        {L"LPT1.txt", L""},
        {L"COM9", L""},
        {L"CONSOLE.ifc", L"CONSOLE.ifc"},
        {L"COM10.ifc", L"COM10.ifc"},
        {L"a?b.ifc", L""},
        {L"a*b.ifc", L""},
        {L"a\tb.ifc", L""},
        {L"model.ifc:stream", L"stream"},
    };
    // Per the table, only the last part after "\", "/" or a drive ":" is kept. Trailing dots and
    // blanks go, so "model.ifc. . " becomes "model.ifc". Device names are refused with any
    // extension (con.ifc), but CONSOLE and COM10 are allowed. Wildcards and tabs are refused.
    for (const Case& c : cases) {
        CAPTURE(utf8(std::wstring(c.name)));
        CHECK(OrvApi::SafeDownloadName(c.name) == c.safe);
        // A kept name always maps into the temporary folder; a refused name gives an empty path,
        // never a path elsewhere.
        if (*c.safe)
            CHECK(OrvApi::DownloadPathFor(c.name).str() == temp_path(c.safe));
        else
            CHECK(OrvApi::DownloadPathFor(c.name).IsEmpty());
    }

    // The selected file's name goes through the same rule, and there is no path while nothing is
    // selected.
    auto api = logged_in_client();
    CHECK(api->GetSelectedFileDownloadPath().IsEmpty());
    api->selectedFile.fileName = L"..\\evil.ifc";
    CHECK(api->GetSelectedFileDownloadPath().str() == temp_path(L"evil.ifc"));
    api->selectedFile.fileName = L"..";
    CHECK(api->GetSelectedFileDownloadPath().IsEmpty());
}

TEST_CASE("A document whose body is the file is saved byte for byte")
{
    auto api = logged_in_client();
    reset(*api);
    const int partsBefore = part_files();
    const Downloaded d = download(*api, L"501", L"ifct_house.ifc", false);
    CHECK(d.path.str() == temp_path(L"ifct_house.ifc"));
    CHECK(file_sha256(d.path.str()) == served_sha256("9001"));
    // The body is 14 + 8 + 8 + 18 = 48 bytes counted as written; the contribution's "size" of 40
    // plays no part.
    CHECK(d.currentSize == 48);
    CHECK(d.totalSize == 0); // not announced on this branch
    CHECK(part_files() == partsBefore);

    const auto contribution = requests_to(apiPath + "/contributions/");
    REQUIRE(contribution.size() == 1);
    CHECK(contribution[0].method == "GET");
    CHECK(contribution[0].path == apiPath + "/contributions/501");
    CHECK(contribution[0].query == "expand=documents&lang_interface=en");
    CHECK(contribution[0].header("Authorization") == "Bearer " + utf8(api->sessionId));
    CHECK(contribution[0].header("Accept") == "application/json");
    const auto document = requests_to(apiPath + "/documents/");
    REQUIRE(document.size() == 1);
    CHECK(document[0].path == apiPath + "/documents/9001");
    CHECK(document[0].query == "lang_interface=en");
    CHECK(document[0].header("Authorization") == "Bearer " + utf8(api->sessionId));
    CHECK(document[0].header("Accept") == "*/*");
    CHECK(api->httpRequest->CustomHeaders.Value(L"Accept") == L"*/*"); // carried to the next request

    // Only "{" in the first position makes a metadata record: a blank before it is the file.
    const Downloaded braced = download(*api, L"505", L"ifct_braced.ifc", false);
    CHECK(braced.path.str() == temp_path(L"ifct_braced.ifc"));
    // The file is saved verbatim, its leading blank included.
    CHECK(read_file(braced.path.str()) == " {\"status\":\"OK\",\"record\":{\"url\":\"x\"}}");
}

TEST_CASE("A document that names a direct address is fetched from there with the session token")
{
    auto api = logged_in_client();
    reset(*api);
    const Downloaded d = download(*api, L"502", L"ifct_revit_mep.ifc", false);
    CHECK(d.path.str() == temp_path(L"ifct_revit_mep.ifc"));
    CHECK(file_sha256(d.path.str()) == served_sha256("9002"));
    // The body is 14 + 6 + 17 + 8 + 18 = 63 bytes.
    CHECK(d.currentSize == 63);
    CHECK(d.totalSize == 63); // Content-Length
    const auto direct = requests_to("/direct/");
    REQUIRE(direct.size() == 1);
    CHECK(direct[0].path == "/direct/9002");
    // The direct address gets the same bearer token as the platform requests.
    CHECK(direct[0].header("Authorization") == "Bearer " + utf8(api->sessionId));
    CHECK(direct[0].header("Accept") == "*/*");

    // doctest reruns the whole test case for each SUBCASE, so reset and the first download run
    // again before each one.
    SUBCASE("a large body in chunks, without a length: streamed to disk, no total")
    {
        // With chunked framing there is no Content-Length, so totalSize stays 0 while currentSize
        // counts all 3,300,000 bytes.
        mock_platform::fault(R"({"path":"/direct/9021","framing":"chunked"})");
        const Downloaded big = download(*api, L"504", L"ifct_big.ifc", false);
        CHECK(big.path.str() == temp_path(L"ifct_big.ifc"));
        CHECK(file_sha256(big.path.str()) == served_sha256("9021"));
        CHECK(big.currentSize == 3300000);
        CHECK(big.totalSize == 0);
        DeleteFileW(temp_path(L"ifct_big.ifc").c_str());
    }
    SUBCASE("a length header in other letters counts too")
    {
        // With close framing, this header, spelled in mixed case, is the only size given, and it
        // still yields a total of 63.
        mock_platform::fault(R"({"path":"/direct/9002","framing":"close","headers":{"cOnTeNt-LeNgTh":"63"}})");
        const Downloaded other = download(*api, L"502", L"ifct_revit_mep.ifc", false);
        CHECK(file_sha256(other.path.str()) == served_sha256("9002"));
        CHECK(other.totalSize == 63);
    }
}

TEST_CASE("The token of a direct address never reaches the debug log whole")
{
    auto api = logged_in_client();
    reset(*api);
    const std::string origin = utf8(mock_platform::origin());
    // Unique to this run: the debug log keeps the lines of earlier runs.
    const std::string token = "tok-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount());
    // The platform names an address whose query grants access; JSON may spell its "/" as "\/".
    mock_platform::fault(R"({"path":"/v1/ORVANTA/documents/9002","body":"{\"status\":\"OK\",\"record\":{\"url\":\")" +
                         origin + "\\\\/direct\\\\/9002?token=" + token + R"(\"}}"})");
    // The C++ text "\\\\/" puts "\\/" in the fault's JSON. Its body string then holds "\/", which
    // the client must read as "/" to reach /direct/9002.
    const Downloaded d = download(*api, L"502", L"ifct_revit_mep.ifc", false);
    CHECK(file_sha256(d.path.str()) == served_sha256("9002"));
    const auto direct = requests_to("/direct/");
    REQUIRE(direct.size() == 1);
    CHECK(direct[0].query == "token=" + token); // the address itself is used whole

    // The debug log is read from the temporary folder as UTF-8, with all the lines it has
    // collected.
    vcl::TStringStream bytes(UnicodeString(), vcl::TEncoding::UTF8, false);
    bytes.LoadFromFile(vcl::TPath::Combine(vcl::TPath::GetTempPath(), L"orvanta_debug.log"));
    const std::string log = utf8(bytes.DataString());
    CHECK(log.find("Got document metadata: ") != std::string::npos);
    CHECK(log.find("Found direct download URL: " + origin) != std::string::npos); // the host stays readable
    // The token is unique to this run, so any match could only come from this run's log lines.
    CHECK(log.find(token) == std::string::npos);
}

TEST_CASE("The document downloaded is the one chosen by name, else the first")
{
    auto api = logged_in_client();
    reset(*api);
    const Downloaded second = download(*api, L"503", L"ifct_second.ifc", false);
    CHECK(read_file(second.path.str()) == "SECOND MODEL");
    // back() is the latest document request, so it shows which document this download fetched.
    CHECK(requests_to(apiPath + "/documents/").back().path == apiPath + "/documents/9012");

    // No document of 503 is called ifct_third.ifc, so the first one, 9011, is fetched but saved
    // under the requested name.
    const Downloaded other = download(*api, L"503", L"ifct_third.ifc", false);
    CHECK(other.path.str() == temp_path(L"ifct_third.ifc"));
    CHECK(read_file(other.path.str()) == "FIRST MODEL");
    CHECK(requests_to(apiPath + "/documents/").back().path == apiPath + "/documents/9011");
}

TEST_CASE("A file name with a folder part or a drive is saved inside the temporary folder")
{
    auto api = logged_in_client();
    reset(*api);
    // Each name comes down to ifct_evil.ifc in the temporary folder. The file is deleted before
    // each pass, so every pass has to write it anew.
    for (const wchar_t* name : {L"..\\ifct_evil.ifc", L"C:\\ifct_evil.ifc", L"C:ifct_evil.ifc", L"../x/ifct_evil.ifc"}) {
        CAPTURE(utf8(std::wstring(name)));
        DeleteFileW(temp_path(L"ifct_evil.ifc").c_str());
        const Downloaded d = download(*api, L"501", name, false);
        CHECK(d.path.str() == temp_path(L"ifct_evil.ifc"));
        CHECK(file_sha256(d.path.str()) == served_sha256("9001"));
    }
    DeleteFileW(temp_path(L"ifct_evil.ifc").c_str());

    mock_platform::control(L"POST", L"requests/clear");
    // ".." is refused before any request is sent; the box joins the download_error text with the
    // reason.
    const Downloaded refused = download(*api, L"501", L"..", true);
    CHECK(refused.path.IsEmpty());
    CHECK(refused.box.caption == record_text("title_error"));
    CHECK(refused.box.text == record_text("download_error") + L"Invalid file name: ..");
    CHECK(mock_platform::requests().empty());
}

TEST_CASE("Without a temporary folder the download refuses with the file-save error and writes nothing")
{
    auto api = logged_in_client();
    reset(*api);
    mock_platform::control(L"POST", L"requests/clear");
    wchar_t working[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, working);
    // This is where a bare file name would land if no folder were put before it; deleting it first
    // keeps the later check meaningful.
    const std::wstring stray = std::wstring(working) + L"\\ifct_house.ifc";
    DeleteFileW(stray.c_str());

    // A temporary folder longer than a path can be: the system names none.
    std::wstring saved[2];
    const wchar_t* const names[2] = {L"TMP", L"TEMP"};
    // "C:\" and 300 letters make 303 characters, beyond MAX_PATH's 260.
    const std::wstring too_long = L"C:\\" + std::wstring(300, L'x');
    for (int i = 0; i < 2; ++i) {
        wchar_t value[1024] = L"";
        // An unset variable reads as empty, and the restore below then deletes it again by passing
        // nullptr.
        GetEnvironmentVariableW(names[i], value, 1024);
        saved[i] = value;
        SetEnvironmentVariableW(names[i], too_long.c_str());
    }
    // Both values are read while the variables are set, but REQUIRE comes only after the restore,
    // so a failing check never leaves the environment changed.
    const bool no_folder = vcl::TPath::GetTempPath().IsEmpty();
    const UnicodeString path = OrvApi::DownloadPathFor(L"ifct_house.ifc");
    const Downloaded d = download(*api, L"501", L"ifct_house.ifc", true);
    for (int i = 0; i < 2; ++i)
        SetEnvironmentVariableW(names[i], saved[i].empty() ? nullptr : saved[i].c_str());

    REQUIRE(no_folder);
    CHECK(path.IsEmpty()); // never a bare name in the working folder
    CHECK(d.path.IsEmpty());
    CHECK(d.box.caption == record_text("title_error"));
    // rfind with position 0 tests that the text starts with file_save_error; the rest of the text
    // may vary.
    CHECK(d.box.text.rfind(record_text("file_save_error"), 0) == 0);
    CHECK_FALSE(file_exists(stray));
    CHECK(mock_platform::requests().empty());
    DeleteFileW(stray.c_str());
}

TEST_CASE("Every failed download shows its box, returns no path and leaves no file")
{
    // An empty fault means none is installed. An empty text means no box is expected, and prefix
    // makes the text a required start rather than the whole box text.
    struct Case {
        const char* what;
        const wchar_t* contribution;
        const wchar_t* name;
        std::string fault; // "" = none
        std::wstring text; // "" = no box
        bool prefix = false;
    };
    const std::string contributions = apiPath + "/contributions/";
    const std::string documents = apiPath + "/documents/";
    // Some failures end with no box at all: another status, an array reply, metadata without a URL
    // or not OK or unparseable, and an empty direct body. Code "0042" is shown as 42, and a 201
    // counts as a failure like a 404.
    const Case cases[] = {
        {"contribution 404", L"501", L"ifct_house.ifc", R"({"path_prefix":")" + contributions + R"(","status":404})",
         record_text("download_failed") + L"404"},
        {"contribution 201", L"501", L"ifct_house.ifc", R"({"path_prefix":")" + contributions + R"(","status":201})",
         record_text("download_failed") + L"201"},
        {"contribution not JSON", L"501", L"ifct_house.ifc",
         R"({"path_prefix":")" + contributions + R"(","body":"<html>"})", record_text("cannot_parse_contribution_json")},
        {"contribution error reply", L"501", L"ifct_house.ifc",
         R"({"path_prefix":")" + contributions + R"(","error":{"message":"No access","code":"0042"}})",
         record_text("download_failed") + L"\nNo access (code: 42)"},
        {"error reply without a message", L"501", L"ifct_house.ifc",
         R"({"path_prefix":")" + contributions + R"(","json":{"status":"error","error":{"code":3}}})",
         record_text("download_error"), true},
        {"contribution with another status", L"501", L"ifct_house.ifc",
         R"({"path_prefix":")" + contributions + R"(","json":{"status":"ok"}})", L""},
        {"contribution reply an array", L"501", L"ifct_house.ifc",
         R"({"path_prefix":")" + contributions + R"(","json":[1,2]})", L""},
        {"no record", L"501", L"ifct_house.ifc", R"({"path_prefix":")" + contributions + R"(","omit":["record"]})",
         record_text("documents_not_found_in_record")},
        {"record not an object", L"501", L"ifct_house.ifc",
         R"({"path_prefix":")" + contributions + R"(","set":{"record":"x"}})", record_text("documents_not_found_in_record")},
        {"no documents", L"501", L"ifct_house.ifc",
         R"({"path_prefix":")" + contributions + R"(","omit":["record.documents"]})",
         record_text("documents_not_found_in_record")},
        {"documents empty", L"501", L"ifct_house.ifc",
         R"({"path_prefix":")" + contributions + R"(","set":{"record.documents":[]}})", record_text("no_documents_found")},
        {"documents not an array", L"501", L"ifct_house.ifc",
         R"({"path_prefix":")" + contributions + R"(","set":{"record.documents":5}})", record_text("no_documents_found")},
        {"first document without id", L"501", L"ifct_house.ifc",
         R"({"path_prefix":")" + contributions + R"(","set":{"record.documents":[{"name":"x.ifc"}]}})",
         record_text("document_id_not_found")},
        {"first document null", L"501", L"ifct_house.ifc",
         R"({"path_prefix":")" + contributions + R"(","set":{"record.documents":[null]}})",
         record_text("document_id_not_found")},
        {"contribution connection dropped", L"501", L"ifct_house.ifc",
         R"({"path_prefix":")" + contributions + R"(","drop":true})", record_text("download_error"), true},
        {"document 500", L"501", L"ifct_house.ifc", R"({"path_prefix":")" + documents + R"(","status":500})",
         record_text("download_failed") + L"500"},
        {"document connection dropped", L"501", L"ifct_house.ifc", R"({"path_prefix":")" + documents + R"(","drop":true})",
         record_text("download_error"), true},
        {"document body cut short", L"501", L"ifct_house.ifc",
         R"({"path_prefix":")" + documents + R"(","truncate":10})", record_text("download_error"), true},
        {"document 200 with an empty body", L"501", L"ifct_house.ifc",
         R"({"path_prefix":")" + documents + R"(","body":""})", record_text("file_save_failed")},
        {"metadata without url", L"501", L"ifct_house.ifc",
         R"({"path_prefix":")" + documents + R"(","json":{"status":"OK","record":{"id":1}}})", L""},
        {"metadata not OK", L"501", L"ifct_house.ifc",
         R"({"path_prefix":")" + documents + R"(","json":{"status":"error","record":{"url":"http://127.0.0.1:1/"}}})", L""},
        {"metadata that does not parse", L"501", L"ifct_house.ifc",
         R"({"path_prefix":")" + documents + R"(","body":"{not json"})", L""},
        {"direct 404", L"502", L"ifct_revit_mep.ifc", R"({"path_prefix":"/direct/","status":404})",
         record_text("direct_download_failed") + L"404"},
        {"direct 200 with an empty body", L"502", L"ifct_revit_mep.ifc", R"({"path_prefix":"/direct/","body":""})", L""},
        {"direct connection dropped", L"502", L"ifct_revit_mep.ifc", R"({"path_prefix":"/direct/","drop":true})",
         record_text("direct_download_error"), true},
        {"direct body cut short", L"502", L"ifct_revit_mep.ifc", R"({"path_prefix":"/direct/","truncate":5})",
         record_text("direct_download_error"), true},
        {"direct length not a number", L"502", L"ifct_revit_mep.ifc",
         R"({"path_prefix":"/direct/","framing":"close","headers":{"content-length":"many"}})",
         record_text("direct_download_error"), true},
    };
    auto api = logged_in_client();
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        // Each case starts from fresh data, a new session, a cleared log and no target files.
        reset(*api);
        if (!c.fault.empty())
            mock_platform::fault(c.fault);
        const int partsBefore = part_files();
        const Downloaded d = download(*api, c.contribution, c.name, !c.text.empty());
        CHECK(d.path.IsEmpty());
        // Neither the final file nor any new orv*.tmp part may remain after a failure.
        CHECK_FALSE(file_exists(temp_path(c.name)));
        CHECK(part_files() == partsBefore);
        CHECK(d.box.found == !c.text.empty());
        if (!c.text.empty()) {
            CAPTURE(utf8(d.box.text));
            CHECK(d.box.caption == record_text("title_error"));
            CHECK(d.box.icon == "error");
            if (c.prefix)
                CHECK(d.box.text.rfind(c.text, 0) == 0);
            else
                CHECK(d.box.text == c.text);
        }
    }

}

TEST_CASE("A failed download leaves an older file of the same name as it was")
{
    auto api = logged_in_client();
    const std::string documents = apiPath + "/documents/";
    reset(*api);
    // An older copy sits at the target before the document request is answered with 503.
    write_file(temp_path(L"ifct_house.ifc"), "OLDER COPY");
    mock_platform::fault(R"({"path_prefix":")" + documents + R"(","status":503})");
    const Downloaded d = download(*api, L"501", L"ifct_house.ifc", true);
    CHECK(d.path.IsEmpty());
    // The older copy survives the failed download unchanged.
    CHECK(read_file(temp_path(L"ifct_house.ifc")) == "OLDER COPY");
    // and is replaced once a download succeeds
    const Downloaded again = download(*api, L"501", L"ifct_house.ifc", false);
    // The next, successful download replaces it with the served bytes.
    CHECK(file_sha256(again.path.str()) == served_sha256("9001"));
}

TEST_CASE("DownloadSelectedFile downloads the selection or says that there is none")
{
    auto api = logged_in_client();
    reset(*api);
    auto record = record_with_texts();
    UnicodeString path;
    // Nothing is selected yet, so the invalid_file_information box is shown and no path comes
    // back.
    Box box = with_box([&] { path = api->DownloadSelectedFile(record.get()); });
    CHECK(box.text == record_text("invalid_file_information"));
    CHECK(path.IsEmpty());

    api->selectedFile.fileName = L"ifct_house.ifc";
    api->selectedFile.contributionId = L"501";
    box = expecting_no_box([&] { path = api->DownloadSelectedFile(record.get()); });
    CHECK_FALSE(box.found);
    // The result is the selected file's download path, that is, the temporary folder followed by
    // its name.
    CHECK(path == api->GetSelectedFileDownloadPath());
    CHECK(file_sha256(path.str()) == served_sha256("9001"));
}
