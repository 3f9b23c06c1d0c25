// VX_Button: the radio-group behaviour under real clicks, one hover event per crossing, the face's
// pixels (bevels and gradient from the scheme, image only when enabled, icon always, check mark),
// and the erase that paints unless a dialog is being sized.
#include "button_test_support.h"

#include "vx_button.h"
#include "vx_window_sizing.h"

#include "vcl/ExtCtrls.h"

#include <array>

using namespace vcl;
using namespace button_test;

namespace {

constexpr unsigned red = 0x0000FF, blue = 0xFF0000, green = 0x00FF00, magenta = 0xFF00FF;

// Three VX_Buttons share one panel as parent, which makes them one group; a plain, a radio and a
// plain type test that grouping ignores Type.
struct Row {
    ShownForm shown;
    TPanel* panel = New<TPanel>(shown.form);
    std::array<VX_Button*, 3> buttons{};
    Row()
    {
        panel->SetParent(shown.form);
        // The panel is 390 wide, so it holds the last button's right edge at 250 + 100 = 350 with
        // room to spare.
        panel->SetBounds(10, 10, 390, 120);
        const BUTTON_TYPE types[] = {bt_BUTTON, bt_RADIO_BUTTON, bt_BUTTON};
        for (int i = 0; i < 3; ++i) {
            buttons[i] = New<VX_Button>(shown.form);
            buttons[i]->SetParent(panel);
            // x = 10, 130 and 250: 100-wide buttons with 20-pixel gaps, so a point at (50, 40)
            // falls well inside exactly one of them.
            buttons[i]->SetBounds(10 + i * 120, 10, 100, 80);
            buttons[i]->SetType(types[i]);
            buttons[i]->SetCaption(L"Option");
        }
        // Messages are pumped so the form and buttons are shown and sized before any click or
        // mouse move is sent to screen coordinates.
        ui_test::pump_for(50);
    }
    std::array<bool, 3> checks() const
    {
        return {buttons[0]->Checked(), buttons[1]->Checked(), buttons[2]->Checked()};
    }
};

} // namespace

