// The window helpers' drawing read back from bitmaps: the button face's edges in the system's
// 3-D colours, the diagonal line, and the canvas snapshot decoded again by the platform's imaging
// component and compared pixel for pixel.
#include "winlibvx.h"

#include "vcl/PngImage.h"

#include <doctest/doctest.h>

#include <memory>

using namespace vcl;

namespace {

// A 32-bit bitmap filled with one colour, so any pixel the code under test leaves alone can be
// told apart.
std::unique_ptr<TBitmap> make_bitmap(int width, int height, TColor background)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf32bit);
    bitmap->SetSize(width, height);
    bitmap->Canvas()->Brush()->SetColor(background);
    bitmap->Canvas()->FillRect(TRect(0, 0, width, height));
    return bitmap;
}

// GdiFlush makes pending GDI drawing reach the bitmap before the read, and the mask drops the top
// byte.
unsigned pixel(TBitmap& bitmap, int x, int y)
{
    GdiFlush();
    return unsigned(bitmap.Pixel(x, y)) & 0xFFFFFF;
}

unsigned system_color(int index) { return unsigned(GetSysColor(index)); }

} // namespace

TEST_CASE("a button face has its edges in the system's 3-D colours, sunken when pressed")
{
    // Raised: dark shadow outside on the right and bottom, highlight outside on the left and top,
    // button shadow inside on the right and bottom. Pressed: the outer colours swap and the inner
    // shadow moves to the left and top.
    constexpr int W = 40, H = 20;
    // Midpoints of each edge line (corners belong to two edges).
    const struct {
        bool pressed;
        int x, y;
        int color;
        const char* what;
    } cases[] = {
        {false, W - 1, H / 2, COLOR_3DDKSHADOW, "outer right"},
        {false, W / 2, H - 1, COLOR_3DDKSHADOW, "outer bottom"},
        {false, 0, H / 2, COLOR_BTNHIGHLIGHT, "outer left"},
        {false, W / 2, 0, COLOR_BTNHIGHLIGHT, "outer top"},
        {false, W - 2, H / 2, COLOR_BTNSHADOW, "inner right"},
        {false, W / 2, H - 2, COLOR_BTNSHADOW, "inner bottom"},
        {false, 1, H / 2, COLOR_BTNFACE, "face at the inner left"},
        {false, W / 2, H / 2, COLOR_BTNFACE, "face"},
        {true, 0, H / 2, COLOR_3DDKSHADOW, "outer left"},
        {true, W / 2, 0, COLOR_3DDKSHADOW, "outer top"},
        {true, W - 1, H / 2, COLOR_BTNHIGHLIGHT, "outer right"},
        {true, W / 2, H - 1, COLOR_BTNHIGHLIGHT, "outer bottom"},
        {true, 1, H / 2, COLOR_BTNSHADOW, "inner left"},
        {true, W / 2, 1, COLOR_BTNSHADOW, "inner top"},
        {true, W - 2, H / 2, COLOR_BTNFACE, "face at the inner right"},
        {true, W / 2, H / 2, COLOR_BTNFACE, "face"},
    };
    for (bool pressed : {false, true}) {
        auto bitmap = make_bitmap(W, H, clFuchsia);
        TCanvas* canvas = bitmap->Canvas();
        // The brush is set to red first so that the check below proves draw_button puts it back,
        // just as the rectangle must come back unchanged.
        canvas->Brush()->SetColor(clRed);
        TRect r(0, 0, W, H);
        draw_button(canvas, pressed, r);
        CHECK(r == TRect(0, 0, W, H));
        CHECK(canvas->Brush()->Color() == clRed);
        for (const auto& c : cases) {
            if (c.pressed != pressed)
                continue;
            CAPTURE(pressed);
            CAPTURE(c.what);
            CHECK(pixel(*bitmap, c.x, c.y) == system_color(c.color));
        }
    }
    // Only the rectangle given is drawn.
    auto bitmap = make_bitmap(W, H, clFuchsia);
    TRect inner(10, 5, 30, 15);
    draw_button(bitmap->Canvas(), false, inner);
    // The pixels just outside each side of (10, 5, 30, 15), where right and bottom are exclusive,
    // keep the fuchsia fill.
    CHECK(pixel(*bitmap, 9, 10) == 0xFF00FFu);
    CHECK(pixel(*bitmap, 30, 10) == 0xFF00FFu);
    CHECK(pixel(*bitmap, 20, 4) == 0xFF00FFu);
    CHECK(pixel(*bitmap, 20, 15) == 0xFF00FFu);
    CHECK(pixel(*bitmap, 20, 10) == system_color(COLOR_BTNFACE));
}

