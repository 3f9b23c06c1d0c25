// The host texts that the project tests' program serves through its exported get_text.
#pragma once

#include <string>

namespace projects_test {

struct HostText {
    const char* key;
    const wchar_t* text;
};

// The text of a key as the test host serves it; null for a key it does not know.
const wchar_t* host_text(const char* key);
inline std::wstring text(const char* key)
{
    const wchar_t* t = host_text(key);
    return t ? t : L"";
}

} // namespace projects_test
