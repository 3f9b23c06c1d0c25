// The project listing against the mock platform (run through with_mock_platform.py), whose
// record of requests shows what went over the wire.
#include "platform_client/orvanta_api.h"

#include "mock_platform_client.h"

#include "vcl/System.h"

#include <doctest/doctest.h>

#include <memory>
#include <string>
#include <vector>

using namespace OrvApi;
using vcl::UnicodeString;

namespace {

// Converts a UnicodeString to a UTF-8 std::string so CAPTURE and comparisons with the mock's
// narrow strings can use it.
std::string utf8(const UnicodeString& text) { return vcl::UTF8String(text).str(); }

// A client with a session of user 7 opened at the mock.
std::unique_ptr<OrvantaApi> logged_in_client()
{
    auto api = std::make_unique<OrvantaApi>(L"417:6F1C2A9E-3B7D-4E58-9A21-C04D8E5F7B36",
                                            L"B82E4D17-95CA-4F03-8E6B-2D7A19C3F540", nullptr);
    api->sessionId = vcl::UTF8String(mock_platform::open_session(7));
    return api;
}

// Keeps only the requests to the project listing, leaving out the session opening and anything
// else in the mock's log.
std::vector<mock_platform::Request> project_requests()
{
    std::vector<mock_platform::Request> found;
    for (auto& r : mock_platform::requests())
        if (r.path == "/v1/ORVANTA/projects")
            found.push_back(r);
    return found;
}

// The listing that SelectCurrentProject asks for.
ApiResult first_ten(OrvantaApi& api) { return api.ObtainProjectsFromServer(0, 10, L"", L"name", L"asc", L"owner", 0, false, L"en"); }

// A seed with user 7 and `count` projects of user 7, seeded out of name order.
std::string seed_with_projects(int count)
{
    // Builds the projects from count down to 1, so they are seeded in reverse name order; count 0
    // yields an empty array. For count 2 the array holds id 202 "Project 02" with description
    // "D02", then id 201 "Project 01".
    std::string projects;
    for (int i = count; i >= 1; --i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        projects += (projects.empty() ? "" : ",") + std::string("{\"id\":") + std::to_string(200 + i) +
                    ",\"name\":\"Project " + n + "\",\"description\":\"D" + n + "\",\"owner\":7}";
    }
    return R"({"users":[{"id":7,"email":"anna.nowak@example.com","name":"Anna","lastname":"Nowak"}],"projects":[)" +
           projects + "]}";
}

// The names of the stored projects in the order the client keeps them.
std::vector<UnicodeString> names(const OrvantaApi& api)
{
    std::vector<UnicodeString> found;
    for (const Project& p : api.projects)
        found.push_back(p.name);
    return found;
}

struct Expected {
    UnicodeString status;
    UnicodeString message;
    // When set, only the start of the error message is compared.
    bool prefix = false;
};

// Pos is 1-based, so a result of 1 means the message starts with the expected text.
void check(const ApiResult& result, const Expected& expected)
{
    CAPTURE(utf8(result.GetErrorMessage()));
    CHECK(result.GetStatus() == expected.status);
    if (expected.prefix)
        CHECK(result.GetErrorMessage().Pos(expected.message) == 1);
    else
        CHECK(result.GetErrorMessage() == expected.message);
}

// Shorthand for the status most failures below expect.
const UnicodeString R = ApiStatus::RESPONSE_ERROR;
const UnicodeString invalid = L"Invalid JSON response structure";

} // namespace

// With no projects seeded the selection ends with "No available projects" after exactly one
// listing request.
TEST_CASE("the selection asks for the first ten projects by name with their owners: the address byte for byte")
{
    mock_platform::reset();
    mock_platform::control(L"POST", L"seed", seed_with_projects(0));
    auto api = logged_in_client();
    const UnicodeString session = api->sessionId;
    check(api->SelectCurrentProject(), {R, L"No available projects"});
    const auto sent = project_requests();
    REQUIRE(sent.size() == 1);
    CHECK(sent[0].method == "GET");
    // The exact target, compared byte for byte, including the parameter order and the lower-case
    // "false".
    CHECK(sent[0].target ==
          "/v1/ORVANTA/projects?offset=0&limit=10&sort_by=name&order_by=asc&expand=owner&is_owner_entity=false"
          "&lang_interface=en");
    // The session id is sent as a bearer token.
    CHECK(sent[0].header("Authorization") == "Bearer " + utf8(session));
    CHECK(api->projects.empty());
}

