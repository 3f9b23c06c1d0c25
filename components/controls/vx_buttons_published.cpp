/*
 * Builds the published-property tables of VX_Button, VX_custom_button and VX_edit_button and
 * registers them once. Each ordinal property is a TPropInfo whose getter and setter call the
 * class's own member functions, so a value read from a stream goes through the same setter code as
 * one set in code. Enumerations add their value names, object properties hand out the nested Font
 * or Colors object to be filled, and component properties take only a setter.
 * RegisterVxButtonsPublished does all of it inside a function-local static initialiser, so only
 * the first call registers.
 */
#include "vx_buttons_published.h"

#include "vx_button.h"
#include "vx_custom_button.h"
#include "vx_edit_button.h"

#include "vcl/ClassesStreaming.h"
#include "vcl/GraphicsStreaming.h"

#include <cstdint>

using namespace vcl;

namespace {

// A property read and written through the class's own getter and setter (so setting it from a
// stream repaints, unchecks siblings, resizes ... as setting it in code does).
template <class T, class V>
TPropInfo accessor(const std::string& name, TPropKind kind, V (T::*get)() const, void (T::*set)(V))
{
    TPropInfo p;
    p.Name = name;
    p.Kind = kind;
    // Every value passes as int64: the getter's bool or enum is widened, and V(v) converts a
    // stored number back, with no range check, before the setter sees it. The object is cast
    // straight to T, so the table must only ever be used with objects of that class.
    p.GetOrd = [get](TPersistent* o) { return std::int64_t((static_cast<T*>(o)->*get)()); };
    p.SetOrd = [set](TPersistent* o, std::int64_t v) { (static_cast<T*>(o)->*set)(V(v)); };
    return p;
}

template <class T, class V>
TPropInfo enumeration(const std::string& name, V (T::*get)() const, void (T::*set)(V), std::vector<std::string> names)
{
    TPropInfo p = accessor(name, pkEnum, get, set);
    // The names follow the order of the enum values, so "at_BOTTOM" stands for 2 and
    // "bt_RADIO_BUTTON" for 1.
    p.Names = std::move(names);
    return p;
}

void registerButton()
{
    RegisterPublished<VX_Button>(
        "VX_Button", "TPanel",
        {
            ObjectProperty("Font", [](TPersistent* o) -> TPersistent* { return static_cast<VX_Button*>(o)->Font(); }),
            ObjectProperty("Colors", [](TPersistent* o) -> TPersistent* { return static_cast<VX_Button*>(o)->Colors(); }),
            accessor("Checked", pkBool, &VX_Button::Checked, &VX_Button::set_checked).SetDefault(false),
            enumeration("Type", &VX_Button::Type, &VX_Button::SetType, {"bt_BUTTON", "bt_RADIO_BUTTON"})
                .SetDefault(bt_BUTTON),
            // Declared with at_TOP as its default while the constructor sets at_CENTER: a button
            // set to at_TOP is written without it and reads back centred.
            enumeration("ImageAlign", &VX_Button::ImageAlign, &VX_Button::SetImageAlign,
                        {"at_TOP", "at_CENTER", "at_BOTTOM"})
                .SetDefault(at_TOP),
            accessor("ImageIndex", pkInteger, &VX_Button::ImageIndex, &VX_Button::set_img_i).SetDefault(-1),
            accessor("ImageCheckIndex", pkInteger, &VX_Button::ImageCheckIndex, &VX_Button::set_check_i).SetDefault(-1),
            accessor("IconIndex", pkInteger, &VX_Button::IconIndex, &VX_Button::set_icon_i).SetDefault(-1),
            accessor("Enabled", pkBool, &VX_Button::get_enabled, &VX_Button::set_enabled).SetDefault(true),
            // OnMouseEnter and OnMouseLeave are the control's own events, published with it.
            ComponentProperty("ImageList", &VX_Button::set_img_list),
            ComponentProperty("IconList", &VX_Button::set_icon_list),
        });
}

void registerCustomButton()
{
    using B = VX_custom_button;
    // Both of these button classes are registered on top of TSpeedButton; their defaults here
    // (DropDownWidth 10, DownWhenDisabled true) are the values the tables declare.
    RegisterPublished<B>(
        "VX_custom_button", "TSpeedButton",
        {
            accessor("Vertical", pkBool, &B::Vertical, &B::SetVertical).SetDefault(false),
            accessor("DownWhenDisabled", pkBool, &B::DownWhenDisabled, &B::SetDownWhenDisabled).SetDefault(true),
            accessor("DropDownWidth", pkInteger, &B::DropDownWidth, &B::SetDropDownWidth).SetDefault(10),
            accessor("WholeBtnDropDown", pkBool, &B::WholeBtnDropDown, &B::SetWholeBtnDropDown).SetDefault(false),
            accessor("Selected", pkBool, &B::Selected, &B::set_selected).SetDefault(false),
            enumeration("Position", &B::Position, &B::SetPosition, {"BP_NONE", "BP_LEFT", "BP_CENTER", "BP_RIGHT"})
                .SetDefault(BP_NONE),
            accessor("ImageIndex", pkInteger, &B::ImageIndex, &B::setImageIndex).SetDefault(-1),
            accessor("Separator", pkBool, &B::Separator, &B::setSeparator).SetDefault(false),
            accessor("ShowCaption", pkBool, &B::ShowCaption, &B::setShowCaption).SetDefault(true),
            accessor("AutoSize", pkBool, &B::AutoSize, &B::SetAutoSize).SetDefault(false),
            ComponentProperty("ImageList", &B::setImageList),
            ComponentProperty("MenuItem", &B::setMenuItem),
        });
}

void registerEditButton()
{
    using B = VX_edit_button;
    TPropInfo visualStyles;
    visualStyles.Name = "IsVisualStylesEnabled";
    visualStyles.Kind = pkBool;
    // The value comes from a static member function and ignores the object, so every edit button
    // reports the same; NotStored keeps it out of written streams.
    visualStyles.GetOrd = [](TPersistent*) { return std::int64_t(B::get_visual_styles_enabled()); };
    // Read-only: a value found in a stream is passed over.
    visualStyles.SetOrd = [](TPersistent*, std::int64_t) {};
    visualStyles.NotStored();
    RegisterPublished<B>("VX_edit_button", "TSpeedButton",
                         {
                             enumeration("Type", &B::Type, &B::set_type, {"EBT_COMBO", "EBT_IMAGE"}).SetDefault(EBT_COMBO),
                             accessor("ImageIndex", pkInteger, &B::ImageIndex, &B::set_image_index).SetDefault(0),
                             visualStyles,
                             ComponentProperty("Images", &B::set_images),
                         });
}

} // namespace

void RegisterVxButtonsPublished()
{
    // A C++11 local static is initialised exactly once, even under concurrent first calls.
    // RegisterGraphicsProperties runs first so the Font properties are registered before any table
    // that nests a Font.
    static const bool registered = [] {
        RegisterGraphicsProperties(); // the nested Font
        registerButton();
        registerCustomButton();
        registerEditButton();
        return true;
    }();
    (void)registered;
}
