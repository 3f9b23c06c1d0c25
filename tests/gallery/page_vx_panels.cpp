// The library's caption panel and bordered panel in their states.
#include "gallery_layout.h"

#include "vx_captionpanel.h"

#include "vcl/ExtCtrls.h"

namespace gallery {

using namespace vcl;

namespace {

// Two 16 x 16 state images: a plus (collapsed) and a minus (expanded) on a white square.
TImageList* stateImages(TWinControl* page)
{
    // Both pictures are drawn side by side on one 32 × 16 strip and added with a single Add. The
    // plus sits at x 0 and the minus at x 16.
    TImageList* images = New<TImageList>(page);
    TBitmap strip(32, 16);
    TCanvas* canvas = strip.Canvas();
    for (int i = 0; i < 2; ++i) {
        const int left = i * 16;
        FastFillRect(canvas, TRect(left, 0, left + 16, 16), clWhite);
        // Each square has a grey frame from 2 to 14 and a horizontal bar from x 5 to 11 at y 7 to
        // 9. Only the first also gets the vertical bar, at x 7 to 9 and y 5 to 11, which makes it
        // a plus.
        DrawRectangle(canvas->Handle(), TRect(left + 2, 2, left + 14, 14), TColor(0x808080));
        FastFillRect(canvas, TRect(left + 5, 7, left + 11, 9), clBlack);
        if (i == 0)
            FastFillRect(canvas, TRect(left + 7, 5, left + 9, 11), clBlack);
    }
    images->Add(&strip);
    return images;
}

// Each slot is paired with the picture of the same index. Null images leave the panel without
// pictures. The check box below the caption bar is 8 pixels in from each side, so the panel's
// children are visible in every state.
VX_CaptionPanel* captionPanel(StateTable& table, int column, const wchar_t* caption, TImageList* images)
{
    VX_CaptionPanel* panel = table.Add<VX_CaptionPanel>(column, caption);
    panel->SetQuickRepaint(false);
    panel->SetImages(images);
    panel->set_images(0, 0);
    panel->set_images(1, 1);
    TCheckBox* check = New<TCheckBox>(table.Page());
    check->SetParent(panel);
    check->SetBounds(8, 32, panel->Width() - 16, 20);
    check->SetCaption(L"Inside");
    check->SetChecked(true);
    return panel;
}

// Every bordered sample is built here, and the callers then change only what sets them apart.
VX_Panel* borderedPanel(StateTable& table, int column, const wchar_t* caption, TBevelCut outer, TBevelCut inner)
{
    VX_Panel* panel = table.Add<VX_Panel>(column, caption);
    panel->SetBevelOuter(outer);
    panel->SetBevelInner(inner);
    return panel;
}

} // namespace

void FillVxPanelsPage(TWinControl* page)
{
    // Columns name the states shown. Each of the four rows fills only the columns it needs.
    StateTable table(page, {L"Normal", L"Collapsed", L"Glass colours", L"No images", L"Disabled"});
    TImageList* images = stateImages(page);

    table.Row(L"VX_CaptionPanel", 96);
    captionPanel(table, 0, L"Expanded", images);
    // The Collapsed sample is the same panel, turned collapsed after construction.
    captionPanel(table, 1, L"Collapsed", images)->set_expanded(false);
    VX_CaptionPanel* glass = captionPanel(table, 2, L"Glass", images);
    glass->Colors()->SetGlassEffect(TColor(0xD07030), TColor(0x3090E0));
    glass->CaptionFont()->SetStyle(TFontStyles{fsBold});
    captionPanel(table, 3, L"Plain caption bar", nullptr);
    VX_CaptionPanel* disabled = captionPanel(table, 4, L"Disabled", images);
    disabled->SetEnabled(false);

    table.Row(L"VX_Panel", 56);
    borderedPanel(table, 0, L"Raised", bvRaised, bvNone);
    VX_Panel* lowered = borderedPanel(table, 1, L"Lowered, coloured", bvLowered, bvNone);
    // The lowered sample gets two colours in slots 0 and 1 of set_colors.
    lowered->set_colors(0, TColor(0x804000));
    lowered->set_colors(1, TColor(0xFFD0A0));
    VX_Panel* gradient = borderedPanel(table, 2, L"Gradient", bvRaised, bvNone);
    // set_grad is given white at index 1 and a darker colour at index 0.
    gradient->set_grad(1, clWhite);
    gradient->set_grad(0, TColor(0xC08040));
    VX_Panel* both = borderedPanel(table, 3, L"Two bevels", bvRaised, bvLowered);
    // The two bevels are set 2 pixels apart by the border width.
    both->SetBorderWidth(2);
    VX_Panel* off = borderedPanel(table, 4, L"Disabled", bvRaised, bvNone);
    off->SetEnabled(false);

    table.Row(L"VX_Panel, aligned", 40);
    borderedPanel(table, 0, L"Left", bvRaised, bvNone)->SetAlignment(taLeftJustify);
    borderedPanel(table, 1, L"Right", bvLowered, bvNone)->SetAlignment(taRightJustify);

    // A transparent panel (no bevel, no caption of its own) over a striped ground shows the
    // stripes and the ground's label through it.
    table.Row(L"VX_Panel, transparent", 64);
    // The ground is stretched from cell 0's left to cell 2's right, at cell 0's height.
    PaintSurface* ground = table.Add<PaintSurface>(0);
    ground->SetBoundsRect(TRect(table.Cell(0).Left, table.Cell(0).Top, table.Cell(2).Right, table.Cell(0).Bottom));
    ground->OnPaint = [](TCanvas* canvas, const TRect& client) {
        // The stripes are 12 pixels wide, and the colour alternates with the parity of x / 12.
        // Measured from a Left of 0, x 0 gets the second colour and x 12 the first.
        for (int x = client.Left; x < client.Right; x += 12)
            FastFillRect(canvas, TRect(x, client.Top, x + 12, client.Bottom),
                         (x / 12) % 2 ? TColor(0xF0D8B0) : TColor(0xB0D8F0));
    };
    AddCaption(ground, 8, 8, L"The ground's label, seen through the panel")->SetTransparent(true);
    VX_Panel* transparent = New<VX_Panel>(page);
    transparent->SetParent(ground);
    // The two panels split the ground. With a 300-wide ground, the transparent one spans 4 to 154
    // and the framed one 162 to 296, 4 pixels in from the top and bottom.
    transparent->SetBounds(4, 4, ground->Width() / 2, ground->Height() - 8);
    transparent->SetBevelOuter(bvNone);
    transparent->SetCaption(L"Not drawn");
    transparent->set_transparent(true);
    VX_Panel* framed = New<VX_Panel>(page);
    framed->SetParent(ground);
    framed->SetBounds(ground->Width() / 2 + 12, 4, ground->Width() / 2 - 16, ground->Height() - 8);
    framed->SetCaption(L"Transparent, bevelled: filled");
    framed->set_transparent(true);
}

} // namespace gallery
