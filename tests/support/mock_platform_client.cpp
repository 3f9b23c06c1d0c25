/*
 * Talks to the mock platform's control paths over WinHTTP alone, so none of the HTTP layer under
 * test is involved. control is the single way out: it splits the origin taken from
 * ORVANTA_MOCK_URL, sends one request to /__control/<name> with an optional JSON body, reads the
 * whole reply and throws unless the status is 200. reset, fault, requests and open_session are
 * thin callers of control. requests turns the recorded list into Request values and decodes their
 * base64 bodies, and open_session pulls session_id out of its reply. Handle closes each WinHTTP
 * handle on scope exit, so the throw paths release them too.
 */
#include "mock_platform_client.h"

#include "vcl/Json.h"

#include <windows.h>
#include <wincrypt.h>
#include <winhttp.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace mock_platform {

namespace {

// Closes its handle on destruction when it is non-null. In control the handles are declared
// session, connection, request, so they close in the reverse order.
struct Handle {
    HINTERNET h = nullptr;
    ~Handle()
    {
        if (h)
            WinHttpCloseHandle(h);
    }
};

std::string utf8(const std::wstring& text) { return vcl::UTF8String(vcl::UnicodeString(text)).str(); }
std::string utf8(const vcl::UnicodeString& text) { return vcl::UTF8String(text).str(); }

// Decodes in two passes. The first call passes no buffer and only learns the size, and the second
// fills the string. The final resize keeps only the byte count the second call reports. Empty text
// returns empty bytes without calling the API.
std::string base64_decode(const std::string& text)
{
    if (text.empty())
        return {};
    DWORD size = 0;
    // A first-pass failure means the text is not base64 and is reported as such. The second call's
    // result is not checked.
    if (!CryptStringToBinaryA(text.c_str(), DWORD(text.size()), CRYPT_STRING_BASE64, nullptr, &size, nullptr, nullptr))
        throw std::runtime_error("mock request record: body is not base64");
    std::string bytes(size, '\0');
    CryptStringToBinaryA(text.c_str(), DWORD(text.size()), CRYPT_STRING_BASE64,
                         reinterpret_cast<BYTE*>(bytes.data()), &size, nullptr, nullptr);
    bytes.resize(size);
    return bytes;
}

bool same_text(const std::string& a, const std::string& b)
{
    // The lengths must match first, so "Host" never matches "Hostname". The bytes are then
    // compared case-insensitively.
    return a.size() == b.size() && _strnicmp(a.c_str(), b.c_str(), a.size()) == 0;
}

} // namespace

// Returns the first match in received order. Absent and empty give the same "", and has_header
// tells the two apart.
std::string Request::header(const std::string& name) const
{
    for (const auto& [n, v] : headers)
        if (same_text(n, name))
            return v;
    return {};
}

bool Request::has_header(const std::string& name) const
{
    for (const auto& [n, v] : headers)
        if (same_text(n, name))
            return true;
    return false;
}

std::wstring origin()
{
    const wchar_t* value = _wgetenv(L"ORVANTA_MOCK_URL");
    return value ? value : L"";
}

// An unset or empty ORVANTA_MOCK_URL yields "" rather than a bare "/v1/ORVANTA" path.
std::wstring api_url() { return origin().empty() ? L"" : origin() + L"/v1/ORVANTA"; }

