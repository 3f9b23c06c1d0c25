// What the canvas draws: pens, brushes, fonts, text in rectangles, shapes, bitmaps and the
// system colours, each captioned with the settings that drew it.
#include "gallery_layout.h"

namespace gallery {

using namespace vcl;

namespace {

// The page is split into two columns with a 28-pixel gutter. The left one runs from Margin to
// PageWidth / 2 - 14, and the right one from PageWidth / 2 + 14 to PageWidth - Margin.
constexpr int LeftColumn = Margin;
constexpr int RightColumn = PageWidth / 2 + 14;
constexpr int ColumnWidth = PageWidth / 2 - Margin - 14;

// Each sample calls this before setting its own tools, so no pen, brush or font setting from one
// sample leaks into the next.
void resetTools(TCanvas* canvas)
{
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(clBlack);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWindow);
    canvas->Font()->SetName(L"Tahoma");
    canvas->Font()->SetHeight(-11);
    canvas->Font()->SetStyle(TFontStyles{});
    canvas->Font()->SetColor(clWindowText);
}

// A caption in the page's own font, on whatever lies below it.
void caption(TCanvas* canvas, int x, int y, const UnicodeString& text, bool bold = false)
{
    // Captions reset the tools first, so they never take the colour or style of the sample drawn
    // just before.
    resetTools(canvas);
    canvas->Font()->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(x, y, text);
}

// There are seven rows, 22 pixels apart, below a 24-pixel heading. Each line is drawn 7 pixels
// down its row so that it sits level with the row's caption.
void pens(TCanvas* canvas, int top)
{
    caption(canvas, LeftColumn, top, L"Pen styles, width 1 and 3", true);
    const struct {
        TPenStyle style;
        const wchar_t* name;
    } styles[] = {{psSolid, L"psSolid"},     {psDash, L"psDash"},       {psDot, L"psDot"},
                  {psDashDot, L"psDashDot"}, {psDashDotDot, L"psDashDotDot"}, {psClear, L"psClear"},
                  {psInsideFrame, L"psInsideFrame"}};
    int y = top + 24;
    for (const auto& style : styles) {
        caption(canvas, LeftColumn, y, style.name);
        for (int width : {1, 3}) {
            resetTools(canvas);
            canvas->Pen()->SetStyle(style.style);
            canvas->Pen()->SetWidth(width);
            canvas->Pen()->SetColor(width == 1 ? clNavy : clMaroon);
            // For width 1, x is LeftColumn + 110 and the line is navy. For width 3, x is
            // LeftColumn + 265 and the line is maroon. Both lines are 140 long, so they end at
            // LeftColumn + 250 and LeftColumn + 405.
            const int x = LeftColumn + 110 + (width == 1 ? 0 : 155);
            canvas->MoveTo(x, y + 7);
            canvas->LineTo(x + 140, y + 7);
        }
        y += 22;
    }
}

// There are eight teal swatches, each 44 by 40 and 52 apart, so the row takes 416 pixels from
// RightColumn. Each swatch's name sits 4 pixels below it.
void brushes(TCanvas* canvas, int top)
{
    caption(canvas, RightColumn, top, L"Brush styles", true);
    const struct {
        TBrushStyle style;
        const wchar_t* name;
    } styles[] = {{bsSolid, L"Solid"},   {bsClear, L"Clear"},       {bsHorizontal, L"Horz"},
                  {bsVertical, L"Vert"}, {bsFDiagonal, L"FDiag"},   {bsBDiagonal, L"BDiag"},
                  {bsCross, L"Cross"},   {bsDiagCross, L"DiagCross"}};
    int x = RightColumn;
    for (const auto& style : styles) {
        resetTools(canvas);
        canvas->Brush()->SetColor(clTeal);
        // With bsClear only the black pen outline is drawn. The hatch styles draw teal lines on
        // the background.
        canvas->Brush()->SetStyle(style.style);
        canvas->Rectangle(x, top + 24, x + 44, top + 64);
        caption(canvas, x, top + 68, style.name);
        x += 52;
    }
}

// Ten swatches, 76 by 22, sit in two rows of five, 84 apart across and 44 apart down. For example,
// i = 7 gives x = RightColumn + 168 and y = top + 68.
void systemColours(TCanvas* canvas, int top)
{
    caption(canvas, RightColumn, top, L"System colours", true);
    const struct {
        TColor colour;
        const wchar_t* name;
    } colours[] = {{clBtnFace, L"clBtnFace"},       {clBtnShadow, L"clBtnShadow"}, {clBtnHighlight, L"clBtnHighlight"},
                   {cl3DDkShadow, L"cl3DDkShadow"}, {clWindow, L"clWindow"},       {clWindowText, L"clWindowText"},
                   {clHighlight, L"clHighlight"},   {clGrayText, L"clGrayText"},   {clInfoBk, L"clInfoBk"},
                   {clActiveCaption, L"clActiveCaption"}};
    // The loop bound 10 is the number of entries in colours.
    for (int i = 0; i < 10; ++i) {
        const int x = RightColumn + (i % 5) * 84;
        const int y = top + 24 + (i / 5) * 44;
        resetTools(canvas);
        canvas->Brush()->SetColor(colours[i].colour);
        canvas->Rectangle(x, y, x + 76, y + 22);
        caption(canvas, x, y + 24, colours[i].name);
    }
}

// Negative heights give the character height in pixels. At 96 dots per inch, -11 is about 8 points
// (8 × 96 / 72 ≈ 10.7) and -13 about 10 points, which match the names in the texts.
void fonts(TCanvas* canvas, int top)
{
    caption(canvas, LeftColumn, top, L"Fonts and colours", true);
    const struct {
        const wchar_t* name;
        int height;
        TFontStyles style;
        TColor colour;
        const wchar_t* text;
    } samples[] = {{L"Tahoma", -11, {}, clWindowText, L"Tahoma 8, clWindowText"},
                   {L"Tahoma", -13, {fsBold}, clNavy, L"Tahoma 10 bold, clNavy"},
                   {L"Times New Roman", -16, {fsItalic}, clMaroon, L"Times New Roman 12 italic"},
                   {L"Courier New", -13, {fsUnderline}, clGreen, L"Courier New 10 underlined"},
                   {L"Arial", -13, {fsStrikeOut}, clRed, L"Arial 10 struck out, clRed"}};
    int y = top + 22;
    for (const auto& sample : samples) {
        resetTools(canvas);
        canvas->Font()->SetName(sample.name);
        canvas->Font()->SetHeight(sample.height);
        canvas->Font()->SetStyle(sample.style);
        canvas->Font()->SetColor(sample.colour);
        canvas->Brush()->SetStyle(bsClear);
        canvas->TextOut(LeftColumn, y, sample.text);
        y += 22;
    }

    // A hatched strip under two texts: the opaque one covers it, the transparent one does not.
    y += 4;
    resetTools(canvas);
    // With the pen cleared, the strip has no outline and shows only the silver cross-hatch.
    canvas->Pen()->SetStyle(psClear);
    canvas->Brush()->SetColor(clSilver);
    canvas->Brush()->SetStyle(bsDiagCross);
    canvas->Rectangle(LeftColumn, y, LeftColumn + ColumnWidth, y + 26);
    resetTools(canvas);
    canvas->Brush()->SetColor(clYellow);
    // The brush here is still solid, as resetTools left it, only recoloured yellow. So this text
    // is the opaque one.
    canvas->TextOut(LeftColumn + 8, y + 6, L"Opaque on clYellow");
    resetTools(canvas);
    canvas->Font()->SetStyle(TFontStyles{fsBold});
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(LeftColumn + 190, y + 6, L"Transparent (bsClear)");
}

// Six boxes, 128 by 44, sit three to a row, 140 apart across and 72 apart down. After the grey
// frame is drawn, each box is shrunk by 3 on every side, so the text gets 122 by 38 inside the
// frame. For example, i = 4 gives x = RightColumn + 140 and y = top + 96.
void textRects(TCanvas* canvas, int top)
{
    caption(canvas, RightColumn, top, L"Text in a rectangle, with format flags", true);
    const struct {
        TTextFormat format;
        const wchar_t* name;
        const wchar_t* text;
    } boxes[] = {{{tfLeft, tfTop, tfSingleLine}, L"left, top", L"Left"},
                 {{tfCenter, tfVerticalCenter, tfSingleLine}, L"centre, vcentre", L"Centred"},
                 {{tfRight, tfBottom, tfSingleLine}, L"right, bottom", L"Right"},
                 {{tfWordBreak}, L"word break", L"Words wrap at the edge of the box"},
                 {{tfEndEllipsis, tfSingleLine, tfVerticalCenter}, L"end ellipsis", L"A text longer than its box"},
                 {{tfCenter, tfVerticalCenter, tfSingleLine, tfNoClip}, L"no clip", L"Not clipped to it"}};
    for (int i = 0; i < 6; ++i) {
        const int x = RightColumn + (i % 3) * 140;
        const int y = top + 24 + (i / 3) * 72;
        TRect box(x, y, x + 128, y + 44);
        resetTools(canvas);
        canvas->Brush()->SetColor(clCream);
        canvas->Pen()->SetColor(clGray);
        canvas->Rectangle(box);
        box.Inflate(-3, -3);
        canvas->Font()->SetColor(clNavy);
        canvas->Brush()->SetStyle(bsClear);
        UnicodeString text = boxes[i].text;
        canvas->TextRect(box, text, boxes[i].format);
        caption(canvas, x, y + 47, boxes[i].name);
    }
}

// The five shapes are 60 wide, 44 high and start 72 apart. Their captions sit 48 below the top of
// the shapes.
void shapes(TCanvas* canvas, int top)
{
    caption(canvas, LeftColumn, top, L"Shapes", true);
    const int y = top + 24;
    resetTools(canvas);
    canvas->Brush()->SetColor(TColor(0xF0D8B0));
    canvas->Pen()->SetColor(clNavy);
    canvas->Rectangle(LeftColumn, y, LeftColumn + 60, y + 44);
    canvas->RoundRect(LeftColumn + 72, y, LeftColumn + 132, y + 44, 16, 16);
    canvas->Ellipse(LeftColumn + 144, y, LeftColumn + 204, y + 44);
    const TPoint triangle[] = {{LeftColumn + 216, y + 44}, {LeftColumn + 246, y}, {LeftColumn + 276, y + 44}};
    canvas->Brush()->SetColor(TColor(0xB0E0B0));
    canvas->Polygon(triangle, 3);
    canvas->Pen()->SetWidth(2);
    canvas->Pen()->SetColor(clMaroon);
    const TPoint zigzag[] = {{LeftColumn + 288, y + 44}, {LeftColumn + 303, y}, {LeftColumn + 318, y + 44},
                             {LeftColumn + 333, y}, {LeftColumn + 348, y + 44}};
    canvas->Polyline(zigzag, 5);
    // The focus rectangle: the dotted frame of a focused item, drawn with XOR.
    resetTools(canvas);
    canvas->DrawFocusRect(TRect(LeftColumn + 360, y, LeftColumn + 420, y + 44));
    const wchar_t* names[] = {L"Rectangle", L"RoundRect", L"Ellipse", L"Polygon", L"Polyline", L"Focus"};
    // The last two captions are pulled left, by 12 for i = 4 and by 24 for i = 5, to LeftColumn +
    // 276 and LeftColumn + 336. The Polyline and Focus shapes start at LeftColumn + 288 and
    // LeftColumn + 360.
    for (int i = 0; i < 6; ++i)
        caption(canvas, LeftColumn + i * 72 - (i > 3 ? (i - 3) * 12 : 0), y + 48, names[i]);

    // Pixels one by one: a gradient square set pixel by pixel.
    const int py = y + 72;
    // Red rises by 8 per column and green by 8 per row, from 0 up to 248 at index 31, while blue
    // stays at 160.
    for (int dy = 0; dy < 32; ++dy)
        for (int dx = 0; dx < 32; ++dx)
            canvas->SetPixels(LeftColumn + dx, py + dy, TColor(RGB(dx * 8, dy * 8, 160)));
    // The caption starts 8 pixels to the right of the 32-pixel square.
    caption(canvas, LeftColumn + 40, py + 10, L"Pixels, 32 x 32");
}

// The 24 by 24 bitmap is a fuchsia square holding a blue circle and a yellow square. It is drawn
// at its own size, then four times larger (96 by 96), then four times larger again with fuchsia
// made transparent over a hatched rectangle.
void bitmaps(TCanvas* canvas, int top)
{
    caption(canvas, RightColumn, top, L"A bitmap drawn, stretched and transparent", true);
    TBitmap bitmap(24, 24);
    TCanvas* b = bitmap.Canvas();
    b->Brush()->SetColor(clFuchsia);
    b->FillRect(TRect(0, 0, 24, 24));
    b->Brush()->SetColor(clBlue);
    b->Pen()->SetColor(clNavy);
    b->Ellipse(2, 2, 22, 22);
    b->Brush()->SetColor(clYellow);
    b->Rectangle(8, 8, 16, 16);
    const int y = top + 24;
    canvas->Draw(RightColumn, y, &bitmap);
    // All three captions sit at y + 100, below the 96-pixel stretched pictures, so they line up
    // even though the plain Draw is only 24 high.
    caption(canvas, RightColumn, y + 100, L"Draw");
    canvas->StretchDraw(TRect(RightColumn + 60, y, RightColumn + 156, y + 96), &bitmap);
    caption(canvas, RightColumn + 60, y + 100, L"StretchDraw x 4");
    // Transparency is switched on only after the first two draws, so those two still show the
    // fuchsia corners.
    bitmap.SetTransparent(true);
    bitmap.SetTransparentColor(clFuchsia);
    resetTools(canvas);
    canvas->Brush()->SetColor(clSilver);
    canvas->Brush()->SetStyle(bsBDiagonal);
    canvas->Rectangle(RightColumn + 190, y, RightColumn + 286, y + 96);
    canvas->StretchDraw(TRect(RightColumn + 190, y, RightColumn + 286, y + 96), &bitmap);
    caption(canvas, RightColumn + 190, y + 100, L"Transparent, clFuchsia");
}

// The whole client area is filled first, then every section is drawn again on each paint. The pens
// sit on the left and the brushes with the system colours below them on the right. Fonts and text
// boxes start at 244, and shapes and bitmaps at 450.
void paintPage(TCanvas* canvas, const TRect& client)
{
    resetTools(canvas);
    canvas->FillRect(client);
    pens(canvas, Margin);
    brushes(canvas, Margin);
    systemColours(canvas, Margin + 104);
    fonts(canvas, 244);
    textRects(canvas, 244);
    shapes(canvas, 450);
    bitmaps(canvas, 450);
}

} // namespace

// The surface covers the whole page and draws everything in paintPage each time it paints. Nothing
// is kept between paints, so every repaint redoes all the drawing.
void FillCanvasPage(TWinControl* page)
{
    PaintSurface* surface = New<PaintSurface>(page);
    surface->SetParent(page);
    surface->SetBounds(0, 0, PageWidth, PageHeight);
    surface->OnPaint = paintPage;
}

} // namespace gallery
