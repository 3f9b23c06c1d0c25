/*
 * Places a red 20 x 10 bitmap in an 80 x 60 image at 10, 10 on a white panel. For each placement
 * mode the panel is painted into an off-screen bitmap, and two pixels are checked: one just inside
 * the expected picture area must be red, one just outside it must be white.
 */
#include "vcl/ExtCtrls.h"
#include "vcl/ExtCtrlsImage.h"
#include "vcl/Forms.h"

#include <doctest/doctest.h>

using namespace vcl;

TEST_CASE("an image control paints its picture as placed: plain, centred, stretched, proportional")
{
    TForm* form = New<TForm>(nullptr);
    form->SetBounds(80, 80, 300, 200);
    auto* panel = New<TPanel>(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 200, 100);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clWhite);
    auto* image = New<TImage>(form);
    image->SetParent(panel);
    image->SetBounds(10, 10, 80, 60);
    TBitmap picture(20, 10);
    picture.Canvas()->Brush()->SetColor(clRed);
    picture.Canvas()->FillRect(TRect(0, 0, 20, 10));
    image->Picture()->SetGraphic(&picture);
    form->Show();

    // Each call paints the panel afresh into a new 200 x 100 bitmap, passing its DC in wParam, so
    // every check sees the current settings; the image is drawn into that same DC.
    auto pixel_at = [&](int x, int y) {
        TBitmap out(200, 100);
        panel->Perform(WM_PAINT, WPARAM(out.Canvas()->Handle()), 0);
        return out.Pixel(x, y);
    };

    struct Case {
        const char* name;
        bool center, stretch, proportional;
        TPoint red, white;
    };
    // Centred example: (80 - 20) / 2 = 30 and (60 - 10) / 2 = 25, so the picture covers x 40..59
    // and y 35..44 of the panel. Red is at 40, 35 and white one pixel to the left.
    const Case cases[] = {
        {"top left", false, false, false, {10 + 19, 10 + 9}, {10 + 20, 10 + 5}},
        {"centred", true, false, false, {10 + 30, 10 + 25}, {10 + 29, 10 + 25}},
        {"stretched", false, true, false, {10 + 79, 10 + 59}, {10 + 80, 10 + 59}},
        // 20 x 10 into 80 x 60 keeps 2:1: 80 x 40, the rest of the control left empty.
        {"proportional", false, true, true, {10 + 79, 10 + 39}, {10 + 79, 10 + 40}},
    };
    // The settings are changed on the same image, so each case sets all three flags and overrides
    // the one before.
    for (const Case& c : cases) {
        CAPTURE(c.name);
        image->SetCenter(c.center);
        image->SetStretch(c.stretch);
        image->SetProportional(c.proportional);
        CHECK(pixel_at(c.red.X, c.red.Y) == clRed);
        CHECK(pixel_at(c.white.X, c.white.Y) == clWhite);
    }

    SUBCASE("AutoSize takes the picture's size; an empty picture paints nothing")
    {
        image->SetStretch(false);
        // Stretch is switched off first, so AutoSize fits the image to the picture's own 20 x 10.
        image->SetAutoSize(true);
        CHECK(image->Width() == 20);
        CHECK(image->Height() == 10);
        // With the graphic cleared, a point that was inside the image now shows the panel's white.
        image->Picture()->SetGraphic(nullptr);
        CHECK(pixel_at(15, 15) == clWhite);
    }
    form->Free();
}
