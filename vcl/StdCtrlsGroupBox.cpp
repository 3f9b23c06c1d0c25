// The group box: an etched frame with its caption in the top edge, painted by the control.
#include "vcl/StdCtrls.h"

namespace vcl {

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TCustomControl(owner)
{
    // csAcceptsControls lets child controls be placed inside the box.
    controlStyle_ = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks,
                                  csReplicatable};
    SetBounds(0, 0, 185, 105);
    SetColor(clBtnFace);
}

void TCustomGroupBox::AlignControls(TControl* control, TRect& rect)
{
    // Children sit below the caption line, inside the frame.
    Canvas()->Font()->Assign(Font());
    // The font is copied first so the caption height is measured in the control's own font. With a
    // 13-pixel font, children start 15 pixels down and 2 pixels in from the other edges.
    rect.Top += Canvas()->TextHeight(L"0");
    rect.Inflate(-2, -2);
    TCustomControl::AlignControls(control, rect);
}

void TCustomGroupBox::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    const int textHeight = canvas->TextHeight(L"0");
    // The frame starts about half a text line down, so its top edge runs through the middle of the
    // caption.
    RECT frame{0, textHeight / 2 - 1, Width(), Height()};
    DrawEdge(canvas->Handle(), &frame, EDGE_ETCHED, BF_RECT);
    const UnicodeString caption = Caption();
    if (caption.IsEmpty())
        return;
    RECT text{0, 0, 0, 0};
    DrawTextW(canvas->Handle(), caption.c_str(), caption.Length(), &text, DT_SINGLELINE | DT_CALCRECT);
    // The caption is placed 8 pixels in from the left edge.
    OffsetRect(&text, 8, 0);
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    // A background band one pixel wider than the text on each side erases the frame line behind
    // the caption.
    canvas->FillRect(TRect(text.left - 1, text.top, text.right + 1, text.bottom));
    // A clear brush stops DrawTextW from painting its own background over the band.
    canvas->Brush()->SetStyle(bsClear);
    if (!Enabled())
        SetTextColor(canvas->Handle(), GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(canvas->Handle(), caption.c_str(), caption.Length(), &text, DT_SINGLELINE);
}

void TCustomGroupBox::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CM_FONTCHANGED:
        TCustomControl::WndProc(message);
        // The children's area depends on the font height, so they are realigned after the base has
        // applied the new font.
        Realign();
        return;
    case CM_TEXTCHANGED:
        // The caption affects only painting, not the children's area.
        Invalidate();
        return;
    default:
        TCustomControl::WndProc(message);
    }
}

} // namespace vcl
