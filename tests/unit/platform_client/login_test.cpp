// The browser login, the session and the user data against the mock platform (run through
// with_mock_platform.py), whose record of requests shows what went over the wire.
#include "platform_client/orvanta_api.h"
#include "platform_client/client_trace.h"

#include "mock_platform_client.h"
#include "ui_robot.h"

#include "plugin/message_utils.h"
#include "vcl/ClassesStreams.h"
#include "vcl/IOUtils.h"
#include "vcl/NetHttp.h"

#include <doctest/doctest.h>

#include <memory>
#include <string>
#include <thread>

using namespace OrvApi;
using vcl::UnicodeString;

namespace {

// These are the credentials every client() gets by default. The first login step's body check
// expects them verbatim.
const UnicodeString clientId = L"417:6F1C2A9E-3B7D-4E58-9A21-C04D8E5F7B36";
const UnicodeString clientSecret = L"B82E4D17-95CA-4F03-8E6B-2D7A19C3F540";

std::string utf8(const UnicodeString& text) { return vcl::UTF8String(text).str(); }
// Inverse of utf8: it turns a UTF-8 byte string from the mock, such as a session id, into a
// UnicodeString.
UnicodeString wide(const std::string& text) { return vcl::UTF8String(text); }

// Gives the default credentials unless a case needs unusual ones, such as the escaping case in
// r1_body.
std::unique_ptr<OrvantaApi> client(const UnicodeString& id = clientId, const UnicodeString& secret = clientSecret)
{
    return std::make_unique<OrvantaApi>(id, secret, nullptr);
}

// Marks the temporary session as authorised at the mock, as the browser's visit would. This lets
// the second login step succeed without a browser.
void authorise(const OrvantaApi& api)
{
    mock_platform::control(L"POST", L"authorize", "{\"session_temp\":\"" + utf8(api.sessionTemp) + "\"}");
}

// R1, the browser's visit, R2: a logged-in client.
void log_in(OrvantaApi& api)
{
    // REQUIRE ends the test case at the first step that fails, so later checks never run on a
    // half-logged-in client.
    REQUIRE(api.RequestTemporaryToken().IsSuccess());
    authorise(api);
    REQUIRE(api.ObtainSessionToken().IsSuccess());
}

// Matches a path exactly, or by prefix only when the argument ends in '/'. So "/v1/ORVANTA/LOGIN"
// finds only first-step requests, while "/v1/ORVANTA/LOGIN/" finds each second-step request that
// carries its temporary token.
std::vector<mock_platform::Request> requests_to(const std::string& path)
{
    std::vector<mock_platform::Request> found;
    for (auto& r : mock_platform::requests())
        if (r.path == path || (path.back() == '/' && r.path.rfind(path, 0) == 0))
            found.push_back(r);
    return found;
}

// What a case expects: the status, and the message exactly or (prefix) its beginning.
struct Expected {
    UnicodeString status;
    UnicodeString message;
    bool prefix = false;
};

// CAPTURE attaches the actual message to any failed check. Pos is 1-based, so Pos == 1 means the
// message begins with the expected text.
void check(const ApiResult& result, const Expected& expected)
{
    CAPTURE(utf8(result.GetErrorMessage()));
    CHECK(result.GetStatus() == expected.status);
    if (expected.prefix)
        CHECK(result.GetErrorMessage().Pos(expected.message) == 1);
    else
        CHECK(result.GetErrorMessage() == expected.message);
}

// A case with fault R"("status":500)" sends the mock {"path":"/v1/ORVANTA/LOGIN","status":500}, so
// the fault's members follow the path inside one object. The what label shows in failure output.
struct ReplyCase {
    const char* what;
    std::string fault; // members of the fault besides the path; "" = refused connection
    Expected expected;
};

// Short names for the status and the message that most reply cases expect.
const UnicodeString R = ApiStatus::RESPONSE_ERROR;
const UnicodeString invalid = L"Invalid JSON response structure";

} // namespace

