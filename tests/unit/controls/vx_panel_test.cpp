// The bordered panel: its bevels in its own colours, the fill (plain or gradient), the caption's
// place, and the transparent mode showing the parent's drawing on the screen.
#include "panel_test_support.h"

#include "vx_captionpanel.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

#include <doctest/doctest.h>

#include <string>

using namespace vcl;
using panel_test::rgb;

namespace {

// Exposes the protected SetDesigning so a test can switch the panel into its design-time drawing.
class DesignedPanel : public VX_Panel {
public:
    using VX_Panel::VX_Panel;
    void designing(bool on) { SetDesigning(on); }
};

// Each case builds a fresh form and panel, so colour and bevel settings never carry over from one
// case to the next.
struct PanelOnForm {
    TForm* form = New<TForm>(nullptr);
    DesignedPanel* panel = New<DesignedPanel>(form);
    PanelOnForm(int width, int height)
    {
        form->SetBounds(50, 50, 420, 320);
        form->SetColor(clBtnFace);
        panel->SetParent(form);
        panel->SetBounds(20, 20, width, height);
        // The caption is cleared so that no text ink lands among the pixels the fill and bevel
        // checks read.
        panel->SetCaption(L"");
        // The window handle must exist before paint() sends WM_PAINT by hand.
        panel->HandleNeeded();
    }
    // Freeing the form also frees the panel, because the form is the panel's owner.
    ~PanelOnForm() { form->Free(); }
    // The panel painted into a bitmap that starts in the marker colour.
    TBitmap* paint(TColor marker = 0x00FFFF)
    {
        picture.SetSize(panel->Width(), panel->Height());
        // Pre-filling with the marker makes any pixel the panel leaves unpainted show the marker
        // colour instead of leftover content.
        FastFillRect(picture.Canvas(), TRect(0, 0, panel->Width(), panel->Height()), marker);
        // The bitmap's device context is passed in wParam, so the panel paints into the bitmap
        // instead of onto the screen.
        panel->Perform(WM_PAINT, WPARAM(picture.Canvas()->Handle()), 0);
        // GdiFlush makes any batched GDI drawing finish before the pixels are read back.
        GdiFlush();
        return &picture;
    }
    // at reads the last painted picture, so it only means something after paint().
    unsigned at(int x, int y) const { return rgb(picture.Pixel(x, y)); }
    TBitmap picture;
};

} // namespace

TEST_CASE("the panel is filled with Color, or with the gradient when either gradient colour is set")
{
    struct Case {
        const char* name;
        TColor hi, lo;
        unsigned top, bottom; // first and last row
    };
    // 98 rows: fourteen bands of seven; the last band is the 13th step from hi towards lo.
    const Case cases[] = {
        {"no gradient", 0, 0, 0x80FF80, 0x80FF80},
        {"white to black", clWhite, 0, 0xFFFFFF, 0x121212},
        {"black to white", 0, clWhite, 0x000000, 0xECECEC},
    };
    // Each gradient step is 255/14 ≈ 18.2. So 255 − 13×18.2 ≈ 18 gives 0x121212, and 13×18.2 ≈
    // 236.8 read as 236 gives 0xECECEC. Rows 0 and 6 share the first band, and rows 91 and 97
    // share the last.
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        PanelOnForm f(120, 98);
        // Without the outer bevel the fill reaches the panel's edge, so pixel (0, 0) and column
        // 119 belong to the fill.
        f.panel->SetBevelOuter(bvNone);
        f.panel->SetColor(TColor(0x80FF80));
        // Index 1 sets the high gradient colour and 0 the low one, as the getter checks below
        // confirm.
        f.panel->set_grad(1, c.hi);
        f.panel->set_grad(0, c.lo);
        CHECK(f.panel->ColorGradientHi() == c.hi);
        CHECK(f.panel->ColorGradientLo() == c.lo);
        f.paint();
        CHECK(f.at(0, 0) == c.top);
        CHECK(f.at(119, 6) == c.top);
        CHECK(f.at(60, 97) == c.bottom);
        CHECK(f.at(0, 91) == c.bottom);
    }
}

