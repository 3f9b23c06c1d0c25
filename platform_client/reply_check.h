// The check that every reply of the platform goes through, in this order (the first that applies
// decides):
//   1. no reply object: "No response from server";
//   2. a status code other than 200: "Server response error: " + code (the login steps say
//      "Server response error: Status code: " + code);
//   3. a body that is not JSON: "Cannot parse JSON response: " + the body (or without ": " and
//      the body where the operation asks);
//   4. "status" is "OK": passed, the operation takes what it needs;
//   5. "status" is "error" and an "error" object exists: "API Error: " + "error"."message" +
//      " (code: " + "error"."code" as a decimal integer + ")";
//   6. otherwise: "Invalid JSON response structure".
// A reply that is not a JSON object at its top level, and an "error" member that is not an object,
// end in step 6. An "error" object without "message", or whose "code" is missing or not an
// integer, raises (EJSONException, EConvertError): the operation handles that as a fault while
// reading the reply.
#pragma once

#include "vcl/Json.h"
#include "vcl/NetHttp.h"

#include <functional>
#include <memory>

namespace OrvApi {

using vcl::UnicodeString;

extern const wchar_t* const InvalidStructure; // "Invalid JSON response structure"

struct ReplyRules {
    bool statusCodeLabel = false;  // step 2 says "Status code: " before the code
    bool bodyInParseFailure = true; // step 3 gives the body after ": "
    bool errorReplyStep = true;     // step 5 applies (the project listing has none)
    // Called for a reply with code 200 once its body has been parsed (null: not JSON), before
    // the check goes on: for the operation's trace of the body.
    std::function<void(const UnicodeString& body, const vcl::TJSONValue* parsed)> onBody;
};

struct CheckedReply {
    bool passed = false;  // step 4
    UnicodeString failure; // steps 1-3, 5, 6
    std::unique_ptr<vcl::TJSONValue> value;
    // The parsed reply (an object whenever the check passed).
    vcl::TJSONObject* Object() const { return dynamic_cast<vcl::TJSONObject*>(value.get()); }
};

CheckedReply CheckReply(const vcl::IHTTPResponse* reply, const ReplyRules& rules);

// True when the reply is a JSON object whose "status" is "OK".
bool StatusOk(const vcl::TJSONValue* parsed);

// The "error" object of a reply whose "status" is "error"; null for any other reply. An "error"
// member of another kind than an object is passed over (errorOfOtherKind tells).
const vcl::TJSONObject* ErrorReply(const vcl::TJSONValue* parsed, bool* errorOfOtherKind = nullptr);

// "<message> (code: <code>)" of an error reply's "error" object; raises (EJSONException,
// EConvertError) when its "message" is missing or its "code" is missing or not an integer.
UnicodeString ErrorText(const vcl::TJSONObject& error);

// The text of a member that the success path requires: false when it is absent or has no text of
// its own to give (an object, an array, or null, which names no value).
bool RequiredText(const vcl::TJSONObject& object, const UnicodeString& name, UnicodeString& text);

} // namespace OrvApi
