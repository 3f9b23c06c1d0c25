// Upload into the current project against the mock platform: the file-in-project test (R5), the
// contribution request (R11) byte for byte and as the mock's JSON parser read it, the container id
// taken from the reply's address, the file posted as the body (R12, checked by SHA-256) and the
// empty close (R13), and each failure with the boxes that the robot answered and the result.
#include "ifc_test_support.h"

#include "platform_client/platform_addresses.h"
#include "plugin/viewer/viewer_functions.h"
#include "ui_robot.h"

#include "vcl/Json.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <memory>

using namespace ifc_test;
using OrvApi::ApiResult;
namespace ApiStatus = OrvApi::ApiStatus;
using vcl::UnicodeString;

namespace {

// Contribution 601 names its files in "files", 602 only in its own "filename", and 603 belongs to
// project 202, so the in-project test can tell a file of another project from one of the current
// project.
const char* const fixture = R"([
 {"id":601,"project_id":101,"name":"Walls","files":[{"filename":"ifct_notes.txt"},{"filename":"ifct_walls.ifc"}]},
 {"id":602,"project_id":101,"name":"Own name","filename":"ifct_own_name.ifc"},
 {"id":603,"project_id":202,"name":"Other project","files":[{"filename":"ifct_elsewhere.ifc"}]}
])";

// Faults and recorded requests are matched against this path.
const std::string contributions = "/v1/ORVANTA/contributions";
// Receives both the file (R12) and the empty close (R13); only the query tells them apart.
const std::string endpointPath = "/apiupload.asp";
// A well-formed 36-character id with four '-', used as the expected result in the container-id
// cases.
const char* const guid = "0F8B6C1E-2D3A-4B5C-8D9E-1A2B3C4D5E6F";

std::unique_ptr<OrvApi::OrvantaApi> client_in_project()
{
    load_viewer_functions(); // the host's texts: the test program's own get_text
    auto api = logged_in_client();
    // 101 is the project of contributions 601 and 602 in the fixture.
    api->currentProjectId = 101;
    return api;
}

void reset()
{
    // Resets the mock before seeding, so each case starts from the same three contributions and
    // from no faults left by an earlier case.
    mock_platform::reset();
    seed_contributions(fixture);
}

// Every box that `action` shows, answered with OK in turn by the robot; the robot for the next
// box is started while the previous one is still open, so that none is missed. A box beyond
// `expected` is answered too (and then seen in the result, which the caller compares).
std::vector<Box> boxes_during(const std::function<void()>& action, size_t expected)
{
    // There is one robot more than the boxes expected. The last one waits only 1200 ms and catches
    // an unexpected extra box; its short timeout keeps a passing case from waiting 20 seconds.
    const size_t robots = expected + 1;
    std::vector<std::unique_ptr<ui_robot::DialogRobot>> chain(robots);
    // The recursive lambda captures itself by reference. Robot k's before_press hook starts robot
    // k+1 just before it presses OK, so the next watcher is already running when the next box
    // opens.
    std::function<void(size_t)> start = [&](size_t k) {
        ui_robot::Options options;
        options.timeout = k < expected ? std::chrono::milliseconds(20000) : std::chrono::milliseconds(1200);
        if (k + 1 < robots)
            options.before_press = [&start, k](HWND) { start(k + 1); };
        // The robots watch this process, because the boxes are shown by the client code running
        // here.
        chain[k] = std::make_unique<ui_robot::DialogRobot>(ui_robot::Target::process(GetCurrentProcessId()), options);
    };
    start(0);
    // The action runs on this thread and stays blocked while a box is open, until a robot answers
    // it.
    action();
    std::vector<Box> boxes;
    // Results are collected in order, stopping at a robot that was never started or found nothing.
    // Example with expected 1: robots 0 and 1 exist; if no second box opens, robot 1 times out
    // after 1.2 s with found false, and one box is returned.
    for (size_t k = 0; k < robots && chain[k]; ++k) {
        const ui_robot::DialogSeen& seen = chain[k]->result();
        if (!seen.found)
            break;
        boxes.push_back({true, seen.caption, seen.text, ui_robot::icon_name(seen.icon)});
    }
    return boxes;
}

// A box that a case expects to see; prefix serves for texts that end in a message that varies,
// such as a system error text.
struct ExpectedBox {
    std::wstring caption;
    std::wstring text;
    bool prefix = false; // the text begins so
};

