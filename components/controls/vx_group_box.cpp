/*
 * Paints the group box itself. Paint fills the whole client area with the control colour and stops
 * there when the border is off. Otherwise it draws an etched frame whose top lies half a text line
 * down, then writes the caption over that line on the face colour. The colour and border setters
 * repaint only when the value really changes. Background erasing is swallowed because Paint covers
 * every pixel.
 */
#include "vx_group_box.h"

#include "cmpt_common.h"

#include "vcl/Graphics.h"

using namespace vcl;

VX_GroupBox::VX_GroupBox(TComponent* owner) : TGroupBox(owner) {}

void VX_GroupBox::setColors(int index, TColor color)
{
    TColor* slot = index == 0 ? &colorBorderLo_ : index == 1 ? &colorBorderHi_ : nullptr;
    if (!slot || *slot == color)
        return;
    *slot = color;
    Invalidate();
}

void VX_GroupBox::setShowBorder(bool showBorder)
{
    if (showBorder == showBorder_)
        return;
    showBorder_ = showBorder;
    Invalidate();
}

void VX_GroupBox::Paint()
{
    TCanvas* canvas = Canvas();
    FastFillRect(canvas, ClientRect(), Color());
    if (!showBorder_)
        return;
    canvas->Font()->Assign(Font());
    const int textHeight = canvas->TextHeight(L"0");
    // The frame starts half a text height down, so its top edge runs through the caption line.
    TRect frame(0, textHeight / 2 - 1, Width(), Height());
    canvas->Brush()->SetColor(colorBorderHi_);
    // Two one-pixel frames, the second inside the first with the colours swapped: etched.
    Frame3D(canvas, frame, colorBorderLo_, colorBorderHi_, 1);
    Frame3D(canvas, frame, colorBorderHi_, colorBorderLo_, 1);
    const UnicodeString caption = Caption();
    if (caption.IsEmpty())
        return;
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    const HDC dc = canvas->Handle();
    // Opaque text: the face colour lies only behind the glyphs, cutting the frame under them.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, ColorToRGB(Color()));
    // The caption is drawn on one line, inset 8 pixels from each side of the box.
    RECT text{8, 0, Width() - 8, textHeight};
    DrawTextW(dc, caption.c_str(), caption.Length(), &text, DT_SINGLELINE);
}

void VX_GroupBox::WndProc(TMessage& message)
{
    if (message.Msg == WM_ERASEBKGND) {
        // A result of 1 tells Windows the background counts as erased.
        message.Result = 1;
        return;
    }
    TGroupBox::WndProc(message);
}
