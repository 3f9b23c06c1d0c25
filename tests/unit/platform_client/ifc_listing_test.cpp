// The IFC file listing and the contribution scan against the mock platform: the requests, the
// exact list of files a fixture project gives (order, folder paths, de-duplication, software),
// the details request and its silent fall-back, and every box of the listing.
#include "ifc_test_support.h"

#include "platform_client/forms/ifc_file_selector.h"

#include "plugin/viewer/viewer_functions.h"
#include "ui_robot.h"
#include "vcl/Forms.h"

#include <doctest/doctest.h>

#include <windows.h>

using namespace ifc_test;
using vcl::UnicodeString;

namespace {

// Three contributions of project 101. The first mixes IFC and other entries: nulls, an entry with
// "name" instead of "filename", nested folders, a folder with an empty name, one without a "name"
// key, and documents. Set against expectedList: readme.txt, nofilename.ifc, lost.ifc, named.ifc,
// "ifc" and a.ifc.bak are not listed. The document 6111 repeats ifcs_house.ifc and is dropped.
// x.ifc stays once per folder path (top, A, A/B). In 602, model.ifc and A/x.ifc repeat 601's
// entries and are dropped, while y.ifc is kept.
const char* const fixture = R"([
 {"id":601,"project_id":101,"name":"ifcs_house.ifc","description":"Architecture","date_create":"2026-02-01","size":40,
  "files":[{"filename":"ifcs_house.ifc","size":40},{"filename":"readme.txt","size":1},
           {"filename":"AC_frame.ifc","size":1025},{"filename":"model.ifc","size":3},null,{"name":"nofilename.ifc"},
           {"filename":"x.ifc","size":9}],
  "folders":[{"name":"A","description":"Folder A","date_create":"2026-02-02",
              "files":[{"filename":"x.ifc","size":1}],
              "folders":[{"name":"B","description":"Folder B","date_create":"2026-02-03",
                          "files":[{"filename":"x.ifc","size":2}],"folders":[],
                          "documents":[{"id":6101,"name":"deep.ifc","size":5}]}],
              "documents":[]},
             {"name":"","files":[{"filename":"root.ifc"}]},
             null,
             {"nameless":1,"files":[{"filename":"lost.ifc"}]}],
  "documents":[{"id":6111,"filename":"ifcs_house.ifc"},{"id":6112,"name":"revit_archicad.ifc","size":7},
               {"id":6113,"filename":"","name":"named.ifc"},{"id":6114,"name":"ifc"},null,
               {"id":6115,"name":"tekla-revit.IFC"},{"id":6116,"name":"a.ifc.bak"}]},
 {"id":602,"project_id":101,"name":"Second","description":"Services","date_create":"2026-03-01",
  "files":[{"filename":"model.ifc","size":4}],
  "folders":[{"name":"A","files":[{"filename":"x.ifc"},{"filename":"y.ifc","size":11}]}]},
 {"id":603,"project_id":101,"name":"bac.ifc","description":"Old","date_create":"2026-04-01","size":12}
])";

// One expected row per listed file, every field as the wide text the scan produces.
struct Expected {
    const wchar_t* fileName;
    const wchar_t* contributionId;
    const wchar_t* folderPath;
    const wchar_t* description;
    const wchar_t* date;
    const wchar_t* size;
    const wchar_t* software;
};

// The fixture's list in scan order: each contribution's files, then its folders depth first with
// their documents, then its own documents. A folder's description and date replace the
// contribution's; the empty-named folder and 602's folder A carry none. Entry 603 has no file
// lists, so its own name and size become the row. Software follows the file name, as in
// revit_archicad.ifc → ArchiCAD and tekla-revit.IFC → Revit. A document without a size shows "0",
// while root.ifc shows "".
const Expected expectedList[] = {
    {L"ifcs_house.ifc", L"601", L"", L"Architecture", L"2026-02-01", L"40", L"Unknown"},
    {L"AC_frame.ifc", L"601", L"", L"Architecture", L"2026-02-01", L"1025", L"ArchiCAD"},
    {L"model.ifc", L"601", L"", L"Architecture", L"2026-02-01", L"3", L"Unknown"},
    {L"x.ifc", L"601", L"", L"Architecture", L"2026-02-01", L"9", L"Unknown"},
    {L"x.ifc", L"601", L"A", L"Folder A", L"2026-02-02", L"1", L"Unknown"},
    {L"x.ifc", L"601", L"A/B", L"Folder B", L"2026-02-03", L"2", L"Unknown"},
    {L"deep.ifc", L"601", L"A/B", L"Folder B", L"2026-02-03", L"5", L"Unknown"},
    {L"root.ifc", L"601", L"", L"", L"", L"", L"Unknown"},
    {L"revit_archicad.ifc", L"601", L"", L"Architecture", L"2026-02-01", L"7", L"ArchiCAD"},
    {L"tekla-revit.IFC", L"601", L"", L"Architecture", L"2026-02-01", L"0", L"Revit"},
    {L"y.ifc", L"602", L"A", L"", L"", L"11", L"Unknown"},
    {L"bac.ifc", L"603", L"", L"Old", L"2026-04-01", L"12", L"Unknown"},
};