void check_boxes(const std::vector<Box>& seen, const std::vector<ExpectedBox>& expected)
{
    // REQUIRE ends the check on a count mismatch before the loop indexes past the end of either
    // list.
    REQUIRE(seen.size() == expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        CAPTURE(utf8(seen[i].text));
        CHECK(seen[i].caption == expected[i].caption);
        // Every box that these tests expect carries the error icon.
        CHECK(seen[i].icon == std::string("error"));
        if (expected[i].prefix)
            CHECK(seen[i].text.rfind(expected[i].text, 0) == 0);
        else
            CHECK(seen[i].text == expected[i].text);
    }
}

// A file of `size` bytes that are not all alike (so that a shifted or cut body shows).
std::wstring make_file(const std::wstring& name, size_t size)
{
    std::string bytes(size, '\0');
    // A linear congruential sequence with a fixed seed, so each run writes the same bytes;
    // shifting right by 16 passes over the low bits, which repeat with short periods.
    unsigned state = 12345;
    for (char& b : bytes) {
        state = state * 1103515245u + 12345u;
        // The narrowing to char keeps bits 16 to 23 of the state.
        b = char(state >> 16);
    }
    const std::wstring path = temp_path(name);
    write_file(path, bytes);
    return path;
}

// What an upload did: its result, its boxes and the record's counters.
struct Upload {
    UnicodeString status;
    UnicodeString message;
    std::vector<Box> boxes;
    // -1 marks a counter that the upload never set; put presets the record to this value.
    std::int64_t currentSize = -1;
    std::int64_t totalSize = -1;
};

Upload put(OrvApi::OrvantaApi& api, const std::wstring& path, size_t boxes)
{
    auto record = record_with_texts();
    // The presets let a test tell an untouched record from one that the upload set, even to zero.
    record->currentSize = -1;
    record->totalSize = -1;
    Upload u;
    u.boxes = boxes_during(
        [&] {
            // The result is copied out inside the lambda because the ApiResult exists only there;
            // the call runs within boxes_during so that every box it shows is answered.
            const ApiResult result = api.PutFileInCurrentProject(path, record.get());
            u.status = result.GetStatus();
            u.message = result.GetErrorMessage();
        },
        boxes);
    // The counters are read only after the upload has returned and its boxes have been answered.
    u.currentSize = record->currentSize;
    u.totalSize = record->totalSize;
    return u;
}

// The mock's state, parsed.
std::unique_ptr<vcl::TJSONValue> state()
{
    // Converts the mock's state text to UTF-8 and parses it; the caller owns the parsed value.
    return std::unique_ptr<vcl::TJSONValue>(
        vcl::TJSONObject::ParseJSONValue(vcl::UTF8String(mock_platform::control(L"GET", L"state"))));
}

// The name counts only at the very start or right after '&'. Example: for
// "container=ABC&document_index=0" and "container", at is 0 then 10, and the value is "ABC". A
// name that is absent gives ""; with no later '&', find returns npos and substr takes the rest.
std::string query_value(const std::string& query, const std::string& name)
{
    const std::string key = name + "=";
    size_t at = query.rfind(key, 0) == 0 ? 0 : query.find("&" + key);
    if (at == std::string::npos)
        return "";
    // A match found after '&' skips that character as well.
    at += query[at] == '&' ? key.size() + 1 : key.size();
    return query.substr(at, query.find('&', at) - at);
}

// Read once, when the namespace constants are initialised, and shared by the cases below.
const std::wstring title = record_text("title_error");

} // namespace

