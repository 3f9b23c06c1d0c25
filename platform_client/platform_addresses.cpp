/*
 * Each platform address comes from its environment variable when that is set to a non-empty value,
 * and from the fixed address otherwise.
 */
#include "platform_addresses.h"

#include <windows.h>

#include <string>

namespace OrvApi {

namespace {

vcl::UnicodeString from_environment(const wchar_t* name, const wchar_t* fixed)
{
    // With no buffer the call returns the size needed, its terminating null included, so 0 means
    // unset and 1 means empty.
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size > 1) {
        std::wstring value(size, L'\0');
        const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
        // If the variable grew between the two calls, the second returns a size at least as large
        // as the buffer, and the fixed address is used.
        if (length > 0 && length < size) {
            value.resize(length);
            return value;
        }
    }
    return fixed;
}

} // namespace

vcl::UnicodeString ApiBaseUrl() { return from_environment(L"ORVANTA_API_URL", L"https://api.orvanta.com/v1/ORVANTA"); }

vcl::UnicodeString UploadUrl()
{
    return from_environment(L"ORVANTA_UPLOAD_URL", L"https://upload.orvanta.com/apiupload.asp");
}

} // namespace OrvApi
