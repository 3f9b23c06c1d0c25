// The host's text service for the project tests, exported by the test program. A key it does not
// know answers null, as the host does.
#include "projects_test_host.h"

#include "viewer/viewer_records.h"

#include <cstring>

namespace projects_test {

const HostText hostTexts[] = {
    {"form_title", L"Choose the current project"},
    {"form_subtitle", L"Your projects"},
    {"please_select_project", L"Please select a project."},
    {"selected_project", L"Selected project ID: "},
    {"project_name", L"Name: "},
    {"button_ok", L"Accept"},
    {"button_cancel", L"Abort"},
    {"grid_col_id", L"ID"},
    {"grid_col_name", L"Project name"},
    {"grid_col_desc", L"Description"},
    {"grid_col_owner", L"Owner"},
    {"title_error", L"Project error"},
    {"select_project", L"Select a project first."},
};

const wchar_t* host_text(const char* key)
{
    for (const HostText& t : hostTexts)
        if (std::strcmp(t.key, key) == 0)
            return t.text;
    return nullptr;
}

} // namespace projects_test

extern "C" __declspec(dllexport) const wchar_t* VIEWER_CALL get_text(viewer::Handle, const char* key)
{
    return projects_test::host_text(key);
}
