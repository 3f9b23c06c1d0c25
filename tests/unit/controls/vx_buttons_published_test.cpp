// The buttons' published properties as the forms will read and write them: names, kinds,
// declared defaults and stored rules, and a stream written and read back.
#include "vx_button.h"
#include "vx_custom_button.h"
#include "vx_edit_button.h"

#include "vcl/ClassesStreaming.h"

#include <doctest/doctest.h>

#include <string>

using namespace vcl;

namespace {

// The stream's bytes are copied into a string so tests can search the written data for property
// names.
std::string bytes_of(TMemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.Bytes().data()), stream.Bytes().size());
}

// The component written to a stream, and that stream read into `into`.
std::string round_trip(TComponent* from, TComponent* into)
{
    TMemoryStream stream;
    TWriter writer(&stream);
    writer.WriteDescendent(from);
    // The position is rewound to 0 so the reader starts at the beginning of what the writer
    // produced.
    stream.SetPosition(0);
    TReader reader(&stream);
    reader.ReadRootComponent(into);
    // The raw bytes are returned so a caller can check which property names were written, not just
    // what was read back.
    return bytes_of(stream);
}

} // namespace

TEST_CASE("the buttons publish their properties with the declared defaults")
{
    // Created with no owner, so the test frees each component itself at the end, in reverse order.
    auto* button = New<VX_Button>(nullptr);
    auto* custom = New<VX_custom_button>(nullptr);
    auto* edit = New<VX_edit_button>(nullptr);
    CHECK(PublishedClassName(button) == "VX_Button");
    CHECK(PublishedClassName(custom) == "VX_custom_button");
    CHECK(PublishedClassName(edit) == "VX_edit_button");

    struct Case {
        TPersistent* object;
        const char* name;
        TPropKind kind;
        bool stored;
        bool has_default;
        // Compared as a 64-bit integer, so a bool default reads as 0 or 1 and an enum default as
        // its ordinal.
        std::int64_t value; // the declared default
    };
    // Class properties (Font, Colors) carry no default. IsVisualStylesEnabled is the one entry
    // neither stored nor defaulted.
    const Case cases[] = {
        {button, "Font", pkClass, true, false, 0},
        {button, "Colors", pkClass, true, false, 0},
        {button, "Checked", pkBool, true, true, 0},
        {button, "Type", pkEnum, true, true, bt_BUTTON},
        {button, "ImageAlign", pkEnum, true, true, at_TOP},
        {button, "ImageIndex", pkInteger, true, true, -1},
        {button, "ImageCheckIndex", pkInteger, true, true, -1},
        {button, "IconIndex", pkInteger, true, true, -1},
        {button, "Enabled", pkBool, true, true, 1},
        {custom, "Vertical", pkBool, true, true, 0},
        {custom, "DownWhenDisabled", pkBool, true, true, 1},
        {custom, "DropDownWidth", pkInteger, true, true, 10},
        {custom, "WholeBtnDropDown", pkBool, true, true, 0},
        {custom, "Selected", pkBool, true, true, 0},
        {custom, "Position", pkEnum, true, true, BP_NONE},
        {custom, "ImageIndex", pkInteger, true, true, -1},
        {custom, "Separator", pkBool, true, true, 0},
        {custom, "ShowCaption", pkBool, true, true, 1},
        {custom, "AutoSize", pkBool, true, true, 0},
        {edit, "Type", pkEnum, true, true, EBT_COMBO},
        {edit, "ImageIndex", pkInteger, true, true, 0},
        {edit, "IsVisualStylesEnabled", pkBool, false, false, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const TPropInfo* p = FindPublished(c.object, c.name);
        REQUIRE(p);
        CHECK(p->Kind == c.kind);
        CHECK(p->Stored == c.stored);
        CHECK(p->HasDefault == c.has_default);
        if (c.has_default)
            CHECK(p->Default == c.value);
    }
    // A property that is not published must not be found at all.
    CHECK(FindPublished(custom, "PointerOverStrip") == nullptr);
    // A class property's getter returns the button's own live subobject, the one its accessor
    // gives.
    CHECK(FindPublished(button, "Colors")->GetObject(button) == button->Colors());
    CHECK(FindPublished(button, "Font")->GetObject(button) == button->Font());
    // The names are listed in ordinal order, so at_TOP is 0 and BP_NONE is 0.
    CHECK(FindPublished(button, "ImageAlign")->Names == std::vector<std::string>{"at_TOP", "at_CENTER", "at_BOTTOM"});
    CHECK(FindPublished(custom, "Position")->Names ==
          std::vector<std::string>{"BP_NONE", "BP_LEFT", "BP_CENTER", "BP_RIGHT"});
    edit->Free();
    custom->Free();
    button->Free();
}

TEST_CASE("buttons written to a stream and read back")
{
    // The constructor sets at_CENTER while the declared default is at_TOP. An at_TOP value is
    // therefore skipped by the writer, and `into` keeps its constructed at_CENTER.
    SUBCASE("VX_Button: ImageAlign at_TOP is the declared default, so it is not written and reads back centred")
    {
        auto* from = New<VX_Button>(nullptr);
        from->SetImageAlign(at_TOP);
        from->set_checked(true);
        from->set_icon_i(3);
        from->Font()->SetHeight(-20);
        auto* into = New<VX_Button>(nullptr);
        const std::string bytes = round_trip(from, into);
        CHECK(bytes.find("ImageAlign") == std::string::npos);
        // The font is written as a nested "Font.Height" entry, because it differs from the
        // default.
        CHECK(bytes.find("Font.Height") != std::string::npos);
        CHECK(into->ImageAlign() == at_CENTER);
        CHECK(into->Checked());
        CHECK(into->IconIndex() == 3);
        // ImageIndex was never changed, so it reads back as its default of -1.
        CHECK(into->ImageIndex() == -1);
        CHECK(into->Font()->Height() == -20);
        from->SetImageAlign(at_BOTTOM);
        // The same `into` is read a second time; at_BOTTOM differs from the default, so it is
        // written and overrides the centred value.
        round_trip(from, into);
        CHECK(into->ImageAlign() == at_BOTTOM);
        into->Free();
        from->Free();
    }
    SUBCASE("VX_custom_button: changed values travel, defaults are not written")
    {
        auto* fresh = New<VX_custom_button>(nullptr);
        auto* from = New<VX_custom_button>(nullptr);
        from->SetDropDownWidth(14);
        from->SetDownWhenDisabled(false);
        from->SetPosition(BP_RIGHT);
        from->setShowCaption(false);
        auto* into = New<VX_custom_button>(nullptr);
        // A fresh component has only default values, so none of the listed names may appear in its
        // bytes.
        const std::string defaults = round_trip(fresh, into);
        for (const char* name : {"Vertical", "DownWhenDisabled", "DropDownWidth", "Position", "ShowCaption", "AutoSize"})
            CHECK_MESSAGE(defaults.find(name) == std::string::npos, name);
        round_trip(from, into);
        CHECK(into->DropDownWidth() == 14);
        CHECK_FALSE(into->DownWhenDisabled());
        CHECK(into->Position() == BP_RIGHT);
        CHECK_FALSE(into->ShowCaption());
        into->Free();
        from->Free();
        fresh->Free();
    }
    SUBCASE("VX_edit_button: the read-only visual-styles flag is never written")
    {
        auto* from = New<VX_edit_button>(nullptr);
        from->set_type(EBT_IMAGE);
        from->set_image_index(2);
        auto* into = New<VX_edit_button>(nullptr);
        const std::string bytes = round_trip(from, into);
        // The flag is published with stored false, so the writer leaves it out whatever its value.
        CHECK(bytes.find("IsVisualStylesEnabled") == std::string::npos);
        CHECK(into->Type() == EBT_IMAGE);
        CHECK(into->ImageIndex() == 2);
        into->Free();
        from->Free();
    }
}
