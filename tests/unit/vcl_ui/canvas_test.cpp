// The canvas contract, checked on the pixels of a DIB section: raw GDI drawing through Handle()
// uses the current font, pen and brush; colours and modes follow an object only when it is
// selected anew; a changed object is deleted for real (never while it is still selected).
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Grids.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Resolves system colours through ColorToRGB and masks to the low 24 bits, so the result compares
// directly with the COLORREF values read back from the bitmap.
COLORREF rgb(TColor color) { return COLORREF(ColorToRGB(color)) & 0xFFFFFF; }

// A white bitmap whose canvas has drawn once, so that its default font, pen and brush are the
// ones selected when a test changes them.
struct Surface {
    // The 200 x 100 size matches the default area of count() and the rectangles the tests fill.
    TBitmap bitmap{200, 100};
    TCanvas* canvas = bitmap.Canvas();
    Surface()
    {
        canvas->Brush()->SetColor(clWhite);
        canvas->FillRect(TRect(0, 0, 200, 100));
        // The empty TextOut and the zero-length line make the canvas select its font and pen, as
        // FillRect did its brush, so every test starts with all three objects in the device
        // context.
        canvas->TextOut(0, 0, L"");
        canvas->MoveTo(0, 0);
        canvas->LineTo(0, 0);
    }

    // Counts pixels exactly equal to color within area, excluding Right and Bottom; TRect(10, 10,
    // 50, 50) covers 40 x 40 = 1600 pixels. The full COLORREF is compared, so callers pass
    // RGB(...) values.
    int count(COLORREF color, const TRect& area = TRect(0, 0, 200, 100)) const
    {
        int n = 0;
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x)
                if (COLORREF(bitmap.Pixel(x, y)) == color)
                    ++n;
        return n;
    }
    // Rows holding at least one pixel of the colour: the height of what was drawn in it.
    int rowsWith(COLORREF color) const
    {
        // top keeps the first row with a match and bottom the last, and the break moves on to the
        // next row after the first hit. Matches in rows 10 and 40 give 40 - 10 + 1 = 31, counting
        // any gap in between. No match gives 0.
        int top = -1, bottom = -1;
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                if (COLORREF(bitmap.Pixel(x, y)) == color) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                    break;
                }
        return top < 0 ? 0 : bottom - top + 1;
    }
};