std::string control(const std::wstring& method, const std::wstring& name, const std::string& json_body)
{
    const std::wstring base = origin();
    wchar_t host[256] = {};
    URL_COMPONENTS url{};
    url.dwStructSize = sizeof(url);
    url.lpszHostName = host;
    url.dwHostNameLength = 256;
    // An unset variable and an address WinHttpCrackUrl rejects throw the same error, before any
    // handle is opened. The host name is copied into the 256-character host buffer.
    if (base.empty() || !WinHttpCrackUrl(base.c_str(), 0, 0, &url))
        throw std::runtime_error("ORVANTA_MOCK_URL is not set: run the test through with_mock_platform.py");
    Handle session{WinHttpOpen(L"mock-control", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0)};
    // Resolve, connect and send each get 10 seconds, and receiving the reply gets 30.
    WinHttpSetTimeouts(session.h, 10000, 10000, 10000, 30000);
    Handle connection{WinHttpConnect(session.h, host, url.nPort, 0)};
    const std::wstring path = L"/__control/" + name;
    Handle request{WinHttpOpenRequest(connection.h, method.c_str(), path.c_str(), nullptr, nullptr, nullptr,
                                      url.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0)};
    if (url.nScheme == INTERNET_SCHEME_HTTPS) {
        // The control side need not trust the test CA: only the layer under test must.
        DWORD flags = SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_IGNORE_CERT_CN_INVALID |
                      SECURITY_FLAG_IGNORE_CERT_DATE_INVALID | SECURITY_FLAG_IGNORE_CERT_WRONG_USAGE;
        WinHttpSetOption(request.h, WINHTTP_OPTION_SECURITY_FLAGS, &flags, sizeof(flags));
    }
    // With a body, one Content-Type line is added, and DWORD(-1) tells WinHTTP the header string
    // is null-terminated. The body size is passed both as the optional data length and as the
    // total length, so the whole body goes out in this one call.
    const wchar_t* headers = json_body.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : L"Content-Type: application/json\r\n";
    if (!request.h ||
        !WinHttpSendRequest(request.h, headers, headers ? DWORD(-1L) : 0, (void*)json_body.data(),
                            DWORD(json_body.size()), DWORD(json_body.size()), 0) ||
        !WinHttpReceiveResponse(request.h, nullptr))
        throw std::runtime_error("the mock platform cannot be reached: error " + std::to_string(GetLastError()));
    DWORD status = 0, size = sizeof(status);
    // The status is asked for as a number. If the query fails, status stays 0, and the check below
    // throws.
    WinHttpQueryHeaders(request.h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, nullptr, &status, &size,
                        nullptr);
    std::string reply;
    char buffer[65536];
    DWORD read = 0;
    // Reads until WinHttpReadData fails or reports 0 bytes, the end of the body, appending each
    // chunk of up to 64 KiB.
    while (WinHttpReadData(request.h, buffer, sizeof(buffer), &read) && read)
        reply.append(buffer, read);
    // The error text carries the reply body, so the mock's own explanation shows up in the test
    // failure.
    if (status != 200)
        throw std::runtime_error("control " + utf8(name) + ": " + std::to_string(status) + " " + reply);
    return reply;
}

void reset() { control(L"POST", L"reset"); }

void fault(const std::string& json) { control(L"POST", L"faults", json); }

std::vector<Request> requests()
{
    // since=0 asks for the whole record kept since the last reset.
    const std::string reply = control(L"GET", L"requests?since=0");
    std::unique_ptr<vcl::TJSONValue> value(vcl::TJSONObject::ParseJSONValue(vcl::UTF8String(reply)));
    // An unparseable reply or one without a "requests" array throws.
    auto* list = value ? value->GetValue<vcl::TJSONArray*>(L"requests") : nullptr;
    if (!list)
        throw std::runtime_error("the request record is not JSON");
    std::vector<Request> result;
    for (vcl::TJSONValue* item : *list) {
        Request r;
        r.method = utf8(item->GetValue<vcl::UnicodeString>(L"method"));
        r.target = utf8(item->GetValue<vcl::UnicodeString>(L"target"));
        r.path = utf8(item->GetValue<vcl::UnicodeString>(L"path"));
        auto* query = item->FindValue(L"query");
        // A missing or null query becomes "", which matches the Request field's rule for a target
        // without "?".
        r.query = query && !query->Null() ? utf8(query->Value()) : "";
        // Each header is a two-element array, read by index as name [0] and value [1], which keeps
        // duplicates and their order.
        for (vcl::TJSONValue* pair : *item->GetValue<vcl::TJSONArray*>(L"headers"))
            r.headers.emplace_back(utf8(pair->GetValue<vcl::UnicodeString>(L"[0]")),
                                   utf8(pair->GetValue<vcl::UnicodeString>(L"[1]")));
        auto* body = item->FindValue(L"body_base64");
        // A null or absent body_base64 gives an empty body. Otherwise the exact bytes are decoded
        // back.
        r.body = body && !body->Null() ? base64_decode(utf8(body->Value())) : "";
        result.push_back(std::move(r));
    }
    return result;
}

std::string open_session(int user_id)
{
    // The JSON is built by hand. user_id is an integer, so nothing needs escaping.
    const std::string reply = control(L"POST", L"session", "{\"user_id\":" + std::to_string(user_id) + "}");
    std::unique_ptr<vcl::TJSONValue> value(vcl::TJSONObject::ParseJSONValue(vcl::UTF8String(reply)));
    // A reply that does not parse yields "" instead of throwing.
    return value ? utf8(value->GetValue<vcl::UnicodeString>(L"session_id")) : "";
}

} // namespace mock_platform
