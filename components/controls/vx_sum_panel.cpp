/*
 * A caption panel that keeps its own caption and font, fits its width to the caption and paints a
 * two-part gradient face between bevels, with the caption drawn wrapped over it. Setting the
 * caption or the font measures the width again through update_width. BeginUpdate and EndUpdate
 * nest a counter; while it is above zero, WndProc validates paint messages instead of painting,
 * and the last EndUpdate invalidates the panel. The face is also painted during background
 * erasing, by sending a WM_PAINT through the base window procedure.
 */
#include "vx_sum_panel.h"

#include "vx_utf_text.h"
#include "vx_window_sizing.h"

#include <algorithm>

using namespace vcl;

// The colour object belongs to the panel and is freed in the destructor. set_colors copies the
// given scheme into it with Assign, so the caller keeps its own object.
VX_sum_panel::VX_sum_panel(TComponent* owner) : TCustomPanel(owner), colors_(New<VX_Colors>())
{
    SetColor(clBtnFace);
}

VX_sum_panel::~VX_sum_panel() { colors_->Free(); }

void VX_sum_panel::set_colors(VX_Colors* colors) { colors_->Assign(colors); }

void VX_sum_panel::set_caption(const UnicodeString& caption)
{
    caption_ = caption;
    update_width();
}

void VX_sum_panel::set_font(TFont* font)
{
    font_.Assign(font);
    update_width();
}

void VX_sum_panel::update_width()
{
    TCanvas* canvas = Canvas();
    // The canvas font is saved and restored, so measuring leaves the canvas as other drawing
    // expects it.
    TFont saved;
    saved.Assign(canvas->Font());
    canvas->Font()->Assign(&font_);
    const int textWidth = canvas->TextWidth(caption_ + L"  ");
    canvas->Font()->Assign(&saved);
    // A caption 80 pixels wide with its blanks and a border of 2 gives 84, raised to 100 if
    // MinWidth is 100.
    SetWidth(std::max(minWidth_, textWidth + 2 * BorderWidth()));
    Invalidate();
}

void VX_sum_panel::EndUpdate()
{
    if (updateCount_ == 0)
        return;
    if (--updateCount_ == 0)
        Invalidate();
}

UINT VX_sum_panel::textFlags() const
{
    // Any alignment other than left or right is drawn centred.
    const UINT alignment = Alignment() == taLeftJustify ? DT_LEFT : Alignment() == taRightJustify ? DT_RIGHT : DT_CENTER;
    return alignment | DT_VCENTER | DT_WORDBREAK | DT_EXPANDTABS;
}

int VX_sum_panel::GetPanelTextSize()
{
    TRect rect = ClientRect();
    rect.Inflate(-BorderWidth(), -BorderWidth());
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(&font_);
    return DrawTextDC(canvas->Handle(), 4, font_.Color(), rect, caption_, textFlags() | DT_CALCRECT) + 2 * BevelWidth();
}

void VX_sum_panel::Paint()
{
    TCanvas* canvas = Canvas();
    TRect rect = ClientRect();
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvLowered)
            Frame3D(canvas, rect, colors_->BorderLo(), colors_->BorderHi(), BevelWidth());
        else if (cut == bvRaised)
            Frame3D(canvas, rect, colors_->BorderHi(), colors_->BorderLo(), BevelWidth());
    };
    bevel(BevelOuter());
    bevel(BevelInner());
    // The upper half runs from the high to the low gradient colour, and the lower half from the
    // middle to the low colour.
    const int mid = (rect.Top + rect.Bottom) / 2;
    const HDC dc = canvas->Handle();
    DrawGradient(dc, TRect(rect.Left, rect.Top, rect.Right, mid), colors_->SelGradientHi(), colors_->SelGradientLo());
    DrawGradient(dc, TRect(rect.Left, mid, rect.Right, rect.Bottom), colors_->SelGradientMid(), colors_->SelGradientLo());
    // A clear brush keeps the text from painting a background over the gradient.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->Assign(&font_);
    rect.Inflate(-BorderWidth(), -BorderWidth());
    DrawTextDC(canvas->Handle(), 4, font_.Color(), rect, caption_, textFlags());
}

void VX_sum_panel::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_PAINT:
        if (updateCount_ > 0) {
            // Validated, not left pending: the system would send it again and again meanwhile;
            // the last EndUpdate repaints the whole panel anyway.
            ValidateRect(Handle(), nullptr);
            message.Result = 0;
            return;
        }
        break;
    case WM_ERASEBKGND:
        // The face covers every pixel; it is painted here into the erase DC so that a resize
        // does not show a blank panel, except while a form is being dragged to a new size.
        if (updateCount_ == 0 && !is_window_sizing) {
            TMessage paint{WM_PAINT, message.WParam, 0, 0};
            TCustomPanel::WndProc(paint);
        }
        message.Result = 1;
        return;
    default:
        break;
    }
    TCustomPanel::WndProc(message);
}
