/*
 * Shared helpers of the platform client: a JSON request body, the message of a caught exception,
 * and the reply headers as text.
 */
#include "client_requests.h"

namespace OrvApi {

using namespace vcl;

std::unique_ptr<TMemoryStream> JsonBody(const UnicodeString& jsonText)
{
    auto body = std::make_unique<TMemoryStream>();
    const AnsiString bytes(jsonText);
    if (bytes.Length() > 0)
        body->WriteBuffer(bytes.c_str(), bytes.Length());
    // The stream is rewound so the request reads the body from its first byte; an empty text gives
    // an empty stream.
    body->SetPosition(0);
    return body;
}

UnicodeString ExceptionMessage(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message;
    return UTF8String(e.what());
}

UnicodeString HeaderLines(const IHTTPResponse& reply)
{
    UnicodeString lines;
    for (const auto& header : reply.Headers())
        lines += header.Name + L": " + header.Value + L"\r\n";
    return lines;
}

} // namespace OrvApi