// REQUIRE stops on a count mismatch before indexing. CAPTURE names the failing row, and
// projectName is checked against the name reset() gives the current project.
void check_list(const std::vector<OrvApi::FileInfo>& files)
{
    REQUIRE(files.size() == std::size(expectedList));
    for (size_t i = 0; i < files.size(); ++i) {
        CAPTURE(i);
        const OrvApi::FileInfo& f = files[i];
        const Expected& e = expectedList[i];
        CHECK(f.fileName == e.fileName);
        CHECK(f.contributionId == e.contributionId);
        CHECK(f.folderPath == e.folderPath);
        CHECK(f.contributionDescription == e.description);
        CHECK(f.contributionDate == e.date);
        CHECK(f.fileSize == e.size);
        CHECK(f.software == e.software);
        CHECK(f.projectName == L"Office Building");
    }
}

// Seeds the mock, opens a fresh session and selects project 101. The request log is cleared last,
// so later checks see only the requests of the action under test.
void reset(OrvApi::OrvantaApi& api, const char* contributions = fixture)
{
    seed_contributions(contributions);
    api.sessionId = vcl::UTF8String(mock_platform::open_session(7));
    api.SetCurrentProject(101, L"Office Building");
    mock_platform::control(L"POST", L"requests/clear");
}

// The selector's list as SelectIfcFileFromCurrentProject handed it over, read on the dialog's own
// thread from the application's message hook; then the dialog is cancelled. A bound keeps a
// dialog that never comes from hanging the test.
struct SelectorSpy {
    // Set once the hook has found a showing selector; a test that REQUIREs it fails instead of
    // reading an empty list.
    bool seen = false;
    std::vector<OrvApi::FileInfo> files;
    SelectorSpy()
    {
        load_viewer_functions();
        // The hook runs for each message the application loop takes, including those in the
        // dialog's modal loop. It copies the form's list before cancelling it, and only while
        // ModalResult is still mrNone, so a dialog that is already closing is not read again.
        vcl::Application->OnMessage = [this](MSG&, bool&) {
            for (int i = 0; i < vcl::Screen->FormCount(); ++i)
                if (auto* form = dynamic_cast<TformIfcFileSelector*>(vcl::Screen->Forms(i)))
                    if (form->Showing() && form->ModalResult() == vcl::mrNone) {
                        seen = true;
                        files = form->files;
                        form->SetModalResult(vcl::mrCancel);
                    }
        };
        // A thread timer without a window posts WM_TIMER every 100 ms. This keeps messages, and so
        // the hook, coming while the dialog waits with no input.
        timer = SetTimer(nullptr, 0, 100, nullptr);
    }
    // The hook captures this, so it is detached before the spy goes. The timer is killed so that
    // later tests do not get its messages.
    ~SelectorSpy()
    {
        KillTimer(nullptr, timer);
        vcl::Application->OnMessage = nullptr;
    }
    UINT_PTR timer = 0;
};

} // namespace

