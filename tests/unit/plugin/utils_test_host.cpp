// The host's text service for the helpers' tests, exported by this test program.
#include "viewer/viewer_records.h"

#include <cstring>

// Keys are matched exactly with `strcmp`; an unknown key gives null, which the helpers' tests
// expect to leave a box empty, and the templates hold printf markers to check that only "%s" is
// filled.
extern "C" __declspec(dllexport) const wchar_t* VIEWER_CALL get_text(viewer::Handle, const char* key)
{
    struct Text {
        const char* key;
        const wchar_t* text;
    };
    static const Text texts[] = {
        {"confirm_upload_file", L"Upload %s to the project?"},
        {"confirm_percent", L"%d%% of %s: upload %n?"},
        {"text.Error", L"Error"},
        {"text.Warning", L"Warning"},
        {"file_missing", L"The file %s has %d bytes."},
        {"no_session", L"Log in first."},
    };
    for (const Text& t : texts)
        if (std::strcmp(t.key, key) == 0)
            return t.text;
    return nullptr;
}