// The matching is exact and case-sensitive, and uses the last part of the path whichever kind of
// slash separates it.
TEST_CASE("IsFileInCurrentProject: R5, names among a contribution's files or its own, exact, by the path's last part")
{
    reset();
    auto api = client_in_project();
    struct Case {
        const wchar_t* name;
        bool found;
    } cases[] = {
        {L"ifct_walls.ifc", true},
        {L"ifct_own_name.ifc", true}, // named only by the contribution's own "filename"
        {L"C:\\models\\ifct_walls.ifc", true}, // the host's full path
        {L"C:/models/ifct_own_name.ifc", true},
        {L"IFCT_WALLS.IFC", false}, // letter case counts
        {L"ifct_walls", false},
        {L"walls.ifc", false},
        {L"ifct_elsewhere.ifc", false}, // another project's file
        {L"", false},
    };
    for (const Case& c : cases) {
        CAPTURE(utf8(std::wstring(c.name)));
        // Clearing the recorded requests for each case lets the count below see exactly this
        // case's one query.
        mock_platform::control(L"POST", L"requests/clear");
        // found starts at the opposite of the expected answer, so a call that never assigns it
        // fails the check.
        bool found = !c.found;
        const Box box = expecting_no_box([&] { found = api->IsFileInCurrentProject(c.name); });
        CHECK_FALSE(box.found);
        CHECK(found == c.found);
        const auto sent = requests_to(contributions);
        REQUIRE(sent.size() == 1);
        CHECK(sent[0].method == "GET");
        // One page of offset 0 and limit 100 with files expanded; the fixture's three
        // contributions all fit in it.
        CHECK(sent[0].target ==
              "/v1/ORVANTA/contributions?project_id=101&offset=0&limit=100&expand=files&lang_interface=en");
        CHECK(sent[0].header("Authorization") == "Bearer " + utf8(api->sessionId));
    }
}

TEST_CASE("IsFileInCurrentProject without a project sends nothing; without a session it shows auth_required")
{
    reset();
    auto api = client_in_project();
    // Project 0 means that none is selected: the answer is false, with no box and no request.
    api->currentProjectId = 0;
    bool found = true;
    CHECK_FALSE(expecting_no_box([&] { found = api->IsFileInCurrentProject(L"ifct_walls.ifc"); }).found);
    CHECK_FALSE(found);
    CHECK(mock_platform::requests().empty());

    api->currentProjectId = 101;
    // Without a session the auth_required box is shown, yet no request is sent.
    api->sessionId = UnicodeString();
    found = true;
    const Box box = with_box([&] { found = api->IsFileInCurrentProject(L"ifct_walls.ifc"); });
    CHECK_FALSE(found);
    CHECK(box.caption == host_text("title_error"));
    CHECK(box.text == host_text("auth_required"));
    CHECK(box.icon == "error");
    CHECK(mock_platform::requests().empty());
}

// Each fault names the path and one way to fail: a status, a raw body, an error member, a whole
// reply ("json"), a changed member ("set") or a dropped connection. The code "0403" shows as 403
// in the box, so it is read as a number. Status 201 is refused just as 500 is. Cases with no boxes
// still answer false, silently.
TEST_CASE("IsFileInCurrentProject: every failure answers false, with the host's box where the platform says why")
{
    struct Case {
        const char* what;
        std::string fault;
        std::vector<ExpectedBox> boxes;
    } cases[] = {
        {"status 500", R"("status":500)", {{host_text("title_error"), host_text("server_error") + L"500"}}},
        {"status 201", R"("status":201)", {{host_text("title_error"), host_text("server_error") + L"201"}}},
        {"not JSON", R"("body":"<html>")", {{host_text("title_error"), host_text("invalid_json")}}},
        {"empty body", R"("body":"")", {{host_text("title_error"), host_text("invalid_json")}}},
        {"error reply", R"("error":{"message":"No access","code":"0403"})",
         {{host_text("title_api_error"), host_text("api_error") + L"No access (code: 403)"}}},
        {"error reply without a message", R"("json":{"status":"error","error":{"code":1}})",
         {{host_text("title_error"), host_text("unexpected_error"), true}}},
        {"dropped connection", R"("drop":true)", {{host_text("title_error"), host_text("unexpected_error") + L"Error", true}}},
        {"status error without error", R"("json":{"status":"error"})", {}},
        {"error not an object", R"("json":{"status":"error","error":"denied"})", {}},
        {"status in other letter case", R"("set":{"status":"ok"})", {}},
    };
    for (const Case& c : cases) {
        const std::string what = c.what;
        CAPTURE(what);
        // A fresh mock and client for each case, so that each fault applies only to its own case.
        reset();
        auto api = client_in_project();
        // c.fault holds members without braces; they are joined here to the path member.
        mock_platform::fault("{\"path\":\"" + contributions + "\"," + c.fault + "}");
        bool found = true;
        // Passing the expected count gives boxes_during one extra robot, so an unexpected box
        // makes the size REQUIRE in check_boxes fail.
        check_boxes(boxes_during([&] { found = api->IsFileInCurrentProject(L"ifct_walls.ifc"); }, c.boxes.size()),
                    c.boxes);
        CHECK_FALSE(found);
    }
}

