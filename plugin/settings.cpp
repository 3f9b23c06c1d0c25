/*
 * Registers the persisted fields of Settings with their defaults once, during static
 * initialization, and owns the window-geometry object that is stored as a nested object property.
 */
#include "settings.h"

using namespace vcl;

namespace {

// Runs once as the program's statics initialize; the lambda's result only gives the variable a
// value.
const bool registered = [] {
    // Registers a bool field with a default of 1 for true and 0 for false.
    auto flag = [](const char* name, bool Settings::*member, bool def) { return Field(name, member).SetDefault(def ? 1 : 0); };
    RegisterPublished<Settings>(
        "Settings", "VX_config",
        {ObjectProperty("windowsGeometry", [](TPersistent* o) -> TPersistent* { return static_cast<Settings*>(o)->windowsGeometry; }),
         flag("filterCaseSensitive", &Settings::filterCaseSensitive, false),
         flag("filterWholeWords", &Settings::filterWholeWords, false),
         flag("filterHighlightResults", &Settings::filterHighlightResults, true),
         flag("usePropertySets", &Settings::usePropertySets, true),
         flag("showAvailableProperties", &Settings::showAvailableProperties, false),
         flag("panelOptionsVisible", &Settings::panelOptionsVisible, true),
         flag("singleLine", &Settings::singleLine, true),
         flag("singleLineProperty", &Settings::singleLineProperty, true),
         flag("autoSelect", &Settings::autoSelect, false),
         Field("expandLevel", &Settings::expandLevel).SetDefault(8),
         Field("propertyWindowSortColumn", &Settings::propertyWindowSortColumn).SetDefault(1),
         flag("propertyWindowSortAscending", &Settings::propertyWindowSortAscending, true)});
    return true;
}();

} // namespace

// windowsGeometry is created here and deleted in the destructor; it is never replaced, only copied
// into.
Settings::Settings(UnicodeString const& file_name) : VX_config(file_name), windowsGeometry(new VX_windows_config)
{
    (void)registered;
}

Settings::~Settings()
{
    delete windowsGeometry;
}

void Settings::set_windowsGeometry(VX_windows_config* value)
{
    // A null value, or the object itself, is ignored; otherwise its content is copied by Assign
    // and value stays with the caller.
    if (value && value != windowsGeometry)
        windowsGeometry->Assign(value);
}