// The three cases show which parameters are optional: search and expand appear only when
// non-empty, owner_id only when above 0 (8 is sent, 0 and -4 are not), while sort_by, order_by,
// is_owner_entity and lang_interface are always present, empty or not.
TEST_CASE("the listing's query: parameters in their fixed order, optional ones only when given, nothing encoded")
{
    struct Case {
        int offset, limit;
        const wchar_t* search;
        const wchar_t* sortBy;
        const wchar_t* orderBy;
        const wchar_t* expand;
        int ownerId;
        bool isOwnerEntity;
        const wchar_t* lang;
        const char* query;
    };
    const Case cases[] = {
        {5, 3, L"R&D", L"date_create", L"desc", L"owner", 8, true, L"pl",
         "offset=5&limit=3&search=R&D&sort_by=date_create&order_by=desc&expand=owner&owner_id=8&is_owner_entity=true"
         "&lang_interface=pl"},
        {0, 10, L"", L"", L"", L"", 0, false, L"en",
         "offset=0&limit=10&sort_by=&order_by=&is_owner_entity=false&lang_interface=en"},
        {12, 100, L"Bridge", L"name", L"asc", L"", -4, false, L"",
         "offset=12&limit=100&search=Bridge&sort_by=name&order_by=asc&is_owner_entity=false&lang_interface="},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.query));
        mock_platform::reset();
        auto api = logged_in_client();
        CHECK(api->ObtainProjectsFromServer(c.offset, c.limit, c.search, c.sortBy, c.orderBy, c.expand, c.ownerId,
                                            c.isOwnerEntity, c.lang)
                  .IsSuccess());
        const auto sent = project_requests();
        REQUIRE(sent.size() == 1);
        CHECK(sent[0].target == std::string("/v1/ORVANTA/projects?") + c.query);
    }
}