// Checks the client's state straight after construction, before any request: no session, project
// or user yet, and no Authorization header.
TEST_CASE("the client starts with its configuration and the two JSON headers")
{
    mock_platform::reset();
    auto api = client();
    CHECK(api->baseUrl == mock_platform::api_url());
    CHECK(api->sessionId.IsEmpty());
    CHECK(api->currentProjectId == 0);
    CHECK(api->userData.id == 0);
    CHECK(api->hostHandle == nullptr);
    CHECK(api->httpRequest->Client == api->httpClient);
    CHECK(api->httpRequest->CustomHeaders.Value(L"Accept") == L"application/json");
    CHECK(api->httpRequest->CustomHeaders.Value(L"Content-Type") == L"application/json");
    CHECK_FALSE(api->httpRequest->CustomHeaders.Value(L"Authorization").Length());
}

TEST_SUITE("r1_body")
{
    // Run by login_body_check.py, which reads the bodies back from the mock and parses them with
    // Python's json.
    TEST_CASE("the first login step sends its credentials and scopes")
    {
        // There are no checks here; the two bodies stay in the mock's record for the script. The
        // first client's credentials contain quotes and backslashes to test JSON escaping, and the
        // second sends empty strings.
        mock_platform::reset();
        client(L"417:AB\"C\\D", L"s\"e\\c")->RequestTemporaryToken();
        client(L"", L"")->RequestTemporaryToken();
    }
}

TEST_CASE("the first login step: its request, its body byte for byte, and what it stores")
{
    // reset empties the mock's record, so the single request found below is the one this call
    // sent.
    mock_platform::reset();
    auto api = client();
    const ApiResult result = api->RequestTemporaryToken();
    check(result, {ApiStatus::SUCCESS, L"Temporary token obtained successfully"});
    const auto sent = requests_to("/v1/ORVANTA/LOGIN");
    REQUIRE(sent.size() == 1);
    CHECK(sent[0].method == "POST");
    // The interface language goes in the query. The record's path excludes it, which is why
    // requests_to matches on path and the target is checked separately.
    CHECK(sent[0].target == "/v1/ORVANTA/LOGIN?lang_interface=en");
    CHECK(sent[0].body == "{\"client_id\":\"417:6F1C2A9E-3B7D-4E58-9A21-C04D8E5F7B36\","
                          "\"client_secret\":\"B82E4D17-95CA-4F03-8E6B-2D7A19C3F540\",\"scope\":[\"DATA_USER_READ\","
                          "\"PROJECTS_USER_READ\",\"PROJECTS_USER_WRITE\",\"CONTRIBUTIONS_USER_READ\","
                          "\"CONTRIBUTIONS_USER_WRITE\"]}");
    CHECK(sent[0].header("Accept") == "application/json");
    CHECK(sent[0].header("Content-Type") == "application/json");
    // The authorisation address is the mock's origin plus the temporary token that the reply
    // returned.
    CHECK(api->authorizationUrl == mock_platform::origin() + L"/authorize?session_temp=" + api->sessionTemp);
    CHECK(api->securityId.Length() > 0);
    CHECK(api->sessionId.IsEmpty());
}