TEST_CASE("draw_c_line draws the diagonal in its colour and puts the pen colour back")
{
    auto bitmap = make_bitmap(20, 20, clWhite);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Pen()->SetColor(clBlue);
    TRect r(2, 3, 12, 13);
    // The diagonal runs from (2, 3) down to (11, 12); the white pixel to the right of each point
    // shows it is one pixel wide.
    draw_c_line(canvas, clRed, &r);
    CHECK(canvas->Pen()->Color() == clBlue);
    for (int i = 0; i < 10; ++i) {
        CAPTURE(i);
        // 0x0000FF is red with red in the low byte.
        CHECK(pixel(*bitmap, 2 + i, 3 + i) == 0x0000FFu);
        CHECK(pixel(*bitmap, 3 + i, 3 + i) == 0xFFFFFFu);
    }
    // As LineTo, the end point is left out.
    CHECK(pixel(*bitmap, 12, 13) == 0xFFFFFFu);
    // A null rectangle or a null canvas is only expected to return without drawing.
    draw_c_line(canvas, clRed, nullptr);
    draw_c_line(nullptr, clRed, &r);
}

TEST_CASE("a canvas snapshot is a PNG of exactly the pixels in the rectangle")
{
    constexpr int W = 37, H = 23;
    auto source = make_bitmap(W, H, clWhite);
    // Each pixel gets its own colour from its position: x*6 reaches 216 and y*10 reaches 220
    // within 37 by 23, so every channel fits a byte and a shifted or flipped snapshot fails.
    auto color_at = [](int x, int y) { return TColor(RGB(x * 6, y * 10, (x * 7 + y * 3) & 0xFF)); };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            SetPixel(source->Canvas()->Handle(), x, y, COLORREF(color_at(x, y)));

    const struct {
        TRect r;
    } cases[] = {{TRect(0, 0, W, H)}, {TRect(5, 3, 25, 18)}, {TRect(W - 1, H - 1, W, H)}};
    for (const auto& c : cases) {
        TRect r = c.r;
        CAPTURE(r.Left);
        CAPTURE(r.Top);
        std::unique_ptr<TMemoryStream> stream(take_png_from_canvas(source->Canvas(), &r));
        REQUIRE(stream);
        // The stream comes back rewound to 0 and starts with the 8-byte PNG signature.
        CHECK(stream->Position() == 0);
        REQUIRE(stream->Size() > 8);
        CHECK(std::string(static_cast<const char*>(stream->Memory()), 8) == "\x89PNG\r\n\x1a\n");

        TPngImage png;
        png.LoadFromStream(stream.get());
        REQUIRE(png.Width() == r.Width());
        REQUIRE(png.Height() == r.Height());
        // The decoded image is drawn over fuchsia and compared with the source offset by the
        // rectangle's left and top.
        auto decoded = make_bitmap(r.Width(), r.Height(), clFuchsia);
        decoded->Canvas()->Draw(0, 0, &png);
        int wrong = 0;
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x)
                if (pixel(*decoded, x, y) != (unsigned(color_at(r.Left + x, r.Top + y)) & 0xFFFFFF))
                    ++wrong;
        CHECK(wrong == 0);
    }

    // A zero-width rectangle, an inverted one, a null rectangle and a null canvas each give no
    // stream.
    TRect empty(5, 5, 5, 9);
    CHECK(take_png_from_canvas(source->Canvas(), &empty) == nullptr);
    TRect inverted(10, 10, 5, 5);
    CHECK(take_png_from_canvas(source->Canvas(), &inverted) == nullptr);
    CHECK(take_png_from_canvas(source->Canvas(), nullptr) == nullptr);
    TRect r(0, 0, 4, 4);
    CHECK(take_png_from_canvas(nullptr, &r) == nullptr);
}
