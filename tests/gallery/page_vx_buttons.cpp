// The library's own buttons: the panel button, the tool button (with backgrounds drawn the way an
// application would draw them) and the edit button, in their states.
#include "gallery_layout.h"

#include "cmpt_common.h"
#include "vx_button.h"
#include "vx_custom_button.h"
#include "vx_edit_button.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"

#include <type_traits>

namespace gallery {

using namespace vcl;

namespace {

// Tool button and edit button drawn as while the mouse holds them down.
template <typename Button> class Held : public Button {
public:
    // Sets the inherited state_ to bsDown at construction, so the sample paints as pressed without
    // any mouse input. It is used with both VX_custom_button and VX_edit_button.
    explicit Held(TComponent* owner) : Button(owner) { this->state_ = bsDown; }
};

// The tool buttons' backgrounds: the library sets none, an application sets these three.
void setToolBackgrounds()
{
    // The shared painter fills the client rectangle and frames it. When a popup menu is attached,
    // it also draws a divider DropDownWidth pixels in from the right edge, inset 3 pixels at top
    // and bottom, with an arrow head 5 pixels right of it from Top+8 to Top+16. For example, with
    // Right 100 and a drop-down width of 12, the divider is at x 88 and the arrow at x 93.
    auto face = [](VX_custom_button* button, TCanvas* canvas, TColor fill, TColor frame) {
        const TRect r = button->ClientRect();
        FastFillRect(canvas, r, fill);
        DrawRectangle(canvas->Handle(), r, frame);
        if (button->PopupMenu()) {
            const int x = r.Right - button->DropDownWidth();
            FastVertLine(canvas->Handle(), x, r.Top + 3, r.Bottom - 3, frame);
            DrawArrowHead(canvas->Handle(), x + 5, r.Top + 8, x + 5, r.Top + 16, 18);
        }
    };
    // For a disabled button the normal handler runs once more over the image and the caption:
    // there it only draws the frame, in the disabled caption's grey.
    VX_custom_button::m_draw_normal = [face](VX_custom_button* b, TCanvas* c) {
        // Enabled buttons get the full face. Disabled ones get only the frame, so the second pass
        // over the image and caption leaves them visible.
        if (b->Enabled())
            face(b, c, clBtnFace, clBtnShadow);
        else
            DrawRectangle(c->Handle(), b->ClientRect(), TColor(0x808080));
    };
    // The three handlers are assigned through the class, so they are static and change how every
    // VX_custom_button paints, not just those on this page.
    VX_custom_button::m_draw_hover = [face](VX_custom_button* b, TCanvas* c) { face(b, c, TColor(0x00F7E6CC), TColor(0x00C08040)); };
    VX_custom_button::m_draw_down = [face](VX_custom_button* b, TCanvas* c) { face(b, c, TColor(0x00E0C090), TColor(0x00905020)); };
}

// Builds a list of size × size pictures, one per colour in order, so index 0 is the first colour.
// Each is a black-outlined disc on a fuchsia ground, and AddMasked treats that fuchsia as
// transparent. At 16 pixels the ellipse spans 1 to 15, leaving a one-pixel margin.
TImageList* pictures(TComponent* owner, int size, std::initializer_list<TColor> colours)
{
    auto* list = New<TImageList>(owner);
    list->SetWidth(size);
    list->SetHeight(size);
    for (TColor colour : colours) {
        TBitmap picture;
        picture.SetSize(size, size);
        picture.Canvas()->Brush()->SetColor(clFuchsia);
        picture.Canvas()->FillRect(TRect(0, 0, size, size));
        picture.Canvas()->Brush()->SetColor(colour);
        picture.Canvas()->Pen()->SetColor(clBlack);
        picture.Canvas()->Ellipse(1, 1, size - 1, size - 1);
        list->AddMasked(&picture, clFuchsia);
    }
    return list;
}

void panelButtons(StateTable& table, TImageList* images, TImageList* icons)
{
    // A 96-pixel row gives room for the image, the icon and the caption together.
    table.Row(L"VX_Button", 96);
    // Each on a holder of its own: checking one would uncheck its siblings.
    auto add = [&](int column, const wchar_t* caption) {
        // The holder panel takes the cell's bounds and has no bevel. The button is parented to it
        // and sized to fill it, while the page owns the button.
        TPanel* holder = table.Add<TPanel>(column, L"");
        holder->SetBevelOuter(bvNone);
        auto* button = New<VX_Button>(table.Page());
        button->SetParent(holder);
        button->SetBounds(0, 0, holder->Width(), holder->Height());
        button->SetCaption(caption);
        button->set_img_list(images);
        // Every sample shows picture 0 of each list. Check index 1 points at the second picture.
        button->set_img_i(0);
        button->set_icon_list(icons);
        button->set_icon_i(0);
        button->set_check_i(1);
        return button;
    };
    add(0, L"Normal");
    VX_Button* checked = add(1, L"Checked");
    // Only this sample becomes a radio button and is checked, and the holder keeps the check from
    // touching the others.
    checked->SetType(bt_RADIO_BUTTON);
    checked->set_checked(true);
    VX_Button* lowered = add(2, L"Lowered");
    VX_Button* disabled = add(3, L"Disabled");
    disabled->set_enabled(false);
    lowered->SetBevelOuter(bvLowered);
    VX_Button* coloured = add(4, L"Scheme");
    // Only this sample gets its own gradient pair and puts its image at the bottom.
    coloured->Colors()->SetGradientHi(clWhite);
    coloured->Colors()->SetGradientLo(TColor(0x00E0B080));
    coloured->SetImageAlign(at_BOTTOM);
}

void toolButtons(StateTable& table, TImageList* images)
{
    // Installs the backgrounds first, so every tool button below already paints with them.
    setToolBackgrounds();
    TWinControl* page = table.Page();
    // The popup menu stays empty, and its items go under source. Attaching the menu is what makes
    // the face draw the divider and arrow, and setMenuItem supplies the entries.
    auto* menu = New<TPopupMenu>(page);
    auto* source = New<TMenuItem>(page);
    for (const wchar_t* caption : {L"First", L"Second"}) {
        auto* item = New<TMenuItem>(page);
        item->SetCaption(caption);
        source->Add(item);
    }
    // Gives a button picture 0 and passes it back, so the calls below can chain a setter.
    auto setUp = [&](VX_custom_button* button) {
        button->setImageList(images);
        button->setImageIndex(0);
        return button;
    };
    table.Row(L"VX_custom_button", 26);
    setUp(table.Add<VX_custom_button>(0, L"Normal"));
    // Hover is shown through set_selected rather than a real mouse position.
    setUp(table.Add<VX_custom_button>(1, L"Hover"))->set_selected(true);
    setUp(table.Add<Held<VX_custom_button>>(2, L"Pressed"));
    setUp(table.Add<VX_custom_button>(3, L"Disabled"))->SetEnabled(false);
    VX_custom_button* dropDown = setUp(table.Add<VX_custom_button>(4, L"Menu"));
    dropDown->SetPopupMenu(menu);
    dropDown->setMenuItem(source);

    table.Row(L"Sizing, separator", 26);
    VX_custom_button* sized = setUp(table.Add<VX_custom_button>(0, L"AutoSize"));
    sized->SetAutoSize(true);
    // This sample skips setUp, so it has no image list at all.
    table.Add<VX_custom_button>(1, L"No image");
    VX_custom_button* separator = table.Add<VX_custom_button>(2, L"");
    separator->setSeparator(true);
    // The caption is hidden, and the menu keeps the divider and arrow, so only the image and the
    // drop-down part are drawn.
    VX_custom_button* menuOnly = setUp(table.Add<VX_custom_button>(3, L"Hidden caption"));
    menuOnly->setShowCaption(false);
    menuOnly->SetPopupMenu(menu);
    menuOnly->setMenuItem(source);
}

void editButtons(StateTable& table, TImageList* images)
{
    table.Row(L"VX_edit_button", 22);
    // An edit-like holder per sample, the button at its right edge as the entry controls put it.
    auto add = [&](int column, auto* tag, EDIT_BUTTON_type type) {
        using Button = std::remove_pointer_t<decltype(tag)>;
        // The lowered, window-coloured panel stands in for an edit box.
        TPanel* edit = table.Add<TPanel>(column, L"");
        edit->SetBevelOuter(bvLowered);
        edit->SetColor(clWindow);
        auto* button = New<Button>(edit);
        // The button keeps its default width and sits flush right inside the 1-pixel bevel, 2
        // pixels shorter than the panel. For example, with a 120-wide panel and a 17-wide button,
        // the left edge is at 102.
        button->SetBounds(edit->Width() - button->Width() - 1, 1, button->Width(), edit->Height() - 2);
        button->set_type(type);
        button->set_images(images);
        return button;
    };
    // The null pointer only carries a type. The generic lambda strips the pointer to get the class
    // to create, so one lambda builds both plain and held buttons.
    add(0, static_cast<VX_edit_button*>(nullptr), EBT_COMBO);
    // Hover is produced by sending CM_MOUSEENTER straight to the button.
    add(1, static_cast<VX_edit_button*>(nullptr), EBT_COMBO)->Perform(CM_MOUSEENTER);
    add(2, static_cast<Held<VX_edit_button>*>(nullptr), EBT_COMBO);
    add(3, static_cast<VX_edit_button*>(nullptr), EBT_COMBO)->SetEnabled(false);
    add(4, static_cast<VX_edit_button*>(nullptr), EBT_IMAGE);
}

} // namespace

// Five columns are shared by three rows: panel buttons, tool buttons and edit buttons. The
// pictures are two 16-pixel discs, and the icons are two 12-pixel discs for the panel buttons.
void FillVxButtonsPage(TWinControl* page)
{
    StateTable table(page, {L"Normal", L"Checked or hover", L"Pressed", L"Disabled", L"Other"});
    TImageList* images = pictures(page, 16, {clLime, clRed});
    TImageList* icons = pictures(page, 12, {clBlue, clYellow});
    panelButtons(table, images, icons);
    toolButtons(table, images);
    editButtons(table, images);
}

} // namespace gallery