TEST_CASE("the first login step's reply check: each branch with its status and text; a failure stores nothing")
{
    // Codes given as digit strings are read as numbers, so "0042" reports 42. A status in other
    // letter case is refused. An error without a message or with a fractional code ends as a
    // connection error, which is checked only by the start of its text.
    const ReplyCase cases[] = {
        {"status 500", R"("status":500)", {R, L"Server response error: Status code: 500"}},
        {"status 201", R"("status":201)", {R, L"Server response error: Status code: 201"}},
        {"not JSON", R"("body":"<html>busy</html>")", {R, L"Cannot parse JSON response: <html>busy</html>"}},
        {"empty body", R"("body":"")", {R, L"Cannot parse JSON response: "}},
        {"no session_temp", R"("omit":["session_temp"])", {R, invalid}},
        {"no url", R"("omit":["url"])", {R, invalid}},
        {"url null", R"("set":{"url":null})", {R, invalid}},
        {"session_temp an object", R"("set":{"session_temp":{"a":1}})", {R, invalid}},
        {"error reply, numeric code", R"("error":{"message":"Bad client","code":42})", {R, L"API Error: Bad client (code: 42)"}},
        {"error reply, digit-string code", R"("error":{"message":"Bad client","code":"0042"})", {R, L"API Error: Bad client (code: 42)"}},
        {"status in other letter case", R"("set":{"status":"ok"})", {R, invalid}},
        {"status error without error", R"("json":{"status":"error"})", {R, invalid}},
        {"error not an object", R"("json":{"status":"error","error":5})", {R, invalid}},
        {"status missing", R"("json":{"url":"http://x"})", {R, invalid}},
        {"an array", R"("json":[{"status":"OK"}])", {R, invalid}},
        {"a string", R"("json":"OK")", {R, invalid}},
        {"error without message", R"("json":{"status":"error","error":{"code":1}})",
         {ApiStatus::CONNECTION_ERROR, L"Error while sending request: ", true}},
        {"error with a fractional code", R"("error":{"message":"m","code":1.5})",
         {ApiStatus::CONNECTION_ERROR, L"Error while sending request: ", true}},
        {"dropped connection", R"("drop":true)",
         {ApiStatus::CONNECTION_ERROR, L"Error while sending request: Error receiving data: (", true}},
        {"refused connection", "",
         {ApiStatus::CONNECTION_ERROR, L"Error while sending request: Error sending data: (12029) ", true}},
    };
    for (const ReplyCase& c : cases) {
        CAPTURE(c.what);
        mock_platform::reset();
        auto api = client();
        // The three fields are pre-filled, so the checks after the call prove that a failed first
        // step overwrites none of them.
        api->authorizationUrl = L"earlier url";
        api->securityId = L"earlier security";
        api->sessionTemp = L"earlier temp";
        // An empty fault means the mock is not touched. Instead, the base address points at port 1
        // on the loopback address, where this case expects the connection to be refused.
        if (c.fault.empty())
            api->baseUrl = L"http://127.0.0.1:1/v1/ORVANTA";
        else
            mock_platform::fault("{\"path\":\"/v1/ORVANTA/LOGIN\"," + c.fault + "}");
        check(api->RequestTemporaryToken(), c.expected);
        CHECK(api->authorizationUrl == L"earlier url");
        CHECK(api->securityId == L"earlier security");
        CHECK(api->sessionTemp == L"earlier temp");
    }
}

TEST_CASE("the second login step's reply check; a failure of the HTTP layer leaves it as an exception")
{
    // The second step refuses locally when securityId or sessionTemp is empty, so the mock records
    // nothing.
    SUBCASE("before any first step nothing is sent")
    {
        mock_platform::reset();
        auto api = client();
        check(api->ObtainSessionToken(), {ApiStatus::AUTHENTICATION_ERROR,
                                          L"Missing required authorization data: securityId or sessionTemp is empty"});
        CHECK(mock_platform::requests().empty());
    }
    SUBCASE("the reply's branches")
    {
        const ReplyCase cases[] = {
            {"status 500", R"("status":500)", {R, L"Server response error: Status code: 500"}},
            {"not JSON", R"("body":"oops")", {R, L"Cannot parse JSON response: oops"}},
            {"no session_id", R"("omit":["session_id"])", {R, invalid}},
            {"session_id an array", R"("set":{"session_id":[1]})", {R, invalid}},
            {"error reply", R"("error":{"message":"Authorization pending","code":"428"})",
             {R, L"API Error: Authorization pending (code: 428)"}},
        };
        for (const ReplyCase& c : cases) {
            CAPTURE(c.what);
            mock_platform::reset();
            auto api = client();
            REQUIRE(api->RequestTemporaryToken().IsSuccess());
            authorise(*api);
            // These values are saved after a successful first step. The check below then shows
            // that a failed second step keeps all three and sets no session id.
            const UnicodeString temp = api->sessionTemp, security = api->securityId, url = api->authorizationUrl;
            // path_prefix matches the second step's path, which ends with the temporary token.
            mock_platform::fault("{\"path_prefix\":\"/v1/ORVANTA/LOGIN/\"," + c.fault + "}");
            check(api->ObtainSessionToken(), c.expected);
            CHECK(api->sessionId.IsEmpty());
            CHECK((api->sessionTemp == temp && api->securityId == security && api->authorizationUrl == url));
        }
    }
    // Unlike the first step, these two failures reach the caller as exceptions rather than
    // results. An error member without a code raises vcl::Exception, and a refused connection
    // raises ENetHTTPClientException.
    SUBCASE("a refused connection and an unreadable error reply raise")
    {
        mock_platform::reset();
        auto api = client();
        REQUIRE(api->RequestTemporaryToken().IsSuccess());
        mock_platform::fault(R"({"path_prefix":"/v1/ORVANTA/LOGIN/","json":{"status":"error","error":{"message":"m"}}})");
        CHECK_THROWS_AS(api->ObtainSessionToken(), vcl::Exception);
        api->baseUrl = L"http://127.0.0.1:1/v1/ORVANTA";
        CHECK_THROWS_AS(api->ObtainSessionToken(), vcl::ENetHTTPClientException);
        CHECK(api->sessionId.IsEmpty());
    }
}

TEST_CASE("the user data's reply check; a failure leaves the user as it was")
{
    // This step's texts omit "Status code:", and its parse failure appends no reply text. A bad
    // record id, an error without a code and a refused connection all end as UNKNOWN_ERROR.
    const ReplyCase cases[] = {
        {"status 401", R"("status":401)", {R, L"Server response error: 401"}},
        {"status 204", R"("status":204,"body":"")", {R, L"Server response error: 204"}},
        {"not JSON", R"("body":"{\"status\":")", {R, L"Cannot parse JSON response"}},
        {"no record", R"("omit":["record"])", {R, invalid}},
        {"record a number", R"("set":{"record":5})", {R, invalid}},
        {"record null", R"("set":{"record":null})", {R, invalid}},
        {"error reply", R"("error":{"message":"Session expired","code":"0042"})", {R, L"API Error: Session expired (code: 42)"}},
        {"status other", R"("set":{"status":"FAIL"})", {R, invalid}},
        {"id null", R"("set":{"record.id":null})", {ApiStatus::UNKNOWN_ERROR, L"Unexpected error: 'null' is not a valid integer value"}},
        {"id a fraction", R"("set":{"record.id":7.5})", {ApiStatus::UNKNOWN_ERROR, L"Unexpected error: '7.5' is not a valid integer value"}},
        {"id an object", R"("set":{"record.id":{"v":7}})", {ApiStatus::UNKNOWN_ERROR, L"Unexpected error: ", true}},
        {"error without a code", R"("json":{"status":"error","error":{"message":"m"}})", {ApiStatus::UNKNOWN_ERROR, L"Unexpected error: ", true}},
        {"refused connection", "", {ApiStatus::UNKNOWN_ERROR, L"Unexpected error: Error sending data: (12029) ", true}},
    };
    for (const ReplyCase& c : cases) {
        CAPTURE(c.what);
        mock_platform::reset();
        auto api = client();
        // A session opened directly at the mock lets the call reach the server without the login
        // steps.
        api->sessionId = wide(mock_platform::open_session(7));
        // A known email, with id 0, is set before the call; afterwards it shows that a failed
        // fetch changes no user field.
        api->userData.email = L"kept@example.com";
        if (c.fault.empty())
            api->baseUrl = L"http://127.0.0.1:1/v1/ORVANTA";
        else
            mock_platform::fault("{\"path\":\"/v1/ORVANTA/SESSION\"," + c.fault + "}");
        check(api->ObtainUserData(), c.expected);
        CHECK(api->userData.email == L"kept@example.com");
        CHECK(api->userData.id == 0);
    }
    // Without a session id the call fails with AUTHENTICATION_ERROR before any request is sent.
    SUBCASE("without a session nothing is sent")
    {
        mock_platform::reset();
        auto api = client();
        check(api->ObtainUserData(), {ApiStatus::AUTHENTICATION_ERROR, L"Not authenticated. Please log in first."});
        CHECK(mock_platform::requests().empty());
    }
}

TEST_CASE("the login from the first step to the user data, the header carry-over, and the logout")
{
    mock_platform::reset();
    auto api = client();
    log_in(*api);
    const UnicodeString session = api->sessionId;
    CHECK(session.Length() > 20);
    // GetUserData fetches on first use and returns a pointer to the client's own userData. The
    // second call below returns the same pointer without sending a new request.
    const UserData* user = api->GetUserData();
    REQUIRE(user == &api->userData);
    CHECK(user->id == 7);
    CHECK(user->email == L"anna.nowak@example.com");
    CHECK(user->name == L"Anna");
    CHECK(user->lastname == L"Nowak");
    CHECK(user->city == L"Gdańsk");
    CHECK(user->country == L"PL");
    CHECK(user->country_name == L"Polska");
    CHECK(user->url == L"https://platform.example/u/7");
    CHECK(api->GetUserData() == user); // fetched once

    // What a download sets stays for the next requests.
    api->httpRequest->CustomHeaders[L"Accept"] = L"*/*";
    REQUIRE(api->ObtainUserData().IsSuccess());

    auto sent = mock_platform::requests();
    // The four requests are the two login steps, GetUserData's single fetch and the explicit
    // ObtainUserData; the repeated GetUserData sent nothing.
    REQUIRE(sent.size() == 4); // R1, R2, R3, R3
    CHECK(sent[1].method == "GET");
    // The second step puts the temporary token in the path and the security id in the query. It
    // carries no Authorization header because no session exists yet.
    CHECK(sent[1].target == "/v1/ORVANTA/LOGIN/" + utf8(api->sessionTemp) + "?security_id=" + utf8(api->securityId) +
                                "&lang_interface=en");
    CHECK_FALSE(sent[1].has_header("Authorization"));
    CHECK(sent[1].header("Accept") == "application/json");
    CHECK(sent[2].target == "/v1/ORVANTA/SESSION?lang_interface=en");
    // From the session onwards the client sends the session id as a bearer token.
    CHECK(sent[2].header("Authorization") == "Bearer " + utf8(session));
    CHECK(sent[2].header("Accept") == "application/json");
    CHECK(sent[3].header("Accept") == "*/*");
    CHECK(sent[3].header("Content-Type") == "application/json");

    // Project state and a selected file are set here, so Logout can be seen to clear the project
    // id, name and list while keeping the selected file.
    api->currentProjectId = 101;
    api->currentProjectName = L"Office Building";
    api->projects.resize(2);
    api->selectedFile.fileName = L"house.ifc";
    api->Logout();
    CHECK(api->sessionId.IsEmpty());
    CHECK((api->sessionTemp.IsEmpty() && api->securityId.IsEmpty() && api->authorizationUrl.IsEmpty()));
    CHECK(api->userData.id == 0);
    CHECK(api->userData.email.IsEmpty());
    CHECK(api->currentProjectId == 0);
    CHECK(api->currentProjectName.IsEmpty());
    CHECK(api->projects.empty());
    CHECK(api->selectedFile.fileName == L"house.ifc");
    // After Logout both steps refuse locally, exactly as they do before any login.
    check(api->ObtainSessionToken(), {ApiStatus::AUTHENTICATION_ERROR,
                                      L"Missing required authorization data: securityId or sessionTemp is empty"});
    check(api->ObtainUserData(), {ApiStatus::AUTHENTICATION_ERROR, L"Not authenticated. Please log in first."});

    // The old session's header goes out with the next login, as the request object keeps it.
    mock_platform::control(L"POST", L"requests/clear");
    REQUIRE(api->RequestTemporaryToken().IsSuccess());
    sent = mock_platform::requests();
    REQUIRE(sent.size() == 1);
    CHECK(sent[0].header("Authorization") == "Bearer " + utf8(session));
    // The Accept value set for the earlier fetch also survives Logout and the new first step.
    CHECK(sent[0].header("Accept") == "*/*");
}

TEST_CASE("the user data on demand shows an error box when it cannot be fetched")
{
    mock_platform::reset();
    // An invalid session makes the fetch fail, so GetUserData returns null and shows a box with
    // the error icon. The robot is made before the call, so it is already watching this thread
    // when the box appears.
    auto api = client();
    api->sessionId = L"not-a-session";
    ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()), {});
    CHECK(api->GetUserData() == nullptr);
    const ui_robot::DialogSeen& seen = robot.result();
    CHECK(seen.found);
    CHECK(seen.icon == ui_robot::Icon::error);
}

