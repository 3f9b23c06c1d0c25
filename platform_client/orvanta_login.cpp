// Browser login, session and user data.
#include "platform_client/orvanta_api.h"

#include "platform_client/client_requests.h"
#include "platform_client/client_trace.h"
#include "platform_client/record_reading.h"
#include "platform_client/reply_check.h"

#include "plugin/message_utils.h"
#include "vcl/SysUtils.h"
#include "plugin/viewer/viewer_functions.h"

#include <windows.h>
#include <shellapi.h>

namespace OrvApi {

using namespace vcl;

namespace {

// Sent, in this order, as the "scope" array of the LOGIN request.
const wchar_t* const scopes[] = {L"DATA_USER_READ", L"PROJECTS_USER_READ", L"PROJECTS_USER_WRITE",
                                 L"CONTRIBUTIONS_USER_READ", L"CONTRIBUTIONS_USER_WRITE"};

// The login replies carry the security id, the temporary token and the session token: they are
// known as secrets before the body reaches the trace.
ReplyRules login_rules()
{
    ReplyRules rules;
    rules.statusCodeLabel = true;
    rules.onBody = [](const UnicodeString& body, const TJSONValue* parsed) {
        if (const auto* object = dynamic_cast<const TJSONObject*>(parsed))
            for (const wchar_t* name : {L"security_id", L"session_temp", L"session_id"}) {
                UnicodeString token;
                if (RequiredText(*object, name, token))
                    RegisterSecret(token);
            }
        TraceToDebugger(L"Response body: " + body);
    };
    return rules;
}

void trace_login_reply(const wchar_t* received, const IHTTPResponse& reply)
{
    // Writes the status code and every header line of the reply to the debugger.
    TraceToDebugger(received + UnicodeString(reply.StatusCode()));
    TraceToDebugger(L"Response headers: " + HeaderLines(reply));
}

// Only a web address may reach the shell: anything else there would start a program or open a file.
bool is_web_address(const UnicodeString& url)
{
    for (const UnicodeString scheme : {L"https://", L"http://"})
        if (SameText(url.SubString(1, scheme.Length()), scheme))
            return true;
    return false;
}

} // namespace

// Two try blocks split the failures. An error while building the request is an UNKNOWN_ERROR, and
// one while sending or reading is a CONNECTION_ERROR.
ApiResult OrvantaApi::RequestTemporaryToken()
{
    UnicodeString url;
    std::unique_ptr<TMemoryStream> body;
    try {
        url = baseUrl + L"/LOGIN?lang_interface=en";
        TJSONObject request;
        request.AddPair(L"client_id", clientId);
        request.AddPair(L"client_secret", clientSecret);
        auto* scope = new TJSONArray;
        // The array is added first and filled afterwards. It is still filled before ToString, so
        // the text carries all five scopes.
        request.AddPair(L"scope", scope);
        for (const wchar_t* name : scopes)
            scope->Add(name);
        const UnicodeString text = request.ToString();
        // body is declared outside the first try so the second block can post it.
        body = JsonBody(text);
        TraceToDebugger(L"Wysyłanie żądania POST do: " + url);
        TraceToDebugger(L"Body: " + text);
    } catch (const std::exception& e) {
        return ApiResult(ApiStatus::UNKNOWN_ERROR, L"Unexpected error occurred: " + ExceptionMessage(e));
    }
    try {
        TStringStream response;
        const _di_IHTTPResponse reply = httpRequest->Post(url, body.get(), &response);
        if (reply)
            trace_login_reply(L"Otrzymano odpowiedź. Status code: ", *reply);
        const CheckedReply checked = CheckReply(reply.get(), login_rules());
        if (!checked.passed)
            return ApiResult(ApiStatus::RESPONSE_ERROR, checked.failure);
        UnicodeString address, security, temporary;
        const TJSONObject& object = *checked.Object();
        // All three members are required. If any is missing, the result is InvalidStructure and
        // none of the stored fields change, since they are assigned only afterwards.
        if (!RequiredText(object, L"url", address) || !RequiredText(object, L"security_id", security) ||
            !RequiredText(object, L"session_temp", temporary))
            return ApiResult(ApiStatus::RESPONSE_ERROR, InvalidStructure);
        RegisterSecret(security);
        RegisterSecret(temporary);
        // These values are kept for ShowAuthorizationWebsite and ObtainSessionToken.
        authorizationUrl = address;
        securityId = security;
        sessionTemp = temporary;
        return ApiResult(ApiStatus::SUCCESS, L"Temporary token obtained successfully");
    } catch (const std::exception& e) {
        return ApiResult(ApiStatus::CONNECTION_ERROR, L"Error while sending request: " + ExceptionMessage(e));
    }
}

ApiResult OrvantaApi::ShowAuthorizationWebsite()
{
    try {
        // A fresh temporary token is requested each time, so each call opens a new authorization
        // address.
        ApiResult result = RequestTemporaryToken();
        if (!result.IsSuccess())
            return result;
        if (!is_web_address(authorizationUrl)) {
            Trace(L"Login", L"Authorization URL refused, not an http or https address: " + authorizationUrl);
            return ApiResult(ApiStatus::RESPONSE_ERROR, L"Invalid authorization URL");
        }
        // The result of ShellExecuteW is not examined. Success here means only that the token was
        // obtained and the address passed the check.
        ShellExecuteW(nullptr, L"open", authorizationUrl.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        // Blocks the calling thread for two seconds before returning.
        Sleep(2000);
        return result;
    } catch (const std::exception& e) {
        return ApiResult(ApiStatus::UNKNOWN_ERROR, L"Unexpected error during connection: " + ExceptionMessage(e));
    }
}

ApiResult OrvantaApi::ObtainSessionToken()
{
    // Both values come from a successful RequestTemporaryToken. Logout clears them.
    if (securityId.IsEmpty() || sessionTemp.IsEmpty())
        return ApiResult(ApiStatus::AUTHENTICATION_ERROR,
                         L"Missing required authorization data: securityId or sessionTemp is empty");
    // This method has no try block, so an exception from Get reaches the caller.
    const UnicodeString url =
        baseUrl + L"/LOGIN/" + sessionTemp + L"?security_id=" + securityId + L"&lang_interface=en";
    TraceToDebugger(L"Sending GET request to: " + url);
    TStringStream response;
    const _di_IHTTPResponse reply = httpRequest->Get(url, &response);
    if (reply)
        trace_login_reply(L"Response received. Status code: ", *reply);
    const CheckedReply checked = CheckReply(reply.get(), login_rules());
    if (!checked.passed)
        return ApiResult(ApiStatus::RESPONSE_ERROR, checked.failure);
    UnicodeString session;
    if (!RequiredText(*checked.Object(), L"session_id", session))
        return ApiResult(ApiStatus::RESPONSE_ERROR, InvalidStructure);
    RegisterSecret(session);
    // sessionId is replaced only once session_id has been found.
    sessionId = session;
    return ApiResult(ApiStatus::SUCCESS, L"Session token obtained successfully");
}

void OrvantaApi::Logout()
{
    // Only local state is cleared; no request is sent to the server.
    sessionId = UnicodeString();
    sessionTemp = UnicodeString();
    securityId = UnicodeString();
    authorizationUrl = UnicodeString();
    userData = UserData();
    currentProjectId = 0;
    currentProjectName = UnicodeString();
    projects.clear();
    Trace(L"Logout", L"User logged out successfully");
}

ApiResult OrvantaApi::ObtainUserData()
{
    if (sessionId.IsEmpty())
        return ApiResult(ApiStatus::AUTHENTICATION_ERROR, L"Not authenticated. Please log in first.");
    try {
        httpRequest->CustomHeaders[L"Authorization"] = L"Bearer " + sessionId;
        TStringStream response;
        const _di_IHTTPResponse reply = httpRequest->Get(baseUrl + L"/SESSION?lang_interface=en", &response);
        if (!reply)
            return ApiResult(ApiStatus::RESPONSE_ERROR, L"No response from server");
        Trace(L"Response", L"Status code: " + UnicodeString(reply->StatusCode()));
        ReplyRules rules;
        rules.bodyInParseFailure = false;
        const CheckedReply checked = CheckReply(reply.get(), rules);
        if (!checked.passed)
            return ApiResult(ApiStatus::RESPONSE_ERROR, checked.failure);
        // The user fields must sit in an object named "record".
        const auto* record = dynamic_cast<const TJSONObject*>(checked.Object()->GetValue(L"record"));
        if (!record)
            return ApiResult(ApiStatus::RESPONSE_ERROR, InvalidStructure);
        // Filled aside, so that a member that does not convert leaves userData as it was.
        UserData user;
        ReadUserData(*record, user);
        userData = user;
        return ApiResult(ApiStatus::SUCCESS, L"Retrieved user data successfully");
    } catch (const std::exception& e) {
        return ApiResult(ApiStatus::UNKNOWN_ERROR, L"Unexpected error: " + ExceptionMessage(e));
    }
}

UserData* OrvantaApi::GetUserData()
{
    // An id above zero counts as loaded, so data is fetched once per login. Logout resets
    // userData, which makes the next call fetch again.
    if (userData.id > 0)
        return &userData;
    // On failure, an error box is shown and null is returned. Callers must check for null.
    if (!ObtainUserData().IsSuccess()) {
        MessageUtils::ShowError(get_text(hostHandle, "title_error"), get_text(hostHandle, "failed_get_user_data"));
        return nullptr;
    }
    // Points into this object, so it is valid only while the object lives.
    return &userData;
}

} // namespace OrvApi
