/*
 * Sets up and tears down the platform client: the constructor wires the request to its client and
 * fixes the JSON headers, and the destructor frees both components.
 */
#include "orvanta_api.h"

#include "platform_client/client_trace.h"
#include "platform_client/platform_addresses.h"

namespace OrvApi {

using namespace vcl;

OrvantaApi::OrvantaApi(const UnicodeString& clientId, const UnicodeString& clientSecret, void* hostHandle)
    : clientId(clientId), clientSecret(clientSecret), baseUrl(ApiBaseUrl()), httpClient(New<TNetHTTPClient>(nullptr)),
      httpRequest(New<TNetHTTPRequest>(nullptr)), hostHandle(hostHandle)
{
    // Registered before the first Trace call of the constructor.
    RegisterSecret(clientSecret);
    httpRequest->Client = httpClient;
    httpRequest->CustomHeaders[L"Accept"] = L"application/json";
    httpRequest->CustomHeaders[L"Content-Type"] = L"application/json";
    Trace(L"Config", L"OrvantaApi configuration:");
    Trace(L"Config", L"Base URL: " + baseUrl);
    Trace(L"Config", L"Client ID: " + clientId);
}

OrvantaApi::~OrvantaApi()
{
    // The request, which refers to the client, is freed first.
    httpRequest->Free();
    httpClient->Free();
}

} // namespace OrvApi
