#include "vx_form_classes.h"

#include "vx_button.h"
#include "vx_buttons_published.h"
#include "vx_captionpanel.h"
#include "vx_custom_button.h"

#include "vcl/ClassesStreaming.h"
#include "vcl/ControlsPublished.h"

using namespace vcl;

void RegisterVxFormClasses()
{
    // A function-local static rather than registration at start-up: nothing depends on the order
    // in which the program's static objects are made.
    static const bool registered = [] {
        RegisterFormClasses();
        RegisterVxButtonsPublished();
        RegisterCaptionPanelProperties();
        // The edit button is left out: the entry controls make their own, no form holds one.
        RegisterComponentClass<VX_Button>("VX_Button");
        RegisterComponentClass<VX_custom_button>("VX_custom_button");
        RegisterComponentClass<VX_CaptionPanel>("VX_CaptionPanel");
        RegisterComponentClass<VX_Panel>("VX_Panel");
        return true;
    }();
    (void)registered;
}