// Outside an array, records gives false. Within it, only objects count, and within files only
// objects whose filename is a string. A reply that is an array or a plain string gives false as
// well, and none of these shows a box.
TEST_CASE("IsFileInCurrentProject passes over members of the wrong JSON kind without a box")
{
    struct Case {
        const char* json;
        bool found;
    } cases[] = {
        {R"({"status":"OK"})", false},
        {R"({"status":"OK","records":null})", false},
        {R"({"status":"OK","records":{"filename":"a.ifc"}})", false},
        {R"({"status":"OK","records":"a.ifc"})", false},
        {R"({"status":"OK","records":[null,5,"a.ifc",[],{"filename":"a.ifc"}]})", true},
        {R"({"status":"OK","records":[{"files":"a.ifc"},{"files":{"filename":"a.ifc"}}]})", false},
        {R"({"status":"OK","records":[{"files":[null,1,"a.ifc",{"filename":null},{"filename":["a.ifc"]}]}]})", false},
        {R"({"status":"OK","records":[{"files":[null,{"filename":"a.ifc"}]}]})", true},
        {R"({"status":"OK","records":[{"filename":{"name":"a.ifc"},"files":null}]})", false},
        {R"([{"status":"OK"}])", false},
        {R"("OK")", false},
    };
    for (const Case& c : cases) {
        const std::string json = c.json;
        CAPTURE(json);
        reset();
        auto api = client_in_project();
        // "json" replaces the whole reply with the case's text.
        mock_platform::fault("{\"path\":\"" + contributions + "\",\"json\":" + c.json + "}");
        bool found = !c.found;
        CHECK_FALSE(expecting_no_box([&] { found = api->IsFileInCurrentProject(L"a.ifc"); }).found);
        CHECK(found == c.found);
    }
}

