// Stand-in for the VCL's HTTP client components (TNetHTTPClient, TNetHTTPRequest) over WinHTTP.
// A request blocks until the whole reply has arrived. Any reply is an answer, whatever its status
// code: only a failure to exchange the request and its reply (no connection, a refused
// certificate, a dropped connection, a time-out) raises, an ENetHTTPClientException whose message
// carries WinHTTP's error code and text. HTTPS certificates are checked by the system; redirects
// are followed; the system's proxy settings apply.
#pragma once

#include "vcl/ClassesComponent.h"
#include "vcl/ClassesStreams.h"
#include "vcl/SysUtils.h"
#include "vcl/System.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vcl {

VCL_EXCEPTION(ENetException, Exception);
VCL_EXCEPTION(ENetHTTPException, ENetException);
// The request and its reply could not be exchanged: "Error sending data: (12029) <text>",
// "Error receiving data: (12030) <text>", "Malformed URL".
VCL_EXCEPTION(ENetHTTPClientException, ENetHTTPException);
// A request component used without its client.
VCL_EXCEPTION(ENetHTTPRequestException, ENetHTTPException);

struct TNameValuePair {
    UnicodeString Name;
    UnicodeString Value;
};
// Header lines in the order sent or received.
using TNetHeaders = std::vector<TNameValuePair>;

// The reply to one request. Its body went into the content stream: the caller's stream when the
// request was given one (written from that stream's position on, which must outlive the reply),
// else a memory stream that the reply owns.
class IHTTPResponse {
public:
    IHTTPResponse(int statusCode, UnicodeString statusText, TNetHeaders headers, TStream* content,
                  std::int64_t contentStart, std::int64_t contentLength, bool ownsContent);
    ~IHTTPResponse();
    IHTTPResponse(const IHTTPResponse&) = delete;
    IHTTPResponse& operator=(const IHTTPResponse&) = delete;

    int StatusCode() const { return statusCode_; }
    UnicodeString StatusText() const { return statusText_; }
    // Every reply header, in the order received (the status line not included).
    const TNetHeaders& Headers() const { return headers_; }
    // The value of the first header of that name (names compare without regard to case); "" when absent.
    UnicodeString HeaderValue(const UnicodeString& name) const;
    bool ContainsHeader(const UnicodeString& name) const;
    // The media type and the charset of "Content-Type" ("application/json", "utf-8"); "" when absent.
    UnicodeString MimeType() const;
    UnicodeString ContentCharSet() const;
    TStream* ContentStream() const { return content_; }
    // The number of body bytes received.
    std::int64_t ContentLength() const { return contentLength_; }
    // The body as text: in `encoding` when one is given, else in the reply's charset (UTF-8 when it
    // names none or one this layer does not know); a byte-order mark of that encoding is skipped.
    // The content stream's position is left as it was.
    UnicodeString ContentAsString(TEncoding* encoding = nullptr) const;

private:
    int statusCode_;
    UnicodeString statusText_;
    TNetHeaders headers_;
    TStream* content_;
    std::int64_t contentStart_;
    std::int64_t contentLength_;
    bool ownsContent_;
};
// Replies are shared: the last holder frees the reply (and the memory stream it owns).
using _di_IHTTPResponse = std::shared_ptr<IHTTPResponse>;

// The header values a component sends with every request, until they are set again. Names
// compare without regard to case; CustomHeaders[L"Accept"] = L"*/*" adds or replaces a header.
class TCustomHeaders {
public:
    UnicodeString& operator[](const UnicodeString& name);
    // The value of that header; "" when it was never set.
    UnicodeString Value(const UnicodeString& name) const;
    const TNetHeaders& Items() const { return items_; }

private:
    TNetHeaders items_;
};

// The connection side: one WinHTTP session, its time-outs and user agent.
class TNetHTTPClient : public TComponent {
public:
    explicit TNetHTTPClient(TComponent* owner);
    ~TNetHTTPClient() override;

    // Milliseconds allowed to connect, to send and to wait for each part of the reply; 0 = no limit.
    int ConnectionTimeout = 60000;
    int SendTimeout = 60000;
    int ResponseTimeout = 60000;
    UnicodeString UserAgent = L"NetHTTPClient/1.0";
    // Sent with every request of this client; a request's own header of the same name wins.
    TCustomHeaders CustomHeaders;

    // Sends `method` to `url` with `headers` and the whole of `source` (from its start; null = no
    // body) and returns the reply, its body written to `responseContent` (null = a memory stream
    // of the reply's own). ENetHTTPClientException when the exchange fails.
    _di_IHTTPResponse Execute(const UnicodeString& method, const UnicodeString& url, TStream* source,
                              TStream* responseContent, const TNetHeaders& headers);

private:
    void* session_ = nullptr;
};

// One request setup (its client and its custom headers) used for any number of requests.
class TNetHTTPRequest : public TComponent {
public:
    explicit TNetHTTPRequest(TComponent* owner);

    // The client that sends this component's requests (not owned).
    TNetHTTPClient* Client = nullptr;
    TCustomHeaders CustomHeaders;

    // GET url; `headers` are added to the custom headers for this request only.
    _di_IHTTPResponse Get(const UnicodeString& url, TStream* responseContent = nullptr,
                          const TNetHeaders& headers = {});
    // POST url with the whole of `source` as the body (null or empty = an empty body).
    _di_IHTTPResponse Post(const UnicodeString& url, TStream* source, TStream* responseContent = nullptr,
                           const TNetHeaders& headers = {});

private:
    _di_IHTTPResponse send(const UnicodeString& method, const UnicodeString& url, TStream* source,
                           TStream* responseContent, const TNetHeaders& headers);
};

} // namespace vcl