void draw_text_raw(HDC dc, const wchar_t* text)
{
    // Calls GDI directly, bypassing TCanvas, so the text takes whatever font and text colour are
    // selected in dc; the 4-pixel inset keeps it inside the 200 x 100 surface.
    RECT r{4, 4, 196, 96};
    DrawTextW(dc, text, -1, &r, DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace

TEST_CASE("raw drawing through Handle() after a change of the font, pen or brush uses the new object")
{
    // Each case changes one canvas object through the VCL, draws with plain GDI on Handle(), and
    // then reads pixels. It passes only if Handle() put the changed object and its colours into
    // the DC.
    struct Case {
        const char* name;
        std::function<void(TCanvas*)> change;
        std::function<void(HDC)> drawRaw;
        std::function<void(const Surface&)> check;
    };
    // Rectangle fills inside its one-pixel pen outline, so the brush checks count the 38 x 38
    // interior of 10..50, which stays white under bsClear; pmNot turns the white background black
    // under the line.
    const Case cases[] = {
        {"font height and colour", [](TCanvas* c) { c->Font()->SetHeight(-40); c->Font()->SetColor(clRed); },
         [](HDC dc) { draw_text_raw(dc, L"Hg"); },
         [](const Surface& s) {
             // With the 40-pixel font, "Hg" in red covers well over 100 pixels.
             CHECK(s.count(RGB(255, 0, 0)) > 100);
             CHECK(s.rowsWith(RGB(255, 0, 0)) > 25); // the default font's glyphs are about 13 pixels high
         }},
        {"font colour alone", [](TCanvas* c) { c->Font()->SetColor(clBlue); },
         [](HDC dc) { draw_text_raw(dc, L"Hg"); },
         [](const Surface& s) { CHECK(s.count(RGB(0, 0, 255)) > 10); }},
        {"pen colour and width", [](TCanvas* c) { c->Pen()->SetColor(clBlue); c->Pen()->SetWidth(3); },
         [](HDC dc) { MoveToEx(dc, 10, 50, nullptr); LineTo(dc, 150, 50); },
         [](const Surface& s) {
             // A 3-pixel pen centred on y = 50 covers rows 49 to 51, so the rows on either side
             // show that the width took effect.
             CHECK(COLORREF(s.bitmap.Pixel(80, 50)) == RGB(0, 0, 255));
             CHECK(COLORREF(s.bitmap.Pixel(80, 49)) == RGB(0, 0, 255));
             CHECK(COLORREF(s.bitmap.Pixel(80, 51)) == RGB(0, 0, 255));
         }},
        {"pen mode", [](TCanvas* c) { c->Pen()->SetMode(pmNot); },
         [](HDC dc) { MoveToEx(dc, 10, 50, nullptr); LineTo(dc, 150, 50); },
         [](const Surface& s) { CHECK(COLORREF(s.bitmap.Pixel(80, 50)) == RGB(0, 0, 0)); }},
        {"brush colour (PatBlt)", [](TCanvas* c) { c->Brush()->SetColor(clLime); },
         [](HDC dc) { PatBlt(dc, 10, 10, 40, 40, PATCOPY); },
         [](const Surface& s) { CHECK(s.count(RGB(0, 255, 0), TRect(10, 10, 50, 50)) == 40 * 40); }},
        {"brush colour (Rectangle)", [](TCanvas* c) { c->Brush()->SetColor(clYellow); },
         [](HDC dc) { Rectangle(dc, 10, 10, 50, 50); },
         [](const Surface& s) { CHECK(s.count(RGB(255, 255, 0), TRect(11, 11, 49, 49)) == 38 * 38); }},
        {"brush style", [](TCanvas* c) { c->Brush()->SetColor(clRed); c->Brush()->SetStyle(bsClear); },
         [](HDC dc) { Rectangle(dc, 10, 10, 50, 50); },
         [](const Surface& s) { CHECK(s.count(RGB(255, 255, 255), TRect(11, 11, 49, 49)) == 38 * 38); }},
    };
    for (const Case& c : cases) {
        // Doctest runs the test case once per subcase and each run enters only one matching name,
        // so every case gets a fresh Surface.
        SUBCASE(c.name)
        {
            Surface s;
            c.change(s.canvas);
            // Handle() is read after the change, and it is this call that must bring the new
            // object into the DC.
            c.drawRaw(s.canvas->Handle());
            c.check(s);
        }
    }
}

TEST_CASE("a raw GDI setting holds until the object it follows is selected anew")
{
    SUBCASE("SetBkMode(TRANSPARENT) before TextOut keeps the background pixels")
    {
        Surface s;
        s.canvas->Brush()->SetColor(clYellow);
        s.canvas->FillRect(TRect(0, 0, 200, 100));
        s.canvas->Brush()->SetColor(clWhite);
        s.canvas->Font()->SetHeight(-30);
        // Handle() has just selected the changed white brush and the new font, so the raw mode set
        // afterwards stays in force until an object changes again.
        SetBkMode(s.canvas->Handle(), TRANSPARENT);
        s.canvas->TextOut(5, 5, L"Hello");
        // The yellow fill left no white pixels, so any white would be a text background painted
        // opaquely.
        CHECK(s.count(RGB(255, 255, 255)) == 0);
        CHECK(s.count(rgb(s.canvas->Font()->Color())) > 50);

        // A change of the brush selects it anew: a solid brush paints the background again.
        s.canvas->Brush()->SetColor(clAqua);
        s.canvas->TextOut(5, 50, L"Hello");
        // Aqua appears only if the second TextOut painted an opaque background with the newly
        // selected brush.
        CHECK(s.count(RGB(0, 255, 255)) > 50);
    }
    SUBCASE("SetTextColor before TextOut, until the font changes")
    {
        Surface s;
        s.canvas->Font()->SetHeight(-30);
        // The raw text colour, set after the font was selected, wins for this TextOut; the colour
        // change that follows selects the font again together with its own colour.
        SetTextColor(s.canvas->Handle(), RGB(255, 0, 0));
        s.canvas->TextOut(5, 5, L"Hello");
        CHECK(s.count(RGB(255, 0, 0)) > 50);
        s.canvas->Font()->SetColor(clBlue);
        s.canvas->TextOut(5, 50, L"Hello");
        // Only the lower half is counted, where just the second text is drawn.
        CHECK(s.count(RGB(0, 0, 255), TRect(0, 50, 200, 100)) > 50);
    }
    SUBCASE("a hatched brush draws its lines on a transparent background")
    {
        Surface s;
        s.canvas->Brush()->SetColor(clRed);
        s.canvas->Brush()->SetStyle(bsCross);
        s.canvas->FillRect(TRect(0, 0, 64, 64));
        // The red hatch lines cover more than 64 pixels, while more than half of the 64 x 64 area
        // stays white, so the gaps between the lines were not painted.
        CHECK(s.count(RGB(255, 0, 0), TRect(0, 0, 64, 64)) > 64);
        CHECK(s.count(RGB(255, 255, 255), TRect(0, 0, 64, 64)) > 64 * 32);
        CHECK(GetBkMode(s.canvas->Handle()) == TRANSPARENT);
    }
}

TEST_CASE("a changed font or pen or brush is deleted for real and never while it is selected")
{
    struct Case {
        const char* name;
        DWORD type;
        std::function<HGDIOBJ(TCanvas*)> current;
        std::function<void(TCanvas*)> change;
    };
    const Case cases[] = {
        {"font", OBJ_FONT, [](TCanvas* c) -> HGDIOBJ { return c->Font()->Handle(); },
         [](TCanvas* c) { c->Font()->SetHeight(-20); }},
        {"pen", OBJ_PEN, [](TCanvas* c) -> HGDIOBJ { return c->Pen()->Handle(); },
         [](TCanvas* c) { c->Pen()->SetColor(clRed); }},
        {"brush", OBJ_BRUSH, [](TCanvas* c) -> HGDIOBJ { return c->Brush()->Handle(); },
         [](TCanvas* c) { c->Brush()->SetColor(clRed); }},
    };
    for (const Case& c : cases) {
        SUBCASE(c.name)
        {
            Surface s;
            HDC dc = s.canvas->Handle();
            // Taken before the change: this is the handle selected by the Surface constructor.
            const HGDIOBJ old = c.current(s.canvas);
            // Unless the old object is selected, the deletion check below proves nothing.
            REQUIRE(GetCurrentObject(dc, c.type) == old);
            c.change(s.canvas);
            // Windows refuses to delete a selected object (a leaked handle): the old one must be gone.
            CHECK(GetObjectType(old) == 0);
            // The canvas's new handle is the one now selected in the DC.
            CHECK(GetCurrentObject(s.canvas->Handle(), c.type) == c.current(s.canvas));
        }
    }
    SUBCASE("a canvas leaves a DC it was lent with stock objects, so the DC's owner may release it")
    {
        Surface s;
        // The canvas does not own this DC: SetHandle lends it, and SetHandle(nullptr) hands it
        // back.
        HDC lent = CreateCompatibleDC(nullptr);
        TCanvas canvas;
        canvas.SetHandle(lent);
        canvas.Font()->SetHeight(-20);
        canvas.TextOut(0, 0, L"x");
        canvas.Rectangle(0, 0, 2, 2);
        // Read while the canvas still holds the DC; after SetHandle(nullptr), none of these may
        // still be selected in it.
        const HGDIOBJ font = canvas.Font()->Handle(), pen = canvas.Pen()->Handle(), brush = canvas.Brush()->Handle();
        canvas.SetHandle(nullptr);
        CHECK(GetCurrentObject(lent, OBJ_FONT) != font);
        CHECK(GetCurrentObject(lent, OBJ_PEN) != pen);
        CHECK(GetCurrentObject(lent, OBJ_BRUSH) != brush);
        // The test created the lent DC, so the test deletes it.
        DeleteDC(lent);
    }
    SUBCASE("a colour alone keeps the GDI font")
    {
        Surface s;
        const HGDIOBJ old = s.canvas->Font()->Handle();
        s.canvas->Font()->SetColor(clRed);
        // A colour is not part of the LOGFONT, so changing it alone creates no new GDI font and
        // leaves the old one selected.
        CHECK(s.canvas->Font()->Handle() == old);
        CHECK(GetCurrentObject(s.canvas->Handle(), OBJ_FONT) == old);
    }
}

TEST_CASE("system colours are 0xFF000000 | index and resolve through the system")
{
    // The low byte is the GetSysColor index: 0x0F is COLOR_BTNFACE, 0x05 COLOR_WINDOW and 0x0D
    // COLOR_HIGHLIGHT.
    CHECK(std::uint32_t(clBtnFace) == 0xFF00000Fu);
    CHECK(std::uint32_t(clWindow) == 0xFF000005u);
    CHECK(std::uint32_t(clHighlight) == 0xFF00000Du);
    CHECK(COLORREF(ColorToRGB(clBtnFace)) == GetSysColor(COLOR_BTNFACE));
    CHECK(COLORREF(ColorToRGB(clInfoBk)) == GetSysColor(COLOR_INFOBK));
    // A plain RGB colour passes through unchanged.
    CHECK(ColorToRGB(clRed) == clRed);
    Surface s;
    // The brush resolves the system colour as well, so the filled pixel equals GetSysColor.
    s.canvas->Brush()->SetColor(clBtnFace);
    s.canvas->FillRect(TRect(0, 0, 10, 10));
    CHECK(COLORREF(s.bitmap.Pixel(5, 5)) == GetSysColor(COLOR_BTNFACE));
}

TEST_CASE("the canvas operations on a bitmap")
{
    SUBCASE("Pixels, ClipRect and PenPos after raw drawing")
    {
        Surface s;
        s.canvas->SetPixels(3, 4, clRed);
        CHECK(s.canvas->Pixels(3, 4) == clRed);
        CHECK(s.canvas->Pixels(3, 5) == clWhite);
        // Outside the bitmap, Pixels reports CLR_INVALID instead of a colour.
        CHECK(s.canvas->Pixels(500, 5) == TColor(CLR_INVALID));
        CHECK(s.canvas->ClipRect() == TRect(0, 0, 200, 100));
        // The raw line starts from the (0, 0) pen position left by the Surface constructor; PenPos
        // reads the DC, so it sees the raw move.
        LineTo(s.canvas->Handle(), 30, 40);
        CHECK(s.canvas->PenPos() == TPoint(30, 40));
        s.canvas->LineTo(60, 40); // continues from where the raw line ended
        // The default pen is black.
        CHECK(COLORREF(s.bitmap.Pixel(45, 40)) == RGB(0, 0, 0));
    }
    SUBCASE("Polyline, RoundRect, Ellipse and Polygon draw with the pen and the brush")
    {
        Surface s;
        s.canvas->Pen()->SetColor(clBlue);
        const TPoint line[] = {{10, 10}, {50, 10}, {50, 30}};
        s.canvas->Polyline(line, 3);
        CHECK(COLORREF(s.bitmap.Pixel(30, 10)) == RGB(0, 0, 255));
        CHECK(COLORREF(s.bitmap.Pixel(50, 20)) == RGB(0, 0, 255));
        CHECK(COLORREF(s.bitmap.Pixel(50, 30)) == RGB(255, 255, 255)); // the end point is excluded
        s.canvas->Brush()->SetColor(clLime);
        s.canvas->RoundRect(60, 10, 100, 50, 10, 10);
        CHECK(COLORREF(s.bitmap.Pixel(80, 30)) == RGB(0, 255, 0));
        // The top edge of the rounded rectangle is drawn with the blue pen.
        CHECK(COLORREF(s.bitmap.Pixel(80, 10)) == RGB(0, 0, 255));
        CHECK(COLORREF(s.bitmap.Pixel(60, 10)) == RGB(255, 255, 255)); // the rounded corner
        s.canvas->Ellipse(110, 10, 150, 50);
        CHECK(COLORREF(s.bitmap.Pixel(130, 30)) == RGB(0, 255, 0));
        // Just inside the ellipse's bounding-box corner lies outside the curve.
        CHECK(COLORREF(s.bitmap.Pixel(111, 11)) == RGB(255, 255, 255));
        const TPoint diamond[] = {{170, 60}, {180, 50}, {190, 60}, {180, 70}};
        s.canvas->Polygon(diamond, 4);
        CHECK(COLORREF(s.bitmap.Pixel(180, 60)) == RGB(0, 255, 0));
        // This point lies outside the diamond's upper-left edge.
        CHECK(COLORREF(s.bitmap.Pixel(172, 52)) == RGB(255, 255, 255));
    }
    SUBCASE("DrawFocusRect twice restores the pixels; FrameRect draws a one-pixel border")
    {
        Surface s;
        s.canvas->DrawFocusRect(TRect(10, 10, 40, 30));
        // DrawFocusRect XORs a dotted frame, so drawing it a second time undoes the first.
        CHECK(s.count(RGB(0, 0, 0), TRect(10, 10, 40, 30)) > 20);
        s.canvas->DrawFocusRect(TRect(10, 10, 40, 30));
        CHECK(s.count(RGB(255, 255, 255), TRect(10, 10, 40, 30)) == 30 * 20);
        s.canvas->Brush()->SetColor(clRed);
        s.canvas->FrameRect(TRect(50, 10, 80, 30));
        CHECK(COLORREF(s.bitmap.Pixel(50, 20)) == RGB(255, 0, 0));
        // FrameRect draws with the brush and excludes Right and Bottom, so (79, 29) is the frame's
        // bottom-right pixel.
        CHECK(COLORREF(s.bitmap.Pixel(79, 29)) == RGB(255, 0, 0));
        CHECK(COLORREF(s.bitmap.Pixel(65, 20)) == RGB(255, 255, 255));
    }
    SUBCASE("TextRect with a format measures, aligns and shortens")
    {
        Surface s;
        TRect measured(0, 0, 0, 0);
        UnicodeString text = L"Wide text";
        // tfCalcRect only sizes measured to fit the text.
        s.canvas->TextRect(measured, text, TTextFormat{tfCalcRect, tfSingleLine});
        CHECK(measured.Width() == s.canvas->TextWidth(L"Wide text"));
        CHECK(measured.Height() == s.canvas->TextHeight(L"Wide text"));
        CHECK(s.count(RGB(0, 0, 0)) == 0); // measuring draws nothing

        TRect right(0, 0, 200, 50);
        s.canvas->TextRect(right, text, TTextFormat{tfRight, tfSingleLine});
        // Right-aligned short text in a 200-pixel row leaves the left half blank.
        CHECK(s.count(RGB(0, 0, 0), TRect(0, 0, 100, 50)) == 0);
        CHECK(s.count(RGB(0, 0, 0), TRect(100, 0, 200, 50)) > 10);

        UnicodeString longText = L"A rather long text that does not fit";
        TRect narrow(0, 60, 60, 90);
        // tfModifyString writes the shortened text back into longText, which had 36 characters.
        s.canvas->TextRect(narrow, longText, TTextFormat{tfEndEllipsis, tfModifyString, tfSingleLine});
        CHECK(longText.Length() < 36);
        CHECK(longText.Pos(L"...") > 0);
        // Nothing is drawn past the narrow rectangle's right edge at x = 60.
        CHECK(s.count(RGB(0, 0, 0), TRect(60, 60, 200, 90)) == 0);
    }
    SUBCASE("TextRect at a point clips to its rectangle and fills it unless the brush is clear")
    {
        Surface s;
        s.canvas->Brush()->SetColor(clYellow);
        // The text starts inside the rectangle but is far wider than it, so the whole rectangle is
        // filled yellow and the text is clipped at x = 40.
        s.canvas->TextRect(TRect(10, 10, 40, 30), 12, 12, L"WWWWWWWWWW");
        CHECK(COLORREF(s.bitmap.Pixel(38, 28)) == RGB(255, 255, 0));
        CHECK(s.count(RGB(0, 0, 0), TRect(40, 0, 200, 100)) == 0);
        s.canvas->Brush()->SetStyle(bsClear);
        s.canvas->TextRect(TRect(10, 50, 40, 70), 12, 52, L"WWWWWWWWWW");
        // With bsClear, the rectangle is not filled.
        CHECK(s.count(RGB(255, 255, 0), TRect(10, 50, 40, 70)) == 0);
    }
    SUBCASE("StretchDraw and CopyRect scale; Lock and Unlock nest")
    {
        Surface s;
        TBitmap red(2, 2);
        red.Canvas()->Brush()->SetColor(clRed);
        red.Canvas()->FillRect(TRect(0, 0, 2, 2));
        // Locks nest: two calls to Lock need two calls to Unlock, and drawing works while the
        // canvas is locked.
        s.canvas->Lock();
        s.canvas->Lock();
        s.canvas->StretchDraw(TRect(10, 10, 30, 30), &red);
        s.canvas->Unlock();
        s.canvas->Unlock();
        // The 2 x 2 red bitmap stretched to 20 x 20 gives 400 red pixels.
        CHECK(s.count(RGB(255, 0, 0)) == 400);
        // Copying the 20 x 20 red area into 10 x 10 shrinks it, so all 100 pixels come out red.
        s.canvas->CopyRect(TRect(100, 10, 110, 20), s.canvas, TRect(10, 10, 30, 30));
        CHECK(s.count(RGB(255, 0, 0), TRect(100, 10, 110, 20)) == 100);
    }
    SUBCASE("a canvas without a device context refuses to draw")
    {
        TCanvas canvas;
        // With no DC, the drawing call throws and does not create a handle.
        CHECK_THROWS_AS(canvas.FillRect(TRect(0, 0, 1, 1)), EInvalidOperation);
        CHECK_FALSE(canvas.HandleAllocated());
    }
}

// Run under WINEDEBUG=+gdi by canvas_gdi_trace_test.py, which counts the objects Wine had to keep
// because they were deleted while selected: each one would be a leaked handle on Windows.
TEST_CASE("repaints of a coloured row-selecting string grid")
{
    TForm* form = New<TForm>(nullptr);
    form->SetBounds(50, 50, 440, 280);
    TStringGrid* grid = New<TStringGrid>(form);
    grid->SetParent(form);
    grid->SetBorderStyle(bsNone);
    grid->SetBounds(0, 0, 400, 200);
    grid->SetColCount(5);
    grid->SetRowCount(8);
    TGridOptions options = grid->Options();
    // With row select, every cell of row 2 is drawn as selected.
    grid->SetOptions(options << goRowSelect);
    grid->SetRow(2);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 5; ++col)
            grid->SetCells(col, row, IntToStr(col * 10 + row));
    // The handler changes the brush per cell and the font colour and style per row, so every
    // repaint swaps GDI objects many times; the trace counts whether any of them is deleted while
    // still selected.
    grid->OnDrawCell = [grid](TObject*, int col, int row, const TRect& rect, TGridDrawState state) {
        TCanvas* canvas = grid->Canvas();
        if (!state.Contains(gdSelected) && !state.Contains(gdFixed))
            canvas->Brush()->SetColor(TColor(RGB(40 * col, 30 * row, 200)));
        canvas->Font()->SetColor(state.Contains(gdSelected) ? clYellow : clWhite);
        canvas->Font()->SetStyle(row % 2 ? TFontStyles{fsBold} : TFontStyles{});
        canvas->FillRect(rect);
        canvas->TextRect(rect, rect.Left + 2, rect.Top + 2, grid->Cells(col, row));
    };
    // On the screen, through BeginPaint and EndPaint.
    form->Show();
    // One hundred repaints repeat the object swaps often enough for a leak to show in the trace
    // count.
    for (int i = 0; i < 100; ++i)
        grid->Repaint();
    form->Hide();
    // Into a bitmap, whose pixels show that the cells were drawn.
    TBitmap bitmap(grid->ClientWidth(), grid->ClientHeight());
    for (int i = 0; i < 100; ++i)
        grid->Perform(WM_PAINT, WPARAM(bitmap.Canvas()->Handle()), 0);
    // Column 3 of row 2 is selected and row 4 is plain; a pixel 2 in from the bottom-right corner
    // lies away from the text drawn at the top left.
    const TRect selected = grid->CellRect(3, 2), plain = grid->CellRect(3, 4);
    // The handler leaves the brush alone for selected cells, so they keep the highlight colour.
    CHECK(COLORREF(bitmap.Pixel(selected.Right - 2, selected.Bottom - 2)) == rgb(clHighlight));
    CHECK(COLORREF(bitmap.Pixel(plain.Right - 2, plain.Bottom - 2)) == RGB(120, 120, 200));
    form->Free();
}

TEST_CASE("a bitmap keeps the pixel format it is given")
{
    struct Case {
        TPixelFormat format;
        int bitsPerPixel;
        // What a pure red pixel becomes in the format.
        COLORREF red;
    };
    // pf15bit is stored in 16 bits per pixel, pf1bit turns red into black, and pfDevice here gives
    // 32 bits.
    const Case cases[] = {
        {pf1bit, 1, RGB(0, 0, 0)},    {pf4bit, 4, RGB(255, 0, 0)}, {pf8bit, 8, RGB(255, 0, 0)},
        {pf15bit, 16, RGB(255, 0, 0)}, {pf16bit, 16, RGB(255, 0, 0)}, {pf24bit, 24, RGB(255, 0, 0)},
        {pf32bit, 32, RGB(255, 0, 0)}, {pfDevice, 32, RGB(255, 0, 0)},
    };
    for (const Case& c : cases) {
        CAPTURE(int(c.format));
        TBitmap bitmap(10, 4);
        bitmap.Canvas()->Brush()->SetColor(clRed);
        bitmap.Canvas()->FillRect(TRect(0, 0, 5, 4));
        // The format changes after drawing, so the conversion must carry the red left half and the
        // white right half over.
        bitmap.SetPixelFormat(c.format);
        CHECK(bitmap.PixelFormat() == c.format);
        DIBSECTION dib{};
        // GetObjectW fills a whole DIBSECTION only for a DIB section, so the returned size shows
        // the handle is one.
        REQUIRE(GetObjectW(bitmap.Handle(), sizeof dib, &dib) == sizeof dib);
        CHECK(dib.dsBm.bmBitsPixel == c.bitsPerPixel);
        // The conversion kept the pixels; drawing goes on in the new format.
        CHECK(COLORREF(bitmap.Pixel(2, 2)) == c.red);
        CHECK(COLORREF(bitmap.Pixel(7, 2)) == RGB(255, 255, 255));
        bitmap.Canvas()->Brush()->SetColor(clBlack);
        bitmap.Canvas()->FillRect(TRect(9, 0, 10, 4));
        CHECK(COLORREF(bitmap.Pixel(9, 3)) == RGB(0, 0, 0));
        // A larger size keeps the format and the pixels that fit.
        bitmap.SetSize(12, 6);
        REQUIRE(GetObjectW(bitmap.Handle(), sizeof dib, &dib) == sizeof dib);
        CHECK(dib.dsBm.bmBitsPixel == c.bitsPerPixel);
        CHECK(COLORREF(bitmap.Pixel(2, 2)) == c.red);
        // The added column and row read white.
        CHECK(COLORREF(bitmap.Pixel(11, 5)) == RGB(255, 255, 255));

        // The file is read back by the system's own loader.
        wchar_t folder[MAX_PATH], path[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        // With a unique value of 0, GetTempFileNameW creates an empty file under a new name, which
        // SaveToFile then overwrites.
        GetTempFileNameW(folder, L"bmp", 0, path);
        bitmap.SaveToFile(path);
        TBitmap loaded;
        loaded.LoadFromFile(path);
        DeleteFileW(path);
        REQUIRE(loaded.Width() == 12);
        REQUIRE(loaded.Height() == 6);
        // Pixels are compared with the saved bitmap instead of fixed colours, so a low-depth
        // format's own rounding does not matter.
        for (const TPoint p : {TPoint(2, 2), TPoint(7, 1), TPoint(9, 3), TPoint(11, 5)})
            CHECK(loaded.Pixel(p.X, p.Y) == bitmap.Pixel(p.X, p.Y));
    }
    SUBCASE("a 24-bit scan line holds blue, green, red bytes")
    {
        TBitmap bitmap(3, 2);
        bitmap.SetPixelFormat(pf24bit);
        bitmap.Canvas()->SetPixels(1, 1, TColor(RGB(10, 20, 30)));
        // Three bytes per pixel put pixel 1 at bytes 3 to 5, with blue first.
        const auto* row = static_cast<const std::uint8_t*>(bitmap.ScanLine(1));
        CHECK(row[3] == 30);
        CHECK(row[4] == 20);
        CHECK(row[5] == 10);
    }
}

TEST_CASE("a font's pitch reaches its GDI font and travels with Assign")
{
    const std::pair<TFontPitch, BYTE> cases[] = {{fpDefault, DEFAULT_PITCH}, {fpVariable, VARIABLE_PITCH},
                                                 {fpFixed, FIXED_PITCH}};
    for (const auto& [pitch, gdi] : cases) {
        CAPTURE(int(gdi));
        TFont font;
        font.SetPitch(pitch);
        TFont copy;
        // The copy gets its pitch only from Assign, and its Handle() builds the GDI font from that
        // pitch.
        copy.Assign(&font);
        CHECK(copy.Pitch() == pitch);
        LOGFONTW log{};
        REQUIRE(GetObjectW(copy.Handle(), sizeof(log), &log) == int(sizeof(log)));
        // The low two bits of lfPitchAndFamily hold the pitch; the higher bits hold the font
        // family.
        CHECK((log.lfPitchAndFamily & 0x3) == gdi);
    }
}