TEST_CASE("PutFileInCurrentProject: R11 byte for byte, R12 with the file as the body, R13 empty, the counters")
{
    reset();
    auto api = client_in_project();
    // 3 * 1048576 + 17 = 3145745 bytes; the odd tail shows a lost or shifted final piece.
    const size_t size = 3 * 1024 * 1024 + 17; // more than one piece of the HTTP layer
    const std::wstring path = make_file(L"ifct_upload.ifc", size);
    // With 0 expected, the single robot waits 1.2 s and catches any box at all.
    const Upload u = put(*api, path, 0);
    CHECK(u.boxes.empty());
    CHECK(u.status == ApiStatus::SUCCESS);
    CHECK(u.message == record_text("upload_success"));
    CHECK(u.currentSize == std::int64_t(size));
    CHECK(u.totalSize == std::int64_t(size));

    const auto sent = mock_platform::requests();
    // Exactly three requests in the order R11, R12, R13, with no other request between them.
    REQUIRE(sent.size() == 3);
    const std::string bearer = "Bearer " + utf8(api->sessionId);
    // R11
    CHECK(sent[0].method == "POST");
    CHECK(sent[0].target == contributions);
    // Compared as exact bytes: the project id goes out as the text "101", and the file name,
    // without its folder, appears both as the name and as the only document.
    CHECK(sent[0].body == "{\"project_id\":\"101\",\"name\":\"ifct_upload.ifc\",\"description\":\"IFC file uploaded via "
                          "plugin\",\"documents\":[{\"name\":\"ifct_upload.ifc\"}]}");
    CHECK(sent[0].header("Authorization") == bearer);
    CHECK(sent[0].header("Accept") == "application/json");
    CHECK(sent[0].header("Content-Type") == "application/json");
    // R12: the container that the mock made for this contribution, the file's bytes exactly.
    const std::string container = query_value(sent[1].query, "container");
    CHECK(container.size() == 36);
    CHECK(sent[1].method == "POST");
    CHECK(sent[1].path == endpointPath);
    // document_index 0 is the single document of R11; endpoint is false for the data and true for
    // the close.
    CHECK(sent[1].query == "container=" + container + "&document_index=0&endpoint=false&remove=false");
    CHECK(sent[1].header("Content-Type") == "application/octet-stream");
    CHECK(sent[1].header("Authorization") == bearer);
    CHECK(sent[1].header("Accept") == "application/json");
    CHECK(sent[1].body == read_file(path));
    // R13
    CHECK(sent[2].method == "POST");
    CHECK(sent[2].path == endpointPath);
    CHECK(sent[2].query == "container=" + container + "&document_index=0&endpoint=true&remove=false");
    CHECK(sent[2].body.empty());
    // The close carries an explicit Content-Length of 0, not a missing length.
    CHECK(sent[2].header("Content-Length") == "0");
    CHECK(sent[2].header("Content-Type") == "application/octet-stream");
    CHECK(sent[2].header("Authorization") == bearer);
    // What the next request carries.
    CHECK(api->httpRequest->CustomHeaders.Value(L"Accept") == L"application/json");
    CHECK(api->httpRequest->CustomHeaders.Value(L"Content-Type") == L"application/octet-stream");

    // R11 as the mock's JSON parser read it: the new contribution of project 101 with one
    // document of the file's name, holding the file (SHA-256 of what the mock stored).
    auto dump = state();
    auto* list = dynamic_cast<vcl::TJSONArray*>(dump->FindValue(L"contributions"));
    REQUIRE(list);
    // The new contribution is the last item, since the fixture's three come first.
    auto* made = dynamic_cast<vcl::TJSONObject*>(list->Items(list->Count() - 1));
    REQUIRE(made);
    CHECK(made->GetValue<UnicodeString>(L"project_id") == L"101");
    CHECK(made->GetValue<UnicodeString>(L"name") == L"ifct_upload.ifc");
    CHECK(made->GetValue<UnicodeString>(L"description") == L"IFC file uploaded via plugin");
    // size is read as int here, and 3145745 fits in it.
    CHECK(made->GetValue<int>(L"documents[0].size") == int(size));
    CHECK(made->GetValue<UnicodeString>(L"documents[0].name") == L"ifct_upload.ifc");
    // The document id names the stored bytes; their hash must equal the hash of the local file.
    CHECK(served_sha256(utf8(made->GetValue<UnicodeString>(L"documents[0].id"))) == file_sha256(path));
    // The container's closed flag reads "true" only after R13 reached the mock.
    CHECK(dump->GetValue<UnicodeString>(L"containers." + UnicodeString(vcl::UTF8String(container)) + L".closed") ==
          L"true");

    // Now the project holds the file.
    bool found = false;
    // The same full path that was uploaded now answers true, with no box.
    CHECK_FALSE(expecting_no_box([&] { found = api->IsFileInCurrentProject(path); }).found);
    CHECK(found);
    DeleteFileW(path.c_str());
}

// Each case fails before any request, shows no box and leaves the counters at -1.
TEST_CASE("PutFileInCurrentProject's local checks send nothing and show no box")
{
    reset();
    const std::wstring ifc = make_file(L"ifct_local.ifc", 10);
    const std::wstring xml = make_file(L"ifct_local.ifcxml", 10);
    const std::wstring zip = make_file(L"ifct_local.ifc.zip", 10);
    const std::wstring missing = temp_path(L"ifct_missing.ifc");
    // Deleting first makes sure the path names no file.
    DeleteFileW(missing.c_str());
    struct Case {
        const char* what;
        bool loggedIn;
        int project;
        std::wstring path;
        UnicodeString status;
        UnicodeString message;
    } cases[] = {
        {"not logged in", false, 101, ifc, ApiStatus::AUTHENTICATION_ERROR,
         L"Authentication required. Please log in first."},
        {"no project", true, 0, ifc, ApiStatus::RESPONSE_ERROR, record_text("no_project_selected")},
        {"missing file", true, 101, missing, ApiStatus::UNKNOWN_ERROR, L"File does not exist: " + missing},
        {"a folder", true, 101, temp_path(L""), ApiStatus::UNKNOWN_ERROR, L"File does not exist: " + temp_path(L"")},
        {"ifcxml", true, 101, xml, ApiStatus::UNKNOWN_ERROR, L"File is not an IFC file: " + xml},
        {"ifc.zip", true, 101, zip, ApiStatus::UNKNOWN_ERROR, L"File is not an IFC file: " + zip},
    };
    for (const Case& c : cases) {
        const std::string what = c.what;
        CAPTURE(what);
        // Clearing the recorded requests per case makes the emptiness check below cover this case
        // alone.
        mock_platform::control(L"POST", L"requests/clear");
        auto api = client_in_project();
        api->currentProjectId = c.project;
        if (!c.loggedIn)
            api->sessionId = UnicodeString();
        const Upload u = put(*api, c.path, 0);
        CHECK(u.boxes.empty());
        CHECK(u.status == c.status);
        CHECK(u.message == c.message);
        CHECK(u.currentSize == -1);
        CHECK(mock_platform::requests().empty());
    }
    for (const std::wstring& p : {ifc, xml, zip})
        DeleteFileW(p.c_str());

    SUBCASE("an extension in capitals passes, and the name goes out as written")
    {
        // The capital ".IFC" passes, so the extension check ignores letter case, while the name in
        // the body keeps its capitals.
        const std::wstring caps = make_file(L"ifct_Caps.IFC", 100);
        auto api = client_in_project();
        const Upload u = put(*api, caps, 0);
        CHECK(u.status == ApiStatus::SUCCESS);
        const auto sent = requests_to(contributions);
        REQUIRE(sent.size() == 1);
        CHECK(sent[0].body.find("\"name\":\"ifct_Caps.IFC\"") != std::string::npos);
        DeleteFileW(caps.c_str());
    }
}

