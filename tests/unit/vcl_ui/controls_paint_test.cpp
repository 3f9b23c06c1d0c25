// Painting of windowed controls: double buffering, a background taken from the parent,
// BorderWidth's frame and PaintTo. Pixels are read back from the window as the display shows it.
#include "ui_test_support.h"
#include "window_pixels.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>

#include <vector>

using namespace vcl;

namespace {

// A control with a fixed picture (a field, an ellipse, text); it notes the kind of DC it was
// painted on, so a test can tell a memory DC from the window's.
class TPictureControl : public TCustomControl {
public:
    explicit TPictureControl(TComponent* owner) : TCustomControl(owner) {}
    DWORD paintedOn = 0;

protected:
    void Paint() override
    {
        TCanvas* canvas = Canvas();
        paintedOn = GetObjectType(canvas->Handle());
        canvas->Brush()->SetColor(clNavy);
        canvas->FillRect(TRect(0, 0, ClientWidth(), ClientHeight() / 2));
        canvas->Pen()->SetColor(clRed);
        canvas->Brush()->SetColor(clYellow);
        canvas->Ellipse(10, 10, 70, 45);
        canvas->Brush()->SetStyle(bsClear);
        canvas->Font()->SetColor(clMaroon);
        canvas->TextOut(80, 60, L"Painted");
    }
};

using ui_test::copy_pixels;
using ui_test::Pixels;

Pixels client_pixels(TWinControl* control) { return ui_test::client_pixels(control->Handle()); }
Pixels window_pixels(TWinControl* control) { return ui_test::window_pixels(control->Handle()); }

// The whole window drawn anew, now (frame, background and client area).
void redraw(TWinControl* control)
{
    RedrawWindow(control->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
}

// 0x00RRGGBB of a colour, as the DIB holds it.
unsigned rgb(TColor color)
{
    const COLORREF c = COLORREF(ColorToRGB(color)) & 0xFFFFFF;
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

struct ShownForm {
    TForm* form = New<TForm>(nullptr);
    ShownForm()
    {
        form->SetBounds(60, 60, 360, 260);
        form->SetColor(clBtnFace);
    }
    ~ShownForm() { form->Free(); }
    // A control of the form, placed on `parent` (the form when null).
    template <typename T> T* add(TWinControl* parent, int left, int top, int width, int height)
    {
        T* control = New<T>(form);
        control->SetParent(parent ? parent : form);
        control->SetBounds(left, top, width, height);
        return control;
    }
    void show()
    {
        form->Show();
        ui_test::pump_for(100);
    }
};

} // namespace

TEST_CASE("double-buffered and plain painting of one control give the same pixels")
{
    ShownForm f;
    auto* control = f.add<TPictureControl>(nullptr, 10, 10, 200, 100);
    control->SetColor(clLime);
    // A windowless child is painted into the same DC as its parent.
    auto* label = f.add<TLabel>(control, 120, 10, 60, 20);
    label->SetTransparent(false);
    label->SetColor(clTeal);
    label->SetCaption(L"Label");
    f.show();

    redraw(control);
    const Pixels plain = client_pixels(control);
    CHECK(control->paintedOn == OBJ_DC);

    control->SetDoubleBuffered(true);
    redraw(control);
    const Pixels buffered = client_pixels(control);
    CHECK(control->paintedOn == OBJ_MEMDC);

    // The picture is all there: background, field, ellipse and the windowless child.
    for (TColor color : {clLime, clNavy, clYellow, clTeal}) {
        CAPTURE(color);
        CHECK(plain.contains(rgb(color)));
    }
    int differing = 0;
    for (size_t i = 0; i < plain.bits.size(); ++i)
        differing += plain.bits[i] != buffered.bits[i];
    CHECK(differing == 0);
}

TEST_CASE("WM_ERASEBKGND: a double-buffered control leaves the window's DC alone and erases its memory DC")
{
    ShownForm f;
    auto* control = f.add<TPictureControl>(nullptr, 10, 10, 40, 30);
    control->SetColor(clLime);
    f.show();

    TBitmap target(40, 30);
    HDC dc = target.Canvas()->Handle();
    struct Case {
        const char* name;
        bool doubleBuffered;
        bool memoryErase; // lParam == wParam: the erase of the memory DC
        unsigned expected;
    };
    const Case cases[] = {
        {"plain, window's erase", false, false, rgb(clLime)},
        {"double-buffered, window's erase", true, false, rgb(clFuchsia)},
        {"double-buffered, memory erase", true, true, rgb(clLime)},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        RECT all{0, 0, 40, 30};
        HBRUSH fuchsia = CreateSolidBrush(RGB(255, 0, 255));
        FillRect(dc, &all, fuchsia);
        DeleteObject(fuchsia);
        control->SetDoubleBuffered(c.doubleBuffered);
        CHECK(control->Perform(WM_ERASEBKGND, WPARAM(dc), c.memoryErase ? LPARAM(dc) : 0) == 1);
        CHECK(copy_pixels(dc, 40, 30).at(20, 15) == c.expected);
    }
}

TEST_CASE("a child with ParentBackground shows its parent's drawing and the parent's windowless children")
{
    ShownForm f;
    f.form->OnPaint = [&](TObject*) {
        TCanvas* canvas = f.form->Canvas();
        canvas->Brush()->SetColor(clRed);
        canvas->FillRect(TRect(20, 20, 120, 80));
    };
    // Under the child, a windowless control of the parent.
    auto* label = f.add<TLabel>(nullptr, 100, 60, 20, 20);
    label->SetTransparent(false);
    label->SetColor(clBlue);
    auto* child = f.add<TCustomControl>(nullptr, 40, 30, 100, 60);
    child->SetColor(clLime);
    child->SetParentBackground(true);
    f.show();
    redraw(f.form);

    Pixels pixels = client_pixels(child);
    struct Case {
        TPoint at; // in the child's client area; the parent's point is 40, 30 further
        TColor expected;
    };
    const Case cases[] = {{{0, 0}, clRed}, {{79, 29}, clRed}, {{70, 40}, clBlue}, {{99, 59}, clBtnFace}};
    for (const Case& c : cases) {
        CAPTURE(c.at.X);
        CAPTURE(c.at.Y);
        CHECK(pixels.at(c.at.X, c.at.Y) == rgb(c.expected));
    }
    CHECK_FALSE(pixels.contains(rgb(clLime)));

    SUBCASE("without ParentBackground the child fills itself with its colour")
    {
        child->SetParentBackground(false);
        redraw(child);
        pixels = client_pixels(child);
        CHECK(pixels.at(0, 0) == rgb(clLime));
        CHECK(pixels.at(70, 40) == rgb(clLime));
    }
}

TEST_CASE("BorderWidth shrinks the client area and paints a frame in the control's colour")
{
    ShownForm f;
    auto* control = f.add<TPictureControl>(nullptr, 10, 10, 100, 60);
    control->SetColor(clLime);
    control->SetBorderWidth(5);
    auto* aligned = New<TPanel>(f.form);
    aligned->SetParent(control);
    aligned->SetAlign(alBottom);
    aligned->SetHeight(10);
    f.show();

    CHECK(control->ClientRect() == TRect(0, 0, 90, 50));
    CHECK(control->ClientOrigin().X - f.form->ClientOrigin().X == 15);
    CHECK(aligned->BoundsRect() == TRect(0, 40, 90, 50));
    redraw(control);
    const Pixels window = window_pixels(control);
    CHECK(window.width == 100);
    for (TPoint frame : {TPoint(0, 0), TPoint(4, 30), TPoint(99, 59), TPoint(50, 57)}) {
        CAPTURE(frame.X);
        CAPTURE(frame.Y);
        CHECK(window.at(frame.X, frame.Y) == rgb(clLime));
    }
    CHECK(window.at(5, 5) == rgb(clNavy)); // the client's first pixel

    SUBCASE("set back to 0 on a window that exists, the client area is the whole control again")
    {
        control->SetBorderWidth(0);
        CHECK(control->ClientRect() == TRect(0, 0, 100, 60));
        CHECK(aligned->BoundsRect() == TRect(0, 50, 100, 60));
        redraw(control);
        CHECK(window_pixels(control).at(0, 0) == rgb(clNavy));
    }
}

TEST_CASE("PaintTo draws a control with its frame and children as the screen shows it")
{
    ShownForm f;
    auto* control = f.add<TPictureControl>(nullptr, 10, 10, 200, 100);
    control->SetColor(clLime);
    control->SetBorderWidth(3);
    auto* panel = f.add<TPanel>(control, 100, 20, 60, 30);
    panel->SetColor(clAqua);
    f.show();
    redraw(control);
    const Pixels screen = window_pixels(control);

    TBitmap copy(200 + 20, 100 + 20);
    copy.Canvas()->Brush()->SetColor(clWhite);
    copy.Canvas()->FillRect(TRect(0, 0, 220, 120));
    HDC dc = copy.Canvas()->Handle();
    control->PaintTo(dc, 10, 10);
    const Pixels painted = copy_pixels(dc, 220, 120);

    CHECK(screen.contains(rgb(clAqua)));
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            differing += screen.at(x, y) != painted.at(x + 10, y + 10);
    CHECK(differing == 0);
    // Nothing outside the control's bounds.
    CHECK(painted.at(9, 50) == rgb(clWhite));
    CHECK(painted.at(210, 50) == rgb(clWhite));
}
