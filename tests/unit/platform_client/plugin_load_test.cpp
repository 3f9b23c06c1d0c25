// The plug-in's load step creates the platform client.
#include "plugin.h"

#include "platform_client/orvanta_api.h"

#include <doctest/doctest.h>

TEST_CASE("the load step creates the platform client with the plug-in's credentials; a second load replaces it")
{
    Plugin plugin(GetModuleHandleW(nullptr));
    CHECK(plugin.api == nullptr);
    int host = 0;
    plugin.on_plugin_load(&host, true, nullptr);
    REQUIRE(plugin.api != nullptr);
    CHECK(plugin.api->clientId == plugin.clientId.c_str());
    CHECK(plugin.api->clientSecret == plugin.clientSecret.c_str());
    CHECK(plugin.api->hostHandle == &host);
    CHECK(plugin.hostHandle == &host);
    // The registration's forms: three digits, a colon and an upper-case GUID; an upper-case GUID.
    CHECK(plugin.clientId.size() == 40);
    CHECK(plugin.clientId[3] == L':');
    CHECK(plugin.clientSecret.size() == 36);
    plugin.api->sessionId = L"first";
    plugin.on_plugin_load(&host, false, nullptr);
    REQUIRE(plugin.api != nullptr);
    CHECK(plugin.api->sessionId.IsEmpty());
}