// Each case replaces only R11's url and has the endpoint answer both requests, so the outcome
// depends only on how the container id is read from the url.
TEST_CASE("the container id: after the first container=, cut at &, \\/ replaced, trimmed, 36 characters with -")
{
    const std::string g = guid;
    struct Case {
        const char* what;
        std::string url;
        std::string id; // "" = refused
    } cases[] = {
        {"further parameters", "https://up.example/upload?container=" + g + "&contribution=9&x=1", g},
        {"at the end", "https://up.example/upload?container=" + g, g},
        {"blanks around", "https://up.example/upload?container=  " + g + " \t&contribution=9", g},
        {"control characters around", "https://up.example/upload?container=\r\n" + g + "\x01", g},
        {"the first container= counts", "https://up.example/upload?container=" + g + "&next=container=" +
                                            "11111111-2222-3333-4444-555555555555", g},
        {"an escaped slash becomes a slash", "https://up.example/upload?container=0F8B6C1E\\/2D3A-4B5C-8D9E-1A2B3C4D5E6F&y",
         "0F8B6C1E/2D3A-4B5C-8D9E-1A2B3C4D5E6F"},
        {"lower case", "x?container=0f8b6c1e-2d3a-4b5c-8d9e-1a2b3c4d5e6f", "0f8b6c1e-2d3a-4b5c-8d9e-1a2b3c4d5e6f"},
        {"35 characters", "x?container=" + g.substr(1), ""},
        {"37 characters", "x?container=" + g + "0", ""},
        {"36 without -", "x?container=0F8B6C1E02D3A04B5C08D9E01A2B3C4D5E6F", ""},
        {"empty", "x?container=&y=1", ""},
        {"a # inside", "x?container=0F8B6C1E-2D3A-4B5C-8D9E#1A2B3C4D5E6F", ""},
        {"a blank inside", "x?container=0F8B6C1E-2D3A-4B5C-8D9E 1A2B3C4D5E6F", ""},
    };
    for (const Case& c : cases) {
        const std::string what = c.what;
        CAPTURE(what);
        reset();
        auto api = client_in_project();
        const std::wstring path = make_file(L"ifct_container.ifc", 1000);
        vcl::TJSONObject set;
        set.AddPair(L"url", UnicodeString(vcl::UTF8String(c.url)));
        // The fault is built through TJSONObject so that the url's blanks, control characters and
        // backslash are written as valid JSON.
        mock_platform::fault("{\"method\":\"POST\",\"path\":\"" + contributions + "\",\"set\":" +
                             utf8(set.ToString()) + "}");
        // The container is not the mock's own: the endpoint answers both requests itself.
        mock_platform::fault(R"({"path":"/apiupload.asp","json":{"status":"OK"},"times":2})");
        // A refused id is expected to show one box; an accepted one shows none.
        const Upload u = put(*api, path, c.id.empty() ? 1 : 0);
        const auto sent = requests_to(endpointPath);
        if (c.id.empty()) {
            check_boxes(u.boxes, {{title, record_text("invalid_container_id")}});
            CHECK(u.status == ApiStatus::RESPONSE_ERROR);
            CHECK(u.message == L"Invalid container ID format");
            // A refused id stops the upload before any request to the endpoint.
            CHECK(sent.empty());
        } else {
            CHECK(u.boxes.empty());
            CHECK(u.status == ApiStatus::SUCCESS);
            REQUIRE(sent.size() == 2);
            CHECK(sent[0].query == "container=" + c.id + "&document_index=0&endpoint=false&remove=false");
            CHECK(sent[1].query == "container=" + c.id + "&document_index=0&endpoint=true&remove=false");
        }
        DeleteFileW(path.c_str());
    }
}