TEST_CASE("bevels in the panel's own colours, the border in Color between them, and the design outline")
{
    struct Case {
        const char* name;
        TBevelCut outer, inner;
        unsigned outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
    };
    const unsigned hi = 0xFF0000, lo = 0x0000FF; // ColorBorderHi red, ColorBorderLo blue
    const Case cases[] = {
        {"raised outside, lowered inside", bvRaised, bvLowered, hi, lo, lo, hi},
        {"lowered outside, raised inside", bvLowered, bvRaised, lo, hi, hi, lo},
    };
    const unsigned face = 0x80FF80;
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        PanelOnForm f(100, 60);
        f.panel->SetColor(TColor(face));
        // Index 1 sets ColorBorderHi and index 0 sets ColorBorderLo, matching hi and lo above.
        f.panel->set_colors(1, clRed);
        f.panel->set_colors(0, clBlue);
        f.panel->SetBevelOuter(c.outer);
        f.panel->SetBevelInner(c.inner);
        f.panel->SetBevelWidth(2);
        f.panel->SetBorderWidth(1);
        f.paint();
        // Outer bevel: rows/columns 0 and 1; border: 2; inner bevel: 3 and 4; inside from 5.
        auto ring = [&](int i, unsigned topLeft, unsigned bottomRight) {
            // Ring i is read on the left and right columns at y = 30 and on the top and bottom
            // rows at x = 50. The far sides are mirrored, so i = 0 reads columns 0 and 99 and rows
            // 0 and 59.
            CAPTURE(i);
            CHECK(f.at(i, 30) == topLeft);
            CHECK(f.at(50, i) == topLeft);
            CHECK(f.at(99 - i, 30) == bottomRight);
            CHECK(f.at(50, 59 - i) == bottomRight);
        };
        for (int i : {0, 1})
            ring(i, c.outerTopLeft, c.outerBottomRight);
        // The one-pixel border between the bevels takes the panel's Color, not either bevel
        // colour.
        ring(2, face, face);
        for (int i : {3, 4})
            ring(i, c.innerTopLeft, c.innerBottomRight);
        // (5, 5) and (94, 54) are the first and last inside pixels after 2 + 1 + 2 pixels of edge
        // on each side.
        CHECK(f.at(5, 5) == face);
        CHECK(f.at(94, 54) == face);
    }

    // At design time a red outline runs one pixel inside the client area (border width 0).
    PanelOnForm f(100, 60);
    f.panel->SetBevelOuter(bvNone);
    f.panel->designing(true);
    f.paint();
    CHECK(f.at(1, 30) == 0xFF0000);
    CHECK(f.at(98, 30) == 0xFF0000);
    // Column 0 and the centre stay clear, so the outline is a single line one pixel in, not a
    // fill.
    CHECK(f.at(0, 30) != 0xFF0000);
    CHECK(f.at(50, 50) != 0xFF0000);
}

TEST_CASE("the caption is drawn with Alignment in a band one line high, centred vertically")
{
    struct Case {
        const char* name;
        TAlignment alignment;
        int minFirst, maxFirst, minLast, maxLast; // where the text's first and last columns fall
    };
    const int width = 240;
    // The bounds are loose ranges because the text's width depends on the font. Left-aligned text
    // must start within 10 pixels of the left edge, and right-aligned text must end within 12 of
    // the right edge.
    const Case cases[] = {
        {"left", taLeftJustify, 0, 10, 0, width / 2},
        {"right", taRightJustify, width / 2, width, width - 12, width},
        {"centre", taCenter, 40, width / 2, width / 2, width - 40},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        PanelOnForm f(width, 80);
        f.panel->SetBevelOuter(bvNone);
        f.panel->SetColor(clWhite);
        f.panel->SetCaption(L"WWW WWW");
        f.panel->Font()->SetColor(clRed);
        f.panel->SetAlignment(c.alignment);
        f.paint();
        // A 1×1 bitmap whose canvas copies the panel's font measures the height of one line of the
        // caption.
        TBitmap measure(1, 1);
        measure.Canvas()->Font()->Assign(f.panel->Font());
        const int line = measure.Canvas()->TextHeight(L"W");
        const int bandTop = (80 - line) / 2;
        int first = -1, last = -1, top = -1, bottom = -1;
        // On the white fill the red pixels are the caption's ink, and the scan takes their
        // bounding box.
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < width; ++x)
                if (f.at(x, y) == 0xFF0000) {
                    first = first < 0 ? x : std::min(first, x);
                    last = std::max(last, x);
                    top = top < 0 ? y : top;
                    bottom = y;
                }
        // REQUIRE stops the case when no red pixel was found, because the bound checks would
        // otherwise compare against -1.
        REQUIRE(first >= 0);
        CHECK(first >= c.minFirst);
        CHECK(first <= c.maxFirst);
        CHECK(last >= c.minLast);
        CHECK(last <= c.maxLast);
        CHECK(top >= bandTop);
        CHECK(bottom < bandTop + line);
    }
}

