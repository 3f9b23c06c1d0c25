// What the button tests share: a shown form, real mouse input that waits (bounded) for its
// effect, and a control's painting read back as pixels.
#pragma once

#include "ui_robot.h"
#include "ui_wait.h"

#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/ImgList.h"

#include <doctest/doctest.h>

#include <functional>
#include <memory>
#include <windows.h>

namespace button_test {

// A form on the screen, well inside it so that every point of its controls can be reached.
struct ShownForm {
    vcl::TForm* form = vcl::New<vcl::TForm>(nullptr);
    explicit ShownForm(int width = 420, int height = 300)
    {
        form->SetBounds(150, 150, width, height);
        form->Show();
        ui_test::pump_for(50);
    }
    ~ShownForm() { form->Free(); }
};

inline POINT on_screen(vcl::TControl* control, int x, int y)
{
    const vcl::TPoint p = control->ClientToScreen(vcl::TPoint(x, y));
    return {p.X, p.Y};
}

// Real mouse input, then this thread's messages until `done` holds (at most two seconds).
inline bool move_until(POINT at, const std::function<bool()>& done)
{
    REQUIRE(ui_robot::move_mouse(at));
    return ui_test::pump_until(done, 2000);
}
// Moves the mouse and lets what it causes happen (for a move whose effect is that nothing happens).
inline void settle_at(POINT at)
{
    REQUIRE(ui_robot::move_mouse(at));
    ui_test::pump_for(200);
}
inline bool click_until(POINT at, const std::function<bool()>& done)
{
    REQUIRE(ui_robot::click_at(at));
    return ui_test::pump_until(done, 2000);
}

// A 32-bit picture filled with `background`, to paint into.
inline std::unique_ptr<vcl::TBitmap> canvas_bitmap(int width, int height, vcl::TColor background)
{
    auto bitmap = std::make_unique<vcl::TBitmap>();
    bitmap->SetPixelFormat(vcl::pf32bit);
    bitmap->SetSize(width, height);
    bitmap->Canvas()->Brush()->SetColor(background);
    bitmap->Canvas()->FillRect(vcl::TRect(0, 0, width, height));
    return bitmap;
}

// What the control paints (WM_PAINT with a device context, as its parent asks for it) over a
// picture of its size filled with `background`.
inline std::unique_ptr<vcl::TBitmap> painted(vcl::TControl* control, vcl::TColor background)
{
    auto bitmap = canvas_bitmap(control->Width(), control->Height(), background);
    control->Perform(WM_PAINT, WPARAM(bitmap->Canvas()->Handle()), 0);
    GdiFlush();
    return bitmap;
}

inline unsigned pixel(vcl::TBitmap& bitmap, int x, int y) { return unsigned(bitmap.Pixel(x, y)) & 0xFFFFFF; }

// How many pixels of the rectangle have exactly this colour.
inline int count_color(vcl::TBitmap& bitmap, const vcl::TRect& r, unsigned color)
{
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            n += pixel(bitmap, x, y) == color;
    return n;
}

// An image list of `count` solid squares of `size`, image i in colors[i].
inline vcl::TImageList* solid_images(vcl::TComponent* owner, int size, std::initializer_list<vcl::TColor> colors)
{
    auto* list = vcl::New<vcl::TImageList>(owner);
    list->SetWidth(size);
    list->SetHeight(size);
    for (vcl::TColor color : colors) {
        vcl::TBitmap image;
        image.SetSize(size, size);
        image.Canvas()->Brush()->SetColor(color);
        image.Canvas()->FillRect(vcl::TRect(0, 0, size, size));
        list->Add(&image, nullptr);
    }
    return list;
}

} // namespace button_test