TEST_CASE("The listing scans every contribution into one list: order, paths, duplicates and software")
{
    auto api = logged_in_client();
    reset(*api);
    // A download before leaves "Accept: */*" on the request object, and the listing sends it.
    auto record = record_with_texts();
    seed_contributions(R"([{"id":1,"project_id":101,"name":"n","documents":[{"id":2,"name":"ifcs_a.ifc","content":"A"}]}])");
    api->sessionId = vcl::UTF8String(mock_platform::open_session(7));
    expecting_no_box([&] { api->DownloadFileFromContribution(L"1", L"ifcs_a.ifc", record.get()); });
    // Removes the downloaded copy so it does not stay in the temp folder.
    DeleteFileW(temp_path(L"ifcs_a.ifc").c_str());
    // Back to the fixture, with the download's requests cleared from the log.
    reset(*api);
    // A prior selection, so the check after the cancel shows the call cleared it.
    api->selectedFile.fileName = L"earlier.ifc";

    SelectorSpy spy;
    const Box box = expecting_no_box([&] { api->SelectIfcFileFromCurrentProject(record.get()); });
    CHECK_FALSE(box.found);
    REQUIRE(spy.seen);
    check_list(spy.files);
    CHECK(api->selectedFile.fileName.IsEmpty()); // cancelled

    // The listing plus each details request under the same path prefix.
    const auto listing = requests_to("/v1/ORVANTA/contributions");
    // One listing page and one details request for each of the three contributions. With limit=100
    // the three records fit in the first page.
    REQUIRE(listing.size() == 4);
    CHECK(listing[0].path == "/v1/ORVANTA/contributions");
    CHECK(listing[0].query ==
          "project_id=101&offset=0&limit=100&expand=files&expand=documents&expand=folders&lang_interface=en");
    CHECK(listing[0].header("Authorization") == "Bearer " + utf8(api->sessionId));
    CHECK(listing[0].header("Accept") == "*/*");
    // One details request per contribution, none for a folder.
    const char* ids[] = {"601", "602", "603"};
    for (int i = 0; i < 3; ++i) {
        CAPTURE(i);
        CHECK(listing[i + 1].path == std::string("/v1/ORVANTA/contributions/") + ids[i]);
        CHECK(listing[i + 1].query == "expand=documents&expand=files&expand=folders&lang_interface=en");
        CHECK(listing[i + 1].header("Accept") == "application/json");
        CHECK(listing[i + 1].header("Authorization") == "Bearer " + utf8(api->sessionId));
    }
}

TEST_CASE("The details replace the listing's object; a failed details request falls back without a box")
{
    // Each fault targets one request; every case must still yield exactly expectedList.
    struct Case {
        const char* what;
        std::string fault;
    } cases[] = {
        {"the listing lacks what the details hold",
         R"({"path":"/v1/ORVANTA/contributions","omit":["records.0.documents","records.0.folders"]})"},
        {"details 404", R"({"path":"/v1/ORVANTA/contributions/602","status":404})"},
        {"details error reply", R"({"path":"/v1/ORVANTA/contributions/602","error":{"message":"No","code":5}})"},
        {"details not JSON", R"({"path":"/v1/ORVANTA/contributions/601","body":"oops"})"},
        {"details without record", R"({"path":"/v1/ORVANTA/contributions/601","omit":["record"]})"},
        {"details record not an object", R"({"path":"/v1/ORVANTA/contributions/601","set":{"record":[1]}})"},
        {"details connection dropped", R"({"path":"/v1/ORVANTA/contributions/603","drop":true})"},
    };
    auto api = logged_in_client();
    auto record = record_with_texts();
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        // Reset per case, so each fault starts from the fixture and an empty request log.
        reset(*api);
        mock_platform::fault(c.fault);
        SelectorSpy spy;
        const Box box = expecting_no_box([&] { api->SelectIfcFileFromCurrentProject(record.get()); });
        CHECK_FALSE(box.found);
        REQUIRE(spy.seen);
        check_list(spy.files);
    }
}

TEST_CASE("ScanContributionForFiles on its own: a null object, and a folder with an empty name at the top")
{
    auto api = logged_in_client();
    reset(*api);
    std::vector<OrvApi::FileInfo> files;
    // A null object adds nothing and sends no request.
    api->ScanContributionForFiles(nullptr, files, L"", L"1");
    CHECK(files.empty());
    CHECK(mock_platform::requests().empty());

    // Folders whose names are empty at every level: their scans are never taken for the
    // contribution's, so nothing is fetched again and the walk ends.
    std::unique_ptr<vcl::TJSONValue> parsed(vcl::TJSONObject::ParseJSONValue(
        LR"({"id":"777","name":"c","folders":[{"name":"","folders":[{"name":"","files":[{"filename":"in.ifc"}]}]}]})"));
    // The contribution id argument is empty, yet rows take "777" from the object's own id.
    api->ScanContributionForFiles(static_cast<vcl::TJSONObject*>(parsed.get()), files, L"", L"");
    REQUIRE(files.size() == 1);
    CHECK(files[0].fileName == L"in.ifc");
    CHECK(files[0].folderPath == L"");
    CHECK(files[0].contributionId == L"777");
    // One details request for the contribution.
    CHECK(requests_to("/v1/ORVANTA/contributions/").size() == 1); // the contribution's details, once
}