TEST_CASE("no secret reaches the debug log whole")
{
    // Three events leave traces in orvanta_debug.log in the temp folder, which is searched
    // afterwards: a second-step reply that echoes the temporary token, a fresh login, and a 500 on
    // the user data.
    mock_platform::reset();
    auto api = client();
    REQUIRE(api->RequestTemporaryToken().IsSuccess());
    const UnicodeString temp = api->sessionTemp;
    // A reply that echoes the temporary token is traced within its result.
    mock_platform::fault("{\"path_prefix\":\"/v1/ORVANTA/LOGIN/\",\"body\":\"bad " + utf8(temp) + "\"}");
    // The returned message keeps the token whole; only the log must hold it masked.
    CHECK(api->ObtainSessionToken().GetErrorMessage() == L"Cannot parse JSON response: bad " + temp);
    authorise(*api);
    // The new first step replaces the temporary token, so both the old token and the new one are
    // searched for below.
    REQUIRE(api->RequestTemporaryToken().IsSuccess());
    authorise(*api);
    REQUIRE(api->ObtainSessionToken().IsSuccess());
    mock_platform::fault(R"({"path":"/v1/ORVANTA/SESSION","status":500})");
    api->ObtainUserData();

    vcl::TStringStream bytes(UnicodeString(), vcl::TEncoding::UTF8, false);
    bytes.LoadFromFile(vcl::TPath::Combine(vcl::TPath::GetTempPath(), L"orvanta_debug.log"));
    const UnicodeString log = bytes.DataString();
    CHECK(log.Pos(L"Cannot parse JSON response: bad ") > 0);
    CHECK(log.Pos(MessageUtils::MaskSecret(temp)) > 0);
    // Pos returns 0 when the text is absent, so no secret may appear anywhere in the log in full.
    for (const UnicodeString& secret : {clientSecret, temp, api->sessionTemp, api->sessionId}) {
        CAPTURE(utf8(secret));
        CHECK(log.Pos(secret) == 0);
    }
    // The login steps trace to the debugger only; every such line passes through HideSecrets, and
    // the second step's address carries the security id.
    REQUIRE(api->securityId.Length() > 4);
    const UnicodeString line = L"Sending GET request to: .../LOGIN/" + api->sessionTemp +
                               L"?security_id=" + api->securityId + L"&lang_interface=en";
    // The line is built here and passed through HideSecrets directly. The security id must then
    // appear only in its masked form.
    const UnicodeString traced = OrvApi::HideSecrets(line);
    CHECK(traced.Pos(api->securityId) == 0);
    CHECK(traced.Pos(MessageUtils::MaskSecret(api->securityId)) > 0);
}

