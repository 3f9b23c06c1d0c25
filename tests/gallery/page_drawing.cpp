// The shared drawing helpers of the owner-drawn controls: gradients and glass, header cells and
// the column button, tree rows with their signs and connector lines, arrow heads, and the colour
// scheme's selection and focus colours.
#include "gallery_layout.h"

#include "cmpt_common.h"
#include "smp_tree.h"

namespace gallery {

using namespace vcl;

namespace {

// The two columns split the page: the left sections start at the margin and the right ones 14
// pixels past half the page width, so gradients and headerCells can share the band at the top.
constexpr int LeftColumn = Margin;
constexpr int RightColumn = PageWidth / 2 + 14;

// Sets every font and brush attribute it relies on each time, because the shared canvas keeps
// whatever the previous drawing left; the clear brush keeps the label from painting a box over the
// swatches, and the brush goes back to solid so later brush fills on this canvas are not left
// transparent.
void text(TCanvas* canvas, int x, int y, const UnicodeString& s, bool bold = false)
{
    canvas->Font()->SetName(L"Tahoma");
    canvas->Font()->SetHeight(-11);
    canvas->Font()->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
    canvas->Font()->SetColor(clWindowText);
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(x, y, s);
    canvas->Brush()->SetStyle(bsSolid);
}

// Draws five swatches in one row, 61 pixels tall, and labels them underneath; the names and xs
// arrays must stay in step with the left edges of the five rectangles.
void gradients(TCanvas* canvas, int top)
{
    text(canvas, LeftColumn, top, L"DrawGradient, DrawGradientVert, DrawGlass", true);
    // DrawGradient takes the raw device context, while DrawGradientVert and DrawGlass take the
    // canvas itself.
    HDC dc = canvas->Handle();
    const int y = top + 22;
    DrawGradient(dc, TRect(LeftColumn, y, LeftColumn + 60, y + 61), clWhite, clNavy);
    DrawGradient(dc, TRect(LeftColumn + 70, y, LeftColumn + 130, y + 61), TColor(0x42AEFE), TColor(0x0A0BFC));
    DrawGradientVert(canvas, TRect(LeftColumn + 140, y, LeftColumn + 255, y + 61), clBlack, clWhite);
    // A fresh VX_Colors supplies the scheme's selection and focus gradients for the first pair of
    // glass swatches, before SetGlassEffect alters this object.
    VX_Colors colors;
    DrawGlass(canvas, TRect(LeftColumn + 265, y, LeftColumn + 335, y + 28), colors.SelGradientHi(),
              colors.SelGradientMid(), colors.SelGradientLo());
    DrawGlass(canvas, TRect(LeftColumn + 265, y + 33, LeftColumn + 335, y + 61), colors.FocusGradientHi(),
              colors.FocusGradientMid(), colors.FocusGradientLo());
    // The next two swatches repeat the same getter calls, so any difference from the pair beside
    // them comes only from what SetGlassEffect changed in the three stops.
    colors.SetGlassEffect(TColor(0x3C8C3C), TColor(0xA05020));
    DrawGlass(canvas, TRect(LeftColumn + 345, y, LeftColumn + 415, y + 28), colors.SelGradientHi(),
              colors.SelGradientMid(), colors.SelGradientLo());
    DrawGlass(canvas, TRect(LeftColumn + 345, y + 33, LeftColumn + 415, y + 61), colors.FocusGradientHi(),
              colors.FocusGradientMid(), colors.FocusGradientLo());
    const wchar_t* names[] = {L"white-navy", L"orange-red", L"left to right", L"scheme", L"glass effect"};
    const int xs[] = {0, 70, 140, 265, 345};
    for (int i = 0; i < 5; ++i)
        text(canvas, LeftColumn + xs[i], y + 64, names[i]);
}

// Draws a three-cell header with a plain row under it, then the column button in its up and
// pressed states.
void headerCells(TCanvas* canvas, int top)
{
    text(canvas, RightColumn, top, L"Header cells and column buttons", true);
    VX_Colors colors;
    // AdjustGradientColors writes its results into hi and lo, which start at zero; they are then
    // stored as this object's header gradient so GradientHi and GradientLo return them below.
    TColor hi = 0, lo = 0;
    colors.AdjustGradientColors(hi, lo);
    colors.SetGradientHi(hi);
    colors.SetGradientLo(lo);
    const int y = top + 22;
    HDC dc = canvas->Handle();
    const wchar_t* titles[] = {L"Name", L"Level", L"State"};
    for (int i = 0; i < 3; ++i) {
        // Cells are 90 pixels wide and touch, so the third ends at RightColumn + 270, just left of
        // the first column button at + 280.
        TRect cell(RightColumn + i * 90, y, RightColumn + (i + 1) * 90, y + 22);
        DrawGradient(dc, cell, colors.GradientHi(), colors.GradientLo());
        DrawBorders(dc, cell, &colors, true);
        text(canvas, cell.Left + 6, cell.Top + 4, titles[i]);
        // A 20-pixel body cell under each header shows a plain cell's borders against the window
        // colour, for comparison with the header above it.
        TRect body(cell.Left, cell.Bottom, cell.Right, cell.Bottom + 20);
        FastFillRect(dc, body, clWindow);
        DrawBorders(dc, body, &colors, false);
    }
    DrawColumnButton(canvas, TRect(RightColumn + 280, y, RightColumn + 302, y + 22), false, &colors);
    DrawColumnButton(canvas, TRect(RightColumn + 320, y, RightColumn + 342, y + 22), true, &colors);
    text(canvas, RightColumn + 276, y + 26, L"up");
    text(canvas, RightColumn + 314, y + 26, L"pressed");
}

// The tree:  Project / Building / Storey 1 (rooms) / Storey 2 (collapsed) / Site, Notes.
void treeRows(TCanvas* canvas, int left, int top, bool darkLines)
{
    text(canvas, left, top, darkLines ? L"Tree rows, dark lines" : L"Tree rows, light lines", true);
    // Named adds a caption to Smp_Node; the static_casts here and in the drawing loop hold only
    // because every node put into this tree is a Named.
    struct Named : Smp_Node {
        const wchar_t* name;
        explicit Named(const wchar_t* n) : name(n) {}
    };
    Smp_Tree tree;
    auto* project = static_cast<Named*>(tree.add_root(new Named(L"Project")));
    auto* building = static_cast<Named*>(project->add_last_child(new Named(L"Building")));
    auto* storey1 = static_cast<Named*>(building->add_last_child(new Named(L"Storey 1")));
    storey1->add_last_child(new Named(L"Room 1.01"));
    storey1->add_last_child(new Named(L"Room 1.02"));
    auto* storey2 = static_cast<Named*>(building->add_last_child(new Named(L"Storey 2")));
    storey2->add_last_child(new Named(L"Room 2.01"));
    project->add_last_child(new Named(L"Site"));
    tree.add_root(new Named(L"Notes"));
    // Only these three are expanded, so Storey 2 is drawn with its room hidden and Room 2.01 is
    // never reached by get_next_visible.
    for (Smp_Node* n : {static_cast<Smp_Node*>(project), static_cast<Smp_Node*>(building),
                        static_cast<Smp_Node*>(storey1)})
        n->set_expanded(true);

    HDC dc = canvas->Handle();
    int y = top + 22;
    const int rowHeight = 18;
    // Each visible row gets 18 pixels; next is fetched first so DrawTreeStructure receives both
    // the row and the one after it, and on the last row next is null.
    for (Smp_Node* n = tree.first_root; n; n = n->get_next_visible()) {
        Smp_Node* next = n->get_next_visible();
        TRect cell(left, y, left + 220, y + rowHeight);
        FastFillRect(dc, cell, clWindow);
        canvas->Font()->SetName(L"Tahoma");
        canvas->Font()->SetHeight(-11);
        DrawTreeStructure(canvas->Handle(), cell, n, next, project, false, 2, darkLines);
        // The text offset is measured from project->level, the level of a root, the same root the
        // structure call was given, so the caption starts after the drawn indentation.
        text(canvas, cell.Left + GetNodeOffset(n, project->level, true), cell.Top + 2, static_cast<Named*>(n)->name);
        y += rowHeight;
    }
}

void arrows(TCanvas* canvas, int top)
{
    text(canvas, LeftColumn, top, L"DrawArrowHead and DrawDiamond", true);
    HDC dc = canvas->Handle();
    const int y = top + 30;
    canvas->Pen()->SetColor(clNavy);
    canvas->Brush()->SetColor(clNavy);
    // Start points relative to x and y; every line ends at (x + 40, y + 20), so the four arrows
    // arrive at one point from the left, from above, from below right and from the top left.
    const POINT from[] = {{0, 20}, {40, 0}, {60, 40}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        const int x = LeftColumn + 10 + i * 70;
        canvas->MoveTo(x + from[i].x, y + from[i].y);
        canvas->LineTo(x + 40, y + 20);
        dc = canvas->Handle();
        // The head gets the same start and end as the line just drawn, so it sits on the line's
        // end point.
        DrawArrowHead(dc, x + from[i].x, y + from[i].y, x + 40, y + 20, 30);
    }
    canvas->Brush()->SetColor(TColor(0x38A4F4));
    dc = canvas->Handle();
    // Both diamonds sit on the arrows' middle line, y + 20, with two different size arguments.
    DrawDiamond(dc, LeftColumn + 320, y + 20, 8);
    DrawDiamond(dc, LeftColumn + 350, y + 20, 12);
}

// Repaints the whole page each time: background first, then each section at a fixed top; the two
// tree columns are 240 apart, the 220-pixel row width plus a 20-pixel gap.
void paintPage(TCanvas* canvas, const TRect& client)
{
    FastFillRect(canvas, client, clBtnFace);
    gradients(canvas, Margin);
    headerCells(canvas, Margin);
    treeRows(canvas, LeftColumn, 150, false);
    treeRows(canvas, LeftColumn + 240, 150, true);
    arrows(canvas, 370);
}

} // namespace

// One surface covers the full page and all drawing happens in paintPage whenever it paints, so the
// page holds no drawn state between paints.
void FillDrawingPage(TWinControl* page)
{
    PaintSurface* surface = New<PaintSurface>(page);
    surface->SetParent(page);
    surface->SetBounds(0, 0, PageWidth, PageHeight);
    surface->OnPaint = paintPage;
}

} // namespace gallery