TEST_CASE("PutFileInCurrentProject's failures: the boxes with record texts, the result, and what was sent")
{
    const std::wstring te = record_text("title_error");
    const std::wstring containerFailed = record_text("container_create_failed");
    const ExpectedBox failedBox{te, containerFailed};
    const UnicodeString R = ApiStatus::RESPONSE_ERROR;
    const UnicodeString U = ApiStatus::UNKNOWN_ERROR;
    // A fault on the endpoint that does not fail. The R13 cases queue it first, so R12 goes
    // through and the second fault meets R13, which matches their upload count of 2.
    const std::string passThrough = R"({"path":"/apiupload.asp"})";
    struct Case {
        const char* what;
        std::vector<std::string> faults;
        std::vector<ExpectedBox> boxes;
        UnicodeString status;
        UnicodeString message;
        bool prefix;
        // 0 means that R11 failed, 1 that R12 failed, and 2 that R13 was reached.
        size_t uploads; // requests that reached the upload endpoint
    } cases[] = {
        // the contribution request
        {"R11 status 500", {R"({"path":"/v1/ORVANTA/contributions","status":500})"}, {failedBox}, R,
         L"Failed to create container for file", false, 0},
        {"R11 status 201", {R"({"path":"/v1/ORVANTA/contributions","status":201})"}, {failedBox}, R,
         L"Failed to create container for file", false, 0},
        {"R11 not JSON", {R"({"path":"/v1/ORVANTA/contributions","body":"busy"})"}, {failedBox}, R,
         L"Failed to create container for file", false, 0},
        {"R11 without status", {R"({"path":"/v1/ORVANTA/contributions","omit":["status"]})"}, {failedBox}, R,
         L"Failed to create container for file", false, 0},
        {"R11 error reply: the platform's box first",
         {R"({"path":"/v1/ORVANTA/contributions","error":{"message":"Quota exceeded","code":507}})"},
         {{record_text("title_api_error"), record_text("api_error") + L"Quota exceeded (code: 507)"}, failedBox}, R,
         L"Failed to create container for file", false, 0},
        {"R11 error not an object", {R"({"path":"/v1/ORVANTA/contributions","json":{"status":"error","error":7}})"},
         {failedBox}, R, L"Failed to create container for file", false, 0},
        {"R11 without url", {R"({"path":"/v1/ORVANTA/contributions","omit":["url"]})"},
         {{te, record_text("no_url_response")}}, R, L"No URL in response", false, 0},
        {"R11 url null", {R"({"path":"/v1/ORVANTA/contributions","set":{"url":null}})"},
         {{te, record_text("no_url_response")}}, R, L"No URL in response", false, 0},
        {"R11 url without container=", {R"({"path":"/v1/ORVANTA/contributions","set":{"url":"https://x/upload?c=1"}})"},
         {{te, record_text("invalid_container_url")}}, R, L"Invalid container URL format", false, 0},
        {"R11 dropped", {R"({"path":"/v1/ORVANTA/contributions","drop":true})"},
         {{te, record_text("unexpected_error") + L"Error receiving data: (", true}}, U,
         L"Unexpected error: Error receiving data: (", true, 0},
        // the file upload
        {"R12 status 500", {R"({"path":"/apiupload.asp","status":500})"},
         {{te, record_text("upload_failed") + L"File upload error: 500"}}, R, L"File upload error: 500", false, 1},
        {"R12 error reply", {R"({"path":"/apiupload.asp","error":{"message":"Container full","code":"413"}})"},
         {{te, record_text("upload_failed") + L"API Error: Container full (code: 413)"}}, R,
         L"API Error: Container full (code: 413)", false, 1},
        {"R12 error not an object", {R"({"path":"/apiupload.asp","json":{"status":"error","error":[1]}})"},
         {{te, record_text("upload_failed") + L"Invalid JSON response structure"}}, R,
         L"Invalid JSON response structure", false, 1},
        {"R12 dropped", {R"({"path":"/apiupload.asp","drop":true})"},
         {{te, record_text("upload_failed") + L"Error during file upload: Error receiving data: (", true}}, U,
         L"Error during file upload: Error receiving data: (", true, 1},
        // the close
        {"R13 status 404", {passThrough, R"({"path":"/apiupload.asp","status":404})"},
         {{te, record_text("finalize_failed") + L"Container close error: 404"}}, R, L"Container close error: 404",
         false, 2},
        {"R13 error reply", {passThrough, R"({"path":"/apiupload.asp","error":{"message":"Missing parts","code":9}})"},
         {{te, record_text("finalize_failed") + L"API Error: Missing parts (code: 9)"}}, R,
         L"API Error: Missing parts (code: 9)", false, 2},
        {"R13 dropped", {passThrough, R"({"path":"/apiupload.asp","drop":true})"},
         {{te, record_text("finalize_failed") + L"Error during container close: Error receiving data: (", true}}, U,
         L"Error during container close: Error receiving data: (", true, 2},
        // replies that count as success
        {"R12 and R13 not JSON", {R"({"path":"/apiupload.asp","body":"done","times":2})"}, {}, ApiStatus::SUCCESS,
         record_text("upload_success"), false, 2},
        {"R12 and R13 without status", {R"({"path":"/apiupload.asp","json":{"saved":true},"times":2})"}, {},
         ApiStatus::SUCCESS, record_text("upload_success"), false, 2},
        {"R12 and R13 status error without error", {R"({"path":"/apiupload.asp","json":{"status":"error"},"times":2})"},
         {}, ApiStatus::SUCCESS, record_text("upload_success"), false, 2},
    };
    // 70000 bytes, far smaller than the byte-for-byte case.
    const size_t size = 70000;
    for (const Case& c : cases) {
        const std::string what = c.what;
        CAPTURE(what);
        reset();
        auto api = client_in_project();
        const std::wstring path = make_file(L"ifct_failing.ifc", size);
        for (const std::string& f : c.faults)
            mock_platform::fault(f);
        const Upload u = put(*api, path, c.boxes.size());
        check_boxes(u.boxes, c.boxes);
        CHECK(u.status == c.status);
        CAPTURE(utf8(u.message));
        // Pos is 1-based, so Pos == 1 means that the message begins with the expected text.
        if (c.prefix)
            CHECK(u.message.Pos(c.message) == 1);
        else
            CHECK(u.message == c.message);
        const auto uploads = requests_to(endpointPath);
        CHECK(uploads.size() == c.uploads);
        // The counters follow the upload's POST once it returned with a reply.
        const bool replied = c.uploads > 1 || (c.uploads == 1 && std::string(c.what).find("dropped") == std::string::npos);
        CHECK(u.currentSize == (replied ? std::int64_t(size) : -1));
        CHECK(u.totalSize == (replied ? std::int64_t(size) : -1));
        DeleteFileW(path.c_str());
    }
}

TEST_CASE("a file that cannot be opened: the unexpected_error box, UNKNOWN_ERROR, nothing created")
{
    reset();
    auto api = client_in_project();
    const std::wstring path = make_file(L"ifct_locked.ifc", 500);
    // A share mode of 0 opens the file exclusively, so the client's own open fails while this
    // handle is held.
    HANDLE locked = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(locked != INVALID_HANDLE_VALUE);
    const Upload u = put(*api, path, 1);
    // The handle is closed only after put returns, so the lock covers the whole upload.
    CloseHandle(locked);
    check_boxes(u.boxes, {{title, record_text("unexpected_error"), true}});
    REQUIRE(u.boxes.size() == 1);
    // The box text is longer than the record text alone, so a message follows the unexpected_error
    // text.
    CHECK(u.boxes[0].text.size() > record_text("unexpected_error").size());
    CHECK(u.status == ApiStatus::UNKNOWN_ERROR);
    CHECK(u.message.Pos(L"Unexpected error: ") == 1);
    CHECK(u.message.Length() > UnicodeString(L"Unexpected error: ").Length());
    // No request reached the mock, so the failure happened before R11 and no contribution was
    // created.
    CHECK(mock_platform::requests().empty());
    DeleteFileW(path.c_str());
}
