// The bordered panel of the vx_captionpanel unit (declared in vx_captionpanel.h).
#include "vx_captionpanel.h"

using namespace vcl;

VX_Panel::VX_Panel(TComponent* owner) : TPanel(owner) { RegisterCaptionPanelProperties(); }

// Index 0 sets the low border colour and any other index the high one; set_grad treats the
// gradient colours the same way.
void VX_Panel::set_colors(int index, TColor color)
{
    (index == 0 ? colorBorderLo_ : colorBorderHi_) = color;
    Invalidate();
}

void VX_Panel::set_grad(int index, TColor color)
{
    (index == 0 ? colorGradientLo_ : colorGradientHi_) = color;
    Invalidate();
}

void VX_Panel::set_transparent(bool value)
{
    transparent_ = value;
    Invalidate();
}

void VX_Panel::WndProc(TMessage& message)
{
    if (message.Msg == WM_ERASEBKGND) {
        message.Result = 1; // Paint covers the client area, the transparent mode included
        return;
    }
    TPanel::WndProc(message);
}

void VX_Panel::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    // Frame3D draws a frame and shrinks r by its width. The outer bevel, the border in the panel's
    // colour and the inner bevel therefore nest inward. Lowered puts the low colour top-left.
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvLowered)
            Frame3D(canvas, r, colorBorderLo_, colorBorderHi_, BevelWidth());
        else if (cut == bvRaised)
            Frame3D(canvas, r, colorBorderHi_, colorBorderLo_, BevelWidth());
    };
    bevel(BevelOuter());
    Frame3D(canvas, r, Color(), Color(), BorderWidth());
    bevel(BevelInner());

    // The panel paints itself unless it is transparent with no bevel. A nonzero gradient colour
    // chooses the gradient over a plain fill.
    if (BevelOuter() != bvNone || BevelInner() != bvNone || !transparent_) {
        if (colorGradientHi_ != 0 || colorGradientLo_ != 0)
            DrawGradient(canvas->Handle(), r, colorGradientHi_, colorGradientLo_);
        else
            FastFillRect(canvas, r, Color());
        canvas->Font()->Assign(Font());
        const int lineHeight = canvas->TextHeight(L"W");
        RECT band = r;
        // The caption band is one line high and centred: a 40-pixel rect with a 16-pixel line puts
        // it 12 pixels down.
        band.top = r.Top + (r.Height() - lineHeight) / 2;
        band.bottom = band.top + lineHeight;
        const TAlignment alignment = Alignment();
        const UINT flags = (alignment == taLeftJustify ? DT_LEFT : alignment == taRightJustify ? DT_RIGHT : DT_CENTER) |
                           DT_EXPANDTABS | DT_VCENTER;
        const UnicodeString caption = Caption();
        canvas->Brush()->SetStyle(bsClear);
        DrawTextW(canvas->Handle(), caption.c_str(), caption.Length(), &band, flags);
    } else {
        // PaintParentBackground has the parent erase and paint into this DC, its windowless
        // children included, with the parent's client coordinates lined up with the panel.
        PaintParentBackground(canvas->Handle());
    }

    if (ComponentState().Contains(csDesigning)) {
        // With BorderWidth 1 the red outline is the client rectangle. With 3, inset is -2 and
        // Inflate(2, 2) grows it by 2 on every side.
        const int inset = 1 - BorderWidth();
        TRect outline = ClientRect();
        outline.Inflate(-inset, -inset);
        canvas->Pen()->SetColor(clRed);
        canvas->Brush()->SetStyle(bsClear);
        canvas->Rectangle(outline);
    }
}