TEST_CASE("The listing's failures and outcomes, each with its box")
{
    // One listing outcome: the seed and fault set it up, and caption and text give the expected
    // box. Where prefix is set, the box text only has to start with text.
    struct Case {
        const char* what;
        std::string seed;  // contributions; "" = the fixture
        std::string fault; // "" = none
        int session = 1;   // 0 = logged out
        int project = 101;
        std::wstring caption;
        std::wstring text; // "" = no box
        bool prefix = false;
    };
    // The caption most failures share; the API error reply has its own.
    const std::wstring error = record_text("title_error");
    // Path fragment spliced into each fault so that it hits only the listing request.
    const std::string listing = R"("path":"/v1/ORVANTA/contributions")";
    const Case cases[] = {
        {"logged out", "", "", 0, 101, error, record_text("auth_required")},
        {"no project", "", "", 1, 0, error, record_text("no_project_selected")},
        {"status 500", "", "{" + listing + R"(,"status":500})", 1, 101, error, record_text("server_error") + L"500"},
        {"not JSON", "", "{" + listing + R"(,"body":"<html>"})", 1, 101, error, record_text("invalid_json")},
        {"no records", "", "{" + listing + R"(,"omit":["records"]})", 1, 101, error, record_text("project_empty")},
        {"records empty", "[]", "", 1, 101, error, record_text("project_empty")},
        {"records not an array", "", "{" + listing + R"(,"set":{"records":{"a":1}}})", 1, 101, error,
         record_text("project_empty")},
        {"error reply", "", "{" + listing + R"(,"error":{"message":"Denied","code":"0042"}})", 1, 101,
         record_text("title_api_error"), record_text("api_error") + L"Denied (code: 42)"},
        {"error reply without a message", "", "{" + listing + R"(,"json":{"status":"error","error":{"code":1}}})", 1, 101,
         error, record_text("unexpected_error"), true},
        {"another status", "", "{" + listing + R"(,"json":{"status":"Ok","records":[]}})", 1, 101, L"", L""},
        {"a reply that is an array", "", "{" + listing + R"(,"json":[]})", 1, 101, L"", L""},
        {"connection dropped", "", "{" + listing + R"(,"drop":true})", 1, 101, error, record_text("unexpected_error"),
         true},
        {"no IFC file", R"([{"id":1,"project_id":101,"name":"a.txt","files":[{"filename":"b.ifc.zip"}]}])", "", 1, 101,
         error, record_text("no_ifc_files")},
        {"records that are no objects", R"([])", "{" + listing + R"(,"set":{"records":[1,"x",null]}})", 1, 101, error,
         record_text("no_ifc_files")},
    };
    auto api = logged_in_client();
    auto record = record_with_texts();
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        // An empty seed means the fixture.
        reset(*api, c.seed.empty() ? fixture : c.seed.c_str());
        if (!c.fault.empty())
            mock_platform::fault(c.fault);
        // Cleared after reset(), which always opens a session.
        if (!c.session)
            api->sessionId = UnicodeString();
        // Project 0 stands for none selected; the project name stays the same.
        api->SetCurrentProject(c.project, L"Office Building");
        api->selectedFile.fileName = L"earlier.ifc";
        auto action = [&] { api->SelectIfcFileFromCurrentProject(record.get()); };
        // with_box is used only where a box is expected; otherwise any box fails the case.
        const Box box = c.text.empty() ? expecting_no_box(action) : with_box(action);
        // Every outcome here leaves nothing selected, including the two without a box.
        CHECK(api->selectedFile.fileName.IsEmpty());
        CHECK(box.found == !c.text.empty());
        if (!c.text.empty()) {
            CAPTURE(utf8(box.text));
            CHECK(box.caption == c.caption);
            CHECK(box.icon == "error");
            // rfind(text, 0) == 0 checks only that the box text starts with the expected text.
            if (c.prefix)
                CHECK(box.text.rfind(c.text, 0) == 0);
            else
                CHECK(box.text == c.text);
        }
        // Logged out or without a project, the listing stops before any request.
        if (!c.session || !c.project)
            CHECK(mock_platform::requests().empty());
    }
}

TEST_CASE("Exactly one IFC file is taken without the dialog and named in an information box")
{
    auto api = logged_in_client();
    // A single IFC file beside a non-IFC file.
    reset(*api, R"([{"id":9,"project_id":101,"name":"Only","description":"D",
                     "files":[{"filename":"only.ifc","size":5},{"filename":"notes.txt"}]}])");
    auto record = record_with_texts();
    const Box box = with_box([&] { api->SelectIfcFileFromCurrentProject(record.get()); });
    CHECK(box.caption == record_text("title_info"));
    CHECK(box.text == record_text("found_ifc_downloading") + L"only.ifc");
    CHECK(box.icon == "information");
    // The lone file becomes the selection with its contribution and size, without any dialog.
    CHECK(api->selectedFile.fileName == L"only.ifc");
    CHECK(api->selectedFile.contributionId == L"9");
    CHECK(api->selectedFile.fileSize == L"5");
    // Its download path is the temp folder plus the file name.
    CHECK(api->GetSelectedFileDownloadPath().str() == temp_path(L"only.ifc"));
}