namespace {

// A parent with a drawing of its own: vertical stripes 10 pixels wide in two colours.
class StripedControl : public TCustomControl {
public:
    explicit StripedControl(TComponent* owner) : TCustomControl(owner) {}
    static constexpr TColor first = 0x2080E0, second = 0xE08020;
    // Matches Paint's stripes: x = 25 lies in stripe 2, an even one, so it expects first, and x =
    // 35 lies in stripe 3 and expects second.
    static unsigned expected(int x) { return rgb((x / 10) % 2 ? second : first); }

protected:
    void Paint() override
    {
        for (int x = 0; x < ClientWidth(); x += 10)
            FastFillRect(Canvas(), TRect(x, 0, x + 10, ClientHeight()), (x / 10) % 2 ? second : first);
    }
};

// A windowless child of that parent: a block in one colour.
class Block : public TGraphicControl {
public:
    explicit Block(TComponent* owner) : TGraphicControl(owner) {}
    static constexpr TColor color = 0x40C040;

protected:
    void Paint() override { FastFillRect(Canvas(), TRect(0, 0, Width(), Height()), color); }
};

} // namespace

TEST_CASE("a transparent panel without bevels shows its parent's drawing and windowless children, and no caption")
{
    // The form owns every control created below, so freeing it at the end releases them all.
    TForm* form = New<TForm>(nullptr);
    form->SetBounds(50, 50, 420, 320);
    auto* striped = New<StripedControl>(form);
    striped->SetParent(form);
    striped->SetBounds(10, 10, 380, 260);
    auto* block = New<Block>(form);
    // The block is a child of the striped control, not of the panel, and lies under the panel's
    // area, so a transparent panel has to show it.
    block->SetParent(striped);
    block->SetBounds(100, 60, 40, 30);
    auto* panel = New<VX_Panel>(form);
    panel->SetParent(striped);
    panel->SetBounds(75, 45, 150, 100);
    panel->SetCaption(L"WWWWWW");
    panel->Font()->SetColor(clRed);
    panel->SetColor(clWhite);
    panel->SetBevelOuter(bvNone);
    panel->set_transparent(true);
    CHECK(panel->Transparent());
    form->Show();
    ui_test::pump_for(150);
    // RDW_ERASE, RDW_UPDATENOW and RDW_ALLCHILDREN repaint the form and every child at once, so
    // the read-back sees a complete, freshly erased picture.
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ui_test::pump_for(50);

    const ui_test::Pixels pixels = ui_test::client_pixels(panel->Handle());
    REQUIRE(pixels.width == 150);
    int wrong = 0;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            // The parent's coordinates of this pixel.
            const int px = x + 75, py = y + 45;
            // The block sits at parent (100, 60) with size 40×30, so it covers parent columns
            // 100–139 and rows 60–89.
            const bool onBlock = px >= 100 && px < 140 && py >= 60 && py < 90;
            const unsigned expected = onBlock ? rgb(Block::color) : StripedControl::expected(px);
            // Every wrong pixel is counted, but only the first five are reported, to keep the
            // output short.
            if (pixels.at(x, y) != expected && ++wrong <= 5)
                MESSAGE("pixel (" << x << ", " << y << ") is " << std::hex << pixels.at(x, y) << ", expected " << expected);
        }
    CHECK(wrong == 0);

    // A bevel ends the transparency: the panel fills with its Color and shows its caption.
    panel->SetBevelOuter(bvRaised);
    // Update repaints the area that the bevel change invalidated before the pixels are read again.
    panel->Update();
    ui_test::pump_for(50);
    const ui_test::Pixels bevelled = ui_test::client_pixels(panel->Handle());
    // (5, 5) lies inside the bevel and now shows the panel's white Color instead of the stripes.
    CHECK(bevelled.at(5, 5) == 0xFFFFFF);
    bool red = false;
    for (unsigned pixel : bevelled.bits)
        red = red || pixel == 0xFF0000;
    CHECK(red);
    form->Free();
}
