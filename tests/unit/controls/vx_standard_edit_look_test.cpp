// What the single-line entry control shows: its colour pairs and flat frame by pixels, and the
// edit button (its margin, place and F4). An exception of a handler ends in the application's
// message box, which the robot answers.
#include "entry_form.h"
#include "ui_robot.h"
#include "vx_line_edit.h"

#include <doctest/doctest.h>

#include <stdexcept>

using namespace vcl;
using entry_test::client_pixel;
using entry_test::press;
using entry_test::repaint;
using entry_test::ShownForm;
using entry_test::window_pixel;

namespace {

// Converts a TColor, which may be a system colour, to its RGB value and keeps only the low 24
// bits, so it compares equal to a COLORREF read back from a pixel.
COLORREF rgb(TColor colour) { return COLORREF(ColorToRGB(colour)) & 0xFFFFFF; }

} // namespace

TEST_CASE("the colour pairs follow the focus; ParentColor keeps the parent's background")
{
    ShownForm shown;
    // The checks below bear out the slot order: 0 and 1 are the font and background when
    // unfocused, 2 and 3 the font and background when focused.
    auto* edit = shown.add<VX_line_edit>(8, 8, 120, 24);
    auto* other = shown.add<TEdit>(8, 40);
    edit->set_color(0, TColor(0x000080));
    edit->set_color(1, TColor(0x80FFFF));
    edit->set_color(2, TColor(0x008000));
    edit->set_color(3, TColor(0xFFC0C0));
    // The form is shown with the other edit given, and the first checks expect the edit's
    // unfocused pair.
    shown.show(other);
    // The window is repainted before each pixel read so the pixel reflects the colours of the
    // current focus state.
    repaint(edit->Handle());
    // A pixel right of any text is background.
    const int x = edit->ClientWidth() - 3, y = edit->ClientHeight() / 2;
    CHECK(client_pixel(edit->Handle(), x, y) == 0x80FFFF);
    CHECK(edit->Font()->Color() == TColor(0x000080));

    edit->SetFocus();
    // Waits until the focus change has been processed; repainting straight after SetFocus could
    // still paint the unfocused pair.
    REQUIRE(ui_test::pump_until([&] { return edit->Focused(); }));
    repaint(edit->Handle());
    CHECK(client_pixel(edit->Handle(), x, y) == 0xFFC0C0);
    CHECK(edit->Font()->Color() == TColor(0x008000));

    other->SetFocus();
    REQUIRE(ui_test::pump_until([&] { return other->Focused(); }));
    repaint(edit->Handle());
    // Leaving the control brings back slot 1, so the switch works in both directions.
    CHECK(client_pixel(edit->Handle(), x, y) == 0x80FFFF);

    // With ParentColor only the font colour changes on entering.
    shown.form->SetColor(TColor(0x40A0A0));
    // With ParentColor on, the checks expect the form's 0x40A0A0 and the slot 0 font colour even
    // while focused, so neither focused slot is applied.
    edit->SetParentColor(true);
    edit->SetFocus();
    REQUIRE(ui_test::pump_until([&] { return edit->Focused(); }));
    CHECK(edit->Color() == TColor(0x40A0A0));
    CHECK(edit->Font()->Color() == TColor(0x000080));
}

TEST_CASE("a flat control shows a one-pixel frame in the border colour of its state")
{
    ShownForm shown;
    auto* edit = shown.add<VX_line_edit>(8, 8, 120, 24);
    auto* other = shown.add<TEdit>(8, 40);
    // SetCtl3D(false) makes the control flat; slots 4 and 5 are then its frame colours, unfocused
    // and focused.
    edit->SetCtl3D(false);
    edit->set_color(4, TColor(0x0000FF));
    edit->set_color(5, TColor(0x00FF00));
    shown.show(other);
    const struct {
        const char* what;
        TWinControl* focus;
        COLORREF frame;
    } cases[] = {
        {"unfocused", other, 0x0000FF},
        {"focused", edit, 0x00FF00},
        {"unfocused again", other, 0x0000FF},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        c.focus->SetFocus();
        REQUIRE(ui_test::pump_until([&] { return c.focus->Focused(); }));
        repaint(edit->Handle());
        const int w = edit->Width(), h = edit->Height();
        // Five points on the outermost ring in window coordinates: the top-left corner and the
        // middle of the top, right, bottom and left edges, so every side of the frame is checked.
        for (POINT p : {POINT{0, 0}, POINT{w / 2, 0}, POINT{w - 1, h / 2}, POINT{w / 2, h - 1}, POINT{0, h / 2}}) {
            CAPTURE(p.x);
            CAPTURE(p.y);
            CHECK(window_pixel(edit->Handle(), p.x, p.y) == c.frame);
        }
        // Inside the frame the background is untouched.
        CHECK(window_pixel(edit->Handle(), w - 3, h / 2) == rgb(clWindow));
    }
}

TEST_CASE("ShowButton: a right margin of 18, the button at the right edge, F4 clicks it")
{
    ShownForm shown;
    auto* edit = shown.add<VX_line_edit>(8, 8, 150, 24);
    int clicks = 0;
    edit->Button()->OnClick = [&](TObject* sender) {
        CHECK(sender == edit->Button());
        ++clicks;
    };
    shown.show(edit);
    // The button is hidden by default, and then F4 must not click it.
    CHECK_FALSE(edit->ShowButton());
    press(edit->Handle(), VK_F4);
    CHECK(clicks == 0);

    edit->set_show_button(true);
    CHECK(edit->Button()->Visible());
    // EM_GETMARGINS gives the left margin in the low word and the right margin in the high word.
    const LRESULT margins = SendMessageW(edit->Handle(), EM_GETMARGINS, 0, 0);
    CHECK(HIWORD(margins) == 18);
    RECT client{}, window{};
    GetClientRect(edit->Handle(), &client);
    GetWindowRect(edit->Handle(), &window);
    // For a client area 146 wide the button starts at 128, or at 127 when visual styles are
    // enabled.
    const int left = client.right - 18 - (VX_edit_button::get_visual_styles_enabled() ? 1 : 0);
    CHECK(edit->Button()->Left() == left);
    CHECK(edit->Button()->Top() == 0);
    CHECK(edit->Button()->Width() == 18);
    // Four pixels shorter than the window: a control 24 high gets a button 20 high.
    CHECK(edit->Button()->Height() == window.bottom - window.top - 4);
    press(edit->Handle(), VK_F4);
    CHECK(clicks == 1);
}

TEST_CASE("an exception of OnExit ends in the application's message box, not in the window procedure")
{
    ShownForm shown;
    auto* edit = shown.add<VX_line_edit>(8, 8);
    auto* other = shown.add<TEdit>(8, 40);
    // Only the first call throws: every message box of the case is one the robot answers.
    int calls = 0;
    edit->OnExit = [&calls](TObject*, bool&) {
        if (++calls == 1)
            throw Exception(L"exit handler failed");
    };
    shown.show(edit);
    // The robot watches the windows of this thread and answers the first dialog it sees with IDOK,
    // giving up after ten seconds.
    ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()),
                                ui_robot::Options(IDOK, std::chrono::seconds(10)));
    // Moving the focus away runs OnExit, whose exception is shown in the application's message box
    // that the robot answers.
    other->SetFocus();
    const ui_robot::DialogSeen& seen = robot.result();
    CHECK(seen.found);
    CHECK(seen.text == L"exit handler failed");
}
