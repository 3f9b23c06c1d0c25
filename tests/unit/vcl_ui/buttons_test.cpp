#include "ui_test_support.h"

#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

#include <doctest/doctest.h>

using namespace vcl;

namespace {

// A 16 x 16 glyph: white (the transparent colour, taken from the bottom-left pixel) around an
// 8 x 8 red square.
void make_glyph(TBitmap& glyph)
{
    glyph.SetSize(16, 16);
    glyph.Canvas()->Brush()->SetColor(clWhite);
    glyph.Canvas()->FillRect(TRect(0, 0, 16, 16));
    glyph.Canvas()->Brush()->SetColor(clRed);
    glyph.Canvas()->FillRect(TRect(4, 4, 12, 12));
}

struct PanelFixture {
    TForm* form = New<TForm>(nullptr);
    TPanel* panel = New<TPanel>(form);
    PanelFixture()
    {
        form->SetBounds(60, 60, 300, 200);
        panel->SetParent(form);
        panel->SetBounds(10, 10, 200, 100);
        panel->SetColor(clBlue);
    }
    ~PanelFixture() { form->Free(); }
    TSpeedButton* button(int left)
    {
        auto* b = New<TSpeedButton>(form);
        b->SetParent(panel);
        b->SetBounds(left, 20, 40, 40);
        return b;
    }
    void click(int x, int y)
    {
        SendMessageW(panel->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(panel->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
};

} // namespace

TEST_CASE("a speed button has no window: its parent paints it into the parent's device context")
{
    PanelFixture f;
    TSpeedButton* button = f.button(30);
    TBitmap glyph;
    make_glyph(glyph);
    button->SetGlyph(&glyph);
    f.form->Show();
    CHECK(GetWindow(f.panel->Handle(), GW_CHILD) == nullptr);

    // WM_PAINT with a device context in wParam paints into that context (the VCL's convention).
    TBitmap picture(200, 100);
    f.panel->Perform(WM_PAINT, WPARAM(picture.Canvas()->Handle()), 0);
    // The glyph is centred (x 42..57, y 32..47 on the panel), its red square 4 pixels inside.
    CHECK(picture.Pixel(46, 36) == clRed);
    CHECK(picture.Pixel(53, 43) == clRed);
    CHECK(picture.Pixel(54, 44) == ColorToRGB(clBtnFace)); // the glyph's white is transparent
    CHECK(picture.Pixel(36, 26) == ColorToRGB(clBtnFace));
    CHECK(picture.Pixel(100, 50) == clBlue); // the panel beside the button

    // Pressed, the glyph moves one pixel right and down.
    SendMessageW(f.panel->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 40));
    CHECK(button->State() == bsDown);
    f.panel->Perform(WM_PAINT, WPARAM(picture.Canvas()->Handle()), 0);
    CHECK(picture.Pixel(46, 36) != clRed);
    CHECK(picture.Pixel(54, 44) == clRed);
    SendMessageW(f.panel->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(50, 40));
    CHECK(button->State() == bsUp);
}

TEST_CASE("a speed button clicks on release inside it; in a group one button is down")
{
    PanelFixture f;
    TSpeedButton* first = f.button(10);
    TSpeedButton* second = f.button(60);
    int clicks = 0;
    first->OnClick = [&](TObject*) { ++clicks; };
    f.form->Show();

    SUBCASE("press and release inside clicks; released outside does not")
    {
        f.click(20, 30);
        CHECK(clicks == 1);
        SendMessageW(f.panel->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 30));
        SendMessageW(f.panel->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 90));
        CHECK(first->State() == bsUp);
        SendMessageW(f.panel->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(150, 90));
        CHECK(clicks == 1);
    }
    SUBCASE("grouped buttons")
    {
        first->SetGroupIndex(1);
        second->SetGroupIndex(1);
        f.click(20, 30);
        CHECK(first->Down());
        f.click(70, 30);
        CHECK(second->Down());
        CHECK_FALSE(first->Down());
        // The only button down stays down unless all may be up.
        f.click(70, 30);
        CHECK(second->Down());
        second->SetAllowAllUp(true);
        f.click(70, 30);
        CHECK_FALSE(second->Down());
    }
    SUBCASE("a disabled button ignores the mouse")
    {
        first->SetEnabled(false);
        f.click(20, 30);
        CHECK(clicks == 0);
    }
}