// Twelve seeded projects come back sorted by name and cut to the limit of ten.
TEST_CASE("listings of 0, 1 and 12 projects: only ten are asked for and kept, in the reply's order")
{
    struct Case {
        int seeded;
        std::vector<UnicodeString> expected;
    };
    const Case cases[] = {
        {0, {}},
        {1, {L"Project 01"}},
        {12, {L"Project 01", L"Project 02", L"Project 03", L"Project 04", L"Project 05", L"Project 06", L"Project 07",
              L"Project 08", L"Project 09", L"Project 10"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.seeded);
        mock_platform::reset();
        mock_platform::control(L"POST", L"seed", seed_with_projects(c.seeded));
        auto api = logged_in_client();
        // Four placeholder records show that a listing replaces, not extends, the earlier list.
        api->projects.resize(4); // an earlier listing, replaced
        // Even an empty listing counts as success here.
        check(first_ten(*api), {ApiStatus::SUCCESS, L"Retrieved projects successfully"});
        CHECK(names(*api) == c.expected);
        if (!api->projects.empty()) {
            const Project& first = api->projects.front();
            CHECK(first.id == 201);
            CHECK(first.description == L"D01");
            CHECK(first.owner.id == 7);
            CHECK(first.owner.name == L"Anna");
            CHECK(first.owner.lastname == L"Nowak");
        }
    }
}

// Reads the mock's default seed, whose three projects come back by name.
TEST_CASE("a listed project carries the members of the reply, its owner expanded and its size in 64 bits")
{
    mock_platform::reset();
    auto api = logged_in_client();
    REQUIRE(first_ten(*api).IsSuccess());
    REQUIRE(names(*api) == std::vector<UnicodeString>{L"Archive", L"Bridge", L"Office Building"});
    const Project& office = api->projects[2];
    CHECK(office.id == 101);
    CHECK(office.description == L"Five storeys");
    CHECK(office.url == L"https://platform.example/p/101");
    CHECK_FALSE(office.is_owner_entity);
    CHECK(office.session_user_in_workteam);
    CHECK((office.status == 1 && office.privacity == 0 && office.collaboration == 1 && office.type == 2));
    CHECK(office.date_last_change == L"2026-11-02 16:30:00");
    CHECK(office.num_contributions == 2);
    // Five billion exceeds the 32-bit maximum of 2147483647, so the size must be read as a 64-bit
    // value.
    CHECK(office.size == 5000000000LL);
    CHECK(office.img_rotation == std::vector<UnicodeString>{L"a.png", L"b.png"});
    CHECK(office.owner.id == 7);
    CHECK(office.owner.city == L"Gdańsk");
    // The second project is the one whose owner is the entity, with another owner expanded.
    CHECK(api->projects[1].is_owner_entity);
    CHECK(api->projects[1].owner.name == L"Jan");
}

// Each fault changes one part of the mock's listing reply. The rules shown: any status besides 200
// fails, even 201; a body that is not JSON is quoted in the message; the reply's status must be
// exactly "OK"; total must be an integer or a text of digits; records of any other kind, and
// elements or owners that are not objects, are skipped; a fractional number stops the listing,
// keeping the records read before it.
TEST_CASE("the listing's failures and members of other kinds: each with its exact result and what it keeps")
{
    struct Case {
        const char* what;
        std::string fault; // members of the fault besides the path
        Expected expected;
        std::vector<UnicodeString> kept; // the names in `projects` afterwards
    };
    const std::vector<UnicodeString> all{L"Archive", L"Bridge", L"Office Building"};
    const Expected success{ApiStatus::SUCCESS, L"Retrieved projects successfully"};
    const Case cases[] = {
        {"status 500", R"("status":500)", {R, L"Server response error: 500"}, {}},
        {"status 201", R"("status":201)", {R, L"Server response error: 201"}, {}},
        {"status 401 with an error body", R"("status":401,"error":{"message":"Expired","code":401})",
         {R, L"Server response error: 401"}, {}},
        {"not JSON", R"("body":"<html>busy</html>")", {R, L"Cannot parse JSON response: <html>busy</html>"}, {}},
        {"an error reply has no step of its own here", R"("error":{"message":"Session expired","code":401})",
         {R, invalid}, {}},
        {"status in other letter case", R"("set":{"status":"ok"})", {R, invalid}, {}},
        {"status missing", R"("omit":["status"])", {R, invalid}, {}},
        {"a top-level array", R"("json":[{"status":"OK","total":0}])", {R, invalid}, {}},
        {"total missing", R"("omit":["total"])", {ApiStatus::UNKNOWN_ERROR, L"Unexpected error: Value 'total' not found"}, {}},
        {"total fractional", R"("set":{"total":2.5})",
         {ApiStatus::UNKNOWN_ERROR, L"Unexpected error: '2.5' is not a valid integer value"}, {}},
        {"total null", R"("set":{"total":null})",
         {ApiStatus::UNKNOWN_ERROR, L"Unexpected error: 'null' is not a valid integer value"}, {}},
        {"total as a text of digits", R"("set":{"total":"3"})", success, all},
        {"records missing", R"("omit":["records"])", success, {}},
        {"records an object", R"("set":{"records":{"id":1,"name":"x"}})", success, {}},
        {"records a number", R"("set":{"records":5})", success, {}},
        {"records null", R"("set":{"records":null})", success, {}},
        {"an element null", R"("set":{"records.1":null})", success, {L"Archive", L"Office Building"}},
        {"an element a text", R"("set":{"records.0":"Archive"})", success, {L"Bridge", L"Office Building"}},
        {"an element an array", R"("set":{"records.2":[1,2]})", success, {L"Archive", L"Bridge"}},
        {"an owner null", R"("set":{"records.0.owner":null})", success, all},
        {"an owner a number", R"("set":{"records.0.owner":7})", success, all},
        {"img_rotation a text", R"("set":{"records.2.img_rotation":"a.png"})", success, all},
        {"a fractional number ends the listing; the records before it stay",
         R"("set":{"records.1.num_contributions":1.5})",
         {ApiStatus::UNKNOWN_ERROR, L"Unexpected error: '1.5' is not a valid integer value"}, {L"Archive"}},
        {"a dropped connection", R"("drop":true)", {ApiStatus::UNKNOWN_ERROR, L"Unexpected error: ", true}, {}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        mock_platform::reset();
        auto api = logged_in_client();
        api->projects.resize(2); // an earlier listing: every listing starts by emptying it
        // The fault object is the path plus the case's members, e.g.
        // {"path":"/v1/…/projects","status":500}.
        mock_platform::fault("{\"path\":\"/v1/ORVANTA/projects\"," + c.fault + "}");
        check(first_ten(*api), c.expected);
        CHECK(names(*api) == c.kept);
        // Only the cases that keep all three records check which defaults the skipped member left
        // behind.
        if (c.kept == all) {
            // An owner or an image list of another kind is passed over: the record keeps its default.
            const std::string what = c.what;
            // rfind with position 0 is a prefix test: both owner cases leave the first record's
            // owner id at 0.
            CHECK(api->projects[0].owner.id == (what.rfind("an owner", 0) == 0 ? 0 : 7));
            CHECK(api->projects[2].img_rotation.empty() == (what == "img_rotation a text"));
        }
    }
}

TEST_CASE("without a session nothing is asked; a failed listing is the selection's result unchanged")
{
    mock_platform::reset();
    auto api = logged_in_client();
    // The current project is set first so every subcase can show that a failed selection keeps it.
    api->SetCurrentProject(55, L"Earlier");

    SUBCASE("not logged in")
    {
        // An empty session makes the listing fail before any request is sent, and the earlier
        // three records stay.
        api->sessionId = UnicodeString();
        api->projects.resize(3);
        check(first_ten(*api), {ApiStatus::AUTHENTICATION_ERROR, L"Not authenticated. Please log in first."});
        CHECK(api->projects.size() == 3);
        check(api->SelectCurrentProject(),
              {ApiStatus::AUTHENTICATION_ERROR, L"Not authenticated. Please log in first."});
        CHECK(project_requests().empty());
    }
    SUBCASE("a listing that fails")
    {
        mock_platform::fault(R"({"path":"/v1/ORVANTA/projects","status":503})");
        check(api->SelectCurrentProject(), {R, L"Server response error: 503"});
        // The 503 failure is returned as the selection's own result after one request.
        CHECK(project_requests().size() == 1);
    }
    SUBCASE("a listing without records")
    {
        mock_platform::fault(R"({"path":"/v1/ORVANTA/projects","omit":["records"]})");
        // A listing without records succeeds but yields nothing, so the selection reports no
        // available projects.
        check(api->SelectCurrentProject(), {R, L"No available projects"});
    }
    // Runs after each subcase: none of the failures changed the current project.
    CHECK(api->currentProjectId == 55);
    CHECK(api->currentProjectName == L"Earlier");
}

TEST_CASE("SetCurrentProject sets the id and the name together, without any check; Logout clears them")
{
    mock_platform::reset();
    auto api = logged_in_client();
    // A negative id and an empty name are accepted as given.
    api->SetCurrentProject(-3, L"");
    CHECK(api->currentProjectId == -3);
    api->SetCurrentProject(101, L"Office Building");
    CHECK(api->currentProjectId == 101);
    CHECK(api->currentProjectName == L"Office Building");
    REQUIRE(first_ten(*api).IsSuccess());
    // Logout clears the current project and the listing fetched just before.
    api->Logout();
    CHECK(api->currentProjectId == 0);
    CHECK(api->currentProjectName.IsEmpty());
    CHECK(api->projects.empty());
}
