/*
 * Defines the status names, each equal to its own text, and the result constructor, whose trace
 * goes through Trace so that a registered secret in the message appears masked.
 */
#include "api_result.h"

#include "platform_client/client_trace.h"

namespace OrvApi {

namespace ApiStatus {
const UnicodeString SUCCESS = L"SUCCESS";
const UnicodeString CONNECTION_ERROR = L"CONNECTION_ERROR";
const UnicodeString AUTHENTICATION_ERROR = L"AUTHENTICATION_ERROR";
const UnicodeString REQUEST_ERROR = L"REQUEST_ERROR";
const UnicodeString RESPONSE_ERROR = L"RESPONSE_ERROR";
const UnicodeString UNKNOWN_ERROR = L"UNKNOWN_ERROR";
} // namespace ApiStatus

ApiResult::ApiResult(const UnicodeString& status, const UnicodeString& message) : status(status), message(message)
{
    Trace(L"ApiResult", L"ApiResult: Status=" + status + (message.IsEmpty() ? UnicodeString() : L", Message=" + message));
}

} // namespace OrvApi
