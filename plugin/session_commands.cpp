// The login / logout command and the choice of the current project.
#include "plugin.h"

#include "exception_message.h"
#include "message_utils.h"
#include "platform_client/orvanta_api.h"
#include "viewer/viewer_functions.h"

using MessageUtils::ShowError;
using vcl::UnicodeString;

void Plugin::buttonLoginOnClick()
{
    // The client object is made on the first click and kept for all later ones.
    if (!api)
        api = new OrvApi::OrvantaApi(clientId, clientSecret, hostHandle);
    // An open session makes this click a logout; otherwise the authorization website is shown
    // first.
    if (!api->sessionId.IsEmpty()) {
        api->Logout();
    } else if (api->ShowAuthorizationWebsite().IsSuccess()) {
        // The notice is modal, so the session token is requested only after the user dismisses it.
        MessageUtils::ShowInfoModalNonTopmost(mainWindow, get_text("title_authorization"), get_text("please_authorize"));
        // The session request lets the HTTP layer's exceptions out (a refused connection, say):
        // the user sees the failed login, and nothing reaches the host.
        bool loggedIn = false;
        try {
            loggedIn = api->ObtainSessionToken().IsSuccess();
        } catch (const std::exception& exception) {
            MessageUtils::ShowDebugInfo("Auth", "Session request failed: " + exceptionMessage(exception));
        }
        if (loggedIn) {
            // A user record the platform cannot give only skips the debug line; the login still
            // stands.
            if (const OrvApi::UserData* user = api->GetUserData())
                MessageUtils::ShowDebugInfo("Auth", "Successfully logged in as: " + user->name + " " + user->lastname +
                                                        " (" + user->email + ")");
        } else {
            ShowError(get_text("title_auth_failed"), get_text("auth_failed"));
        }
    }
    // The buttons are refreshed on every path, logout and failed login included.
    setButtonsState();
}

void Plugin::buttonSelectCurrentProjectOnClick()
{
    if (!api) {
        ShowError(get_text("title_error"), get_text("api_not_initialized"));
        return;
    }
    try {
        // A failed selection reports that no projects were found and returns without refreshing
        // the buttons.
        if (!api->SelectCurrentProject().IsSuccess()) {
            ShowError(get_text("title_error"), get_text("no_projects_found"));
            return;
        }
        setButtonsState();
    } catch (const std::exception& exception) {
        ShowError(get_text("title_error"), exceptionMessage(exception));
        // After an exception the buttons are still refreshed.
        setButtonsState();
    }
}

// The title is fixed English text, unlike the messages above that come from get_text.
void Plugin::showException(const std::exception& exception)
{
    ::message_box(hostHandle, L"Error", exceptionMessage(exception).c_str(), 16);
}
