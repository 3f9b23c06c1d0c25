// The library's buttons and panels read from a form resource: the classes created by name, the
// image lists referred to resolved (one declared after its users), the handlers bound to the
// panel's veto events and to the buttons, and a panel stored collapsed loading collapsed.
#include "vx_button.h"
#include "vx_captionpanel.h"
#include "vx_custom_button.h"
#include "vx_form_classes.h"

#include "vcl/Forms.h"
#include "vcl/ImgList.h"

#include <doctest/doctest.h>

using namespace vcl;

namespace {

// The form under test; its constructor loads the resource, and its four handler methods only
// record what the panel and buttons call them with, so the subcases check each binding by reading
// the fields below.
class TVxControlsForm : public TForm {
public:
    explicit TVxControlsForm(const TFieldTable& fields) : TForm(nullptr)
    {
        // Registration comes before the read so that the class names written in the resource can
        // be created by name.
        RegisterVxFormClasses();
        // Each Handler pairs a handler name used in the resource with a member method of this
        // form; the field table maps component names to the test's pointers, which the read fills
        // in.
        ReadFormResource(L"TVXCONTROLSFORM",
                         {Handler("PanelCollapse", this, &TVxControlsForm::PanelCollapse),
                          Handler("PanelExpand", this, &TVxControlsForm::PanelExpand),
                          Handler("ButtonEnter", this, &TVxControlsForm::ButtonEnter),
                          Handler("ToolClick", this, &TVxControlsForm::ToolClick)},
                         fields);
    }
    // The veto flag is left as it arrives, so a collapse always goes through; the sender is kept
    // to show which control raised the event.
    void PanelCollapse(TObject* sender, bool&)
    {
        ++collapses;
        collapsedBy = sender;
    }
    // Every expand request is counted, refused or not, and allowExpand is written into the veto
    // flag, so a test refuses expanding by clearing allowExpand first.
    void PanelExpand(TObject*, bool& allow)
    {
        ++expands;
        allow = allowExpand;
    }
    void ButtonEnter(TObject* sender) { enteredBy = sender; }
    void ToolClick(TObject* sender) { clickedBy = sender; }

    // Counters of the panel's collapse and expand requests, read by the subcases.
    int collapses = 0, expands = 0;
    // Answer the expand handler gives; true unless a subcase clears it.
    bool allowExpand = true;
    // The sender each handler last saw; null until that handler runs.
    TObject *collapsedBy = nullptr, *enteredBy = nullptr, *clickedBy = nullptr;
};

} // namespace

TEST_CASE("a form resource with the library's buttons and caption panel")
{
    // Null until the resource read fills them through the FormField entries; the REQUIREs below
    // stop the test if any named component was not found.
    TImageList *images = nullptr, *icons = nullptr;
    VX_CaptionPanel* panel = nullptr;
    VX_Button* bigButton = nullptr;
    VX_custom_button* toolButton = nullptr;
    // Building the form reads the whole resource, so every subcase starts from the loaded state,
    // with the panel already collapsed.
    auto* form = New<TVxControlsForm>(TFieldTable{FormField("images", images), FormField("icons", icons),
                                                  FormField("captionPanel", panel), FormField("bigButton", bigButton),
                                                  FormField("toolButton", toolButton)});
    REQUIRE(images);
    REQUIRE(icons);
    REQUIRE(panel);
    REQUIRE(bigButton);
    REQUIRE(toolButton);

    SUBCASE("the classes created in their places with their values; the references resolved")
    {
        CHECK(panel->Parent() == form);
        CHECK(bigButton->Parent() == panel);
        CHECK(toolButton->Parent() == panel);
        CHECK(images->Width() == 24);
        CHECK(icons->Width() == 16);
        // The icon list comes after the panel and the button in the text.
        CHECK(panel->Images() == icons);
        // The panel's two image indices are expected to be 0 and 1.
        CHECK(panel->get_images(0) == 0);
        CHECK(panel->get_images(1) == 1);
        CHECK(bigButton->ImageList() == images);
        CHECK(bigButton->IconList() == icons);
        CHECK(bigButton->Checked());
        CHECK(bigButton->ImageIndex() == 2);
        CHECK(toolButton->ImageList() == images);
        CHECK(toolButton->ImageIndex() == 1);
        // The custom button's bounds and caption are the control's own properties.
        CHECK(toolButton->BoundsRect() == TRect(110, 40, 160, 62));
        CHECK(UTF8String(toolButton->Caption()).str() == "Slabs");
    }
    SUBCASE("the buttons' handlers bound")
    {
        REQUIRE(bigButton->OnMouseEnter);
        bigButton->OnMouseEnter(bigButton);
        CHECK(form->enteredBy == bigButton);
        REQUIRE(toolButton->OnClick);
        toolButton->OnClick(toolButton);
        CHECK(form->clickedBy == toolButton);
    }
    SUBCASE("stored collapsed: collapsed to its bar once loaded, through its bound collapse handler")
    {
        // Loading collapsed leaves the panel at its 31-pixel bar with both buttons hidden, and the
        // collapse handler has run exactly once, with the panel as sender.
        CHECK_FALSE(panel->Expanded());
        CHECK(panel->Height() == 31);
        CHECK_FALSE(bigButton->Visible());
        CHECK_FALSE(toolButton->Visible());
        CHECK(form->collapses == 1);
        CHECK(form->collapsedBy == panel);
    }
    SUBCASE("expanding goes back to the stored height, unless the bound expand handler refuses")
    {
        // The refused request still reaches the handler, so expands becomes 1 while the panel
        // stays collapsed at 31; the allowed one makes it 2 and restores the stored 150.
        form->allowExpand = false;
        panel->set_expanded(true);
        CHECK(form->expands == 1);
        CHECK_FALSE(panel->Expanded());
        CHECK(panel->Height() == 31);

        form->allowExpand = true;
        panel->set_expanded(true);
        CHECK(form->expands == 2);
        CHECK(panel->Expanded());
        CHECK(panel->Height() == 150);
        CHECK(bigButton->Visible());
        CHECK(toolButton->Visible());
    }
    SUBCASE("a list freed with the form's other components is dropped from the controls")
    {
        // Freeing the icon list clears it from both the panel and the big button, while the
        // button's other list, images, stays set.
        icons->Free();
        CHECK(panel->Images() == nullptr);
        CHECK(bigButton->IconList() == nullptr);
        CHECK(bigButton->ImageList() == images);
    }
    // Freeing the form also frees the components it owns, the image lists included.
    form->Free();
}
