// The plug-in's settings component: its published options persist in an XML settings file
// through the library's settings store (loaded when it is made with vcl::New, saved when it is
// released with Free).
#pragma once

#include "vx_config.h"
#include "vx_config_classes.h"

class Settings : public VX_config {
public:
    explicit Settings(vcl::UnicodeString const& file_name);
    ~Settings() override;

    // Owned; assigning another collection copies its items into this one.
    VX_windows_config* windowsGeometry;
    void set_windowsGeometry(VX_windows_config* value);

    bool filterCaseSensitive = false;
    bool filterWholeWords = false;
    bool filterHighlightResults = true;
    bool usePropertySets = true;
    bool showAvailableProperties = false;
    bool panelOptionsVisible = true;
    bool singleLine = true;
    bool singleLineProperty = true;
    bool autoSelect = false;
    int expandLevel = 8;
    int propertyWindowSortColumn = 1;
    bool propertyWindowSortAscending = true;
};
