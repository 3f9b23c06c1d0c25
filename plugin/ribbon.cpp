// The plug-in's ribbon group: its buttons, their texts and enabled states, and the dispatch of a
// click to the command's handler.
#include "plugin.h"

#include "strfunct.h"
#include "platform_client/orvanta_api.h"
#include "viewer/viewer_functions.h"

namespace {

// One button of the group: its text key and its large and small image files.
struct ButtonLook {
    const char* textKey;
    const wchar_t* largeImage;
    const wchar_t* smallImage;
};

constexpr ButtonLook loginLook{"button_login", L"login32.png", L"login16.png"};
constexpr ButtonLook selectProjectLook{"button_select_project", L"selectProject32.png", L"selectProject16.png"};
constexpr ButtonLook openIfcLook{"button_open_ifc", L"openIfc32.png", L"openIfc16.png"};
constexpr ButtonLook addIfcLook{"button_add_ifc", nullptr, L"addIfc16.png"};
constexpr ButtonLook putIfcLook{"button_put_ifc", L"addFile32.png", L"addFile16.png"};

} // namespace

void Plugin::createButtons()
{
    auto dress = [this](int id, const ButtonLook& look) {
        // The host's own text, null included: a missing text reaches the host as it is.
        ::set_button_text(hostHandle, id, ::get_text(hostHandle, look.textKey), nullptr);
        if (look.largeImage)
            ::set_button_image(hostHandle, id, get_file(look.largeImage).c_str());
        ::set_button_small_image(hostHandle, id, get_file(look.smallImage).c_str());
    };
    const int group = ::create_group(hostHandle, 0, L"Orvanta");

    buttonLogin = ::create_button(hostHandle, group, buttonClickCallback);
    dress(buttonLogin, loginLook);
    buttonSelectCurrentProject = ::create_button(hostHandle, group, buttonClickCallback);
    dress(buttonSelectCurrentProject, selectProjectLook);
    buttonSelectIfcFile = ::create_dropdown_button(hostHandle, group, buttonClickCallback);
    dress(buttonSelectIfcFile, openIfcLook);

    // The add command lives in the open button's drop-down, not in the group itself.
    buttonAddIfcFile = ::create_button(hostHandle, -1, buttonClickCallback);
    dress(buttonAddIfcFile, addIfcLook);
    ::add_button(hostHandle, buttonSelectIfcFile, buttonAddIfcFile);

    buttonPutIfcFile = ::create_button(hostHandle, group, buttonClickCallback);
    dress(buttonPutIfcFile, putIfcLook);
}

void Plugin::setButtonsState()
{
    const bool loggedIn = api && !api->sessionId.IsEmpty();
    const bool pathEmpty = str_is_empty(::get_loaded_ifc_path(hostHandle));

    if (loggedIn) {
        // A user record the platform cannot give leaves the hint empty rather than failing the refresh.
        std::wstring hint;
        if (const OrvApi::UserData* user = api->GetUserData())
            hint = (user->name + L" " + user->lastname + L"\n" + user->email).str();
        ::set_button_text(hostHandle, buttonLogin, ::get_text(hostHandle, "button_logout"), hint.c_str());
    } else {
        ::set_button_text(hostHandle, buttonLogin, ::get_text(hostHandle, "button_login"),
                          ::get_text(hostHandle, "hint_not_logged"));
    }
    ::set_button_state(hostHandle, buttonSelectCurrentProject, loggedIn, false);
    ::set_button_state(hostHandle, buttonSelectIfcFile, loggedIn, false);
    ::set_button_state(hostHandle, buttonPutIfcFile, loggedIn && !pathEmpty && canPutAnyFile(), false);
    ::set_button_state(hostHandle, buttonAddIfcFile, loggedIn && !pathEmpty, false);
}

bool Plugin::canPutAnyFile()
{
    if (!api)
        return false;
    const int count = ::get_loaded_ifc_files_count(hostHandle);
    for (int index = 0; index < count; ++index) {
        const wchar_t* name = ::get_loaded_ifc_filename(hostHandle, index);
        if (!api->IsFileInCurrentProject(name))
            return true;
    }
    return false;
}

void Plugin::on_button_click(int buttonId)
{
    if (buttonId == buttonLogin)
        buttonLoginOnClick();
    else if (buttonId == buttonSelectCurrentProject)
        buttonSelectCurrentProjectOnClick();
    else if (buttonId == buttonSelectIfcFile)
        buttonSelectIfcFileOnClick();
    else if (buttonId == buttonAddIfcFile)
        buttonAddIfcFileOnClick();
    else if (buttonId == buttonPutIfcFile)
        buttonPutIfcFileOnClick();
}