// Each case builds a fresh Row, so no checked state carries over from the case before it. Case
// {"the first, the second (a radio type) checked", 1, 0, ...} pre-checks the radio-type button,
// clicks the plain first one, and expects only the first checked.
TEST_CASE("pressing a VX_Button checks it and unchecks its siblings, whatever their Type")
{
    struct Case {
        const char* name;
        // Stays -1 when the row starts with no button checked, so set_checked is skipped.
        int checked_before; // -1: none
        int clicked;
        std::array<bool, 3> after;
    };
    const Case cases[] = {
        {"the second, the first checked", 0, 1, {false, true, false}},
        {"the first, the second (a radio type) checked", 1, 0, {true, false, false}},
        {"the third, none checked", -1, 2, {false, false, true}},
        {"the checked one again: it stays checked", 2, 2, {false, false, true}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Row row;
        if (c.checked_before >= 0)
            row.buttons[c.checked_before]->set_checked(true);
        // Clicks are retried until OnClick has run exactly once, so the check state is read after
        // one processed click and not while the click is still queued.
        int clicks = 0;
        row.buttons[c.clicked]->OnClick = [&](TObject*) { ++clicks; };
        CHECK(click_until(on_screen(row.buttons[c.clicked], 50, 40), [&] { return clicks == 1; }));
        CHECK(row.checks() == c.after);
    }

    // `other` has the form, not the panel, as parent, so checking buttons in the row must not
    // uncheck it. Checking button 1 after button 0 must clear button 0.
    SUBCASE("a VX_Button of another parent is left alone; set_checked(false) unchecks only itself")
    {
        Row row;
        auto* other = New<VX_Button>(row.shown.form);
        other->SetParent(row.shown.form);
        other->SetBounds(10, 150, 100, 60);
        other->set_checked(true);
        row.buttons[0]->set_checked(true);
        row.buttons[1]->set_checked(true);
        CHECK(other->Checked());
        CHECK(row.checks() == std::array<bool, 3>{false, true, false});
        // Unchecking the only checked button leaves every button in the row unchecked; it does not
        // pass the check to a sibling.
        row.buttons[1]->set_checked(false);
        CHECK(row.checks() == std::array<bool, 3>{false, false, false});
    }
}

TEST_CASE("the mouse crossing a VX_Button fires one enter and one leave, to a sibling window and off the form")
{
    Row row;
    VX_Button* button = row.buttons[1];
    int enters = 0, leaves = 0;
    button->OnMouseEnter = [&](TObject*) { ++enters; };
    button->OnMouseLeave = [&](TObject*) { ++leaves; };
    int siblingEnters = 0;
    row.buttons[2]->OnMouseEnter = [&](TObject*) { ++siblingEnters; };

    // (5, 100) in panel coordinates lies below all three buttons (they span y 10 to 90), so the
    // mouse starts off every button.
    settle_at(on_screen(row.panel, 5, 100));
    CHECK(move_until(on_screen(button, 50, 40), [&] { return enters == 1; }));
    CHECK(button->Hover());
    // Moving inside fires nothing more.
    settle_at(on_screen(button, 60, 50));
    CHECK(enters == 1);
    CHECK(leaves == 0);

    // The two exits go to a sibling window and off the form. doctest reruns the whole test case
    // once per subcase, so the checks after both subcases hold for each kind of exit.
    SUBCASE("onto the sibling button's window")
    {
        CHECK(move_until(on_screen(row.buttons[2], 50, 40), [&] { return leaves == 1 && siblingEnters == 1; }));
    }
    SUBCASE("off the form altogether")
    {
        // Client x = form width + 40 is 40 pixels past the form's right edge.
        const TPoint outside = row.shown.form->ClientToScreen(TPoint(row.shown.form->Width() + 40, 10));
        CHECK(move_until({outside.X, outside.Y}, [&] { return leaves == 1; }));
    }
    CHECK_FALSE(button->Hover());
    CHECK(enters == 1);
    // Back onto it: a second crossing, a second event.
    CHECK(move_until(on_screen(button, 50, 40), [&] { return enters == 2; }));
    CHECK(leaves == 1);
}

TEST_CASE("the VX_Button face: scheme bevel and gradient, image only when enabled, icon always, check mark")
{
    ShownForm shown;
    auto* button = New<VX_Button>(shown.form);
    button->SetParent(shown.form);
    button->SetBounds(10, 10, 120, 100);
    // Border colours are distinct from each other and from every other colour here, so a corner
    // pixel shows which bevel colour was used.
    button->Colors()->SetBorderHi(TColor(0x123456));
    button->Colors()->SetBorderLo(TColor(0x654321));
    // Equal gradient ends make every gradient pixel green wherever it is sampled.
    button->Colors()->SetGradientHi(TColor(green));
    button->Colors()->SetGradientLo(TColor(green));
    TImageList* images = solid_images(shown.form, 16, {TColor(red)});
    TImageList* icons = solid_images(shown.form, 12, {TColor(blue), TColor(magenta)});
    button->set_img_list(images);
    button->set_img_i(0);
    button->set_icon_list(icons);
    button->set_icon_i(0);
    // Check-mark index 1 picks the magenta image from the icon list, so the mark and the blue icon
    // (index 0) are told apart by colour.
    button->set_check_i(1);

    // Image at ((120 - 16) / 2, (100 - 16) / 2) for at_CENTER, the constructor's alignment.
    const TRect image = Bounds(52, 42, 16, 16);
    // 15 pixels in from the left edge and the bottom: y = 100 - 12 - 15 = 73.
    const TRect icon = Bounds(15, 100 - 12 - 15, 12, 12);
    const TRect mark = Bounds(10, 10, 12, 12);
    struct Case {
        const char* name;
        bool enabled;
        BUTTON_TYPE type;
        bool checked;
        bool image, mark;
    };
    const Case cases[] = {
        {"enabled, plain button, checked", true, bt_BUTTON, true, true, false},
        {"enabled, radio type, checked", true, bt_RADIO_BUTTON, true, true, true},
        {"enabled, radio type, unchecked", true, bt_RADIO_BUTTON, false, true, false},
        {"disabled, radio type, checked", false, bt_RADIO_BUTTON, true, false, true},
    };
    // The same button is reused, so each case sets Enabled, Type and Checked explicitly before
    // painting.
    for (const Case& c : cases) {
        CAPTURE(c.name);
        button->SetEnabled(c.enabled);
        button->SetType(c.type);
        button->set_checked(c.checked);
        auto picture = painted(button, clBlack);
        // Counts are full areas: 16 × 16 = 256 for the image and 12 × 12 = 144 for the icon and
        // mark. The mark appears only for a checked radio type, and the image only when enabled.
        CHECK(count_color(*picture, image, red) == (c.image ? 256 : 0));
        CHECK(count_color(*picture, icon, blue) == 144);
        CHECK(count_color(*picture, mark, magenta) == (c.mark ? 144 : 0));
        // Raised outer bevel in the scheme's colours; gradient inside the two-pixel margin.
        CHECK(pixel(*picture, 0, 0) == 0x123456);
        // (0, 0) and (119, 99) are the top-left and bottom-right corners of the 120 × 100 face.
        // (2, 60) and (117, 97) lie two pixels inside the edges.
        CHECK(pixel(*picture, 119, 99) == 0x654321);
        CHECK(pixel(*picture, 2, 60) == green);
        CHECK(pixel(*picture, 117, 97) == green);
    }

    SUBCASE("ImageAlign places the image at the top or above the bottom edge")
    {
        button->SetEnabled(true);
        button->SetImageAlign(at_TOP);
        auto top = painted(button, clBlack);
        CHECK(count_color(*top, Bounds(52, 0, 16, 16), red) == 256);
        button->SetImageAlign(at_BOTTOM);
        auto bottom = painted(button, clBlack);
        // Bottom alignment puts the image 5 pixels above the bottom edge: y = 100 - 16 - 5 = 79.
        // Top alignment puts it at y = 0 with the same x of 52.
        CHECK(count_color(*bottom, Bounds(52, 100 - 16 - 5, 16, 16), red) == 256);
    }
    SUBCASE("an image list that is freed is dropped, and nothing of it is drawn")
    {
        // Freeing the list must clear the button's pointer to it; the icon list stays alive.
        images->Free();
        CHECK(button->ImageList() == nullptr);
        auto picture = painted(button, clBlack);
        CHECK(count_color(*picture, image, red) == 0);
    }
}

TEST_CASE("the erase of a VX_Button paints the face into its DC, and nothing while a dialog is sized")
{
    ShownForm shown;
    auto* button = New<VX_Button>(shown.form);
    button->SetParent(shown.form);
    button->SetBounds(10, 10, 80, 60);
    button->Colors()->SetGradientHi(TColor(green));
    button->Colors()->SetGradientLo(TColor(green));
    // The bitmap starts all magenta, so any pixel still magenta afterwards was not painted by the
    // erase.
    for (const bool sizing : {true, false}) {
        CAPTURE(sizing);
        auto picture = canvas_bitmap(80, 60, TColor(magenta));
        is_window_sizing = sizing;
        const LRESULT result = button->Perform(WM_ERASEBKGND, WPARAM(picture->Canvas()->Handle()), 0);
        // The flag is reset straight after the message so later tests never run with a sizing
        // state left on.
        is_window_sizing = false;
        // Pending GDI drawing is flushed so the bitmap holds the painted pixels before they are
        // counted.
        GdiFlush();
        // The erase reports 1 whether or not it painted.
        CHECK(result == 1);
        if (sizing) {
            // While sizing, all 80 × 60 = 4800 pixels keep the starting colour.
            CHECK(count_color(*picture, TRect(0, 0, 80, 60), magenta) == 80 * 60);
        } else {
            // The outer bevel and the gradient (two pixels in) are painted; the one-pixel ring
            // between them belongs to the inner bevel, off by default.
            CHECK(count_color(*picture, TRect(2, 2, 78, 58), green) == 76 * 56);
            // No magenta left in the top row shows the outer bevel covers the whole edge.
            CHECK(count_color(*picture, TRect(0, 0, 80, 1), magenta) == 0);
        }
    }
}