TEST_SUITE("https")
{
    TEST_CASE("the login and the user data over HTTPS with a trusted certificate")
    {
        mock_platform::reset();
        // Stops at once when the mock was not started with an HTTPS origin, since the rest would
        // then test plain HTTP.
        REQUIRE(mock_platform::origin().rfind(L"https://", 0) == 0);
        auto api = client();
        log_in(*api);
        REQUIRE(api->ObtainUserData().IsSuccess());
        CHECK(api->userData.name == L"Anna");
        // Exactly three requests: the two login steps and one user data request, as over plain
        // HTTP.
        CHECK(mock_platform::requests().size() == 3);
    }
}

TEST_SUITE("browser")
{
    // The browser stand-in (named as Wine's browser by the browser_standin fixture) fetches the
    // page it is given from the mock, which records the visit and authorises the login.
    std::vector<mock_platform::Request> visits(int wanted, int seconds)
    {
        // Polls the mock's record every 200 ms, up to seconds × 5 times, and stops early once
        // enough visits are there; visits(1, 60) waits at most about 60 seconds. The local
        // requests_to matches "/authorize" exactly.
        std::vector<mock_platform::Request> found;
        for (int i = 0; i < seconds * 5; ++i) {
            found = requests_to("/authorize");
            if (int(found.size()) >= wanted)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return found;
    }

    TEST_CASE("the authorisation page opens in the browser, which authorises the login")
    {
        mock_platform::reset();
        auto api = client();
        // The call reports the first login step's result, so its success text is the first step's
        // message.
        check(api->ShowAuthorizationWebsite(), {ApiStatus::SUCCESS, L"Temporary token obtained successfully"});
        const auto seen = visits(1, 60);
        REQUIRE(seen.size() == 1);
        // The visit's query carries the temporary token, which ties the visit to this client's
        // login.
        CHECK(seen[0].query == "session_temp=" + utf8(api->sessionTemp));
        // The mock authorised the session when the page was visited, so the second step now
        // succeeds.
        check(api->ObtainSessionToken(), {ApiStatus::SUCCESS, L"Session token obtained successfully"});
    }

    TEST_CASE("an address that is not http or https never reaches the shell")
    {
        mock_platform::reset();
        const std::string page = utf8(mock_platform::origin()) + "/authorize?session_temp=";
        const std::string addresses[] = {" " + page + "x", "file:///C:/windows/win.ini", "javascript:alert(1)",
                                         "ftp://127.0.0.1/authorize", "httpx://" + page.substr(7)};
        for (const std::string& address : addresses) {
            CAPTURE(address);
            auto api = client();
            mock_platform::fault(R"({"path":"/v1/ORVANTA/LOGIN","set":{"url":")" + address + "\"}}");
            check(api->ShowAuthorizationWebsite(), {R, L"Invalid authorization URL"});
        }
        // Five seconds of polling with no visit show that none of the addresses reached the
        // browser.
        CHECK(visits(1, 5).empty());
        // An upper-case scheme is still a web address.
        auto api = client();
        mock_platform::fault(R"({"path":"/v1/ORVANTA/LOGIN","set":{"url":"HTTP://)" + page.substr(7) + "y\"}}");
        CHECK(api->ShowAuthorizationWebsite().IsSuccess());
        CHECK(visits(1, 60).size() == 1);
    }

    TEST_CASE("a failed first step opens nothing")
    {
        mock_platform::reset();
        auto api = client();
        // A 503 makes the first step fail before any address is opened; three seconds of polling
        // then find no visit.
        mock_platform::fault(R"({"path":"/v1/ORVANTA/LOGIN","status":503})");
        check(api->ShowAuthorizationWebsite(), {R, L"Server response error: Status code: 503"});
        CHECK(visits(1, 3).empty());
    }
}
