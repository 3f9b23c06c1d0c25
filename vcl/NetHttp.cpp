/*
 * Sends HTTP requests through WinHTTP and wraps each reply for the caller. TNetHTTPClient::Execute
 * breaks the URL into parts and opens the WinHTTP session on its first call, keeping it in
 * session_ for later calls. It then opens a connection and a request for this one call, merges the
 * headers, streams the body out in chunks and copies the reply into a content stream.
 * IHTTPResponse keeps the status, the parsed headers and a window (start and length) into that
 * stream, and frees the stream when it owns it. TNetHTTPRequest only adds its own headers and
 * hands the call to its Client; every failing WinHTTP step throws ENetHTTPClientException naming
 * the stage.
 */
#include "vcl/NetHttp.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <cstdio>

namespace vcl {

namespace {

// Replies are read in 64 KiB: Wine's WinHTTP itself limits a download, larger reads gain nothing.
constexpr DWORD transferChunk = 64 * 1024;
// Request bodies are read from their stream and written in 1 MiB: every WinHttpWriteData costs a
// round trip through Wine's WinHTTP, and at 64 KiB an upload took several times curl's time
// (bench/upload_bench.py measures it).
constexpr DWORD uploadChunk = 1024 * 1024;

// WinHTTP's text for its error codes lives in winhttp.dll; the system's table covers the rest.
UnicodeString winhttp_error_text(DWORD code)
{
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes FormatMessageW allocate the text and store its address
    // through the pointer passed as the buffer argument, so the result has to be released with
    // LocalFree.
    wchar_t* buffer = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                        FORMAT_MESSAGE_FROM_HMODULE;
    const DWORD length = FormatMessageW(flags, GetModuleHandleW(L"winhttp.dll"), code, 0,
                                        reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // Trim drops the line break that system message texts end with.
    UnicodeString text = length && buffer ? UnicodeString(buffer, int(length)).Trim() : UnicodeString();
    if (buffer)
        LocalFree(buffer);
    if (!text.IsEmpty())
        return text;
    // Not every system carries the texts (Wine has none): the common ones are named here.
    switch (code) {
    case ERROR_WINHTTP_TIMEOUT: return L"The operation timed out";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED: return L"The server name or address could not be resolved";
    case ERROR_WINHTTP_CANNOT_CONNECT: return L"A connection with the server could not be established";
    case ERROR_WINHTTP_CONNECTION_ERROR: return L"The connection with the server was reset or terminated";
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE: return L"The server response could not be parsed";
    case ERROR_WINHTTP_SECURE_FAILURE: return L"A security error occurred (the server's certificate is not trusted)";
    case ERROR_WINHTTP_REDIRECT_FAILED: return L"The redirection failed";
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME: return L"The URL scheme could not be recognized or is not supported";
    case ERROR_WINHTTP_INVALID_URL: return L"The URL is invalid";
    default: return L"WinHTTP error";
    }
}

// Must run straight after the failing call, before anything else resets the thread's last error; a
// timeout reads as "Error sending data: (12002) The operation timed out".
[[noreturn]] void raise_last_error(const wchar_t* stage)
{
    const DWORD code = GetLastError();
    throw ENetHTTPClientException(UnicodeString(stage) + L": (" + UnicodeString(int(code)) + L") " +
                                  winhttp_error_text(code));
}

// Closes a WinHTTP handle when the request ends, however it ends.
struct Handle {
    HINTERNET h = nullptr;
    // In Execute the request is declared after the connection, so it is closed first and the
    // connection after it.
    ~Handle()
    {
        if (h)
            WinHttpCloseHandle(h);
    }
};

UnicodeString query_header(HINTERNET request, DWORD info)
{
    // Two-call pattern: the first call with no buffer fails with ERROR_INSUFFICIENT_BUFFER and
    // sets size to the bytes needed, terminating null included.
    DWORD size = 0;
    WinHttpQueryHeaders(request, info, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size, WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0)
        return UnicodeString();
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryHeaders(request, info, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size,
                             WINHTTP_NO_HEADER_INDEX))
        return UnicodeString();
    // On success size counts the bytes without the null, so the string is cut to fit: for "OK" the
    // first call asks for 6 bytes (3 characters) and the second reports 4 (2 characters).
    text.resize(size / sizeof(wchar_t));
    return UnicodeString(std::move(text));
}

// The raw header block: the status line, then one "Name: value" per line.
TNetHeaders parse_headers(const UnicodeString& raw)
{
    TNetHeaders headers;
    const std::wstring& text = raw.str();
    // Starting at the first CRLF skips the status line. The block ends with an empty line, which
    // has no colon and adds nothing.
    size_t start = text.find(L"\r\n");
    while (start != std::wstring::npos && start + 2 < text.size()) {
        start += 2;
        size_t end = text.find(L"\r\n", start);
        const std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        const size_t colon = line.find(L':');
        if (colon != std::wstring::npos && colon > 0)
            headers.push_back({UnicodeString(line.substr(0, colon)).Trim(), UnicodeString(line.substr(colon + 1)).Trim()});
        start = end;
    }
    return headers;
}

// The code page of a charset name, 0 when this layer does not know it.
unsigned charset_code_page(const UnicodeString& charset)
{
    static const struct {
        const wchar_t* name;
        unsigned codePage;
    } known[] = {
        {L"utf-8", 65001},       {L"utf8", 65001},         {L"us-ascii", 20127},     {L"iso-8859-1", 28591},
        {L"iso-8859-2", 28592},  {L"windows-1250", 1250}, {L"windows-1251", 1251}, {L"windows-1252", 1252},
        {L"utf-16", 1200},       {L"utf-16le", 1200},      {L"utf-16be", 1201},
    };
    // Names are matched without regard to case, so "UTF-8" and "utf-8" give the same code page.
    for (const auto& entry : known)
        if (SameText(charset, entry.name))
            return entry.codePage;
    return 0;
}

} // namespace

// ---- IHTTPResponse ---------------------------------------------------------------------------

IHTTPResponse::IHTTPResponse(int statusCode, UnicodeString statusText, TNetHeaders headers, TStream* content,
                             std::int64_t contentStart, std::int64_t contentLength, bool ownsContent)
    : statusCode_(statusCode), statusText_(std::move(statusText)), headers_(std::move(headers)), content_(content),
      contentStart_(contentStart), contentLength_(contentLength), ownsContent_(ownsContent)
{
}

IHTTPResponse::~IHTTPResponse()
{
    // The stream is owned only when Execute made its own memory stream; a stream the caller
    // supplied is never freed here.
    if (ownsContent_)
        Free(content_);
}

UnicodeString IHTTPResponse::HeaderValue(const UnicodeString& name) const
{
    for (const auto& header : headers_)
        if (SameText(header.Name, name))
            return header.Value;
    return UnicodeString();
}

bool IHTTPResponse::ContainsHeader(const UnicodeString& name) const
{
    return std::any_of(headers_.begin(), headers_.end(), [&](const auto& h) { return SameText(h.Name, name); });
}

UnicodeString IHTTPResponse::MimeType() const
{
    const UnicodeString type = HeaderValue(L"Content-Type");
    const int semicolon = type.Pos(L";");
    // Pos is 1-based and 0 when there is no semicolon: "text/html; charset=utf-8" has it at 10, so
    // SubString(1, 9) gives "text/html".
    return (semicolon ? type.SubString(1, semicolon - 1) : type).Trim();
}

UnicodeString IHTTPResponse::ContentCharSet() const
{
    // The whole value is lowercased first, so the charset comes back in lower case: `text/html;
    // charset="UTF-8"` gives "utf-8" once the quotes are stripped below.
    const std::wstring type = LowerCase(HeaderValue(L"Content-Type")).str();
    const size_t at = type.find(L"charset=");
    if (at == std::wstring::npos)
        return UnicodeString();
    std::wstring value = type.substr(at + 8);
    value = value.substr(0, value.find(L';'));
    UnicodeString charset = UnicodeString(value).Trim();
    if (charset.Length() >= 2 && charset[1] == L'"' && charset[charset.Length()] == L'"')
        charset = charset.SubString(2, charset.Length() - 2);
    return charset;
}

UnicodeString IHTTPResponse::ContentAsString(TEncoding* encoding) const
{
    if (!content_ || contentLength_ <= 0)
        return UnicodeString();
    // Only this response's window is read, starting at contentStart_. The stream's position is
    // restored afterwards, and a short read shrinks the buffer to what arrived.
    TBytes bytes(static_cast<size_t>(contentLength_));
    const std::int64_t position = content_->Position();
    content_->SetPosition(contentStart_);
    const int read = content_->Read(bytes.data(), int(bytes.size()));
    content_->SetPosition(position);
    bytes.resize(size_t(std::max(read, 0)));

    TEncoding* owned = nullptr;
    if (!encoding) {
        const unsigned codePage = charset_code_page(ContentCharSet());
        // With no charset, or one the table lacks, the text is decoded as UTF-8.
        encoding = owned = TEncoding::GetEncoding(codePage ? codePage : 65001);
    }
    // The offset returned here is used to skip a leading byte-order mark, so it does not show up
    // in the text.
    const int mark = TEncoding::GetBufferEncoding(bytes, encoding);
    UnicodeString text;
    // Only an encoding made here is freed, on success and on a throw alike; an encoding passed in
    // by the caller stays the caller's.
    try {
        text = encoding->GetString(bytes, mark, int(bytes.size()) - mark);
    } catch (...) {
        Free(owned);
        throw;
    }
    Free(owned);
    return text;
}

// ---- TCustomHeaders --------------------------------------------------------------------------

UnicodeString& TCustomHeaders::operator[](const UnicodeString& name)
{
    // An absent name is added with an empty value, so assigning through the returned reference
    // creates the header. A name that is already there keeps its first spelling.
    for (auto& header : items_)
        if (SameText(header.Name, name))
            return header.Value;
    items_.push_back({name, UnicodeString()});
    return items_.back().Value;
}

UnicodeString TCustomHeaders::Value(const UnicodeString& name) const
{
    for (const auto& header : items_)
        if (SameText(header.Name, name))
            return header.Value;
    return UnicodeString();
}

// ---- TNetHTTPClient --------------------------------------------------------------------------

TNetHTTPClient::TNetHTTPClient(TComponent* owner) : TComponent(owner) {}

TNetHTTPClient::~TNetHTTPClient()
{
    // The session is shared by every Execute call of this client and closed only here.
    if (session_)
        WinHttpCloseHandle(static_cast<HINTERNET>(session_));
}

_di_IHTTPResponse TNetHTTPClient::Execute(const UnicodeString& method, const UnicodeString& url, TStream* source,
                                          TStream* responseContent, const TNetHeaders& headers)
{
    // The address's parts. No message names the address: it may carry a token.
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof(parts);
    // Lengths of -1 with null pointers make WinHttpCrackUrl return pointers into url instead of
    // copying, so host and object are copied out below.
    parts.dwSchemeLength = DWORD(-1);
    parts.dwHostNameLength = DWORD(-1);
    parts.dwUrlPathLength = DWORD(-1);
    parts.dwExtraInfoLength = DWORD(-1);
    if (!WinHttpCrackUrl(url.c_str(), DWORD(url.Length()), 0, &parts) || parts.dwHostNameLength == 0 ||
        (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS))
        throw ENetHTTPClientException(L"Malformed URL");
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring object(parts.lpszUrlPath, parts.dwUrlPathLength);
    // The extra info is the query part; an address with neither path nor query asks for "/".
    object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (object.empty())
        object = L"/";

    if (!session_) {
        session_ = WinHttpOpen(UserAgent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                               WINHTTP_NO_PROXY_BYPASS, 0);
        if (!session_)
            raise_last_error(L"Error sending data");
    }
    HINTERNET session = static_cast<HINTERNET>(session_);
    // Runs on every call, so changes to the timeout fields apply to the next request; the resolve
    // timeout is passed as 0.
    WinHttpSetTimeouts(session, 0, ConnectionTimeout, SendTimeout, ResponseTimeout);

    Handle connection{WinHttpConnect(session, host.c_str(), parts.nPort, 0)};
    if (!connection.h)
        raise_last_error(L"Error sending data");
    Handle request{WinHttpOpenRequest(connection.h, method.c_str(), object.c_str(), nullptr, WINHTTP_NO_REFERER,
                                      WINHTTP_DEFAULT_ACCEPT_TYPES,
                                      parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0)};
    if (!request.h)
        raise_last_error(L"Error sending data");

    // The client's headers, then the request's own, each name once, the later value winning.
    TNetHeaders all = CustomHeaders.Items();
    for (const auto& header : headers) {
        auto same = std::find_if(all.begin(), all.end(), [&](const auto& h) { return SameText(h.Name, header.Name); });
        if (same != all.end())
            same->Value = header.Value;
        else
            all.push_back(header);
    }
    std::int64_t bodySize = source ? source->Size() : 0;
    DWORD totalLength = DWORD(bodySize);
    // 0xFFFFFFFF is WINHTTP_IGNORE_REQUEST_TOTAL_LENGTH itself, so the largest length WinHTTP can
    // be told directly is one less.
    if (bodySize > std::int64_t(0xFFFFFFFEu)) {
        // A body of 4 GiB or more does not fit WinHTTP's length argument: it is announced here.
        all.push_back({L"Content-Length", UnicodeString(static_cast<long long>(bodySize))});
        totalLength = WINHTTP_IGNORE_REQUEST_TOTAL_LENGTH;
    }
    std::wstring block;
    for (const auto& header : all)
        block += header.Name.str() + L": " + header.Value.str() + L"\r\n";
    // With ADD and REPLACE together, a header WinHTTP already has under the same name is replaced
    // rather than sent twice.
    if (!block.empty() && !WinHttpAddRequestHeaders(request.h, block.c_str(), DWORD(block.size()),
                                                    WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE))
        raise_last_error(L"Error sending data");

    // Only the total length is announced here; the body follows through WinHttpWriteData.
    if (!WinHttpSendRequest(request.h, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, totalLength, 0))
        raise_last_error(L"Error sending data");
    if (bodySize > 0) {
        // The buffer is no larger than the body: a 300 KB body gets one 300 KB buffer and a single
        // write.
        std::vector<Byte> chunk(size_t(std::min<std::int64_t>(bodySize, uploadChunk)));
        // The whole stream is sent from its start, whatever its position was.
        source->SetPosition(0);
        for (std::int64_t left = bodySize; left > 0;) {
            const int read = source->Read(chunk.data(), int(std::min<std::int64_t>(left, std::int64_t(chunk.size()))));
            // The length has already been announced, so a stream that runs out early ends the call
            // with an error instead of a request the server would wait on.
            if (read <= 0)
                throw ENetHTTPClientException(L"Error sending data: the request body ended early");
            DWORD written = 0;
            if (!WinHttpWriteData(request.h, chunk.data(), DWORD(read), &written) || written != DWORD(read))
                raise_last_error(L"Error sending data");
            left -= read;
        }
    }
    if (!WinHttpReceiveResponse(request.h, nullptr))
        raise_last_error(L"Error receiving data");

    DWORD status = 0, size = sizeof(status);
    // With FLAG_NUMBER the status arrives as a DWORD in status instead of as text.
    WinHttpQueryHeaders(request.h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                        &status, &size, WINHTTP_NO_HEADER_INDEX);
    const UnicodeString statusText = query_header(request.h, WINHTTP_QUERY_STATUS_TEXT);
    TNetHeaders replyHeaders = parse_headers(query_header(request.h, WINHTTP_QUERY_RAW_HEADERS_CRLF));

    const bool ownsContent = responseContent == nullptr;
    TStream* content = ownsContent ? New<TMemoryStream>() : responseContent;
    // The guard frees a stream made here if reading throws; it holds nothing when the caller
    // supplied the stream.
    std::unique_ptr<TStream, void (*)(TStream*)> guard(ownsContent ? content : nullptr, [](TStream* s) { vcl::Free(s); });
    // The caller's stream may already hold data, so the response keeps the start and count of just
    // the bytes written by this call.
    const std::int64_t start = content->Position();
    std::int64_t received = 0;
    std::vector<Byte> buffer(transferChunk);
    for (;;) {
        DWORD read = 0;
        if (!WinHttpReadData(request.h, buffer.data(), transferChunk, &read))
            raise_last_error(L"Error receiving data");
        // A read of zero bytes marks the end of the reply.
        if (read == 0)
            break;
        content->WriteBuffer(buffer.data(), int(read));
        received += read;
    }
    // Ownership passes to the response, which frees the stream when ownsContent is set.
    guard.release();
    return std::make_shared<IHTTPResponse>(int(status), statusText, std::move(replyHeaders), content, start, received,
                                           ownsContent);
}

// ---- TNetHTTPRequest -------------------------------------------------------------------------

TNetHTTPRequest::TNetHTTPRequest(TComponent* owner) : TComponent(owner) {}

_di_IHTTPResponse TNetHTTPRequest::Get(const UnicodeString& url, TStream* responseContent, const TNetHeaders& headers)
{
    return send(L"GET", url, nullptr, responseContent, headers);
}

_di_IHTTPResponse TNetHTTPRequest::Post(const UnicodeString& url, TStream* source, TStream* responseContent,
                                        const TNetHeaders& headers)
{
    return send(L"POST", url, source, responseContent, headers);
}

_di_IHTTPResponse TNetHTTPRequest::send(const UnicodeString& method, const UnicodeString& url, TStream* source,
                                        TStream* responseContent, const TNetHeaders& headers)
{
    if (!Client)
        throw ENetHTTPRequestException(L"The request has no client");
    // The request's headers come before the call's. Execute lets later names win over the
    // client's, so the call's headers win over the request's, and both win over the client's.
    TNetHeaders all = CustomHeaders.Items();
    all.insert(all.end(), headers.begin(), headers.end());
    return Client->Execute(method, url, source, responseContent, all);
}

} // namespace vcl
