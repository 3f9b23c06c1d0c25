// The result of the platform client's login, user-data, project and upload operations: a status
// name and a message. A success exactly when the status is "SUCCESS" (compared exactly).
#pragma once

#include "vcl/System.h"

namespace OrvApi {

using vcl::UnicodeString;

// The six status names; each constant's value is its own name.
namespace ApiStatus {
extern const UnicodeString SUCCESS;
extern const UnicodeString CONNECTION_ERROR;     // the first login step could not talk to the platform
extern const UnicodeString AUTHENTICATION_ERROR; // no session, or no first login step
extern const UnicodeString REQUEST_ERROR;        // defined for completeness; nothing produces it
extern const UnicodeString RESPONSE_ERROR;       // the reply failed its check or lacks what is needed
extern const UnicodeString UNKNOWN_ERROR;        // an exception was caught, or a local check failed
} // namespace ApiStatus

class ApiResult {
public:
    // Writes one trace line, category "ApiResult": "ApiResult: Status=<status>" and, when the
    // message is not empty, ", Message=<message>". Copies are not traced.
    ApiResult(const UnicodeString& status, const UnicodeString& message);
    ApiResult(const ApiResult&) = default;
    ApiResult& operator=(const ApiResult&) = default;

    UnicodeString GetStatus() const { return status; }
    UnicodeString GetErrorMessage() const { return message; }
    UnicodeString GetMessageW() const { return message; }
    explicit operator bool() const { return IsSuccess(); }
    bool IsSuccess() const { return status == ApiStatus::SUCCESS; }
    bool IsError() const { return !IsSuccess(); }

private:
    UnicodeString status;
    UnicodeString message;
};

} // namespace OrvApi
