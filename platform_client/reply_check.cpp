/*
 * Runs the reply check in the header's order and supplies the helpers it shares with the
 * operations: the status test, the error object, its text and the required-text read. CheckReply
 * returns at the first step that decides, and the parsed value stays in the result for the caller.
 */
#include "reply_check.h"

namespace OrvApi {

using namespace vcl;

const wchar_t* const InvalidStructure = L"Invalid JSON response structure";

CheckedReply CheckReply(const IHTTPResponse* reply, const ReplyRules& rules)
{
    CheckedReply checked;
    if (!reply) {
        checked.failure = L"No response from server";
        return checked;
    }
    if (reply->StatusCode() != 200) {
        checked.failure = UnicodeString(L"Server response error: ") + (rules.statusCodeLabel ? L"Status code: " : L"") +
                          UnicodeString(reply->StatusCode());
        return checked;
    }
    const UnicodeString body = reply->ContentAsString();
    // The parsed value is kept even when a later step fails, and onBody sees it before the null
    // test.
    checked.value.reset(TJSONObject::ParseJSONValue(body));
    if (rules.onBody)
        rules.onBody(body, checked.value.get());
    if (!checked.value) {
        // For the body "abc" the failure reads "Cannot parse JSON response: abc", or just "Cannot
        // parse JSON response" when the rule is off.
        checked.failure = rules.bodyInParseFailure ? L"Cannot parse JSON response: " + body
                                                    : UnicodeString(L"Cannot parse JSON response");
        return checked;
    }
    if (StatusOk(checked.value.get())) {
        checked.passed = true;
        return checked;
    }
    const TJSONObject* error = ErrorReply(checked.value.get());
    // With errorReplyStep off, an error reply with an "error" object also ends as
    // InvalidStructure.
    if (rules.errorReplyStep && error) {
        checked.failure = L"API Error: " + ErrorText(*error);
        return checked;
    }
    checked.failure = InvalidStructure;
    return checked;
}

bool StatusOk(const TJSONValue* parsed)
{
    const auto* object = dynamic_cast<const TJSONObject*>(parsed);
    const TJSONValue* status = object ? object->GetValue(L"status") : nullptr;
    return status && status->Value() == L"OK";
}

const TJSONObject* ErrorReply(const TJSONValue* parsed, bool* errorOfOtherKind)
{
    const auto* object = dynamic_cast<const TJSONObject*>(parsed);
    const TJSONValue* status = object ? object->GetValue(L"status") : nullptr;
    if (!status || status->Value() != L"error")
        return nullptr;
    const TJSONValue* error = object->GetValue(L"error");
    // The flag is written only when status is "error"; for any other reply the caller's value is
    // left untouched.
    if (errorOfOtherKind)
        *errorOfOtherKind = error && !dynamic_cast<const TJSONObject*>(error);
    return dynamic_cast<const TJSONObject*>(error);
}

UnicodeString ErrorText(const TJSONObject& error)
{
    const UnicodeString message = error.GetValue<UnicodeString>(L"message");
    const int code = error.GetValue<int>(L"code");
    return message + L" (code: " + UnicodeString(code) + L")";
}

bool RequiredText(const TJSONObject& object, const UnicodeString& name, UnicodeString& text)
{
    const TJSONValue* value = object.GetValue(name);
    // A string member "" still passes and gives empty text; only absence, null, an object or an
    // array fail.
    if (!value || value->Null() || dynamic_cast<const TJSONObject*>(value) || dynamic_cast<const TJSONArray*>(value))
        return false;
    text = value->Value();
    return true;
}

} // namespace OrvApi
