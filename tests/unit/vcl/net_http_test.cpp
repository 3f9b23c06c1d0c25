// The HTTP components against the mock platform (run through with_mock_platform.py), whose record
// of received requests shows what went over the wire.
#include "vcl/NetHttp.h"

#include "mock_platform_client.h"

#include <doctest/doctest.h>

#include <string>

using namespace vcl;

namespace {

// Turns text into UTF-8 for CAPTURE output.
std::string utf8(const UnicodeString& text) { return UTF8String(text).str(); }
// Prefixes the mock platform's origin to a path, so each test reaches whichever server the run
// started.
UnicodeString at(const std::wstring& path) { return mock_platform::origin() + path; }

// A client and a request bound to it, freed at the end of the test.
struct Components {
    // Created with no owner; the destructor frees the request first, while the client it points to
    // still exists.
    TNetHTTPClient* client = New<TNetHTTPClient>(nullptr);
    TNetHTTPRequest* request = New<TNetHTTPRequest>(nullptr);
    Components() { request->Client = client; }
    ~Components()
    {
        request->Free();
        client->Free();
    }
};

// Reads the whole stream from position 0, leaving the position at the end; an empty stream skips
// ReadBuffer.
std::string bytes_of(TStream& stream)
{
    std::string bytes(size_t(stream.Size()), '\0');
    stream.SetPosition(0);
    if (!bytes.empty())
        stream.ReadBuffer(bytes.data(), int(bytes.size()));
    return bytes;
}

// Base64 with = padding: a final group of one byte gives two digits and ==, of two bytes three
// digits and =.
std::string base64(const std::string& bytes)
{
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        unsigned n = unsigned(Byte(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= unsigned(Byte(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= unsigned(Byte(bytes[i + 2]));
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// Adds i/251 to i*7 so the sequence does not repeat every 256 bytes, and a dropped or misplaced
// block changes the compared bytes; for example i=251 gives (1757+1)&255 = 222.
std::string pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// Temp path plus the given name, with no unique part.
UnicodeString temp_file(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return UnicodeString(folder) + name;
}

} // namespace

TEST_CASE("custom headers go with every request until set again; a call's own headers with that call only")
{
    // Clears the mock's record so seen holds only this test's requests.
    mock_platform::reset();
    Components c;
    c.request->CustomHeaders[L"Accept"] = L"application/json";
    c.request->CustomHeaders[L"X-Probe"] = L"one";
    // No session: the platform answers 401, and that is an answer, not an exception.
    CHECK(c.request->Get(at(L"/v1/ORVANTA/SESSION"))->StatusCode() == 401);
    // Setting the lower-case name replaces the existing X-Probe rather than adding a second
    // header.
    c.request->CustomHeaders[L"x-probe"] = L"two"; // names compare without regard to case
    // The call's own headers apply once; its Accept replaces the stored one for this request only.
    c.request->Get(at(L"/v1/ORVANTA/SESSION"), nullptr, {{L"X-Once", L"1"}, {L"Accept", L"*/*"}});
    c.request->Get(at(L"/v1/ORVANTA/SESSION"));

    const auto seen = mock_platform::requests();
    REQUIRE(seen.size() == 3);
    CHECK(seen[0].header("X-Probe") == "one");
    CHECK(seen[0].header("Accept") == "application/json");
    CHECK(seen[1].header("X-Probe") == "two");
    CHECK(seen[1].header("X-Once") == "1");
    CHECK(seen[1].header("Accept") == "*/*");
    CHECK(seen[2].header("X-Probe") == "two");
    CHECK_FALSE(seen[2].has_header("X-Once"));
    CHECK(seen[2].header("Accept") == "application/json");
    for (const auto& r : seen)
        CHECK(r.method == "GET");
}

TEST_CASE("a reply of any status carries its status, its headers in order and its body, however framed")
{
    const char* framings[] = {"length", "chunked", "close"};
    const int statuses[] = {200, 201, 404, 500};
    for (const char* framing : framings)
        for (int status : statuses) {
            CAPTURE(framing);
            CAPTURE(status);
            mock_platform::reset();
            // Tells the mock to answer this path with the given status, framing, headers and body.
            mock_platform::fault(std::string("{\"path\":\"/v1/ORVANTA/SESSION\",\"status\":") + std::to_string(status) +
                                 ",\"framing\":\"" + framing +
                                 "\",\"headers\":{\"X-First\":\"1\",\"X-Second\":\"2\"},\"body\":\"za\\u017c\\u00f3\\u0142\\u0107 {\"}");
            Components c;
            const _di_IHTTPResponse reply = c.request->Get(at(L"/v1/ORVANTA/SESSION"));
            REQUIRE(reply);
            CHECK(reply->StatusCode() == status);
            CHECK(reply->ContentAsString() == L"zażółć {");
            // ContentLength counts bytes: the 8 characters of the body take 12 bytes in UTF-8.
            CHECK(reply->ContentLength() == 12);
            CHECK(reply->MimeType() == L"text/plain");
            CHECK(reply->ContentCharSet() == L"utf-8");
            CHECK(reply->HeaderValue(L"x-first") == L"1");
            // X-Second must come straight after X-First, showing the reply keeps its headers in
            // order.
            int first = -1, second = -1;
            for (int i = 0; i < int(reply->Headers().size()); ++i) {
                if (reply->Headers()[i].Name == L"X-First") first = i;
                if (reply->Headers()[i].Name == L"X-Second") second = i;
            }
            CHECK(first >= 0);
            CHECK(second == first + 1);
        }
}

TEST_CASE("POST sends the whole body stream from its start, from memory or from a file")
{
    mock_platform::reset();
    Components c;
    TMemoryStream memory;
    const std::string small = pattern(1000);
    memory.WriteBuffer(small.data(), int(small.size())); // the position is left at the end
    c.request->Post(at(L"/v1/ORVANTA/contributions"), &memory);

    TMemoryStream empty;
    // An empty stream and a null stream both send an empty body.
    c.request->Post(at(L"/apiupload.asp?container=x&document_index=0&endpoint=true&remove=false"), &empty);
    c.request->Post(at(L"/apiupload.asp?container=y"), nullptr);

    // Larger than one transfer piece, read from a file.
    const std::string large = pattern(300 * 1024 + 17);
    const UnicodeString path = temp_file(L"net_http_upload.bin");
    {
        // The scope closes the file before it is reopened for reading.
        TFileStream file(path, fmCreate);
        file.WriteBuffer(large.data(), int(large.size()));
    }
    {
        TFileStream file(path, fmOpenRead | fmShareDenyWrite);
        c.request->Post(at(L"/apiupload.asp?container=z&document_index=0"), &file, nullptr,
                        {{L"Content-Type", L"application/octet-stream"}});
    }
    DeleteFileW(path.c_str());

    const auto seen = mock_platform::requests();
    REQUIRE(seen.size() == 4);
    CHECK(seen[0].method == "POST");
    CHECK(seen[0].body == small);
    // Post sends all 1000 bytes, although the stream's position was at its end.
    CHECK(seen[0].header("Content-Length") == "1000");
    CHECK(seen[1].body.empty());
    CHECK(seen[1].query == "container=x&document_index=0&endpoint=true&remove=false");
    CHECK(seen[2].body.empty());
    CHECK(seen[3].body == large);
    CHECK(seen[3].header("Content-Type") == "application/octet-stream");
}

TEST_CASE("a reply body goes into the caller's stream, from its position on")
{
    mock_platform::reset();
    const std::string bytes = pattern(200 * 1024 + 3);
    // body_base64 lets the mock send arbitrary bytes.
    mock_platform::fault("{\"path\":\"/direct/1\",\"body_base64\":\"" + base64(bytes) + "\"}");
    const UnicodeString path = temp_file(L"net_http_download.bin");
    {
        Components c;
        TFileStream file(path, fmCreate);
        // HEAD is written first, so the body must be appended from position 4 without overwriting
        // it.
        file.WriteBuffer("HEAD", 4);
        const _di_IHTTPResponse reply = c.request->Get(at(L"/direct/1"), &file);
        CHECK(reply->StatusCode() == 200);
        CHECK(reply->ContentLength() == std::int64_t(bytes.size()));
        CHECK(reply->ContentStream() == &file);
        CHECK(file.Position() == std::int64_t(bytes.size()) + 4);
        // ANSI maps each byte to one character, so the length equals the byte count; the stream's
        // position is left as it was.
        CHECK(reply->ContentAsString(TEncoding::ANSI).Length() == int(bytes.size()));
        CHECK(file.Position() == std::int64_t(bytes.size()) + 4); // left where it was
    }
    {
        TFileStream file(path, fmOpenRead);
        CHECK(bytes_of(file) == "HEAD" + bytes);
    }
    DeleteFileW(path.c_str());
}

TEST_CASE("a failed exchange raises ENetHTTPClientException with WinHTTP's code and text")
{
    mock_platform::reset();
    Components c;
    SUBCASE("a refused connection")
    {
        // Port 1 of the loopback address: nothing listens there.
        try {
            c.request->Get(L"http://127.0.0.1:1/v1/ORVANTA/SESSION");
            FAIL("no exception");
        } catch (const ENetHTTPClientException& e) {
            CAPTURE(utf8(e.Message));
            // Pos returning 1 means the message starts with this prefix; the 28-character prefix
            // must be followed by text.
            CHECK(e.Message.Pos(L"Error sending data: (12029) ") == 1);
            CHECK(e.Message.Length() > 28);
        }
    }
    SUBCASE("a connection dropped without a reply")
    {
        mock_platform::fault("{\"path\":\"/v1/ORVANTA/SESSION\",\"drop\":true}");
        try {
            c.request->Get(at(L"/v1/ORVANTA/SESSION"));
            FAIL("no exception");
        } catch (const ENetHTTPClientException& e) {
            CAPTURE(utf8(e.Message));
            CHECK(e.Message.Pos(L"Error receiving data: (") == 1);
        }
    }
    SUBCASE("an address that is not an http or https address")
    {
        for (const wchar_t* url : {L"ftp://127.0.0.1/x", L"not an address", L"", L"file:///C:/x"}) {
            CAPTURE(utf8(url));
            // Each address is refused with exactly the text Malformed URL.
            CHECK_THROWS_WITH_AS(c.request->Get(url), "Malformed URL", ENetHTTPClientException);
        }
    }
    SUBCASE("a request without its client")
    {
        TNetHTTPRequest* alone = New<TNetHTTPRequest>(nullptr);
        // A request with no Client raises ENetHTTPRequestException.
        CHECK_THROWS_AS(alone->Get(at(L"/v1/ORVANTA/SESSION")), ENetHTTPRequestException);
        alone->Free();
    }
}

// Separate suites let a run pick the case that matches how the server's certificate was set up;
// the two expect opposite outcomes for the same request.
TEST_SUITE("https_untrusted")
{
    TEST_CASE("a certificate that the system does not trust is refused")
    {
        Components c;
        CHECK_THROWS_AS(c.request->Get(at(L"/v1/ORVANTA/SESSION")), ENetHTTPClientException);
    }
}

TEST_SUITE("https_trusted")
{
    TEST_CASE("over HTTPS with a trusted certificate the request is answered")
    {
        mock_platform::reset();
        Components c;
        // The run must be serving HTTPS for this case to mean anything.
        REQUIRE(mock_platform::origin().rfind(L"https://", 0) == 0);
        c.request->CustomHeaders[L"Accept"] = L"application/json";
        const _di_IHTTPResponse reply = c.request->Get(at(L"/v1/ORVANTA/SESSION"));
        CHECK(reply->StatusCode() == 401);
        CHECK(reply->ContentAsString().Pos(L"\"status\":\"error\"") > 0);
        const auto seen = mock_platform::requests();
        REQUIRE(seen.size() == 1);
        CHECK(seen[0].header("Accept") == "application/json");
    }
}
